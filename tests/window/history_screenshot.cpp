// Saves a picture of the window «История» after four presses of «Своё
// уравнение» (cos(x) by each method, and one whose tolerance is not a
// number):
//   rootfinder_history_screenshot OUT.png
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; the
// history goes to a settings file of its own, not the user's.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <string_view>

#include "window/EquationUnit.h"
#include "window/HistoryUnit.h"
#include "window/MainUnit.h"
#include "window/plot_window_import.h"

namespace {

// Numbers are kept as text because they are typed into the fields as they stand, including one the
// program rejects, such as "0,001".
struct TRun {
  const char* Formula;
  const char* Tolerance;
  const char* StartValue;
  // Index in MethodBox; the runs use 0, 1 and 2.
  int Method;
  const char* MaxSteps;
  const char* Lambda;
};

void Press(TForm3& equation, const TRun& run) {
  // The name must be the object name of a QLineEdit in the window, since the result of findChild
  // is used at once.
  const auto type = [&equation](const char* name, const char* text) {
    equation.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromUtf8(text));
  };
  type("FormulaEdit", run.Formula);
  type("StartEdit", "0");
  type("EndEdit", "1");
  type("ToleranceEdit", run.Tolerance);
  type("StartValueEdit", run.StartValue);
  type("MaxStepsEdit", run.MaxSteps);
  type("LambdaEdit", run.Lambda);
  equation.findChild<QComboBox*>(QStringLiteral("MethodBox"))->setCurrentIndex(run.Method);
  // The click is handled before mouseClick returns, so a run's error is already counted when the
  // next run starts typing.
  QTest::mouseClick(equation.findChild<QPushButton*>(QStringLiteral("ComputeButton")),
                    Qt::LeftButton);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("Usage: rootfinder_history_screenshot OUT.png\n", stderr);
    return 2;
  }
  // Has to come before QApplication, whose constructor picks the platform.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const QApplication application(argc, argv);
  // Declared before the form so that it is destroyed after it; its destructor removes the
  // directory. The path is set before any window exists because setPath affects only QSettings
  // objects created later.
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  int errors = 0;
  // Errors are counted, not shown; the counter is captured by reference and so must outlive the
  // form.
  TForm1 form([] { return rootfinder::TDecimalSeparator(); },
              [&errors](std::string_view) { ++errors; });
  form.SetAnalysisModuleFile(QStringLiteral(ROOTFINDER_ANALYSIS_MODULE_FILE));
  form.show();
  form.findChild<QAction*>(QStringLiteral("EquationAction"))->trigger();
  auto* equation = form.findChild<TForm3*>();
  if (equation == nullptr || !QTest::qWaitForWindowExposed(equation)) {
    std::fputs("rootfinder_history_screenshot: the equation window did not open\n", stderr);
    return 1;
  }
  for (const TRun& run : {TRun{"cos(x)", "1E-6", "1", 0, "10000", "1"},
                          TRun{"cos(x)", "1E-8", "0.5", 1, "200", "0.6"},
                          TRun{"cos(x)", "1E-10", "1", 2, "10000", "1"},
                          TRun{"cos(x)", "0,001", "1", 0, "10000", "1"}}) {
    Press(*equation, run);
  }
  // Three accepted runs add nothing and "0,001" adds one. With any other total no picture is saved
  // and the exit code is 1.
  if (errors != 1) {
    std::fputs("rootfinder_history_screenshot: not exactly the last run failed\n", stderr);
    return 1;
  }
  equation->findChild<QAction*>(QStringLiteral("HistoryAction"))->trigger();
  auto* history = equation->findChild<TForm4*>();
  if (history == nullptr || !QTest::qWaitForWindowExposed(history)) {
    std::fputs("rootfinder_history_screenshot: the history window did not open\n", stderr);
    return 1;
  }
  // Handles pending events, such as layout and repaint, before the window is grabbed.
  QApplication::processEvents();
  // The image format follows from the suffix of the file name.
  return history->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
