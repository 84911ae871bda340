// Two thousand presses in a row over every way a press can end, each error
// box closed with Enter; the report and the label are right after each one.

#include <sys/resource.h>

#include <array>
#include <iostream>

#include "form_fixture.h"

namespace {

struct TSoakCase {
  std::array<const char*, 4> Fields;
  const char* BoxText;  // nullptr for a successful press
  int Lines;
};

const std::array<TSoakCase, 5> SoakCycle = {{
    {{"0", "10", "0.01", "5"}, nullptr, 12},
    {{"0", "10", "0.01", "abc"}, "'abc' is not a valid floating point value.", 0},
    {{"0", "10", "0.01", "0"}, "Floating point division by zero.", 0},
    {{"0", "10", "0.01", "1E-308"}, "Floating point overflow.", 0},
    {{"0", "10", "-1", "5"}, "Заданная погрешность не достигнута за 10000 итераций.", 10000},
}};

using Soak = FormFixture;

TEST_F(Soak, TwoThousandPressesStayRight) {
  constexpr int Presses = 2000;
  int wrong = 0;
  for (int press = 0; press < Presses && wrong < 5; ++press) {
    const TSoakCase& row = SoakCycle[static_cast<std::size_t>(press) % SoakCycle.size()];
    SetFields(row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]);
    const TShownBox box = PressExpectingBox();
    const bool right = box.Shown == (row.BoxText != nullptr) &&
                       (row.BoxText == nullptr ||
                        (box.Text == QString::fromUtf8(row.BoxText) && box.ClosedByEnter)) &&
                       Memo()->document()->blockCount() - 1 == row.Lines &&
                       ResultLabel()->text() == "x=5.984703";
    if (!right) {
      ++wrong;
      ADD_FAILURE() << "press " << press << ": box " << box.Shown << " '" << box.Text.toStdString()
                    << "', " << Memo()->document()->blockCount() - 1 << " lines, label "
                    << ResultLabel()->text().toStdString();
    }
  }
  // Still usable from the keyboard: type a start value and press the button.
  SetFields("0", "10", "0.01", "");
  Edit(4)->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(Edit(4), "4");
  Press();
  EXPECT_EQ(ResultLabel()->text(), "x=4");

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::cout << "peak resident memory after the soak: " << usage.ru_maxrss << " KiB\n";
  RecordProperty("PeakResidentKiB", static_cast<int>(usage.ru_maxrss));
}

}  // namespace
