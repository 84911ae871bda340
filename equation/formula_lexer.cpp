// TFormulaLexer: the formula's text cut into tokens, with their places.

#include "equation/formula_lexer.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "equation/errors.h"
#include "equation/formula.h"
#include "rootfinder/errors.h"
#include "rootfinder/utf8.h"
#include "rootfinder/visible_text.h"

namespace equation {

namespace {

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || IsDigit(c); }

// "«;»" for a visible ASCII character, "«х» (U+0445)" for another visible
// one, "U+0009" or "U+200B" for a hidden one, which would not show quoted.
std::string DescribeCharacter(char32_t codePoint, std::string_view bytes) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
  if (rootfinder::IsHiddenCharacter(codePoint)) {
    return code;
  }
  std::string text = "«" + std::string(bytes) + "»";
  if (codePoint >= 0x80) {
    text += " (";
    text += code;
    text += ")";
  }
  return text;
}

// The code points of bytes that are UTF-8.
int CodePoints(std::string_view bytes) {
  return static_cast<int>(rootfinder::CodePointCount(bytes));
}

}  // namespace

TFormulaPlace PlaceOf(const TToken& token) { return {token.Position, CodePoints(token.Text)}; }

TToken TFormulaLexer::Next() {
  while (At_ < Text_.size() && (Text_[At_] == ' ' || Text_[At_] == '\t')) {
    Advance(1);
  }
  TToken token;
  token.Position = Position_;
  token.Begin = At_;
  if (At_ == Text_.size()) {
    return token;
  }
  const std::size_t begin = At_;
  const char c = Text_[At_];
  if (IsDigit(c) || SeparatorSizeAt(At_) != 0) {
    ReadNumber(token);
  } else if (IsNameStart(c)) {
    while (At_ < Text_.size() && IsNamePart(Text_[At_])) {
      Advance(1);
    }
    token.Kind = TTokenKind::Name;
  } else if (c == '*' && At_ + 1 < Text_.size() && Text_[At_ + 1] == '*') {
    Advance(2);
    token.Kind = TTokenKind::Caret;
  } else if (const std::optional<TTokenKind> kind = SingleCharacter(c)) {
    Advance(1);
    token.Kind = *kind;
  } else {
    Advance(MinusSignSize());
    token.Kind = TTokenKind::Minus;
  }
  token.Text = Text_.substr(begin, At_ - begin);
  return token;
}

void TFormulaLexer::CheckNextCharacter() const {
  if (At_ == Text_.size()) {
    return;
  }
  const auto c = static_cast<unsigned char>(Text_[At_]);
  if ((c >= 0x80 || c < 0x20 || c == 0x7F) && c != '\t' && SeparatorSizeAt(At_) == 0) {
    (void)MinusSignSize();
  }
}

// The size of the U+2212 minus sign at the current place; throws for a
// character that is not UTF-8 or no token begins with.
std::size_t TFormulaLexer::MinusSignSize() const {
  char32_t codePoint = 0;
  const std::size_t size = rootfinder::DecodeUtf8(Text_.substr(At_), codePoint);
  if (size == 0) {
    throw TFormulaError("последовательность байтов не в кодировке UTF-8", {Position_, 1});
  }
  if (codePoint != U'\u2212') {
    throw TFormulaError(
        "недопустимый символ " + DescribeCharacter(codePoint, Text_.substr(At_, size)),
        {Position_, 1});
  }
  return size;
}

std::optional<TTokenKind> TFormulaLexer::SingleCharacter(char c) {
  switch (c) {
    case '+':
      return TTokenKind::Plus;
    case '-':
      return TTokenKind::Minus;
    case '*':
      return TTokenKind::Star;
    case '/':
      return TTokenKind::Slash;
    case '^':
      return TTokenKind::Caret;
    case '(':
      return TTokenKind::Open;
    case ')':
      return TTokenKind::Close;
    default:  // a character, not an enumerator
      return std::nullopt;
  }
}

// The size of a decimal separator at, "." or "," or the locale's own,
// when a digit follows it (".5"); 0 otherwise.
std::size_t TFormulaLexer::SeparatorSizeAt(std::size_t at) const {
  const std::size_t size = SeparatorAt(at).size();
  return size != 0 && at + size < Text_.size() && IsDigit(Text_[at + size]) ? size : 0;
}

// The decimal separator at, "." or "," or the locale's own; empty if none.
std::string_view TFormulaLexer::SeparatorAt(std::size_t at) const {
  const std::string_view rest = Text_.substr(at);
  if (rest.starts_with('.') || rest.starts_with(',')) {
    return rest.substr(0, 1);
  }
  return rest.starts_with(Separator_.Utf8()) ? Separator_.Utf8() : std::string_view();
}

// Moves over size bytes that are whole code points: ASCII bytes, or the
// bytes of one code point. Reading stops at the first character that ends
// past the size limit, so a long text fails where it first goes wrong when
// that is earlier.
void TFormulaLexer::Advance(std::size_t size) {
  const bool ascii = static_cast<unsigned char>(Text_[At_]) < 0x80;
  const int characters = ascii ? static_cast<int>(size) : 1;
  if (At_ + size > MaxFormulaSize) {
    const int past = ascii ? static_cast<int>(MaxFormulaSize - At_) : 0;
    throw TFormulaError("формула длиннее " + std::to_string(MaxFormulaSize) + " байт",
                        {Position_ + past, 0});
  }
  At_ += size;
  Position_ += characters;
}

void TFormulaLexer::SkipDigits() {
  while (At_ < Text_.size() && IsDigit(Text_[At_])) {
    Advance(1);
  }
}

// The shape of a field's number without its sign and spaces: digits, the
// separator and digits, an exponent letter, its sign and digits.
void TFormulaLexer::ReadNumber(TToken& token) {
  const std::size_t begin = At_;
  SkipDigits();
  const std::string_view separator = SeparatorAt(At_);
  if (!separator.empty()) {
    Advance(separator.size());
    SkipDigits();
  }
  if (At_ < Text_.size() && (Text_[At_] == 'E' || Text_[At_] == 'e')) {
    Advance(1);
    if (At_ < Text_.size() && (Text_[At_] == '+' || Text_[At_] == '-')) {
      Advance(1);
    }
    SkipDigits();
  }
  const std::string_view text = Text_.substr(begin, At_ - begin);
  try {
    char32_t codePoint = U'.';
    rootfinder::DecodeUtf8(separator, codePoint);
    token.Number = rootfinder::ParseNumberText(text, rootfinder::TDecimalSeparator(codePoint));
  } catch (const rootfinder::TComputeError&) {
    // Beyond the double range, or an exponent too long to read.
    throw TFormulaError("число «" + std::string(text) + "» вне допустимого диапазона",
                        {token.Position, CodePoints(text)});
  }
  token.Kind = TTokenKind::Number;
}

}  // namespace equation
