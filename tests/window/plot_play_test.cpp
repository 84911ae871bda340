// Playing the plot window's step control: Space plays from the current step
// and pauses, [ and ] set the speed the window shows, End and Ctrl+Home go to
// the ends, and a new press or closing the window stops playing.

#include <QLabel>
#include <QLayout>
#include <QMetaObject>
#include <QSlider>
#include <QTimer>

#include "plot_fixture.h"
#include "window/PlotUnit.h"
#include "window/plot_view.h"

namespace {

class PlotPlay : public PlotFixture {
 protected:
  // The worked example, 12 steps.
  void SetUp() override {
    PlotFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenOn("0", "10", "0.01", "5"));
    ASSERT_EQ(View()->StepCount(), 12);
  }

  QTimer* Timer() const { return Plot()->findChild<QTimer*>(QStringLiteral("PlayTimer")); }
  QString Speed() const { return Plot()->findChild<QLabel*>(QStringLiteral("SpeedValue"))->text(); }
  QString StepValue() const {
    return Plot()->findChild<QLabel*>(QStringLiteral("StepValue"))->text();
  }
  // One tick of the timer, as if its interval had passed.
  void Tick() { ASSERT_TRUE(QMetaObject::invokeMethod(Timer(), "timeout")); }
  bool Playing() const { return Timer()->isActive(); }
};

TEST_F(PlotPlay, SpacePlaysFromTheCurrentStepOneTickAStepAndStopsAtTheEnd) {
  ASSERT_NE(Timer(), nullptr);
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Steps()->value(), 0);
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(Speed(), "Скорость: 2 шага/с");
  Key(Qt::Key_Space);
  ASSERT_TRUE(Playing());
  EXPECT_EQ(Timer()->interval(), 500);
  EXPECT_EQ(Speed(), "▶ Скорость: 2 шага/с");
  EXPECT_EQ(Steps()->value(), 2) << "playing goes on from where the control stood";
  Tick();
  // The path and the deviation panel follow as for the slider.
  EXPECT_EQ(View()->ShownSteps(), 3);
  EXPECT_EQ(StepValue(), "3 из 12");
  View()->replot(QCustomPlot::rpImmediateRefresh);
  EXPECT_EQ(View()->Parts().Deviations->dataCount(), 3);
  EXPECT_EQ(View()->Parts().Path->dataCount(), 7);
  for (int step = 4; step <= 12; ++step) {
    ASSERT_TRUE(Playing()) << step;
    Tick();
    EXPECT_EQ(View()->ShownSteps(), step);
  }
  EXPECT_FALSE(Playing()) << "playing stops at the run's end";
  EXPECT_EQ(Speed(), "Скорость: 2 шага/с");
  EXPECT_EQ(StepValue(), "12 из 12");
}

TEST_F(PlotPlay, TheTimerPlaysByItselfAndAPauseHolds) {
  // The whole run in a second: a tick every 83 ms.
  for (int i = 0; i < 4; ++i) {
    Key(Qt::Key_BracketRight);
  }
  ASSERT_EQ(Speed(), "Скорость: весь расчёт за 1 с");
  Steps()->setValue(9);
  Key(Qt::Key_Space);
  QTRY_COMPARE_WITH_TIMEOUT(Steps()->value(), 10, 2000);
  Key(Qt::Key_Space);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(Speed(), "Скорость: весь расчёт за 1 с");
  const int paused = Steps()->value();
  QTest::qWait(300);
  EXPECT_EQ(Steps()->value(), paused) << "a pause holds";
  Key(Qt::Key_Space);
  QTRY_VERIFY_WITH_TIMEOUT(!Playing(), 2000);
  EXPECT_EQ(Steps()->value(), 12);
}

TEST_F(PlotPlay, SpaceAtTheEndPlaysAgainFromStepZero) {
  ASSERT_EQ(Steps()->value(), 12);
  Key(Qt::Key_Space);
  EXPECT_TRUE(Playing());
  EXPECT_EQ(View()->ShownSteps(), 0);
  Tick();
  EXPECT_EQ(View()->ShownSteps(), 1);
}

TEST_F(PlotPlay, TheSpeedKeysSetTheIntervalAndTheShownSpeed) {
  struct TCase {
    Qt::Key Key;
    const char* Shown;
    int IntervalMs;
  };
  // From the opening 2 steps a second up to the whole run and past it, then
  // down to 1 step a second and past it.
  const TCase cases[] = {
      {Qt::Key_BracketRight, "5 шагов/с", 200},
      {Qt::Key_BracketRight, "10 шагов/с", 100},
      {Qt::Key_BracketRight, "весь расчёт за 1 с", 83},
      {Qt::Key_BracketRight, "весь расчёт за 1 с", 83},
      {Qt::Key_BracketLeft, "10 шагов/с", 100},
      {Qt::Key_BracketLeft, "5 шагов/с", 200},
      {Qt::Key_BracketLeft, "2 шага/с", 500},
      {Qt::Key_BracketLeft, "1 шаг/с", 1000},
      {Qt::Key_BracketLeft, "1 шаг/с", 1000},
  };
  Plot()->layout()->activate();
  const int length = Steps()->width();
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_Space);
  for (const TCase& row : cases) {
    Key(row.Key);
    EXPECT_EQ(Speed(), QStringLiteral("▶ Скорость: ") + QString::fromUtf8(row.Shown));
    EXPECT_TRUE(Playing()) << "a new speed goes on playing";
    EXPECT_EQ(Timer()->interval(), row.IntervalMs) << row.Shown;
    Plot()->layout()->activate();
    EXPECT_EQ(Steps()->width(), length) << "the slider keeps its length at " << row.Shown;
  }
  // The speed is kept while paused and for the next press.
  Key(Qt::Key_Space);
  PressWith("0", "10", "0.01", "3.9");
  EXPECT_EQ(Speed(), "Скорость: 1 шаг/с");
}

TEST_F(PlotPlay, EndShowsTheWholeRunAndStopsCtrlHomeGoesToStepZero) {
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(View()->ShownSteps(), 0);
  EXPECT_EQ(StepValue(), "0 из 12");
  Key(Qt::Key_Space);
  Tick();
  Key(Qt::Key_End);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(View()->ShownSteps(), 12);
  // Ctrl+Home while playing plays on from step 0.
  Steps()->setValue(5);
  Key(Qt::Key_Space);
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_TRUE(Playing());
  Tick();
  EXPECT_EQ(View()->ShownSteps(), 1);
}

TEST_F(PlotPlay, ANewPressStopsPlayingAndShowsItsWholeRun) {
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_Space);
  Tick();
  PressWith("0", "10", "0.01", "3.9");
  EXPECT_FALSE(Playing());
  EXPECT_EQ(View()->ShownSteps(), View()->StepCount());
  EXPECT_EQ(Steps()->value(), View()->StepCount());
  EXPECT_FALSE(Speed().startsWith(u'▶')) << Speed().toStdString();
  // A press that made no step stops it too, and leaves nothing to play.
  Steps()->setValue(0);
  Key(Qt::Key_Space);
  ASSERT_TRUE(Playing());
  PressWith("0", "10", "0.01", "0");
  ASSERT_TRUE(Hint()->isVisible());
  EXPECT_FALSE(Playing());
  EXPECT_FALSE(Action("PlayAction")->isEnabled());
}

TEST_F(PlotPlay, SpaceOnTheSaveButtonPlaysAndClosingTheWindowStops) {
  int asked = 0;
  Plot()->SetFileChooser([&asked](QWidget* /*parent*/) {
    ++asked;
    return TForm2::TSaveChoice{};
  });
  QApplication::setActiveWindow(Plot());
  SaveButton()->setFocus();
  QTest::keyClick(SaveButton(), Qt::Key_Space);
  EXPECT_TRUE(Playing());
  EXPECT_EQ(asked, 0) << "Space plays rather than pressing the focused button";
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Plot()->isVisible());
  EXPECT_FALSE(Playing());
}

}  // namespace
