/*
 * Turns the tables of formula names and of methods into HTML rows and puts them into a help page
 * in place of its marks. FillHelpPage works on its own copy of the page and substitutes the names
 * first, then the methods. Text taken from the tables passes through EscapeHtml on its way into a
 * row, while the tags around it are written as they are.
 */
#include "equation/help_tables.h"

#include "equation/formula_names.h"
#include "equation/methods.h"

namespace equation {

namespace {

std::string_view KindName(TFormulaName::TKind kind) {
  switch (kind) {
    case TFormulaName::TKind::Variable:
      return "неизвестное уравнения";
    case TFormulaName::TKind::Constant:
      return "постоянная";
    case TFormulaName::TKind::Function:
      return "функция одного аргумента";
  }
  return "";
}

// A cell of text, escaped.
std::string Cell(std::string_view text) { return "<td>" + EscapeHtml(text) + "</td>"; }

// Replaces every mark in page by rows.
void Replace(std::string& page, std::string_view mark, const std::string& rows) {
  // The search resumes after the inserted rows, so a mark inside them would not be replaced again
  // and the loop ends.
  for (std::size_t at = page.find(mark); at != std::string::npos;
       at = page.find(mark, at + rows.size())) {
    page.replace(at, mark.size(), rows);
  }
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // Going byte by byte is fine for UTF-8: the bytes of a multi-byte character are all above 0x7F
  // and match none of the three cases.
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:  // a character, not an enumerator
        escaped += c;
    }
  }
  return escaped;
}

std::string FormulaNameRows() {
  std::string rows;
  for (const TFormulaName& name : FormulaNames()) {
    rows += "<tr><td>";
    // Empty before the first spelling only, so two spellings give one ", " between them and none
    // at the ends.
    const char* comma = "";
    for (const std::string_view spelling : name.Names()) {
      rows += comma;
      rows += "<code>" + EscapeHtml(spelling) + "</code>";
      comma = ", ";
    }
    rows += "</td>" + Cell(KindName(name.Kind)) + Cell(name.Description) + "</tr>\n";
  }
  return rows;
}

std::string MethodRows() {
  std::string rows;
  for (const TMethodRow& method : Methods()) {
    rows += "<tr>" + Cell(method.BoxEntry) +
            "<td>x<sub>n+1</sub> = g(x<sub>n</sub>), g(x) = " + EscapeHtml(method.Map) +
            "</td><td>";
    if (method.Option.empty()) {
      rows += "без ключа (по умолчанию)";
    } else {
      rows += "<code>" + EscapeHtml(method.Option) + "</code>";
      if (method.ReadsLambda) {
        rows += " λ";
      }
    }
    rows += "</td></tr>\n";
  }
  return rows;
}

std::string FillHelpPage(std::string_view page) {
  std::string filled(page);
  Replace(filled, FormulaNamesMark, FormulaNameRows());
  Replace(filled, MethodsMark, MethodRows());
  return filled;
}

}  // namespace equation
