#include <QIcon>

#include "app/application.h"
#include "window/MainUnit.h"

int main(int argc, char* argv[]) {
  shell::TApplication application(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
  TForm1 Form1;
  Form1.show();
  QApplication::exec();
  return 0;
}
