#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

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
// [ and ] set), open the help (F1) and close the window, and the plot's context menu offers the
// views and saving. It asks its host for the separator of the texts' numbers at each press, reports
// a save that failed to it, and has it open the help.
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

 private:
  // The keys and the plot's context menu: saving, the two fitted views,
  // zooming, walking and playing the steps, closing.
  void SetUpActions();
  void ShowSteps(std::int32_t count);
  // The playing speed, marked while playing.
  void ShowPlaying();
  void EnablePlotControls(bool enabled);
  void ShowPlotMenu(const QPoint& position);

  std::unique_ptr<Ui::TForm2> Ui_;
  window::TPlotWindowHost& Host_;
  // Plays the step control; a child of the window.
  window::TStepPlayer* Player_;
  TFileChooser ChooseFile_;
  // The actions that need a plot to act on, off while the hint shows.
  QList<QAction*> PlotActions_;
};
