// Runs the window tests in a plain QApplication: the window needs nothing of
// the program's shell. The platform is offscreen unless QT_QPA_PLATFORM says
// otherwise, and the locale environment is pinned, so the results are the
// same whatever locale the developer's shell has. Each test's main window
// keeps its settings in a file of the test's own (FormFixture), so that no
// press of the tests' lands in the developer's history.

#include <gtest/gtest.h>
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include "window/plot_window_import.h"

int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
#ifdef _WIN32
  // There the offscreen platform reads its fonts from a folder: the
  // system's own, as the picture helper does (Wine hands on none of the
  // host's QT_ variables).
  if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR")) {
    qputenv("QT_QPA_FONTDIR",
            (qEnvironmentVariable("WINDIR") + QStringLiteral("\\Fonts")).toUtf8());
  }
#endif
  qputenv("LC_ALL", "C.UTF-8");
  qputenv("LANG", "C.UTF-8");
  qunsetenv("LC_NUMERIC");
  qunsetenv("LANGUAGE");
  const QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  if (QGuiApplication::platformName() == QStringLiteral("wayland")) {
    // Qt 6.4's Wayland client can deadlock in its own teardown: the
    // application's destructor joins the Wayland event thread while that
    // thread waits in wl_display_read_events for a read the main thread
    // prepared. The results are in; end here with them, without it.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
