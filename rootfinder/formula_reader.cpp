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

#include "rootfinder/errors.h"
#include "rootfinder/formula.h"

namespace rootfinder {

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
  std::string_view Text;  // the token's bytes
  double Number = 0;      // for TTokenKind::Number
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || IsDigit(c); }

// The length of the UTF-8 sequence of one code point at the start of bytes,
// with the code point; 0 when the bytes there are not UTF-8 (a stray
// continuation byte, a truncated, overlong or surrogate sequence, or a value
// past U+10FFFF).
std::size_t DecodeUtf8(std::string_view bytes, char32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t size = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    value = lead & 0x1FU;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    value = lead & 0x0FU;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    value = lead & 0x07U;
    least = 0x10000;
  } else {
    return 0;
  }
  if (bytes.size() < size) {
    return 0;
  }
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(i) & 0xC0U) != 0x80U) {
      return 0;
    }
    value = (value << 6) | (byte(i) & 0x3FU);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  codePoint = value;
  return size;
}

// "«;»" for a visible ASCII character, "«х» (U+0445)" for another visible
// one, "U+0009" for a control character, which would not show quoted.
std::string DescribeCharacter(char32_t codePoint, std::string_view bytes) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
  if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) {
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
  TLexer(std::string_view text, const TDecimalSeparator& separator)
      : Text_(text), Separator_(separator) {}

  TToken Next() {
    while (At_ < Text_.size() && (Text_[At_] == ' ' || Text_[At_] == '\t')) {
      Advance(1);
    }
    TToken token;
    token.Position = Position_;
    if (At_ == Text_.size()) {
      return token;
    }
    const std::size_t begin = At_;
    const char c = Text_[At_];
    if (IsDigit(c) || StartsFractionAt(At_)) {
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
      char32_t codePoint = 0;
      const std::size_t size = DecodeUtf8(Text_.substr(At_), codePoint);
      if (size == 0) {
        throw TFormulaError("последовательность байтов не в кодировке UTF-8", Position_);
      }
      if (codePoint != U'\u2212') {
        throw TFormulaError(
            "недопустимый символ " + DescribeCharacter(codePoint, Text_.substr(At_, size)),
            Position_);
      }
      Advance(size);
      token.Kind = TTokenKind::Minus;
    }
    token.Text = Text_.substr(begin, At_ - begin);
    return token;
  }

 private:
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

  // The separator followed by a digit: ".5".
  bool StartsFractionAt(std::size_t at) const {
    const std::string_view separator = Separator_.Utf8();
    return Text_.substr(at).starts_with(separator) && at + separator.size() < Text_.size() &&
           IsDigit(Text_[at + separator.size()]);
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
    const std::string_view separator = Separator_.Utf8();
    if (Text_.substr(At_).starts_with(separator)) {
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
      token.Number = ParseNumberText(text, Separator_);
    } catch (const TComputeError&) {
      // Beyond the double range, or an exponent too long to read.
      throw TFormulaError("число «" + std::string(text) + "» вне допустимого диапазона",
                          token.Position);
    }
    token.Kind = TTokenKind::Number;
  }

  std::string_view Text_;
  const TDecimalSeparator& Separator_;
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
    TName{"abs", TFormulaOp::Abs},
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

// Builds the postfix program and follows how many values it holds.
class TEmitter {
 public:
  void Emit(TFormulaOp op, long double constant = 0) {
    Program.push_back({op, constant});
    if (op == TFormulaOp::Variable || op == TFormulaOp::Constant) {
      ++Depth_;
      StackSize = std::max(StackSize, Depth_);
    } else if (op == TFormulaOp::Add || op == TFormulaOp::Subtract || op == TFormulaOp::Multiply ||
               op == TFormulaOp::Divide || op == TFormulaOp::Power) {
      --Depth_;
    }
  }

  // A pending operator taken off the stack: a unary plus and a bare
  // parenthesis compile to nothing.
  void Emit(const TPendingOp& pending) {
    if (pending.Op != TFormulaOp::Constant) {
      Emit(pending.Op);
    }
  }

  std::vector<TFormulaInstruction> Program;
  std::size_t StackSize = 0;

 private:
  std::size_t Depth_ = 0;
};

}  // namespace

TFormula TFormula::Read(std::string_view text, const TDecimalSeparator& separator) {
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
  while (true) {
    const TToken token = lexer.Next();
    if (expectOperand) {
      switch (token.Kind) {
        case TTokenKind::Number:
          emitter.Emit(TFormulaOp::Constant, token.Number);
          expectOperand = false;
          break;
        case TTokenKind::Name: {
          const TName* name = FindName(token.Text);
          if (name == nullptr) {
            throw TFormulaError("неизвестное имя «" + std::string(token.Text) + "»",
                                token.Position);
          }
          if (name->Op == TFormulaOp::Variable || name->Op == TFormulaOp::Constant) {
            emitter.Emit(name->Op, name->Value);
            expectOperand = false;
            break;
          }
          const TToken parenthesis = lexer.Next();
          if (parenthesis.Kind != TTokenKind::Open) {
            throw TFormulaError("после «" + std::string(token.Text) + "» ожидалась «(»",
                                parenthesis.Position);
          }
          open(parenthesis, {TPending::Group, name->Op, 0});
          break;
        }
        case TTokenKind::Open:
          open(token, {TPending::Group, TFormulaOp::Constant, 0});
          break;
        case TTokenKind::Plus:
        case TTokenKind::Minus:
          open(token, {TPending::Unary,
                       token.Kind == TTokenKind::Minus ? TFormulaOp::Negate : TFormulaOp::Constant,
                       UnaryPrecedence});
          break;
        default:
          if (first && token.Kind == TTokenKind::End) {
            throw TFormulaError("формула пуста");
          }
          throw TFormulaError("ожидалось число или «(»", token.Position);
      }
      first = false;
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
      pending.push_back({TPending::Binary, op, precedence});
      expectOperand = true;
    } else if (token.Kind == TTokenKind::Close) {
      while (!pending.empty() && pending.back().Kind != TPending::Group) {
        emitter.Emit(pop());
      }
      if (pending.empty()) {
        throw TFormulaError("лишняя «)»", token.Position);
      }
      emitter.Emit(pop());
    } else if (token.Kind == TTokenKind::End) {
      while (!pending.empty()) {
        if (pending.back().Kind == TPending::Group) {
          throw TFormulaError("не хватает «)»", token.Position);
        }
        emitter.Emit(pop());
      }
      break;
    } else {
      throw TFormulaError("ожидался знак действия или «)»", token.Position);
    }
  }

  TFormula formula;
  formula.Text_ = std::string(text);
  formula.Program_ = std::move(emitter.Program);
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

}  // namespace rootfinder
