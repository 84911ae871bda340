/*
 * Works out the rectangle each text of a laid-out plot covers, without painting anything, by
 * repeating QCustomPlot's own placement arithmetic. DrawnTexts walks the layout elements and then
 * the text items, and pairs each box with the area it has to stay in. For an axis it takes the
 * tick labels from TickLabelTexts and lets AddAxisLabel place the label beyond them. Both size
 * tick labels through TTickMeasure, so the label's distance and the tick boxes rest on the same
 * measurements. Nothing is kept between calls: fonts, paddings and ticks are read from the plot
 * each time.
 */
#include "window/plot_texts.h"

#include <QFontMetrics>
#include <algorithm>

namespace window {

namespace {

// QCustomPlot measures tick labels a twentieth of a point larger, against
// rounding in QFontMetrics at whole point sizes.
QFont TickFont(const QCPAxis& axis) {
  QFont font = axis.tickLabelFont();
  // A font sized in pixels reports a point size of -1 and is left as it is.
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() + 0.05);
  }
  return font;
}

// How an axis measures its tick labels: in its font, and powers of ten with
// their exponents in a smaller one.
class TTickMeasure {
 public:
  explicit TTickMeasure(const QCPAxis& axis)
      : Format_(axis.numberFormat()),
        Powers_(Format_.contains(u'b') && (Format_.startsWith(u'e') || Format_.startsWith(u'g'))),
        Log_(axis.scaleType() == QCPAxis::stLogarithmic),
        Base_(TickFont(axis)),
        Exponent_(SmallFont(TickFont(axis))) {}

  // Gives the size of one label. With format "gbc" on a linear axis, "2.5e-03" splits at the "e"
  // into the base "2.5×10" and the exponent "-3"; their widths are added with 2 pixels more, and
  // the height is the base's alone.
  [[nodiscard]] QSize Size(const QString& label) const {
    const qsizetype e = Powers_ ? label.indexOf(u'e') : -1;
    if (e < 0) {
      return Base_.boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignHCenter, label).size();
    }
    // A power of ten: its base, then its exponent in a smaller font.
    QString base = label.left(e);
    // A logarithmic axis drops a mantissa of 1: "1e-05" is measured as "10" with "-5", where a
    // linear axis keeps "1·10".
    if (Log_ && base == QLatin1String("1")) {
      base = QStringLiteral("10");
    } else {
      base += (Format_.contains(u'c') ? QChar(215) : QChar(183)) + QStringLiteral("10");
    }
    QString exponent = label.mid(e + 1);
    // Leading zeros go while a sign and one digit remain, so "+05" becomes "+5" and "+00" stops at
    // "+0"; the plus sign is dropped afterwards.
    while (exponent.length() > 2 && exponent.at(1) == u'0') {
      exponent.remove(1, 1);
    }
    if (!exponent.isEmpty() && exponent.at(0) == u'+') {
      exponent.remove(0, 1);
    }
    const QRect baseBounds = Base_.boundingRect(0, 0, 0, 0, Qt::TextDontClip, base);
    const QRect exponentBounds = Exponent_.boundingRect(0, 0, 0, 0, Qt::TextDontClip, exponent);
    return {baseBounds.width() + exponentBounds.width() + 2, baseBounds.height()};
  }

 private:
  static QFont SmallFont(QFont font) {
    // pointSize() is -1 for a font set in pixels, so the size is scaled in whichever unit the font
    // uses. The result is cut to a whole number: 10 points give 7.
    if (font.pointSize() > 0) {
      font.setPointSize(static_cast<int>(font.pointSize() * 0.75));
    } else {
      font.setPixelSize(static_cast<int>(font.pixelSize() * 0.75));
    }
    return font;
  }

  // Declared before Powers_, whose initializer reads it; members are initialized in the order of
  // their declaration.
  QString Format_;
  bool Powers_;
  bool Log_;
  QFontMetrics Base_;
  QFontMetrics Exponent_;
};

// The axis's label drawn along it, at its distance past the ticks and their
// labels.
void AddAxisLabel(const QCPAxis& axis, std::vector<TDrawnText>& texts) {
  const QString label = axis.label();
  if (label.isEmpty()) {
    return;
  }
  const QRect inner = axis.axisRect()->rect();
  // The distance grows outwards from the axis rect. With no offset, ticks 5 pixels out, a tick
  // label padding of 3, a largest label of 14 and a label padding of 4, it comes to 26.
  int distance = axis.offset() + std::max({0, axis.tickLengthOut(), axis.subTickLengthOut()});
  const QVector<QString> ticks = axis.tickVectorLabels();
  if (axis.tickLabels() && !ticks.isEmpty()) {
    int largest = 0;
    const TTickMeasure measure(axis);
    // Every tick label counts here, also those TickLabelTexts leaves out at the viewport's edge.
    for (const QString& tick : ticks) {
      const QSize size = measure.Size(tick);
      largest =
          std::max(largest, axis.orientation() == Qt::Horizontal ? size.height() : size.width());
    }
    distance += axis.tickLabelPadding() + largest;
  }
  distance += axis.labelPadding();
  const QFontMetrics metrics(axis.labelFont());
  const int height = metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip, label).height();
  const int flags = Qt::TextDontClip | Qt::AlignCenter;
  QRect box;
  switch (axis.axisType()) {
    case QCPAxis::atLeft: {
      // Drawn turned a quarter to the left, from the lower end upwards.
      const QRect along = metrics.boundingRect(QRect(0, 0, inner.height(), height), flags, label);
      const int x = inner.left() - distance - height;
      const int y = inner.bottom();
      // A quarter turn to the left maps a point (u, v) of the unturned text to (x + v, y - u), so
      // width and height change places. With x 20, y 300 and an unturned box at (100, 0) of 80 by
      // 14, the turned one starts at (20, 120) and is 14 by 80.
      box = QRect(x + along.top(), y - along.left() - along.width(), along.height(), along.width());
      break;
    }
    case QCPAxis::atBottom:
      box = metrics.boundingRect(
          QRect(inner.left(), inner.bottom() + distance, inner.width(), height), flags, label);
      break;
    case QCPAxis::atRight:
    case QCPAxis::atTop:
      // The plot shows no axes there.
      return;
  }
  texts.push_back({label, box, axis.axisRect()->outerRect()});
}

}  // namespace

std::vector<TDrawnText> TickLabelTexts(const QCPAxis& axis) {
  std::vector<TDrawnText> texts;
  if (!axis.visible() || !axis.tickLabels() || axis.tickLabelSide() != QCPAxis::lsOutside) {
    return texts;
  }
  const QRect inner = axis.axisRect()->rect();
  const QRect viewport = axis.parentPlot()->viewport();
  const QVector<double> ticks = axis.tickVector();
  const QVector<QString> labels = axis.tickVectorLabels();
  const int distance = std::max(axis.tickLengthOut(), axis.subTickLengthOut()) +
                       axis.tickLabelPadding() + axis.offset();
  // Guards the indexing below should the two vectors differ in length.
  const qsizetype count = std::min(ticks.size(), labels.size());
  const TTickMeasure measure(axis);
  for (qsizetype i = 0; i < count; ++i) {
    if (labels[i].isEmpty()) {
      continue;
    }
    const double position = axis.coordToPixel(ticks[i]);
    const QSize size = measure.Size(labels[i]);
    QPointF corner;
    bool omitted = false;
    if (axis.orientation() == Qt::Horizontal) {
      // Centred under its tick, the offset truncated as QCustomPlot does.
      corner = QPointF(position + static_cast<int>(-size.width() / 2.0), inner.bottom() + distance);
      // Only the direction along the axis decides: a label that leaves the viewport across the
      // axis is still listed.
      omitted = corner.x() + size.width() > viewport.right() || corner.x() < viewport.left();
    } else {
      // Right-aligned left of the axis, centred on its tick.
      corner = QPointF(inner.left() - distance - size.width(),
                       position + static_cast<int>(-size.height() / 2.0));
      omitted = corner.y() + size.height() > viewport.bottom() || corner.y() < viewport.top();
    }
    if (omitted) {
      continue;
    }
    // The box is widened outwards to whole pixels, so it never comes out smaller than the measured
    // label.
    texts.push_back(
        {labels[i], QRectF(corner, QSizeF(size)).toAlignedRect(), axis.axisRect()->outerRect()});
  }
  return texts;
}

std::vector<TDrawnText> DrawnTexts(const QCustomPlot& plot) {
  std::vector<TDrawnText> texts;
  // The recursive list also reaches the legends inset in the panels, and it may hold null for
  // empty cells.
  for (QCPLayoutElement* element : plot.plotLayout()->elements(true)) {
    if (element == nullptr || !element->realVisibility()) {
      continue;
    }
    if (auto* text = qobject_cast<QCPTextElement*>(element)) {
      if (!text->text().isEmpty()) {
        const QRect box =
            QFontMetrics(text->font()).boundingRect(text->rect(), text->textFlags(), text->text());
        texts.push_back({text->text(), box, text->outerRect()});
      }
    } else if (auto* item = qobject_cast<QCPPlottableLegendItem*>(element)) {
      const QCPLegend* legend = item->parentLegend();
      const QString name = item->plottable()->name();
      const QFontMetrics metrics(item->font());
      const QSize icon = legend->iconSize();
      const QRect measured = metrics.boundingRect(0, 0, 0, icon.height(), Qt::TextDontClip, name);
      // The name starts past the icon: an entry at x 200 with an icon 32 wide and a padding of 7
      // has its text at 239. The rectangle is as tall as the taller of the two.
      const QRect drawn(item->rect().x() + icon.width() + legend->iconTextPadding(),
                        item->rect().y(), measured.width(),
                        std::max(measured.height(), icon.height()));
      QRect area = item->outerRect();
      // A legend inside a panel stays within the panel's data area.
      for (const QCPAxisRect* rect : plot.axisRects()) {
        // The inset layout a legend belongs to tells its panel; a legend outside the panels
        // matches none and keeps its entry's outer rectangle.
        if (legend->layout() == rect->insetLayout()) {
          area = area.intersected(rect->rect());
        }
      }
      texts.push_back({name, metrics.boundingRect(drawn, Qt::TextDontClip, name), area});
    } else if (auto* rect = qobject_cast<QCPAxisRect*>(element)) {
      for (QCPAxis* axis : rect->axes()) {
        // AddAxisLabel does not check visibility itself, so a hidden axis has to be skipped here.
        if (!axis->visible()) {
          continue;
        }
        const std::vector<TDrawnText> ticks = TickLabelTexts(*axis);
        texts.insert(texts.end(), ticks.begin(), ticks.end());
        AddAxisLabel(*axis, texts);
      }
    }
  }
  // Texts placed by their top left corner: the iterates' names.
  for (int i = 0; i < plot.itemCount(); ++i) {
    auto* item = qobject_cast<QCPItemText*>(plot.item(i));
    if (item == nullptr || !item->realVisibility() || item->text().isEmpty()) {
      continue;
    }
    const QRect measured =
        QFontMetrics(item->font())
            .boundingRect(0, 0, 0, 0, Qt::TextDontClip | item->textAlignment(), item->text());
    // Only the measured size is used: centred text measured in an empty rectangle starts left of
    // zero, while the item's position is already its top left corner.
    const QRect box(item->position->pixelPosition().toPoint(), measured.size());
    const QCPAxisRect* panel = item->clipAxisRect();
    texts.push_back({item->text(), box, panel != nullptr ? panel->outerRect() : plot.viewport()});
  }
  return texts;
}

}  // namespace window
