// Saves a picture of the main window after the default run:
//   rootfinder_screenshot OUT.png
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "window/MainUnit.h"
#include "window/plot_window_import.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("Usage: rootfinder_screenshot OUT.png\n", stderr);
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const QApplication application(argc, argv);
  bool failed = false;
  TForm1 form([] { return rootfinder::TDecimalSeparator(); },
              [&failed](std::string_view) { failed = true; });
  form.show();
  QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  if (failed) {
    std::fputs("rootfinder_screenshot: the default run failed\n", stderr);
    return 1;
  }
  return form.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
