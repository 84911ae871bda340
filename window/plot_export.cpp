#include "window/plot_export.h"

#include <QBuffer>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QScreen>
#include <QSvgGenerator>
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "plot/picture_bounds.h"
#include "window/file_writing.h"
#include "window/svg_text.h"

namespace window {

namespace {

// The resolution QFontMetrics measures text at when no device is given,
// which is how QCustomPlot lays out its texts: the primary screen's logical
// one. Every picture is drawn at it, so that the texts are as large against
// the layout as they were measured.
int LayoutDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
}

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

// The fonts of the plot named by the families the system actually draws
// them with, for as long as this lives. The SVG writer names the family a
// font asks for; the plot window's fonts come from the main window's form
// font, which no system has under that name and which is drawn with another.
class TResolvedFamilies {
 public:
  explicit TResolvedFamilies(QCustomPlot& plot) {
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
        Resolve(item, &QCPAbstractLegendItem::selectedFont,
                &QCPAbstractLegendItem::setSelectedFont);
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
  ~TResolvedFamilies() {
    for (auto restore = Restore_.rbegin(); restore != Restore_.rend(); ++restore) {
      (*restore)();
    }
  }
  TResolvedFamilies(const TResolvedFamilies&) = delete;
  TResolvedFamilies& operator=(const TResolvedFamilies&) = delete;

 private:
  template <typename T>
  void Resolve(T* object, QFont (T::*get)() const, void (T::*set)(const QFont&)) {
    const QFont font = (object->*get)();
    QFont resolved = font;
    resolved.setFamily(QFontInfo(font).family());
    (object->*set)(resolved);
    Restore_.emplace_back([object, set, font] { (object->*set)(font); });
  }

  std::vector<std::function<void()>> Restore_;
};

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

QByteArray DrawPng(TPlotView& plot, const TPictureSize& size, QSize layout, int dpi) {
  QImage image(size.Pixels, QImage::Format_RGB32);
  if (image.isNull()) {
    return {};
  }
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  if (!Draw(plot, &image, QSizeF(size.Pixels), layout, size.Scale, false)) {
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

// The picture's bytes in the format, drawn in memory.
QByteArray DrawIn(TPlotView& plot, TPictureFormat format, const TPictureSize& size, QSize layout) {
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

// The picture's bytes, drawn in memory: the encoders do not all report a
// failed write to their device, and memory does not fail part-way. Empty
// when it could not be drawn, or, with fits, when the layout does not hold
// the run's texts, which *fits then says.
QByteArray DrawPicture(TPlotView& plot, TPictureFormat format, const TPictureSize& size,
                       bool* fits) {
  const QSize layout = PictureLayout(size);
  QByteArray picture;
  {
    // Every format is laid out and drawn with the same fonts, so that they
    // all look alike: the SVG needs the families by their real names.
    const TResolvedFamilies families(plot);
    // Qt's SVG writer also drops the clip to each panel, so what is drawn
    // is cut at the views themselves for it; a long run is reduced to the
    // picture's own pixels, in the vector formats too, which keeps them
    // faithful at the size they are made for.
    plot.PrepareGeometry(format == TPictureFormat::Svg ? 0 : 1, size.Scale);
    plot.LayOutFor(layout);
    if (fits != nullptr) {
      *fits = plot.TextsFit();
    }
    if (fits == nullptr || *fits) {
      picture = DrawIn(plot, format, size, layout);
    }
  }
  // Back to the screen's fonts, layout and cut.
  plot.PrepareGeometry(1);
  plot.LayOutFor(QSize());
  return picture;
}

// Lays the plot out for a picture as DrawPicture does, answers whether its
// texts fit, and puts the plot back.
bool LaidOutTextsFit(TPlotView& plot, const TPictureSize& size) {
  bool fits = false;
  {
    const TResolvedFamilies families(plot);
    plot.PrepareGeometry(1);
    plot.LayOutFor(PictureLayout(size));
    fits = plot.TextsFit();
  }
  plot.PrepareGeometry(1);
  plot.LayOutFor(QSize());
  return fits;
}

}  // namespace

std::optional<TPictureFormat> PictureFormatOf(files::TFileFormat format) {
  switch (format) {
    case files::TFileFormat::Png:
      return TPictureFormat::Png;
    case files::TFileFormat::Svg:
      return TPictureFormat::Svg;
    case files::TFileFormat::Pdf:
      return TPictureFormat::Pdf;
    case files::TFileFormat::Csv:
      break;
  }
  return std::nullopt;
}

QSize PictureLayout(const TPictureSize& size) {
  return {static_cast<int>(plot::LayoutSide(size.Pixels.width(), size.Scale)),
          static_cast<int>(plot::LayoutSide(size.Pixels.height(), size.Scale))};
}

QString CheckPictureSize(const TPictureSize& size) {
  const auto within = [](int pixels) {
    return pixels >= plot::MinPictureSide && pixels <= plot::MaxPictureSide;
  };
  if (!within(size.Pixels.width()) || !within(size.Pixels.height())) {
    return QStringLiteral("размер картинки %1×%2 вне допустимого: от %3 до %4 по каждой стороне")
        .arg(size.Pixels.width())
        .arg(size.Pixels.height())
        .arg(plot::MinPictureSide)
        .arg(plot::MaxPictureSide);
  }
  // Written so that NaN fails too.
  if (!(size.Scale >= plot::MinPictureScale && size.Scale <= plot::MaxPictureScale)) {
    return QStringLiteral("масштаб %1 вне допустимого: от %2 до %3")
        .arg(size.Scale)
        .arg(plot::MinPictureScale)
        .arg(plot::MaxPictureScale);
  }
  const QSize layout = PictureLayout(size);
  if (layout.width() < plot::MinLayoutWidth || layout.height() < plot::MinLayoutHeight) {
    return QStringLiteral(
               "картинка %1×%2 в масштабе %3 слишком мала: размер, делённый на масштаб, "
               "должен быть не меньше %4×%5")
        .arg(size.Pixels.width())
        .arg(size.Pixels.height())
        .arg(size.Scale)
        .arg(plot::MinLayoutWidth)
        .arg(plot::MinLayoutHeight);
  }
  return {};
}

bool PictureFits(TPlotView& plot, const TPictureSize& size) {
  return CheckPictureSize(size).isEmpty() && LaidOutTextsFit(plot, size);
}

void PreparePictureFits(TPlotView& plot, std::span<const TPictureSize> sizes) {
  std::vector<QSize> layouts;
  for (const TPictureSize& size : sizes) {
    if (CheckPictureSize(size).isEmpty()) {
      layouts.push_back(PictureLayout(size));
    }
  }
  // Laid out as LaidOutTextsFit lays it out, and put back the same way.
  {
    const TResolvedFamilies families(plot);
    plot.PrepareGeometry(1);
    plot.PrepareLayouts(layouts);
  }
  plot.PrepareGeometry(1);
  plot.LayOutFor(QSize());
}

std::optional<double> LargestFittingScale(TPlotView& plot, QSize pixels) {
  // In hundredths, halving the span between a scale that fits and one that
  // does not, from the least scale and just past the most: a larger layout
  // holds the texts at least as well as a smaller one, so this finds the
  // largest; whatever it finds fits.
  const auto fits = [&](int hundredths) { return PictureFits(plot, {pixels, hundredths / 100.0}); };
  int low = static_cast<int>(std::lround(plot::MinPictureScale * 100));
  if (!fits(low)) {
    return std::nullopt;
  }
  int high = static_cast<int>(std::lround(plot::MaxPictureScale * 100)) + 1;
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    (fits(middle) ? low : high) = middle;
  }
  return low / 100.0;
}

TPictureSize ChosenPictureSize(const QWidget& plot, const std::optional<QSize>& pixels,
                               double scale) {
  return {pixels.value_or(plot.size() * scale), scale};
}

QString SavePlotPicture(TPlotView& plot, const std::string& path, TPictureFormat format,
                        const TPictureSize& size) {
  return SavePlotPicture(plot, path, format, size, nullptr);
}

QString SavePlotPicture(TPlotView& plot, const std::string& path, TPictureFormat format,
                        const TPictureSize& size, bool* fits) {
  if (QString reason = CheckPictureSize(size); !reason.isEmpty()) {
    return reason;
  }
  const QByteArray picture = DrawPicture(plot, format, size, fits);
  if (fits != nullptr && !*fits) {
    return {};
  }
  if (picture.isEmpty()) {
    return QStringLiteral("картинку не удалось нарисовать");
  }
  return WriteWholeFile(
      path, std::string_view(picture.constData(), static_cast<std::size_t>(picture.size())));
}

}  // namespace window
