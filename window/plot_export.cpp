#include "window/plot_export.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <string_view>

#include "files/replace_file.h"
#include "rootfinder/run_table.h"

namespace {

// Draws the plot onto a vector device over the whole of size.
bool DrawVector(TPlotView& plot, QPaintDevice* device, QSize size) {
  QCPPainter painter;
  if (!painter.begin(device)) {
    return false;
  }
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  plot.toPainter(&painter, size.width(), size.height());
  return painter.end();
}

// The picture's bytes, drawn in memory: the encoders do not all report a
// failed write to their device, and memory does not fail part-way. Empty
// when it could not be drawn.
QByteArray DrawPicture(TPlotView& plot, files::TFileFormat format, QSize size) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  plot.UpdateGeometry();
  bool drawn = false;
  switch (format) {
    case files::TFileFormat::Png: {
      const QImage image = plot.toPixmap(size.width(), size.height()).toImage();
      drawn = !image.isNull() && image.save(&buffer, "PNG");
      break;
    }
    case files::TFileFormat::Svg: {
      // Qt's SVG writer drops the clip to each panel, so what is drawn is cut
      // at the views themselves for it, and put back for the screen after.
      plot.PrepareGeometry(0);
      QSvgGenerator generator;
      generator.setOutputDevice(&buffer);
      generator.setSize(size);
      generator.setViewBox(QRect(QPoint(0, 0), size));
      generator.setTitle(QStringLiteral("График итераций"));
      drawn = DrawVector(plot, &generator, size);
      plot.PrepareGeometry(1);
      break;
    }
    case files::TFileFormat::Pdf: {
      QPdfWriter writer(&buffer);
      writer.setTitle(QStringLiteral("График итераций"));
      writer.setCreator(QStringLiteral("rootfinder"));
      // One point per pixel of the plot, and no margins.
      writer.setResolution(72);
      writer.setPageSize(
          QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch));
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      drawn = DrawVector(plot, &writer, size);
      break;
    }
    case files::TFileFormat::Csv:
      break;
  }
  return drawn ? buffer.data() : QByteArray();
}

// Writes bytes to the file named, whole or not at all; the reason of a
// failure, else an empty text.
QString Replace(const std::string& path, std::string_view contents) {
  try {
    files::ReplaceFile(path, contents);
  } catch (const files::TFileError& error) {
#ifdef _WIN32
    return QString::fromUtf8(error.what());
#else
    return QString::fromLocal8Bit(error.what());
#endif
  }
  return {};
}

}  // namespace

QString SavePlotPicture(TPlotView& plot, const std::string& path, files::TFileFormat format,
                        QSize size) {
  if (format == files::TFileFormat::Csv) {
    return SaveRunTable(plot.Run(), path);
  }
  const QByteArray picture = DrawPicture(plot, format, size);
  if (picture.isEmpty()) {
    return QStringLiteral("the picture could not be drawn");
  }
  return Replace(path,
                 std::string_view(picture.constData(), static_cast<std::size_t>(picture.size())));
}

QString SaveRunTable(const rootfinder::TIterationRecord& run, const std::string& path) {
  return Replace(path, rootfinder::FormatCsv(run.Steps));
}
