// The texts fitted to the room the layout gives: the titles and the caption
// broken into lines, the ticks thinned where their labels would meet, the
// panels' margins widened for the labels at their ends; and the check that
// every text lies in its room.

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "plot/text_layout.h"
#include "window/plot_texts.h"
#include "window/plot_view.h"
#include "window/qcp_data.h"
#include "window/qt_text.h"

namespace window {

namespace {

// The ticks an axis asks its ticker for while their labels have room.
constexpr int TickCount = 5;
// The least gap between two tick labels of an axis, in pixels.
constexpr int TickLabelGap = 3;

// Breaks the element's text into lines at most width pixels wide (its own
// line breaks stay); true when its text changed.
bool WrapToWidth(QCPTextElement* element, int width) {
  const QFontMetrics metrics(element->font());
  const plot::TMeasure measure = [&metrics](std::string_view line) {
    return metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip, ToQString(std::string(line))).width();
  };
  QStringList paragraphs;
  for (const QString& paragraph : Unwrapped(element->text()).split(u'\n')) {
    QStringList lines;
    for (const std::string& line : plot::WrapParagraph(paragraph.toStdString(), width, measure)) {
      lines << ToQString(line);
    }
    paragraphs << lines.join(QChar::LineSeparator);
  }
  const QString wrapped = paragraphs.join(u'\n');
  if (wrapped == element->text()) {
    return false;
  }
  element->setText(wrapped);
  return true;
}

}  // namespace

int TPlotView::ColumnWidth() const {
  const QMargins outer = plotLayout()->margins();
  const QMargins inner = Panels_->margins();
  const int columns = std::max(Panels_->columnCount(), 1);
  const int width = viewport().width() - outer.left() - outer.right() - inner.left() -
                    inner.right() - Panels_->columnSpacing() * (columns - 1);
  return std::max(width / columns, 0);
}

bool TPlotView::WrapTexts() {
  const QMargins outer = plotLayout()->margins();
  const int width = viewport().width() - outer.left() - outer.right();
  bool changed = false;
  for (std::size_t i = 0; i < std::size(Wrapped_); ++i) {
    TWrapped& wrapped = Wrapped_[i];
    QCPTextElement* element = std::array{RunTitle_, Caption_, CobwebTitle_, ConvergenceTitle_}[i];
    const int room =
        (i < 2 ? width : ColumnWidth()) - element->margins().left() - element->margins().right();
    // Broken before to this width in this font, and not set since.
    if (wrapped.Text == element->text() && wrapped.Width == room &&
        wrapped.Font == element->font()) {
      continue;
    }
    changed = WrapToWidth(element, room) || changed;
    wrapped = {element->text(), room, element->font()};
  }
  return changed;
}

bool TPlotView::ResetTicks() {
  bool changed = false;
  for (QCPAxisRect* panel : {Parts_.Cobweb, Parts_.Convergence}) {
    for (QCPAxis* axis : {panel->axis(QCPAxis::atBottom), panel->axis(QCPAxis::atLeft)}) {
      if (axis->ticker()->tickCount() != TickCount) {
        axis->ticker()->setTickCount(TickCount);
        changed = true;
      }
    }
    if (panel->minimumMargins() != PanelMargins_) {
      panel->setMinimumMargins(PanelMargins_);
      changed = true;
    }
    QCPAxis* bottom = panel->axis(QCPAxis::atBottom);
    if (bottom->tickLabelPadding() != TickLabelPadding_) {
      bottom->setTickLabelPadding(TickLabelPadding_);
      changed = true;
    }
    // The cobweb's names of the iterates have a row of their own between
    // the tick labels and the axis's label.
    const int labelPadding =
        LabelPadding_ + (panel == Parts_.Cobweb && NamesRow_ ? IterateNamesRowHeight() : 0);
    if (bottom->labelPadding() != labelPadding) {
      bottom->setLabelPadding(labelPadding);
      changed = true;
    }
  }
  return changed;
}

bool TPlotView::FitTicks() {
  bool changed = false;
  for (QCPAxisRect* panel : {Parts_.Cobweb, Parts_.Convergence}) {
    const QRect inner = panel->rect();
    QMargins least = panel->minimumMargins();
    QCPAxis* bottom = panel->axis(QCPAxis::atBottom);
    QCPAxis* left = panel->axis(QCPAxis::atLeft);
    // Where both axes have a tick at the lower left corner, their labels
    // meet there: the bottom axis's labels go down as far as it takes.
    int lower = 0;
    const int gap = TickLabelGap;
    for (const TDrawnText& along : TickLabelTexts(*bottom)) {
      for (const TDrawnText& up : TickLabelTexts(*left)) {
        if (up.Box.adjusted(-gap, -gap, gap, gap).intersects(along.Box)) {
          lower = std::max(lower, up.Box.bottom() + gap - along.Box.top() + 1);
        }
      }
    }
    if (lower > 0) {
      bottom->setTickLabelPadding(bottom->tickLabelPadding() + lower);
      changed = true;
    }
    for (QCPAxis* axis : {bottom, left}) {
      const std::vector<TDrawnText> labels = TickLabelTexts(*axis);
      bool meet = false;
      for (std::size_t i = 1; i < labels.size(); ++i) {
        meet = meet || labels[i].Box.adjusted(-gap, -gap, gap, gap).intersects(labels[i - 1].Box);
      }
      const int count = axis->ticker()->tickCount();
      if (meet && count > 1) {
        axis->ticker()->setTickCount(count - 1);
        changed = true;
      }
      // The labels at the ends stand out past the data area by up to half
      // their size: the margins on the sides no axis takes make room.
      for (const TDrawnText& label : labels) {
        least.setRight(std::max(least.right(), label.Box.right() - inner.right() + 1));
        least.setTop(std::max(least.top(), inner.top() - label.Box.top() + 1));
      }
    }
    if (least != panel->minimumMargins()) {
      panel->setMinimumMargins(least);
      changed = true;
    }
  }
  return changed;
}

bool TPlotView::TextsFit() const {
  const std::vector<TDrawnText> texts = DrawnTexts(*this);
  std::vector<plot::TTextBox> boxes;
  boxes.reserve(texts.size());
  for (const TDrawnText& text : texts) {
    boxes.push_back({ToPixelRect(text.Box), ToPixelRect(text.Area)});
  }
  return !plot::FindTextFault(boxes, ToPixelRect(viewport()));
}

}  // namespace window
