// Saves pictures of the window «Таблица итераций» on a run of cos(x) relaxed
// with λ = 0.5 on [0, 1] from 1 (the bound's column shown), at the window's
// own size and at its smallest, the second with every digit, and before
// the press, with its hint:
//   rootfinder_table_screenshot OUT-PREFIX
// writes OUT-PREFIX-hint.png, OUT-PREFIX-760x520.png and
// OUT-PREFIX-420x260-every.png; then, for a run of a million steps,
// OUT-PREFIX-million-end.png with its last rows. The
// decimal separator is the locale's (LANG=ru_RU.UTF-8 gives ","). Runs on
// the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <string_view>

#include "window/EquationUnit.h"
#include "window/MainUnit.h"
#include "window/TableUnit.h"

namespace {

bool Save(QWidget& window, int width, int height, const QString& file) {
  window.resize(width, height);
  QApplication::processEvents();
  return window.grab().save(file);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("Usage: rootfinder_table_screenshot OUT-PREFIX\n", stderr);
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const QApplication application(argc, argv);
  const char32_t point = QLocale().decimalPoint().at(0).unicode();
  bool failed = false;
  TForm1 form([point] { return rootfinder::TDecimalSeparator(point); },
              [&failed](std::string_view) { failed = true; });
  form.SetAnalysisModuleFile(QStringLiteral(ROOTFINDER_ANALYSIS_MODULE_FILE));
  form.show();
  // Opened before the press, the table shows its hint, then follows.
  form.findChild<QAction*>(QStringLiteral("TableAction"))->trigger();
  auto* table = form.findChild<TTableForm*>();
  const QString prefix = QString::fromLocal8Bit(argv[1]);
  if (table == nullptr || !QTest::qWaitForWindowExposed(table) ||
      !Save(*table, 760, 520, prefix + QStringLiteral("-hint.png"))) {
    std::fputs("rootfinder_table_screenshot: the table did not open\n", stderr);
    return 1;
  }
  form.findChild<QAction*>(QStringLiteral("EquationAction"))->trigger();
  auto* equation = form.findChild<TForm3*>();
  const QString separator = QString(QChar(static_cast<char16_t>(point)));
  const auto type = [equation, &separator](const char* name, const char* text) {
    equation->findChild<QLineEdit*>(QString::fromLatin1(name))
        ->setText(QString::fromUtf8(text).replace(u'.', separator));
  };
  type("FormulaEdit", "cos(x)");
  type("StartEdit", "0");
  type("EndEdit", "1");
  type("ToleranceEdit", "1E-9");
  type("StartValueEdit", "1");
  equation->findChild<QComboBox*>(QStringLiteral("MethodBox"))->setCurrentIndex(1);
  type("LambdaEdit", "0.5");
  QTest::mouseClick(equation->findChild<QPushButton*>(QStringLiteral("ComputeButton")),
                    Qt::LeftButton);
  equation->findChild<QAction*>(QStringLiteral("TableAction"))->trigger();
  if (failed || form.findChildren<TTableForm*>().size() != 1) {
    std::fputs("rootfinder_table_screenshot: the run failed or a second table opened\n", stderr);
    return 1;
  }
  if (!Save(*table, 760, 520, prefix + QStringLiteral("-760x520.png"))) {
    return 1;
  }
  table->findChild<QCheckBox*>(QStringLiteral("DigitsBox"))->setChecked(true);
  if (!Save(*table, 420, 260, prefix + QStringLiteral("-420x260-every.png"))) {
    return 1;
  }
  // A million steps of 0.999999·x, which goes to the step bound (and so
  // fails), its last rows shown with the report's digits.
  type("FormulaEdit", "0.999999*x");
  type("EndEdit", "2");
  type("ToleranceEdit", "-1");
  type("MaxStepsEdit", "1000000");
  equation->findChild<QComboBox*>(QStringLiteral("MethodBox"))->setCurrentIndex(0);
  QTest::mouseClick(equation->findChild<QPushButton*>(QStringLiteral("ComputeButton")),
                    Qt::LeftButton);
  table->findChild<QCheckBox*>(QStringLiteral("DigitsBox"))->setChecked(false);
  table->findChild<QTableView*>(QStringLiteral("Table"))->scrollToBottom();
  return Save(*table, 760, 520, prefix + QStringLiteral("-million-end.png")) ? 0 : 1;
}
