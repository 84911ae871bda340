#pragma once

// Whole presses that every layer checks through its own door: the compute
// command with a recording view, the companion as a process, and the window
// through its widgets. Each row gives the four field texts and everything a
// press leaves behind, as literal texts.

#include <array>
#include <ostream>
#include <string>
#include <vector>

struct TComputeRow {
  const char* Name;
  std::array<const char*, 4> Fields;  // start, end, tolerance, start value
  bool Comma;                         // the decimal separator is "," rather than "."
  const char* Report;                 // every report line, each ending in "\n"
  int ReportLines;
  const char* Result;  // the result text; nullptr when the press fails
  const char* Error;   // the error's message, without a box's full stop; nullptr on success

  // A failed row is named by its name, not by its bytes.
  friend void PrintTo(const TComputeRow& row, std::ostream* out) { *out << row.Name; }
};

inline constexpr const char* WorkedExampleReport =
    "Итерация 1 x0=5; x1=5.2; погрешность 0.2\n"
    "Итерация 2 x0=5.2; x1=5.384615; погрешность 0.1846154\n"
    "Итерация 3 x0=5.384615; x1=5.542857; погрешность 0.1582418\n"
    "Итерация 4 x0=5.542857; x1=5.670103; погрешность 0.1272459\n"
    "Итерация 5 x0=5.670103; x1=5.767273; погрешность 0.09716963\n"
    "Итерация 6 x0=5.767273; x1=5.838588; погрешность 0.07131491\n"
    "Итерация 7 x0=5.838588; x1=5.889417; погрешность 0.0508292\n"
    "Итерация 8 x0=5.889417; x1=5.924894; погрешность 0.0354768\n"
    "Итерация 9 x0=5.924894; x1=5.949294; погрешность 0.02440073\n"
    "Итерация 10 x0=5.949294; x1=5.965908; погрешность 0.01661377\n"
    "Итерация 11 x0=5.965908; x1=5.977142; погрешность 0.01123407\n"
    "Итерация 12 x0=5.977142; x1=5.984703; погрешность 0.007560985\n";

inline constexpr TComputeRow ComputeRows[] = {
    {"WorkedExample",
     {"0", "10", "0.01", "5"},
     false,
     WorkedExampleReport,
     12,
     "x=5.984703",
     nullptr},
    {"WorkedExampleWithComma",
     {"0", "10", "0,01", "5"},
     true,
     "Итерация 1 x0=5; x1=5,2; погрешность 0,2\n"
     "Итерация 2 x0=5,2; x1=5,384615; погрешность 0,1846154\n"
     "Итерация 3 x0=5,384615; x1=5,542857; погрешность 0,1582418\n"
     "Итерация 4 x0=5,542857; x1=5,670103; погрешность 0,1272459\n"
     "Итерация 5 x0=5,670103; x1=5,767273; погрешность 0,09716963\n"
     "Итерация 6 x0=5,767273; x1=5,838588; погрешность 0,07131491\n"
     "Итерация 7 x0=5,838588; x1=5,889417; погрешность 0,0508292\n"
     "Итерация 8 x0=5,889417; x1=5,924894; погрешность 0,0354768\n"
     "Итерация 9 x0=5,924894; x1=5,949294; погрешность 0,02440073\n"
     "Итерация 10 x0=5,949294; x1=5,965908; погрешность 0,01661377\n"
     "Итерация 11 x0=5,965908; x1=5,977142; погрешность 0,01123407\n"
     "Итерация 12 x0=5,977142; x1=5,984703; погрешность 0,007560985\n",
     12,
     "x=5,984703",
     nullptr},
    {"LeavesTheInterval",
     {"0", "10", "0.01", "3"},
     false,
     "Итерация 1 x0=3; x1=2; погрешность 1\n"
     "Итерация 2 x0=2; x1=-2; погрешность 4\n",
     2,
     "На заданном интервале корня нет",
     nullptr},
    // 10 - 24/2.4 is not 0 through extended precision, so the run steps past
    // the pole; in plain double it is exactly 0 and the next step divides by it.
    {"ExtendedPrecisionStepsPastZero",
     {"-10", "10", "0.01", "2.4"},
     false,
     "Итерация 1 x0=2.4; x1=-3.703635E-16; погрешность 2.4\n"
     "Итерация 2 x0=-3.703635E-16; x1=6.480121E16; погрешность 6.480121E16\n",
     2,
     "На заданном интервале корня нет",
     nullptr},
    {"InvalidField",
     {"abc", "10", "0.01", "5"},
     false,
     "",
     0,
     nullptr,
     "'abc' is not a valid floating point value"},
    {"DefaultsWithCommaRejectTheDot",
     {"0", "10", "0.01", "5"},
     true,
     "",
     0,
     nullptr,
     "'0.01' is not a valid floating point value"},
    {"FieldOverflow",
     {"0", "1E400", "0.01", "5"},
     false,
     "",
     0,
     nullptr,
     "Floating point overflow"},
    {"DivisionByZero",
     {"0", "10", "0.01", "0"},
     false,
     "",
     0,
     nullptr,
     "Floating point division by zero"},
    {"IterateOverflow",
     {"0", "10", "0.01", "1E-308"},
     false,
     "",
     0,
     nullptr,
     "Floating point overflow"},
    // The report is only counted: 10000 lines.
    {"StepLimit",
     {"0", "10", "-1", "5"},
     false,
     nullptr,
     10000,
     nullptr,
     "Заданная погрешность не достигнута за 10000 итераций"},
};

// A report written as one text, "\n" after each line, as a list of lines.
inline std::vector<std::string> ReportLines(const char* report) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* c = report; *c != '\0'; ++c) {
    if (*c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += *c;
    }
  }
  return lines;
}
