// Prints the balls that Arb computes for a few functions at 64 and 128 bits,
// each as decimal text (arb_get_str) and exactly (arb_dump_str: midpoint and
// radius in hexadecimal). scripts/build-mingw-arb.sh builds it against the
// static libraries for MinGW-w64, scripts/build-linux-arb.sh against those
// for Linux, and each against Debian's libflint-arb, and the two outputs
// (the MinGW one under Wine) must be the same.
#include <arb.h>

#include <cstdio>
#include <initializer_list>

namespace {

using Function = void (*)(arb_t, const arb_t, slong);

void print(const char* name, slong precision, const arb_t value) {
  // About as many digits as the precision has bits, times log10(2).
  char* decimal = arb_get_str(value, precision * 3 / 10, 0);
  char* exact = arb_dump_str(value);
  std::printf("%s at %d bits: %s (%s)\n", name, static_cast<int>(precision), decimal, exact);
  flint_free(decimal);
  flint_free(exact);
}

void print_functions(const char* argument, const arb_t x, slong precision) {
  struct Named {
    const char* name;
    Function function;
  };
  const Named functions[] = {{"sin", arb_sin},  {"cos", arb_cos},   {"exp", arb_exp},
                             {"log", arb_log},  {"sqrt", arb_sqrt}, {"atan", arb_atan},
                             {"tanh", arb_tanh}};
  arb_t y;
  arb_init(y);
  print(argument, precision, x);
  for (const Named& named : functions) {
    named.function(y, x, precision);
    char name[64];
    std::snprintf(name, sizeof name, "%s(%s)", named.name, argument);
    print(name, precision, y);
  }
  arb_clear(y);
}

}  // namespace

int main() {
  arb_t x;
  arb_init(x);
  for (slong precision : {slong{64}, slong{128}}) {
    // 1/3 rounded to the precision: a ball of about one unit in the last place.
    arb_set_ui(x, 1);
    arb_div_ui(x, x, 3, precision);
    print_functions("1/3", x, precision);
    // A wide ball, whose radius the functions carry on.
    arb_set_str(x, "[0.7 +/- 1e-15]", precision);
    print_functions("[0.7 +/- 1e-15]", x, precision);
    arb_const_pi(x, precision);
    print("pi", precision, x);
  }
  arb_clear(x);
  flint_cleanup();
  return 0;
}
