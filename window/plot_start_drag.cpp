// The plot window's moves of the start value: a drag of the cobweb's start
// marker and Shift+← / Shift+→. While the marker is dragged, each move to a
// start that another pixel stands for shows the press of that start, made
// again from the press the drag began on by the program's own command
// (equation::PressWithStart), without the analysis of an own equation, which
// may cost more than a frame; the drag's end, and each key, has the host
// press the window that made the press with the start, so that its report,
// result, analysis and history follow, and the plot shows that press. The
// views stay as they are throughout.

#include <QAction>
#include <QKeySequence>
#include <QScopedValueRollback>
#include <QSlider>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "equation/press.h"
#include "plot/start_text.h"
#include "ui_PlotUnit.h"
#include "window/PlotUnit.h"
#include "window/plot_view.h"
#include "window/step_player.h"
#include "window/window_action.h"

void TForm2::SetUpStartMoves() {
  PlotActions_ << window::AddWindowAction(
                      *this, "StartLeftAction", QStringLiteral("x₀ на пиксель левее"),
                      {QKeySequence(Qt::SHIFT | Qt::Key_Left)}, [this] { MoveStartByPixels(-1); })
               << window::AddWindowAction(
                      *this, "StartRightAction", QStringLiteral("x₀ на пиксель правее"),
                      {QKeySequence(Qt::SHIFT | Qt::Key_Right)}, [this] { MoveStartByPixels(1); });
  connect(Ui_->Plot, &window::TPlotView::StartDragged, this, &TForm2::DragStartTo);
  connect(Ui_->Plot, &window::TPlotView::StartDropped, this, &TForm2::DropStartAt);
}

std::string TForm2::StartText(double x) const {
  return plot::FormatDraggedStart(x, Ui_->Plot->StartPixelWidth(), Host_.Separator());
}

void TForm2::DragStartTo(double x) {
  if (DragFrom_ == nullptr) {
    DragFrom_ = Ui_->Plot->Press();
    DraggedText_.clear();
  }
  std::string text = StartText(x);
  if (text == DraggedText_) {
    return;
  }
  const rootfinder::TDecimalSeparator separator = Host_.Separator();
  auto frame = std::make_shared<const equation::TPress>(
      equation::PressWithStart(*DragFrom_, text, separator, nullptr));
  DraggedText_ = std::move(text);
  Player_->Stop();
  // A start whose run made no step is shown so too, with its title saying
  // how it ended: the plot stays, and the marker stays held.
  Ui_->Plot->ShowRun(std::move(frame), separator, window::TPlotView::TViews::Kept);
  ShowAllSteps();
}

void TForm2::DropStartAt(double x) {
  if (DragFrom_ == nullptr) {
    return;
  }
  const window::TSharedPress from = std::exchange(DragFrom_, nullptr);
  PressWithStart(from, StartText(x));
}

void TForm2::MoveStartByPixels(int pixels) {
  const window::TSharedPress from = Ui_->Plot->Press();
  const double x = from->Run.Input.StartValue + pixels * Ui_->Plot->StartPixelWidth();
  if (std::isfinite(x)) {
    PressWithStart(from, StartText(x));
  }
}

void TForm2::PressWithStart(const window::TSharedPress& from, const std::string& x0Text) {
  const QScopedValueRollback<bool> keep(KeepViews_, true);
  const std::int64_t before = PressesShown_;
  Host_.PressWithStart(from, x0Text);
  // A host that pressed nothing leaves the plot on the press it was on, not
  // on a drag's last frame.
  if (PressesShown_ == before) {
    ShowPress(from);
  }
}
