#include "app/application.h"

#include <QEvent>
#include <QIcon>
#include <exception>

#include "app/error_box.h"
#include "app/floating_point.h"
#include "regional/regional_settings.h"
#include "rootfinder/errors.h"

namespace app {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  EnsureFloatingPointEnvironment();
  DecimalSeparator_ = regional::ReadDecimalSeparator();
  setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
  // Lets a Wayland compositor match the window to the installed desktop
  // entry (its app id); nothing in the window changes.
  setDesktopFileName(QStringLiteral(ROOTFINDER_APP_ID));
}

rootfinder::TDecimalSeparator TApplication::DecimalSeparator() const { return DecimalSeparator_; }

bool TApplication::notify(QObject* receiver, QEvent* event) {
  // Qt's event and signal dispatch is not exception-safe, so no exception
  // may unwind through it. Handlers catch their own errors (the main window
  // reports a failed compute command itself); notify() is the one place Qt
  // lets an exception that escaped a handler be caught, and this is the last
  // resort for any that does: it is shown and the loop goes on.
  try {
    return QApplication::notify(receiver, event);
  } catch (const rootfinder::TComputeError& error) {
    ShowErrorBox(error.Message());
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  }
  return false;
}

bool TApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) {
    DecimalSeparator_ = regional::ReadDecimalSeparator();
  }
  return QApplication::event(event);
}

}  // namespace app
