#pragma once

// What the plot's reductions share between the shown run and the pins
// (plot_view_reduction.cpp, plot_view_pins.cpp): a result made at once but
// kept as those made on threads are, and how much of a layout's key its
// reduction is made from.

#include <cstddef>
#include <future>
#include <utility>

namespace window {

// A result computed here and now, kept as the results computed on threads are.
template <class T>
std::shared_future<T> Ready(T value) {
  std::promise<T> promise;
  promise.set_value(std::move(value));
  return promise.get_future().share();
}

// What a layout's reduction is made from: the first numbers of its key. The
// path's key begins with the steps and the box, the deviations' with the
// steps, the views and the cut; the rest is the pixel grid.
inline constexpr std::size_t PathReduced = 5;
inline constexpr std::size_t DeviationsReduced = 6;

}  // namespace window
