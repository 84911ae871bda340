// «Отчёт…» and «Печать…» in the three windows: the lab report of the
// latest press of either window, written through the plot window module,
// read back by pdftotext.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "file_size_limit.h"
#include "form_fixture.h"
#include "window/EquationUnit.h"
#include "window/PlotUnit.h"
#include "window/document_dialogs.h"
#include "window/report_commands.h"
#include "window/save_dialog.h"

namespace {

class ReportFixture : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    ASSERT_TRUE(Directory_.isValid());
    window::SetReportFileChooser([this](QWidget* /*parent*/) {
      ++Asked;
      return Chosen;
    });
  }
  void TearDown() override {
    window::SetReportFileChooser({});
    FormFixture::TearDown();
  }

  QString FilePath(const QString& name) const { return Directory_.filePath(name); }

  static QAction* ActionOf(QWidget& window, const char* name) {
    auto* action =
        window.findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  // The report's text in reading order, every run of white space one space.
  static QString PdfText(const QString& path) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(30000));
    return QString::fromUtf8(text.readAllStandardOutput()).simplified();
  }

  TForm3& OpenEquation() {
    Form->ShowEquation();
    auto* equation = Form->findChild<TForm3*>();
    EXPECT_NE(equation, nullptr);
    return *equation;
  }

  QString Chosen;  // what the report's dialog answers
  int Asked = 0;

 private:
  QTemporaryDir Directory_;
};

// Before any press there is nothing to report: every window says so, asks
// for no file and opens no preview.
TEST_F(ReportFixture, BeforeThePressEachWindowSaysThereIsNothingToReport) {
  Chosen = FilePath("lab.pdf");
  for (QWidget* window :
       {static_cast<QWidget*>(Form.get()), static_cast<QWidget*>(&OpenEquation())}) {
    for (const char* name : {"ReportAction", "PrintAction"}) {
      Reported.clear();
      ActionOf(*window, name)->trigger();
      EXPECT_EQ(Reported, QStringList{QString::fromUtf8(window::NothingToReport)}) << name;
    }
  }
  EXPECT_EQ(Asked, 0);
  EXPECT_TRUE(Form->findChildren<QPrintPreviewDialog*>().isEmpty());
  EXPECT_FALSE(QFile::exists(Chosen));
}

// Ctrl+R and Ctrl+P, with these texts, in all three windows.
TEST_F(ReportFixture, EveryWindowHasBothActionsOnTheirKeys) {
  SetFields("0", "10", "0.01", "5");
  Press();
  Form->ShowPlot();
  auto* plot = Form->findChild<TForm2*>();
  ASSERT_NE(plot, nullptr);
  for (QWidget* window : {static_cast<QWidget*>(Form.get()), static_cast<QWidget*>(&OpenEquation()),
                          static_cast<QWidget*>(plot)}) {
    EXPECT_EQ(ActionOf(*window, "ReportAction")->text(), "Отчёт…");
    EXPECT_EQ(ActionOf(*window, "ReportAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(ActionOf(*window, "PrintAction")->text(), "Печать…");
    EXPECT_EQ(ActionOf(*window, "PrintAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  }
}

// Each window reports the latest press of either: the main window's, then
// the own equation's, from the main window and the plot window alike.
TEST_F(ReportFixture, EachWindowWritesTheLatestPressOfEither) {
  SetFields("0", "10", "0.01", "5");
  Press();
  Chosen = FilePath("main.pdf");
  ActionOf(*Form, "ReportAction")->trigger();
  EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
  const QString main = PdfText(Chosen);
  EXPECT_TRUE(main.contains("Результат: x=5.984703 (12 шагов)")) << main.toStdString();

  TForm3& equation = OpenEquation();
  equation.findChild<QLineEdit*>("FormulaEdit")->setText("cos(x)");
  equation.findChild<QLineEdit*>("EndEdit")->setText("1");
  equation.findChild<QLineEdit*>("StartValueEdit")->setText("1");
  equation.ComputeButtonClick();
  Form->ShowPlot();
  auto* plot = Form->findChild<TForm2*>();
  ASSERT_NE(plot, nullptr);
  for (QWidget* window : {static_cast<QWidget*>(&equation), static_cast<QWidget*>(Form.get()),
                          static_cast<QWidget*>(plot)}) {
    Chosen = FilePath(window->objectName() + ".pdf");
    ActionOf(*window, "ReportAction")->trigger();
    const QString text = PdfText(Chosen);
    EXPECT_TRUE(text.contains("φ(x) = cos(x)")) << window->objectName().toStdString();
    EXPECT_TRUE(text.contains("Анализ сходимости")) << text.toStdString();
  }
  EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
}

// A disk that fills up part-way: the error names the file and gives the
// system's reason, and the old file is as it was.
TEST_F(ReportFixture, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  SetFields("0", "10", "0.01", "5");
  Press();
  Chosen = FilePath("old.pdf");
  const QByteArray old(3000, 'o');
  {
    QFile file(Chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
  }
  {
    const TFileSizeLimit limit(4096);
    ActionOf(*Form, "ReportAction")->trigger();
  }
  EXPECT_EQ(Reported, QStringList{"Не удалось сохранить отчёт «" + Chosen +
                                  "»: " + QString::fromLocal8Bit(std::strerror(EFBIG))});
  QFile file(Chosen);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), old);
  EXPECT_EQ(QDir(FilePath(".")).entryList(QDir::Files), QStringList{"old.pdf"});
}

// A cancelled dialog writes nothing and says nothing.
TEST_F(ReportFixture, ACancelledDialogDoesNothing) {
  SetFields("0", "10", "0.01", "5");
  Press();
  Chosen.clear();
  ActionOf(*Form, "ReportAction")->trigger();
  EXPECT_EQ(Asked, 1);
  EXPECT_TRUE(Reported.isEmpty());
  EXPECT_TRUE(QDir(FilePath(".")).entryList(QDir::Files).isEmpty());
}

// «Печать…» opens the print preview, not waiting for it, on the pages of
// the same report: the worked example's take two.
TEST_F(ReportFixture, PrintOpensThePreviewOfTheReport) {
  SetFields("0", "10", "0.01", "5");
  Press();
  ActionOf(*Form, "PrintAction")->trigger();
  auto* dialog = Form->findChild<QPrintPreviewDialog*>("ReportPreview");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  auto* preview = dialog->findChild<QPrintPreviewWidget*>();
  ASSERT_NE(preview, nullptr);
  preview->updatePreview();
  EXPECT_EQ(preview->pageCount(), 2);
  dialog->reject();
  EXPECT_TRUE(Reported.isEmpty());
}

}  // namespace

namespace {

// The dialog's answer becomes a PDF's name: ".pdf" is added to any name
// that does not end in it, in any letter case.
TEST(ReportFileFor, GivesEveryNameThePdfExtension) {
  EXPECT_EQ(window::ReportFileFor("lab"), "lab.pdf");
  EXPECT_EQ(window::ReportFileFor("/tmp/отчёт.pdf"), "/tmp/отчёт.pdf");
  EXPECT_EQ(window::ReportFileFor("a.PDF"), "a.PDF");
  EXPECT_EQ(window::ReportFileFor("run.png"), "run.png.pdf");
  EXPECT_EQ(window::ReportFileFor(""), "");
}

}  // namespace
