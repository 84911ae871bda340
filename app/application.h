#pragma once

#include <QApplication>

#include "rootfinder/number_text.h"

namespace app {

// The application object: sets the floating-point environment, the window
// icon and the desktop entry's name, puts Qt's own texts (context menus,
// file dialogs, message box buttons) in Russian whatever the locale, reads the user's decimal
// separator at start-up and again on every QEvent::LocaleChange (on Windows also when the system
// announces a change of the regional settings), and shows any error that escapes an event handler
// instead of ending.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  // The decimal separator the next compute command uses: the one read at
  // start-up or at the last locale change.
  [[nodiscard]] rootfinder::TDecimalSeparator DecimalSeparator() const;

  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  bool event(QEvent* event) override;

 private:
  rootfinder::TDecimalSeparator DecimalSeparator_;
};

}  // namespace app
