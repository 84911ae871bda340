#include "window/report_pages.h"

#include <qcustomplot.h>
#include <QBuffer>
#include <QDate>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "equation/press.h"
#include "window/file_writing.h"
#include "window/picture_formats.h"
#include "window/plot_view.h"
#include "window/report_table.h"
#include "window/resolved_fonts.h"

namespace window {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The report's fonts: the application's family, as the system draws it.
QFont ReportFont(double points, bool bold = false, bool italic = false) {
  QFont font = QGuiApplication::font();
  font.setFamily(QFontInfo(font).family());
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

// The plots are laid out larger than the room they are drawn in on the
// page, so that their texts come out a little smaller than the report's:
// by the first of these factors at which every text of the run fits them
// (a long formula in a title may need more room), else by the last.
constexpr std::array<double, 4> PlotShrinks = {0.9, 0.75, 0.6, 0.5};
// The plots' height against the page's width.
constexpr double PlotAspect = 0.66;

// Draws both plots of the press over area, as the plot window draws them:
// laid out at the area's size magnified and scaled into it, every line and
// text drawn as vectors by the device.
void DrawPlots(QCPPainter& painter, const QRectF& area,
               const std::shared_ptr<const equation::TPress>& press,
               const rootfinder::TDecimalSeparator& separator) {
  TPlotView plot;
  const auto layoutAt = [&](double shrink) {
    return QSize(qRound(area.width() / shrink), qRound(area.height() / shrink));
  };
  plot.resize(layoutAt(PlotShrinks.front()));
  plot.ShowRun(press, separator);
  const TResolvedFamilies families(plot);
  // A long path is reduced to what a printer's pixels can show.
  plot.PrepareGeometry(1, 4);
  QSize layout;
  for (const double shrink : PlotShrinks) {
    layout = layoutAt(shrink);
    plot.LayOutFor(layout);
    if (plot.TextsFit()) {
      break;
    }
  }
  painter.save();
  painter.translate(area.topLeft());
  painter.scale(area.width() / layout.width(), area.height() / layout.height());
  plot.toPainter(&painter, layout.width(), layout.height());
  painter.restore();
}

// Writes blocks down the pages, a block that does not fit the page's rest
// beginning the next page.
class TPageWriter {
 public:
  TPageWriter(QPagedPaintDevice& device, QCPPainter& painter)
      : Device_(device),
        Painter_(painter),
        Width_(device.width()),
        Height_(device.height() - Mm(10)) {}

  [[nodiscard]] double Mm(double mm) const { return mm * Device_.logicalDpiY() / 25.4; }
  [[nodiscard]] double Width() const { return Width_; }

  // A paragraph, broken into lines at the page's width.
  // A paragraph, broken into lines at the page's width: between words, or
  // anywhere in a word wider than the page (a long formula). Kept on one
  // page when it fits one, else going on over the pages line by line.
  void Text(const QString& text, const QFont& font, double spaceAfterMm,
            Qt::Alignment alignment = Qt::AlignLeft) {
    QTextLayout layout(text, font, &Device_);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(Width_);
      line.setPosition(QPointF(0, height));
      height += line.height();
    }
    layout.endLayout();
    Reserve(std::min(height, Height_));
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      if (!Fits(line.height())) {
        NewPage();
      }
      line.draw(&Painter_, QPointF(0, Y_ - line.y()));
      Y_ += line.height();
    }
    Y_ += Mm(spaceAfterMm);
  }

  // A heading, drawn on the page of the block after it.
  void Heading(const QString& text, const QFont& font) {
    Heading_ = text;
    HeadingFont_ = font;
  }

  // Two columns: what each input is, and its text as typed.
  void Inputs(const std::vector<std::pair<std::string, std::string>>& inputs, const QFont& font) {
    const QFontMetricsF metrics(font, &Device_);
    double labels = 0;
    for (const auto& [label, text] : inputs) {
      labels = std::max(labels, metrics.horizontalAdvance(Q(label)));
    }
    const double valueX = labels + Mm(6);
    for (const auto& [label, text] : inputs) {
      const QRectF value = metrics.boundingRect(QRectF(0, 0, Width_ - valueX, 1e6),
                                                Qt::TextWordWrap | Qt::TextWrapAnywhere, Q(text));
      const double height = std::max(value.height(), metrics.height());
      Reserve(height);
      Painter_.setFont(font);
      Painter_.drawText(QRectF(0, Y_, labels, height), Qt::AlignLeft, Q(label));
      Painter_.drawText(QRectF(valueX, Y_, Width_ - valueX, height),
                        Qt::TextWordWrap | Qt::TextWrapAnywhere, Q(text));
      Y_ += height + Mm(0.8);
    }
    Y_ += Mm(2);
  }

  // The table, its header at the top of each page it goes over.
  void Table(const report::TLabReport& report) {
    const TReportTable table(report, Device_, Width_);
    const auto header = [&] {
      table.DrawHeader(Painter_, Y_);
      Y_ += table.RowHeight();
    };
    Reserve(2 * table.RowHeight());
    header();
    for (const report::TTableLine& line : report.Table) {
      if (!Fits(table.RowHeight())) {
        NewPage();
        header();
      }
      table.DrawLine(Painter_, Y_, line);
      Y_ += table.RowHeight();
    }
    Y_ += Mm(4);
  }

  void Plots(const std::shared_ptr<const equation::TPress>& press,
             const rootfinder::TDecimalSeparator& separator, const QString& caption,
             const QFont& font) {
    const double height = Width_ * PlotAspect;
    const QFontMetricsF metrics(font, &Device_);
    Reserve(std::min(height + Mm(2) + 2 * metrics.height(), Height_));
    DrawPlots(Painter_, QRectF(0, Y_, Width_, height), press, separator);
    Y_ += height + Mm(2);
    Text(caption, font, 4, Qt::AlignHCenter);
  }

  // Numbers the last page.
  void Finish() { Number(); }

 private:
  [[nodiscard]] double TextHeight(const QString& text, const QFont& font, int flags) const {
    const QFontMetricsF metrics(font, &Device_);
    return metrics.boundingRect(QRectF(0, 0, Width_, 1e6), flags | Qt::TextWordWrap, text).height();
  }
  [[nodiscard]] bool Fits(double height) const { return Y_ == 0 || Y_ + height <= Height_; }
  // Makes room for a block of the height given, on a new page when the
  // rest of this one is too short, below the heading that waits for it.
  void Reserve(double height) {
    if (Heading_.isEmpty()) {
      if (!Fits(height)) {
        NewPage();
      }
      return;
    }
    const double heading = TextHeight(Heading_, HeadingFont_, Qt::AlignLeft) + Mm(1.5);
    if (!Fits(heading + height)) {
      NewPage();
    }
    Painter_.setFont(HeadingFont_);
    Painter_.drawText(QRectF(0, Y_, Width_, heading), Qt::AlignLeft, Heading_);
    Heading_.clear();
    Y_ += heading;
  }
  void NewPage() {
    Number();
    Device_.newPage();
    ++Page_;
    Y_ = 0;
  }
  void Number() {
    Painter_.setFont(ReportFont(9));
    Painter_.drawText(QRectF(0, Height_ + Mm(4), Width_, Mm(6)), Qt::AlignHCenter,
                      QString::number(Page_));
  }

  QPagedPaintDevice& Device_;
  QCPPainter& Painter_;
  double Width_;
  double Height_;  // the page's height above its number
  double Y_ = 0;
  int Page_ = 1;
  QString Heading_;  // the heading waiting for its block, if any
  QFont HeadingFont_;
};

// The report's blocks in order, each section numbered.
void WriteReport(TPageWriter& pages, const report::TLabReport& report,
                 const std::shared_ptr<const equation::TPress>& press,
                 const rootfinder::TDecimalSeparator& separator) {
  const QFont body = ReportFont(10.5);
  int section = 0;
  const auto heading = [&](const char* text) {
    pages.Heading(QString::number(++section) + ". " + QString::fromUtf8(text),
                  ReportFont(12, true));
  };
  pages.Text(Q(report.Title), ReportFont(15, true), 6, Qt::AlignHCenter);
  heading("Постановка задачи");
  pages.Text(Q(report.Equation), body, 1);
  pages.Text(Q(report.Method), body, 4);
  heading("Исходные данные");
  pages.Inputs(report.Inputs, body);
  heading("Таблица итераций");
  if (report.Table.empty()) {
    pages.Text(QStringLiteral("Не сделано ни одного шага."), body, 4);
  } else {
    pages.Table(report);
  }
  heading("Результат");
  pages.Text(Q(report.Result), body, 4);
  if (!report.Analysis.empty()) {
    heading("Анализ сходимости");
    for (std::size_t i = 0; i < report.Analysis.size(); ++i) {
      pages.Text(Q(report.Analysis[i]), body, i + 1 == report.Analysis.size() ? 4 : 1);
    }
  }
  if (report.Plotted) {
    heading("Графики");
    pages.Plots(press, separator,
                QStringLiteral("Рис. 1. Диаграмма итераций (слева) и отклонения шагов |xₙ − xₙ₋₁| "
                               "в логарифмическом масштабе (справа)"),
                ReportFont(9.5, false, true));
  }
  pages.Text(Q(report.Date), body, 0);
  pages.Finish();
}

}  // namespace

report::TDate Today() {
  const QDate today = QDate::currentDate();
  return {today.year(), today.month(), today.day()};
}

bool PaintReport(QPagedPaintDevice& device, const std::shared_ptr<const equation::TPress>& press,
                 const rootfinder::TDecimalSeparator& separator, const report::TDate& date) {
  const report::TLabReport report = report::ComposeReport(press, separator, date);
  QCPPainter painter;
  if (!painter.begin(&device)) {
    return false;
  }
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  painter.setRenderHint(QPainter::Antialiasing);
  TPageWriter pages(device, painter);
  WriteReport(pages, report, press, separator);
  return painter.end();
}

QByteArray DrawReportPdf(const std::shared_ptr<const equation::TPress>& press,
                         const rootfinder::TDecimalSeparator& separator,
                         const report::TDate& date) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  bool drawn = false;
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("Отчёт о лабораторной работе"));
    writer.setCreator(QStringLiteral("rootfinder"));
    // The plot's texts are measured at the layout's resolution: the page is
    // drawn at it, so that they are drawn as large as they were measured.
    writer.setResolution(LayoutDpi());
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    drawn = PaintReport(writer, press, separator, date);
  }
  return drawn ? buffer.data() : QByteArray();
}

QString SaveReportPdf(const std::shared_ptr<const equation::TPress>& press,
                      const rootfinder::TDecimalSeparator& separator, const std::string& path) {
  const QByteArray pdf = DrawReportPdf(press, separator, Today());
  if (pdf.isEmpty()) {
    return QStringLiteral("отчёт не удалось нарисовать");
  }
  return WriteWholeFile(path,
                        std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}

}  // namespace window
