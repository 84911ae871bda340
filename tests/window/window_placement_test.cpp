// Where the plot window and «Своё уравнение» open: wholly on the screen that
// holds the main window, wherever that stands on it.

#include <QScreen>

#include <string>

#include "form_fixture.h"
#include "window/EquationUnit.h"
#include "window/PlotUnit.h"
#include "window/window_placement.h"

namespace {

// Frames in screen coordinates; the owner is the main window's size.
struct PlacementRow {
  std::string Name;
  QRect OwnerFrame;
  QSize Frame;
  QRect Available;
  bool Centred;  // room enough to stand centred on the owner
};

class FrameBesideOwnerTest : public testing::TestWithParam<PlacementRow> {};

TEST_P(FrameBesideOwnerTest, LiesOnTheAvailablePartOfTheScreen) {
  const PlacementRow& row = GetParam();
  const QRect frame = window::FrameBesideOwner(row.OwnerFrame, row.Frame, row.Available);
  EXPECT_TRUE(row.Available.contains(frame))
      << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_EQ(frame.size(), row.Frame.boundedTo(row.Available.size()));
  if (row.Centred) {
    EXPECT_EQ(frame.center(), row.OwnerFrame.center());
  }
}

const QRect Screen(0, 0, 1280, 800);
const QSize EquationFrame(976, 619);

INSTANTIATE_TEST_SUITE_P(
    Rows, FrameBesideOwnerTest,
    testing::Values(
        PlacementRow{"RoomAroundTheOwner", {400, 200, 506, 425}, {300, 200}, Screen, true},
        // The main window at its form's place: centred there, the equation
        // window would start at x = -38.
        PlacementRow{"OwnerAtItsFormsPlace", {192, 109, 506, 425}, EquationFrame, Screen, false},
        PlacementRow{"OwnerAtTheLeftEdge", {0, 300, 506, 425}, EquationFrame, Screen, false},
        PlacementRow{"OwnerAtTheRightEdge", {774, 300, 506, 425}, EquationFrame, Screen, false},
        PlacementRow{
            "OwnerAtTheBottomRightCorner", {774, 375, 506, 425}, EquationFrame, Screen, false},
        PlacementRow{
            "OwnerPartlyOffTheScreen", {-300, -100, 506, 425}, EquationFrame, Screen, false},
        PlacementRow{
            "TaskBarAtTheTop", {192, 0, 506, 425}, EquationFrame, {0, 40, 1280, 760}, false},
        // A second screen to the right of the first.
        PlacementRow{"OwnerOnASecondScreen",
                     {1920, 0, 506, 425},
                     EquationFrame,
                     {1920, 0, 1024, 768},
                     false},
        PlacementRow{
            "WindowLargerThanTheScreen", {100, 100, 506, 425}, {1400, 900}, Screen, false}),
    [](const testing::TestParamInfo<PlacementRow>& info) { return info.param.Name; });

// The main window with its frame's top left corner at a fraction of the
// room the screen leaves it (0 the left or top edge, 1 the right or bottom).
struct OwnerRow {
  std::string Name;
  double X;
  double Y;
};

class OpenedWindowPlacement : public FormFixture, public testing::WithParamInterface<OwnerRow> {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == QStringLiteral("wayland")) {
      GTEST_SKIP() << "on Wayland the compositor places every window";
    }
    FormFixture::SetUp();
  }
  void PlaceOwner() {
    if (GetParam().X < 0) {
      return;  // where the form puts it
    }
    const QRect available = Form->screen()->availableGeometry();
    const QSize frame = Form->frameGeometry().size();
    Form->move(
        available.left() + static_cast<int>(GetParam().X * (available.width() - frame.width())),
        available.top() + static_cast<int>(GetParam().Y * (available.height() - frame.height())));
    QApplication::processEvents();
  }
  // Wholly on the screen; where the window's least size is larger than the
  // screen (the offscreen one is 800 pixels wide, and under Wine the
  // equation window cannot be made that narrow), it starts at the screen's
  // edge in that direction, so that its title bar is on the screen.
  void ExpectOnTheOwnersScreen(QWidget* window) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect available = Form->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QSize margins = frame.size() - window->size();
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize()) + margins;
    const std::string where = window->windowTitle().toStdString() + ": " +
                              std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " +
                              std::to_string(frame.width()) + "x" + std::to_string(frame.height()) +
                              " on " + std::to_string(available.width()) + "x" +
                              std::to_string(available.height());
    if (least.width() <= available.width()) {
      EXPECT_GE(frame.left(), available.left()) << where;
      EXPECT_LE(frame.right(), available.right()) << where;
    } else {
      EXPECT_EQ(frame.left(), available.left()) << where;
    }
    if (least.height() <= available.height()) {
      EXPECT_GE(frame.top(), available.top()) << where;
      EXPECT_LE(frame.bottom(), available.bottom()) << where;
    } else {
      EXPECT_EQ(frame.top(), available.top()) << where;
    }
  }
};

TEST_P(OpenedWindowPlacement, TheEquationWindowOpensWhollyOnTheScreen) {
  PlaceOwner();
  Form->ShowEquation();
  ExpectOnTheOwnersScreen(Form->findChild<TForm3*>());
}

TEST_P(OpenedWindowPlacement, ThePlotWindowOpensWhollyOnTheScreen) {
  PlaceOwner();
  Form->ShowPlot();
  ExpectOnTheOwnersScreen(Form->findChild<TForm2*>());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OpenedWindowPlacement,
    testing::Values(OwnerRow{"FormsPlace", -1, -1}, OwnerRow{"LeftEdge", 0, 0.5},
                    OwnerRow{"RightEdge", 1, 0.5}, OwnerRow{"TopLeftCorner", 0, 0},
                    OwnerRow{"BottomRightCorner", 1, 1}),
    [](const testing::TestParamInfo<OwnerRow>& info) { return info.param.Name; });

}  // namespace
