/*
 * Shows the main form and runs Qt's event loop.
 */
#include "app/application.h"
#include "app/error_box.h"
#include "window/MainUnit.h"
#include "window/plot_window_import.h"

int main(int argc, char* argv[]) {
  app::TApplication application(argc, argv);
  // Passed as a callback so the form can see later locale changes.
  TForm1 Form1([&application] { return application.DecimalSeparator(); }, app::ShowErrorBox);
  Form1.show();
  QApplication::exec();
  return 0;
}
