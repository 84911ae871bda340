// TFormula::Evaluate and EvaluateWithDerivative: the compiled program run on
// a stack of long double values (with their derivatives), every condition
// tested before or after the operation that would raise it.

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "equation/errors.h"
#include "equation/formula.h"

namespace equation {

namespace {

// A value that is not a number or is infinite ends the evaluation. The
// operands are always finite, so an infinite result is an overflow unless
// the operation tested for its pole first.
// The evaluator's steps are inlined into its loop: passed to a call, an x87
// value makes a round trip through memory that costs more than the
// operation itself.
#define ROOTFINDER_INLINE [[gnu::always_inline]] inline

ROOTFINDER_INLINE long double Checked(long double value) {
  if (std::isnan(value)) {
    throw TInvalidOperationError();
  }
  if (std::isinf(value)) {
    throw rootfinder::TOverflowError();
  }
  return value;
}

double Rounded(long double value) {
  const auto result = static_cast<double>(value);
  if (std::isinf(result)) {
    throw rootfinder::TOverflowError();
  }
  return result;
}

ROOTFINDER_INLINE long double ApplyBinary(TBinaryOp op, long double a, long double b) {
  switch (op) {
    case TBinaryOp::Add:
      return Checked(a + b);
    case TBinaryOp::Subtract:
      return Checked(a - b);
    case TBinaryOp::Multiply:
      return Checked(a * b);
    case TBinaryOp::Divide:
      if (b == 0) {
        throw rootfinder::TDivisionByZeroError();
      }
      return Checked(a / b);
    case TBinaryOp::Power:
      if (a == 0 && b < 0) {
        throw rootfinder::TDivisionByZeroError();
      }
      return Checked(std::pow(a, b));
  }
  return Checked(std::numeric_limits<long double>::quiet_NaN());  // not reached
}

long double ApplyFunction(TFunction function, long double a) {
  switch (function) {
    case TFunction::Sqrt:
      return Checked(std::sqrt(a));
    case TFunction::Exp:
      return Checked(std::exp(a));
    case TFunction::Ln:
    case TFunction::Lg:
      if (a == 0) {
        throw rootfinder::TDivisionByZeroError();
      }
      return Checked(function == TFunction::Ln ? std::log(a) : std::log10(a));
    case TFunction::Sin:
      return Checked(std::sin(a));
    case TFunction::Cos:
      return Checked(std::cos(a));
    case TFunction::Tan:
      return Checked(std::tan(a));
    case TFunction::Cot: {
      const long double sine = std::sin(a);
      if (sine == 0) {
        throw rootfinder::TDivisionByZeroError();
      }
      return Checked(std::cos(a) / sine);
    }
    case TFunction::Arcsin:
      return Checked(std::asin(a));
    case TFunction::Arccos:
      return Checked(std::acos(a));
    case TFunction::Arctan:
      return Checked(std::atan(a));
    case TFunction::Arccot:
      // pi/2 - arctg(a), formed without the cancellation of that difference
      // for a large a.
      if (a == 0) {
        return std::numbers::pi_v<long double> / 2;
      }
      return Checked(a > 0 ? std::atan(1 / a) : std::numbers::pi_v<long double> + std::atan(1 / a));
    case TFunction::Sh:
      return Checked(std::sinh(a));
    case TFunction::Ch:
      return Checked(std::cosh(a));
    case TFunction::Th:
      return Checked(std::tanh(a));
    case TFunction::Abs:
      return std::fabs(a);
  }
  return Checked(std::numeric_limits<long double>::quiet_NaN());  // not reached
}

struct TExtendedDual {
  long double Value = 0;
  long double Derivative = 0;
};

// The derivative of u^v, w = u^v: w ln(u) v' + v u^(v-1) u', each term 0
// when its factor v' or u' is 0.
long double PowerDerivative(const TExtendedDual& u, const TExtendedDual& v, long double w) {
  long double byExponent = 0;
  if (v.Derivative != 0 && w != 0) {
    // ln(u) is not a number for u < 0 and has a pole at 0 (0^v is 0 for
    // v > 0, so w == 0 there and the term is not formed).
    if (u.Value < 0) {
      throw TInvalidOperationError();
    }
    if (u.Value == 0) {
      throw rootfinder::TDivisionByZeroError();
    }
    byExponent = Checked(Checked(w * std::log(u.Value)) * v.Derivative);
  }
  long double byBase = 0;
  if (u.Derivative != 0 && v.Value != 0) {
    if (u.Value == 0 && v.Value < 1) {
      throw rootfinder::TDivisionByZeroError();
    }
    byBase = Checked(Checked(v.Value * Checked(std::pow(u.Value, v.Value - 1))) * u.Derivative);
  }
  return Checked(byExponent + byBase);
}

long double BinaryDerivative(TBinaryOp op, const TExtendedDual& u, const TExtendedDual& v,
                             long double w) {
  switch (op) {
    case TBinaryOp::Add:
      return Checked(u.Derivative + v.Derivative);
    case TBinaryOp::Subtract:
      return Checked(u.Derivative - v.Derivative);
    case TBinaryOp::Multiply:
      return Checked(Checked(u.Derivative * v.Value) + Checked(u.Value * v.Derivative));
    case TBinaryOp::Divide:
      // (u'v - uv')/v^2 = (u' - w v')/v, without squaring v.
      return Checked(Checked(u.Derivative - Checked(w * v.Derivative)) / v.Value);
    case TBinaryOp::Power:
      return PowerDerivative(u, v, w);
  }
  return Checked(std::numeric_limits<long double>::quiet_NaN());  // not reached
}

// f'(u) u' for w = f(u); 0 whenever u' is 0, f'(u) not even formed then.
long double FunctionDerivative(TFunction function, const TExtendedDual& u, long double w) {
  const long double a = u.Value;
  const long double du = u.Derivative;
  if (du == 0) {
    return 0;
  }
  const auto dividedBy = [&](long double denominator) { return Checked(du / denominator); };
  const auto times = [&](long double factor) { return Checked(du * factor); };
  switch (function) {
    case TFunction::Sqrt:
      if (w == 0) {
        throw rootfinder::TDivisionByZeroError();
      }
      return dividedBy(2 * w);
    case TFunction::Exp:
      return times(w);
    case TFunction::Ln:
      return dividedBy(a);
    case TFunction::Lg:
      return dividedBy(a * std::numbers::ln10_v<long double>);
    case TFunction::Sin:
      return times(std::cos(a));
    case TFunction::Cos:
      return times(-std::sin(a));
    case TFunction::Tan: {
      const long double c = std::cos(a);
      return dividedBy(c * c);
    }
    case TFunction::Cot: {
      // The value's own test has made sure that the sine is not 0.
      const long double sine = std::sin(a);
      return dividedBy(-(sine * sine));
    }
    case TFunction::Arcsin:
    case TFunction::Arccos: {
      const long double root = std::sqrt((1 - a) * (1 + a));
      if (root == 0) {
        throw rootfinder::TDivisionByZeroError();
      }
      return function == TFunction::Arcsin ? dividedBy(root) : dividedBy(-root);
    }
    case TFunction::Arctan:
      // 1 + a^2 may be infinite for a huge a; the quotient is then 0.
      return dividedBy(1 + a * a);
    case TFunction::Arccot:
      return dividedBy(-(1 + a * a));
    case TFunction::Sh:
      return times(Checked(std::cosh(a)));
    case TFunction::Ch:
      return times(std::sinh(a));
    case TFunction::Th: {
      const long double c = std::cosh(a);
      return dividedBy(c * c);
    }
    case TFunction::Abs:
      // abs'(0) is taken as 0, the middle of the slopes -1 and 1.
      return a > 0 ? du : (a < 0 ? -du : 0);
  }
  return Checked(std::numeric_limits<long double>::quiet_NaN());  // not reached
}

}  // namespace

namespace {

// Runs a program on a stack of values, held in place for the formulas people
// write and on the heap only for the longest: an evaluation allocates
// nothing, and costs a few times Phi rather than twenty.
constexpr std::size_t InlineStackSize = 32;

template <class TValue, class TRun>
auto WithStack(std::size_t size, const TRun& run) {
  if (size <= InlineStackSize) {
    std::array<TValue, InlineStackSize> stack;
    return run(stack.data());
  }
  std::vector<TValue> stack(size);
  return run(stack.data());
}

}  // namespace

double TFormula::Evaluate(double x) const {
  if (std::isnan(x)) {
    throw TInvalidOperationError();
  }
  return WithStack<long double>(StackSize_, [&](long double* stack) {
    // The value on top is kept apart from the stack below it, in an x87
    // register: most operations then touch memory once, not three times.
    long double top = 0;
    std::size_t below = 0;  // the number of values under the top
    bool empty = true;
    for (const TFormulaInstruction& instruction : Program_) {
      switch (instruction.Op) {
        case TFormulaOp::Variable:
        case TFormulaOp::Constant:
          if (!empty) {
            stack[below++] = top;
          }
          empty = false;
          top = instruction.Op == TFormulaOp::Variable ? x : instruction.Constant;
          break;
        case TFormulaOp::Negate:
          top = -top;
          break;
        case TFormulaOp::Binary:
          top = ApplyBinary(instruction.Binary, stack[--below], top);
          break;
        case TFormulaOp::Function:
          top = ApplyFunction(instruction.Function, top);
          break;
      }
    }
    return Rounded(top);
  });
}

TDual TFormula::EvaluateWithDerivative(double x) const {
  if (std::isnan(x)) {
    throw TInvalidOperationError();
  }
  return WithStack<TExtendedDual>(StackSize_, [&](TExtendedDual* stack) {
    std::size_t top = 0;
    for (const TFormulaInstruction& instruction : Program_) {
      switch (instruction.Op) {
        case TFormulaOp::Variable:
          stack[top++] = {x, 1};
          break;
        case TFormulaOp::Constant:
          stack[top++] = {instruction.Constant, 0};
          break;
        case TFormulaOp::Negate:
          stack[top - 1] = {-stack[top - 1].Value, -stack[top - 1].Derivative};
          break;
        case TFormulaOp::Binary: {
          --top;
          const TExtendedDual v = stack[top];
          const TExtendedDual u = stack[top - 1];
          const long double w = ApplyBinary(instruction.Binary, u.Value, v.Value);
          stack[top - 1] = {w, BinaryDerivative(instruction.Binary, u, v, w)};
          break;
        }
        case TFormulaOp::Function: {
          const TExtendedDual u = stack[top - 1];
          const long double w = ApplyFunction(instruction.Function, u.Value);
          stack[top - 1] = {w, FunctionDerivative(instruction.Function, u, w)};
          break;
        }
      }
    }
    return TDual{Rounded(stack[0].Value), Rounded(stack[0].Derivative)};
  });
}

namespace {

TFormulaFault::TKind FaultKind(const rootfinder::TComputeError& error) {
  if (dynamic_cast<const rootfinder::TDivisionByZeroError*>(&error) != nullptr) {
    return TFormulaFault::TKind::DivisionByZero;
  }
  if (dynamic_cast<const rootfinder::TOverflowError*>(&error) != nullptr) {
    return TFormulaFault::TKind::Overflow;
  }
  return TFormulaFault::TKind::InvalidOperation;
}

}  // namespace

std::optional<TFormulaFault> TFormula::FindFault(double x) const {
  const auto fault = [this](const rootfinder::TComputeError& error, std::size_t instruction) {
    const TFormulaSpan span = Spans_[instruction];
    return TFormulaFault{FaultKind(error),
                         std::string_view(Text_).substr(span.Begin, span.End - span.Begin)};
  };
  // The whole formula, without the spaces around it.
  const auto whole = [this] {
    const std::size_t begin = Text_.find_first_not_of(" \t");
    const std::size_t end = Text_.find_last_not_of(" \t") + 1;
    return std::string_view(Text_).substr(begin, end - begin);
  };
  if (std::isnan(x)) {
    return TFormulaFault{TFormulaFault::TKind::InvalidOperation, whole()};
  }
  // Evaluate's steps one by one, each in long double as there.
  std::vector<long double> stack;
  stack.reserve(StackSize_);
  for (std::size_t i = 0; i < Program_.size(); ++i) {
    const TFormulaInstruction& instruction = Program_[i];
    try {
      switch (instruction.Op) {
        case TFormulaOp::Variable:
          stack.push_back(x);
          break;
        case TFormulaOp::Constant:
          stack.push_back(instruction.Constant);
          break;
        case TFormulaOp::Negate:
          stack.back() = -stack.back();
          break;
        case TFormulaOp::Binary: {
          const long double b = stack.back();
          stack.pop_back();
          stack.back() = ApplyBinary(instruction.Binary, stack.back(), b);
          break;
        }
        case TFormulaOp::Function:
          stack.back() = ApplyFunction(instruction.Function, stack.back());
          break;
      }
    } catch (const rootfinder::TComputeError& error) {
      return fault(error, i);
    }
  }
  try {
    (void)Rounded(stack.back());
  } catch (const rootfinder::TComputeError& error) {
    return TFormulaFault{FaultKind(error), whole()};
  }
  return std::nullopt;
}

}  // namespace equation
