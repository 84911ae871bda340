/*
 * Holds the constant table of names a formula may use and looks spellings up in it. The parser
 * takes a row's kind to decide whether a name becomes an operand or a function that needs its
 * parenthesis. Both accessors hand out views into the same static table, so their results stay
 * valid for the whole run and must not be freed.
 */
#include "equation/formula_names.h"

#include <algorithm>
#include <array>

namespace equation {

namespace {

using TKind = TFormulaName::TKind;

// Sqrt only fills the field here; the parser reads Function from function rows alone.
constexpr TFormulaName Constant(std::array<std::string_view, 3> spellings, long double value,
                                std::string_view description) {
  return {spellings, TKind::Constant, TFunction::Sqrt, value, description};
}

constexpr TFormulaName Function(std::array<std::string_view, 3> spellings, TFunction function,
                                std::string_view description) {
  return {spellings, TKind::Function, function, 0, description};
}

// A row has room for three spellings, which arctg already fills. They must stand from the front
// without gaps, since Names() stops at the first empty one.
constexpr std::array Names = {
    TFormulaName{{"x"}, TKind::Variable, TFunction::Sqrt, 0, "переменная"},
    Constant({"pi"}, 3.141592653589793238462643383279502884L, "число π"),
    Constant({"e"}, 2.718281828459045235360287471352662498L, "число e"),
    Function({"sqrt"}, TFunction::Sqrt, "квадратный корень"),
    Function({"exp"}, TFunction::Exp, "экспонента, e в степени аргумента"),
    Function({"ln", "log"}, TFunction::Ln, "натуральный логарифм"),
    Function({"lg", "log10"}, TFunction::Lg, "десятичный логарифм"),
    Function({"sin"}, TFunction::Sin, "синус"),
    Function({"cos"}, TFunction::Cos, "косинус"),
    Function({"tg", "tan"}, TFunction::Tan, "тангенс"),
    Function({"ctg", "cot"}, TFunction::Cot, "котангенс"),
    Function({"arcsin", "asin"}, TFunction::Arcsin, "арксинус"),
    Function({"arccos", "acos"}, TFunction::Arccos, "арккосинус"),
    Function({"arctg", "arctan", "atan"}, TFunction::Arctan, "арктангенс"),
    Function({"arcctg", "arccot", "acot"}, TFunction::Arccot, "арккотангенс, от 0 до π"),
    Function({"sh", "sinh"}, TFunction::Sh, "гиперболический синус"),
    Function({"ch", "cosh"}, TFunction::Ch, "гиперболический косинус"),
    Function({"th", "tanh"}, TFunction::Th, "гиперболический тангенс"),
    Function({"abs"}, TFunction::Abs, "модуль"),
};

}  // namespace

std::span<const TFormulaName> FormulaNames() { return Names; }

const TFormulaName* FindFormulaName(std::string_view spelling) {
  // Compares whole spellings, case included: "log" finds the row of ln, "log10" that of lg, "Sin"
  // none. The first match wins, so a spelling repeated in a later row would never reach that row.
  const auto row = std::ranges::find_if(Names, [spelling](const TFormulaName& name) {
    const std::span<const std::string_view> names = name.Names();
    return std::ranges::find(names, spelling) != names.end();
  });
  return row == Names.end() ? nullptr : &*row;
}

}  // namespace equation
