#pragma once

#include <QRect>
#include <QString>

class QAccessibleInterface;
class QWidget;

namespace window {

// A widget that paints a chart of several panels side by side, and tells
// each panel's title and place.
class TChartPanels {
 public:
  [[nodiscard]] virtual int PanelCount() const = 0;
  // The panel's title, as it reads.
  [[nodiscard]] virtual QString PanelTitle(int panel) const = 0;
  // Where the panel is drawn with its title, in the widget's coordinates.
  [[nodiscard]] virtual QRect PanelRect(int panel) const = 0;

 protected:
  TChartPanels() = default;
  ~TChartPanels() = default;
  TChartPanels(const TChartPanels&) = default;
  TChartPanels& operator=(const TChartPanels&) = default;
};

// What a screen reader learns of such a chart: one widget paints every
// panel, so its accessible interface gives it a child of its own for each,
// left to right, a chart named by its title and placed where it is drawn.
// panels is the widget itself, seen through the interface above; the
// interface is for QAccessible::installFactory to return.
QAccessibleInterface* NewChartAccessible(QWidget& chart, const TChartPanels& panels);

}  // namespace window
