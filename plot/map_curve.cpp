#include <algorithm>
#include <cmath>
#include <cstddef>

#include "plot/map_plot.h"
#include "rootfinder/errors.h"

// The curve of the user's map on the cobweb diagram: sampled point by point
// as the run's steps evaluate it, refined where it is steep, broken at its
// poles and where it is not defined, and cut at the box.

namespace plot {

namespace {

// A sampled point; one that is not Valid breaks the line.
struct TSample {
  double X = 0;
  double Y = 0;
  bool Valid = false;
};

TSample Sample(const TMap& map, double x) {
  try {
    const double y = map(x);
    if (std::isfinite(y)) {
      return {x, y, true};
    }
  } catch (const rootfinder::TComputeError&) {
    // The map is not defined here: the line breaks.
  }
  return {x, 0, false};
}

// Halvings of a sampling step before a jump that stays large counts as a
// break: a continuous piece closes its jump long before, a pole never does.
constexpr int MaxDepth = 30;
// Evaluations the refinement may add per sample, so that a map that jumps
// everywhere (sin(1/x) near 0) costs a bounded time.
constexpr int ExtraPerSample = 20;

// The samples of the curve in order of x, with breaks, refined between
// neighbours whose values differ by a large part of the box's height.
class TSampler {
 public:
  TSampler(const TMap& map, const TBox& box, int samples)
      : Map_(map), Box_(box), Budget_(ExtraPerSample * samples) {}

  void Add(const TSample& sample) {
    if (!Points_.empty() && Points_.back().Valid && sample.Valid) {
      Between(Points_.back(), sample, 0);
    }
    Points_.push_back(sample);
  }

  [[nodiscard]] const std::vector<TSample>& Points() const { return Points_; }

 private:
  // Appends what lies strictly between a and b: the samples that refine a
  // large jump, and a break where the jump stays large.
  void Between(const TSample& a, const TSample& b, int depth) {
    const double height = Box_.Y.Upper - Box_.Y.Lower;
    if (!(std::fabs(b.Y - a.Y) > height / 2)) {
      return;
    }
    // Both beyond the same edge: nothing of it is drawn, and no refining
    // can change that.
    if ((a.Y > Box_.Y.Upper && b.Y > Box_.Y.Upper) || (a.Y < Box_.Y.Lower && b.Y < Box_.Y.Lower)) {
      return;
    }
    const double x = a.X / 2 + b.X / 2;
    if (depth >= MaxDepth || Budget_ <= 0 || !(x > a.X && x < b.X)) {
      Points_.push_back({x, 0, false});
      return;
    }
    --Budget_;
    const TSample middle = Sample(Map_, x);
    if (!middle.Valid) {
      Points_.push_back(middle);
      return;
    }
    Between(a, middle, depth + 1);
    Points_.push_back(middle);
    Between(middle, b, depth + 1);
  }

  const TMap& Map_;
  const TBox& Box_;
  int Budget_;
  std::vector<TSample> Points_;
};

// The polylines of the samples, each segment cut to the box's y range.
class TBrancher {
 public:
  explicit TBrancher(const TBox& box) : Box_(box) {}

  void Segment(const TSample& p, const TSample& q) {
    const TRange& y = Box_.Y;
    if ((p.Y > y.Upper && q.Y > y.Upper) || (p.Y < y.Lower && q.Y < y.Lower)) {
      End();
      return;
    }
    // The part of the segment, p + t (q - p) for t in [enter, exit], whose
    // y lies in the box.
    const long double dy = static_cast<long double>(q.Y) - p.Y;
    long double enter = 0;
    long double exit = 1;
    if (dy != 0) {
      long double t1 = (y.Lower - static_cast<long double>(p.Y)) / dy;
      long double t2 = (y.Upper - static_cast<long double>(p.Y)) / dy;
      if (t1 > t2) {
        std::swap(t1, t2);
      }
      enter = std::max(enter, t1);
      exit = std::min(exit, t2);
    }
    if (!(enter <= exit)) {
      End();
      return;
    }
    if (enter > 0 || Current_.empty()) {
      End();
      Current_.push_back(At(p, q, enter));
    }
    Current_.push_back(At(p, q, exit));
    if (exit < 1) {
      End();
    }
  }

  void End() {
    if (Current_.size() >= 2) {
      Branches_.push_back(std::move(Current_));
    }
    Current_.clear();
  }

  std::vector<std::vector<TPoint>> Take() {
    End();
    return std::move(Branches_);
  }

 private:
  // The point at t on the segment: an end itself, exactly, or the crossing
  // of an edge, kept inside the box against rounding.
  [[nodiscard]] TPoint At(const TSample& p, const TSample& q, long double t) const {
    if (t <= 0) {
      return {p.X, p.Y};
    }
    if (t >= 1) {
      return {q.X, q.Y};
    }
    const auto x = static_cast<double>(p.X + t * (static_cast<long double>(q.X) - p.X));
    const auto y = static_cast<double>(p.Y + t * (static_cast<long double>(q.Y) - p.Y));
    return {std::clamp(x, p.X, q.X), std::clamp(y, Box_.Y.Lower, Box_.Y.Upper)};
  }

  const TBox& Box_;
  std::vector<TPoint> Current_;
  std::vector<std::vector<TPoint>> Branches_;
};

}  // namespace

std::vector<std::vector<TPoint>> MapBranches(const TMap& map, const TBox& box, int samples) {
  samples = std::max(samples, 2);
  const bool drawable = std::isfinite(box.X.Lower) && std::isfinite(box.X.Upper) &&
                        std::isfinite(box.Y.Lower) && std::isfinite(box.Y.Upper) &&
                        box.X.Lower < box.X.Upper && box.Y.Lower < box.Y.Upper;
  if (!drawable) {
    return {};
  }
  TSampler sampler(map, box, samples);
  for (int i = 0; i <= samples; ++i) {
    const double t = static_cast<double>(i) / samples;
    // Two finite products: the box's width itself may exceed the double range.
    sampler.Add(Sample(map, i == samples ? box.X.Upper : box.X.Lower * (1 - t) + box.X.Upper * t));
  }
  TBrancher brancher(box);
  const std::vector<TSample>& points = sampler.Points();
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    if (points[i].Valid && points[i + 1].Valid) {
      brancher.Segment(points[i], points[i + 1]);
    } else {
      brancher.End();
    }
  }
  return brancher.Take();
}

}  // namespace plot
