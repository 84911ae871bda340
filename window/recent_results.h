#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <list>
#include <utility>

namespace window {

// The last few results of a costly computation, each kept with the numbers
// it was computed from: asked again for the same numbers, it gives the
// result it kept instead of computing it anew. The plot keeps so what it
// reduced a long path or series to for each pixel grid: the save dialog lays
// the plot out at each picture's size and then at the screen's again, and
// each of those layouts would otherwise reduce the whole run once more.
// Numbers are the same when their bits are: a NaN among them matches
// another NaN of the same bits, and 0 does not match -0, so a kept result is
// only ever given for exactly the numbers it was computed from.
template <std::size_t KeySize, class TValue>
class TRecentResults {
 public:
  using TKey = std::array<double, KeySize>;

  explicit TRecentResults(std::size_t capacity) : Capacity_(capacity < 1 ? 1 : capacity) {}

  // The result for key: the kept one, or compute()'s, which is then kept in
  // place of the one asked for longest ago when there is no room. The
  // reference holds until the next Get or Clear.
  template <class TCompute>
  const TValue& Get(const TKey& key, TCompute&& compute) {
    for (auto entry = Entries_.begin(); entry != Entries_.end(); ++entry) {
      if (Same(entry->first, key)) {
        Entries_.splice(Entries_.begin(), Entries_, entry);
        return Entries_.front().second;
      }
    }
    Entries_.emplace_front(key, compute());
    if (Entries_.size() > Capacity_) {
      Entries_.pop_back();
    }
    return Entries_.front().second;
  }

  // Whether a result is kept for key.
  [[nodiscard]] bool Contains(const TKey& key) const {
    return std::any_of(Entries_.begin(), Entries_.end(),
                       [&](const auto& entry) { return Same(entry.first, key); });
  }

  // Keeps value as the result for key, computed elsewhere.
  void Put(const TKey& key, TValue value) {
    Get(key, [&value] { return std::move(value); });
  }

  // Forgets every result, as when what they were computed from has changed.
  void Clear() { Entries_.clear(); }

  [[nodiscard]] std::size_t Size() const { return Entries_.size(); }

 private:
  static bool Same(const TKey& a, const TKey& b) {
    for (std::size_t i = 0; i < KeySize; ++i) {
      if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) {
        return false;
      }
    }
    return true;
  }

  std::size_t Capacity_;
  std::list<std::pair<TKey, TValue>> Entries_;
};

}  // namespace window
