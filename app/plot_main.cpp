// rootfinder-plot: what "rootfinder-cli --plot FILE [--size WxH] [--scale K]
// [--panel P] [--no-caption] START END TOLERANCE X0" runs, with the
// companion's other options too. It prints the report exactly as the
// companion does without --plot (the own equation's and the analysis
// included), then draws the run's steps (those before an error included)
// with the plot window's own widget on the offscreen platform and writes the
// picture to FILE, of the size, scale, panels and caption asked for; the
// press carries the own equation and its analysis, if any, for the widget.
// The exit status is the companion's: 0, 1 when the run or the writing
// fails, 2 for a usage error or a picture too small at its scale for the
// run's texts, which is then not written. "rootfinder-cli --animate
// FILE.gif [--frame-ms N] ..." runs it the same way and writes the
// animation of the run's steps (window/plot_animation.h), 2 when the texts
// of any of its frames do not fit.
// "rootfinder-cli --report FILE.pdf ..." runs it the same way: after the
// report on stdout it writes the lab report of the run (window/report_pages)
// to FILE.pdf, its analysis included for an own equation; 1 when that
// cannot be written, the old file then kept.

#include <QApplication>
#include <QString>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/checked_output.h"
#include "cli/console_run.h"
#include "cli/help.h"
#include "cli/options.h"
#ifdef _WIN32
#include "cli/console_windows.h"
#include "cli/windows_arguments.h"
#endif
#include "regional/regional_settings.h"
#include "rootfinder/floating_point.h"
#include "window/plot_animation.h"
#include "window/plot_export.h"
#include "window/plot_view.h"
#include "window/report_pages.h"

namespace {

// A scale as --scale reads it: "0.5", "1.25", "2".
std::string ScaleText(double scale) {
  QString text = QString::number(scale, 'f', 2);
  while (text.endsWith(u'0')) {
    text.chop(1);
  }
  if (text.endsWith(u'.')) {
    text.chop(1);
  }
  return text.toStdString();
}

// Why the picture asked for is not drawn: the texts of whose do not fit
// it; and the largest scale at which they fit its size, "the largest scale
// <fits> WxH is K", or that none does, "no scale fits <none>WxH".
std::string DoesNotFit(const cli::TPictureRequest& request, const std::string& whose,
                       std::string_view fits, std::string_view none,
                       const std::optional<double>& largest) {
  const std::string size = std::to_string(request.Width) + "x" + std::to_string(request.Height);
  std::string message = "rootfinder-cli: the texts of " + whose + " do not fit a picture of " +
                        size + " at scale " + ScaleText(request.Scale) + "; ";
  if (largest) {
    message +=
        "the largest scale " + std::string(fits) + " " + size + " is " + ScaleText(*largest) + "\n";
  } else {
    message += "no scale fits " + std::string(none) + size + ", choose a larger size\n";
  }
  return message;
}

// Pictures need no display, and Qt's own notes (a missing runtime
// directory, say) are no business of the companion's stderr.
void PrepareOffscreen() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef _WIN32
  // There the offscreen platform reads its fonts from a folder: the
  // system's own.
  if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR")) {
    qputenv("QT_QPA_FONTDIR",
            (qEnvironmentVariable("WINDIR") + QStringLiteral("\\Fonts")).toUtf8());
  }
#endif
  qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
          cli::WriteStderr("rootfinder-cli: " + message.toStdString() + "\n");
        }
      });
}

// "rootfinder-cli: cannot write FILE: reason"; status 1.
int CannotWrite(const std::string& file, const QString& reason) {
  cli::WriteStderr("rootfinder-cli: cannot write " + file + ": " + reason.toStdString() + "\n");
  return 1;
}

// The run's press, once its report is printed (flushed before anything of
// Qt's may write), and the report's exit status.
std::pair<std::shared_ptr<equation::TPress>, int> PrintReport(const cli::TCommandLine& line) {
  auto press = std::make_shared<equation::TPress>();
  cli::TRunRequest run = line.Run;
  run.Drawn = true;
  const int status = cli::RunReport(run, press.get());
  cli::FlushStdout();
  return {std::move(press), status};
}

// The lab report of the run, once its report is printed; the exit status.
int WriteLabReport(int argc, char* argv[], const cli::TCommandLine& line) {
  auto [press, status] = PrintReport(line);
  PrepareOffscreen();
  const QApplication application(argc, argv);
  const QString reason =
      window::SaveReportPdf(std::move(press), regional::ReadDecimalSeparator(), *line.Report);
  return reason.isEmpty() ? status : CannotWrite(*line.Report, reason);
}

// The animation of the run into the plot laid out for it; the exit status
// given the report's.
int Animate(window::TPlotView& plot, const cli::TPictureRequest& request,
            const window::TPictureSize& size, int status) {
  window::TAnimationReport report;
  const QString reason =
      window::SavePlotAnimation(plot, request.File, size, request.FrameMs, &report);
  if (report.CutAtStep) {
    cli::WriteStderr(DoesNotFit(request, "the frame of step " + std::to_string(*report.CutAtStep),
                                "at which every frame fits", "every frame of ",
                                window::LargestFittingAnimationScale(
                                    plot, QSize(request.Width, request.Height), request.Parts)));
    return 2;
  }
  return reason.isEmpty() ? status : CannotWrite(request.File, reason);
}

// The picture of the run, once its report is printed; the exit status.
int DrawRun(int argc, char* argv[], const cli::TCommandLine& line) {
  const cli::TPictureRequest& request = *line.Picture;
  auto [press, status] = PrintReport(line);
  if (press->Run.Steps.empty()) {
    return status;
  }
  PrepareOffscreen();
  const QApplication application(argc, argv);
  window::TPlotView plot;
  const window::TPictureSize size{QSize(request.Width, request.Height), request.Scale,
                                  request.Parts};
  plot.resize(window::PictureLayout(size));
  plot.ShowRun(std::move(press), regional::ReadDecimalSeparator());
  // The file name is used as the bytes it is.
  if (request.Format == files::TFileFormat::Gif) {
    return Animate(plot, request, size, status);
  }
  bool fits = true;
  const QString reason = window::SavePlotPicture(
      plot, request.File, *window::PictureFormatOf(request.Format), size, &fits);
  if (!fits) {
    cli::WriteStderr(DoesNotFit(
        request, "this run", "that fits", "",
        window::LargestFittingScale(plot, QSize(request.Width, request.Height), request.Parts)));
    return 2;
  }
  return reason.isEmpty() ? status : CannotWrite(request.File, reason);
}

int RunHelper(int argc, char* argv[]) {
  rootfinder::EnsureFloatingPointEnvironment();
  const auto line = cli::ParseCommandLine(argc, argv);
  // The companion hands over pictures and lab reports only.
  if (line && line->Report) {
    // The report goes to stdout as the companion's does, every write checked.
    return cli::RunWithCheckedStdout([&] { return WriteLabReport(argc, argv, *line); });
  }
  if (!line || !line->Picture ||
      (!window::PictureFormatOf(line->Picture->Format) &&
       line->Picture->Format != files::TFileFormat::Gif)) {
    cli::WriteStderr(cli::OptionUsage());
    return 2;
  }
  return cli::RunWithCheckedStdout([&] { return DrawRun(argc, argv, *line); });
}

}  // namespace

#ifdef _WIN32
// The arguments as the system holds them, in UTF-16, handed on as UTF-8; the
// report written as the companion writes it: byte for byte to a file or a
// pipe, in UTF-16 to a console.
int wmain(int argc, wchar_t* argv[]) {
  cli::UseBinaryStdio();
  cli::WriteToConsolesInUtf16();
  cli::TUtf8Arguments arguments(argc, argv);
  return RunHelper(arguments.Count(), arguments.Argv());
}
#else
int main(int argc, char* argv[]) { return RunHelper(argc, argv); }
#endif
