// Runs the shell's tests inside the program's own application object, on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise, with the locale
// environment pinned to a full-stop locale (on Windows the user's decimal
// symbol, in the test prefix's own settings).

#include <gtest/gtest.h>
#include <QtGlobal>

#include <cstdlib>

#include "app/application.h"

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  qputenv("LC_ALL", "C.UTF-8");
  qputenv("LANG", "C.UTF-8");
  qunsetenv("LC_NUMERIC");
#ifdef _WIN32
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L".");
#endif
  app::TApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
