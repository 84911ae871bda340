// No text of a picture is cut: for every run of a table at every size and
// scale the save dialog offers, and at odd ones the companion accepts, of
// both panels or one alone, with the caption or without, a picture that is
// said to fit has every text of the parts it holds, and none of the others (the title, the panels'
// titles, the axis labels, every tick label, every legend entry, each line
// of the caption) wholly inside the picture and its own area, overlapping no
// other; the pairs of the slides a class makes fit; and where QCustomPlot
// draws the axes' texts is where they are measured to be.

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "equation/equation_command.h"
#include "equation/press.h"
#include "equation/proof/analyse.h"
#include "fields_view.h"
#include "plot/picture_parts.h"
#include "plot/text_layout.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"
#include "window/plot_export.h"
#include "window/plot_texts.h"
#include "window/plot_view.h"
#include "window/resolved_fonts.h"

namespace {

struct TRunCase {
  const char* Name;
  std::array<std::string, 4> Fields;
  // The own equation, or none for the built-in one.
  std::optional<equation::TEquationChoice> Equation;
  // Numbers with a decimal comma, and the axes' numbers in Russian.
  bool Russian = false;
  // The starts of runs pinned before it, each the same run from x0 there.
  std::vector<std::string> PinnedStarts{};
};

rootfinder::TDecimalSeparator SeparatorOf(const TRunCase& run) {
  return rootfinder::TDecimalSeparator(run.Russian ? U',' : U'.');
}

equation::TPress Press(const TRunCase& run, const std::string& x0) {
  std::array<std::string, 4> fields = run.Fields;
  fields[3] = x0;
  TFieldsView view(fields);
  const rootfinder::TDecimalSeparator separator = SeparatorOf(run);
  return run.Equation ? equation::PressEquation(view, *run.Equation, separator,
                                                equation::proof::ProvenAnalyser())
                      : equation::PressBuiltIn(view, separator);
}

equation::TPress Press(const TRunCase& run) { return Press(run, run.Fields[3]); }

// The view of a run as the plot window shows it in the run's locale, over
// the runs pinned before it.
void ShowIn(window::TPlotView& view, const TRunCase& run, const equation::TPress& press) {
  if (run.Russian) {
    view.setLocale(QLocale(QLocale::Russian, QLocale::Russia));
  }
  for (const std::string& x0 : run.PinnedStarts) {
    view.ShowRun(std::make_shared<const equation::TPress>(Press(run, x0)), SeparatorOf(run));
    ASSERT_EQ(view.PinShown(), plot::TPinOutcome::Pinned) << x0;
  }
  view.ShowRun(std::make_shared<const equation::TPress>(press), SeparatorOf(run));
}

equation::TEquationChoice Own(const char* formula, equation::TMethod method,
                              const char* lambda = "1", const char* steps = "10000") {
  return {formula, method, steps, lambda};
}

const TRunCase Runs[] = {
    {"WorkedExample", {"0", "10", "0.01", "5"}, std::nullopt},
    {"LeavesTheIntervalFrom3", {"0", "10", "0.01", "3"}, std::nullopt},
    {"StartAt100", {"0", "10", "0.01", "100"}, std::nullopt},
    {"CappedAtTheStepBound", {"0", "10", "-1", "5"}, std::nullopt},
    {"OwnSimple", {"0", "1", "0.0001", "0.5"}, Own("cos(x)", equation::TMethod::Simple)},
    {"OwnRelaxation",
     {"0", "1", "0.0001", "0.5"},
     Own("cos(x)", equation::TMethod::Relaxation, "0.5")},
    {"OwnSteffensen", {"0", "1", "0.0001", "0.5"}, Own("cos(x)", equation::TMethod::Steffensen)},
    {"OwnDiverging", {"1.5", "3", "0.0001", "2.1"}, Own("(x^2+2)/3", equation::TMethod::Simple)},
    {"OwnCapped",
     {"0", "1", "-1", "0.3"},
     Own("4*x*(1-x)", equation::TMethod::Simple, "1", "1000")},
    {"WorkedExampleInRussian", {"0", "10", "0,01", "5"}, std::nullopt, true},
    {"OwnRelaxationInRussian",
     {"0", "1", "0,0001", "0,5"},
     Own("cos(x)", equation::TMethod::Relaxation, "0,5"),
     true},
    {"UnderFivePins", {"0", "10", "0.01", "5"}, std::nullopt, false, {"1", "3", "7", "9.5", "100"}},
    {"OwnUnderFivePinsInRussian",
     {"0", "1", "0,0001", "0,5"},
     Own("cos(x)", equation::TMethod::Relaxation, "0,5"),
     true,
     {"0,1", "0,2", "0,7", "0,9", "1"}},
};

struct TSizeCase {
  const char* Name;
  // None for the size of the plot on screen, as the dialog offers it.
  std::optional<QSize> Pixels;
  double Scale;
};

// The plot as the plot window shows it, for the dialog's "as on screen".
constexpr QSize ScreenSize(1000, 560);

const TSizeCase Sizes[] = {
    {"AsShownAt1", std::nullopt, 1},
    {"AsShownAt2", std::nullopt, 2},
    {"AsShownAt3", std::nullopt, 3},
    {"FullHdAt1", QSize(1920, 1080), 1},
    {"FullHdAt2", QSize(1920, 1080), 2},
    {"FullHdAt3", QSize(1920, 1080), 3},
    {"HdAt1", QSize(1280, 720), 1},
    {"HdAt2", QSize(1280, 720), 2},
    {"HdAt3", QSize(1280, 720), 3},
    {"UltraHdAt1", QSize(3840, 2160), 1},
    {"UltraHdAt2", QSize(3840, 2160), 2},
    {"UltraHdAt3", QSize(3840, 2160), 3},
    // Accepted by the companion.
    {"CompanionDefault", QSize(1200, 640), 1},
    {"CompanionDefaultAt2", QSize(1200, 640), 2},
    {"SlideAt2", QSize(800, 600), 2},
    {"LeastLayout", QSize(320, 200), 1},
    {"LargestAtTheMostScale", QSize(8192, 8192), 8},
    {"OddAtAnOddScale", QSize(1001, 667), 1.7},
    // Refused: the scale is below the least.
    {"TinyAtATwentieth", QSize(16, 16), 0.05},
};

struct TPartsCase {
  const char* Name;
  plot::TPictureParts Parts;
};

using plot::TPanels;

const TPartsCase PartsRows[] = {
    {"Both", {TPanels::Both, true}},
    {"CobwebAlone", {TPanels::Cobweb, true}},
    {"DeviationAlone", {TPanels::Deviation, true}},
    {"BothWithoutCaption", {TPanels::Both, false}},
    {"DeviationAloneWithoutCaption", {TPanels::Deviation, false}},
};

// The panels a picture of the parts holds.
std::vector<int> ShownPanels(const plot::TPictureParts& parts) {
  std::vector<int> shown;
  if (plot::ShowsCobweb(parts.Panels)) {
    shown.push_back(0);
  }
  if (plot::ShowsDeviation(parts.Panels)) {
    shown.push_back(1);
  }
  return shown;
}

std::string Describe(const window::TDrawnText& text) {
  const QRect& box = text.Box;
  const QRect& area = text.Area;
  return "«" + text.Text.toStdString() + "» at " + std::to_string(box.x()) + "," +
         std::to_string(box.y()) + " " + std::to_string(box.width()) + "×" +
         std::to_string(box.height()) + " in " + std::to_string(area.x()) + "," +
         std::to_string(area.y()) + " " + std::to_string(area.width()) + "×" +
         std::to_string(area.height());
}

plot::TPixelRect Pixels(const QRect& rect) {
  return {static_cast<double>(rect.x()), static_cast<double>(rect.y()),
          static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

class PlotLayout : public testing::TestWithParam<std::tuple<TRunCase, TSizeCase, TPartsCase>> {
 protected:
  void SetUp() override {
    View = std::make_unique<window::TPlotView>();
    View->resize(ScreenSize);
    const TRunCase& run = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(ShowIn(*View, run, Press(run, run.Fields[3])));
    View->replot(QCustomPlot::rpImmediateRefresh);
  }

  [[nodiscard]] window::TPictureSize Size() const {
    const TSizeCase& size = std::get<1>(GetParam());
    return window::ChosenPictureSize(*View, size.Pixels, size.Scale, Parts());
  }

  [[nodiscard]] static plot::TPictureParts Parts() { return std::get<2>(GetParam()).Parts; }

  [[nodiscard]] QCPAxisRect* Panel(int panel) const {
    return panel == 0 ? View->Parts().Cobweb : View->Parts().Convergence;
  }

  // Every text as the layout at the picture's size places it, and where
  // each goes wrong, if anywhere.
  void ExpectEveryTextFits() const {
    const std::vector<window::TDrawnText> texts = window::DrawnTexts(*View);
    const QRect picture = View->viewport();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const window::TDrawnText& text = texts[i];
      EXPECT_TRUE(picture.contains(text.Box)) << Describe(text) << " leaves the picture";
      EXPECT_TRUE(text.Area.contains(text.Box)) << Describe(text) << " leaves its area";
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(text.Box.intersects(texts[j].Box))
            << Describe(text) << " overlaps " << Describe(texts[j]);
      }
    }
  }

  // Every text of the parts shown is there to be checked: the title, the
  // shown panels' titles and the caption as they read, their axis labels,
  // and each of their legends' entries; a panel or caption left out has
  // none.
  void ExpectEveryTextListed() const {
    QStringList listed;
    for (const window::TDrawnText& text : window::DrawnTexts(*View)) {
      listed << QString(text.Text).replace(QChar::LineSeparator, u' ');
    }
    QStringList expected = {View->Title()};
    QStringList absent;
    (Parts().Caption ? expected : absent) << View->Caption();
    expected.removeAll(QString());
    absent.removeAll(QString());
    const std::vector<int> shown = ShownPanels(Parts());
    for (const int panel : {0, 1}) {
      const bool isShown = std::find(shown.begin(), shown.end(), panel) != shown.end();
      (isShown ? expected : absent) << View->PanelTitle(panel);
    }
    for (const int panel : shown) {
      QCPAxisRect* rect = Panel(panel);
      expected << rect->axis(QCPAxis::atBottom)->label() << rect->axis(QCPAxis::atLeft)->label();
      EXPECT_FALSE(window::TickLabelTexts(*rect->axis(QCPAxis::atBottom)).empty());
      EXPECT_FALSE(window::TickLabelTexts(*rect->axis(QCPAxis::atLeft)).empty());
      QCPLegend* legend = panel == 0 ? View->Parts().CobwebLegend : View->Parts().ConvergenceLegend;
      for (int i = 0; i < legend->itemCount(); ++i) {
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i))) {
          expected << item->plottable()->name();
        }
      }
    }
    for (const QString& text : expected) {
      EXPECT_TRUE(listed.contains(text)) << text.toStdString() << " is not measured";
    }
    for (const QString& text : absent) {
      EXPECT_FALSE(listed.contains(text)) << text.toStdString() << " is left out, yet measured";
    }
  }

  // QCustomPlot, drawing the picture, finds each axis's tick labels and
  // label where they were measured.
  void ExpectAxisTextsWhereDrawn() const {
    const QSize layout = View->viewport().size();
    QImage image(layout, QImage::Format_RGB32);
    image.fill(Qt::white);
    QCPPainter painter(&image);
    painter.setMode(QCPPainter::pmNoCaching);
    View->toPainter(&painter, layout.width(), layout.height());
    painter.end();
    for (const int shown : ShownPanels(Parts())) {
      QCPAxisRect* panel = Panel(shown);
      for (QCPAxis* axis : {panel->axis(QCPAxis::atBottom), panel->axis(QCPAxis::atLeft)}) {
        // Its hit box spans the data area's length: the label at an end,
        // centred on it, is looked for just inside.
        const QRect inner = panel->rect();
        for (const window::TDrawnText& tick : window::TickLabelTexts(*axis)) {
          const QPoint centre = tick.Box.center();
          const QPointF inside(std::clamp(centre.x(), inner.left(), inner.right()),
                               std::clamp(centre.y(), inner.top(), inner.bottom()));
          EXPECT_EQ(axis->getPartAt(axis->orientation() == Qt::Horizontal
                                        ? QPointF(inside.x(), centre.y())
                                        : QPointF(centre.x(), inside.y())),
                    QCPAxis::spTickLabels)
              << Describe(tick);
        }
        const std::vector<window::TDrawnText> texts = window::DrawnTexts(*View);
        for (const window::TDrawnText& text : texts) {
          if (text.Text == axis->label() && text.Area == panel->outerRect()) {
            EXPECT_EQ(axis->getPartAt(QPointF(text.Box.center())), QCPAxis::spAxisLabel)
                << Describe(text);
          }
        }
      }
    }
  }

  std::unique_ptr<window::TPlotView> View;
};

TEST_P(PlotLayout, APictureThatFitsCutsNoText) {
  const window::TPictureSize size = Size();
  const bool fits = window::PictureFits(*View, size);
  if (!window::CheckPictureSize(size).isEmpty()) {
    EXPECT_FALSE(fits) << "a size out of bounds fits nothing";
    return;
  }
  if (!fits) {
    GTEST_SKIP() << "refused: " << size.Pixels.width() << "x" << size.Pixels.height() << " at "
                 << size.Scale;
  }
  {
    // In the fonts the picture is laid out and drawn with.
    const window::TResolvedFamilies families(*View);
    View->LayOutFor(window::PictureLayout(size), size.Parts);
    EXPECT_TRUE(View->TextsFit());
    ExpectEveryTextFits();
    ExpectEveryTextListed();
    ExpectAxisTextsWhereDrawn();
  }
  View->LayOutFor(QSize());
}

INSTANTIATE_TEST_SUITE_P(Rows, PlotLayout,
                         testing::Combine(testing::ValuesIn(Runs), testing::ValuesIn(Sizes),
                                          testing::ValuesIn(PartsRows)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) + "_" +
                                  std::get<1>(info.param).Name + "_" + std::get<2>(info.param).Name;
                         });

// The slides the layout must make room for, by breaking the texts and
// putting the legends in rows, rather than refuse.
struct TSlideCase {
  const char* Name;
  TRunCase Run;
  QSize Pixels;
  double Scale;
  plot::TPictureParts Parts{};
};

class PlotLayoutSlide : public testing::TestWithParam<TSlideCase> {};

TEST_P(PlotLayoutSlide, Fits) {
  window::TPlotView view;
  view.resize(ScreenSize);
  ShowIn(view, GetParam().Run, Press(GetParam().Run));
  EXPECT_TRUE(window::PictureFits(view, {GetParam().Pixels, GetParam().Scale, GetParam().Parts}));
  // The screen's layout is back, and fits too.
  view.replot(QCustomPlot::rpImmediateRefresh);
  EXPECT_EQ(view.viewport(), view.rect());
  EXPECT_TRUE(view.TextsFit());
}

const TSlideCase Slides[] = {
    {"WorkedExampleCompanionDefault", Runs[0], QSize(1200, 640), 1},
    // Both axes of the cobweb have a tick at its lower left corner.
    {"LeavesTheIntervalFrom3CompanionDefault", Runs[1], QSize(1200, 640), 1},
    {"LeavesTheIntervalFrom3AsShown", Runs[1], ScreenSize, 1},
    {"WorkedExampleHdAt2", Runs[0], QSize(1280, 720), 2},
    {"WorkedExampleFullHdAt3", Runs[0], QSize(1920, 1080), 3},
    {"WorkedExampleDefaultAt2", Runs[0], QSize(1200, 640), 2},
    {"WorkedExampleUltraHdAt3", Runs[0], QSize(3840, 2160), 3},
    {"OwnSteffensenFullHdAt2", Runs[6], QSize(1920, 1080), 2},
    {"OwnRelaxationFullHdAt2", Runs[5], QSize(1920, 1080), 2},
    {"CappedFullHdAt2", Runs[3], QSize(1920, 1080), 2},
    {"WorkedExampleInRussianHdAt2", Runs[9], QSize(1280, 720), 2},
    {"WorkedExampleInRussianFullHdAt3", Runs[9], QSize(1920, 1080), 3},
    // A panel alone on a slide, large.
    {"WorkedExampleCobwebAloneFullHdAt3", Runs[0], QSize(1920, 1080), 3, {TPanels::Cobweb, true}},
    {"OwnRelaxationDeviationAloneHdAt2", Runs[5], QSize(1280, 720), 2, {TPanels::Deviation, false}},
    {"OwnSteffensenWithoutCaptionFullHdAt3", Runs[6], QSize(1920, 1080), 3, {TPanels::Both, false}},
};

INSTANTIATE_TEST_SUITE_P(Rows, PlotLayoutSlide, testing::ValuesIn(Slides),
                         [](const auto& info) { return std::string(info.param.Name); });

// The companion's save writes a picture only when it fits, checked on the
// layout it draws.
TEST(PlotLayoutCheck, ASaveThatMustFitWritesOnlyAPictureThatFits) {
  const QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  window::TPlotView view;
  view.resize(ScreenSize);
  view.ShowRun(std::make_shared<const equation::TPress>(Press(Runs[4])),
               rootfinder::TDecimalSeparator(U'.'));
  for (const files::TFileFormat format :
       {files::TFileFormat::Png, files::TFileFormat::Svg, files::TFileFormat::Pdf}) {
    SCOPED_TRACE(std::string(files::KindOf(format).Extension));
    const std::string path = directory.filePath(QStringLiteral("run")).toStdString();
    const window::TPictureFormat picture = *window::PictureFormatOf(format);
    bool fits = true;
    EXPECT_EQ(window::SavePlotPicture(view, path, picture, {QSize(320, 200), 1}, &fits), QString());
    EXPECT_FALSE(fits);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_EQ(window::SavePlotPicture(view, path, picture, {QSize(1200, 640), 1}, &fits),
              QString());
    EXPECT_TRUE(fits);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    QFile::remove(QString::fromStdString(path));
  }
}

// A panel alone takes the whole width, the other hidden with its legend,
// and without the caption the panels reach down into its room; the screen's
// layout has both panels and the caption again.
TEST(PlotLayoutCheck, WhatIsLeftOutGivesItsRoomToTheRest) {
  window::TPlotView view;
  view.resize(ScreenSize);
  view.ShowRun(std::make_shared<const equation::TPress>(Press(Runs[0])),
               rootfinder::TDecimalSeparator(U'.'));
  const QSize layout(1200, 640);
  const auto laidOut = [&](const plot::TPictureParts& parts) {
    view.LayOutFor(layout, parts);
    return std::pair{view.Parts().Cobweb->outerRect(), view.Parts().Convergence->outerRect()};
  };
  const auto [cobweb, convergence] = laidOut({TPanels::Both, true});
  EXPECT_LT(cobweb.width(), layout.width() / 2);
  const QRect cobwebAlone = laidOut({TPanels::Cobweb, true}).first;
  EXPECT_FALSE(view.Parts().Convergence->visible());
  EXPECT_FALSE(view.Parts().ConvergenceLegend->realVisibility());
  EXPECT_GT(cobwebAlone.width(), layout.width() * 9 / 10);
  EXPECT_EQ(cobwebAlone.top(), cobweb.top());
  const QRect convergenceAlone = laidOut({TPanels::Deviation, false}).second;
  EXPECT_FALSE(view.Parts().Cobweb->visible());
  EXPECT_GT(convergenceAlone.width(), layout.width() * 9 / 10);
  EXPECT_GT(convergenceAlone.bottom(), convergence.bottom());
  const auto [cobwebBare, convergenceBare] = laidOut({TPanels::Both, false});
  EXPECT_GT(cobwebBare.bottom(), cobweb.bottom());
  EXPECT_EQ(convergenceBare.width(), convergence.width());
  for (const window::TDrawnText& text : window::DrawnTexts(view)) {
    EXPECT_NE(text.Text, view.Caption()) << "the caption is left out";
  }
  view.LayOutFor(QSize());
  view.replot(QCustomPlot::rpImmediateRefresh);
  EXPECT_TRUE(view.Parts().Cobweb->visible() && view.Parts().Convergence->visible());
  EXPECT_EQ(view.Parts().Cobweb->outerRect().top(), view.Parts().Convergence->outerRect().top());
  EXPECT_LT(view.Parts().Cobweb->outerRect().right(), view.Parts().Convergence->outerRect().left());
  EXPECT_TRUE(view.TextsFit());
}

// A text wider than its room makes the fit check fail: the check is not one
// that passes everything.
TEST(PlotLayoutCheck, AnOverlongTitleDoesNotFit) {
  window::TPlotView view;
  view.resize(ScreenSize);
  equation::TPress press = Press(Runs[0]);
  press.Run.Ending = std::string(400, 'W');
  view.ShowRun(std::make_shared<const equation::TPress>(std::move(press)),
               rootfinder::TDecimalSeparator(U'.'));
  EXPECT_FALSE(window::PictureFits(view, {QSize(1200, 640), 1}));
  EXPECT_TRUE(window::PictureFits(view, {QSize(8192, 2000), 1}));
  view.LayOutFor(QSize(1200, 640));
  const std::vector<window::TDrawnText> texts = window::DrawnTexts(view);
  std::vector<plot::TTextBox> boxes;
  for (const window::TDrawnText& text : texts) {
    boxes.push_back({Pixels(text.Box), Pixels(text.Area)});
  }
  const auto fault = plot::FindTextFault(boxes, Pixels(view.viewport()));
  ASSERT_TRUE(fault.has_value());
  EXPECT_TRUE(texts[fault->Index].Text.contains(QStringLiteral("WWWW")))
      << Describe(texts[fault->Index]);
}

}  // namespace
