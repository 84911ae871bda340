// Runs the shell's tests inside the program's own application object, on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise, with the locale
// environment pinned to a full-stop locale.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/application.h"

int main(int argc, char* argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_NUMERIC");
  app::TApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
