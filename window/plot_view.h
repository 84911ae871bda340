#pragma once

#include <qcustomplot.h>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "equation/press.h"
#include "plot/geometry.h"
#include "plot/iterate_labels.h"
#include "plot/legend.h"
#include "plot/picture_parts.h"
#include "plot/pins.h"
#include "plot/reduce.h"
#include "rootfinder/number_text.h"
#include "window/plot_accessible.h"
#include "window/recent_results.h"

namespace window {

// The two plots of one run, side by side, drawn by QCustomPlot: over both a
// title line with the run's input and how it ended; on the left the cobweb
// diagram (the curve y = 10 - 24/x, the line y = x with the fixed points 4 and
// 6, the interval shaded, the path with its start marked; for an equation of
// the user's the curve of the map its steps follow, broken at its poles, and
// no fixed points), on the right each step's deviation on a logarithmic axis
// with the tolerance as a dashed line; under the cobweb's x axis, in a row
// below its tick labels, the iterates' names x₀, x₁, … at their places, as
// many as fit apart, the early ones first and the step control's current one
// always (plot/iterate_labels.h), chosen again after every layout; under both
// the caption with the observed rate and what had to be clamped (and, for the
// user's equation, what the map is and the analysis of its convergence). The
// views open on the path; the wheel zooms, a drag pans, a double click fits
// both views again. Each legend sits in a corner of its panel where nothing is
// drawn, or in a row below the panels when every corner is taken, and is
// placed again whenever the views change. The texts fit the room the layout
// gives: the titles and the caption break into lines, a legend below takes as
// many columns as the width holds, and an axis shows fewer ticks where their
// labels would meet. Every view stays within what QCustomPlot can map (plot/'s
// clamps), and what is drawn is cut to the view's neighbourhood whenever it
// changes, so any run and any zoom draw without overflowing a pixel
// coordinate; a long path and series are reduced to what the panels' pixels
// can show (plot/reduce.h), on the screen and in every picture at its own
// resolution. The colours are told apart under every common colour-vision
// deficiency, and the path and its start differ by line and shape as well. A
// screen reader finds the two panels as charts of their own
// (plot_accessible.h).
class TPlotView : public QCustomPlot, public TChartPanels {
  Q_OBJECT

 public:
  explicit TPlotView(QWidget* parent = nullptr);

  // Shows the run of a press with all its steps, both views fitted to the
  // path, and keeps the press, shared with whoever made it. The title, the
  // legends' names and the caption are the texts plot/ composes from the
  // press (its analysis included); the separator writes their numbers.
  // A run shown in place of another, as a drag of its start makes them,
  // keeps the views as they are.
  enum class TViews : std::uint8_t { Fitted, Kept };
  void ShowRun(std::shared_ptr<const equation::TPress> press,
               const rootfinder::TDecimalSeparator& separator, TViews views = TViews::Fitted);
  // Puts both views back to their opening ranges, fitted to the path.
  void FitViews();
  // Shows the whole interval with the path on the cobweb diagram, and all
  // the steps on the deviation panel.
  void ShowWholeInterval();
  // Zooms both views about their centres: a factor below 1 zooms in.
  void ZoomAboutCentre(double factor);

  // Draws the path and the deviations of the first count steps only
  // (0 leaves the start alone), for walking through a run step by step.
  void ShowSteps(std::int32_t count);
  [[nodiscard]] std::int32_t ShownSteps() const { return ShownSteps_; }
  [[nodiscard]] std::int32_t StepCount() const {
    return static_cast<std::int32_t>(Run_->Steps.size());
  }

  [[nodiscard]] const rootfinder::TIterationRecord& Run() const { return *Run_; }
  [[nodiscard]] const std::shared_ptr<const equation::TPress>& Press() const { return Press_; }
  [[nodiscard]] QString Title() const;
  [[nodiscard]] QString Caption() const;
  // The names of the iterates shown under the cobweb's x axis, left to
  // right as they were chosen: "x₀", "x₁", ….
  [[nodiscard]] std::vector<QString> IterateNames() const;

  // The panels, left to right: 0 the cobweb, 1 the deviations. A screen
  // reader names each by its title and finds it at its title and axes.
  [[nodiscard]] int PanelCount() const override { return PanelColumns; }
  [[nodiscard]] QString PanelTitle(int panel) const override;
  [[nodiscard]] QRect PanelRect(int panel) const override;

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
    QCPGraph* DeviationMarks = nullptr;
    QCPGraph* DeviationDots = nullptr;
    QCPGraph* Zeros = nullptr;
    QCPGraph* Tolerance = nullptr;
    QCPLegend* CobwebLegend = nullptr;
    QCPLegend* ConvergenceLegend = nullptr;
  };
  [[nodiscard]] const TParts& Parts() const { return Parts_; }

  // THE PINNED RUNS (plot_view_pins.cpp). Pinning keeps the shown press's
  // run drawn, its path, start and deviations in the next of plot/'s pin
  // styles and named in both legends, under the runs shown after it; a pin
  // is cut and reduced as the shown run is, and the fitted views follow the
  // shown run alone. Unpinning takes every pin away.
  plot::TPinOutcome PinShown();
  void UnpinAll();
  [[nodiscard]] std::span<const std::shared_ptr<const equation::TPress>> Pins() const {
    return Pins_.Presses();
  }
  struct TPinParts {
    QCPCurve* Path = nullptr;
    QCPGraph* Start = nullptr;
    QCPGraph* Deviations = nullptr;
  };
  // What pin i (0 for the first pinned) draws.
  [[nodiscard]] const TPinParts& PinParts(std::size_t pin) const { return PinDrawings_[pin].Parts; }

  // The colour the curve of Phi is drawn in.
  static const QColor CurveColour;

  // Recomputes what is drawn for the current views; a replot does this by
  // itself when a view has changed.
  void UpdateGeometry();
  // Has it recomputed, at the next layout or replot, cut at margin times
  // the views' sizes around them: 1 for the screen and devices that clip, 0
  // for SVG, which Qt writes unclipped; a long path and series reduced to
  // what a device of resolution pixels per pixel of the layout can show (0
  // for the screen's). The same cut and resolution keep what is drawn.
  void PrepareGeometry(double margin, double resolution = 0);
  // Lays the plot out at a size other than the widget's, for a picture of
  // the given parts: the geometry, the markers' thinning and the legends
  // follow that size, and a panel or the caption left out gives its room to
  // the rest, until the layout is asked for again at the widget's own (an
  // empty size), which shows every part.
  void LayOutFor(QSize size, const plot::TPictureParts& parts = {});

  // Has what is drawn reduced at once, on a thread each, for each of the
  // given layouts at the cut and resolution prepared, and kept, so that
  // laying the plot out at them afterwards costs what their pixels hold
  // (a layout whose reduction is still going on waits for it); each layout
  // of the given parts, and only for the panels they hold. The plot's
  // viewport and parts are put back, to be laid out again by LayOutFor.
  void PrepareLayouts(std::span<const QSize> sizes, const plot::TPictureParts& parts = {});

  // Whether every text of the current layout lies wholly inside the plot's
  // viewport and its own area, overlapping no other text: the titles and the
  // caption broken into lines, the legends' columns and the ticks as the
  // layout fitted them to its room.
  [[nodiscard]] bool TextsFit() const;

  // What one panel draws, in pixels of the current layout: every polyline
  // and marker of its plottables. The legends are placed against it.
  [[nodiscard]] plot::TDrawnPixels DrawnPixels(const QCPAxisRect* panel) const;

  // Shows the plot on the screen at a scale of its own (1 when not
  // presenting): laid out at the widget's size divided by it and drawn that
  // much larger, as a picture of the widget's size at that scale; a scale
  // not above 1 is 1.
  void SetScreenScale(double scale);
  [[nodiscard]] double ScreenScale() const { return ScreenScale_; }

  // How a changed view is brought back within what can be drawn: plot/'s
  // clamps (plot/geometry.h), unless a test gives another.
  using TViewClamp = std::function<plot::TRange(const QCPAxis& axis, plot::TRange)>;
  void SetViewClamp(TViewClamp clamp);

  // One pixel's width of the cobweb's x view, the least a drag or a key
  // moves the start by (plot_view_start.cpp).
  [[nodiscard]] double StartPixelWidth() const;

 signals:
  // The start marker of the cobweb diagram, grabbed with the left button
  // (within a few pixels of it), dragged to x within the cobweb's x view at
  // each move, and let go there after a move; such a press does not pan.
  void StartDragged(double x);
  void StartDropped(double x);

 protected:
  // At a screen scale, the layout is drawn magnified and the mouse reaches
  // it at its own coordinates (plot_view_screen.cpp).
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Whether a point of the layout lies on the start marker, and the start
  // value the x of one stands for.
  [[nodiscard]] bool OnStartMarker(QPointF point) const;
  [[nodiscard]] double StartAt(QPointF point) const;
  // The mouse's events at the layout's coordinates, as they hold, drag or
  // let go of the start marker: true for an event taken so, which then
  // neither pans nor does anything else.
  bool PressOnStart(const QMouseEvent& event);
  bool MoveStart(const QMouseEvent& event);
  bool ReleaseStart(const QMouseEvent& event);
  // The panels stand in two columns, the cobweb's on the left.
  static constexpr int PanelColumns = 2;

  // The constructor's parts: the layout of title, panel titles, panels and
  // caption, each panel's plottables and legend, and the mouse.
  void SetUpLayout();
  void SetUpCobweb();
  void SetUpConvergence();
  void SetUpInteractions();
  // Puts the shown run's path, start, deviations and the fixed points on a
  // layer over the pins'.
  void SetUpRunLayer();
  // Puts the panels and the caption of the parts in the layout, each panel
  // shown a column of its own, and takes the others out of it and hides
  // them.
  void ArrangeParts(const plot::TPictureParts& parts);
  // The widget's own layout: its rectangle, divided by the screen scale.
  [[nodiscard]] QRect ScreenViewport() const;

  void OnRangeChanged(QCPAxis* axis, const QCPRange& range);
  // Puts the cobweb's two axes on one view and the deviation panel's on
  // its steps and deviations.
  void SetViews(plot::TRange cobweb, plot::TRange steps, plot::TRange deviations);
  void UpdateCobweb();
  void UpdateConvergence();
  void UpdateCaption();
  void PlaceLegends();
  void LayOutTexts();
  // The iterates of the cobweb's view worth a name, found anew with what is
  // drawn; which of their names fit, placed after every layout
  // (plot_view_labels.cpp). The current one is x_k while the step control
  // stands at step k before the run's end.
  void UpdateIterateCandidates();
  void PlaceIterateLabels();
  [[nodiscard]] std::optional<std::int64_t> CurrentIterate() const;
  QCPItemText* IterateLabel(std::size_t i);
  [[nodiscard]] int IterateNamesRowHeight() const;
  // The top of the names' row: under the cobweb's tick labels.
  [[nodiscard]] int IterateNamesTop() const;
  // Fits the texts to the room the viewport gives: breaks the titles and the
  // caption into lines, and thins the ticks where their labels would meet;
  // true when anything changed.
  bool WrapTexts();
  bool FitTicks();
  bool ResetTicks();
  void FitLegendColumns();
  // How wide each column of panels (two, or one for a panel alone) is laid
  // out.
  [[nodiscard]] int ColumnWidth() const;
  void PlaceLegend(QCPAxisRect* panel, QCPLegend* legend, int column,
                   std::span<const plot::TCorner> preferred);
  [[nodiscard]] std::span<const rootfinder::TIterationStep> Shown() const;
  // What the shown path and deviations are reduced with in the current
  // layout and views, and the keys they are kept by.
  struct TReductionInputs {
    plot::TBox Box;
    plot::TPixelGrid PathGrid;
    plot::TRange StepsView;
    plot::TRange DeviationsView;
    plot::TPixelGrid DeviationsGrid;
    double MarkerDiameter = 0;
    double ZeroGap = 0;
    std::array<double, 13> PathKey{};
    std::array<double, 16> DeviationsKey{};
  };
  [[nodiscard]] TReductionInputs ReductionInputs() const;
  [[nodiscard]] double Resolution() const;
  // The shown deviations as reduced: the line, its marks and dots, and the
  // zeros' markers thinned out.
  struct TReducedDeviations {
    plot::TReducedSeries Series;
    std::vector<plot::TPoint> Zeros;
  };
  // The shown path and deviations reduced for the inputs: as kept, or
  // reduced now and kept.
  [[nodiscard]] std::shared_future<std::vector<plot::TPoint>> ReducedPath(
      const TReductionInputs& inputs);
  [[nodiscard]] std::shared_future<TReducedDeviations> ReducedDeviations(
      const TReductionInputs& inputs);
  // Starts, each on a thread of its own, the reductions of the shown path
  // and deviations for each of the given inputs, and keeps them.
  void ReducePathsAhead(const std::vector<TReductionInputs>& layouts);
  void ReduceDeviationsAhead(const std::vector<TReductionInputs>& layouts);
  // The pins' names and legend entries, after the shown run's, for the
  // press shown; their paths and deviations for the inputs, as kept or
  // reduced now, a long pin on a thread of its own; and reduced ahead for
  // the layouts the save dialog will try.
  void NamePins();
  void UpdatePinPaths(const TReductionInputs& inputs);
  void UpdatePinDeviations(const TReductionInputs& inputs);
  void ReducePinsAhead(const std::vector<TReductionInputs>& layouts,
                       const plot::TPictureParts& parts);

  // The press shown, and its run's record, which shares the press.
  std::shared_ptr<const equation::TPress> Press_ = std::make_shared<const equation::TPress>();
  std::shared_ptr<const rootfinder::TIterationRecord> Run_{Press_, &Press_->Run};
  rootfinder::TDecimalSeparator Separator_;
  std::int32_t ShownSteps_ = 0;
  plot::TCobwebFit CobwebFit_;
  plot::TConvergenceFit ConvergenceFit_;
  TParts Parts_;
  QCPLayoutGrid* Panels_ = nullptr;
  QCPLayoutGrid* Legends_ = nullptr;
  QCPLayoutElement* LegendPlaces_[PanelColumns] = {nullptr, nullptr};
  QCPTextElement* RunTitle_ = nullptr;
  QCPTextElement* CobwebTitle_ = nullptr;
  QCPTextElement* ConvergenceTitle_ = nullptr;
  QCPTextElement* Caption_ = nullptr;
  TViewClamp ClampView_;
  // The parts the layout holds: all of them but while a picture of fewer is
  // laid out.
  plot::TPictureParts Arranged_;
  // Set while a handler puts a clamped range on its axis, whose change
  // comes back to the handler at once.
  bool Clamping_ = false;
  bool PlacingLegends_ = false;
  // The panels' least margins before the tick labels at their ends asked
  // for more.
  QMargins PanelMargins_;
  // A legend's margins below the panels, as it was made: one placed in a
  // corner before gets them back, so that a layout does not depend on where
  // the legends stood in the one before.
  QMargins LegendMarginsBelow_;
  // The bottom axes' gap to their tick labels before a corner asked for more.
  int TickLabelPadding_ = 0;
  // The bottom axes' gap to their own label before the cobweb's names of
  // the iterates took a row there.
  int LabelPadding_ = 0;
  // Whether the current layout has the row of the iterates' names.
  bool NamesRow_ = false;
  // Each text broken into lines as it was last, and the width and font it
  // was broken for: the title, the caption and the two panels' titles.
  struct TWrapped {
    QString Text;
    int Width = -1;
    QFont Font;
  };
  TWrapped Wrapped_[4];
  double Margin_ = 1;
  double ScreenScale_ = 1;
  double Resolution_ = 0;
  // The size the plot was laid out at when what is drawn was last computed.
  QSize GeometryViewport_;
  bool CobwebDirty_ = true;
  bool ConvergenceDirty_ = true;
  // What the shown path and deviations were reduced to for the last few
  // views and pixel grids: a picture's layout and the screen's again then
  // cost what their pixels hold. A new run forgets them.
  TRecentResults<13, std::shared_future<std::vector<plot::TPoint>>> ReducedPaths_{12};
  TRecentResults<16, std::shared_future<TReducedDeviations>> ReducedDeviations_{12};
  // The iterates worth a name in the last few views, and those of the
  // current one; the text items that show the chosen names,
  // as many as were ever needed, those not needed hidden.
  TRecentResults<3, std::vector<plot::TIterateAt>> IteratesInColumns_{12};
  std::vector<plot::TIterateAt> IterateCandidates_;
  std::vector<QCPItemText*> IterateLabels_;
  // Set while the start marker is held, and once it has been moved; and
  // while the mouse's pointer shows that the marker under it can be taken.
  bool HoldingStart_ = false;
  bool StartMoved_ = false;
  bool StartCursor_ = false;
  // The pinned presses, and for each what it draws and what its path and
  // deviations were reduced to for the last few views and pixel grids.
  struct TPinDrawing {
    TPinParts Parts;
    TRecentResults<13, std::shared_future<std::vector<plot::TPoint>>> Paths{12};
    TRecentResults<16, std::shared_future<std::vector<plot::TPoint>>> Deviations{12};
  };
  plot::TPins Pins_;
  std::vector<TPinDrawing> PinDrawings_;
};

}  // namespace window
