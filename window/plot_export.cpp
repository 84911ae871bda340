#include "window/plot_export.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "plot/picture_bounds.h"
#include "window/file_writing.h"
#include "window/picture_formats.h"

namespace window {

TPictureGeometry::TPictureGeometry(TPlotView& plot, double margin, double resolution)
    : Plot_(plot), Families_(std::in_place, plot) {
  Plot_.PrepareGeometry(margin, resolution);
}

TPictureGeometry::~TPictureGeometry() {
  Families_.reset();
  Plot_.PrepareGeometry(1);
  Plot_.LayOutFor(QSize());
}

namespace {

// The picture's bytes, drawn in memory: the encoders do not all report a
// failed write to their device, and memory does not fail part-way. Empty
// when it could not be drawn, or, with fits, when the layout does not hold
// the run's texts, which *fits then says.
QByteArray DrawPicture(TPlotView& plot, TPictureFormat format, const TPictureSize& size,
                       bool* fits) {
  const QSize layout = PictureLayout(size);
  // Every format is laid out and drawn with the same fonts, so that they
  // all look alike: the SVG needs the families by their real names.
  // Qt's SVG writer also drops the clip to each panel, so what is drawn
  // is cut at the views themselves for it; a long run is reduced to the
  // picture's own pixels, in the vector formats too, which keeps them
  // faithful at the size they are made for.
  const TPictureGeometry geometry(plot, format == TPictureFormat::Svg ? 0 : 1, size.Scale);
  plot.LayOutFor(layout, size.Parts);
  if (fits != nullptr) {
    *fits = plot.TextsFit();
  }
  if (fits == nullptr || *fits) {
    return DrawPictureBytes(plot, format, size, layout);
  }
  return {};
}

// Lays the plot out for a picture as DrawPicture does, answers whether its
// texts fit, and puts the plot back.
bool LaidOutTextsFit(TPlotView& plot, const TPictureSize& size) {
  const TPictureGeometry geometry(plot, 1);
  plot.LayOutFor(PictureLayout(size), size.Parts);
  return plot.TextsFit();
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
    case files::TFileFormat::Gif:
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
  const TPictureGeometry geometry(plot, 1);
  plot.PrepareLayouts(layouts, sizes.empty() ? plot::TPictureParts{} : sizes.front().Parts);
}

std::optional<double> LargestFittingScale(TPlotView& plot, QSize pixels,
                                          const plot::TPictureParts& parts) {
  return LargestScaleWhere([&](double scale) { return PictureFits(plot, {pixels, scale, parts}); });
}

std::optional<double> LargestScaleWhere(const std::function<bool(double scale)>& fits) {
  // In hundredths, halving the span between a scale that fits and one that
  // does not, from the least scale and just past the most: a larger layout
  // holds the texts at least as well as a smaller one, so this finds the
  // largest; whatever it finds fits.
  const auto fitsAt = [&](int hundredths) { return fits(hundredths / 100.0); };
  int low = static_cast<int>(std::lround(plot::MinPictureScale * 100));
  if (!fitsAt(low)) {
    return std::nullopt;
  }
  int high = static_cast<int>(std::lround(plot::MaxPictureScale * 100)) + 1;
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    (fitsAt(middle) ? low : high) = middle;
  }
  return low / 100.0;
}

TPictureSize ChosenPictureSize(const QWidget& plot, const std::optional<QSize>& pixels,
                               double scale, const plot::TPictureParts& parts) {
  return {pixels.value_or(plot.size() * scale), scale, parts};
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
