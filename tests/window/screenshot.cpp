// Saves a picture of the main window after the default run:
//   rootfinder_screenshot OUT.png
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "window/MainUnit.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("Usage: rootfinder_screenshot OUT.png\n", stderr);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  shell::TApplication application(argc, argv);
  TForm1 form;
  form.show();
  QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  return form.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
