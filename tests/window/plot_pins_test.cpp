// Pinning runs in the plot window: P keeps the shown run drawn, up to five,
// a sixth refused with a note, Shift+P unpins all; each pin in its colour
// and dashes with its name in both legends, under the runs shown after it,
// cut to the views and reduced as the shown run is; in every picture, and in
// the run's table with a column naming each row's run.

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "equation/run_table.h"
#include "plot/geometry.h"
#include "plot/palette.h"
#include "plot/pins.h"
#include "plot_fixture.h"
#include "window/plot_view.h"
#include "window/qcp_data.h"

namespace {

using plot::PinStyles;

// The pixels of a picture drawn solid in a colour (within 24 of it in each
// channel, so not a blend at a line's edge), outside the given rectangles
// and, when an area is given, within it.
int PixelsOf(const QImage& image, plot::TColour colour, const std::vector<QRect>& outside = {},
             const QRect& area = {}) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      const bool excluded = (!area.isNull() && !area.contains(x, y)) ||
                            std::any_of(outside.begin(), outside.end(),
                                        [&](const QRect& rect) { return rect.contains(x, y); });
      count += static_cast<int>(!excluded && std::abs(qRed(line[x]) - colour.Red) <= 24 &&
                                std::abs(qGreen(line[x]) - colour.Green) <= 24 &&
                                std::abs(qBlue(line[x]) - colour.Blue) <= 24);
    }
  }
  return count;
}

// A legend's entries, not counting the empty cells of its rows.
int EntriesOf(const QCPLegend* legend) {
  int entries = 0;
  for (int i = 0; i < legend->itemCount(); ++i) {
    entries += static_cast<int>(legend->item(i) != nullptr);
  }
  return entries;
}

class PlotPins : public PlotFixture {
 protected:
  void SetUp() override {
    PlotFixture::SetUp();
    ASSERT_TRUE(Directory.isValid());
    ASSERT_NO_FATAL_FAILURE(OpenOn("0", "10", "0.01", "5"));
    Plottables = View()->plottableCount();
  }

  // A press of the worked example's interval from x0, then P.
  void PinFrom(const QString& x0, const QString& eps = QStringLiteral("0.01")) {
    PressWith("0", "10", eps, x0);
    Key(Qt::Key_P);
  }

  [[nodiscard]] QString Note() const {
    return Plot()->findChild<QLabel*>(QStringLiteral("PinNote"))->text();
  }

  [[nodiscard]] QImage Drawn() {
    View()->replot(QCustomPlot::rpImmediateRefresh);
    return View()->grab().toImage();
  }

  [[nodiscard]] std::vector<QRect> Legends() const {
    return {View()->Parts().CobwebLegend->outerRect(),
            View()->Parts().ConvergenceLegend->outerRect()};
  }

  void SaveAs(const QString& path, files::TFileFormat format) {
    Plot()->SetFileChooser([=](QWidget* /*parent*/) {
      return TForm2::TSaveChoice{path, format, {}, 1, {}};
    });
    QTest::mouseClick(SaveButton(), Qt::LeftButton);
    EXPECT_TRUE(Reported.isEmpty()) << Reported.join(' ').toStdString();
  }

  int Plottables = 0;
  QTemporaryDir Directory;
};

TEST_F(PlotPins, PinsUpToFiveRefusesASixthAndUnpinsAll) {
  const QString starts[] = {"5", "3", "7", "9.5", "2", "8"};
  for (std::size_t i = 0; i < std::size(starts); ++i) {
    SCOPED_TRACE(starts[i].toStdString());
    PinFrom(starts[i]);
    const std::size_t pinned = std::min<std::size_t>(i + 1, plot::MaxPins);
    ASSERT_EQ(View()->Pins().size(), pinned);
    // A path, a start and deviations for each.
    EXPECT_EQ(View()->plottableCount(), Plottables + 3 * static_cast<int>(pinned));
    EXPECT_EQ(View()->Pins().back()->Run.Input.StartValue,
              std::stod(starts[pinned - 1].toStdString()));
  }
  const std::string refusal = plot::FormatPinRefusal(plot::TPinOutcome::Full);
  EXPECT_EQ(Note().toStdString(), refusal) << "the sixth is refused where it shows";
  EXPECT_EQ(Action("PinAction")->toolTip().toStdString(), refusal);
  EXPECT_EQ(View()->Pins().back()->Run.Input.StartValue, 2) << "the sixth is not pinned";

  const int cobwebEntries = EntriesOf(View()->Parts().CobwebLegend);
  const int convergenceEntries = EntriesOf(View()->Parts().ConvergenceLegend);
  Key(Qt::Key_P, Qt::ShiftModifier);
  EXPECT_TRUE(View()->Pins().empty());
  EXPECT_EQ(View()->plottableCount(), Plottables);
  EXPECT_EQ(EntriesOf(View()->Parts().CobwebLegend), cobwebEntries - 5);
  EXPECT_EQ(EntriesOf(View()->Parts().ConvergenceLegend), convergenceEntries - 5);
  EXPECT_EQ(Note(), "");
  EXPECT_NE(Action("PinAction")->toolTip().toStdString(), refusal);
  PinFrom("3");
  EXPECT_EQ(View()->Pins().size(), 1U) << "room again after unpinning";
  EXPECT_EQ(Note(), "Закреплено: 1 из 5");
}

TEST_F(PlotPins, PinningTheSamePressTwiceDoesNothing) {
  Key(Qt::Key_P);
  Key(Qt::Key_P);
  EXPECT_EQ(View()->Pins().size(), 1U);
  EXPECT_EQ(View()->plottableCount(), Plottables + 3);
  // The same fields pressed again are another press.
  PinFrom("5");
  EXPECT_EQ(View()->Pins().size(), 2U);
}

TEST_F(PlotPins, EachPinIsDrawnInItsStyleAndNamedInBothLegends) {
  PinFrom("3");
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  SetEquation("cos(x)", "0", "1", "0.0001", "0.5");
  EquationPart<QComboBox>("MethodBox")->setCurrentIndex(1);  // relaxation
  EquationPart<QLineEdit>("LambdaEdit")->setText("0.5");
  PressEquation();
  Key(Qt::Key_P);
  EquationPart<QComboBox>("MethodBox")->setCurrentIndex(0);
  SetEquation("cos(x)", "0", "1", "0.0001", "1");
  PressEquation();
  ASSERT_EQ(View()->Pins().size(), 2U);
  const QString names[] = {"закреплён 1: φ(x) = 10 − 24/x, простая итерация, x₀ = 3",
                           "закреплён 2: релаксация, λ = 0.5, x₀ = 0.5"};
  const QImage drawn = Drawn();
  const window::TPlotView::TParts& parts = View()->Parts();
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i + 1);
    const window::TPlotView::TPinParts& pin = View()->PinParts(i);
    const QColor colour = window::ToQColor(PinStyles[i].Colour);
    for (const QCPAbstractPlottable* line : {static_cast<QCPAbstractPlottable*>(pin.Path),
                                             static_cast<QCPAbstractPlottable*>(pin.Deviations)}) {
      EXPECT_EQ(line->pen().color(), colour);
      EXPECT_EQ(line->pen().dashPattern(),
                QList<qreal>(PinStyles[i].Dashes.begin(), PinStyles[i].Dashes.end()));
      EXPECT_EQ(line->name(), names[i]);
    }
    EXPECT_EQ(pin.Start->scatterStyle().brush().color(), colour);
    EXPECT_NE(parts.CobwebLegend->itemWithPlottable(pin.Path), nullptr);
    EXPECT_NE(parts.ConvergenceLegend->itemWithPlottable(pin.Deviations), nullptr);
    EXPECT_EQ(parts.CobwebLegend->itemWithPlottable(pin.Start), nullptr);
    EXPECT_GT(pin.Path->dataCount(), 0);
    EXPECT_GT(pin.Deviations->dataCount(), 0);
  }
  // The relaxation's pin lies in the view, and is drawn in the panels
  // themselves, not only in the legends.
  EXPECT_GT(PixelsOf(drawn, PinStyles[1].Colour, Legends()), 50);
  ExpectLegendsHideNothing("two pins");
}

// A pin stays under the presses after it: where the new run covers it, the
// pin shows nowhere; where it goes on beyond the new run, it shows.
struct TOrderCase {
  const char* Name;
  const char* PinnedTolerance;
  const char* ShownTolerance;
  bool PinShows;
};

class PlotPinOrder : public PlotPins, public testing::WithParamInterface<TOrderCase> {};

TEST_P(PlotPinOrder, TheNewRunIsDrawnOverThePin) {
  PinFrom("5", GetParam().PinnedTolerance);
  PressWith("0", "10", GetParam().ShownTolerance, "5");
  ASSERT_EQ(View()->Pins().size(), 1U) << "the pin survives the press";
  // Zoomed out, the pin's steps beyond the new run's are in the view.
  Key(Qt::Key_Minus);
  Key(Qt::Key_Minus);
  const QImage drawn = Drawn();
  const int pinPixels = PixelsOf(drawn, PinStyles[0].Colour, Legends());
  if (GetParam().PinShows) {
    EXPECT_GT(pinPixels, 20);
  } else {
    EXPECT_EQ(pinPixels, 0);
  }
  EXPECT_GT(View()->Parts().Path->layer()->index(), View()->PinParts(0).Path->layer()->index());
}

const TOrderCase OrderCases[] = {
    {"PinCoveredByALongerRun", "0.01", "0.000001", false},
    {"PinLongerThanTheNewRun", "0.000001", "0.01", true},
};

INSTANTIATE_TEST_SUITE_P(Rows, PlotPinOrder, testing::ValuesIn(OrderCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlotPins, PicturesShowThePins) {
  for (const bool pinned : {false, true}) {
    SCOPED_TRACE(pinned ? "pinned" : "none pinned");
    if (pinned) {
      PinFrom("3");
      PinFrom("7");
      PressWith("0", "10", "0.01", "5");
    }
    const QString png = Directory.filePath(pinned ? "pinned.png" : "plain.png");
    SaveAs(png, files::TFileFormat::Png);
    const QString svg = Directory.filePath(pinned ? "pinned.svg" : "plain.svg");
    SaveAs(svg, files::TFileFormat::Svg);
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage rendered(renderer.defaultSize(), QImage::Format_RGB32);
    rendered.fill(Qt::white);
    QPainter painter(&rendered);
    renderer.render(&painter);
    painter.end();
    for (std::size_t i = 0; i < 2; ++i) {
      for (const auto& [format, image] : {std::pair{"PNG", QImage(png)}, {"SVG", rendered}}) {
        const int pixels = PixelsOf(image, PinStyles[i].Colour);
        if (pinned) {
          EXPECT_GT(pixels, 20) << format << " pin " << i + 1;
        } else {
          EXPECT_EQ(pixels, 0) << format << " pin " << i + 1;
        }
      }
    }
  }
}

TEST_F(PlotPins, TheTableNamesEachRowsRun) {
  PinFrom("3");
  PinFrom("7");
  PressWith("0", "10", "0.001", "5");
  const QString path = Directory.filePath("runs.csv");
  SaveAs(path, files::TFileFormat::Csv);
  QList<QByteArray> rows;
  {
    // Closed before the file is saved again: Windows does not replace a
    // file that is open.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    rows = file.readAll().split('\n');
  }
  ASSERT_EQ(rows.takeLast(), "");
  EXPECT_EQ(rows.takeFirst(), "step,x0,x1,deviation,run");
  const std::vector<const rootfinder::TIterationRecord*> runs = {
      &View()->Run(), &View()->Pins()[0]->Run, &View()->Pins()[1]->Run};
  int row = 0;
  for (std::size_t run = 0; run < runs.size(); ++run) {
    for (const rootfinder::TIterationStep& step : runs[run]->Steps) {
      ASSERT_LT(row, rows.size());
      const QList<QByteArray> fields = rows[row++].split(',');
      ASSERT_EQ(fields.size(), 5);
      EXPECT_EQ(fields[0].toInt(), step.Number);
      EXPECT_EQ(fields[1].toDouble(), step.X0);
      EXPECT_EQ(fields[4].toStdString(), std::to_string(run));
    }
  }
  EXPECT_EQ(row, rows.size());

  // Unpinned, the table is the run's alone, as before there were pins.
  Key(Qt::Key_P, Qt::ShiftModifier);
  SaveAs(path, files::TFileFormat::Csv);
  QFile again(path);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll().toStdString(), equation::FormatCsv(View()->Run().Steps));
}

// A pin far outside the shown run's view is cut to the view's
// neighbourhood, as the shown run's path is.
TEST_F(PlotPins, APinFarOutsideTheViewIsCutToIt) {
  ASSERT_NO_FATAL_FAILURE(PressOwnEquation("x*1E100", "-1E308", "1E308", "0.01", "1", 10));
  ASSERT_GE(View()->StepCount(), 3);
  Key(Qt::Key_P);
  PressWith("0", "10", "0.01", "5");
  View()->replot(QCustomPlot::rpImmediateRefresh);
  const QCPCurve* path = View()->PinParts(0).Path;
  const plot::TBox box = plot::DrawingBox(window::ToRange(path->keyAxis()->range()),
                                          window::ToRange(path->valueAxis()->range()));
  ASSERT_GT(path->dataCount(), 1);
  for (const QCPCurveData& point : *path->data()) {
    if (std::isfinite(point.key) && std::isfinite(point.value)) {
      EXPECT_GE(point.key, box.X.Lower);
      EXPECT_LE(point.key, box.X.Upper);
      EXPECT_GE(point.value, box.Y.Lower);
      EXPECT_LE(point.value, box.Y.Upper);
    }
  }
}

// Long pins are reduced to the panels' pixels: a path of 40000 segments and
// 20000 deviations drawn as far fewer points, the path covering the pixels
// the whole of it covers (drawn solid, so that dashes that start anew on
// each piece do not count).
TEST_F(PlotPins, ALongPinIsReducedToThePanelsPixels) {
  constexpr int Steps = 20000;
  ASSERT_NO_FATAL_FAILURE(PressOwnEquation("4*x*(1-x)", "0", "1", "-1", "0.3", Steps));
  Key(Qt::Key_P);
  ASSERT_NO_FATAL_FAILURE(PressOwnEquation("4*x*(1-x)", "0", "1", "-1", "0.6", 1));
  Key(Qt::Key_Home);  // the whole interval, where the pin's path lies
  View()->replot(QCustomPlot::rpImmediateRefresh);
  const window::TPlotView::TPinParts& pin = View()->PinParts(0);
  EXPECT_LT(pin.Path->dataCount(), 2 * Steps / 10);
  EXPECT_LT(pin.Deviations->dataCount(), Steps / 4);
  pin.Path->setPen(QPen(pin.Path->pen().color(), pin.Path->pen().widthF()));
  const QRect panel = View()->Parts().Cobweb->rect();
  const QImage reducedImage = Drawn();
  const int reduced = PixelsOf(reducedImage, PinStyles[0].Colour, Legends(), panel);
  // The whole pin, set behind the view's back: drawing does not recompute
  // it until a view or the size changes.
  window::SetPoints(
      pin.Path,
      plot::CobwebPath(View()->Pins()[0]->Run.Steps,
                       plot::DrawingBox(window::ToRange(pin.Path->keyAxis()->range()),
                                        window::ToRange(pin.Path->valueAxis()->range()))));
  const QImage wholeImage = Drawn();
  const int whole = PixelsOf(wholeImage, PinStyles[0].Colour, Legends(), panel);
  EXPECT_GT(whole, 1000);
  EXPECT_NEAR(reduced, whole, whole / 50) << "within 2% of the pixels";
}

}  // namespace
