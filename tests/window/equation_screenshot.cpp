// Saves a picture of the window «Своё уравнение» after a run of cos(x) on
// [0, 1] from 1 with the tolerance 1E-6:
//   rootfinder_equation_screenshot OUT.png
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <string_view>

#include "window/EquationUnit.h"
#include "window/MainUnit.h"
#include "window/plot_window_import.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("Usage: rootfinder_equation_screenshot OUT.png\n", stderr);
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const QApplication application(argc, argv);
  // The press's history goes to a settings file of its own, not the user's.
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  bool failed = false;
  TForm1 form([] { return rootfinder::TDecimalSeparator(); },
              [&failed](std::string_view) { failed = true; });
  form.SetAnalysisModuleFile(QStringLiteral(ROOTFINDER_ANALYSIS_MODULE_FILE));
  form.show();
  form.findChild<QAction*>(QStringLiteral("EquationAction"))->trigger();
  auto* equation = form.findChild<TForm3*>();
  if (equation == nullptr || !QTest::qWaitForWindowExposed(equation)) {
    std::fputs("rootfinder_equation_screenshot: the window did not open\n", stderr);
    return 1;
  }
  const auto type = [equation](const char* name, const char* text) {
    equation->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromUtf8(text));
  };
  type("FormulaEdit", "cos(x)");
  type("StartEdit", "0");
  type("EndEdit", "1");
  type("ToleranceEdit", "1E-6");
  type("StartValueEdit", "1");
  QTest::mouseClick(equation->findChild<QPushButton*>(QStringLiteral("ComputeButton")),
                    Qt::LeftButton);
  if (failed) {
    std::fputs("rootfinder_equation_screenshot: the run failed\n", stderr);
    return 1;
  }
  // The labels are laid out again for their new texts before the picture.
  QApplication::processEvents();
  return equation->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
