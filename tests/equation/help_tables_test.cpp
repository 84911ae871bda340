// The help's tables against the tables they are formed from: a row for each
// of the formula's names and of the methods, in order, each naming what its
// row holds; and the pages' marks replaced by them.

#include "equation/help_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "equation/formula_names.h"
#include "equation/methods.h"

namespace {

// Cuts the text at each line break and drops the break itself, so "a\nb\n" gives "a" and "b". Text
// after the last break is left out of the result and fails the expectation below; an empty text
// gives no lines and passes.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  // begin moves past the break before the next find reads it; the other way round, the same break
  // would be found again.
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       begin = end + 1, end = text.find('\n', begin)) {
    lines.push_back(text.substr(begin, end - begin));
  }
  EXPECT_EQ(begin, text.size()) << "the rows do not end with a line break";
  return lines;
}

TEST(HelpTables, NameEverySpellingOfEveryFormulaNameInItsRow) {
  const std::vector<std::string> rows = Lines(equation::FormulaNameRows());
  const auto names = equation::FormulaNames();
  // The loop indexes names by row number, so a different count has to end the test here.
  ASSERT_EQ(rows.size(), names.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string& row = rows[i];
    EXPECT_TRUE(row.starts_with("<tr>") && row.ends_with("</tr>")) << row;
    // Where the previous spelling was found. Each search starts at the beginning of the row, so a
    // spelling that stands before its predecessor is found and reported as out of order.
    std::size_t after = 0;
    for (const std::string_view spelling : names[i].Names()) {
      // With both tags in the pattern, a spelling can't match as part of a longer one.
      const std::size_t at = row.find("<code>" + std::string(spelling) + "</code>");
      ASSERT_NE(at, std::string::npos) << spelling << " is not in " << row;
      EXPECT_GE(at, after) << spelling << " is out of order in " << row;
      after = at;
    }
    EXPECT_NE(row.find(equation::EscapeHtml(names[i].Description)), std::string::npos) << row;
  }
  // Each kind is said in words.
  EXPECT_NE(rows[0].find("неизвестное"), std::string::npos);
  // Holds by position: the second name has to be a constant and the last a function.
  EXPECT_NE(rows[1].find("постоянная"), std::string::npos);
  EXPECT_NE(rows.back().find("функция"), std::string::npos);
}

TEST(HelpTables, NameEveryMethodsEntryMapAndOption) {
  const std::vector<std::string> rows = Lines(equation::MethodRows());
  const auto methods = equation::Methods();
  ASSERT_EQ(rows.size(), methods.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string& row = rows[i];
    EXPECT_NE(row.find("<td>" + equation::EscapeHtml(methods[i].BoxEntry) + "</td>"),
              std::string::npos)
        << row;
    EXPECT_NE(row.find("g(x) = " + equation::EscapeHtml(methods[i].Map)), std::string::npos) << row;
    if (!methods[i].Option.empty()) {
      EXPECT_NE(row.find("<code>" + std::string(methods[i].Option) + "</code>"), std::string::npos)
          << row;
    }
    // Checked both ways: the ending must be there for a method that reads lambda and absent for
    // the others. A λ elsewhere in the row doesn't count.
    EXPECT_EQ(row.find(" λ</td>") != std::string::npos, methods[i].ReadsLambda) << row;
  }
}

TEST(HelpTables, EscapeWhatHtmlWouldRead) {
  // The ampersand of an entity just written must not be escaped again: < gives &lt;, not &amp;lt;.
  EXPECT_EQ(equation::EscapeHtml("x < 1 && y > 2"), "x &lt; 1 &amp;&amp; y &gt; 2");
  EXPECT_EQ(equation::EscapeHtml("φ(x) − λ"), "φ(x) − λ");
  EXPECT_EQ(equation::EscapeHtml(""), "");
}

TEST(HelpTables, FillEveryMarkOfAPageAndKeepTheRest) {
  const std::string names = equation::FormulaNameRows();
  const std::string methods = equation::MethodRows();
  // The names' mark stands on both sides of the methods' one, so replacing just its first
  // occurrence would fail.
  const std::string page = "<p>a</p><table><!--formula-names--></table><!--methods-->" +
                           std::string("<p>b</p><table><!--formula-names--></table>");
  EXPECT_EQ(equation::FillHelpPage(page), "<p>a</p><table>" + names + "</table>" + methods +
                                              "<p>b</p><table>" + names + "</table>");
  EXPECT_EQ(equation::FillHelpPage("<p>без таблиц</p>"), "<p>без таблиц</p>");
}

}  // namespace
