// Runs the window tests inside the program's own application object, on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/application.h"

int main(int argc, char* argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  shell::TApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
