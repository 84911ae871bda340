// TBallFormula: the compiled program of a formula run on a stack of balls,
// with the operators of two operands and the power.

#include "equation/proof/ball_formula.h"

#include <algorithm>

#include "equation/formula_names.h"
#include "equation/proof/ball_operations.h"

namespace equation::proof {

TEnclosure WithinProgramRange(arb_srcptr value) {
  // LDBL_MAX is just below 2^16384; what lies past 2^16385 overflows
  // however the program rounds.
  if (!arb_is_finite(value)) {
    return TEnclosure::Unknown;
  }
  TArf bound;
  arb_get_abs_ubound_arf(bound.get(), value, MAG_BITS);
  if (arf_cmpabs_2exp_si(bound.get(), 16384) < 0) {
    return TEnclosure::Enclosed;
  }
  arb_get_abs_lbound_arf(bound.get(), value, MAG_BITS);
  return arf_cmpabs_2exp_si(bound.get(), 16385) >= 0 ? TEnclosure::Undefined : TEnclosure::Unknown;
}

namespace {

// A whole number of FLINT's, cleared with the object.
class TInteger {
 public:
  TInteger() noexcept { fmpz_init(Value_); }
  ~TInteger() { fmpz_clear(Value_); }
  TInteger(const TInteger&) = delete;
  TInteger& operator=(const TInteger&) = delete;
  fmpz* get() noexcept { return Value_; }

 private:
  fmpz_t Value_;
};

// base^n for a whole n: defined for every base but 0 when n < 0. Monotone
// on either side of 0, and for an odd n on both: by the ends of the base,
// from exactly 0 for an even n where the base holds 0.
TEnclosure RaiseToWholePower(arb_ptr result, arb_srcptr base, arf_srcptr n, slong precision) {
  TInteger exponent;
  arf_get_fmpz(exponent.get(), n, ARF_RND_DOWN);
  if (fmpz_sgn(exponent.get()) < 0 && arb_contains_zero(base)) {
    return arb_is_zero(base) ? TEnclosure::Undefined : TEnclosure::Unknown;
  }
  const auto power = [&exponent](arb_ptr y, arb_srcptr x, slong bits) {
    arb_pow_fmpz(y, x, exponent.get(), bits);
  };
  ByEnds(result, base, precision, power);
  if (fmpz_is_even(exponent.get()) && fmpz_sgn(exponent.get()) > 0 && arb_contains_zero(base)) {
    SetHull(result, {result, TBall().get()}, precision);
  }
  return TEnclosure::Enclosed;
}

}  // namespace

TEnclosure RaiseToPower(arb_ptr result, arb_srcptr base, arb_srcptr exponent, slong precision) {
  if (arb_is_int(exponent)) {
    return RaiseToWholePower(result, base, arb_midref(exponent), precision);
  }
  if (arb_is_positive(base)) {
    // Monotone in the base for every exponent of the ball.
    const auto power = [exponent](arb_ptr y, arb_srcptr x, slong bits) {
      arb_pow(y, x, exponent, bits);
    };
    ByEnds(result, base, precision, power);
    return TEnclosure::Enclosed;
  }
  if (arb_is_negative(base)) {
    // A negative base to a power that is not a whole number.
    return arb_contains_int(exponent) ? TEnclosure::Unknown : TEnclosure::Undefined;
  }
  if (!arb_is_nonnegative(base)) {
    return TEnclosure::Unknown;  // the base's sign changes on the ball
  }
  // The base is in [0, B] and holds 0.
  if (arb_is_positive(exponent)) {
    // base^v is increasing in the base for v > 0: from 0 to B^v.
    TArf top;
    arb_get_ubound_arf(top.get(), base, precision);
    if (arf_is_zero(top.get())) {
      arb_zero(result);
      return TEnclosure::Enclosed;
    }
    TBall highest;
    arb_set_arf(highest.get(), top.get());
    arb_pow(highest.get(), highest.get(), exponent, precision);
    if (!arb_is_finite(highest.get())) {
      return TEnclosure::Unknown;
    }
    arb_get_ubound_arf(top.get(), highest.get(), precision);
    SetFromZeroTo(result, top.get());
    return TEnclosure::Enclosed;
  }
  return arb_is_zero(base) && arb_is_negative(exponent) ? TEnclosure::Undefined
                                                        : TEnclosure::Unknown;
}

namespace {

// The derivative of w = u^v: w ln(u) v' + v u^(v-1) u', each term left out
// where its factor v' or u' is 0, and the first where w is 0, the
// program's choices.
TEnclosure PowerDerivative(const TBallDual& u, const TBallDual& v, arb_srcptr w, arb_ptr d,
                           slong precision) {
  arb_zero(d);
  TBall term;
  if (!arb_is_zero(v.Derivative.get()) && !arb_is_zero(w)) {
    if (!arb_is_positive(u.Value.get())) {
      const bool everywhere = arb_is_nonpositive(u.Value.get()) && !arb_contains_zero(w);
      return WhereFactorNonzero(everywhere ? TEnclosure::Undefined : TEnclosure::Unknown,
                                v.Derivative.get());
    }
    ByEnds(term.get(), u.Value.get(), precision, arb_log);
    Multiply(term.get(), term.get(), w, precision);
    Multiply(d, term.get(), v.Derivative.get(), precision);
  }
  if (!arb_is_zero(u.Derivative.get()) && !arb_is_zero(v.Value.get())) {
    TBall lower;
    AddInteger(lower.get(), v.Value.get(), -1, precision);
    const TEnclosure power = RaiseToPower(term.get(), u.Value.get(), lower.get(), precision);
    if (power != TEnclosure::Enclosed) {
      return WhereFactorNonzero(WhereFactorNonzero(power, u.Derivative.get()), v.Value.get());
    }
    Multiply(term.get(), term.get(), v.Value.get(), precision);
    Multiply(term.get(), term.get(), u.Derivative.get(), precision);
    Add(d, d, term.get(), precision);
  }
  return TEnclosure::Enclosed;
}

void BinaryValue(TBinaryOp op, arb_srcptr u, arb_srcptr v, arb_ptr w, slong precision) {
  switch (op) {
    case TBinaryOp::Add:
      Add(w, u, v, precision);
      return;
    case TBinaryOp::Subtract:
      Subtract(w, u, v, precision);
      return;
    case TBinaryOp::Multiply:
      Multiply(w, u, v, precision);
      return;
    case TBinaryOp::Divide:
      Divide(w, u, v, precision);
      return;
    case TBinaryOp::Power:
      return;  // by RaiseToPower, which checks its domain
  }
}

TEnclosure BinaryDerivative(TBinaryOp op, const TBallDual& u, const TBallDual& v, arb_srcptr w,
                            arb_ptr d, slong precision) {
  switch (op) {
    case TBinaryOp::Add:
      Add(d, u.Derivative.get(), v.Derivative.get(), precision);
      return TEnclosure::Enclosed;
    case TBinaryOp::Subtract:
      Subtract(d, u.Derivative.get(), v.Derivative.get(), precision);
      return TEnclosure::Enclosed;
    case TBinaryOp::Multiply: {
      TBall term;
      Multiply(d, u.Derivative.get(), v.Value.get(), precision);
      Multiply(term.get(), u.Value.get(), v.Derivative.get(), precision);
      Add(d, d, term.get(), precision);
      return TEnclosure::Enclosed;
    }
    case TBinaryOp::Divide: {
      // (u' - w v') / v, as the program forms it.
      TBall term;
      Multiply(term.get(), w, v.Derivative.get(), precision);
      Subtract(d, u.Derivative.get(), term.get(), precision);
      Divide(d, d, v.Value.get(), precision);
      return TEnclosure::Enclosed;
    }
    case TBinaryOp::Power:
      return PowerDerivative(u, v, w, d, precision);
  }
  return TEnclosure::Unknown;  // not reached
}

}  // namespace

TEnclosure ApplyBallBinary(TBinaryOp op, TBallDual& u, const TBallDual& v,
                           TOperationContext& context) {
  TBall w;
  if (op == TBinaryOp::Divide && arb_contains_zero(v.Value.get())) {
    return arb_is_zero(v.Value.get()) ? TEnclosure::Undefined : TEnclosure::Unknown;
  }
  if (op == TBinaryOp::Power) {
    const TEnclosure power = RaiseToPower(w.get(), u.Value.get(), v.Value.get(), context.Precision);
    if (power != TEnclosure::Enclosed) {
      return power;
    }
  } else {
    BinaryValue(op, u.Value.get(), v.Value.get(), w.get(), context.Precision);
  }
  if (const TEnclosure range = WithinProgramRange(w.get()); range != TEnclosure::Enclosed) {
    return range;
  }
  if (context.FormsDerivative()) {
    TBall d;
    TEnclosure derivative = BinaryDerivative(op, u, v, w.get(), d.get(), context.Precision);
    if (derivative == TEnclosure::Enclosed) {
      derivative = WithinProgramRange(d.get());
    }
    if (derivative == TEnclosure::Enclosed) {
      u.Derivative = std::move(d);
    } else {
      context.FailDerivative(derivative);
    }
  }
  u.Value = std::move(w);
  return TEnclosure::Enclosed;
}

namespace {

long double ConstantValue(std::string_view name) { return FindFormulaName(name)->Value; }

// The most values the program holds at once.
std::size_t StackDepth(const std::vector<TFormulaInstruction>& program) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  for (const TFormulaInstruction& instruction : program) {
    switch (instruction.Op) {
      case TFormulaOp::Variable:
      case TFormulaOp::Constant:
        deepest = std::max(deepest, ++depth);
        break;
      case TFormulaOp::Binary:
        --depth;
        break;
      case TFormulaOp::Negate:
      case TFormulaOp::Function:
        break;
    }
  }
  return deepest;
}

}  // namespace

TBallFormula::TBallFormula(const TFormula& formula) : Stack_(StackDepth(formula.Program())) {
  // The reader writes pi and e as these long doubles, and a decimal number
  // as a double, which neither of them is: so a constant equal to one of
  // them is the name, and stands for the exact number.
  const long double pi = ConstantValue("pi");
  const long double e = ConstantValue("e");
  for (const TFormulaInstruction& instruction : formula.Program()) {
    TConstantKind kind = TConstantKind::Exact;
    if (instruction.Op == TFormulaOp::Constant) {
      kind = instruction.Constant == pi  ? TConstantKind::Pi
             : instruction.Constant == e ? TConstantKind::E
                                         : TConstantKind::Exact;
    }
    Program_.push_back({instruction, kind});
  }
}

void TBallFormula::Evaluate(const TBallDual& x, slong precision, TBallResult& result) const {
  TOperationContext context{precision};
  std::size_t top = 0;
  for (const TStep& step : Program_) {
    const TFormulaInstruction& instruction = step.Instruction;
    TEnclosure enclosure = TEnclosure::Enclosed;
    switch (instruction.Op) {
      case TFormulaOp::Variable:
        Stack_[top].Value = x.Value;
        Stack_[top++].Derivative = x.Derivative;
        break;
      case TFormulaOp::Constant:
        switch (step.Kind) {
          case TConstantKind::Exact:
            SetExact(Stack_[top].Value.get(), instruction.Constant);
            break;
          case TConstantKind::Pi:
            arb_const_pi(Stack_[top].Value.get(), precision);
            break;
          case TConstantKind::E:
            arb_const_e(Stack_[top].Value.get(), precision);
            break;
        }
        arb_zero(Stack_[top++].Derivative.get());
        break;
      case TFormulaOp::Negate:
        arb_neg(Stack_[top - 1].Value.get(), Stack_[top - 1].Value.get());
        arb_neg(Stack_[top - 1].Derivative.get(), Stack_[top - 1].Derivative.get());
        break;
      case TFormulaOp::Binary:
        --top;
        enclosure = ApplyBallBinary(instruction.Binary, Stack_[top - 1], Stack_[top], context);
        break;
      case TFormulaOp::Function:
        enclosure = ApplyBallFunction(instruction.Function, Stack_[top - 1], context);
        break;
    }
    if (enclosure != TEnclosure::Enclosed) {
      result.ValueEnclosure = enclosure;
      result.DerivativeEnclosure = enclosure;
      return;
    }
  }
  result.Value = Stack_[0].Value;
  result.Derivative = Stack_[0].Derivative;
  result.ValueEnclosure = TEnclosure::Enclosed;
  result.DerivativeEnclosure = context.Derivative;
}

}  // namespace equation::proof
