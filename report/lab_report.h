#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rootfinder/number_text.h"

namespace equation {
struct TPress;
}

namespace report {

// THE LAB REPORT
// What a student hands in of one press, in this order: the title, the
// equation and the method, the input as it was typed, the iteration table,
// the result (or the error), the analysis of the own equation, the two plots
// (drawn by whoever lays the pages out) and the date. Everything but the
// plots is text here, so that it is the same on paper, in a PDF and in the
// tests.

// The rows a report shows of a run of count steps: every one up to
// MaxShownRows, else the first and the last ShownAtEachEnd, the ones between
// left out.
inline constexpr std::size_t MaxShownRows = 100;
inline constexpr std::size_t ShownAtEachEnd = 50;

struct TShownRows {
  std::size_t Head = 0;  // rows 0 .. Head - 1
  std::size_t Omitted = 0;
  std::size_t Tail = 0;  // the last Tail rows
};
TShownRows ShownRows(std::size_t count);

// "Пропущено 9900 шагов: с 51-го по 9950-й.", "Пропущен 1 шаг: 51-й."
std::string OmittedText(const TShownRows& rows);

// A line of the table: the cells of one step, or (Cells empty) the text
// saying which steps are left out.
struct TTableLine {
  std::vector<std::string> Cells;
  std::string Omission;
};

// A day of the calendar, as the report is dated.
struct TDate {
  int Year = 1970;
  int Month = 1;  // 1 to 12
  int Day = 1;
};

// "2 января 2027 г."
std::string DateText(const TDate& date);

struct TLabReport {
  std::string Title;  // "Лабораторная работа «Решение уравнения x = φ(x) методом итераций»"
  std::string Equation;  // "Уравнение: x = 10 − 24/x"
  std::string Method;    // "Метод: простая итерация", with λ for relaxation
  // The inputs: what each is, and its text as typed.
  std::vector<std::pair<std::string, std::string>> Inputs;
  std::vector<std::string> ColumnTitles;
  std::vector<TTableLine> Table;
  std::string Result;  // "Результат: x=5.984703", or "Ошибка: …"
  std::vector<std::string> Analysis;
  bool Plotted = false;  // whether the run made a step to draw
  std::string Date;      // "Дата: 2 января 2027 г."
};

// The report of a press: the table's numbers as the report writes them
// (equation::TDigits::AsReport) with the separator given. Throws nothing
// but std::bad_alloc.
TLabReport ComposeReport(const std::shared_ptr<const equation::TPress>& press,
                         const rootfinder::TDecimalSeparator& separator, const TDate& date);

}  // namespace report
