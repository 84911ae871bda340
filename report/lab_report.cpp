/*
 * Turns one press into the texts of a report. ComposeReport drives the rest: it describes the
 * equation, method and inputs, builds an iteration table over the press, copies that table's rows
 * with any middle part replaced by one omission line, then adds the result, the analysis when
 * there is one, and the date. A press without a Choice is described by the fixed equation x = 10 −
 * 24/x.
 */
#include "report/lab_report.h"

#include <array>
#include <string_view>

#include "equation/analysis.h"
#include "equation/iteration_table.h"
#include "equation/methods.h"
#include "equation/press.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"
#include "rootfinder/russian_plural.h"

namespace report {

namespace {

constexpr std::array<std::string_view, 12> MonthsGenitive = {
    "января", "февраля", "марта",    "апреля",  "мая",    "июня",
    "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

// The labels of the four fields, as the windows name them, with the letters
// the lab writes them with.
constexpr std::array<std::string_view, 4> FieldLabels = {
    "Начало интервала a", "Конец интервала b", "Погрешность ε", "Начальное приближение x₀"};

std::string EquationText(const equation::TPress& press) {
  if (!press.Choice) {
    return "Уравнение: x = 10 − 24/x";
  }
  return "Уравнение: x = φ(x), φ(x) = " + press.Choice->Formula;
}

std::string MethodText(const equation::TPress& press) {
  if (!press.Choice) {
    return "Метод: простая итерация, x ← 10 − 24/x";
  }
  const equation::TMethodRow& row = equation::MethodRow(press.Choice->Method);
  std::string text = "Метод: " + std::string(row.BoxEntry);
  if (row.ReadsLambda) {
    text += ", λ = " + press.Choice->Lambda;
  }
  return text;
}

std::vector<std::pair<std::string, std::string>> InputsOf(const equation::TPress& press) {
  std::vector<std::pair<std::string, std::string>> inputs;
  // Labels and fields are paired by index, so FieldLabels must keep the order of press.Fields; a
  // field without a text still gets its row.
  for (std::size_t i = 0; i < FieldLabels.size(); ++i) {
    inputs.emplace_back(FieldLabels[i], press.Fields[i].value_or("не прочитано"));
  }
  if (press.Choice) {
    inputs.emplace_back("Наибольшее число шагов", press.Choice->MaxSteps);
    if (equation::MethodRow(press.Choice->Method).ReadsLambda) {
      inputs.emplace_back("λ", press.Choice->Lambda);
    }
  }
  return inputs;
}

std::string ResultText(const equation::TPress& press,
                       const rootfinder::TDecimalSeparator& separator) {
  // Tested before Outcome, since a failed run without one would otherwise be reported as never
  // begun.
  if (press.Run.Failed) {
    return "Ошибка: " + rootfinder::ErrorDisplayText(press.Run.Ending);
  }
  if (!press.Run.Outcome) {
    return "Результата нет: расчёт не начат.";
  }
  const auto steps = static_cast<std::uint64_t>(press.Run.Outcome->StepCount);
  return "Результат: " + rootfinder::FormatResultText(*press.Run.Outcome, separator) + " (" +
         std::to_string(steps) + " " +
         std::string(rootfinder::RussianPlural(steps, "шаг", "шага", "шагов")) + ")";
}

void AddRow(const equation::TIterationTable& table, std::size_t index,
            const rootfinder::TDecimalSeparator& separator, std::vector<TTableLine>& lines) {
  const equation::TTableRow row = table.Row(index);
  TTableLine line;
  // The cells follow table.Columns(), the same sequence that yields the column titles, so each
  // cell stands under its title.
  for (const equation::TTableColumn column : table.Columns()) {
    line.Cells.push_back(equation::FormatCell(row, column, equation::TDigits::AsReport, separator));
  }
  lines.push_back(std::move(line));
}

}  // namespace

TShownRows ShownRows(std::size_t count) {
  if (count <= MaxShownRows) {
    return {count, 0, 0};
  }
  // More than MaxShownRows rows cover both ends, so the subtraction cannot wrap: 101 rows give 50,
  // 1 and 50.
  return {ShownAtEachEnd, count - 2 * ShownAtEachEnd, ShownAtEachEnd};
}

std::string OmittedText(const TShownRows& rows) {
  const std::string count =
      std::string(
          rootfinder::RussianPlural(rows.Omitted, "Пропущен ", "Пропущено ", "Пропущено ")) +
      std::to_string(rows.Omitted) + " " +
      std::string(rootfinder::RussianPlural(rows.Omitted, "шаг", "шага", "шагов"));
  // Head counts rows from 0 while the text numbers steps from 1: with Head 50 the first omitted
  // step is 51, and 9900 omitted ones end at 50 + 9900 = 9950.
  const std::string first = std::to_string(rows.Head + 1);
  // Tests the count itself, not the word form: 21 omitted steps take the singular noun too, yet
  // need the range 51 to 71.
  if (rows.Omitted == 1) {
    return count + ": " + first + "-й.";
  }
  return count + ": с " + first + "-го по " + std::to_string(rows.Head + rows.Omitted) + "-й.";
}

std::string DateText(const TDate& date) {
  // Guards the array index: a month outside 1 to 12 leaves the name empty, while day and year are
  // still written.
  const bool known = date.Month >= 1 && date.Month <= 12;
  return std::to_string(date.Day) + " " +
         std::string(known ? MonthsGenitive[static_cast<std::size_t>(date.Month - 1)] : "") + " " +
         std::to_string(date.Year) + " г.";
}

TLabReport ComposeReport(const std::shared_ptr<const equation::TPress>& press,
                         const rootfinder::TDecimalSeparator& separator, const TDate& date) {
  TLabReport report;
  report.Title = "Лабораторная работа «Решение уравнения x = φ(x) методом итераций»";
  report.Equation = EquationText(*press);
  report.Method = MethodText(*press);
  report.Inputs = InputsOf(*press);
  const equation::TIterationTable table(press);
  for (const equation::TTableColumn column : table.Columns()) {
    report.ColumnTitles.emplace_back(equation::ColumnTitle(column));
  }
  const TShownRows rows = ShownRows(table.RowCount());
  for (std::size_t i = 0; i < rows.Head; ++i) {
    AddRow(table, i, separator, report.Table);
  }
  if (rows.Omitted > 0) {
    report.Table.push_back({{}, OmittedText(rows)});
  }
  // When nothing is omitted Tail is 0 and the loop starts at RowCount, adding no row twice; with
  // 101 rows it starts at index 51, just past the omitted index 50.
  for (std::size_t i = table.RowCount() - rows.Tail; i < table.RowCount(); ++i) {
    AddRow(table, i, separator, report.Table);
  }
  report.Result = ResultText(*press, separator);
  if (press->Analysis) {
    report.Analysis = equation::FormatAnalysis(*press->Analysis, separator);
  }
  report.Plotted = !press->Run.Steps.empty();
  report.Date = "Дата: " + DateText(date);
  return report;
}

}  // namespace report
