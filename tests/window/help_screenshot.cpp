// Saves a picture of the help window, opened by F1 in the main window, at a
// size and on a page:
//   rootfinder_help_screenshot OUT.png WIDTHxHEIGHT [PAGE]
// PAGE is the number of a window::THelpTopic (1, the main window's page, by
// default). Runs on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise.

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "window/HelpUnit.h"
#include "window/MainUnit.h"
#include "window/plot_window_import.h"

int main(int argc, char* argv[]) {
  int width = 0;
  int height = 0;
  if ((argc != 3 && argc != 4) || std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::fputs("Usage: rootfinder_help_screenshot OUT.png WIDTHxHEIGHT [PAGE]\n", stderr);
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const QApplication application(argc, argv);
  TForm1 form([] { return rootfinder::TDecimalSeparator(); }, [](std::string_view) {});
  form.show();
  QApplication::setActiveWindow(&form);
  QTest::keyClick(&form, Qt::Key_F1);
  auto* help = form.findChild<THelpForm*>();
  if (help == nullptr) {
    std::fputs("rootfinder_help_screenshot: F1 opened no help\n", stderr);
    return 1;
  }
  if (argc == 4) {
    help->ShowTopic(static_cast<window::THelpTopic>(std::atoi(argv[3])));
  }
  help->resize(width, height);
  QTest::qWait(50);
  return help->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
