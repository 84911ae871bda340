// TFormula::Read: the text of a formula read token by token and compiled to a
// postfix program by operator precedence, with explicit stacks.

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "equation/errors.h"
#include "equation/formula.h"
#include "rootfinder/utf8.h"
#include "rootfinder/visible_text.h"

namespace equation {

namespace {

constexpr long double Pi = 3.141592653589793238462643383279502884L;
constexpr long double E = 2.718281828459045235360287471352662498L;

enum class TTokenKind {
  Number,
  Name,
  Plus,
  Minus,
  Star,
  Slash,
  Caret,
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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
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

// Splits the text into tokens, keeping the code-point position of each.
class TLexer {
 public:
  TLexer(std::string_view text, const rootfinder::TDecimalSeparator& separator)
      : Text_(text), Separator_(separator) {}

  TToken Next() {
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

  // Throws the error Next would give for a control or non-ASCII character
  // at the current place that no token can begin with. Right after a name it
  // may look like a part of it (U+200B, a Cyrillic "х"), and is the problem
  // to name rather than the name's first part.
  void CheckNextCharacter() const {
    if (At_ == Text_.size()) {
      return;
    }
    const auto c = static_cast<unsigned char>(Text_[At_]);
    if ((c >= 0x80 || c < 0x20 || c == 0x7F) && c != '\t' && SeparatorSizeAt(At_) == 0) {
      (void)MinusSignSize();
    }
  }

 private:
  // The size of the U+2212 minus sign at the current place; throws for a
  // character that is not UTF-8 or no token begins with.
  std::size_t MinusSignSize() const {
    char32_t codePoint = 0;
    const std::size_t size = rootfinder::DecodeUtf8(Text_.substr(At_), codePoint);
    if (size == 0) {
      throw TFormulaError("последовательность байтов не в кодировке UTF-8", Position_);
    }
    if (codePoint != U'\u2212') {
      throw TFormulaError(
          "недопустимый символ " + DescribeCharacter(codePoint, Text_.substr(At_, size)),
          Position_);
    }
    return size;
  }

  static std::optional<TTokenKind> SingleCharacter(char c) {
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
      default:
        return std::nullopt;
    }
  }

  // The size of a decimal separator at, "." or "," or the locale's own,
  // when a digit follows it (".5"); 0 otherwise.
  std::size_t SeparatorSizeAt(std::size_t at) const {
    const std::size_t size = SeparatorAt(at).size();
    return size != 0 && at + size < Text_.size() && IsDigit(Text_[at + size]) ? size : 0;
  }

  // The decimal separator at, "." or "," or the locale's own; empty if none.
  std::string_view SeparatorAt(std::size_t at) const {
    const std::string_view rest = Text_.substr(at);
    if (rest.starts_with('.') || rest.starts_with(',')) {
      return rest.substr(0, 1);
    }
    return rest.starts_with(Separator_.Utf8()) ? Separator_.Utf8() : std::string_view();
  }

  // Moves over size bytes that are whole code points: ASCII bytes, or the
  // bytes of one code point. Reading stops at the first character that ends
  // past the size limit, so a long text fails where it first goes wrong
  // when that is earlier.
  void Advance(std::size_t size) {
    const bool ascii = static_cast<unsigned char>(Text_[At_]) < 0x80;
    const int characters = ascii ? static_cast<int>(size) : 1;
    if (At_ + size > MaxFormulaSize) {
      const int past = ascii ? static_cast<int>(MaxFormulaSize - At_) : 0;
      throw TFormulaError("формула длиннее " + std::to_string(MaxFormulaSize) + " байт",
                          Position_ + past);
    }
    At_ += size;
    Position_ += characters;
  }

  void SkipDigits() {
    while (At_ < Text_.size() && IsDigit(Text_[At_])) {
      Advance(1);
    }
  }

  // The shape of a field's number without its sign and spaces: digits, the
  // separator and digits, an exponent letter, its sign and digits.
  void ReadNumber(TToken& token) {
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
                          token.Position);
    }
    token.Kind = TTokenKind::Number;
  }

  std::string_view Text_;
  const rootfinder::TDecimalSeparator& Separator_;
  std::size_t At_ = 0;
  int Position_ = 1;
};

struct TName {
  std::string_view Spelling;
  TFormulaOp Op;  // Variable, Constant (with Value) or a function
  long double Value = 0;
};

constexpr std::array Names = {
    TName{"x", TFormulaOp::Variable},    TName{"pi", TFormulaOp::Constant, Pi},
    TName{"e", TFormulaOp::Constant, E}, TName{"sqrt", TFormulaOp::Sqrt},
    TName{"exp", TFormulaOp::Exp},       TName{"ln", TFormulaOp::Ln},
    TName{"log", TFormulaOp::Ln},        TName{"lg", TFormulaOp::Lg},
    TName{"log10", TFormulaOp::Lg},      TName{"sin", TFormulaOp::Sin},
    TName{"cos", TFormulaOp::Cos},       TName{"tan", TFormulaOp::Tan},
    TName{"arcsin", TFormulaOp::Arcsin}, TName{"asin", TFormulaOp::Arcsin},
    TName{"arccos", TFormulaOp::Arccos}, TName{"acos", TFormulaOp::Arccos},
    TName{"arctan", TFormulaOp::Arctan}, TName{"atan", TFormulaOp::Arctan},
    TName{"sh", TFormulaOp::Sh},         TName{"sinh", TFormulaOp::Sh},
    TName{"ch", TFormulaOp::Ch},         TName{"cosh", TFormulaOp::Ch},
    TName{"th", TFormulaOp::Th},         TName{"tanh", TFormulaOp::Th},
    TName{"abs", TFormulaOp::Abs},       TName{"tg", TFormulaOp::Tan},
    TName{"ctg", TFormulaOp::Cot},       TName{"cot", TFormulaOp::Cot},
    TName{"arctg", TFormulaOp::Arctan},  TName{"arcctg", TFormulaOp::Arccot},
    TName{"arccot", TFormulaOp::Arccot}, TName{"acot", TFormulaOp::Arccot},
};

const TName* FindName(std::string_view spelling) {
  for (const TName& name : Names) {
    if (name.Spelling == spelling) {
      return &name;
    }
  }
  return nullptr;
}

// What waits on the operator stack: an open parenthesis (of a function when
// Op is a function), a unary sign, or a binary operator.
enum class TPending { Group, Unary, Binary };

struct TPendingOp {
  TPending Kind = TPending::Binary;
  TFormulaOp Op = TFormulaOp::Add;  // Constant for a unary plus and a bare "("
  int Precedence = 0;
  std::size_t Begin = 0;  // where a sign, a function's name or a "(" begins
};

constexpr int UnaryPrecedence = 3;
constexpr int PowerPrecedence = 4;

TFormulaOp BinaryOp(TTokenKind kind) {
  switch (kind) {
    case TTokenKind::Plus:
      return TFormulaOp::Add;
    case TTokenKind::Minus:
      return TFormulaOp::Subtract;
    case TTokenKind::Star:
      return TFormulaOp::Multiply;
    case TTokenKind::Slash:
      return TFormulaOp::Divide;
    default:
      return TFormulaOp::Power;
  }
}

int Precedence(TFormulaOp op) {
  switch (op) {
    case TFormulaOp::Add:
    case TFormulaOp::Subtract:
      return 1;
    case TFormulaOp::Multiply:
    case TFormulaOp::Divide:
      return 2;
    default:
      return PowerPrecedence;
  }
}

bool IsBinary(TTokenKind kind) {
  return kind == TTokenKind::Plus || kind == TTokenKind::Minus || kind == TTokenKind::Star ||
         kind == TTokenKind::Slash || kind == TTokenKind::Caret;
}

// Builds the postfix program, with the span of the text each instruction's
// value comes from, and follows how many values it holds.
class TEmitter {
 public:
  void EmitOperand(TFormulaOp op, long double constant, TFormulaSpan span) {
    Values_.push_back(span);
    StackSize = std::max(StackSize, Values_.size());
    Push(op, constant);
  }

  // A pending sign or binary operator taken off the stack; a unary plus
  // compiles to nothing but widens its operand's span.
  void Emit(const TPendingOp& pending) {
    if (pending.Kind == TPending::Binary) {
      const TFormulaSpan right = Values_.back();
      Values_.pop_back();
      Values_.back().End = right.End;
    } else {
      Values_.back().Begin = pending.Begin;
    }
    if (pending.Op != TFormulaOp::Constant) {
      Push(pending.Op);
    }
  }

  // A group closed by the ")" that ends at end: a function applied to it, or
  // a bare parenthesis, which compiles to nothing.
  void CloseGroup(const TPendingOp& group, std::size_t end) {
    Values_.back() = {group.Begin, end};
    if (group.Op != TFormulaOp::Constant) {
      Push(group.Op);
    }
  }

  std::vector<TFormulaInstruction> Program;
  std::vector<TFormulaSpan> Spans;
  std::size_t StackSize = 0;

 private:
  void Push(TFormulaOp op, long double constant = 0) {
    Program.push_back({op, constant});
    Spans.push_back(Values_.back());
  }

  std::vector<TFormulaSpan> Values_;  // the span of each value on the stack
};

// The error of a token where an operator or ")" was expected; after a
// number that ends in a digit, a name or "(" is most likely a product
// written without its "*" ("2x"; "2e+x" is rather an exponent gone wrong).
[[noreturn]] void ThrowMissingOperator(const TToken& previous, const TToken& token) {
  std::string problem = "ожидался знак действия или «)»";
  if (previous.Kind == TTokenKind::Number && IsDigit(previous.Text.back()) &&
      (token.Kind == TTokenKind::Name || token.Kind == TTokenKind::Open)) {
    const std::string factor = token.Kind == TTokenKind::Open ? "(…)" : std::string(token.Text);
    problem += "; умножение пишется «" + std::string(previous.Text) + "*" + factor + "»";
  }
  throw TFormulaError(problem, token.Position);
}

TFormulaSpan Span(const TToken& token) { return {token.Begin, token.Begin + token.Text.size()}; }

}  // namespace

TFormula TFormula::Read(std::string_view text, const rootfinder::TDecimalSeparator& separator) {
  TLexer lexer(text, separator);
  TEmitter emitter;
  std::vector<TPendingOp> pending;
  int depth = 0;  // groups and unary signs on the stack
  const auto open = [&](const TToken& token, TPendingOp op) {
    if (depth == MaxFormulaDepth) {
      throw TFormulaError("вложенность глубже " + std::to_string(MaxFormulaDepth) + " уровней",
                          token.Position);
    }
    ++depth;
    pending.push_back(op);
  };
  const auto pop = [&] {
    const TPendingOp top = pending.back();
    pending.pop_back();
    if (top.Kind != TPending::Binary) {
      --depth;
    }
    return top;
  };

  bool expectOperand = true;
  bool first = true;
  TToken previous;
  while (true) {
    const TToken token = lexer.Next();
    if (expectOperand) {
      switch (token.Kind) {
        case TTokenKind::Number:
          emitter.EmitOperand(TFormulaOp::Constant, token.Number, Span(token));
          expectOperand = false;
          break;
        case TTokenKind::Name: {
          const TName* name = FindName(token.Text);
          if (name == nullptr) {
            // A hidden character right after the name may have split it.
            lexer.CheckNextCharacter();
            throw TFormulaError("неизвестное имя «" + std::string(token.Text) + "»",
                                token.Position);
          }
          if (name->Op == TFormulaOp::Variable || name->Op == TFormulaOp::Constant) {
            emitter.EmitOperand(name->Op, name->Value, Span(token));
            expectOperand = false;
            break;
          }
          const TToken parenthesis = lexer.Next();
          if (parenthesis.Kind != TTokenKind::Open) {
            throw TFormulaError("после «" + std::string(token.Text) + "» ожидалась «(»",
                                parenthesis.Position);
          }
          open(parenthesis, {TPending::Group, name->Op, 0, token.Begin});
          break;
        }
        case TTokenKind::Open:
          open(token, {TPending::Group, TFormulaOp::Constant, 0, token.Begin});
          break;
        case TTokenKind::Plus:
        case TTokenKind::Minus:
          open(token, {TPending::Unary,
                       token.Kind == TTokenKind::Minus ? TFormulaOp::Negate : TFormulaOp::Constant,
                       UnaryPrecedence, token.Begin});
          break;
        default:
          if (first && token.Kind == TTokenKind::End) {
            throw TFormulaError("формула пуста");
          }
          throw TFormulaError("ожидалось число или «(»", token.Position);
      }
      first = false;
      previous = token;
      continue;
    }
    if (IsBinary(token.Kind)) {
      const TFormulaOp op = BinaryOp(token.Kind);
      const int precedence = Precedence(op);
      const bool rightAssociative = op == TFormulaOp::Power;
      while (!pending.empty() && pending.back().Kind != TPending::Group &&
             (pending.back().Precedence > precedence ||
              (pending.back().Precedence == precedence && !rightAssociative))) {
        emitter.Emit(pop());
      }
      pending.push_back({TPending::Binary, op, precedence, token.Begin});
      expectOperand = true;
    } else if (token.Kind == TTokenKind::Close) {
      while (!pending.empty() && pending.back().Kind != TPending::Group) {
        emitter.Emit(pop());
      }
      if (pending.empty()) {
        throw TFormulaError("лишняя «)»", token.Position);
      }
      emitter.CloseGroup(pop(), token.Begin + token.Text.size());
    } else if (token.Kind == TTokenKind::End) {
      while (!pending.empty()) {
        if (pending.back().Kind == TPending::Group) {
          throw TFormulaError("не хватает «)»", token.Position);
        }
        emitter.Emit(pop());
      }
      break;
    } else {
      ThrowMissingOperator(previous, token);
    }
    previous = token;
  }

  TFormula formula;
  formula.Text_ = std::string(text);
  formula.Program_ = std::move(emitter.Program);
  formula.Spans_ = std::move(emitter.Spans);
  formula.StackSize_ = emitter.StackSize;
  return formula;
}

bool TFormula::IsBuiltIn() const {
  static const std::vector<TFormulaInstruction> BuiltIn = {
      {TFormulaOp::Constant, 10}, {TFormulaOp::Constant, 24}, {TFormulaOp::Variable, 0},
      {TFormulaOp::Divide, 0},    {TFormulaOp::Subtract, 0},
  };
  return Program_ == BuiltIn;
}

}  // namespace equation
