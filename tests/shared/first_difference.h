#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Long texts (a report of 10,000 lines, a CSV table, a companion's output)
// compared so that a failure shows where they part, not both texts whole:
//   EXPECT_PRED_FORMAT2(SameText, actual, expected);
//   EXPECT_PRED_FORMAT2(SameLines, actualLines, expectedLines);
// The message names the first line that differs (counted from 1) and the
// column where it does, and shows that line of each side; a side that ends
// before it says after how many lines.

namespace first_difference {

struct TLine {
  std::string_view Text;
  bool Ended;  // followed by "\n"
};

// The lines of a text; a final line end closes the last line rather than
// opening an empty one.
inline std::vector<TLine> SplitLines(std::string_view text) {
  std::vector<TLine> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      lines.push_back({text, false});
      break;
    }
    lines.push_back({text.substr(0, end), true});
    text.remove_prefix(end + 1);
  }
  return lines;
}

inline bool IsContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

// The line in quotes, control bytes as \xNN, cut to about 160 bytes around
// the byte at which it differs.
inline std::string Shown(const TLine& line, std::size_t at) {
  constexpr std::size_t Before = 60;
  constexpr std::size_t After = 100;
  std::size_t from = at > Before ? at - Before : 0;
  std::size_t to = std::min(line.Text.size(), at + After);
  while (from > 0 && IsContinuationByte(line.Text[from])) {
    --from;
  }
  while (to < line.Text.size() && IsContinuationByte(line.Text[to])) {
    ++to;
  }
  std::string shown = from > 0 ? "…\"" : "\"";
  for (const char byte : line.Text.substr(from, to - from)) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7F || byte == '"' || byte == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
      shown += escaped;
    } else {
      shown += byte;
    }
  }
  shown += to < line.Text.size() ? "\"…" : "\"";
  if (!line.Ended) {
    shown += " (no line end)";
  }
  return shown;
}

inline testing::AssertionResult SameLineLists(const char* actualExpression,
                                              const char* expectedExpression,
                                              const std::vector<TLine>& actual,
                                              const std::vector<TLine>& expected) {
  std::size_t line = 0;
  while (line < actual.size() && line < expected.size() &&
         actual[line].Text == expected[line].Text && actual[line].Ended == expected[line].Ended) {
    ++line;
  }
  if (line == actual.size() && line == expected.size()) {
    return testing::AssertionSuccess();
  }
  std::size_t at = 0;
  if (line < actual.size() && line < expected.size()) {
    const std::string_view a = actual[line].Text;
    const std::string_view b = expected[line].Text;
    at = static_cast<std::size_t>(
        std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first -
        a.begin());
    while (at > 0 && at < a.size() && IsContinuationByte(a[at])) {
      --at;
    }
  }
  const auto side = [&](const char* expression, const std::vector<TLine>& lines) {
    return std::string("  ") + expression + ": " +
           (line < lines.size() ? Shown(lines[line], at)
                                : "(ends after " + std::to_string(lines.size()) + " lines)");
  };
  const std::string_view before =
      line < actual.size() ? actual[line].Text.substr(0, at) : std::string_view();
  const std::size_t column =
      1 + static_cast<std::size_t>(std::count_if(
              before.begin(), before.end(), [](char byte) { return !IsContinuationByte(byte); }));
  return testing::AssertionFailure()
         << actualExpression << " and " << expectedExpression << " differ first at line "
         << line + 1 << ", column " << column << " (of " << actual.size() << " and "
         << expected.size() << " lines):\n"
         << side(actualExpression, actual) << "\n"
         << side(expectedExpression, expected);
}

}  // namespace first_difference

inline testing::AssertionResult SameText(const char* actualExpression,
                                         const char* expectedExpression, std::string_view actual,
                                         std::string_view expected) {
  return first_difference::SameLineLists(actualExpression, expectedExpression,
                                         first_difference::SplitLines(actual),
                                         first_difference::SplitLines(expected));
}

inline testing::AssertionResult SameLines(const char* actualExpression,
                                          const char* expectedExpression,
                                          const std::vector<std::string>& actual,
                                          const std::vector<std::string>& expected) {
  const auto lines = [](const std::vector<std::string>& texts) {
    std::vector<first_difference::TLine> result;
    for (const std::string& text : texts) {
      result.push_back({text, true});
    }
    return result;
  };
  return first_difference::SameLineLists(actualExpression, expectedExpression, lines(actual),
                                         lines(expected));
}

// The same for Qt's texts (QString, QByteArray) and lists of lines
// (QStringList), through their toStdString().
template <typename TText>
requires requires(const TText& text) {
  { text.toStdString() } -> std::same_as<std::string>;
}
testing::AssertionResult SameText(const char* actualExpression, const char* expectedExpression,
                                  const TText& actual, const TText& expected) {
  return SameText(actualExpression, expectedExpression, std::string_view(actual.toStdString()),
                  std::string_view(expected.toStdString()));
}

template <typename TList>
requires requires(const TList& list) {
  { list.begin()->toStdString() } -> std::same_as<std::string>;
}
testing::AssertionResult SameLines(const char* actualExpression, const char* expectedExpression,
                                   const TList& actual, const TList& expected) {
  const auto lines = [](const TList& list) {
    std::vector<std::string> result;
    for (const auto& line : list) {
      result.push_back(line.toStdString());
    }
    return result;
  };
  return SameLines(actualExpression, expectedExpression, lines(actual), lines(expected));
}
