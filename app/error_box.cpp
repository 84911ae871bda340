#include "app/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "rootfinder/errors.h"

namespace app {

void ShowErrorBox(std::string_view message) {
  const std::string text = rootfinder::ErrorDisplayText(message);
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                  QMessageBox::Ok, QApplication::activeWindow());
  // The message may quote what the user typed: show it as it is, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace app
