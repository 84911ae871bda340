#pragma once

#include <QApplication>

#include "rootfinder/number_text.h"

namespace shell {

// The application object: sets the floating-point environment, reads the
// user's decimal separator at start-up and again on every QEvent::LocaleChange,
// and shows any error that escapes an event handler instead of ending.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  // The decimal separator the next compute command uses: the one the running
  // TApplication last read, or a fresh reading when there is none.
  static rootfinder::TDecimalSeparator DecimalSeparator();

  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  bool event(QEvent* event) override;

 private:
  rootfinder::TDecimalSeparator DecimalSeparator_;
};

}  // namespace shell
