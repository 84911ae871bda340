#pragma once

#include <qcustomplot.h>
#include <QRect>
#include <QString>
#include <QVector>
#include <vector>

namespace window {

// Where QCustomPlot puts every text of a laid-out plot, measured as it draws
// them: the text elements in their rectangles by their flags, each legend
// entry beside its icon, each axis's label along it (turned on a left axis)
// and its tick labels about their ticks, beautiful powers of ten included.
// Each text item placed by its top left corner, in its panel (the names of
// the iterates). A tick label QCustomPlot leaves out because it would cross the viewport's
// edge is not drawn and not listed.

struct TDrawnText {
  QString Text;
  // What the glyphs cover, in the layout's pixels.
  QRect Box;
  // What the text must stay inside: its text element, its legend entry
  // (within the panel, for a legend inside one), or its axis rect.
  QRect Area;
};

// Every text of the plot as its layout stands (after updateLayout()); the
// tick labels as the axes last generated them.
std::vector<TDrawnText> DrawnTexts(const QCustomPlot& plot);

// The boxes of one axis's tick labels, in the order of its ticks.
std::vector<TDrawnText> TickLabelTexts(const QCPAxis& axis);

}  // namespace window
