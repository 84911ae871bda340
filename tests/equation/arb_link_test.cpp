// Arb as the build links it (on Linux the static libraries of
// scripts/build-linux-arb.sh or Debian's shared libflint-arb, the static
// libraries of scripts/build-mingw-arb.sh on Windows): the balls of
// the elementary functions hold the true values, are as narrow as the
// precision allows, and their midpoints agree with the C library's doubles.

#include <arb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace {

struct TArbFunction {
  const char* Name;
  void (*Ball)(arb_t, const arb_t, slong);
  double (*Double)(double);
  double Argument;
  // The value to 42 digits (mpmath at 50 digits).
  const char* Value;
};

const TArbFunction Functions[] = {
    {"sin", arb_sin, std::sin, 1.0, "0.841470984807896506652502321630298999622563"},
    {"sin", arb_sin, std::sin, 10.0, "-0.544021110889369813404747661851377281683643"},
    {"cos", arb_cos, std::cos, 1.0, "0.54030230586813971740093660744297660373231"},
    {"exp", arb_exp, std::exp, 1.0, "2.71828182845904523536028747135266249775725"},
    {"exp", arb_exp, std::exp, -3.0, "0.0497870683678639429793424156500617766316996"},
    {"log", arb_log, std::log, 2.0, "0.6931471805599453094172321214581765680755"},
    {"atan", arb_atan, std::atan, 1.0, "0.785398163397448309615660845819875721049292"},
    {"tanh", arb_tanh, std::tanh, 0.5, "0.462117157260009758502318483643672548730289"},
    {"sqrt", arb_sqrt, std::sqrt, 2.0, "1.41421356237309504880168872420969807856967"},
};

class ArbBall {
 public:
  ArbBall() { arb_init(Ball); }
  ~ArbBall() { arb_clear(Ball); }
  ArbBall(const ArbBall&) = delete;
  ArbBall& operator=(const ArbBall&) = delete;

  arb_t Ball;
};

TEST(ArbLink, BallsHoldTheValuesAndAreNarrow) {
  for (const TArbFunction& function : Functions) {
    for (const slong precision : {slong{64}, slong{128}}) {
      std::ostringstream trace;
      trace << function.Name << "(" << function.Argument << ") at " << precision << " bits";
      SCOPED_TRACE(trace.str());
      ArbBall x, y, value;
      arb_set_d(x.Ball, function.Argument);
      function.Ball(y.Ball, x.Ball, precision);
      ASSERT_EQ(arb_set_str(value.Ball, (std::string("[") + function.Value + " +/- 1e-40]").c_str(),
                            precision + 64),
                0);
      EXPECT_TRUE(arb_overlaps(y.Ball, value.Ball));

      // At most a few units in the last place: below 2^(e + 4 - precision)
      // where |value| < 2^e (e at least 0), so below 2^-60 at 64 bits
      // already.
      const slong e = std::max(slong{0}, arf_abs_bound_lt_2exp_si(arb_midref(y.Ball)));
      EXPECT_LT(mag_cmp_2exp_si(arb_radref(y.Ball), e + 4 - precision), 0);
      EXPECT_LT(mag_cmp_2exp_si(arb_radref(y.Ball), -60), 0);

      const double midpoint = arf_get_d(arb_midref(y.Ball), ARF_RND_NEAR);
      const double library = function.Double(function.Argument);
      EXPECT_LE(std::abs(midpoint - library),
                std::nextafter(std::abs(library), std::numeric_limits<double>::infinity()) -
                    std::abs(library));
    }
  }
  flint_cleanup();
}

// A ball that holds a pole of the function is not finite: what the analysis
// will rely on to say that it cannot prove a bound.
TEST(ArbLink, BallOverAPoleIsNotFinite) {
  ArbBall x, y;
  ASSERT_EQ(arb_set_str(x.Ball, "[0 +/- 1e-3]", 64), 0);
  arb_log(y.Ball, x.Ball, 64);
  EXPECT_FALSE(arb_is_finite(y.Ball));
  arb_ui_div(y.Ball, 1, x.Ball, 64);
  EXPECT_FALSE(arb_is_finite(y.Ball));
  flint_cleanup();
}

}  // namespace
