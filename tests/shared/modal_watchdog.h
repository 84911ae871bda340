#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

// Fails the running test when a modal widget appears that it did not expect,
// and closes that widget, so the test ends with a message instead of waiting
// for ever in the widget's own event loop. It polls every 50 ms, from the
// main loop and from any nested modal loop alike.
class TModalWatchdog {
 public:
  TModalWatchdog() {
    Timer_.setInterval(50);
    QObject::connect(&Timer_, &QTimer::timeout, [] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) {
        return;
      }
      ADD_FAILURE() << "an unexpected modal " << modal->metaObject()->className() << " opened: '"
                    << modal->windowTitle().toStdString() << "'";
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    });
    Timer_.start();
  }

 private:
  QTimer Timer_;
};
