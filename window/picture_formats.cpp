#include "window/picture_formats.h"

#include <QBuffer>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QScreen>
#include <QSvgGenerator>
#include <vector>

#include "window/svg_text.h"

// Drawing the plot as PNG, SVG or PDF, or as the pixels of a PNG.

namespace window {

namespace {

// Draws the plot laid out at layout over the whole of a device of the given
// size in its own units: magnified by the ratio of the two, which is the
// picture's scale up to rounding.
bool Draw(TPlotView& plot, QPaintDevice* device, QSizeF deviceSize, QSize layout, double scale,
          bool vector) {
  QCPPainter painter;
  if (!painter.begin(device)) {
    return false;
  }
  if (vector) {
    painter.setMode(QCPPainter::pmVectorized);
    // The SVG writer names the painter's font on every group it writes,
    // texts or not: the one the system draws with, there too.
    QFont font = painter.font();
    font.setFamily(QFontInfo(font).family());
    painter.setFont(font);
  }
  painter.setMode(QCPPainter::pmNoCaching);
  // As QCustomPlot's own pictures: magnified lines keep their width, and
  // lines drawn smaller stay one device pixel wide rather than vanish.
  if (scale > 1) {
    painter.setMode(QCPPainter::pmNonCosmetic);
  }
  painter.scale(deviceSize.width() / layout.width(), deviceSize.height() / layout.height());
  plot.toPainter(&painter, layout.width(), layout.height());
  return painter.end();
}

// Qt maps a PNG's quality to zlib's level, 80 to the fastest: a plot's
// picture then takes about a tenth less time to write for a file about a
// tenth larger (73 against 66 KB for the worked example at 1200 x 640).
constexpr int PngQuality = 80;

QImage DrawImage(TPlotView& plot, const TPictureSize& size, QSize layout, int dpi) {
  QImage image(size.Pixels, QImage::Format_RGB32);
  if (image.isNull()) {
    return {};
  }
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  return Draw(plot, &image, QSizeF(size.Pixels), layout, size.Scale, false) ? image : QImage();
}

QByteArray DrawPng(TPlotView& plot, const TPictureSize& size, QSize layout, int dpi) {
  const QImage image = DrawImage(plot, size, layout, dpi);
  if (image.isNull()) {
    return {};
  }
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // Three bytes a pixel, as the file holds them: the encoder then converts
  // no rows of its own.
  return image.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG", PngQuality)
             ? buffer.data()
             : QByteArray();
}

QByteArray DrawSvg(TPlotView& plot, const TPictureSize& size, QSize layout, int dpi) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  // The fonts are measured at the layout's resolution; the generator then
  // gives its width and height in millimetres from it, which for the size
  // to be Pixels CSS pixels (96 to the inch) is scaled to match.
  generator.setResolution(dpi);
  generator.setSize((QSizeF(size.Pixels) * dpi / 96.0).toSize());
  generator.setViewBox(QRect(QPoint(0, 0), size.Pixels));
  generator.setTitle(QStringLiteral("График итераций"));
  const bool drawn = Draw(plot, &generator, QSizeF(size.Pixels), layout, size.Scale, true);
  return drawn ? WithGenericFamily(JoinTextRuns(buffer.data())) : QByteArray();
}

QByteArray DrawPdf(TPlotView& plot, const TPictureSize& size, QSize layout, int dpi) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  bool drawn = false;
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("График итераций"));
    writer.setCreator(QStringLiteral("rootfinder"));
    // A page of Pixels points with no margins, in device units of the
    // layout's resolution, in which the texts measure as they were laid out.
    writer.setResolution(dpi);
    writer.setPageSize(
        QPageSize(QSizeF(size.Pixels), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    drawn = Draw(plot, &writer, QSizeF(size.Pixels) * dpi / 72.0, layout, size.Scale, true);
  }
  return drawn ? buffer.data() : QByteArray();
}

// Qt's SVG writer drops every clip, and QCustomPlot draws a legend's line
// 5 pixels past its symbol for the clip to cut: in an SVG the line would run
// into the text. For as long as this lives the legends' symbols are that
// much narrower and the gap to their texts that much wider, which keeps
// every text where it was and ends the lines where the clip would.
class TUnclippedLegendSymbols {
 public:
  static constexpr int Overrun = 5;

  explicit TUnclippedLegendSymbols(QCustomPlot& plot) {
    for (QCPLayoutElement* element : plot.plotLayout()->elements(true)) {
      if (auto* legend = qobject_cast<QCPLegend*>(element)) {
        Legends_.push_back(legend);
        legend->setIconSize(legend->iconSize() - QSize(Overrun, 0));
        legend->setIconTextPadding(legend->iconTextPadding() + Overrun);
      }
    }
  }
  ~TUnclippedLegendSymbols() {
    for (QCPLegend* legend : Legends_) {
      legend->setIconSize(legend->iconSize() + QSize(Overrun, 0));
      legend->setIconTextPadding(legend->iconTextPadding() - Overrun);
    }
  }
  TUnclippedLegendSymbols(const TUnclippedLegendSymbols&) = delete;
  TUnclippedLegendSymbols& operator=(const TUnclippedLegendSymbols&) = delete;

 private:
  std::vector<QCPLegend*> Legends_;
};

}  // namespace

int LayoutDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
}

QImage DrawPictureImage(TPlotView& plot, const TPictureSize& size, QSize layout) {
  return DrawImage(plot, size, layout, LayoutDpi());
}

QByteArray DrawPictureBytes(TPlotView& plot, TPictureFormat format, const TPictureSize& size,
                            QSize layout) {
  const int dpi = LayoutDpi();
  switch (format) {
    case TPictureFormat::Png:
      return DrawPng(plot, size, layout, dpi);
    case TPictureFormat::Svg: {
      const TUnclippedLegendSymbols symbols(plot);
      return DrawSvg(plot, size, layout, dpi);
    }
    case TPictureFormat::Pdf:
      break;
  }
  return DrawPdf(plot, size, layout, dpi);
}

}  // namespace window
