// What the plot window shows a class: the opening view on the path, legends
// that hide nothing, ticks that never repeat, the run's title and the
// tolerance, the keys, and the step control.

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QSlider>
#include <QStandardItemModel>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <string>
#include <vector>

#include "plot_fixture.h"
#include "window/PlotUnit.h"
#include "window/plot_export.h"
#include "window/plot_ticks.h"
#include "window/plot_view.h"

namespace {

// The runs a class tries first, and the extremes.
struct TRunCase {
  // Becomes the suffix of the generated test names, so it must be unique among the rows and hold
  // only letters, digits and underscores, as GoogleTest requires.
  const char* Name;
  // In the order OpenOn and PressWith take them: the interval's two ends, the tolerance, the start
  // value. They stay text, as they would be typed, so "1E300" goes through the form's own reading
  // of numbers.
  const char* Fields[4];
};

// The order matters: tests below take Runs[0] as the worked example of 12 steps and Runs[4] as the
// run that goes on to the bound of 10000. Add new rows at the end.
const TRunCase Runs[] = {
    {"WorkedExample", {"0", "10", "0.01", "5"}}, {"StartBelowFour", {"0", "10", "0.01", "3.9"}},
    {"StartAt100", {"0", "10", "0.01", "100"}},  {"StartAt1E300", {"0", "10", "0.01", "1E300"}},
    {"StepBound", {"0", "10", "-1", "5"}},
};

class PlotView : public PlotFixture {
 protected:
  void Open(const TRunCase& run) {
    OpenOn(run.Fields[0], run.Fields[1], run.Fields[2], run.Fields[3]);
  }
};

class PlotViewRuns : public PlotView, public testing::WithParamInterface<TRunCase> {};

// The view is not reset between the panels, so the convergence panel is zoomed and dragged after
// the cobweb has been. The whole interval is then asked for from that disturbed state, not from
// the opening one.
TEST_P(PlotViewRuns, TheLegendsHideNothingAtTheOpeningViewAndAfterZoomAndPan) {
  Open(GetParam());
  ExpectLegendsHideNothing("opening view");
  window::TPlotView* view = View();
  for (QCPAxisRect* panel : {view->Parts().Cobweb, view->Parts().Convergence}) {
    const QPoint centre = panel->rect().center();
    for (int notch = 0; notch < 4; ++notch) {
      // An angle delta of 120 is one notch of an ordinary mouse wheel. The position is given both
      // in the view and on the screen, and it picks the panel that zooms.
      QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(view, &wheel);
      // The check needs the layout and the legends as they are after the zoom, so the plot is
      // redrawn at once, not left to a later turn of the event loop.
      view->replot(QCustomPlot::rpImmediateRefresh);
      ExpectLegendsHideNothing("zoom " + std::to_string(notch));
    }
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(view, centre + QPoint(-90, 40));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre + QPoint(-90, 40));
    view->replot(QCustomPlot::rpImmediateRefresh);
    ExpectLegendsHideNothing("pan");
  }
  view->ShowWholeInterval();
  view->replot(QCustomPlot::rpImmediateRefresh);
  ExpectLegendsHideNothing("whole interval");
}

TEST_P(PlotViewRuns, NoTwoTicksShareALabelAtAnyZoom) {
  Open(GetParam());
  window::TPlotView* view = View();
  std::vector<QCPAxis*> axes;
  for (QCPAxisRect* panel : {view->Parts().Cobweb, view->Parts().Convergence}) {
    axes.push_back(panel->axis(QCPAxis::atBottom));
    axes.push_back(panel->axis(QCPAxis::atLeft));
  }
  // In to the library's smallest spans and out to its widest, about the
  // centre and about a point off it.
  for (const double factor : {0.5, 2.0}) {
    // The zoom accumulates: the second factor starts from wherever the first one ended, not from
    // the opening view.
    for (int i = 0; i < 700; ++i) {
      view->ZoomAboutCentre(factor);
      // Tick labels are rebuilt by a replot, so one is made just before each reading. Every
      // seventh step, i = 0, 7, ..., 693, gives 100 readings per factor, 800 label lists over both
      // factors and the four axes.
      if (i % 7 == 0) {
        view->replot(QCustomPlot::rpImmediateRefresh);
        for (QCPAxis* axis : axes) {
          // ASSERT and not EXPECT: the first repeated label ends the test, where hundreds of later
          // readings could repeat the same message.
          ASSERT_FALSE(window::HasRepeatedLabel(axis->tickVectorLabels()))
              << axis->label().toStdString() << " " << axis->range().lower << ".."
              << axis->range().upper << ": "
              << axis->tickVectorLabels().join(QStringLiteral(" | ")).toStdString();
        }
      }
    }
  }
}

// Both parameterised tests above run once for each of the five rows, ten tests in all.
INSTANTIATE_TEST_SUITE_P(Rows, PlotViewRuns, testing::ValuesIn(Runs),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlotView, TheOpeningViewShowsThePathLargeAndTheWholeIntervalIsAKeyAway) {
  Open(Runs[0]);
  QCPAxis* x = View()->Parts().Cobweb->axis(QCPAxis::atBottom);
  QCPAxis* y = View()->Parts().Cobweb->axis(QCPAxis::atLeft);
  // Both extremes begin at the start value 5, because the loop reads only X1 of each step and the
  // start has to count as part of the path.
  double lowest = 5;
  double highest = 5;
  for (const rootfinder::TIterationStep& step : View()->Run().Steps) {
    lowest = std::min(lowest, step.X1);
    highest = std::max(highest, step.X1);
  }
  // The path must fill at least half of the axis: one that runs from 5 to 5.984703 allows a range
  // no wider than about 1.97.
  EXPECT_GE(highest - lowest, 0.5 * x->range().size())
      << x->range().lower << ".." << x->range().upper;
  EXPECT_TRUE(x->range().contains(lowest) && x->range().contains(highest));
  // With equal ranges on both axes the line y = x runs from corner to corner of the cobweb.
  EXPECT_EQ(x->range(), y->range());
  const QCPRange opening = x->range();

  Key(Qt::Key_Home);
  EXPECT_LE(x->range().lower, 0);
  EXPECT_GE(x->range().upper, 10);
  Key(Qt::Key_0);
  EXPECT_EQ(x->range(), opening);
  Key(Qt::Key_Plus);
  EXPECT_LT(x->range().size(), opening.size());
  // The ends are recomputed by the zoom, so the centre may differ by rounding; the allowance is
  // scaled to the size of the view.
  EXPECT_NEAR(x->range().center(), opening.center(), 1e-9 * opening.size());
  // The first Minus may do no more than undo the Plus, so a second one is pressed to get past the
  // opening size.
  Key(Qt::Key_Minus);
  Key(Qt::Key_Minus);
  EXPECT_GT(x->range().size(), opening.size());
  const QPoint centre = View()->Parts().Cobweb->rect().center();
  QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_EQ(x->range(), opening);
}

// The plot window's save dialog asks the plot itself which sizes and scales
// hold its texts: each scale of each size is offered exactly when it fits.
TEST_F(PlotView, TheSaveDialogOffersWhatHoldsThePlotsTexts) {
  Open(Runs[0]);
  int offered = 0;
  int refused = 0;
  bool answered = false;
  // Queued before the click, because the click does not return while the modal dialog is open. The
  // dialog's own event loop runs this lambda.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "the dialog is not the modal window";
    auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("SaveSizeBox"));
    auto* scales = dialog->findChild<QComboBox*>(QStringLiteral("SaveScaleBox"));
    ASSERT_TRUE(sizes != nullptr && scales != nullptr);
    const auto* sizeItems = qobject_cast<const QStandardItemModel*>(sizes->model());
    const auto* scaleItems = qobject_cast<const QStandardItemModel*>(scales->model());
    ASSERT_TRUE(sizeItems != nullptr && scaleItems != nullptr);
    for (int size = 0; size < sizes->count(); ++size) {
      // A size greyed out fits at no scale.
      const bool sizeOffered = sizeItems->item(size)->isEnabled();
      // The scale box is read for the size selected at that moment, so an offered size is selected
      // first. A size greyed out is left alone, and the && below counts all its scales as refused
      // whatever the scale box shows.
      if (sizeOffered) {
        sizes->setCurrentIndex(size);
      }
      // An entry without a stored size gives an invalid QVariant and is passed on as nullopt, so
      // that ChosenPictureSize settles the size itself.
      const QVariant pixels = sizes->itemData(size);
      for (int scale = 0; scale < scales->count(); ++scale) {
        const window::TPictureSize picture = window::ChosenPictureSize(
            *View(), pixels.isValid() ? std::optional<QSize>(pixels.toSize()) : std::nullopt,
            scales->itemData(scale).toInt());
        const bool fits = window::PictureFits(*View(), picture);
        EXPECT_EQ(sizeOffered && scaleItems->item(scale)->isEnabled(), fits)
            << sizes->itemText(size).toStdString() << " " << scales->itemText(scale).toStdString();
        (fits ? offered : refused) += 1;
      }
    }
    // Closing the dialog ends its event loop and lets the click below return.
    dialog->reject();
    answered = true;
  });
  QTest::mouseClick(SaveButton(), Qt::LeftButton);
  // A failed ASSERT in the lambda leaves only the lambda, so this flag shows that it ran to its
  // end.
  ASSERT_TRUE(answered);
  // Both counts must be above zero, or the comparison would also pass with everything offered or
  // everything refused.
  EXPECT_GT(offered, 0);
  // 1280 x 720 at 3x, a layout of 427 x 240, cannot hold the caption.
  EXPECT_GT(refused, 0);
}

TEST_F(PlotView, TheTitleSaysTheInputAndHowTheRunEnded) {
  struct TCase {
    const char* Fields[4];
    const char* Title;
  };
  const TCase cases[] = {
      {{"0", "10", "0.01", "5"}, "x=5.984703"},
      {{"0", "5", "0.01", "5.5"}, "На заданном интервале корня нет"},
      {{"0", "10", "-1", "5"}, "Заданная погрешность не достигнута за 10000 итераций"},
  };
  // The window is opened once and the rows are pressed in turn, so each title has to replace the
  // one before.
  OpenWithShortcut();
  for (const TCase& row : cases) {
    PressWith(row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]);
    const QString title = View()->Title();
    EXPECT_TRUE(title.contains(QString::fromUtf8(row.Title))) << title.toStdString();
    for (const char* field : row.Fields) {
      EXPECT_TRUE(title.contains(QString::fromUtf8(field))) << title.toStdString();
    }
  }
  // With the comma as separator the title must use it for the tolerance as typed and for the
  // computed result alike.
  Separator = rootfinder::TDecimalSeparator(U',');
  PressWith("0", "10", "0,01", "5");
  EXPECT_TRUE(View()->Title().contains("0,01")) << View()->Title().toStdString();
  EXPECT_TRUE(View()->Title().contains("x=5,984703")) << View()->Title().toStdString();
}

TEST_F(PlotView, TheToleranceIsADashedLineWhenItLiesInTheView) {
  Open(Runs[0]);
  QCPGraph* tolerance = View()->Parts().Tolerance;
  // The line is drawn from two points. This is an ASSERT because the next check reads the first of
  // them.
  ASSERT_EQ(tolerance->dataCount(), 2);
  EXPECT_EQ(tolerance->data()->at(0)->value, 0.01);
  EXPECT_EQ(tolerance->pen().style(), Qt::DashLine);
  EXPECT_TRUE(tolerance->name().contains("0.01")) << tolerance->name().toStdString();
  // Out of the view, it is not drawn.
  View()->Parts().Convergence->axis(QCPAxis::atLeft)->setRange(1, 100);
  // The line's points are brought up to date by the replot: 0.01 lies below the new range of 1 to
  // 100, so both are gone.
  View()->replot(QCustomPlot::rpImmediateRefresh);
  EXPECT_EQ(tolerance->dataCount(), 0);
  // No line for a tolerance that is not positive.
  PressWith("0", "10", "-1", "5");
  View()->replot(QCustomPlot::rpImmediateRefresh);
  EXPECT_EQ(tolerance->dataCount(), 0);
}

TEST_F(PlotView, TheStepControlWalksThroughTheRunAndANewPressShowsAll) {
  Open(Runs[0]);
  ASSERT_NE(Steps(), nullptr);
  EXPECT_EQ(Steps()->minimum(), 0);
  EXPECT_EQ(Steps()->maximum(), 12);
  EXPECT_EQ(Steps()->value(), 12);
  // Home changes the view and leaves the step alone: nine presses of Left from step 12 then give
  // 12 - 9 = 3.
  Key(Qt::Key_Home);
  for (int i = 0; i < 9; ++i) {
    Key(Qt::Key_Left);
  }
  EXPECT_EQ(View()->ShownSteps(), 3);
  View()->replot(QCustomPlot::rpImmediateRefresh);
  // Three steps: 2 * 3 + 1 vertices, three deviations.
  EXPECT_EQ(View()->Parts().Path->dataCount(), 7);
  EXPECT_EQ(View()->Parts().Deviations->dataCount(), 3);
  EXPECT_TRUE(View()->Caption().contains("3")) << View()->Caption().toStdString();
  Key(Qt::Key_Right);
  EXPECT_EQ(View()->ShownSteps(), 4);
  Steps()->setValue(0);
  View()->replot(QCustomPlot::rpImmediateRefresh);
  EXPECT_EQ(View()->Parts().Deviations->dataCount(), 0);
  EXPECT_EQ(View()->Parts().Start->dataCount(), 1) << "the start stays marked";

  // The control was left at 0, so standing at the new run's last step shows that the press moved
  // it there.
  PressWith("0", "10", "0.01", "3.9");
  EXPECT_EQ(View()->ShownSteps(), View()->StepCount());
  EXPECT_EQ(Steps()->value(), View()->StepCount());
}

TEST_F(PlotView, KeysSaveAndCloseAndTheHintLineListsThem) {
  Open(Runs[0]);
  int asked = 0;
  // Stands in for the save dialog, which would block the test; it counts the calls and answers
  // with an empty choice.
  Plot()->SetFileChooser([&asked](QWidget* /*parent*/) {
    ++asked;
    return TForm2::TSaveChoice{};
  });
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(asked, 1);
  const QString help = Plot()->findChild<QLabel*>(QStringLiteral("MouseHelp"))->text();
  for (const char* key : {"Ctrl+S", "Esc", "Home", "0", "+", "−", "←", "→", "Пробел", "[", "]",
                          "Ctrl+Home", "End", "P — закрепить", "Shift+P — открепить"}) {
    EXPECT_TRUE(help.contains(QString::fromUtf8(key))) << key;
  }
  // Escape comes last because it hides the window the other keys are sent to.
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Plot()->isVisible());
}

TEST_F(PlotView, ThePlotsContextMenuOffersBothViewsPinningAndSaving) {
  Open(Runs[0]);
  const QPoint at = View()->Parts().Cobweb->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, View()->mapToGlobal(at));
  // The menu has to open without waiting for an answer, since it is looked up as the active popup
  // as soon as sendEvent returns.
  QApplication::sendEvent(View(), &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "no context menu";
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    texts << action->text();
  }
  EXPECT_TRUE(texts.contains("Весь путь")) << texts.join(", ").toStdString();
  EXPECT_TRUE(texts.contains("Весь интервал"));
  EXPECT_TRUE(texts.contains("Сохранить…"));
  EXPECT_TRUE(texts.contains("Закрепить"));
  EXPECT_TRUE(texts.contains("Открепить все"));
  menu->close();
}

TEST_F(PlotView, ALongRunOpensOnItsInformativePart) {
  // A tolerance of -1 is not met even by a deviation of 0, so this run goes on to step 10000 with
  // a long flat tail.
  Open(Runs[4]);
  const QCPRange steps = View()->Parts().Convergence->axis(QCPAxis::atBottom)->range();
  EXPECT_LT(steps.upper, 200) << "the view shows the constant tail";
  EXPECT_TRUE(View()->Caption().contains("10000: погрешность 0"))
      << View()->Caption().toStdString();
  // Home brings the tail back: the step axis must now reach the last step.
  Key(Qt::Key_Home);
  EXPECT_GE(View()->Parts().Convergence->axis(QCPAxis::atBottom)->range().upper, 10000);
}

}  // namespace
