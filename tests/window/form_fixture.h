#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "window/MainUnit.h"

// What an error box showed before it was closed.
struct TShownBox {
  bool Shown = false;
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  bool Modal = false;
  bool ClosedByEnter = true;
};

// A main window, shown and active, with typed access to its controls.
class FormFixture : public testing::Test {
 protected:
  void SetUp() override {
    Form = std::make_unique<TForm1>();
    Form->show();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }
  void TearDown() override { Form.reset(); }

  template <typename T>
  T* Control(const char* name) const {
    T* control = Form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QLineEdit* Edit(int number) const {
    return Control<QLineEdit>(("Edit" + std::to_string(number)).c_str());
  }
  QPlainTextEdit* Memo() const { return Control<QPlainTextEdit>("Memo1"); }
  QLabel* ResultLabel() const { return Control<QLabel>("Label4"); }
  QPushButton* Button() const { return Control<QPushButton>("Button1"); }

  void SetFields(const QString& a, const QString& b, const QString& eps, const QString& x0) {
    Edit(1)->setText(a);
    Edit(2)->setText(b);
    Edit(3)->setText(eps);
    Edit(4)->setText(x0);
  }

  void Press() { QTest::mouseClick(Button(), Qt::LeftButton); }

 public:
  // Runs action; if it opens an error box, records it and closes it from
  // the keyboard with Enter, as a user would.
  static TShownBox CaptureErrorBox(const std::function<void()>& action) {
    TShownBox box;
    int pollsSinceEnter = 0;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (shown == nullptr) {
        return;
      }
      if (!box.Shown) {
        box = {true, shown->windowTitle(), shown->text(), shown->icon(), shown->isModal()};
        QTest::keyClick(shown, Qt::Key_Return);
      } else if (++pollsSinceEnter > 100) {
        // Enter did not close it; close it anyway so the test can go on.
        box.ClosedByEnter = false;
        shown->done(QMessageBox::Ok);
      }
    });
    poll.start();
    action();
    poll.stop();
    return box;
  }

 protected:
  TShownBox PressExpectingBox() {
    return CaptureErrorBox([this] { Press(); });
  }

  std::unique_ptr<TForm1> Form;
};
