// The yardstick of the start-up benchmark: a bare Qt Widgets window with the
// same kinds of controls as the main window and nothing else (no form file,
// no icon, no font of its own).

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
  const QApplication application(argc, argv);
  QWidget window;
  window.resize(498, 391);
  for (const int row : {0, 1}) {
    for (const int column : {0, 1}) {
      auto* edit = new QLineEdit(QStringLiteral("0"), &window);
      edit->setGeometry(8 + 136 * column, 30 + 56 * row, 121, 21);
    }
  }
  auto* memo = new QPlainTextEdit(&window);
  memo->setGeometry(8, 112, 481, 225);
  auto* button = new QPushButton(QStringLiteral("Считать"), &window);
  button->setGeometry(24, 352, 75, 25);
  auto* label = new QLabel(QStringLiteral("Label4"), &window);
  label->move(168, 360);
  window.show();
  return QApplication::exec();
}
