#include "app/application.h"

#include <QEvent>
#include <exception>

#include "app/error_box.h"
#include "app/floating_point.h"
#include "regional/regional_settings.h"
#include "rootfinder/errors.h"

namespace shell {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  EnsureFloatingPointEnvironment();
  DecimalSeparator_ = regional::ReadDecimalSeparator();
}

rootfinder::TDecimalSeparator TApplication::DecimalSeparator() {
  if (const auto* application = qobject_cast<TApplication*>(QCoreApplication::instance())) {
    return application->DecimalSeparator_;
  }
  return regional::ReadDecimalSeparator();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  // Exceptions must not unwind through Qt's event dispatch; an error that
  // escaped a handler is shown here and the loop goes on.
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

}  // namespace shell
