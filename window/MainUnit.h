#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string_view>

namespace Ui {
class TForm1;
}

// The main window: four input fields, the compute button, the iteration
// report and the result label, laid out in MainUnit.ui. Its one behaviour of
// its own is running the compute command when the button is clicked.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Receives the message of an error that ended a compute command.
  using TErrorReporter = std::function<void(std::string_view message)>;

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Errors go to the application's error box unless another reporter is set.
  void SetErrorReporter(TErrorReporter reporter);

 public slots:
  void Button1Click();

 private:
  std::unique_ptr<Ui::TForm1> Ui_;
  TErrorReporter ReportError_;
};
