#pragma once

#include <QWidget>
#include <memory>

#include "window/services.h"

namespace Ui {
class THelpForm;
}

// The help, «Справка»: Russian pages about the windows and their keys, the
// formula language, the methods, the theorem the analysis checks and what
// its lines mean, and a worked example, shipped in the program's resources
// (window/help/) and shown in a browser with back, forward and the
// contents; laid out in HelpUnit.ui. A separate, non-modal window that the
// main window makes on first use and opens at the page of the window F1 was
// pressed in. Esc or Ctrl+W closes it.
class THelpForm : public QWidget {
  Q_OBJECT

 public:
  explicit THelpForm(QWidget* parent = nullptr);
  ~THelpForm() override;

  // Shows the page of a topic.
  void ShowTopic(window::THelpTopic topic);

 private:
  std::unique_ptr<Ui::THelpForm> Ui_;
};
