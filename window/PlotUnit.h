#pragma once

#include <QAction>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "plot/pins.h"
#include "window/plot_window_module.h"
#include "window/save_dialog.h"
#include "window/services.h"

namespace Ui {
class TForm2;
}
namespace window {
class TStepPlayer;
}

// The plot window: the cobweb diagram and the convergence plot of a press
// (of the main window or of the window of the own equation), laid out in
// PlotUnit.ui, with a button that saves them as a picture or the run as a
// table. It is a separate, non-modal window that its host, the main window,
// makes through the plot window module and hands every press while it is
// open; before the first press it shows a hint, and for a press that made no
// step a note instead of the plot. A step control walks the path and the
// deviations step by step, for a lecture; keys save, zoom, fit the path or
// show the whole interval, walk the steps or play them (Space, at a speed
// [ and ] set), fill the screen for a lecture with the texts enlarged (F11),
// move the start value a pixel (Shift+← and Shift+→, as a drag of the start
// marker does), pin the shown run beside later ones (P, Shift+P unpins all),
// open the help (F1) and close the window (Escape leaves the full screen
// first), and the plot's context menu offers the views, the start's moves,
// pinning and saving. It asks its host for the separator of the texts'
// numbers at each press, reports a save that failed to it, and has it open
// the help.
class TForm2 : public QWidget, public window::TPlotWindow {
  Q_OBJECT

 public:
  using TSaveChoice = window::TSaveChoice;
  using TFileChooser = std::function<TSaveChoice(QWidget* parent)>;

  // The host outlives the window.
  explicit TForm2(window::TPlotWindowHost& host, QWidget* parent = nullptr);
  ~TForm2() override;

  [[nodiscard]] QWidget& Widget() override { return *this; }
  // Shows the run of a press: its steps, or a note that it made none.
  void ShowPress(window::TSharedPress press) override;

  // Replaces the file dialog the save button asks (tests give their own).
  void SetFileChooser(TFileChooser chooser);
  // What the save dialog is told of the shown run: which pictures hold its
  // texts, and beforehand which it will be asked about. Kept together: the
  // answers for one weighing of the dialog are kept until the next.
  [[nodiscard]] std::pair<window::TPictureFit, window::TPictureFitsAhead> PictureFits();
  // Which animations' key frames hold the run's texts (window/plot_animation.h),
  // for the save dialog's GIF.
  [[nodiscard]] window::TPictureFit AnimationFits();

 public slots:
  void SaveButtonClick();

 protected:
  void hideEvent(QHideEvent* event) override;
  // Full screen (F11) draws the plot larger, as far as its texts fit the
  // screen; the normal window draws it as it is.
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The keys and the plot's context menu: saving, the two fitted views,
  // zooming, walking and playing the steps, closing.
  void SetUpActions();
  // Those that act without a plot: the report, the table, the help, closing.
  void SetUpWindowActions();
  void ShowSteps(std::int32_t count);
  // The playing speed, marked while playing.
  void ShowPlaying();
  void EnablePlotControls(bool enabled);
  void ShowPlotMenu(const QPoint& position);
  void ToggleFullScreen();
  void FitScreenScale();
  // The step control at all the steps of the run shown, its texts with it.
  void ShowAllSteps();

  // Moving the start value (plot_start_drag.cpp): a drag of the start
  // marker shows, at each move, the press of its start made again without
  // its analysis, and ends with the press of the window that made it;
  // Shift+← and Shift+→ make that press a pixel to either side. The views
  // stay as they are.
  void SetUpStartMoves();
  void DragStartTo(double x);
  void DropStartAt(double x);
  void MoveStartByPixels(int pixels);
  [[nodiscard]] std::string StartText(double x) const;
  // Has the host press the window that made from with the start given.
  void PressWithStart(const window::TSharedPress& from, const std::string& x0Text);
  // Pinning the shown run (P) and unpinning all (Shift+P), and the note
  // that says how many are pinned, or why a run was not.
  QList<QAction*> SetUpPinActions();
  void ShowPinNote(plot::TPinOutcome outcome);

  std::unique_ptr<Ui::TForm2> Ui_;
  window::TPlotWindowHost& Host_;
  // Plays the step control; a child of the window.
  window::TStepPlayer* Player_;
  TFileChooser ChooseFile_;
  // The actions that need a plot to act on, off while the hint shows.
  QList<QAction*> PlotActions_;
  // The press a drag of the start began on, while it goes on, and the start
  // it was last shown at.
  window::TSharedPress DragFrom_;
  std::string DraggedText_;
  // Set while the host presses for a moved start: the press it shows keeps
  // the views; and counts the presses shown.
  bool KeepViews_ = false;
  std::int64_t PressesShown_ = 0;
  // «Закрепить», whose tool tip says beforehand when it would be refused.
  QAction* PinAction_ = nullptr;
};
