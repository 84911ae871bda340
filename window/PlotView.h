#pragma once

#include <qcustomplot.h>
#include <QString>
#include <functional>
#include <string>

#include "plot/geometry.h"
#include "rootfinder/number_text.h"

// The two plots of one run, side by side, drawn by QCustomPlot: on the left
// the cobweb diagram (the curve y = 10 - 24/x, the line y = x with the fixed
// points 4 and 6, the interval shaded, the path with its start marked), on
// the right each step's deviation on a logarithmic axis; under both the
// caption with the observed rate and what had to be clamped. The wheel
// zooms, a drag pans, a double click fits both views again. Every view stays
// within what QCustomPlot can map (the core's clamps), and what is drawn is
// cut to the view's neighbourhood whenever it changes, so any run and any
// zoom draw without overflowing a pixel coordinate.
class TPlotView : public QCustomPlot {
  Q_OBJECT

 public:
  explicit TPlotView(QWidget* parent = nullptr);

  // Shows the run, with both views fitted. The separator writes the
  // caption's numbers.
  void ShowRun(const rootfinder::TIterationRecord& record,
               const rootfinder::TDecimalSeparator& separator);
  // Puts both views back to their fitted ranges.
  void FitViews();

  [[nodiscard]] const rootfinder::TIterationRecord& Run() const { return Run_; }
  [[nodiscard]] QString Caption() const;

  // The panels, left to right: 0 the cobweb, 1 the deviations. A screen
  // reader names each by its title and finds it at its title and axes.
  static constexpr int PanelCount = 2;
  [[nodiscard]] QString PanelTitle(int panel) const;
  [[nodiscard]] QRect PanelRect(int panel) const;

  // What is drawn, for tests and benchmarks.
  struct TParts {
    QCPAxisRect* Cobweb = nullptr;
    QCPAxisRect* Convergence = nullptr;
    QCPGraph* CurveBranches[2] = {nullptr, nullptr};
    QCPGraph* Diagonal = nullptr;
    QCPGraph* FixedPoints = nullptr;
    QCPCurve* Interval = nullptr;
    QCPCurve* Path = nullptr;
    QCPGraph* Start = nullptr;
    QCPGraph* Deviations = nullptr;
    QCPGraph* Zeros = nullptr;
  };
  [[nodiscard]] const TParts& Parts() const { return Parts_; }

  // The colour the curve of Phi is drawn in.
  static const QColor CurveColour;

  // Recomputes what is drawn for the current views; a replot does this by
  // itself when a view has changed.
  void UpdateGeometry();
  // Recomputes it cut at margin times the views' sizes around them: 1 for
  // the screen and devices that clip, 0 for SVG, which Qt writes unclipped.
  void PrepareGeometry(double margin);

  // How a changed view is brought back within what can be drawn: the core's
  // clamps, unless a test gives another.
  using TViewClamp = std::function<plot::TRange(const QCPAxis& axis, plot::TRange)>;
  void SetViewClamp(TViewClamp clamp);

 private:
  // The constructor's parts: the layout of titles, panels and caption, each
  // panel's plottables and legend, and the mouse.
  void SetUpLayout();
  void SetUpCobweb();
  void SetUpConvergence();
  void SetUpInteractions();

  void OnRangeChanged(QCPAxis* axis, const QCPRange& range);
  void UpdateCobweb();
  void UpdateConvergence();

  rootfinder::TIterationRecord Run_;
  plot::TCobwebFit CobwebFit_;
  plot::TConvergenceFit ConvergenceFit_;
  TParts Parts_;
  QCPTextElement* CobwebTitle_ = nullptr;
  QCPTextElement* ConvergenceTitle_ = nullptr;
  QCPTextElement* Caption_ = nullptr;
  QCPLegend* ConvergenceLegend_ = nullptr;
  TViewClamp ClampView_;
  // Set while a handler puts a clamped range on its axis, whose change
  // comes back to the handler at once.
  bool Clamping_ = false;
  double Margin_ = 1;
  bool CobwebDirty_ = true;
  bool ConvergenceDirty_ = true;
};
