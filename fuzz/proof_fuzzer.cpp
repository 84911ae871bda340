// The analysis's proofs against the program's own evaluation, on any
// formula and interval: ProveMap over the map of the simple method or of
// relaxation, the run by the program's solver from x0, and ProveRoot at its
// answer. Every "proven" holds at dense points of [a, b] for the program's
// double g and g', every counterexample at its own double, every certified
// root for the program's phi and the run, but for the rounding that the
// balls show (proof_checks.h says how that is judged).
//
// Input, HeaderSize bytes and then the formula's text (one that does not
// read as a formula is skipped):
//   byte 0       the method: even for the simple iteration, odd for
//                relaxation;
//   bytes 1-9    lambda, a value field (relaxation only; one that is not
//                finite or is 0 is skipped);
//   bytes 10-18  a, a value field;
//   bytes 19-27  b, a value field (a and b are swapped when a > b; an end
//                that is not finite is skipped);
//   bytes 28-36  x0, a value field whose table value t gives
//                a + t (b - a);
//   byte 37      the run's tolerance, from Tolerances.
// A value field is a tag byte and 8 bytes: tag >> 6 == 3 takes the 8 bytes
// as a double; == 2 takes table[tag & 63] (modulo its size) moved by
// (int8 of the first of the 8 bytes) % 5 units in the last place, -4 to 4;
// else the table value itself. fuzz/proof_seeds.py writes the seed corpus
// in this layout.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>

#include "equation/errors.h"
#include "equation/formula.h"
#include "equation/proof/ball_map.h"
#include "equation/proof/map_proof.h"
#include "proof_checks.h"
#include "rootfinder/number_text.h"

namespace {

using equation::TMethod;

constexpr std::size_t FieldSize = 9;
constexpr std::size_t HeaderSize = 1 + 4 * FieldSize + 1;

constexpr std::array<double, 16> Lambdas{1,  0.5,  0.25, 0.1,  -0.5, 2,  1.5,  0.9,
                                         -1, 0.01, 0.75, -0.1, 4,    10, 1e-3, -2};

// The ends of the textbook intervals, and ends where the functions of the
// language change: their poles, domains and extrema, and where exp and ch
// leave the double and the long double range.
constexpr std::array<double, 40> Ends{
    // The textbook's.
    0, 1, -1, 0.2, 0.5, 2, 3, 5, 6, 7, 10, -1.5, 1.6, 0.1, 100, -10, 1e-3, 4, 0.50025,
    // Poles, domains and extrema.
    std::numbers::pi / 2, std::numbers::pi, -std::numbers::pi, std::numbers::e, -0.5, 1.5, 8, -2,
    0.7, 0.9, 0.75, 20,
    // Far and near.
    1e6, -1e6, 1e-300, 1e300, 1e-9, 1e-6, 709, -745, 11356};

// Where x0 lies in [a, b], or just beyond it.
constexpr std::array<double, 16> Fractions{0,   1,    0.5,  0.25, 0.75, 0.1,  0.9, 1.0 / 3,
                                           0.8, 0.01, 0.99, -0.5, 1.5,  1e-9, 0.6, 2.0 / 3};

constexpr std::array<double, 8> Tolerances{0.01, 1e-3, 1e-6, 1e-9, 1e-12, 1e-15, 0, 0.1};

double StepUlps(double value, int ulps) {
  for (; ulps > 0; --ulps) {
    value = std::nextafter(value, HUGE_VAL);
  }
  for (; ulps < 0; ++ulps) {
    value = std::nextafter(value, -HUGE_VAL);
  }
  return value;
}

// One value field; its table value as is, moved, or its raw bytes.
template <std::size_t N>
double Field(const std::uint8_t* field, const std::array<double, N>& table, bool& raw) {
  const std::uint8_t tag = field[0];
  raw = tag >> 6 == 3;
  if (raw) {
    double value = 0;
    std::memcpy(&value, field + 1, sizeof value);
    return value;
  }
  const double value = table[(tag & 63U) % N];
  return tag >> 6 == 2 ? StepUlps(value, static_cast<std::int8_t>(field[1]) % 5) : value;
}

std::optional<fuzz::TProofCase> ReadCase(const std::uint8_t* data, const equation::TFormula& phi) {
  bool raw = false;
  fuzz::TProofCase c{phi};
  c.Method = data[0] % 2 == 0 ? TMethod::Simple : TMethod::Relaxation;
  if (c.Method == TMethod::Relaxation) {
    c.Lambda = Field(data + 1, Lambdas, raw);
    if (!std::isfinite(c.Lambda) || c.Lambda == 0) {
      return std::nullopt;
    }
  }
  c.A = Field(data + 1 + FieldSize, Ends, raw);
  c.B = Field(data + 1 + 2 * FieldSize, Ends, raw);
  if (!std::isfinite(c.A) || !std::isfinite(c.B)) {
    return std::nullopt;
  }
  if (c.A > c.B) {
    std::swap(c.A, c.B);
  }
  const double x0 = Field(data + 1 + 3 * FieldSize, Fractions, raw);
  c.X0 = raw ? x0 : static_cast<double>(c.A + (static_cast<long double>(c.B) - c.A) * x0);
  if (!std::isfinite(c.X0)) {
    return std::nullopt;
  }
  c.Tolerance = Tolerances[data[HeaderSize - 1] % Tolerances.size()];
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < HeaderSize) {
    return 0;
  }
  const std::string_view text(reinterpret_cast<const char*>(data + HeaderSize), size - HeaderSize);
  std::optional<equation::TFormula> phi;
  try {
    phi.emplace(equation::TFormula::Read(text, rootfinder::TDecimalSeparator()));
  } catch (const equation::TFormulaError&) {
    return 0;
  }
  std::optional<fuzz::TProofCase> c = ReadCase(data, *phi);
  if (!c) {
    return 0;
  }
  // FNV-1a of the input.
  c->Seed = 14695981039346656037ULL;
  for (std::size_t i = 0; i < size; ++i) {
    c->Seed = (c->Seed ^ data[i]) * 1099511628211ULL;
  }
  const fuzz::TReferee referee(*c);
  const auto g = equation::proof::MakeBallMap(c->Phi, c->Method, c->Lambda);
  const equation::proof::TMapProof proof =
      equation::proof::ProveMap(*g, c->A, c->B, fuzz::FuzzBudget());
  fuzz::CheckMapProof(*c, referee, proof);
  fuzz::CheckRun(*c, referee, proof);
  return 0;
}
