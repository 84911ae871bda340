#pragma once

#include <string>
#include <string_view>

namespace equation {

// THE HELP'S TABLES
// The parts of the help («Справка») that list what the program knows, formed
// from the tables the program itself reads, so that the help cannot fall
// behind them: the formula's names (FormulaNames) and the methods
// (Methods). The help's pages are HTML; a page marks where a table goes
// with a comment, which FillHelpPage replaces by the table's rows.

// The marks a page may hold.
inline constexpr std::string_view FormulaNamesMark = "<!--formula-names-->";
inline constexpr std::string_view MethodsMark = "<!--methods-->";

// One <tr> for each of FormulaNames' rows: its spellings, the usual one
// first, each in <code>; what kind of name it is; its description.
std::string FormulaNameRows();

// One <tr> for each of Methods' rows: its entry in the method box, the map
// x ← g(x) its steps follow, and the companion's option that chooses it.
std::string MethodRows();

// The page with every mark replaced by its rows.
std::string FillHelpPage(std::string_view page);

// text with &, < and > written as HTML's entities.
std::string EscapeHtml(std::string_view text);

}  // namespace equation
