// Saving from the plot window as a student does, through its save and the
// save dialog's own choices: at the layout that once crashed the save, and
// for a table of runs of both windows, each saved in every picture format at
// every size and scale the dialog offers.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "plot_fixture.h"
#include "window/EquationUnit.h"
#include "window/plot_export.h"
#include "window/plot_view.h"
#include "window/save_dialog.h"

namespace {

// WHAT A SAVED FILE MUST BE

// A size as text, for messages.
std::string Text(QSize size) {
  return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

std::string PngFault(const QString& path, QSize pixels) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  if (reader.format() != "png") {
    return "not a PNG: " + reader.errorString().toStdString();
  }
  const QImage image = reader.read();
  if (image.isNull()) {
    return "does not decode: " + reader.errorString().toStdString();
  }
  return image.size() == pixels ? std::string()
                                : "decodes at " + Text(image.size()) + ", not " + Text(pixels);
}

std::string SvgFault(const QString& path, QSize pixels) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return "cannot be read";
  }
  QXmlStreamReader xml(&file);
  QString root;
  // Every family named is followed by the generic one, for a viewer that
  // has no such family.
  static const QRegularExpression families(QStringLiteral("^'[^']+', sans-serif$"));
  QString unlisted;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) {
      continue;
    }
    if (root.isEmpty()) {
      root = xml.name().toString();
    }
    const QStringView family = xml.attributes().value(QStringLiteral("font-family"));
    if (!family.isEmpty() && !families.match(family).hasMatch()) {
      unlisted = family.toString();
    }
  }
  if (xml.hasError()) {
    return "not well-formed XML: " + xml.errorString().toStdString();
  }
  if (root != u"svg") {
    return "its root is <" + root.toStdString() + ">, not <svg>";
  }
  if (!unlisted.isEmpty()) {
    return "names the font family " + unlisted.toStdString() + " without a generic one";
  }
  const QSvgRenderer renderer(path);
  if (!renderer.isValid()) {
    return "Qt's SVG renderer refuses it";
  }
  return renderer.viewBox().size() == pixels
             ? std::string()
             : "its view box is " + Text(renderer.viewBox().size()) + ", not " + Text(pixels);
}

std::string PdfFault(const QString& path, QSize points) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return "cannot be read";
  }
  const QByteArray bytes = file.readAll();
  if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF")) {
    return "does not begin with %PDF- and end with %%EOF";
  }
#ifdef _WIN32
  (void)points;
  return {};
#else
  // Read by another program, which checks its cross-reference table too.
  QProcess pdfinfo;
  pdfinfo.start(QStringLiteral("pdfinfo"), {path});
  if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitStatus() != QProcess::NormalExit ||
      pdfinfo.exitCode() != 0) {
    return "pdfinfo refuses it: " + pdfinfo.readAllStandardError().toStdString();
  }
  const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
  const QRegularExpressionMatch page =
      QRegularExpression(QStringLiteral("\\nPage size: +([0-9.]+) x ([0-9.]+) pts")).match(info);
  if (!info.contains(QRegularExpression(QStringLiteral("\\nPages: +1\\n"))) || !page.hasMatch()) {
    return "not one page: " + info.toStdString();
  }
  const QSizeF size(page.captured(1).toDouble(), page.captured(2).toDouble());
  return qAbs(size.width() - points.width()) < 0.5 && qAbs(size.height() - points.height()) < 0.5
             ? std::string()
             : "its page is " + page.captured(0).trimmed().toStdString() + ", not " + Text(points) +
                   " points";
#endif
}

// What is wrong with the picture saved at path, of the format its extension
// names and pixels large (points for a PDF, user units for an SVG); nothing
// when it is a whole, valid picture.
std::string PictureFault(const QString& path, files::TFileFormat format, QSize pixels) {
  switch (format) {
    case files::TFileFormat::Png:
      return PngFault(path, pixels);
    case files::TFileFormat::Svg:
      return SvgFault(path, pixels);
    case files::TFileFormat::Pdf:
      return PdfFault(path, pixels);
    case files::TFileFormat::Gif:
    case files::TFileFormat::Csv:
      break;
  }
  return "not a still picture format";
}

// THE WINDOWS

// The picture formats, by the extension a user types.
constexpr std::array<std::pair<const char*, files::TFileFormat>, 3> PictureFormats = {{
    {"png", files::TFileFormat::Png},
    {"svg", files::TFileFormat::Svg},
    {"pdf", files::TFileFormat::Pdf},
}};

// How a run ends: at a root, with no root in [a, b], or with an error.
enum class TRunEnd { Root, NoRoot, Error };

// A press of one of the two windows that the plot window then shows.
struct TSavedRun {
  const char* Name;
  // The equation window's formula; none for a press of the main window.
  const char* Formula;
  std::array<const char*, 4> Fields;  // start, end, tolerance, start value
  TRunEnd End;
  // The equation window's method: 0 simple iteration, 1 relaxation, 2 Steffensen,
  // 3 Newton.
  int Method = 0;
  const char* Lambda = "1";
  const char* MaxSteps = "10000";
};

// The main window with the plot window open, the equation window made on
// demand, and saves answered through the session's save dialog.
class PlotSave : public PlotFixture {
 protected:
  void SetUp() override {
    PlotFixture::SetUp();
    ASSERT_TRUE(Directory.isValid());
    window::ForgetSaveFolder();
  }
  void TearDown() override {
    window::ForgetSaveFolder();
    PlotFixture::TearDown();
  }

  // Ctrl+E in the main window, then the run typed into the equation window
  // and «Считать».
  void PressInEquationWindow(const TSavedRun& run) {
    ASSERT_NO_FATAL_FAILURE(OpenEquation());
    SetEquation(QString::fromUtf8(run.Formula), QString::fromUtf8(run.Fields[0]),
                QString::fromUtf8(run.Fields[1]), QString::fromUtf8(run.Fields[2]),
                QString::fromUtf8(run.Fields[3]));
    EquationPart<QComboBox>("MethodBox")->setCurrentIndex(run.Method);
    EquationPart<QLineEdit>("LambdaEdit")->setText(QString::fromUtf8(run.Lambda));
    EquationPart<QLineEdit>("MaxStepsEdit")->setText(QString::fromUtf8(run.MaxSteps));
    PressEquation();
  }

  // The plot window open on the run's press.
  void ShowRun(const TSavedRun& run) {
    ASSERT_NO_FATAL_FAILURE(OpenWithShortcut());
    if (run.Formula == nullptr) {
      PressWith(run.Fields[0], run.Fields[1], run.Fields[2], run.Fields[3]);
    } else {
      ASSERT_NO_FATAL_FAILURE(PressInEquationWindow(run));
    }
    // A failed press reported its error; what matters here is the plot.
    Reported.clear();
    ASSERT_TRUE(View()->isVisible()) << "the plot window shows no plot";
    ASSERT_GT(View()->StepCount(), 0);
    // The run ended as its row says.
    const rootfinder::TIterationRecord& shown = View()->Run();
    EXPECT_EQ(shown.Failed, run.End == TRunEnd::Error) << shown.Ending;
    EXPECT_EQ(shown.Ending == "На заданном интервале корня нет", run.End == TRunEnd::NoRoot)
        << shown.Ending;
    QApplication::setActiveWindow(Plot());
    View()->replot();
  }

  // The places in one of the save dialog's combo boxes that can be chosen.
  static std::vector<int> Offered(const QFileDialog& dialog, const char* box) {
    std::vector<int> places;
    if (const auto* combo = dialog.findChild<QComboBox*>(QString::fromLatin1(box))) {
      for (int i = 0; i < combo->count(); ++i) {
        if (combo->model()->index(i, 0).flags().testFlag(Qt::ItemIsEnabled)) {
          places.push_back(i);
        }
      }
    }
    return places;
  }

  // The pairs of places in the size and the scale boxes that the dialog
  // offers: the scales offered may depend on the size chosen. sizes limits
  // the sizes to the first that many.
  static std::vector<std::pair<int, int>> OfferedPairs(std::size_t sizes = SIZE_MAX) {
    QFileDialog& dialog = window::PrepareSaveDialog(nullptr);
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> sizePlaces = Offered(dialog, "SaveSizeBox");
    sizePlaces.resize(std::min(sizes, sizePlaces.size()));
    for (const int size : sizePlaces) {
      dialog.findChild<QComboBox*>(QStringLiteral("SaveSizeBox"))->setCurrentIndex(size);
      for (const int scale : Offered(dialog, "SaveScaleBox")) {
        pairs.emplace_back(size, scale);
      }
    }
    return pairs;
  }

  // Ctrl+S in the plot window, the dialog answered as a user would: the
  // size and the scale at those places in its boxes, the name typed, Save.
  // What the dialog answered; Answered says what was chosen.
  window::TSaveChoice SaveWithDialog(const QString& name, int size, int scale) {
    window::TSaveChoice answered;
    Plot()->SetFileChooser([&](QWidget* parent) {
      QFileDialog& dialog = window::PrepareSaveDialog(parent);
      dialog.open();
      auto* sizeBox = dialog.findChild<QComboBox*>(QStringLiteral("SaveSizeBox"));
      auto* scaleBox = dialog.findChild<QComboBox*>(QStringLiteral("SaveScaleBox"));
      auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (sizeBox == nullptr || scaleBox == nullptr || nameEdit == nullptr) {
        ADD_FAILURE() << "the save dialog lacks its size, scale or name";
        dialog.reject();
        return answered;
      }
      sizeBox->setCurrentIndex(size);
      scaleBox->setCurrentIndex(scale);
      nameEdit->setText(Directory.filePath(name));
      Answered = name + u' ' + sizeBox->currentText() + u' ' + scaleBox->currentText();
      static_cast<QDialog&>(dialog).accept();  // QFileDialog::accept, as Save does
      answered = window::ChoiceOfDialog(dialog);
      return answered;
    });
    QTest::keyClick(Plot(), Qt::Key_S, Qt::ControlModifier);
    return answered;
  }

  // Saves the plot as name at those places of the dialog's boxes and checks
  // what was written; the file is removed again, so that every save writes
  // a new one.
  void ExpectSaved(const QString& name, files::TFileFormat format, int size, int scale) {
    const window::TSaveChoice choice = SaveWithDialog(name, size, scale);
    const std::string what = Answered.toStdString();
    ASSERT_FALSE(choice.Path.isEmpty()) << what;
    ASSERT_EQ(choice.Format, format) << what;
    EXPECT_TRUE(Reported.isEmpty()) << what << ": " << Reported.join(u' ').toStdString();
    Reported.clear();
    const QSize pixels = choice.Pixels.value_or(View()->size() * choice.Scale);
    EXPECT_EQ(PictureFault(choice.Path, format, pixels), "") << what;
    QFile::remove(choice.Path);
  }

  // Every picture format at each pair of size and scale given.
  void ExpectEverySaveWorks(const std::vector<std::pair<int, int>>& pairs) {
    ASSERT_FALSE(pairs.empty());
    for (const auto& [extension, format] : PictureFormats) {
      for (const auto& [size, scale] : pairs) {
        const QString name = QStringLiteral("run-%1-%2.%3").arg(size).arg(scale).arg(extension);
        ASSERT_NO_FATAL_FAILURE(ExpectSaved(name, format, size, scale));
      }
    }
    EXPECT_TRUE(Plot()->isVisible());
    EXPECT_TRUE(QDir(Directory.path()).isEmpty()) << "a temporary file was left behind";
  }

  QString Answered;
  QTemporaryDir Directory;
};

// THE LAYOUT THAT CRASHED

// The cobweb's legend below its panel, in rows of three entries with a cell
// of its last row empty: QCustomPlot counts that cell among the legend's
// items, as a null one.
bool CobwebLegendHasAnEmptyCell(const window::TPlotView& view) {
  const QCPLegend& legend = *view.Parts().CobwebLegend;
  if (legend.layout() == view.Parts().Cobweb->insetLayout() || legend.columnCount() < 2) {
    return false;
  }
  for (int i = 0; i < legend.itemCount(); ++i) {
    if (legend.item(i) == nullptr) {
      return true;
    }
  }
  return false;
}

using PlotSaveAtTheCrashLayout = PlotSave;

// cos(x) on [0, 1] from 0.5 has five entries in its cobweb's legend, which
// in the window as it opens go below the panel, three and two.
TEST_F(PlotSaveAtTheCrashLayout, EveryFormatSavesWithALegendCellEmpty) {
  ASSERT_NO_FATAL_FAILURE(
      ShowRun({"CosineOwnEquation", "cos(x)", {"0", "1", "0.0001", "0.5"}, TRunEnd::Root}));
  // Where other fonts keep the legend in a corner, a narrower window puts
  // it below.
  for (int width = Plot()->width(); !CobwebLegendHasAnEmptyCell(*View()) && width > 500;
       width -= 25) {
    Plot()->resize(width, Plot()->height());
    View()->replot();
  }
  const QCPLegend& legend = *View()->Parts().CobwebLegend;
  ASSERT_TRUE(CobwebLegendHasAnEmptyCell(*View()))
      << legend.rowCount() << " rows, " << legend.columnCount() << " columns";
  ASSERT_EQ(legend.columnCount(), 3);
  ASSERT_EQ(legend.rowCount(), 2);
  // As the screen shows it, at every scale offered.
  ExpectEverySaveWorks(OfferedPairs(1));
  // The window's fonts and layout are as they were.
  EXPECT_TRUE(CobwebLegendHasAnEmptyCell(*View()));
}

// EVERY RUN, EVERY FORMAT, EVERY SIZE

class PlotSaveRun : public PlotSave, public testing::WithParamInterface<TSavedRun> {};

TEST_P(PlotSaveRun, EveryOfferedPictureIsWritten) {
  ASSERT_NO_FATAL_FAILURE(ShowRun(GetParam()));
  const std::vector<std::pair<int, int>> pairs = OfferedPairs();
  // More than the size on screen at scale 1.
  EXPECT_GT(pairs.size(), 1U);
  ExpectEverySaveWorks(pairs);
}

const TSavedRun SavedRuns[] = {
    // The main window's equation.
    {"WorkedExample", nullptr, {"0", "10", "0.01", "5"}, TRunEnd::Root},
    {"LeavesTheInterval", nullptr, {"0", "10", "0.01", "3"}, TRunEnd::NoRoot},
    // 10000 steps, ended by the step bound's error.
    {"StepBound", nullptr, {"0", "10", "-1", "5"}, TRunEnd::Error},
    // x1 a hair past the pole at 0, x2 = 6.5E16 far outside.
    {"StepsPastThePole", nullptr, {"-10", "10", "0.01", "2.4"}, TRunEnd::NoRoot},
    // The user's own equations.
    {"SimpleIteration", "cos(x)", {"0", "1", "0.0001", "0.5"}, TRunEnd::Root},
    {"Relaxation", "cos(x)", {"0", "1", "1e-6", "1"}, TRunEnd::Root, 1, "0.5"},
    {"Steffensen", "exp(-x)", {"0", "1", "1e-9", "0.5"}, TRunEnd::Root, 2},
    {"Newton", "exp(-x)", {"0", "1", "1e-9", "0.5"}, TRunEnd::Root, 3},
    // |φ′| > 1 at the root 1.51: the iterates fall away below a.
    {"DivergesOutOfTheInterval", "exp(x)/3", {"1", "2", "0.0001", "1.5"}, TRunEnd::NoRoot},
    {"DivergesToOverflow", "x^2", {"0", "1e308", "0.01", "2"}, TRunEnd::Error},
    // x1 = 2 exactly, at the pole, where the second step divides by zero.
    {"DividesByZeroMidRun", "1/(x - 2)", {"-10", "10", "0.01", "2.5"}, TRunEnd::Error},
    {"InvalidOperationMidRun", "sqrt(x) - 1", {"-2", "2", "0.01", "0.5"}, TRunEnd::Error},
    // Chaos, to the step bound the window was given.
    {"CappedChaos", "4*x*(1-x)", {"0", "1", "-1", "0.3"}, TRunEnd::Error, 0, "1", "500"},
};

INSTANTIATE_TEST_SUITE_P(Rows, PlotSaveRun, testing::ValuesIn(SavedRuns),
                         [](const auto& info) { return std::string(info.param.Name); });

// WHAT THE DIALOG OFFERS

// The save dialog of the plot window's own save weighs what fits all at
// once and keeps its answers while it weighs: it must offer exactly what
// asking PictureFits about each size and scale would.
class PlotSaveOffer : public PlotSave, public testing::WithParamInterface<TSavedRun> {
 protected:
  // What the dialog, told what the plot window tells it, offers:
  // per size its pixels and whether it is offered, and for each offered
  // size, chosen, the scales offered. Pixels and Scales say what each place
  // stands for.
  struct TOffer {
    std::vector<std::optional<QSize>> Pixels;
    std::vector<double> Scales;
    std::vector<bool> Sizes;
    std::vector<std::vector<bool>> ScalesBySize;
  };

  static bool Enabled(const QComboBox& box, int index) {
    const auto* model = qobject_cast<const QStandardItemModel*>(box.model());
    return model != nullptr && model->item(index)->isEnabled();
  }

  TOffer OfferOfTheWindowsDialog() {
    TOffer offer;
    const auto [fits, ahead] = Plot()->PictureFits();
    QFileDialog& dialog = window::PrepareSaveDialog(Plot(), fits, ahead);
    dialog.open();
    auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("SaveSizeBox"));
    auto* scales = dialog.findChild<QComboBox*>(QStringLiteral("SaveScaleBox"));
    for (int scale = 0; scale < scales->count(); ++scale) {
      offer.Scales.push_back(scales->itemData(scale).toDouble());
    }
    for (int size = 0; size < sizes->count(); ++size) {
      const QVariant pixels = sizes->itemData(size);
      offer.Pixels.push_back(pixels.isValid() ? std::optional<QSize>(pixels.toSize())
                                              : std::nullopt);
      offer.Sizes.push_back(Enabled(*sizes, size));
    }
    for (int size = 0; size < sizes->count(); ++size) {
      std::vector<bool> offered;
      if (offer.Sizes[static_cast<std::size_t>(size)]) {
        sizes->setCurrentIndex(size);
        for (int scale = 0; scale < scales->count(); ++scale) {
          offered.push_back(Enabled(*scales, scale));
        }
      }
      offer.ScalesBySize.push_back(offered);
    }
    dialog.reject();
    return offer;
  }
};

TEST_P(PlotSaveOffer, TheDialogOffersWhatFitsAsEachPictureWouldTell) {
  ASSERT_NO_FATAL_FAILURE(ShowRun(GetParam()));
  const TOffer offer = OfferOfTheWindowsDialog();
  ASSERT_FALSE(offer.Pixels.empty());
  for (std::size_t size = 0; size < offer.Pixels.size(); ++size) {
    bool any = false;
    for (std::size_t scale = 0; scale < offer.Scales.size(); ++scale) {
      const bool fits = window::PictureFits(
          *View(), window::ChosenPictureSize(*View(), offer.Pixels[size], offer.Scales[scale]));
      any = any || fits;
      if (offer.Sizes[size]) {
        EXPECT_EQ(offer.ScalesBySize[size][scale], fits)
            << "size " << size << ", scale " << offer.Scales[scale];
      }
    }
    EXPECT_EQ(offer.Sizes[size], any) << "size " << size;
  }
}

const TSavedRun OfferedRuns[] = {
    {"WorkedExample", nullptr, {"0", "10", "0.01", "5"}, TRunEnd::Root},
    {"StepBound", nullptr, {"0", "10", "-1", "5"}, TRunEnd::Error},
    {"SimpleIteration", "cos(x)", {"0", "1", "0.0001", "0.5"}, TRunEnd::Root},
    {"DivergesOutOfTheInterval", "exp(x)/3", {"1", "2", "0.0001", "1.5"}, TRunEnd::NoRoot},
    // A path that fills the unit square, reduced at every size offered.
    {"LongChaos", "4*x*(1-x)", {"0", "1", "-1", "0.3"}, TRunEnd::Error, 0, "1", "100000"},
};

INSTANTIATE_TEST_SUITE_P(Rows, PlotSaveOffer, testing::ValuesIn(OfferedRuns),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
