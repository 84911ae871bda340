#pragma once

// The plot fuzzer's input: a run, then views as the mouse asks for them, all
// read from one stream of fuzzed bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "plot/geometry.h"
#include "plot/reduce.h"
#include "rootfinder/iteration.h"

namespace fuzz {

class TReader {
 public:
  explicit TReader(std::span<const std::uint8_t> data) : Data_(data) {}

  [[nodiscard]] bool Empty() const { return Data_.empty(); }

  std::uint8_t Byte() {
    if (Data_.empty()) {
      return 0;
    }
    const std::uint8_t byte = Data_.front();
    Data_ = Data_.subspan(1);
    return byte;
  }

  // Any double: half of the tags take eight bytes as they are, a quarter a
  // table value, a quarter a table value moved by -4..4 ulps.
  double Value();

  // A double a run can hold: a field's text reads as a finite number, and
  // the solver fails rather than make an infinite iterate.
  double FiniteValue();

 private:
  double Pick();

  std::span<const std::uint8_t> Data_;
};

struct TRun {
  rootfinder::TIterationInput Input;
  std::vector<rootfinder::TIterationStep> Steps;
};

// Either the solver's steps for four fuzzed fields, or steps made up from
// fuzzed iterates.
TRun ReadRun(TReader& in);

// A view the mouse could ask for, from the last one: any two doubles; the
// last view dragged by a double or by a fraction of its width, or zoomed by
// a factor about a point, with the plotting library's own arithmetic (on a
// logarithmic axis a drag multiplies and a zoom raises to a power); or the
// last view itself.
plot::TRange ReadRange(TReader& in, const plot::TRange& last, bool logarithmic);

// The minimum span a clamp of a linear view is asked for.
double ReadMinSpan(TReader& in);

// The samples per branch of the curve: the window's, or a few.
int ReadSamples(TReader& in);

// The pixel grid a panel of the given views is drawn on: the window's
// panel at one or two device pixels per pixel, a few pixels, or any sizes
// and pad at all.
plot::TPixelGrid ReadGrid(TReader& in, const plot::TRange& x, const plot::TRange& y,
                          bool logarithmic);

}  // namespace fuzz
