#include "window/resolved_fonts.h"

#include <qcustomplot.h>
#include <QFontInfo>
#include <utility>

namespace window {

namespace {

// A legend's items with their fonts. A legend is a grid, and a legend laid
// out in rows (below its panel) has cells its last row leaves empty: its
// item() is null for those, and itemCount() counts them all the same.
std::vector<std::pair<QCPAbstractLegendItem*, QFont>> ItemFonts(QCPLegend& legend) {
  std::vector<std::pair<QCPAbstractLegendItem*, QFont>> items;
  for (int i = 0; i < legend.itemCount(); ++i) {
    if (QCPAbstractLegendItem* item = legend.item(i)) {
      items.emplace_back(item, item->font());
    }
  }
  return items;
}

}  // namespace

template <typename T>
void TResolvedFamilies::Resolve(T* object, QFont (T::*get)() const, void (T::*set)(const QFont&)) {
  const QFont font = (object->*get)();
  QFont resolved = font;
  resolved.setFamily(QFontInfo(font).family());
  (object->*set)(resolved);
  Restore_.emplace_back([object, set, font] { (object->*set)(font); });
}

TResolvedFamilies::TResolvedFamilies(QCustomPlot& plot) {
  for (QCPAxisRect* rect : plot.axisRects()) {
    for (QCPAxis* axis : rect->axes()) {
      Resolve(axis, &QCPAxis::labelFont, &QCPAxis::setLabelFont);
      Resolve(axis, &QCPAxis::selectedLabelFont, &QCPAxis::setSelectedLabelFont);
      Resolve(axis, &QCPAxis::tickLabelFont, &QCPAxis::setTickLabelFont);
      Resolve(axis, &QCPAxis::selectedTickLabelFont, &QCPAxis::setSelectedTickLabelFont);
    }
  }
  // A legend's font goes to its items when set, so the items' own fonts
  // are kept before, and put back after, the legend's.
  std::vector<QCPLegend*> legends;
  for (QCPLayoutElement* element : plot.plotLayout()->elements(true)) {
    // The empty cells of a grid are listed too, as null.
    if (element == nullptr) {
      continue;
    }
    if (auto* text = qobject_cast<QCPTextElement*>(element)) {
      Resolve(text, &QCPTextElement::font, &QCPTextElement::setFont);
      Resolve(text, &QCPTextElement::selectedFont, &QCPTextElement::setSelectedFont);
    } else if (auto* item = qobject_cast<QCPAbstractLegendItem*>(element)) {
      Resolve(item, &QCPAbstractLegendItem::font, &QCPAbstractLegendItem::setFont);
      Resolve(item, &QCPAbstractLegendItem::selectedFont, &QCPAbstractLegendItem::setSelectedFont);
    } else if (auto* legend = qobject_cast<QCPLegend*>(element)) {
      legends.push_back(legend);
    }
  }
  for (QCPLegend* legend : legends) {
    // Its items' fonts, as resolved above, stay.
    const std::vector<std::pair<QCPAbstractLegendItem*, QFont>> items = ItemFonts(*legend);
    Resolve(legend, &QCPLegend::font, &QCPLegend::setFont);
    for (const auto& [item, font] : items) {
      item->setFont(font);
    }
    Resolve(legend, &QCPLegend::selectedFont, &QCPLegend::setSelectedFont);
  }
}

TResolvedFamilies::~TResolvedFamilies() {
  for (auto restore = Restore_.rbegin(); restore != Restore_.rend(); ++restore) {
    (*restore)();
  }
}

}  // namespace window
