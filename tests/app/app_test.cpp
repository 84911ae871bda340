#include <gtest/gtest.h>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/application.h"
#include "app/error_box.h"

#ifdef _WIN32
#include <windows.h>

#include <QAbstractEventDispatcher>
#endif

namespace {

// What an error box showed before it was closed.
struct TShownBox {
  bool Shown = false;
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  Qt::TextFormat Format = Qt::AutoText;
  bool Modal = false;
  bool ClosedByEnter = true;
};

// Runs action; if it opens a message box, records it and closes it from the
// keyboard with Enter, as a user would.
TShownBox CaptureErrorBox(const std::function<void()>& action) {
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
      box = {true,          shown->windowTitle(), shown->text(),
             shown->icon(), shown->textFormat(),  shown->isModal()};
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

// ERROR BOX

struct TBoxCase {
  const char* Name;
  const char* Message;
  const char* Shown;
};

const TBoxCase BoxCases[] = {
    {"LetterGetsAFullStop", "Floating point overflow", "Floating point overflow."},
    {"QuoteGetsNone", "ends in a quote'", "ends in a quote'"},
    {"FullStopGetsNone", "ends in a full stop.", "ends in a full stop."},
    {"CyrillicLetterGetsAFullStop", "Заданная погрешность не достигнута за 10000 итераций",
     "Заданная погрешность не достигнута за 10000 итераций."},
    {"MarkupShownAsText", "'<b>1</b>' is not a valid floating point value",
     "'<b>1</b>' is not a valid floating point value."},
    // What the user typed never turns the message around or hides in it.
    {"RightToLeftOverrideByItsCode", "'1\u202E0' is not a valid floating point value",
     "'1U+202E0' is not a valid floating point value."},
    {"ZeroWidthSpaceByItsCode", "'\u200B5' is not a valid floating point value",
     "'U+200B5' is not a valid floating point value."},
    {"InvalidByteByItsCode", "'\xff' is not a valid floating point value",
     "'\\xFF' is not a valid floating point value."},
    {"FormulaFailure", "Деление на ноль: 1/x при x = 0", "Деление на ноль: 1/x при x = 0."},
};

class ErrorBox : public testing::TestWithParam<TBoxCase> {};

TEST_P(ErrorBox, IsAModalCriticalBoxTitledWithTheProgramName) {
  const TShownBox box = CaptureErrorBox([] { app::ShowErrorBox(GetParam().Message); });
  ASSERT_TRUE(box.Shown);
  EXPECT_EQ(box.Text, QString::fromUtf8(GetParam().Shown));
  EXPECT_EQ(box.Title, QApplication::applicationName());
  EXPECT_EQ(box.Icon, QMessageBox::Critical);
  EXPECT_EQ(box.Format, Qt::PlainText);
  EXPECT_TRUE(box.Modal);
  EXPECT_TRUE(box.ClosedByEnter);
}

INSTANTIATE_TEST_SUITE_P(Rows, ErrorBox, testing::ValuesIn(BoxCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// THE LAST RESORT

class ThrowingObject : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) {
      throw std::runtime_error("thrown from a handler");
    }
    return QObject::event(event);
  }
};

TEST(Application, ErrorEscapingAHandlerIsShownAndTheLoopGoesOn) {
  ThrowingObject object;
  for (int round = 0; round < 2; ++round) {
    const TShownBox box = CaptureErrorBox([&] {
      QEvent event(QEvent::User);
      QCoreApplication::sendEvent(&object, &event);
    });
    EXPECT_TRUE(box.Shown);
    EXPECT_EQ(box.Text, "thrown from a handler.");
    EXPECT_EQ(box.Title, QApplication::applicationName());
  }
}

// DESKTOP ENTRY

#ifndef _WIN32
TEST(Application, NamesTheDesktopEntryThatIsInstalled) {
  // A Wayland compositor finds the window's entry, and so its name and icon,
  // by this name.
  const QString id = QGuiApplication::desktopFileName();
  QFile entry(QStringLiteral(ROOTFINDER_DESKTOP_ENTRY_DIR "/") + id + QStringLiteral(".desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << entry.fileName().toStdString();
  const QString text = QString::fromUtf8(entry.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=") + id + QStringLiteral("\n")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\nExec=rootfinder\n")));
}
#endif

// REGIONAL SETTINGS

const app::TApplication& Application() {
  return *qobject_cast<const app::TApplication*>(QCoreApplication::instance());
}

void AnnounceLocaleChange() {
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

#ifdef _WIN32
// The user's decimal symbol, as Region, Additional settings sets it.
void SetUserDecimalSymbol(const wchar_t* symbol) {
  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol));
}
#else
void SetUserDecimalSymbol(const char* locale) { qputenv("LC_ALL", locale); }
#endif

TEST(Application, ReadsTheSeparatorAtStartAndAtEachLocaleChangeOnly) {
  // The test main starts the application with a full stop.
  EXPECT_EQ(Application().DecimalSeparator().CodePoint(), U'.');

#ifdef _WIN32
  SetUserDecimalSymbol(L",");
#else
  SetUserDecimalSymbol("ru_RU.UTF-8");
#endif
  EXPECT_EQ(Application().DecimalSeparator().CodePoint(), U'.') << "read without an announcement";
  AnnounceLocaleChange();
  EXPECT_EQ(Application().DecimalSeparator().CodePoint(), U',');

#ifdef _WIN32
  SetUserDecimalSymbol(L".");
#else
  SetUserDecimalSymbol("C.UTF-8");
#endif
  AnnounceLocaleChange();
  EXPECT_EQ(Application().DecimalSeparator().CodePoint(), U'.');
}

#ifdef _WIN32
TEST(Application, ReadsTheSeparatorAgainWhenWindowsAnnouncesAChange) {
  SetUserDecimalSymbol(L",");
  // What Windows sends every top-level window after Region settings change.
  MSG message{};
  message.message = WM_SETTINGCHANGE;
  message.lParam = reinterpret_cast<LPARAM>(L"intl");
  qintptr result = 0;
  QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message, &result);
  QCoreApplication::processEvents();
  EXPECT_EQ(Application().DecimalSeparator().CodePoint(), U',');

  // Another setting's change is not the regional one.
  SetUserDecimalSymbol(L".");
  message.lParam = reinterpret_cast<LPARAM>(L"ImmersiveColorSet");
  QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message, &result);
  QCoreApplication::processEvents();
  EXPECT_EQ(Application().DecimalSeparator().CodePoint(), U',');
  AnnounceLocaleChange();
  EXPECT_EQ(Application().DecimalSeparator().CodePoint(), U'.');
}
#endif

// ICON

// The icon is stored as raw pixels converted at build time; it must show
// exactly the picture rootfinder.png holds.
TEST(Application, WindowIconIsThePictureOfTheIconFile) {
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  const QImage expected = QImage(QStringLiteral(ROOTFINDER_ICON_PNG))
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ASSERT_FALSE(expected.isNull());
  ASSERT_EQ(icon.availableSizes(), QList<QSize>({expected.size()}));
  const QImage shown =
      icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_TRUE(shown == expected) << "the icon's pixels differ from rootfinder.png";
}

}  // namespace
