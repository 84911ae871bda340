#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "equation/errors.h"
#include "rootfinder/number_text.h"

namespace equation {

// THE FORMULA'S TOKENS
// The first of TFormula::Read's jobs: the text cut into numbers, names,
// operators and parentheses, each with its place, as formula.h describes
// them. Reading stops at the first problem with a TFormulaError that names
// it and its place, counted in code points.

enum class TTokenKind {
  Number,
  Name,
  Plus,
  Minus,
  Star,
  Slash,
  Caret,  // "^" or "**"
  Open,
  Close,
  End,
};

struct TToken {
  TTokenKind Kind = TTokenKind::End;
  int Position = 0;       // 1-based, in code points
  std::size_t Begin = 0;  // the byte offset of its first byte
  std::string_view Text;  // the token's bytes
  double Number = 0;      // for TTokenKind::Number
};

class TFormulaLexer {
 public:
  // The separator is the locale's own decimal separator, read beside "."
  // and ","; text and separator must outlive the lexer.
  TFormulaLexer(std::string_view text, const rootfinder::TDecimalSeparator& separator)
      : Text_(text), Separator_(separator) {}

  // The next token, after any spaces and tabs; TTokenKind::End at the end,
  // and again after it. Throws TFormulaError for a character no token
  // begins with, bytes that are not UTF-8, a number beyond the double range
  // and a token that ends past MaxFormulaSize.
  TToken Next();

  // Throws the error Next would give for a control or non-ASCII character
  // at the current place that no token can begin with. Right after a name it
  // may look like a part of it (U+200B, a Cyrillic "х"), and is the problem
  // to name rather than the name's first part.
  void CheckNextCharacter() const;

 private:
  std::size_t MinusSignSize() const;
  static std::optional<TTokenKind> SingleCharacter(char c);
  std::size_t SeparatorSizeAt(std::size_t at) const;
  std::string_view SeparatorAt(std::size_t at) const;
  void Advance(std::size_t size);
  void SkipDigits();
  void ReadNumber(TToken& token);

  std::string_view Text_;
  const rootfinder::TDecimalSeparator& Separator_;
  std::size_t At_ = 0;
  int Position_ = 1;
};

// The characters of a token (none for the end of the text).
TFormulaPlace PlaceOf(const TToken& token);

// Whether c is an ASCII digit.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace equation
