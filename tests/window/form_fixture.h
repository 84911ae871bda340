#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <string_view>

#include "modal_watchdog.h"
#include "rootfinder/number_text.h"
#include "window/MainUnit.h"

// What one press reported through the window's error reporter.
struct TReportedError {
  bool Reported = false;
  QString Message;  // as the error carries it, without the box's full stop
};

// A main window, shown and active, given a separator the test sets and a
// reporter that records every message, with typed access to its controls.
// No error box exists here: a modal widget of any kind fails the test.
class FormFixture : public testing::Test {
 private:
  QTemporaryDir SettingsFolder_;

 protected:
  void SetUp() override {
    Form = std::make_unique<TForm1>([this] { return Separator; },
                                    [this](std::string_view message) {
                                      Reported << QString::fromUtf8(
                                          message.data(), static_cast<qsizetype>(message.size()));
                                    });
    Form->SetPlotModuleFile(QStringLiteral(ROOTFINDER_PLOT_MODULE_FILE));
    Form->SetAnalysisModuleFile(QStringLiteral(ROOTFINDER_ANALYSIS_MODULE_FILE));
    // The history lands in a file of the test's own, never the user's.
    ASSERT_TRUE(SettingsFolder_.isValid());
    Form->SetSettingsFile(SettingsFolder_.filePath(QStringLiteral("rootfinder.ini")));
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

  // Presses the button and says what the press reported, if anything.
  TReportedError PressAndReport() {
    return ReportOf([this] { Press(); });
  }

  // What a press of either window reported, if anything. A press reports
  // at most once.
  template <typename TPress>
  TReportedError ReportOf(const TPress& press) {
    const qsizetype before = Reported.size();
    press();
    EXPECT_LE(Reported.size() - before, 1) << "one press reported more than one error";
    if (Reported.size() == before) {
      return {};
    }
    return {true, Reported.back()};
  }

  std::unique_ptr<TForm1> Form;
  rootfinder::TDecimalSeparator Separator;  // "." unless a test changes it
  QStringList Reported;

 private:
  TModalWatchdog Watchdog_;
};
