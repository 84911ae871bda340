#pragma once

#include <QFont>
#include <functional>
#include <vector>

class QCustomPlot;

namespace window {

// The fonts of the plot named by the families the system actually draws
// them with, for as long as this lives. The SVG writer names the family a
// font asks for; the plot window's fonts come from the main window's form
// font, which no system has under that name and which is drawn with another.
class TResolvedFamilies {
 public:
  explicit TResolvedFamilies(QCustomPlot& plot);
  ~TResolvedFamilies();
  TResolvedFamilies(const TResolvedFamilies&) = delete;
  TResolvedFamilies& operator=(const TResolvedFamilies&) = delete;

 private:
  template <typename T>
  void Resolve(T* object, QFont (T::*get)() const, void (T::*set)(const QFont&));

  std::vector<std::function<void()>> Restore_;
};

}  // namespace window
