#include "app/application.h"

#include <QByteArray>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <cstdint>
#include <cstring>
#include <exception>

#include "app/error_box.h"
#include "app/qt_translation.h"
#include "regional/regional_settings.h"
#include "rootfinder/errors.h"
#include "rootfinder/floating_point.h"

#ifdef _WIN32
#include <windows.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <cwchar>
#endif

namespace app {

namespace {

#ifdef _WIN32
// Windows announces a change of the user's regional settings to every
// top-level window as WM_SETTINGCHANGE with "intl"; Qt 6.4 passes it on to
// no one, so the application hears it here and takes it as a locale change.
class TRegionalSettingsListener final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "windows_generic_MSG") {
      return false;
    }
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0 &&
        std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0) {
      QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::LocaleChange));
    }
    return false;
  }
};
#endif

// The icon resource holds raw premultiplied ARGB32 pixels after a header of
// width and height (make_raw_icon), so showing it reads no image format.
QIcon MainIcon() {
  const QByteArray data = QResource(QStringLiteral(":/MAINICON")).uncompressedData();
  std::uint32_t size[2] = {};
  if (data.size() < static_cast<qsizetype>(sizeof size)) {
    return {};
  }
  std::memcpy(size, data.constData(), sizeof size);
  if (size[0] == 0 || size[0] > 1024 || size[1] == 0 || size[1] > 1024 ||
      data.size() != static_cast<qsizetype>(sizeof size + 4 * size[0] * size[1])) {
    return {};
  }
  const QImage image(reinterpret_cast<const uchar*>(data.constData()) + sizeof size,
                     static_cast<int>(size[0]), static_cast<int>(size[1]),
                     QImage::Format_ARGB32_Premultiplied);
  return QIcon(QPixmap::fromImage(image.copy()));
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  rootfinder::EnsureFloatingPointEnvironment();
  DecimalSeparator_ = regional::ReadDecimalSeparator();
  setWindowIcon(MainIcon());
  InstallQtTranslation(*this);
  // Lets a Wayland compositor match the window to the installed desktop
  // entry (its app id); nothing in the window changes.
  setDesktopFileName(QStringLiteral(ROOTFINDER_APP_ID));
#ifdef _WIN32
  static TRegionalSettingsListener RegionalSettingsListener;
  installNativeEventFilter(&RegionalSettingsListener);
#endif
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
