/*
 * Turns a command line that begins with an option into settings and runs what they ask for.
 * RunOption has ParseCommandLine look up each argument in the option table, whose entries carry an
 * Apply function that writes into a TCommandLine. Once the options are read, the combination, the
 * number of fields and the picture's layout are checked, and RunOption then picks one way to run.
 * The table is built once, and an option's position in it also indexes the record of which options
 * were given. Options may come in any order, so the Apply functions create shared settings on
 * demand and leave checks that involve several options to the end.
 */
#include "cli/options.h"

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "cli/checked_output.h"
#include "cli/compare_run.h"
#include "cli/console_run.h"
#include "cli/help.h"
#include "cli/plot_helper.h"
#include "equation/iteration_table.h"
#include "equation/methods.h"
#include "equation/run_table.h"
#include "files/replace_file.h"
#include "plot/picture_bounds.h"
#include "regional/regional_settings.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"

namespace cli {

namespace {

// The one answer to every command line that ParseCommandLine refuses; the text does not say which
// argument was at fault.
int UsageError() {
  WriteStderr(OptionUsage());
  return 2;
}

// The table of the press's run to stdout, the header once its run has begun
// and a row for each step made (those before an error included), then the
// error, if any. A failed write to stdout throws TWriteError, for
// RunWithCheckedStdout.
int RunCsv(const TRunRequest& request) {
  TArgumentFields view(request.Fields);
  // The whole run is finished before the first row is written, so the rows come from the stored
  // steps.
  const equation::TPress press = RunPress(view, request);
  // A run that never began prints no header either, so stdout stays empty and EndRun alone reports
  // the outcome.
  if (press.Run.Begun) {
    WriteStdout(equation::CsvHeader());
    std::string row;
    for (const rootfinder::TIterationStep& step : press.Run.Steps) {
      // AppendCsvRow adds to the string, so it is emptied for each step; otherwise every write
      // would repeat the earlier rows.
      row.clear();
      equation::AppendCsvRow(row, step);
      WriteStdout(row);
    }
  }
  return EndRun(press);
}

// The report as a plain run prints it, then the table of a run that began
// written to the file; a failed write ends with status 1 and its reason,
// after the run's own error, if any.
int RunTable(const TRunRequest& request, const TTableRequest& table) {
  // Filled by RunReport, so the report and the table show the same run and nothing is computed
  // twice.
  equation::TPress press;
  const int status = RunReport(request, &press);
  // Without a begun run there is no table: the file is not touched and the report's status stands.
  if (!press.Run.Begun) {
    return status;
  }
  try {
    // The press is moved into shared ownership and must not be read after this; the status was
    // taken before.
    const equation::TIterationTable rows(
        std::make_shared<const equation::TPress>(std::move(press)));
    sheet::WriteTable(rows, table.File, table.Format, regional::ReadDecimalSeparator());
  } catch (const files::TFileError& error) {
    // Flushed first so that the report comes out ahead of the message when both streams go to the
    // same place.
    FlushStdout();
    WriteStderr("rootfinder-cli: cannot write " + table.File + ": " + error.what() + "\n");
    return 1;
  }
  return status;
}

// The equation's settings, begun with the built-in formula by whichever
// equation option comes first.
equation::TEquationChoice& EquationOf(TCommandLine& line) {
  // Later calls return the same settings, so "--max-steps 50 --phi F" and "--phi F --max-steps 50"
  // give the same result. Creating the settings has an effect of its own: a request with an
  // Equation runs the equation command instead of the built-in one.
  if (!line.Run.Equation) {
    line.Run.Equation = equation::TEquationChoice{BuiltInFormula};
  }
  return *line.Run.Equation;
}

// The picture's settings, begun with the defaults by --plot or any option
// that Needs it.
TPictureRequest& PictureOf(TCommandLine& line) {
  // "--size 800x600 --plot a.png" stores the size before there is a file name. File may therefore
  // be empty during parsing; GoTogether later makes sure that --plot or --animate was given as
  // well.
  if (!line.Picture) {
    line.Picture.emplace();
  }
  return *line.Picture;
}

// An unknown extension stores Png only to fill the field: the false returned ends the parse, so
// that format is never used.
bool ApplyPlot(TCommandLine& line, std::string_view file) {
  const std::optional<files::TFileFormat> format = PictureFormatOf(file);
  PictureOf(line).File = file;
  PictureOf(line).Format = format.value_or(files::TFileFormat::Png);
  // A GIF is the animation's, which --animate writes.
  return format.has_value() && *format != files::TFileFormat::Gif;
}

// An unknown extension gives an empty optional, which compares unequal to Gif and is refused like
// any other format.
bool ApplyAnimate(TCommandLine& line, std::string_view file) {
  PictureOf(line).File = file;
  PictureOf(line).Format = files::TFileFormat::Gif;
  return PictureFormatOf(file) == files::TFileFormat::Gif;
}

// A refused text leaves the default in place and ends the parse; the size, scale and panel options
// work the same way.
bool ApplyFrameMs(TCommandLine& line, std::string_view text) {
  const std::optional<int> ms = ParseFrameMs(text);
  if (ms) {
    PictureOf(line).FrameMs = *ms;
  }
  return ms.has_value();
}

// "1920x1080" sets Width to 1920 and Height to 1080. Whether the layout is large enough also
// depends on the scale, which may come later, so ParseCommandLine checks that.
bool ApplySize(TCommandLine& line, std::string_view text) {
  const auto size = ParsePictureSize(text);
  if (size) {
    std::tie(PictureOf(line).Width, PictureOf(line).Height) = *size;
  }
  return size.has_value();
}

bool ApplyScale(TCommandLine& line, std::string_view text) {
  const auto scale = ParsePictureScale(text);
  if (scale) {
    PictureOf(line).Scale = *scale;
  }
  return scale.has_value();
}

// Sets the panels only, so a --no-caption given before or after keeps its effect.
bool ApplyPanel(TCommandLine& line, std::string_view word) {
  const std::optional<plot::TPanels> panels = plot::PanelsOfWord(word);
  if (panels) {
    PictureOf(line).Parts.Panels = *panels;
  }
  return panels.has_value();
}

bool ApplyNoCaption(TCommandLine& line, std::string_view /*value*/) {
  PictureOf(line).Parts.Caption = false;
  return true;
}

// Does not create a Picture, so the layout check in ParseCommandLine does not apply to a report.
bool ApplyReport(TCommandLine& line, std::string_view file) {
  line.Report = file;
  return PictureFormatOf(file) == files::TFileFormat::Pdf;
}

bool ApplyCsv(TCommandLine& line, std::string_view /*value*/) {
  line.Csv = true;
  return true;
}

// Tabled makes RunPress analyse an own equation even without --analyse, because the file shows the
// analysis. An unknown extension stores Xlsx only as a filler, since the parse then fails.
bool ApplyTable(TCommandLine& line, std::string_view file) {
  const std::optional<sheet::TTableFormat> format = sheet::TableFormatOf(file);
  line.Table = TTableRequest{std::string(file), format.value_or(sheet::TTableFormat::Xlsx)};
  line.Run.Tabled = true;
  return format.has_value();
}

// Keeps the text unread and so refuses nothing; it replaces the built-in formula that EquationOf
// may have put there.
bool ApplyPhi(TCommandLine& line, std::string_view formula) {
  EquationOf(line).Formula = formula;
  return true;
}

// N is kept as typed, not as a number, so a bad N passes the parse and fails in the run.
bool ApplyMaxSteps(TCommandLine& line, std::string_view steps) {
  EquationOf(line).MaxSteps = steps;
  return true;
}

bool ApplyAnalyse(TCommandLine& line, std::string_view /*value*/) {
  // Called only for its effect: the analysis needs an Equation, so --analyse alone analyses the
  // built-in formula.
  EquationOf(line);
  line.Run.Analyse = true;
  return true;
}

// A number as the help writes it, with a full stop: "0.25", "8".
std::string NumberText(double value) {
  // The separator is fixed, not taken from the locale, because --scale accepts a full stop only
  // and the help must show what can be typed.
  return rootfinder::FormatGeneral(value, rootfinder::TDecimalSeparator(U'.'));
}

// "1200x640".
std::string SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// The picture or the animation of the run and their settings. The
// picture's bounds and defaults in the help are plot/picture_bounds.h's and
// TPictureRequest's.
std::vector<TOption> PictureOptions() {
  // A default request supplies the size and scale quoted in the help, so they match what PictureOf
  // starts from. The hold time is divided as whole numbers: 2000 ms shows as 2 s, but 2500 ms
  // would too.
  const TPictureRequest defaults;
  return {
      {.Name = "--plot",
       .Value = "FILE",
       .Help = "also write the picture of the run to FILE, as PNG, SVG or PDF by its extension "
               "(.png, .svg, .pdf)",
       .Apply = ApplyPlot},
      {.Name = "--animate",
       .Value = "FILE",
       .NotWith = {"--plot"},
       .Help = "also write to FILE (.gif) an animated GIF of the cobweb growing, for a slide: a "
               "frame for each step from the start alone (at most " +
               std::to_string(plot::MaxAnimationFrames) + "; after the first " +
               std::to_string(plot::SingleStepFrames) +
               " steps a longer run's frames advance by several steps), each the picture --plot "
               "would draw of the steps so far, of the same size, scale, panels and caption; the "
               "last frame, the whole run, stays at least " +
               std::to_string(plot::HoldMs / 1000) +
               " s, and the animation loops forever. Every frame must hold its texts: else "
               "status 2, naming the first frame that does not and the largest scale at which "
               "every frame fits the size, and no file is written",
       .Apply = ApplyAnimate},
      {.Name = "--frame-ms",
       .Value = "N",
       .Needs = {"--animate"},
       .Help = "each frame of the animation stays N milliseconds, from " +
               std::to_string(plot::MinFrameMs) +
               " (viewers play a shorter frame more slowly) to " +
               std::to_string(plot::MaxFrameMs) +
               ", rounded to the nearest 10 (the file keeps hundredths of a second); " +
               std::to_string(plot::DefaultFrameMs) + " by default",
       .Apply = ApplyFrameMs},
      {.Name = "--size",
       .Value = "WxH",
       .Needs = {"--plot", "--animate"},
       .Help = "the picture is W by H pixels (points in a PDF), each from " +
               std::to_string(plot::MinPictureSide) + " to " +
               std::to_string(plot::MaxPictureSide) + "; " +
               SizeText(defaults.Width, defaults.Height) + " by default",
       .Apply = ApplySize},
      {.Name = "--scale",
       .Value = "K",
       .Needs = {"--plot", "--animate"},
       .Help = "lines, markers and texts are drawn K times as large (K from " +
               NumberText(plot::MinPictureScale) + " to " + NumberText(plot::MaxPictureScale) +
               ", with a full stop: 1.5); " + NumberText(defaults.Scale) +
               " by default. The size divided by K is at least " +
               SizeText(plot::MinLayoutWidth, plot::MinLayoutHeight) +
               ", and the picture must hold the run's texts: else status 2 and the largest scale "
               "that fits the size",
       .Apply = ApplyScale},
      {.Name = "--panel",
       .Value = "cobweb|deviation|both",
       .Needs = {"--plot", "--animate"},
       .Help = "the picture holds the cobweb diagram alone, the deviation plot alone, or both "
               "side by side; one alone takes the whole width; both by default",
       .Apply = ApplyPanel},
      {.Name = "--no-caption",
       .Needs = {"--plot", "--animate"},
       .Help = "the picture leaves out the caption under the plots (the rate, what had to be "
               "clamped, the analysis), and the plots take its room",
       .Apply = ApplyNoCaption},
  };
}

// Where else the run goes: the lab report, or a table of it.
std::vector<TOption> DocumentOptions() {
  // Each entry names only options listed before it. That is enough, because GoTogether finds a
  // pair from whichever side records it.
  return {
      {.Name = "--report",
       .Value = "FILE",
       .NotWith = {"--plot", "--animate"},
       .Help = "also write the lab report of the run to FILE (.pdf): an A4 PDF with the input as "
               "typed, every step (the first and the last 50 of a longer run), the result, the "
               "analysis of an own equation and both plots",
       .Apply = ApplyReport},
      {.Name = "--csv",
       .NotWith = {"--plot", "--animate", "--report"},
       .Help = "print the run as a CSV table instead of the report",
       .Apply = ApplyCsv},
      {.Name = "--table",
       .Value = "FILE",
       .NotWith = {"--plot", "--animate", "--report", "--csv"},
       .Help = "also write the run's iteration table to FILE, as an Excel workbook or CSV by its "
               "extension (.xlsx, .csv): the workbook's second sheet holds the inputs, the result "
               "and, for --phi, the convergence analysis (made for the file whether or not "
               "--analyse is given); the CSV has every digit, with \";\" between fields and \",\" "
               "in numbers where the decimal separator is a comma, else \",\" and \".\"",
       .Apply = ApplyTable},
  };
}

std::vector<TOption> OutputOptions() {
  std::vector<TOption> options = PictureOptions();
  // The loop keeps the returned vector alive until it ends, so its entries can be moved out.
  for (TOption& option : DocumentOptions()) {
    options.push_back(std::move(option));
  }
  return options;
}

// The option of each method that has one; it excludes the options of the
// methods before it.
void AddMethodOptions(std::vector<TOption>& options) {
  // Grows by one name per method and is copied into each entry: the first method option excludes
  // none, the third excludes the first two. Its elements are views, as is Name, so the text behind
  // row.Option must last as long as the option table.
  std::vector<std::string_view> before;
  for (const equation::TMethodRow& row : equation::Methods()) {
    if (row.Option.empty()) {
      continue;
    }
    // Copied so that the stored function, which runs long after this loop, does not depend on the
    // row.
    const equation::TMethod method = row.Method;
    const bool readsLambda = row.ReadsLambda;
    options.push_back({.Name = row.Option,
                       .Value = readsLambda ? "LAMBDA" : "",
                       .NotWith = before,
                       .Help = std::string(row.Description),
                       .Apply = [method, readsLambda](TCommandLine& line, std::string_view lambda) {
                         EquationOf(line).Method = method;
                         // Other methods take no argument and get an empty value, which must not
                         // be stored as a LAMBDA.
                         if (readsLambda) {
                           EquationOf(line).Lambda = lambda;
                         }
                         return true;
                       }});
    before.push_back(row.Option);
  }
}

// The order here is the order of the help, and the texts rely on it: --phi speaks of the methods
// "below", so they must follow it.
std::vector<TOption> MakeOptions() {
  std::vector<TOption> options = OutputOptions();
  options.push_back(
      {.Name = "--phi",
       .Value = "FORMULA",
       .Help = "solve x = FORMULA, written as below (10 - 24/x by default), " +
               std::string(equation::MethodRow(equation::TMethod::Simple).Description) +
               ", unless another method below is chosen",
       .Apply = ApplyPhi});
  // The limits in this text are literals, unlike the picture's, and nothing in the parse enforces
  // them; a change to them has to be made here by hand.
  options.push_back({.Name = "--max-steps",
                     .Value = "N",
                     .Help = "at most N steps, 1 to 1000000 (10000 by default)",
                     .Apply = ApplyMaxSteps});
  AddMethodOptions(options);
  // Excludes --csv because RunCsv prints rows alone and has no place for analysis lines.
  options.push_back(
      {.Name = "--analyse",
       .NotWith = {"--csv"},
       .Help = "print the convergence analysis after the result of a run that did not fail",
       .Apply = ApplyAnalyse});
  options.push_back(CompareOption());
  return options;
}

// Matches the whole argument exactly, so "--plot=a.png" is not an option. Nothing found means that
// the fields begin, as with a negative START such as "-5".
std::optional<std::size_t> OptionIndex(std::string_view name) {
  const std::vector<TOption>& options = CompanionOptions();
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i].Name == name) {
      return i;
    }
  }
  return std::nullopt;
}

// Whether the options given go together: each with the one it needs and
// none with one it does not go with.
bool GoTogether(const std::vector<bool>& given) {
  const std::vector<TOption>& options = CompanionOptions();
  // A name that has no entry in the table counts as not given, so a misspelt NotWith would exclude
  // nothing.
  const auto isGiven = [&](std::string_view name) {
    const std::optional<std::size_t> index = OptionIndex(name);
    return index && given[*index];
  };
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (!given[i]) {
      continue;
    }
    // One of the needed options is enough: --size is accepted with --plot alone or with --animate
    // alone.
    if (!options[i].Needs.empty() && std::ranges::none_of(options[i].Needs, isGiven)) {
      return false;
    }
    // Every given option is visited, so a pair recorded on one side is still found: for "--plot
    // a.png --csv", --plot names nothing but --csv names --plot.
    for (const std::string_view other : options[i].NotWith) {
      if (isGiven(other)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Built on the first call and constant afterwards, which keeps the positions from OptionIndex
// valid. MakeOptions must not call this function, as the static would still be under construction.
const std::vector<TOption>& CompanionOptions() {
  static const std::vector<TOption> Options = MakeOptions();
  return Options;
}

bool StartsWithOption(int argc, char* argv[]) {
  // The count is tested first because argv[1] is no argument when only the program name is there.
  return argc >= 2 && OptionIndex(argv[1]).has_value();
}

std::optional<TCommandLine> ParseCommandLine(int argc, char* argv[]) {
  TCommandLine line;
  const std::vector<TOption>& options = CompanionOptions();
  std::vector<bool> given(options.size());
  int next = 1;
  // The options come before the fields, whose first may be a negative
  // number; an option's value is the argument after it, whatever it is.
  while (next < argc) {
    const std::optional<std::size_t> index = OptionIndex(argv[next]);
    if (!index) {
      break;
    }
    const TOption& option = options[*index];
    const bool takesValue = !option.Value.empty();
    // Refuses a repeated option and one whose value would lie past the end. A value taken from the
    // fields shows up later: "--phi 1 2 3 4" reads "1" as the formula and leaves three fields.
    if (given[*index] || (takesValue && next + 1 >= argc)) {
      return std::nullopt;
    }
    given[*index] = true;
    const std::string_view value = takesValue ? argv[next + 1] : std::string_view();
    if (!option.Apply(line, value)) {
      return std::nullopt;
    }
    next += takesValue ? 2 : 1;
  }
  // For "--csv 1 8 0.1 5", argc is 6 and next is 2, which leaves the four fields. An unknown
  // option stops the loop and counts as a field, so "--csv --foo 1 8 0.1 5" leaves five and is
  // refused.
  if (argc - next != 4 || !GoTogether(given)) {
    return std::nullopt;
  }
  // Checked after the loop because size and scale may come in either order or be defaults. At
  // 1200x640, a scale of 2 gives a layout of 600 by 320 to compare with the minimums.
  if (line.Picture) {
    // As the plot window lays the picture out: its size divided by the
    // scale, rounded.
    const TPictureRequest& picture = *line.Picture;
    if (plot::LayoutSide(picture.Width, picture.Scale) < plot::MinLayoutWidth ||
        plot::LayoutSide(picture.Height, picture.Scale) < plot::MinLayoutHeight) {
      return std::nullopt;
    }
  }
  // Copied as text without a check; a field that is no number becomes the run's error, not a usage
  // error.
  line.Run.Fields = {argv[next], argv[next + 1], argv[next + 2], argv[next + 3]};
  return line;
}

std::optional<int> RunOption(int argc, char* argv[]) {
  if (!StartsWithOption(argc, argv)) {
    return std::nullopt;
  }
  // For a picture or a report this parse serves to refuse a bad command line early and to find the
  // file name; the helper gets the original arguments, not these settings.
  const std::optional<TCommandLine> line = ParseCommandLine(argc, argv);
  if (!line) {
    return UsageError();
  }
  // GoTogether has passed, so a Picture here means that --plot or --animate was given and not just
  // one of their companions.
  if (line->Picture) {
    return RunPlotHelper(argc, argv, line->Picture->File);
  }
  if (line->Report) {
    return RunPlotHelper(argc, argv, *line->Report);
  }
  if (line->Compare) {
    return RunCompare(line->Run);
  }
  if (line->Csv) {
    return RunCsv(line->Run);
  }
  if (line->Table) {
    return RunTable(line->Run, *line->Table);
  }
  // What remains are the equation's options alone, and RunPress reads those from the request.
  return RunReport(line->Run);
}

}  // namespace cli
