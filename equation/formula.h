#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "equation/errors.h"
#include "equation/formula_names.h"
#include "rootfinder/number_text.h"

namespace equation {

// THE FORMULA LANGUAGE
//
// The user's own iteration function phi(x), typed as text. The language is
// our own rather than a library's: the formula parsers at hand (muParser,
// packaged in Debian, among them) evaluate in double, and the program's
// report is about values formed in x87 extended precision and rounded to
// double once, at the end. Here "10 - 24/x" gives Phi(x) bit for bit.
//
//   formula  := sum
//   sum      := product (("+" | "-") product)*           left-associative
//   product  := signed (("*" | "/") signed)*             left-associative
//   signed   := ("-" | "+") signed | power
//   power    := atom (("^" | "**") signed)?             right-associative
//   atom     := number | "x" | "pi" | "e" | "(" sum ")" | function "(" sum ")"
//
// So -x^2 is -(x^2), 2^3^2 is 2^9, 2^-1 is 0.5, 2*-3 is -6 and 1-2-3 is -4.
// The minus sign U+2212 "−" reads as "-". Spaces and tabs may stand between
// tokens. Names are lower case: x, the constants pi and e, and the
// functions of one argument, each with its synonyms, are the rows of
// FormulaNames (formula_names.h). A function is always called with
// parentheses, "sin(x)". A product is always written with "*": "2x" is an
// error whose message suggests "2*x".
//
// A number is written as in the input fields, with a decimal separator that
// may be "." or "," under any locale, or the locale's own separator:
// digits, at most one separator among or after them, then an optional
// exponent "E"/"e" with an optional sign and digits ("2,5e-3", "2.5e-3").
// It begins with a digit or with a separator followed by a digit, and takes
// every character that fits that shape, so "2e" is 2 and "2e+x" is the
// number "2e+" followed by x, an error, just as "2e+" in a field is 2. Its
// value is the double ParseNumberText gives for the same text with that
// separator. Both separators are safe because no function takes two
// arguments: a comma can only stand inside a number. A function of two
// arguments, should one come, would separate them with ";".
//
// A character that shows nothing or turns the text's direction (see
// IsHiddenCharacter) is reported by its code, "недопустимый символ U+200B",
// also when it stands right after a name it seems to belong to ("co\u200Bs").
//
// At most MaxFormulaSize bytes of text and at most MaxFormulaDepth nested
// levels, a level being an open parenthesis (a function's own included) or
// a unary sign still waiting for its operand: "-(-sin(x))" goes 4 deep.
// Reading goes from left to right and stops at the first problem, the
// character that ends past the size limit included, so a long text of
// parentheses fails at its 101st. It keeps its own stacks, so no text can
// exhaust the call stack.
//
// Evaluation forms every operation in long double and rounds the result to
// double once. Its conditions are tested explicitly, never trapped:
//   TDivisionByZeroError    a division by zero, ln or lg of 0, ctg of 0,
//                           0 to a negative power (an exact pole);
//   TInvalidOperationError  a result that is not a number (sqrt or ln of a
//                           negative, arcsin(2), a negative number to a
//                           fractional power);
//   TOverflowError          any other infinite result, or a final value
//                           beyond the double range. Intermediate values
//                           beyond it but within long double's are fine.

inline constexpr std::size_t MaxFormulaSize = 1000;
inline constexpr int MaxFormulaDepth = 100;

// The operators of two operands.
enum class TBinaryOp : std::uint8_t { Add, Subtract, Multiply, Divide, Power };

// One instruction of a compiled formula, which runs on a stack of values.
enum class TFormulaOp : std::uint8_t {
  Variable,  // pushes x
  Constant,  // pushes Constant
  Negate,    // negates the value on top
  Binary,    // replaces the two values on top by Binary of them
  Function,  // applies Function to the value on top
};

struct TFormulaInstruction {
  TFormulaOp Op = TFormulaOp::Constant;
  TBinaryOp Binary = TBinaryOp::Add;     // for TFormulaOp::Binary only
  TFunction Function = TFunction::Sqrt;  // for TFormulaOp::Function only
  long double Constant = 0;              // for TFormulaOp::Constant only

  friend bool operator==(const TFormulaInstruction&, const TFormulaInstruction&) = default;
};

// The bytes [Begin, End) of a formula's text that an instruction's value
// comes from: "24/x" for the division of "10 - 24/x", "sqrt(x)" for its
// function, "-x" for a negation, "1/(x+1)" for a division by a parenthesis.
struct TFormulaSpan {
  std::size_t Begin = 0;
  std::size_t End = 0;
};

// Which of Evaluate's errors a formula fails with, and the text of the
// operation or function that raised it, as written in the formula: "1/x",
// "sqrt(x)", the whole formula for a final value beyond the double range.
struct TFormulaFault {
  enum class TKind { DivisionByZero, InvalidOperation, Overflow };
  TKind Kind = TKind::InvalidOperation;
  std::string_view Operation;  // a part of Text()
};

// A value and the derivative there, each rounded once to double.
struct TDual {
  double Value = 0;
  double Derivative = 0;
};

class TFormula {
 public:
  // Reads and compiles the text. Throws TFormulaError for any text outside
  // the language or past the limits, for a number beyond the double range
  // too; the message names the first problem from the left and its place.
  static TFormula Read(std::string_view text, const rootfinder::TDecimalSeparator& separator);

  // phi(x). Throws TDivisionByZeroError, TInvalidOperationError or
  // TOverflowError as described above; TInvalidOperationError for a NaN x.
  [[nodiscard]] double Evaluate(double x) const;

  // phi(x) and phi'(x) by forward-mode automatic differentiation: every
  // value carries its derivative, formed in long double alongside it, so the
  // value is exactly Evaluate's. The derivative follows the chain rule with
  // two choices where it does not exist: abs'(0) is 0, and a function of a
  // sub-formula whose derivative is 0 has derivative 0 even where the
  // function's own derivative is infinite (sqrt(0*x) has derivative 0 at 0).
  // Otherwise a derivative with a pole (sqrt at 0, arcsin at 1) throws
  // TDivisionByZeroError, one that is not a number TInvalidOperationError (x^x
  // at a negative x), and an infinite one TOverflowError. Throws what
  // Evaluate throws, or one of these for the derivative.
  [[nodiscard]] TDual EvaluateWithDerivative(double x) const;

  // Where Evaluate(x) fails, by the same steps; none when it succeeds.
  // Slower than Evaluate, for the message of a failure.
  [[nodiscard]] std::optional<TFormulaFault> FindFault(double x) const;

  // The text the formula was read from, byte for byte.
  [[nodiscard]] const std::string& Text() const { return Text_; }

  // Whether the text compiles to the same program as "10 - 24/x", which
  // gives Phi(x) exactly ("10-24/x", "10 − 24 / (x)", "1e1 - 24/x").
  [[nodiscard]] bool IsBuiltIn() const;

  // The compiled program, in postfix order.
  [[nodiscard]] const std::vector<TFormulaInstruction>& Program() const { return Program_; }

 private:
  TFormula() = default;

  std::string Text_;
  std::vector<TFormulaInstruction> Program_;
  std::vector<TFormulaSpan> Spans_;  // one for each instruction
  std::size_t StackSize_ = 0;        // the most values the program holds at once
};

}  // namespace equation
