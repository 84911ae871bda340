// The names of the iterates under the cobweb's x axis, x₀, x₁, … at their
// x positions in a row of their own under the tick labels: the iterates of the view worth
// a name found when what is drawn is recomputed, and which of their labels
// fit (plot/iterate_labels.h) chosen after every layout, against the texts
// the layout has placed.

#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "plot/iterate_labels.h"
#include "window/plot_texts.h"
#include "window/plot_view.h"
#include "window/qcp_data.h"
#include "window/qt_text.h"

namespace window {

namespace {

// The columns across the view the iterates worth a name are found in: more
// than any panel's pixels.
constexpr double CandidateColumns = 4096;

// The least gap between a name and any other text, in pixels.
constexpr int LabelGap = 3;

QRect Widened(const QRect& rect) { return rect.adjusted(-LabelGap, 0, LabelGap, 0); }

}  // namespace

std::optional<std::int64_t> TPlotView::CurrentIterate() const {
  // While the step control stands before the run's end, at x_k.
  if (ShownSteps_ < StepCount()) {
    return ShownSteps_;
  }
  return std::nullopt;
}

void TPlotView::UpdateIterateCandidates() {
  if (!Run_->Begun) {
    IterateCandidates_.clear();
    return;
  }
  // Found at a fixed number of columns, the same for every layout of the
  // view: the save dialog's pictures of a long run then look through its
  // iterates once. Each layout thins them to its own pixels.
  const plot::TRange view = ToRange(Parts_.Cobweb->axis(QCPAxis::atBottom)->range());
  const std::array<double, 3> key = {static_cast<double>(ShownSteps_), view.Lower, view.Upper};
  IterateCandidates_ = IteratesInColumns_.Get(key, [&] {
    return plot::FirstIteratesInColumns(Shown(), Run_->Input.StartValue, view, CandidateColumns,
                                        CurrentIterate());
  });
}

int TPlotView::IterateNamesRowHeight() const {
  QFont bold = Parts_.Cobweb->axis(QCPAxis::atBottom)->tickLabelFont();
  bold.setBold(true);
  return QFontMetrics(bold).height() + 1;
}

QCPItemText* TPlotView::IterateLabel(std::size_t i) {
  while (IterateLabels_.size() <= i) {
    auto* label = new QCPItemText(this);
    label->setClipToAxisRect(false);
    label->setClipAxisRect(Parts_.Cobweb);
    label->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setPadding(QMargins());
    label->setSelectable(false);
    label->position->setType(QCPItemPosition::ptAbsolute);
    label->setVisible(false);
    IterateLabels_.push_back(label);
  }
  return IterateLabels_[i];
}

namespace {

// The names of the candidates at their places in a row from top down: the
// first iterate of each of the layout's pixel columns, and the current one,
// in bold.
struct TNameBoxes {
  std::vector<QString> Texts;
  std::vector<QRect> Boxes;
  std::optional<std::size_t> Current;
};

TNameBoxes PlaceNames(std::span<const plot::TIterateAt> candidates,
                      std::optional<std::int64_t> current, const QCPAxis& bottom, int top) {
  const QFont font = bottom.tickLabelFont();
  QFont bold = font;
  bold.setBold(true);
  const QFontMetrics metrics(font);
  const QFontMetrics boldMetrics(bold);
  TNameBoxes names;
  std::unordered_set<int> taken;
  for (const plot::TIterateAt& at : candidates) {
    const bool isCurrent = current && at.Index == *current;
    const double x = bottom.coordToPixel(at.X);
    if (!std::isfinite(x) || std::fabs(x) > 1e6) {
      continue;
    }
    const auto column = static_cast<int>(std::floor(x));
    if (!isCurrent && !taken.insert(column).second) {
      continue;
    }
    const QString text = ToQString(plot::IterateName(at.Index));
    const QSize size =
        (isCurrent ? boldMetrics : metrics).boundingRect(0, 0, 0, 0, Qt::TextDontClip, text).size();
    if (isCurrent) {
      names.Current = names.Boxes.size();
    }
    names.Texts.push_back(text);
    names.Boxes.emplace_back(static_cast<int>(std::lround(x - size.width() / 2.0)), top,
                             size.width(), size.height());
  }
  return names;
}

}  // namespace

int TPlotView::IterateNamesTop() const {
  // In the row under the tick labels.
  const QCPAxis* bottom = Parts_.Cobweb->axis(QCPAxis::atBottom);
  int top = Parts_.Cobweb->rect().bottom() +
            std::max(bottom->tickLengthOut(), bottom->subTickLengthOut()) +
            bottom->tickLabelPadding() + bottom->offset();
  for (const TDrawnText& tick : TickLabelTexts(*bottom)) {
    top = std::max(top, tick.Box.bottom() + 1);
  }
  return top;
}

void TPlotView::PlaceIterateLabels() {
  for (QCPItemText* label : IterateLabels_) {
    label->setVisible(false);
  }
  if (!NamesRow_) {
    return;
  }
  QCPAxis* bottom = Parts_.Cobweb->axis(QCPAxis::atBottom);
  const QRect area = Parts_.Cobweb->outerRect().intersected(viewport());
  const TNameBoxes names =
      PlaceNames(IterateCandidates_, CurrentIterate(), *bottom, IterateNamesTop());
  // The tick labels are in the way where they reach into the row; the
  // axis's label stands below it, the legends inside the data area or below
  // the panel.
  std::vector<plot::TPixelRect> avoid;
  for (const QCPAxis* axis : {bottom, Parts_.Cobweb->axis(QCPAxis::atLeft)}) {
    for (const TDrawnText& tick : TickLabelTexts(*axis)) {
      avoid.push_back(ToPixelRect(tick.Box));
    }
  }
  std::vector<plot::TPixelRect> widened;
  widened.reserve(names.Boxes.size());
  for (const QRect& box : names.Boxes) {
    widened.push_back(ToPixelRect(Widened(box)));
  }
  const std::vector<std::size_t> chosen =
      plot::ChooseIterateLabels(widened, names.Current, avoid, ToPixelRect(area));
  QFont bold = bottom->tickLabelFont();
  bold.setBold(true);
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const std::size_t k = chosen[i];
    QCPItemText* label = IterateLabel(i);
    label->setFont(names.Current && k == *names.Current ? bold : bottom->tickLabelFont());
    label->setColor(bottom->tickLabelColor());
    label->setText(names.Texts[k]);
    label->position->setCoords(names.Boxes[k].topLeft());
    label->setVisible(true);
  }
}

std::vector<QString> TPlotView::IterateNames() const {
  std::vector<QString> names;
  for (const QCPItemText* label : IterateLabels_) {
    if (label->visible()) {
      names.push_back(label->text());
    }
  }
  return names;
}

}  // namespace window
