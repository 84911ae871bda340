// The plot window: how it opens from the main window, what it shows of each
// press, and how it survives extreme runs and zooms.

#include <QAction>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QWheelEvent>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "exact_double.h"
#include "first_difference.h"
#include "plot_fixture.h"
#include "rootfinder/compute_command.h"
#include "window/PlotUnit.h"
#include "window/plot_view.h"

namespace {

// OPENING

using PlotOpening = PlotFixture;

TEST_F(PlotOpening, TheReportsContextMenuStartsWithTheEntry) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                          Memo()->viewport()->mapToGlobal(QPoint(20, 20)));
  // sendEvent returns only when the event has been handled, so the menu must be open without a
  // loop of its own; otherwise it would be gone again by the time it is looked for.
  QApplication::sendEvent(Memo()->viewport(), &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "no context menu";
  const QList<QAction*> actions = menu->actions();
  ASSERT_GE(actions.size(), 4);
  EXPECT_EQ(actions[0]->text(), "График итераций");
  EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  // The window of the user's own equation is the second entry.
  EXPECT_EQ(actions[1]->text(), "Своё уравнение…");
  EXPECT_EQ(actions[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  // Then the lab's views and the help, each with its key.
  const std::pair<const char*, QKeySequence> lab[] = {
      {"Таблица итераций", QKeySequence(Qt::CTRL | Qt::Key_T)},
      {"Отчёт…", QKeySequence(Qt::CTRL | Qt::Key_R)},
      {"Печать…", QKeySequence(Qt::CTRL | Qt::Key_P)},
      {"Справка", QKeySequence(Qt::Key_F1)}};
  // The checks below index up to actions[7], the first of the memo's own entries, so at least
  // eight are needed.
  ASSERT_GE(actions.size(), 8);
  // The plot and the equation hold places 0 and 1, so these four take 2 to 5 and the separator
  // comes at 6.
  for (std::size_t i = 0; i < std::size(lab); ++i) {
    EXPECT_EQ(actions[2 + i]->text(), QString::fromUtf8(lab[i].first));
    EXPECT_EQ(actions[2 + i]->shortcut(), lab[i].second);
  }
  EXPECT_TRUE(actions[6]->isSeparator());
  // The memo's own entries follow, all of them.
  QMenu* standard = Memo()->createStandardContextMenu();
  // Seven entries stand before the memo's own: the plot, the equation, the four of the lab and the
  // separator. An entry added in front changes this 7 and the indices around it.
  EXPECT_EQ(actions.size(), standard->actions().size() + 7);
  EXPECT_EQ(actions[7]->text(), standard->actions().value(0)->text());
  // createStandardContextMenu() hands its menu over to the caller, so the test has to delete it.
  delete standard;

  // Looked at before the trigger, so that the window found afterwards is known to come from this
  // entry.
  EXPECT_EQ(Plot(), nullptr) << "the plot window is made on first use";
  actions[0]->trigger();
  menu->close();
  ASSERT_NE(Plot(), nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(Plot()));
  EXPECT_EQ(Plot()->windowTitle(), "График итераций");
  EXPECT_TRUE(Plot()->isWindow());
  EXPECT_FALSE(Plot()->isModal());
}

TEST_F(PlotOpening, CtrlGOpensItFromAnyControlAndOnlyOnce) {
  for (QWidget* control : std::vector<QWidget*>{Edit(1), Memo(), Button(), Edit(4)}) {
    // The plot window opened in the round before may have taken the activation, and a window's
    // shortcut works only while its window is active.
    QApplication::setActiveWindow(Form.get());
    QTest::keyClick(control, Qt::Key_G, Qt::ControlModifier);
    ASSERT_NE(Plot(), nullptr) << control->objectName().toStdString();
    EXPECT_TRUE(Plot()->isVisible()) << control->objectName().toStdString();
    // Closed, so that isVisible() in the next round proves the shortcut showed it again.
    Plot()->close();
  }
  // Four openings and still one TForm2 under the main window: closing hides it and the shortcut
  // shows the same one again.
  EXPECT_EQ(Form->findChildren<TForm2*>().size(), 1);
  EXPECT_FALSE(Memo()->toPlainText().contains(u'g')) << "Ctrl+G typed into the memo";
}

TEST_F(PlotOpening, ItIsResizableWithASensibleMinimum) {
  OpenWithShortcut();
  EXPECT_GE(Plot()->minimumWidth(), 600);
  EXPECT_GE(Plot()->minimumHeight(), 400);
  // With equal minimum and maximum the window would have a fixed size.
  EXPECT_LT(Plot()->minimumWidth(), Plot()->maximumWidth());
  Plot()->resize(1300, 800);
  EXPECT_EQ(Plot()->size(), QSize(1300, 800));
  // Both sides are below the minimum of at least 600 by 400, so Qt stops the resize at
  // minimumSize().
  Plot()->resize(100, 100);
  EXPECT_EQ(Plot()->size(), Plot()->minimumSize());
}

TEST_F(PlotOpening, ClosingTheMainWindowStillEndsTheProgram) {
  OpenWithShortcut();
  // The application's loop, as the program runs it: closing the main window
  // must end it although the plot window is still open. A timer ends it
  // with another status if that does not happen.
  QTimer::singleShot(0, Form.get(), [this] { Form->close(); });
  QTimer::singleShot(3000, qApp, [] { QCoreApplication::exit(3); });
  // The close comes from a timer, and so from inside the loop, because a request to quit made
  // before exec() has no effect. Status 0 is the normal end; 3 can only come from the second
  // timer.
  EXPECT_EQ(QApplication::exec(), 0) << "the open plot window kept the program running";
}

// WHAT IT SHOWS

using PlotContent = PlotFixture;

TEST_F(PlotContent, BeforeTheFirstPressItShowsAHint) {
  OpenWithShortcut();
  EXPECT_TRUE(Hint()->isVisible());
  EXPECT_TRUE(Hint()->text().contains("Считать"));
  EXPECT_FALSE(View()->isVisible());
  // There is no run yet and so nothing to save.
  EXPECT_FALSE(SaveButton()->isEnabled());
}

TEST_F(PlotContent, ItFollowsEveryPressWhileOpen) {
  OpenWithShortcut();
  Press();
  EXPECT_FALSE(Hint()->isVisible());
  EXPECT_TRUE(View()->isVisible());
  EXPECT_PRED_FORMAT2(SameLines, PlottedLines(), ReportLines());
  // Two vertices for each step and one for the start: 12 steps give 2 * 12 + 1 = 25.
  EXPECT_EQ(View()->Parts().Path->dataCount(), 25);
  EXPECT_TRUE(View()->Caption().contains("0.6730403")) << View()->Caption().toStdString();
  EXPECT_TRUE(View()->Caption().contains("0.670079"));

  // From here the fields are typed with a decimal comma, and the caption has to write its numbers
  // with one as well.
  Separator = rootfinder::TDecimalSeparator(U',');
  PressWith("0", "10", "0,01", "3");
  EXPECT_EQ(View()->Run().Steps.size(), 2U);
  EXPECT_PRED_FORMAT2(SameLines, PlottedLines(), ReportLines());
  // A whole number shows no separator, so this press proves only that the caption followed; the
  // comma itself is checked with the next one, by "0,66".
  EXPECT_TRUE(View()->Caption().contains("x=-2")) << View()->Caption().toStdString();
  PressWith("0", "10", "0,0001", "5");
  EXPECT_TRUE(View()->Caption().contains("0,66")) << View()->Caption().toStdString();
}

TEST_F(PlotContent, OpenedAfterAPressItShowsThatPress) {
  // The press comes before the plot window exists, so the run has to be kept by the main window
  // and handed over on opening.
  PressWith("0", "10", "0.01", "3");
  OpenWithShortcut();
  EXPECT_EQ(View()->Run().Steps.size(), 2U);
  EXPECT_EQ(View()->Run().Input.StartValue, 3);
}

TEST_F(PlotContent, ItKeepsTheStepsBeforeTheStepBound) {
  OpenWithShortcut();
  PressWith("0", "10", "-1", "5");
  // The one message is about the step bound. Although the run failed in that sense, its 10000
  // steps must still be drawn and can be saved.
  ASSERT_EQ(Reported.size(), 1);
  EXPECT_EQ(View()->Run().Steps.size(), 10000U);
  EXPECT_PRED_FORMAT2(SameLines, PlottedLines(), ReportLines());
  EXPECT_TRUE(SaveButton()->isEnabled());
}

TEST_F(PlotContent, APressWithoutStepsSaysSo) {
  OpenWithShortcut();
  // A good press first, so that there is a plot for the next one to take away; without it the hint
  // would be there from the start.
  Press();
  PressWith("0", "10", "0.01", "0");
  ASSERT_EQ(Reported.size(), 1);
  EXPECT_TRUE(Hint()->isVisible());
  EXPECT_TRUE(Hint()->text().contains("ни одного шага")) << Hint()->text().toStdString();
  EXPECT_FALSE(SaveButton()->isEnabled());
  // Here the input itself cannot be read, unlike the start 0 above, which is read but gives no
  // step. Both have to end with the hint.
  PressWith("0", "10", "abc", "5");
  EXPECT_TRUE(Hint()->isVisible());
}

TEST_F(PlotContent, AClosedPlotDoesNotFollowButCatchesUpWhenReopened) {
  OpenWithShortcut();
  Press();
  Plot()->close();
  PressWith("0", "10", "0.01", "3");
  // Still the 12 steps of the first press, not the 2 of the press made while the window was
  // closed.
  EXPECT_EQ(View()->Run().Steps.size(), 12U);
  OpenWithShortcut();
  EXPECT_EQ(View()->Run().Steps.size(), 2U);
}

// EXTREME RUNS

struct TExtremeCase {
  const char* Name;
  // In the order PressWith takes them: the two ends of the interval, the precision, the start.
  const char* Fields[4];
  const char* CaptionNote;  // a clamp note the caption must hold, or ""
  bool Settles;             // the run repeats a fixed point, whose vertices are drawn once
};

// PlotFixture is a testing::Test already, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PlotExtremeTest : public PlotFixture, public testing::WithParamInterface<TExtremeCase> {};

// The axes a panel shows and zooms: its bottom and left ones.
QList<QCPAxis*> ShownAxes(QCPAxisRect* rect) {
  return {rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft)};
}

// The pixels of the plot in the curve's colour.
int CurvePixels(window::TPlotView* view) {
  // Drawn at once, not queued, so that the grabbed picture shows the ranges as they are now.
  view->replot(QCustomPlot::rpImmediateRefresh);
  // Format_RGB32 stores each pixel as one 32-bit value, which is what allows a scan line to be
  // read as an array of QRgb below.
  const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb curve = window::TPlotView::CurveColour.rgb();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // The top byte is masked off, as it is no part of the colour. Only exact matches count, so
      // pixels blended by antialiasing at the curve's edges are left out and the sum is a lower
      // estimate.
      count += (line[x] & 0xFFFFFF) == (curve & 0xFFFFFF) ? 1 : 0;
    }
  }
  return count;
}

bool Drawable(const QCPRange& range) { return QCPRange::validRange(range); }

TEST_P(PlotExtremeTest, DrawsWithinTheLibrarysLimitsAndSaysWhatWasClamped) {
  OpenWithShortcut();
  const auto& fields = GetParam().Fields;
  PressWith(fields[0], fields[1], fields[2], fields[3]);
  window::TPlotView* view = View();
  ASSERT_TRUE(view->isVisible());
  const std::size_t steps = view->Run().Steps.size();
  // front() below needs at least one step.
  ASSERT_GT(steps, 0U);
  EXPECT_GT(CurvePixels(view), 100) << "the curve is not drawn";
  // The full path has two vertices a step and the start: a run of 2 steps has 5.
  const int vertices = static_cast<int>(2 * steps + 1);
  if (GetParam().Settles) {
    // Once the run stands on a fixed point, further steps add no new vertices, so there are fewer
    // than 2 * steps + 1, but the point itself remains.
    EXPECT_LT(view->Parts().Path->dataCount(), vertices);
    EXPECT_GE(view->Parts().Path->dataCount(), 1);
  } else {
    EXPECT_EQ(view->Parts().Path->dataCount(), vertices);
  }
  // The start is marked where it is: a start beyond the limit is not drawn.
  const double x0 = view->Run().Steps.front().X0;
  // The limit itself still counts as drawable. The start 1E300 is beyond it and gives 0 points,
  // the start 5 gives 1.
  EXPECT_EQ(view->Parts().Start->dataCount(), std::fabs(x0) <= plot::LinearLimit ? 1 : 0);
  // A logarithmic axis has no place for 0, so zero deviations are kept in a graph of their own. A
  // run starting on the root may have nothing but those, hence the sum.
  EXPECT_GT(view->Parts().Deviations->dataCount() + view->Parts().Zeros->dataCount(), 0);
  for (QCPAxis* axis : ShownAxes(view->Parts().Cobweb) + ShownAxes(view->Parts().Convergence)) {
    EXPECT_TRUE(Drawable(axis->range())) << axis->range().lower << " " << axis->range().upper;
  }
  // An empty note means that the row asks nothing of the caption, not that the caption must be
  // free of notes.
  if (*GetParam().CaptionNote != 0) {
    EXPECT_TRUE(view->Caption().contains(QString::fromUtf8(GetParam().CaptionNote)))
        << view->Caption().toStdString();
  }
}

// The first three rows push the start, the interval and then both to the edge of a double. The
// next two reach a fixed point: start 4 is on it from the first step, while the precision -1 keeps
// the run going until the bound. The last two are moderate runs with all their vertices different,
// though 4.000001 begins right beside the fixed point 4.
const TExtremeCase ExtremeCases[] = {
    {"StartAt1E300", {"0", "10", "0.01", "1E300"}, "Итерации за пределами ±1E200", false},
    {"WholeDoubleInterval",
     {"-1.7976931348623157E308", "1.7976931348623157E308", "0.01", "5"},
     "Концы интервала за пределами ±1E200",
     false},
    {"HugeStartOnTheWholeInterval",
     {"-1.7976931348623157E308", "1.7976931348623157E308", "0.01", "-1.7976931348623157E308"},
     "Погрешности больше 1E240",
     false},
    {"StepBound", {"0", "10", "-1", "5"}, "погрешностью 0", true},
    {"StartOnTheRoot", {"0", "10", "0.01", "4"}, "погрешностью 0", true},
    {"LeavesTheInterval", {"0", "10", "0.01", "3"}, "", false},
    {"DrivenAwayFromFour", {"-100", "100", "0.01", "4.000001"}, "", false},
};

INSTANTIATE_TEST_SUITE_P(Rows, PlotExtremeTest, testing::ValuesIn(ExtremeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ZOOM, PAN AND THE LIBRARY'S LIMITS

using PlotInteraction = PlotFixture;

TEST_F(PlotInteraction, TheLibraryAcceptsOurLimitsAndRefusesBeyondThem) {
  // QCustomPlot's own bounds, which the core's limits stay inside.
  EXPECT_EQ(QCPRange::maxRange, 1e250);
  // The library refuses a range narrower than this, so the limits are tried below at their
  // tightest as well as at their widest.
  EXPECT_EQ(QCPRange::minRange, 1e-280);
  EXPECT_TRUE(QCPRange::validRange(-plot::LinearLimit, plot::LinearLimit));
  // The width, twice DBL_MAX, overflows to infinity, and the ends are beyond 1e250 as well.
  EXPECT_FALSE(QCPRange::validRange(-DBL_MAX, DBL_MAX));
  // The narrowest case: an exponent larger by 1e-6 makes a range about 2.3e-6 times as wide as its
  // lower end, which must still be wider than 1e-280.
  EXPECT_TRUE(QCPRange::validRange(std::pow(10.0, plot::LogFloorExponent),
                                   std::pow(10.0, plot::LogFloorExponent + 1e-6)));
  EXPECT_TRUE(QCPRange::validRange(1e-10, std::pow(10.0, plot::LogCeilingExponent)));

  OpenWithShortcut();
  Press();
  QCPAxis* x = View()->Parts().Cobweb->axis(QCPAxis::atBottom);
  QCPAxis* log = View()->Parts().Convergence->axis(QCPAxis::atLeft);
  // Within the library's bounds but beyond the core's: clamped.
  x->setRange(-1e240, 1e240);
  // Equal without a tolerance: the clamp puts the limit itself on the axis, not a value near it.
  EXPECT_EQ(x->range().lower, -plot::LinearLimit);
  EXPECT_EQ(x->range().upper, plot::LinearLimit);
  log->setRange(1e-320, 1e249);
  // 1e249 / 1e-320 is far beyond the largest double, and the library refuses ranges with an
  // infinite quotient. Whatever the axis shows after the request, its quotient must be finite and
  // span at most MaxLogDecades; the 1e-6 allows for rounding in the logarithm.
  EXPECT_TRUE(std::isfinite(log->range().upper / log->range().lower));
  EXPECT_LE(std::log10(log->range().upper / log->range().lower), plot::MaxLogDecades + 1e-6);
  EXPECT_GT(CurvePixels(View()), 0);
}

TEST_F(PlotInteraction, EndlessZoomingStaysDrawable) {
  OpenWithShortcut();
  PressWith("0", "10", "-1", "5");
  for (QCPAxisRect* rect : {View()->Parts().Cobweb, View()->Parts().Convergence}) {
    // Outwards first, then inwards from the widest view. 2000 steps of 1.5 make a factor of about
    // 1e352, more than a double can hold, so without a clamp both directions would run off the
    // scale.
    for (const double factor : {1.5, 1 / 1.5}) {
      for (int i = 0; i < 2000; ++i) {
        for (QCPAxis* axis : ShownAxes(rect)) {
          axis->scaleRange(factor);
        }
      }
      View()->replot(QCustomPlot::rpImmediateRefresh);
      for (QCPAxis* axis : ShownAxes(rect)) {
        EXPECT_TRUE(Drawable(axis->range())) << axis->range().lower << " " << axis->range().upper;
        const bool log = axis->scaleType() == QCPAxis::stLogarithmic;
        // The logarithmic limit comes out of pow() and is allowed a relative slack of 1e-9; the
        // linear one is a constant and is allowed none.
        EXPECT_LE(
            Exact(std::fabs(axis->range().upper)),
            Exact(log ? std::pow(10.0, plot::LogCeilingExponent) * (1 + 1e-9) : plot::LinearLimit))
            << "zoomed by " << factor;
      }
    }
  }
  // The convergence panel is zoomed last, and inwards last, so this is its narrowest view: the
  // bottom axis never shows less than one unit, again up to rounding.
  EXPECT_GE(View()->Parts().Convergence->axis(QCPAxis::atBottom)->range().size(), 1 - 1e-9);
}

// A slow drag to the right across the widest view moves it left by a
// little each time, past the lower limit: every view the drag asks for comes
// back within the limits at once, and the program lives on.
TEST_F(PlotInteraction, DraggingTheWidestViewPastALimitSettles) {
  OpenWithShortcut();
  PressWith("-1E200", "1E200", "0.01", "5");
  View()->ShowWholeInterval();
  QCPAxis* x = View()->Parts().Cobweb->axis(QCPAxis::atBottom);
  const QCPRange start = x->range();
  // Already as wide as the limits allow, so every shift, however small, asks for something outside
  // them.
  ASSERT_EQ(start.size(), 2 * plot::LinearLimit) << "not the widest view";
  int rangeChanges = 0;
  // rangeChanged has two overloads, and qOverload picks the one with only the new range. The
  // connection is kept so that counting can end before the real mouse moves.
  const auto counting = QObject::connect(x, qOverload<const QCPRange&>(&QCPAxis::rangeChanged),
                                         [&rangeChanges] { ++rangeChanges; });
  // The last moves ask for views with no point inside the limits: at move 2001 the upper end would
  // be LinearLimit - 2.001 * LinearLimit, below the lower limit.
  for (int move = 1; move <= 3001; ++move) {
    // What QCustomPlot's drag does: the start range moved by the distance
    // dragged so far, in coordinates.
    const double dragged = move * (plot::LinearLimit / 1000);
    rangeChanges = 0;
    // Worked out from the range at the start of the drag, not from the clamped one, so the
    // distance beyond the limit grows with each move.
    x->setRange(start.lower - dragged, start.upper - dragged);
    // One signal for the range asked for and one for its correction. More would mean that the
    // clamp answers its own result.
    ASSERT_LE(rangeChanges, 2) << "move " << move;
    const QCPRange range = x->range();
    ASSERT_TRUE(Drawable(range)) << move;
    ASSERT_GE(range.lower, -plot::LinearLimit) << move;
    ASSERT_LE(range.upper, plot::LinearLimit) << move;
  }
  QObject::disconnect(counting);
  // Real mouse moves over the panel too.
  const QPoint centre = View()->Parts().Cobweb->rect().center();
  // Now the library's own drag code makes the requests, in steps of one pixel, with the same clamp
  // behind it.
  QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, centre);
  for (int step = 1; step <= 100; ++step) {
    QTest::mouseMove(View(), centre + QPoint(step, 0));
  }
  QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, centre + QPoint(100, 0));
  EXPECT_TRUE(Drawable(x->range()));
  EXPECT_GT(CurvePixels(View()), 0);
}

// However the clamp behaves, even one that never settles, a change of view
// ends after one nested call instead of recursing until the stack runs out.
TEST_F(PlotInteraction, AClampThatNeverSettlesCannotRecurse) {
  OpenWithShortcut();
  Press();
  int calls = 0;
  // This clamp has no range it would leave alone: each answer is moved by 1 again, so only a guard
  // in the view can end the exchange.
  View()->SetViewClamp([&calls](const QCPAxis& /*axis*/, plot::TRange range) {
    ++calls;
    return plot::TRange{range.Lower + 1, range.Upper + 1};
  });
  QCPAxis* x = View()->Parts().Cobweb->axis(QCPAxis::atBottom);
  x->setRange(-20, 20);
  EXPECT_EQ(calls, 1);
  // Moved once, from -20..20 to -19..21. A second nested call would have given -18..22.
  EXPECT_EQ(x->range(), QCPRange(-19, 21));
  View()->replot(QCustomPlot::rpImmediateRefresh);
  EXPECT_TRUE(Plot()->isVisible());
}

// The core's account of what the library accepts is the library's own.
TEST_F(PlotInteraction, TheCoreKnowsWhichRangesTheLibraryAccepts) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  // All 100 pairs are tried, including those with the ends in reverse order, equal ends,
  // infinities and NaN. The values sit around the library's bounds: 0 to 1e-300 is narrower than
  // minRange, and 1e-300 to 1e249 has a quotient that overflows.
  for (const double lower : {-inf, -1e250, -1e249, -1.0, -1e-300, 0.0, 1e-300, 1.0, 1e249, nan}) {
    for (const double upper : {-1e249, -1e-300, 0.0, 1e-300, 1e-20, 1.0, 1e249, 1e250, inf, nan}) {
      EXPECT_EQ(plot::LibraryAcceptsRange({lower, upper}), QCPRange::validRange(lower, upper))
          << lower << " " << upper;
    }
  }
}

TEST_F(PlotInteraction, WheelZoomsDragPansAndADoubleClickFitsAgain) {
  OpenWithShortcut();
  Press();
  window::TPlotView* view = View();
  // The panel gets its place in the layout when the plot is drawn, so this has to come before
  // rect() is asked for the centre.
  view->replot(QCustomPlot::rpImmediateRefresh);
  QCPAxis* x = view->Parts().Cobweb->axis(QCPAxis::atBottom);
  const QCPRange fitted = x->range();
  const QPoint centre = view->Parts().Cobweb->rect().center();

  // An angle of 120 is one notch of an ordinary wheel, and positive means away from the user,
  // which must zoom in.
  QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
  EXPECT_LT(x->range().size(), fitted.size()) << "the wheel did not zoom in";

  const QCPRange zoomed = x->range();
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre);
  QTest::mouseMove(view, centre + QPoint(60, 0));
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre + QPoint(60, 0));
  // The content follows the mouse: dragging 60 pixels to the right brings smaller x into view, so
  // the lower end falls.
  EXPECT_LT(x->range().lower, zoomed.lower) << "the drag did not pan";
  // Panning moves both ends by the same amount; the width may differ only by rounding.
  EXPECT_DOUBLE_EQ(x->range().size(), zoomed.size());

  QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, centre);
  // Exactly the range from before, since the fit is worked out anew from the same run and not by
  // undoing the zoom and the drag.
  EXPECT_EQ(x->range(), fitted);
}

}  // namespace
