// TFormula::Read: the formula's tokens (formula_lexer.h) and names
// (formula_names.h) compiled to a postfix program by operator precedence,
// with explicit stacks, so that no text can exhaust the call stack.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "equation/errors.h"
#include "equation/formula.h"
#include "equation/formula_lexer.h"
#include "equation/formula_names.h"

namespace equation {

namespace {

// What waits on the operator stack: an open parenthesis (a function's own
// or a bare one), a unary sign, or a binary operator.
enum class TPending { Group, Unary, Binary };

struct TPendingOp {
  TPending Kind = TPending::Binary;
  // What it compiles to once taken off the stack: none for a unary plus and
  // a bare parenthesis.
  std::optional<TFormulaInstruction> Instruction;
  int Precedence = 0;
  std::size_t Begin = 0;  // where a sign, a function's name or a "(" begins
};

// A binary operator: what it compiles to and how it binds.
struct TBinary {
  TBinaryOp Op = TBinaryOp::Add;
  int Precedence = 0;
  bool RightAssociative = false;
};

constexpr int SumPrecedence = 1;
constexpr int ProductPrecedence = 2;
constexpr int UnaryPrecedence = 3;
constexpr int PowerPrecedence = 4;

TFormulaSpan Span(const TToken& token) { return {token.Begin, token.Begin + token.Text.size()}; }

// Builds the postfix program, with the span of the text each instruction's
// value comes from, and follows how many values it holds.
class TEmitter {
 public:
  void EmitOperand(TFormulaInstruction instruction, TFormulaSpan span) {
    Values_.push_back(span);
    StackSize = std::max(StackSize, Values_.size());
    Push(instruction);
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
    if (pending.Instruction) {
      Push(*pending.Instruction);
    }
  }

  // A group closed by the ")" that ends at end: a function applied to it, or
  // a bare parenthesis, which compiles to nothing.
  void CloseGroup(const TPendingOp& group, std::size_t end) {
    Values_.back() = {group.Begin, end};
    if (group.Instruction) {
      Push(*group.Instruction);
    }
  }

  std::vector<TFormulaInstruction> Program;
  std::vector<TFormulaSpan> Spans;
  std::size_t StackSize = 0;

 private:
  void Push(const TFormulaInstruction& instruction) {
    Program.push_back(instruction);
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
  throw TFormulaError(problem, PlaceOf(token));
}

// What the grammar expects of the next token.
enum class TExpect { Operand, Operator, Nothing };

// Reads the tokens from left to right, keeping the operators that wait for
// their operands on a stack, and stops at the first problem.
class TParser {
 public:
  TParser(std::string_view text, const rootfinder::TDecimalSeparator& separator)
      : Lexer_(text, separator) {}

  TEmitter Parse() && {
    TExpect expect = TExpect::Operand;
    bool first = true;
    TToken previous;
    while (expect != TExpect::Nothing) {
      const TToken token = Lexer_.Next();
      expect =
          expect == TExpect::Operand ? ReadOperand(token, first) : ReadOperator(token, previous);
      first = false;
      previous = token;
    }
    return std::move(Emitter_);
  }

 private:
  // A token where an operand may begin: a number, a name, "(" or a sign.
  TExpect ReadOperand(const TToken& token, bool first) {
    switch (token.Kind) {
      case TTokenKind::Number:
        Emitter_.EmitOperand({.Op = TFormulaOp::Constant, .Constant = token.Number}, Span(token));
        return TExpect::Operator;
      case TTokenKind::Name:
        return ReadName(token);
      case TTokenKind::Open:
        Open(token, {TPending::Group, std::nullopt, 0, token.Begin});
        return TExpect::Operand;
      case TTokenKind::Plus:
        Open(token, {TPending::Unary, std::nullopt, UnaryPrecedence, token.Begin});
        return TExpect::Operand;
      case TTokenKind::Minus:
        Open(token, {TPending::Unary, TFormulaInstruction{.Op = TFormulaOp::Negate},
                     UnaryPrecedence, token.Begin});
        return TExpect::Operand;
      case TTokenKind::End:
        if (first) {
          throw TFormulaError("формула пуста");
        }
        [[fallthrough]];
      case TTokenKind::Star:
      case TTokenKind::Slash:
      case TTokenKind::Caret:
      case TTokenKind::Close:
        throw TFormulaError("ожидалось число или «(»", PlaceOf(token));
    }
    return TExpect::Nothing;  // not reached: every kind returns or throws
  }

  // x, a constant, or a function with the "(" that must follow it.
  TExpect ReadName(const TToken& token) {
    const TFormulaName* name = FindFormulaName(token.Text);
    if (name == nullptr) {
      // A hidden character right after the name may have split it.
      Lexer_.CheckNextCharacter();
      throw TFormulaError("неизвестное имя «" + std::string(token.Text) + "»", PlaceOf(token));
    }
    switch (name->Kind) {
      case TFormulaName::TKind::Variable:
        Emitter_.EmitOperand({.Op = TFormulaOp::Variable}, Span(token));
        return TExpect::Operator;
      case TFormulaName::TKind::Constant:
        Emitter_.EmitOperand({.Op = TFormulaOp::Constant, .Constant = name->Value}, Span(token));
        return TExpect::Operator;
      case TFormulaName::TKind::Function:
        break;
    }
    const TToken parenthesis = Lexer_.Next();
    if (parenthesis.Kind != TTokenKind::Open) {
      throw TFormulaError("после «" + std::string(token.Text) + "» ожидалась «(»",
                          PlaceOf(parenthesis));
    }
    Open(parenthesis, {TPending::Group,
                       TFormulaInstruction{.Op = TFormulaOp::Function, .Function = name->Function},
                       0, token.Begin});
    return TExpect::Operand;
  }

  // A token after an operand: a binary operator, ")" or the end.
  TExpect ReadOperator(const TToken& token, const TToken& previous) {
    switch (token.Kind) {
      case TTokenKind::Plus:
        return PushBinary({TBinaryOp::Add, SumPrecedence}, token);
      case TTokenKind::Minus:
        return PushBinary({TBinaryOp::Subtract, SumPrecedence}, token);
      case TTokenKind::Star:
        return PushBinary({TBinaryOp::Multiply, ProductPrecedence}, token);
      case TTokenKind::Slash:
        return PushBinary({TBinaryOp::Divide, ProductPrecedence}, token);
      case TTokenKind::Caret:
        return PushBinary({TBinaryOp::Power, PowerPrecedence, true}, token);
      case TTokenKind::Close:
        CloseGroup(token);
        return TExpect::Operator;
      case TTokenKind::End:
        Finish(token);
        return TExpect::Nothing;
      case TTokenKind::Number:
      case TTokenKind::Name:
      case TTokenKind::Open:
        ThrowMissingOperator(previous, token);
    }
    return TExpect::Nothing;  // not reached: every kind returns or throws
  }

  // Emits the operators waiting above a binary one that binds less tightly,
  // then puts it on the stack.
  TExpect PushBinary(const TBinary& binary, const TToken& token) {
    while (!Pending_.empty() && Pending_.back().Kind != TPending::Group &&
           (Pending_.back().Precedence > binary.Precedence ||
            (Pending_.back().Precedence == binary.Precedence && !binary.RightAssociative))) {
      Emitter_.Emit(Pop());
    }
    Pending_.push_back({TPending::Binary,
                        TFormulaInstruction{.Op = TFormulaOp::Binary, .Binary = binary.Op},
                        binary.Precedence, token.Begin});
    return TExpect::Operand;
  }

  void CloseGroup(const TToken& token) {
    while (!Pending_.empty() && Pending_.back().Kind != TPending::Group) {
      Emitter_.Emit(Pop());
    }
    if (Pending_.empty()) {
      throw TFormulaError("лишняя «)»", PlaceOf(token));
    }
    Emitter_.CloseGroup(Pop(), token.Begin + token.Text.size());
  }

  void Finish(const TToken& end) {
    while (!Pending_.empty()) {
      if (Pending_.back().Kind == TPending::Group) {
        throw TFormulaError("не хватает «)»", PlaceOf(end));
      }
      Emitter_.Emit(Pop());
    }
  }

  // A group or a unary sign is one more level, at most MaxFormulaDepth.
  void Open(const TToken& token, TPendingOp op) {
    if (Depth_ == MaxFormulaDepth) {
      throw TFormulaError("вложенность глубже " + std::to_string(MaxFormulaDepth) + " уровней",
                          PlaceOf(token));
    }
    ++Depth_;
    Pending_.push_back(std::move(op));
  }

  TPendingOp Pop() {
    TPendingOp top = std::move(Pending_.back());
    Pending_.pop_back();
    if (top.Kind != TPending::Binary) {
      --Depth_;
    }
    return top;
  }

  TFormulaLexer Lexer_;
  TEmitter Emitter_;
  std::vector<TPendingOp> Pending_;
  int Depth_ = 0;  // groups and unary signs on the stack
};

}  // namespace

TFormula TFormula::Read(std::string_view text, const rootfinder::TDecimalSeparator& separator) {
  TEmitter emitter = TParser(text, separator).Parse();
  TFormula formula;
  formula.Text_ = std::string(text);
  formula.Program_ = std::move(emitter.Program);
  formula.Spans_ = std::move(emitter.Spans);
  formula.StackSize_ = emitter.StackSize;
  return formula;
}

bool TFormula::IsBuiltIn() const {
  static const std::vector<TFormulaInstruction> BuiltIn = {
      {.Op = TFormulaOp::Constant, .Constant = 10},
      {.Op = TFormulaOp::Constant, .Constant = 24},
      {.Op = TFormulaOp::Variable},
      {.Op = TFormulaOp::Binary, .Binary = TBinaryOp::Divide},
      {.Op = TFormulaOp::Binary, .Binary = TBinaryOp::Subtract},
  };
  return Program_ == BuiltIn;
}

}  // namespace equation
