// Qt's own texts in the program's application object, under the locale the
// environment gives: ctest runs this program once under each locale setting
// (C.UTF-8, a German locale, no locale variables at all; see CMakeLists.txt),
// and every run must find the menus, the file dialog and the message box
// buttons in Russian.

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPoint>
#include <QStringList>

#include <ostream>
#include <string_view>

#include "app/application.h"
#include "rootfinder/number_text.h"
#include "window/MainUnit.h"
#include "window/save_dialog.h"

// Failures show Qt's strings as text (found by argument-dependent lookup, so
// in QString's own, the global, namespace).
static void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

// The entries' texts, without the shortcuts after a tab.
QStringList ActionTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) {
    texts << action->text().section(u'\t', 0, 0);
  }
  return texts;
}

#ifndef _WIN32
// (Windows takes the locale from its own settings, not the environment.)
TEST(QtTexts, TheRunHasTheLocaleItsEntryGives) {
  // Without this the other tests could pass under a locale nobody meant.
  EXPECT_EQ(QLocale::system().name(), qEnvironmentVariable("ROOTFINDER_EXPECTED_LOCALE"));
  EXPECT_NE(QLocale::system().language(), QLocale::Russian);
}
#endif

TEST(QtTexts, TheReportsContextMenuIsRussian) {
  TForm1 form([] { return rootfinder::TDecimalSeparator(); }, [](std::string_view /*message*/) {});
  form.show();
  auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
  ASSERT_NE(memo, nullptr);
  emit memo->customContextMenuRequested(QPoint(10, 10));
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "the report's context menu did not open";
  const QStringList texts = ActionTexts(*menu);
  menu->close();
  for (const char* expected : {"&Отменить действие", "&Копировать", "Выделить всё"}) {
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected)))
        << expected << " is not in: " << texts.join(QStringLiteral(" | ")).toStdString();
  }
}

TEST(QtTexts, TheSaveDialogIsRussian) {
  const QFileDialog& dialog = window::PrepareSaveDialog(nullptr);
  EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QStringLiteral("Перейти к:"));
  EXPECT_EQ(dialog.labelText(QFileDialog::FileName), QStringLiteral("&Имя файла:"));
  EXPECT_EQ(dialog.labelText(QFileDialog::FileType), QStringLiteral("Типы файлов:"));
  EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QStringLiteral("&Сохранить"));
  EXPECT_EQ(dialog.labelText(QFileDialog::Reject), QStringLiteral("Отмена"));
}

TEST(QtTexts, MessageBoxButtonsAreRussian) {
  // The buttons of the question whether to replace a file, and of a cancel.
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Сохранить график"), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
  EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
}

}  // namespace

// Takes the locale as the environment gives it: nothing is pinned here.
int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  app::TApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
