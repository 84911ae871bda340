// One sample of the plot window's first paint, in a fresh process, where the
// first Ctrl+G loads the plot window module (and with it QCustomPlot, Qt SVG
// and Qt Print Support). The program's main window is made as app/main.cpp
// makes it; once it is painted, 0 10 0.01 5 is entered and the button
// pressed; when that has settled, Ctrl+G is pressed in the first field.
// Prints one line, in milliseconds:
//
//   STARTUP PLOT
//
// STARTUP from the spawn (ROOTFINDER_BENCH_SPAWN_NS, the steady clock's
// nanoseconds when the benchmark spawned this process) to the end of the
// main window's first paint; PLOT from the key press to the end of the plot
// window's first paint. A paint ends when the event that painted the window
// (its expose or update request) has been handled, the picture flushed to
// the window system with it.
//
//   first_plot_probe PLOT_MODULE_FILE
//
// first_plot_bench runs it under Xvfb; it exits 1 with a message when the
// plot window does not open or paint within 20 s.

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/application.h"
#include "bench/process_timing.h"
#include "window/MainUnit.h"
#include "window/plot_window_import.h"

namespace {

using bench::TClock;

// The application that notes when a window's first paint has ended: a paint
// event to one of its widgets, then the return to the event loop of the
// outermost event that caused it.
class TProbeApplication final : public app::TApplication {
 public:
  using app::TApplication::TApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    // The receiver may be gone when notify returns; ask about it before.
    const bool painting = event->type() == QEvent::Paint && receiver->isWidgetType();
    const bool plot = painting && receiver->inherits("QCustomPlot");
    ++Depth_;
    const bool handled = app::TApplication::notify(receiver, event);
    --Depth_;
    MainPainted_ = MainPainted_ || (painting && !plot);
    PlotPainted_ = PlotPainted_ || plot;
    if (Depth_ == 0) {
      if (MainPainted_ && !MainPaintEnd_) {
        MainPaintEnd_ = TClock::now();
        QTimer::singleShot(0, this, [this] { OnMainPainted_(); });
      }
      if (PlotPainted_ && !PlotPaintEnd_) {
        PlotPaintEnd_ = TClock::now();
        QTimer::singleShot(0, this, [this] { OnPlotPainted_(); });
      }
    }
    return handled;
  }

  void OnMainPainted(std::function<void()> then) { OnMainPainted_ = std::move(then); }
  void OnPlotPainted(std::function<void()> then) { OnPlotPainted_ = std::move(then); }
  [[nodiscard]] TClock::time_point MainPaintEnd() const { return *MainPaintEnd_; }
  [[nodiscard]] TClock::time_point PlotPaintEnd() const { return *PlotPaintEnd_; }

 private:
  int Depth_ = 0;
  bool MainPainted_ = false;
  bool PlotPainted_ = false;
  std::optional<TClock::time_point> MainPaintEnd_;
  std::optional<TClock::time_point> PlotPaintEnd_;
  std::function<void()> OnMainPainted_ = [] {};
  std::function<void()> OnPlotPainted_ = [] {};
};

[[noreturn]] void Fail(std::string_view message) {
  std::fprintf(stderr, "first_plot_probe: %.*s\n", static_cast<int>(message.size()),
               message.data());
  std::fflush(stderr);
  std::_Exit(1);
}

TClock::time_point SpawnTime() {
  const char* spawn = std::getenv("ROOTFINDER_BENCH_SPAWN_NS");
  if (spawn == nullptr) {
    Fail("ROOTFINDER_BENCH_SPAWN_NS is not set");
  }
  char* end = nullptr;
  const long long nanoseconds = std::strtoll(spawn, &end, 10);
  if (end == spawn || *end != '\0' || nanoseconds <= 0) {
    Fail("ROOTFINDER_BENCH_SPAWN_NS is not a time");
  }
  return TClock::time_point(std::chrono::nanoseconds(nanoseconds));
}

template <typename T>
T* Child(const QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) {
    Fail(std::string("the main window has no ") + name);
  }
  return child;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: first_plot_probe PLOT_MODULE_FILE\n", stderr);
    return 2;
  }
  const TClock::time_point spawned = SpawnTime();
  TProbeApplication application(argc, argv);
  TForm1 form([&application] { return application.DecimalSeparator(); },
              [](std::string_view message) { Fail(message); });
  form.SetPlotModuleFile(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
  TClock::time_point keyPressed;

  application.OnMainPainted([&] {
    const char* const fields[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    const char* const values[] = {"0", "10", "0.01", "5"};
    for (int i = 0; i < 4; ++i) {
      Child<QLineEdit>(form, fields[i])->setText(QString::fromLatin1(values[i]));
    }
    Child<QPushButton>(form, "Button1")->click();
    // The report's repaint and anything else the press left behind run
    // before the key is pressed.
    QTimer::singleShot(200, &form, [&] {
      QApplication::setActiveWindow(&form);
      QLineEdit* first = Child<QLineEdit>(form, "Edit1");
      first->setFocus();
      keyPressed = TClock::now();
      QTest::keyClick(first, Qt::Key_G, Qt::ControlModifier);
    });
  });
  application.OnPlotPainted([&] {
    std::printf("%.3f %.3f\n", bench::Milliseconds(application.MainPaintEnd() - spawned),
                bench::Milliseconds(application.PlotPaintEnd() - keyPressed));
    std::fflush(stdout);
    QCoreApplication::exit(0);
  });
  QTimer::singleShot(20000, &form, [] { Fail("the plot window did not paint within 20 s"); });

  form.show();
  return QApplication::exec();
}
