// Runs the window tests in a plain QApplication: the window needs nothing of
// the program's shell. The platform is offscreen unless QT_QPA_PLATFORM says
// otherwise, and the locale environment is pinned, so the results are the
// same whatever locale the developer's shell has.

#include <gtest/gtest.h>
#include <QApplication>

#include <cstdlib>

int main(int argc, char* argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_NUMERIC");
  unsetenv("LANGUAGE");
  const QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
