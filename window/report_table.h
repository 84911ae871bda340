#pragma once

#include <QFont>
#include <QPainter>
#include <QStringList>
#include <vector>

#include "report/lab_report.h"

class QPaintDevice;

namespace window {

// The iteration table of a report as drawn on its pages: every column as
// wide as its widest text, the room left shared among them, the font made
// smaller where the columns would not fit the width otherwise; the numbers
// aligned right, a line that says which steps are left out across the
// whole table.
class TReportTable {
 public:
  TReportTable(const report::TLabReport& report, const QPaintDevice& device, double width);

  [[nodiscard]] double RowHeight() const { return RowHeight_; }
  // The header's row, its top at y.
  void DrawHeader(QPainter& painter, double y) const;
  // One line of the table, its top at y.
  void DrawLine(QPainter& painter, double y, const report::TTableLine& line) const;

 private:
  void DrawCells(QPainter& painter, double y, const QStringList& cells, const QFont& font,
                 int alignment) const;

  QStringList Titles_;
  QFont Font_;
  QFont Bold_;
  QFont Italic_;
  std::vector<double> Widths_;
  double RowHeight_ = 0;
  double Padding_ = 0;
};

}  // namespace window
