// The plot window's pictures: each size and scale drawn as asked, sizes out
// of bounds refused, and the SVG and the PDF, rasterised by other programs,
// looking like the PNG.

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plot_fixture.h"
#include "window/plot_export.h"
#include "window/plot_view.h"
#include "window/svg_text.h"

namespace {

// COMPARING PICTURES
// Two renderers never agree pixel for pixel: antialiasing, hinting and
// where a line falls within a pixel differ. Averaged over squares of Block
// pixels those differences fade, while a text, a marker or a line drawn in
// another place still changes the squares it leaves and the ones it moves
// to. The pictures are cut into tiles of Tile squares, and the score is the
// share of squares whose grey level differs by more than Level in the worst
// tile: a legend or a title out of place shows in its own tile, however
// small it is against the whole picture.
constexpr int Block = 6;
constexpr int Tile = 16;
constexpr double Level = 0.15;
// The SVG and the PDF of the worked example score about 0.012 and 0.016
// against the PNG. Drawn at 72 dpi, with texts three quarters as large and
// the legends' texts above their symbols, they scored 0.11 and 0.11; a
// legend whose symbols alone stand 3 pixels lower, 0.23 in its tile.
constexpr double MostDifferentShare = 0.05;

// Grey levels, 0 black to 1 white, averaged over each square of Block by
// Block pixels.
std::vector<double> Squares(const QImage& image, int columns, int rows) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  std::vector<double> squares(static_cast<std::size_t>(columns * rows), 0);
  for (int y = 0; y < rows * Block; ++y) {
    const uchar* line = grey.constScanLine(y);
    for (int x = 0; x < columns * Block; ++x) {
      squares[static_cast<std::size_t>((y / Block) * columns + x / Block)] += line[x];
    }
  }
  for (double& square : squares) {
    square /= 255.0 * Block * Block;
  }
  return squares;
}

// The share of squares that differ by more than Level, in the tile where it
// is largest.
double WorstTileDifference(const QImage& a, const QImage& b) {
  const int columns = a.width() / Block;
  const int rows = a.height() / Block;
  const std::vector<double> first = Squares(a, columns, rows);
  const std::vector<double> second = Squares(b, columns, rows);
  double worst = 0;
  for (int top = 0; top < rows; top += Tile) {
    for (int left = 0; left < columns; left += Tile) {
      int differing = 0;
      int count = 0;
      for (int y = top; y < std::min(top + Tile, rows); ++y) {
        for (int x = left; x < std::min(left + Tile, columns); ++x) {
          const auto at = static_cast<std::size_t>(y * columns + x);
          differing += std::abs(first[at] - second[at]) > Level ? 1 : 0;
          ++count;
        }
      }
      worst = std::max(worst, static_cast<double>(differing) / count);
    }
  }
  return worst;
}

// Runs a program to its end; its standard error when it fails.
QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000)) {
    return program + QStringLiteral(" did not finish: ") + process.errorString();
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return program + QStringLiteral(" failed: ") +
           QString::fromLocal8Bit(process.readAllStandardError());
  }
  return {};
}

class PlotExport : public PlotOfTheWorkedExample {
 protected:
  // Saves the plot as the file name in the directory; the path.
  QString Save(const QString& name, window::TPictureFormat format,
               const window::TPictureSize& size) {
    const QString path = Directory.filePath(name);
    const QString reason = window::SavePlotPicture(*View(), path.toStdString(), format, size);
    EXPECT_TRUE(reason.isEmpty()) << name.toStdString() << ": " << reason.toStdString();
    return path;
  }

  QByteArray Read(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

// The same picture, in each vector format and rasterised at the PNG's size
// by a program of its own, against the PNG.
TEST_F(PlotExport, SvgAndPdfLookLikeThePng) {
  const QSize size(1200, 640);
  const QImage png(Save("run.png", window::TPictureFormat::Png, {size, 1}));
  ASSERT_EQ(png.size(), size);
  const QString svg = Save("run.svg", window::TPictureFormat::Svg, {size, 1});
  const QString pdf = Save("run.pdf", window::TPictureFormat::Pdf, {size, 1});
  const QString width = QString::number(size.width());
  const QString height = QString::number(size.height());
  const QString svgRaster = Directory.filePath("svg.png");
  ASSERT_EQ(
      RunTool("rsvg-convert", {"-w", width, "-h", height, "-b", "white", "-o", svgRaster, svg}),
      QString());
  ASSERT_EQ(RunTool("pdftoppm", {"-scale-to-x", width, "-scale-to-y", height, "-png", "-singlefile",
                                 pdf, Directory.filePath("pdf")}),
            QString());
  for (const QString& raster : {svgRaster, Directory.filePath("pdf.png")}) {
    const QImage image(raster);
    ASSERT_EQ(image.size(), size) << raster.toStdString();
    const double score = WorstTileDifference(png, image);
    EXPECT_LT(score, MostDifferentShare) << raster.toStdString();
  }
}

// A run to the step bound, whose path is reduced to the picture's pixels in
// every format: the vector ones at the PNG's size still look like it.
TEST_F(PlotExport, ALongRunsSvgAndPdfLookLikeItsPng) {
  PressWith("0", "10", "-1", "5");
  ASSERT_EQ(View()->StepCount(), rootfinder::MaxStepCount);
  const QSize size(1200, 640);
  const QImage png(Save("run.png", window::TPictureFormat::Png, {size, 1}));
  ASSERT_EQ(png.size(), size);
  const QString svg = Save("run.svg", window::TPictureFormat::Svg, {size, 1});
  const QString pdf = Save("run.pdf", window::TPictureFormat::Pdf, {size, 1});
  // Reduced, the SVG holds a few segments, not the 20000 of the run.
  EXPECT_LT(QFileInfo(svg).size(), 300'000);
  const QString svgRaster = Directory.filePath("svg.png");
  ASSERT_EQ(RunTool("rsvg-convert",
                    {"-w", QString::number(size.width()), "-h", QString::number(size.height()),
                     "-b", "white", "-o", svgRaster, svg}),
            QString());
  ASSERT_EQ(RunTool("pdftoppm", {"-scale-to-x", QString::number(size.width()), "-scale-to-y",
                                 QString::number(size.height()), "-png", "-singlefile", pdf,
                                 Directory.filePath("pdf")}),
            QString());
  for (const QString& raster : {svgRaster, Directory.filePath("pdf.png")}) {
    const QImage image(raster);
    ASSERT_EQ(image.size(), size) << raster.toStdString();
    EXPECT_LT(WorstTileDifference(png, image), MostDifferentShare) << raster.toStdString();
  }
}

// The texts of an SVG, one per <text> element, its pieces joined.
QStringList SvgTexts(const QByteArray& svg) {
  QStringList texts;
  const QRegularExpression element(QStringLiteral("<text[^>]*>(.*?)</text>"),
                                   QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpression markup(QStringLiteral("<[^>]*>"));
  for (const QRegularExpressionMatch& match : element.globalMatch(QString::fromUtf8(svg))) {
    texts << match.captured(1).remove(markup).trimmed();
  }
  return texts;
}

// Every text of the picture is one <text> element, however many scripts it
// mixes: the panel titles, the run's title, the legends' entries.
TEST_F(PlotExport, SvgKeepsEachTextWhole) {
  const QStringList texts =
      SvgTexts(Read(Save("run.svg", window::TPictureFormat::Svg, {QSize(1200, 640), 1})));
  for (const char* whole :
       {"Итерации x ← φ(x) = 10 − 24/x", "a = 0; b = 10; ε = 0.01; x0 = 5: x=5.984703",
        "путь x0 → x1 → …", "допуск ε = 0.01", "интервал [a, b]"}) {
    EXPECT_TRUE(texts.contains(QString::fromUtf8(whole)))
        << whole << " in: " << texts.join(QStringLiteral(" | ")).toStdString();
  }
}

// A saved picture says what was run and how it ended, the step bound too.
TEST_F(PlotExport, ThePictureSaysHowTheRunEnded) {
  struct TCase {
    const char* Fields[4];
    const char* Title;
  };
  const TCase cases[] = {
      {{"0", "10", "0.01", "3.9"},
       "a = 0; b = 10; ε = 0.01; x0 = 3.9: На заданном интервале корня нет"},
      {{"0", "10", "-1", "5"},
       "a = 0; b = 10; ε = -1; x0 = 5: Заданная погрешность не достигнута за 10000 итераций"},
  };
  for (const TCase& row : cases) {
    PressWith(row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]);
    const QStringList texts =
        SvgTexts(Read(Save("run.svg", window::TPictureFormat::Svg, {QSize(1200, 640), 1})));
    EXPECT_TRUE(texts.contains(QString::fromUtf8(row.Title)))
        << texts.join(QStringLiteral(" | ")).toStdString();
  }
}

struct TJoinCase {
  const char* Name;
  const char* Svg;
  const char* Joined;
};

class SvgTextJoin : public testing::TestWithParam<TJoinCase> {};

TEST_P(SvgTextJoin, JoinsAdjacentPiecesOfOneStyleOnOneBaseline) {
  EXPECT_EQ(window::JoinTextRuns(QByteArray(GetParam().Svg)).toStdString(), GetParam().Joined);
}

const TJoinCase JoinCases[] = {
    {"TwoPieces",
     "<g>\n<text fill=\"#000\" x=\"1\" y=\"9\" font-size=\"12\"\n >ab </text>\n"
     "<text fill=\"#000\" x=\"20\" y=\"9\" font-size=\"12\"\n >φ(x)</text>\n</g>",
     "<g>\n<text fill=\"#000\" x=\"1\" y=\"9\" font-size=\"12\"\n >ab <tspan "
     "x=\"20\">φ(x)</tspan></text>\n</g>"},
    {"AnotherBaselineStaysApart",
     "<text fill=\"#000\" x=\"1\" y=\"9\">a</text>\n<text fill=\"#000\" x=\"1\" "
     "y=\"30\">b</text>\n",
     "<text fill=\"#000\" x=\"1\" y=\"9\">a</text>\n<text fill=\"#000\" x=\"1\" "
     "y=\"30\">b</text>\n"},
    {"AnotherStyleStaysApart",
     "<text fill=\"#000\" x=\"1\" y=\"9\">a</text>\n<text fill=\"#f00\" x=\"5\" "
     "y=\"9\">b</text>\n",
     "<text fill=\"#000\" x=\"1\" y=\"9\">a</text>\n<text fill=\"#f00\" x=\"5\" "
     "y=\"9\">b</text>\n"},
    {"SomethingBetweenStaysApart",
     "<text fill=\"#000\" x=\"1\" y=\"9\">a</text>\n</g><g>\n<text fill=\"#000\" "
     "x=\"5\" y=\"9\">b</text>",
     "<text fill=\"#000\" x=\"1\" y=\"9\">a</text>\n</g><g>\n<text fill=\"#000\" "
     "x=\"5\" y=\"9\">b</text>\n"},
    {"NoTextIsLeftAsItIs", "<svg><path d=\"M0 0\"/></svg>", "<svg><path d=\"M0 0\"/></svg>"},
};

INSTANTIATE_TEST_SUITE_P(Rows, SvgTextJoin, testing::ValuesIn(JoinCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TFamilyCase {
  const char* Name;
  const char* Svg;
  const char* Named;
};

class SvgGenericFamily : public testing::TestWithParam<TFamilyCase> {};

TEST_P(SvgGenericFamily, FollowsEveryFamilyNamed) {
  EXPECT_EQ(window::WithGenericFamily(QByteArray(GetParam().Svg)).toStdString(), GetParam().Named);
}

const TFamilyCase GenericFamilyCases[] = {
    {"EveryElement",
     "<g font-family=\"DejaVu Sans\" font-size=\"12\">\n<text x=\"1\" y=\"9\" "
     "font-family=\"C059\">a</text></g>",
     "<g font-family=\"'DejaVu Sans', sans-serif\" font-size=\"12\">\n<text x=\"1\" y=\"9\" "
     "font-family=\"'C059', sans-serif\">a</text></g>"},
    // A quote or a backslash in a name would end or break the CSS string.
    {"QuoteAndBackslashEscaped", "<text font-family=\"Marta's \\Hand\">a</text>",
     "<text font-family=\"'Marta\\'s \\\\Hand', sans-serif\">a</text>"},
};

INSTANTIATE_TEST_SUITE_P(Rows, SvgGenericFamily, testing::ValuesIn(GenericFamilyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The SVG names the families the system draws with, which a viewer finds
// under those names, each followed by the generic family for a viewer that
// has no such family; the window's own fonts are left as they were.
TEST_F(PlotExport, SvgNamesTheFamiliesDrawnWithThenTheGenericOne) {
  const QFont legendFont = View()->legend->font();
  const QFont labelFont = View()->Parts().Cobweb->axis(QCPAxis::atBottom)->labelFont();
  const QString svg =
      QString::fromUtf8(Read(Save("run.svg", window::TPictureFormat::Svg, {QSize(1200, 640), 1})));
  const QRegularExpression attribute(QStringLiteral("font-family=\"([^\"]*)\""));
  const QRegularExpression list(QStringLiteral("^'([^'\\\\]+)', sans-serif$"));
  int named = 0;
  for (const QRegularExpressionMatch& match : attribute.globalMatch(svg)) {
    const QRegularExpressionMatch families = list.match(match.captured(1));
    ASSERT_TRUE(families.hasMatch()) << match.captured(1).toStdString();
    const QString name = families.captured(1);
    EXPECT_EQ(QFontInfo(QFont(name)).family(), name) << "not a family drawn with";
    ++named;
  }
  EXPECT_GT(named, 0);
  EXPECT_EQ(View()->legend->font(), legendFont);
  EXPECT_EQ(View()->Parts().Cobweb->axis(QCPAxis::atBottom)->labelFont(), labelFont);
}

struct TSizeCase {
  const char* Name;
  QSize Pixels;
  double Scale;
};

class PlotExportSize : public PlotExport, public testing::WithParamInterface<TSizeCase> {};

// Exactly the pixels asked for, whatever the rounding of Pixels / Scale.
TEST_P(PlotExportSize, ThePngHasExactlyThePixels) {
  const QImage png(
      Save("run.png", window::TPictureFormat::Png, {GetParam().Pixels, GetParam().Scale}));
  EXPECT_EQ(png.size(), GetParam().Pixels);
  // Drawn, not blank: a tenth of it at least is not the white background.
  int drawn = 0;
  for (int y = 0; y < png.height(); ++y) {
    for (int x = 0; x < png.width(); ++x) {
      drawn += png.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    }
  }
  EXPECT_GT(drawn, png.width() * png.height() / 10);
}

const TSizeCase SizeCases[] = {
    {"Screen", QSize(1200, 640), 1},
    {"OddAtAThird", QSize(1001, 667), 1.0 / 3 + 2},
    {"Smallest", QSize(80, 50), 0.25},
    {"LargeScale", QSize(2561, 1601), 4},
};

INSTANTIATE_TEST_SUITE_P(Rows, PlotExportSize, testing::ValuesIn(SizeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A picture magnified twice at twice the size, halved, is the picture at
// scale 1; at twice the size without the scale the texts are half as large
// and it is not.
TEST_F(PlotExport, ScaleMagnifiesEverything) {
  const QImage reference(Save("one.png", window::TPictureFormat::Png, {QSize(900, 500), 1}));
  const auto halved = [&](double scale) {
    return QImage(Save("two.png", window::TPictureFormat::Png, {QSize(1800, 1000), scale}))
        .scaled(900, 500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  };
  const double scaled = WorstTileDifference(reference, halved(2));
  const double unscaled = WorstTileDifference(reference, halved(1));
  EXPECT_LT(scaled, MostDifferentShare);
  EXPECT_GT(unscaled, 4 * MostDifferentShare);
}

struct TBoundsCase {
  const char* Name;
  QSize Pixels;
  double Scale;
};

class PlotExportBounds : public PlotExport, public testing::WithParamInterface<TBoundsCase> {};

TEST_P(PlotExportBounds, IsRefusedWithAReasonAndWritesNothing) {
  for (const files::TFileFormat format :
       {files::TFileFormat::Png, files::TFileFormat::Svg, files::TFileFormat::Pdf}) {
    SCOPED_TRACE(std::string(files::KindOf(format).Extension));
    const QString path = Directory.filePath("run");
    const QString reason =
        window::SavePlotPicture(*View(), path.toStdString(), *window::PictureFormatOf(format),
                                {GetParam().Pixels, GetParam().Scale});
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
  }
}

const TBoundsCase BoundsCases[] = {
    {"Empty", QSize(0, 0), 1},
    {"Negative", QSize(-1200, 640), 1},
    {"TooWide", QSize(8193, 640), 1},
    {"Huge", QSize(1 << 30, 1 << 30), 1},
    {"ScaleZero", QSize(1200, 640), 0},
    {"ScaleNegative", QSize(1200, 640), -2},
    {"ScaleNan", QSize(1200, 640), std::nan("")},
    {"ScaleInfinite", QSize(1200, 640), HUGE_VAL},
    {"ScaleTooLarge", QSize(8192, 8192), 9},
    {"LayoutTooSmall", QSize(600, 390), 2},
};

INSTANTIATE_TEST_SUITE_P(Rows, PlotExportBounds, testing::ValuesIn(BoundsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
