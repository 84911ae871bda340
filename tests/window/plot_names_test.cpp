// The names of the iterates under the cobweb's x axis: there for the worked
// example, each at its iterate and apart from every other text, following
// the step control and the views.

#include <QSlider>
#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

#include "plot_fixture.h"
#include "window/plot_texts.h"
#include "window/plot_view.h"

namespace {

// A name as drawn: the iterate it names and the box of its glyphs.
struct TName {
  int Index = 0;
  QRect Box;
};

// The number of a name "x₁₂" in subscript digits; none for another text.
std::optional<int> NumberOf(const QString& text) {
  if (text.size() < 2 || text.front() != u'x') {
    return std::nullopt;
  }
  int number = 0;
  for (qsizetype i = 1; i < text.size(); ++i) {
    const int digit = text.at(i).unicode() - 0x2080;
    if (digit < 0 || digit > 9) {
      return std::nullopt;
    }
    number = number * 10 + digit;
  }
  return number;
}

class PlotNames : public PlotFixture {
 protected:
  // The names the plot draws, found among all its texts.
  std::vector<TName> Names() const {
    std::vector<TName> names;
    for (const window::TDrawnText& text : window::DrawnTexts(*View())) {
      if (const auto number = NumberOf(text.Text)) {
        names.push_back({*number, text.Box});
      }
    }
    return names;
  }
  bool Named(int index) const {
    const std::vector<TName> names = Names();
    return std::any_of(names.begin(), names.end(),
                       [index](const TName& name) { return name.Index == index; });
  }
  double Iterate(int index) const {
    return index == 0 ? View()->Run().Input.StartValue
                      : View()->Run().Steps[static_cast<std::size_t>(index - 1)].X1;
  }

  // Every name stands centred under its iterate, below the cobweb's data
  // area and inside its panel, names only iterates the view and the step
  // control show, and no text of the plot meets another.
  void ExpectNamesInPlace(const char* where) const {
    const QCPAxisRect* cobweb = View()->Parts().Cobweb;
    const QCPAxis* x = cobweb->axis(QCPAxis::atBottom);
    for (const TName& name : Names()) {
      ASSERT_LE(name.Index, View()->ShownSteps()) << where;
      EXPECT_TRUE(x->range().contains(Iterate(name.Index))) << where << " x" << name.Index;
      EXPECT_NEAR(name.Box.center().x(), x->coordToPixel(Iterate(name.Index)), 2)
          << where << " x" << name.Index;
      EXPECT_GT(name.Box.top(), cobweb->rect().bottom()) << where;
      EXPECT_TRUE(cobweb->outerRect().contains(name.Box)) << where;
    }
    EXPECT_TRUE(View()->TextsFit()) << where;
  }
};

TEST_F(PlotNames, TheWorkedExampleNamesItsEarlyIterates) {
  OpenOn("0", "10", "0.01", "5");
  ExpectNamesInPlace("opening view");
  // x0 = 5, x1 = 5.2, x2 = 5.38, x3 = 5.54 stand well apart.
  for (const int index : {0, 1, 2, 3}) {
    EXPECT_TRUE(Named(index)) << "x" << index;
  }
  // The late iterates crowd at 6: not all twelve get a name.
  EXPECT_LT(Names().size(), 13U);
}

TEST_F(PlotNames, TheCurrentStepIsNamed) {
  OpenOn("0", "10", "0.01", "5");
  QSlider* slider = Steps();
  ASSERT_NE(slider, nullptr);
  // Up to step 11, where x11 lies a pixel or two from x10 and x12 at 6.
  for (const int step : {0, 1, 4, 9, 11}) {
    slider->setValue(step);
    ASSERT_EQ(View()->ShownSteps(), step);
    View()->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_TRUE(Named(step)) << "at step " << step;
    EXPECT_FALSE(Named(step + 1)) << "at step " << step;
    ExpectNamesInPlace("stepping");
  }
}

TEST_F(PlotNames, TheNamesFollowTheViews) {
  OpenOn("0", "10", "0.01", "5");
  // Zoomed in about the centre, 5.49: x0 = 5 leaves the view, and the
  // iterates left in it are named where they now stand.
  View()->ZoomAboutCentre(0.25);
  View()->replot(QCustomPlot::rpImmediateRefresh);
  EXPECT_FALSE(Named(0));
  EXPECT_FALSE(Names().empty());
  ExpectNamesInPlace("zoomed in");
  // The whole interval: the iterates bunch up between 5 and 6.
  View()->ShowWholeInterval();
  View()->replot(QCustomPlot::rpImmediateRefresh);
  EXPECT_TRUE(Named(0));
  ExpectNamesInPlace("whole interval");
}

}  // namespace
