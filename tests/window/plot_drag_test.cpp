// Moving the start value on the plot: a drag of the cobweb's start marker
// shows the run of each start it passes and ends with the press of the
// window that made the plotted press, as a press typed with that start
// would; Shift+← and Shift+→ move it a pixel; a press elsewhere still pans;
// and a start whose run fails or leaves the plot's reach is shown as any
// such press, the windows staying usable.

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "plot_fixture.h"
#include "rootfinder/number_text.h"

namespace {

class PlotDrag : public PlotFixture {
 protected:
  QCPAxis* XAxis() const { return View()->Parts().Cobweb->axis(QCPAxis::atBottom); }
  QCPAxis* YAxis() const { return View()->Parts().Cobweb->axis(QCPAxis::atLeft); }

  // Where the start marker is drawn: at (x0, x0) of the run's first step.
  QPointF MarkerPixel() const {
    const double x0 = View()->Run().Steps.front().X0;
    return {XAxis()->coordToPixel(x0), YAxis()->coordToPixel(x0)};
  }

  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, View()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(View(), &event);
  }
  void PressMouse(QPointF at) {
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  }
  void MoveMouse(QPointF at) { Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
  void ReleaseMouse(QPointF at) {
    Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  // Presses at from, moves in a few moves to x pixels along, and lets go.
  void Drag(QPointF from, double toX) {
    PressMouse(from);
    for (int i = 1; i <= 4; ++i) {
      MoveMouse({from.x() + (toX - from.x()) * i / 4, from.y()});
    }
    ReleaseMouse({toX, from.y()});
  }
  // Sets both axes of the cobweb to the view given, drawn.
  void SetCobwebView(double lower, double upper) {
    XAxis()->setRange(lower, upper);
    YAxis()->setRange(lower, upper);
    View()->replot(QCustomPlot::rpImmediateRefresh);
  }

  QLineEdit* EquationStart() const { return EquationPart<QLineEdit>("StartValueEdit"); }
  QStringList EquationReport() const {
    return EquationPart<QPlainTextEdit>("ReportMemo")
        ->toPlainText()
        .split(u'\n', Qt::SkipEmptyParts);
  }
  // The own equation, relaxed with λ = 0.5, in its window with the plot
  // window open on its press.
  void OpenOnRelaxedCosine() {
    ASSERT_NO_FATAL_FAILURE(OpenAtTestSize());
    ASSERT_NO_FATAL_FAILURE(OpenEquation());
    SetEquation("cos(x)", "0", "1", "0.0001", "0.2");
    EquationPart<QComboBox>("MethodBox")->setCurrentIndex(1);
    EquationPart<QLineEdit>("LambdaEdit")->setText("0.5");
    PressEquation();
    ASSERT_EQ(View()->Press()->Choice->Method, equation::TMethod::Relaxation);
    View()->replot(QCustomPlot::rpImmediateRefresh);
  }
};

// What the plot shows of a press, to be compared with another's.
struct TShown {
  std::vector<rootfinder::TIterationStep> Steps;
  std::string Ending;
  bool Analysed = false;

  explicit TShown(const equation::TPress& press)
      : Steps(press.Run.Steps), Ending(press.Run.Ending), Analysed(press.Analysis.has_value()) {}
};

void ExpectSameRun(const TShown& shown, const TShown& typed) {
  EXPECT_EQ(shown.Ending, typed.Ending);
  EXPECT_EQ(shown.Analysed, typed.Analysed);
  ASSERT_EQ(shown.Steps.size(), typed.Steps.size());
  for (std::size_t i = 0; i < shown.Steps.size(); ++i) {
    EXPECT_EQ(shown.Steps[i].X0, typed.Steps[i].X0) << i;
    EXPECT_EQ(shown.Steps[i].X1, typed.Steps[i].X1) << i;
  }
}

TEST_F(PlotDrag, TheBuiltInEquationsDragEndsWithTheMainWindowsPressOfThatStart) {
  ASSERT_NO_FATAL_FAILURE(OpenOn("0", "10", "0.01", "5"));
  const QCPRange view = XAxis()->range();
  const QPointF marker = MarkerPixel();
  const double pixel = View()->StartPixelWidth();

  // While held, each move shows the run from the start under the mouse,
  // all its steps; the main window is not pressed yet.
  PressMouse(marker);
  MoveMouse(marker + QPointF(20, 0));
  const double held = XAxis()->pixelToCoord(marker.x() + 20);
  EXPECT_NEAR(View()->Run().Input.StartValue, held, pixel);
  EXPECT_EQ(Steps()->maximum(), View()->StepCount());
  EXPECT_EQ(Steps()->value(), View()->StepCount());
  EXPECT_EQ(Edit(4)->text(), "5");
  EXPECT_EQ(ReportLines().size(), 12);
  ReleaseMouse(marker + QPointF(40, 0));

  // The drag did not pan, and the view stays as it was.
  EXPECT_EQ(XAxis()->range(), view);
  // The main window got the start in its fourth field, rounded to what a
  // pixel tells apart, and pressed: its report is the plotted run's.
  const QString start = Edit(4)->text();
  const double x0 = rootfinder::ParseNumberText(start.toStdString(), Separator);
  EXPECT_NEAR(x0, XAxis()->pixelToCoord(marker.x() + 40), pixel / 2);
  EXPECT_LE(start.size(), 5) << start.toStdString() << " for a pixel of " << pixel;
  EXPECT_EQ(PlottedLines(), ReportLines());
  EXPECT_EQ(ResultLabel()->text().toStdString(), View()->Run().Ending);
  const TShown dragged(*View()->Press());
  EXPECT_FALSE(Hint()->isVisible());

  // A press typed with that start makes the same run.
  Press();
  ExpectSameRun(dragged, TShown(*View()->Press()));
}

TEST_F(PlotDrag, TheOwnEquationsDragEndsWithItsWindowsPressAnalysed) {
  ASSERT_NO_FATAL_FAILURE(OpenOnRelaxedCosine());
  const QString analysisBefore = EquationPart<QLabel>("AnalysisLabel")->text();
  const QPointF marker = MarkerPixel();
  PressMouse(marker);
  MoveMouse(marker + QPointF(60, 0));
  // The steps of the drag go without the analysis, which may take longer
  // than a frame.
  EXPECT_FALSE(View()->Press()->Analysis);
  EXPECT_EQ(View()->Press()->Choice->Lambda, "0.5");
  ReleaseMouse(marker + QPointF(60, 0));

  const QString start = EquationStart()->text();
  EXPECT_NE(start, "0.2");
  EXPECT_EQ(Edit(4)->text(), "5") << "the main window's start is not the own equation's";
  const TShown dragged(*View()->Press());
  EXPECT_TRUE(dragged.Analysed);
  EXPECT_EQ(View()->Press()->Choice->Method, equation::TMethod::Relaxation);
  EXPECT_EQ(EquationReport(), PlottedLines());
  const QString analysis = EquationPart<QLabel>("AnalysisLabel")->text();
  EXPECT_FALSE(analysis.isEmpty());

  PressEquation();
  ExpectSameRun(dragged, TShown(*View()->Press()));
  EXPECT_EQ(EquationPart<QLabel>("AnalysisLabel")->text(), analysis);
  EXPECT_NE(analysis, analysisBefore) << "the analysis is of the new start";
}

TEST_F(PlotDrag, ShiftAndAnArrowMoveTheStartByAPixel) {
  ASSERT_NO_FATAL_FAILURE(OpenOn("0", "10", "0.01", "5"));
  const QCPRange view = XAxis()->range();
  const double pixel = View()->StartPixelWidth();
  double before = 5;
  for (const auto& [key, sign] :
       {std::pair{Qt::Key_Right, 1}, std::pair{Qt::Key_Right, 1}, std::pair{Qt::Key_Left, -1}}) {
    Key(key, Qt::ShiftModifier);
    const double x0 = rootfinder::ParseNumberText(Edit(4)->text().toStdString(), Separator);
    EXPECT_GE(sign * (x0 - before), pixel / 2) << Edit(4)->text().toStdString();
    EXPECT_LE(sign * (x0 - before), 1.5 * pixel) << Edit(4)->text().toStdString();
    EXPECT_EQ(View()->Run().Input.StartValue, x0);
    EXPECT_EQ(PlottedLines(), ReportLines());
    // The step control stays: the keys move the start, not the steps.
    EXPECT_EQ(Steps()->value(), View()->StepCount());
    before = x0;
  }
  EXPECT_EQ(XAxis()->range(), view);
}

TEST_F(PlotDrag, TheStartIsWrittenWithTheHostsSeparator) {
  Separator = rootfinder::TDecimalSeparator(U',');
  ASSERT_NO_FATAL_FAILURE(OpenOn("0", "10", "0,01", "5"));
  SetCobwebView(4, 8);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_TRUE(Edit(4)->text().startsWith("5,")) << Edit(4)->text().toStdString();
  EXPECT_EQ(ReportLines(), PlottedLines());
  EXPECT_GT(View()->StepCount(), 0);
}

TEST_F(PlotDrag, APressAwayFromTheMarkerStillPans) {
  ASSERT_NO_FATAL_FAILURE(OpenOn("0", "10", "0.01", "5"));
  const QCPRange view = XAxis()->range();
  const QPointF away = MarkerPixel() + QPointF(30, -30);
  ASSERT_TRUE(View()->Parts().Cobweb->rect().contains(away.toPoint()));
  Drag(away, away.x() + 50);
  EXPECT_LT(XAxis()->range().lower, view.lower) << "the drag did not pan";
  EXPECT_EQ(Edit(4)->text(), "5");
  EXPECT_EQ(View()->Run().Input.StartValue, 5);
}

TEST_F(PlotDrag, ThePointerOverTheMarkerShowsThatItMovesSideways) {
  ASSERT_NO_FATAL_FAILURE(OpenOn("0", "10", "0.01", "5"));
  const QPointF marker = MarkerPixel();
  for (const auto& [at, shape] : {std::pair{marker + QPointF(3, 2), Qt::SizeHorCursor},
                                  std::pair{marker + QPointF(30, -30), Qt::ArrowCursor},
                                  std::pair{marker, Qt::SizeHorCursor}}) {
    Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(View()->cursor().shape(), shape) << at.x() - marker.x();
  }
}

// Starts a drag can reach, and what a press of them ends with: the windows
// show it as a press typed with that start would, and stay usable.
TEST_F(PlotDrag, ADragToAnyStartEndsAsAPressOfItWould) {
  struct TCase {
    const char* Name;
    const char* Formula;  // none: the built-in equation
    double ViewLower, ViewUpper;
    double Target;  // where the marker is let go
  };
  const TCase cases[] = {
      {"DivisionByZero", nullptr, -10, 10, 0},
      {"LeavesTheInterval", nullptr, -5, 15, 11},
      {"Negative", nullptr, -20, 10, -15},
      {"Huge", nullptr, -1e200, 1e200, 9e199},
      {"NearZeroOverflows", nullptr, -1e-300, 1e-300, 4e-301},
      {"FormulaUndefined", "sqrt(x - 3) + 3", 0, 10, 1},
      {"OwnDivisionByZero", "1/x", -6, 6, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenAtTestSize());
    const bool own = c.Formula != nullptr;
    if (own) {
      ASSERT_NO_FATAL_FAILURE(OpenEquation());
      SetEquation(c.Formula, "0", "10", "0.01", "5");
      PressEquation();
    } else {
      PressWith("0", "10", "0.01", "5");
    }
    ASSERT_GT(View()->StepCount(), 0);
    // The start and the target both in view.
    SetCobwebView(c.ViewLower, c.ViewUpper);
    const QPointF marker = MarkerPixel();
    ASSERT_TRUE(View()->Parts().Cobweb->rect().contains(marker.toPoint()));
    const double to = XAxis()->coordToPixel(c.Target);
    const TReportedError dragged = ReportOf([&] { Drag(marker, to); });
    const QString start = own ? EquationStart()->text() : Edit(4)->text();
    EXPECT_NE(start, "5");
    const TShown shown(*View()->Press());
    EXPECT_EQ(Hint()->isVisible(), shown.Steps.empty());
    EXPECT_EQ(dragged.Reported, View()->Run().Failed);

    // A press typed with that start ends the same.
    const TReportedError typed = own ? PressEquation() : PressAndReport();
    EXPECT_EQ(dragged.Message, typed.Message) << start.toStdString();
    ExpectSameRun(shown, TShown(*View()->Press()));

    // The windows stay usable: the next press is plotted.
    if (own) {
      EquationStart()->setText("5");
      PressEquation();
    } else {
      PressWith("0", "10", "0.01", "5");
    }
    EXPECT_TRUE(View()->isVisible());
    EXPECT_EQ(View()->Run().Input.StartValue, 5);
  }
}

// While held on a start that makes no step, the plot stays with its title
// saying how the run ended, and the drag goes on from there.
TEST_F(PlotDrag, AHeldStartWithoutStepsKeepsThePlot) {
  ASSERT_NO_FATAL_FAILURE(OpenOn("0", "10", "0.01", "5"));
  SetCobwebView(-10, 10);
  const QPointF marker = MarkerPixel();
  PressMouse(marker);
  MoveMouse({XAxis()->coordToPixel(0), marker.y()});
  EXPECT_EQ(View()->StepCount(), 0);
  EXPECT_TRUE(View()->isVisible());
  EXPECT_TRUE(View()->Title().contains("Floating point division by zero"))
      << View()->Title().toStdString();
  EXPECT_EQ(Steps()->maximum(), 0);
  const QPointF back(XAxis()->coordToPixel(6), marker.y());
  MoveMouse(back);
  EXPECT_GT(View()->StepCount(), 0);
  const TReportedError reported = ReportOf([&] { ReleaseMouse(back); });
  EXPECT_FALSE(reported.Reported);
  EXPECT_NEAR(View()->Run().Input.StartValue, 6, View()->StartPixelWidth());
  EXPECT_EQ(PlottedLines(), ReportLines());
}

}  // namespace
