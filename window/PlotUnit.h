#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "rootfinder/iteration.h"
#include "window/save_dialog.h"
#include "window/services.h"

namespace Ui {
class TForm2;
}

// The plot window: the cobweb diagram and the convergence plot of the last
// press, in the main window or in «Своё уравнение», laid out in PlotUnit.ui,
// with a button that saves them as a picture or the run as a table. It is a
// separate, non-modal window that follows every press while it is open;
// before the first press it shows a hint, and for a press that made no step
// a note instead of the plot. A step control walks the path and the
// deviations step by step, for a lecture; keys save, zoom, fit the path or
// show the whole interval, walk the steps and close the window, and the
// plot's context menu offers the views and saving. What it needs of the
// program comes in through the constructor, as for the main window: the
// separator of the title's and the caption's numbers, asked at each press,
// and the reporter of a save that failed.
class TForm2 : public QWidget {
  Q_OBJECT

 public:
  using TSaveChoice = window::TSaveChoice;
  using TFileChooser = std::function<TSaveChoice(QWidget* parent)>;

  TForm2(window::TSeparatorSource separatorSource, window::TErrorReporter reportError,
         QWidget* parent = nullptr);
  ~TForm2() override;

  // Shows the run of a press: its steps, or a note that it made none.
  void ShowPress(std::shared_ptr<const rootfinder::TIterationRecord> record);

  // Replaces the file dialog the save button asks (tests give their own).
  void SetFileChooser(TFileChooser chooser);
  // What the save dialog is told of the shown run: which pictures hold its
  // texts, and beforehand which it will be asked about. Kept together: the
  // answers for one weighing of the dialog are kept until the next.
  [[nodiscard]] std::pair<window::TPictureFit, window::TPictureFitsAhead> PictureFits();

 public slots:
  void SaveButtonClick();

 private:
  // The keys and the plot's context menu: saving, the two fitted views,
  // zooming, walking the steps, closing.
  void SetUpActions();
  QAction* AddAction(const char* name, const QString& text, const QList<QKeySequence>& keys,
                     const std::function<void()>& triggered);
  void ShowSteps(std::int32_t count);
  void EnablePlotControls(bool enabled);
  void ShowPlotMenu(const QPoint& position);

  std::unique_ptr<Ui::TForm2> Ui_;
  window::TSeparatorSource SeparatorSource_;
  window::TErrorReporter ReportError_;
  TFileChooser ChooseFile_;
  // The actions that need a plot to act on, off while the hint shows.
  QList<QAction*> PlotActions_;
};
