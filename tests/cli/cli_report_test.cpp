// rootfinder-cli --report FILE.pdf through the real executables: the lab
// report read back by poppler's tools as a reader would get it. pdftotext
// must give back every number; pdfimages finds no raster image, and the
// plots rendered by pdftoppm are there in colour, so they are vectors.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "compute_rows.h"
#include "file_size_limit.h"
#include "run_process.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream words(line);
  std::vector<std::string> tokens;
  for (std::string word; words >> word;) {
    tokens.push_back(word);
  }
  return tokens;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Every run of white space as one space.
std::string Normalized(const std::string& text) {
  std::string joined;
  for (const std::string& token : Tokens(text)) {
    joined += (joined.empty() ? "" : " ") + token;
  }
  return joined;
}

// "Итерация 3 x0=5.384615; x1=5.542857; погрешность 0.1582418" ->
// {"3", "5.384615", "5.542857", "0.1582418"}: the first four cells of the
// step's row in the report's table.
std::vector<std::string> StepCells(const std::string& line) {
  std::vector<std::string> tokens = Tokens(line);
  if (tokens.size() != 6 || tokens[0] != "Итерация") {
    return {};
  }
  const auto value = [](std::string token, std::size_t prefix) {
    token = token.substr(prefix);
    if (token.ends_with(';')) {
      token.pop_back();
    }
    return token;
  };
  return {tokens[1], value(tokens[2], 3), value(tokens[3], 3), tokens[5]};
}

// The step lines of a companion's report.
std::vector<std::vector<std::string>> StepsOf(const std::string& report) {
  std::vector<std::vector<std::string>> steps;
  for (const std::string& line : Lines(report)) {
    if (std::vector<std::string> cells = StepCells(line); !cells.empty()) {
      steps.push_back(std::move(cells));
    }
  }
  return steps;
}

// Whether a line of the laid-out text begins with these cells, in order.
bool HasRowStarting(const std::string& layout, const std::vector<std::string>& cells) {
  return std::ranges::any_of(Lines(layout), [&](const std::string& line) {
    const std::vector<std::string> tokens = Tokens(line);
    return tokens.size() >= cells.size() && std::equal(cells.begin(), cells.end(), tokens.begin());
  });
}

class CompanionReport : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "cli_report_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Root_ = pattern;
    Reports = Root_ + "/reports";
    fs::create_directory(Reports);
    fs::create_directory(Root_ + "/streams");
  }
  void TearDown() override { fs::remove_all(Root_); }

  TProcessOutput Run(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment = {}) {
    return RunProcess(ROOTFINDER_CLI_BUILT, arguments, environment, Root_ + "/streams");
  }
  TProcessOutput Tool(const std::string& program, const std::vector<std::string>& arguments) {
    return RunProcess(program, arguments, {}, Root_ + "/streams");
  }
  // The PDF's text, laid out as on the page (rows of the table on a line
  // each) or in reading order; one page, or all of them for 0.
  std::string Text(const std::string& pdf, bool layout, int page = 0) {
    std::vector<std::string> arguments;
    if (layout) {
      arguments.emplace_back("-layout");
    }
    if (page > 0) {
      arguments.insert(arguments.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    }
    arguments.insert(arguments.end(), {pdf, "-"});
    const TProcessOutput text = Tool(PDFTOTEXT, arguments);
    EXPECT_EQ(text.ExitStatus, 0) << text.Err;
    return text.Out;
  }
  int Pages(const std::string& pdf) {
    const TProcessOutput info = Tool(PDFINFO, {pdf});
    const std::size_t at = info.Out.find("\nPages:");
    return at == std::string::npos ? 0 : std::stoi(info.Out.substr(at + 7));
  }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Reports)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string Reports;

 private:
  std::string Root_;
};

struct TWorkedCase {
  const char* Name;
  std::vector<std::string> Environment;
  const char* Tolerance;
  const char* Result;

  friend void PrintTo(const TWorkedCase& row, std::ostream* out) { *out << row.Name; }
};

class CompanionReportTable : public CompanionReport,
                             public testing::WithParamInterface<TWorkedCase> {};

// The worked example: the report on stdout as without --report, and in the
// PDF every step's number, iterates and difference as the report line gives
// them, the input as typed, the result, the date's year.
TEST_P(CompanionReportTable, HoldsEveryStepAndTheResultAsText) {
  const std::string pdf = Reports + "/lab.pdf";
  const TWorkedCase& row = GetParam();
  const TProcessOutput plain = Run({"0", "10", row.Tolerance, "5"}, row.Environment);
  const TProcessOutput run = Run({"--report", pdf, "0", "10", row.Tolerance, "5"}, row.Environment);
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Out, plain.Out);
  EXPECT_EQ(run.Err, "");
  const std::string layout = Text(pdf, true);
  const std::vector<std::vector<std::string>> steps = StepsOf(run.Out);
  ASSERT_EQ(steps.size(), 12U);
  for (const std::vector<std::string>& cells : steps) {
    EXPECT_TRUE(HasRowStarting(layout, cells)) << cells[0] << "\n" << layout;
  }
  const std::string text = Normalized(Text(pdf, false));
  EXPECT_NE(text.find(std::string("Результат: ") + row.Result + " (12 шагов)"), std::string::npos)
      << text;
  EXPECT_TRUE(HasRowStarting(layout, {"Погрешность", "ε", row.Tolerance})) << layout;
  EXPECT_NE(text.find("Уравнение: x = 10 − 24/x"), std::string::npos) << text;
  EXPECT_NE(text.find("Дата: "), std::string::npos) << text;
  const TProcessOutput info = Tool(PDFINFO, {pdf});
  EXPECT_NE(info.Out.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info.Out;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CompanionReportTable,
    testing::Values(TWorkedCase{"Dot", {}, "0.01", "x=5.984703"},
                    TWorkedCase{"Comma", {"LC_ALL=ru_RU.UTF-8"}, "0,01", "x=5,984703"}),
    [](const auto& info) { return std::string(info.param.Name); });

// An own equation: its formula and method with λ, every step, and each line
// of the analysis that --analyse prints, without --analyse being given.
TEST_F(CompanionReport, AnOwnEquationHoldsItsAnalysis) {
  const std::string pdf = Reports + "/cos.pdf";
  const std::vector<std::string> equation = {"--phi", "cos(x)", "--relax", "0.5"};
  const std::vector<std::string> fields = {"0", "1", "0.0001", "0.5"};
  std::vector<std::string> analysed = {"--analyse"};
  analysed.insert(analysed.end(), equation.begin(), equation.end());
  analysed.insert(analysed.end(), fields.begin(), fields.end());
  std::vector<std::string> reported = {"--report", pdf};
  reported.insert(reported.end(), equation.begin(), equation.end());
  reported.insert(reported.end(), fields.begin(), fields.end());
  const TProcessOutput plain = Run(analysed);
  const TProcessOutput run = Run(reported);
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const std::vector<std::string> lines = Lines(plain.Out);
  const auto result =
      std::ranges::find_if(lines, [](const std::string& line) { return line.starts_with("x="); });
  ASSERT_NE(result, lines.end()) << plain.Out;
  ASSERT_GT(lines.end() - result, 3) << "no analysis printed";
  const std::string text = Normalized(Text(pdf, false));
  EXPECT_NE(text.find("φ(x) = cos(x)"), std::string::npos) << text;
  EXPECT_NE(text.find("λ = 0.5"), std::string::npos) << text;
  EXPECT_NE(text.find("Результат: " + *result), std::string::npos) << text;
  for (auto line = result + 1; line != lines.end(); ++line) {
    EXPECT_NE(text.find(Normalized(*line)), std::string::npos) << *line;
  }
  const std::string layout = Text(pdf, true);
  for (const std::vector<std::string>& cells : StepsOf(plain.Out)) {
    EXPECT_TRUE(HasRowStarting(layout, cells)) << cells[0];
  }
}

// 10000 steps (the step bound, status 1 after the report is written): the
// first and the last 50 rows, the line that counts the rest and none of
// them; the table goes over pages, each with the header at its top.
TEST_F(CompanionReport, ALongRunShowsItsEndsAndTheTableGoesOverPages) {
  const std::string pdf = Reports + "/long.pdf";
  const TProcessOutput run = Run({"--report", pdf, "--phi", "x + 1e-6", "0", "100", "1e-9", "0"});
  EXPECT_EQ(run.ExitStatus, 1) << run.Err;
  const std::vector<std::vector<std::string>> steps = StepsOf(run.Out);
  ASSERT_EQ(steps.size(), 10000U);
  const std::string layout = Text(pdf, true);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const bool shown = i < 50 || i >= 9950;
    EXPECT_EQ(HasRowStarting(layout, steps[i]), shown) << steps[i][0];
    if (!shown && i == 51) {
      i = 9940;  // the rest between are as absent as these
    }
  }
  EXPECT_NE(Normalized(layout).find("Пропущено 9900 шагов: с 51-го по 9950-й."), std::string::npos);
  const int pages = Pages(pdf);
  int tablePages = 0;
  for (int page = 1; page <= pages; ++page) {
    const std::string text = Text(pdf, true, page);
    const bool hasRows = std::ranges::any_of(
        steps, [&](const std::vector<std::string>& cells) { return HasRowStarting(text, cells); });
    if (hasRows) {
      ++tablePages;
      EXPECT_TRUE(HasRowStarting(text, {"n", "xₙ₋₁", "xₙ"})) << "page " << page << "\n" << text;
    }
  }
  EXPECT_GE(tablePages, 2);
}

// The plots are vectors: no raster image in the file, and the page with
// the figure, rendered, has the plots' colours over a good part of it.
TEST_F(CompanionReport, ThePlotsAreDrawnAsVectors) {
  const std::string pdf = Reports + "/lab.pdf";
  ASSERT_EQ(Run({"--report", pdf, "0", "10", "0.01", "5"}).ExitStatus, 0);
  const TProcessOutput images = Tool(PDFIMAGES, {"-list", pdf});
  ASSERT_EQ(images.ExitStatus, 0) << images.Err;
  EXPECT_EQ(Lines(images.Out).size(), 2U) << images.Out;  // the header alone
  int figurePage = 0;
  for (int page = 1; page <= Pages(pdf) && figurePage == 0; ++page) {
    if (Text(pdf, false, page).find("Рис. 1.") != std::string::npos) {
      figurePage = page;
    }
  }
  ASSERT_GT(figurePage, 0);
  const std::string page = std::to_string(figurePage);
  const TProcessOutput ppm = Tool(PDFTOPPM, {"-r", "40", "-f", page, "-l", page, pdf});
  ASSERT_EQ(ppm.ExitStatus, 0) << ppm.Err;
  std::istringstream header(ppm.Out);
  std::string magic;
  int width = 0;
  int height = 0;
  int maximum = 0;
  header >> magic >> width >> height >> maximum;
  ASSERT_EQ(magic, "P6");
  const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
  ASSERT_EQ(ppm.Out.size(), start + 3U * width * height);
  int coloured = 0;
  for (std::size_t at = start; at + 2 < ppm.Out.size(); at += 3) {
    const int r = static_cast<unsigned char>(ppm.Out[at]);
    const int g = static_cast<unsigned char>(ppm.Out[at + 1]);
    const int b = static_cast<unsigned char>(ppm.Out[at + 2]);
    coloured += std::max({r, g, b}) - std::min({r, g, b}) > 20 ? 1 : 0;
  }
  // The interval's light blue shading alone covers most of the cobweb's
  // panel, some 7 % of the page; the text is black.
  EXPECT_GT(coloured, width * height / 25) << coloured << " of " << width * height;
}

struct TMarginCase {
  const char* Name;
  std::vector<std::string> Options;

  friend void PrintTo(const TMarginCase& row, std::ostream* out) { *out << row.Name; }
};

class CompanionReportMargins : public CompanionReport,
                               public testing::WithParamInterface<TMarginCase> {};

// Every word, the plots' included, lies inside the page's margins of 20 mm
// (56.7 of its 595.3 x 841.9 points), a formula too long for a line and for
// the plots' titles as well.
TEST_P(CompanionReportMargins, KeepsEveryWordInsideTheMargins) {
  const std::string pdf = Reports + "/lab.pdf";
  std::vector<std::string> arguments = {"--report", pdf};
  arguments.insert(arguments.end(), GetParam().Options.begin(), GetParam().Options.end());
  arguments.insert(arguments.end(), {"0", "10", "0.01", "5"});
  ASSERT_EQ(Run(arguments).ExitStatus, 0);
  const TProcessOutput boxes = Tool(PDFTOTEXT, {"-bbox", pdf, "-"});
  ASSERT_EQ(boxes.ExitStatus, 0) << boxes.Err;
  const auto number = [](const std::string& line, const std::string& name) {
    const std::size_t at = line.find(name + "=\"");
    return at == std::string::npos ? -1.0 : std::stod(line.substr(at + name.size() + 2));
  };
  int words = 0;
  for (const std::string& line : Lines(boxes.Out)) {
    if (line.find("<word ") == std::string::npos) {
      continue;
    }
    ++words;
    EXPECT_GE(number(line, "xMin"), 56.0) << line;
    EXPECT_LE(number(line, "xMax"), 539.5) << line;
    EXPECT_GE(number(line, "yMin"), 56.0) << line;
    EXPECT_LE(number(line, "yMax"), 786.0) << line;
  }
  EXPECT_GT(words, 100);
}

// x + 0.000001 sin(x), its term written count times: 16 characters a term,
// with no space to break a line at.
std::string LongFormula(int count) {
  std::string formula = "x";
  for (int i = 0; i < count; ++i) {
    formula += "+0.000001*sin(x)";
  }
  return formula;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CompanionReportMargins,
    testing::Values(TMarginCase{"WorkedExample", {}},
                    TMarginCase{"FormulaLongForTheTitles", {"--phi", LongFormula(3)}},
                    TMarginCase{"FormulaOfManyLines", {"--phi", LongFormula(60)}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A disk that fills up part-way (a limit on the size of files, EFBIG):
// status 1 with the system's reason after the report, the old file as it
// was and nothing beside it.
TEST_F(CompanionReport, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  const std::string pdf = Reports + "/old.pdf";
  const std::string old(3000, 'o');
  { std::ofstream(pdf) << old; }
  TProcessOutput run;
  {
    const TFileSizeLimit limit(4096);
    run = Run({"--report", pdf, "0", "10", "0.01", "5"});
  }
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Out, std::string(WorkedExampleReport) + "x=5.984703\n");
  EXPECT_EQ(run.Err, "rootfinder-cli: cannot write " + pdf + ": " + std::strerror(EFBIG) + "\n");
  EXPECT_EQ(ReadWholeFile(pdf), old);
  EXPECT_EQ(Listing(), std::vector<std::string>{"old.pdf"});
}

// --report takes a .pdf only, and neither --plot nor --csv beside it.
TEST_F(CompanionReport, OtherFilesAndOutputsBesideItAreUsageErrors) {
  const std::string pdf = Reports + "/lab.pdf";
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"--report", Reports + "/lab.png"},
                                             {"--report", Reports + "/lab"},
                                             {"--report", pdf, "--plot", Reports + "/a.png"},
                                             {"--csv", "--report", pdf}}) {
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"0", "10", "0.01", "5"});
    const TProcessOutput run = Run(arguments);
    EXPECT_EQ(run.ExitStatus, 2) << options[1];
    EXPECT_NE(run.Err.find("--report FILE"), std::string::npos);
    EXPECT_TRUE(Listing().empty()) << options[1];
  }
}

}  // namespace
