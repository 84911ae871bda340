/*
 * Lays out a table once, in the constructor, and then paints it row by row. The constructor
 * measures the texts on the paint device and fixes fonts, column widths, padding and row height;
 * the drawing methods only read these, so the header and the lines share the same column edges.
 * The caller passes the top of each row.
 */
#include "window/report_table.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPen>
#include <algorithm>
#include <numeric>

namespace window {

namespace {

constexpr double TablePoints = 9;
constexpr double LeastPoints = 5;

QStringList ToStrings(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) {
    list << QString::fromStdString(text);
  }
  return list;
}

// The widest text of each column, title and cells, in the font given.
std::vector<double> NaturalWidths(const report::TLabReport& report, const QStringList& titles,
                                  const QFont& font, const QFont& bold,
                                  const QPaintDevice& device) {
  // Measured against the device, so the widths are in its units and hold at its resolution.
  const QFontMetricsF metrics(font, &device);
  const QFontMetricsF boldMetrics(bold, &device);
  std::vector<double> widths;
  for (const QString& title : titles) {
    widths.push_back(boldMetrics.horizontalAdvance(title));
  }
  for (const report::TTableLine& line : report.Table) {
    // Cells beyond the last title are ignored, and a line without cells widens nothing.
    for (std::size_t i = 0; i < line.Cells.size() && i < widths.size(); ++i) {
      widths[i] =
          std::max(widths[i], metrics.horizontalAdvance(QString::fromStdString(line.Cells[i])));
    }
  }
  return widths;
}

}  // namespace

TReportTable::TReportTable(const report::TLabReport& report, const QPaintDevice& device,
                           double width)
    : Titles_(ToStrings(report.ColumnTitles)) {
  QFont font = QGuiApplication::font();
  font.setFamily(QFontInfo(font).family());
  double points = TablePoints;
  // Each pass measures everything anew, since text widths need not scale exactly with the points.
  for (;;) {
    font.setPointSizeF(points);
    Font_ = font;
    Bold_ = font;
    Bold_.setBold(true);
    Italic_ = font;
    Italic_.setItalic(true);
    const QFontMetricsF metrics(Font_, &device);
    Padding_ = metrics.averageCharWidth() * 0.8;
    Widths_ = NaturalWidths(report, Titles_, Font_, Bold_, device);
    for (double& column : Widths_) {
      column += 2 * Padding_;
    }
    RowHeight_ = metrics.height() * 1.45;
    const double total = std::accumulate(Widths_.begin(), Widths_.end(), 0.0);
    if (total <= width || points <= LeastPoints) {
      // At the least size the table is taken even when too wide; extra is then negative and counts
      // as zero, so no column becomes narrower than its text.
      const double extra = Widths_.empty() ? 0 : (width - total) / Widths_.size();
      for (double& column : Widths_) {
        column += std::max(0.0, extra);
      }
      return;
    }
    // A total of 600 in a width of 400 takes 9 points to 6. The factor is below 1 here, so the
    // size falls until the table fits or reaches LeastPoints, which ends the loop.
    points = std::max(LeastPoints, points * width / total);
  }
}

void TReportTable::DrawCells(QPainter& painter, double y, const QStringList& cells,
                             const QFont& font, int alignment) const {
  painter.setFont(font);
  painter.setPen(QPen(Qt::black, 0.6));
  double x = 0;
  for (std::size_t i = 0; i < Widths_.size(); ++i) {
    const QRectF cell(x, y, Widths_[i], RowHeight_);
    painter.drawRect(cell);
    // A row with fewer cells than columns still gets its empty boxes.
    if (static_cast<qsizetype>(i) < cells.size()) {
      painter.drawText(cell.adjusted(Padding_, 0, -Padding_, 0), alignment | Qt::AlignVCenter,
                       cells[static_cast<qsizetype>(i)]);
    }
    x += Widths_[i];
  }
}

void TReportTable::DrawHeader(QPainter& painter, double y) const {
  const double width = std::accumulate(Widths_.begin(), Widths_.end(), 0.0);
  // Filled first, or the grey would cover the borders and titles.
  painter.fillRect(QRectF(0, y, width, RowHeight_), QColor(235, 235, 235));
  DrawCells(painter, y, Titles_, Bold_, Qt::AlignHCenter);
}

void TReportTable::DrawLine(QPainter& painter, double y, const report::TTableLine& line) const {
  if (!line.Cells.empty()) {
    DrawCells(painter, y, ToStrings(line.Cells), Font_, Qt::AlignRight);
    return;
  }
  const double width = std::accumulate(Widths_.begin(), Widths_.end(), 0.0);
  const QRectF row(0, y, width, RowHeight_);
  painter.setPen(QPen(Qt::black, 0.6));
  painter.drawRect(row);
  painter.setFont(Italic_);
  painter.drawText(row, Qt::AlignCenter, QString::fromStdString(line.Omission));
}

}  // namespace window
