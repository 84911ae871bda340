// The plot window's saves: each format, failures of every kind, the file's
// name, and the dialog's choice.

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "equation/run_table.h"
#include "file_size_limit.h"
#include "first_difference.h"
#include "gif_reading.h"
#include "plot/picture_parts.h"
#include "plot_fixture.h"
#include "rootfinder/compute_command.h"
#include "window/PlotUnit.h"
#include "window/plot_view.h"

namespace {

// SAVING

class PlotSaving : public PlotOfTheWorkedExample {
 protected:
  // Saves through the button, as if the dialog had answered with path.
  void SaveAs(const QString& path, files::TFileFormat format,
              const plot::TPictureParts& parts = {}) {
    // The chooser is a lambda copying its arguments ([=]), so it holds nothing that dies with this
    // call; it stays installed until the next SaveAs replaces it.
    Plot()->SetFileChooser([=](QWidget* /*parent*/) {
      return TForm2::TSaveChoice{path, format, {}, 1, parts};
    });
    // The click is delivered before mouseClick returns, so a test can look at Reported and the
    // directory straight after SaveAs.
    QTest::mouseClick(SaveButton(), Qt::LeftButton);
  }

  // Bare names in QDir's default order, by name, read afresh from the disk at each call; that is
  // why the tests can compare with literal lists.
  QStringList Listing() const {
    return QDir(Directory.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
  }
};

TEST_F(PlotSaving, PngLoadsWithThePlotsSize) {
  const QString path = Directory.filePath("run.png");
  SaveAs(path, files::TFileFormat::Png);
  EXPECT_TRUE(Reported.isEmpty()) << Reported.join(' ').toStdString();
  const QImage image(path);
  // A null image has no size worth comparing, so the test stops here if the file does not decode.
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), View()->size());
  // Comparing the whole listing checks two things at once: the file got its final name, and no
  // second entry stands beside it.
  EXPECT_EQ(Listing(), QStringList{"run.png"}) << "a temporary file was left behind";
}

TEST_F(PlotSaving, GifIsTheAnimationOfEveryStepAtThePlotsSize) {
  const QString path = Directory.filePath("run.gif");
  // One panel without the caption is asked for, yet the GIF's screen must still have the size of
  // the whole plot.
  SaveAs(path, files::TFileFormat::Gif, {plot::TPanels::Cobweb, false});
  EXPECT_TRUE(Reported.isEmpty()) << Reported.join(' ').toStdString();
  const TReadGif read = ReadGif(path);
  // The other fields of the result are worth checking only when the reader found no fault, so this
  // one is an ASSERT.
  ASSERT_EQ(read.Fault, "");
  EXPECT_EQ(read.Screen, View()->size());
  // One frame more than there are steps: the 12 steps of the worked example give 13 frames.
  EXPECT_EQ(read.Frames.size(), View()->Run().Steps.size() + 1);
  EXPECT_TRUE(read.LoopsForever);
  EXPECT_EQ(Listing(), QStringList{"run.gif"}) << "a temporary file was left behind";
}

TEST_F(PlotSaving, SvgIsXmlHoldingThePath) {
  const QString path = Directory.filePath("run.svg");
  SaveAs(path, files::TFileFormat::Svg);
  EXPECT_TRUE(Reported.isEmpty()) << Reported.join(' ').toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  // Counts elements whose stroke attribute is exactly the text #d55e00. Another spelling of the
  // same colour, in capitals or as rgb(), would not be counted.
  int pathStrokes = 0;
  bool svg = false;
  // atEnd() is also true after a parse error, so malformed XML ends the loop instead of hanging
  // it; hasError() below tells the two endings apart.
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      svg = svg || xml.name() == u"svg";
      // The path is drawn in its own red.
      if (xml.attributes().value("stroke") == u"#d55e00") {
        ++pathStrokes;
      }
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_TRUE(svg);
  EXPECT_GT(pathStrokes, 0) << "no element drawn in the path's colour";
}

// The parts the dialog chose are what the picture holds: the cobweb alone,
// without the caption, and the window's plot shows both panels and the
// caption still.
TEST_F(PlotSaving, SvgHoldsThePartsChosen) {
  const QString path = Directory.filePath("cobweb.svg");
  SaveAs(path, files::TFileFormat::Svg, {plot::TPanels::Cobweb, false});
  EXPECT_TRUE(Reported.isEmpty()) << Reported.join(' ').toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QString text;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::Characters) {
      // One line of the picture's text may be spread over several elements, so the pieces are
      // joined first and searched afterwards. simplified() then turns line ends and runs of blanks
      // into single spaces, without which the indentation between elements could split a title.
      text += xml.text();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  const QString simplified = text.simplified();
  EXPECT_TRUE(simplified.contains(QStringLiteral("Итерации x ← φ(x)"))) << simplified.toStdString();
  EXPECT_FALSE(simplified.contains(QStringLiteral("Погрешность шага")));
  EXPECT_FALSE(simplified.contains(QStringLiteral("Отношение двух последних погрешностей")));
  EXPECT_TRUE(View()->Parts().Convergence->visible());
  EXPECT_FALSE(View()->Caption().isEmpty());
}

TEST_F(PlotSaving, PdfIsAcceptedByPdfinfo) {
  const QString path = Directory.filePath("run.pdf");
  SaveAs(path, files::TFileFormat::Pdf);
  EXPECT_TRUE(Reported.isEmpty()) << Reported.join(' ').toStdString();
  QProcess pdfinfo;
  pdfinfo.start(QStringLiteral("pdfinfo"), {path});
  // False if pdfinfo could not be started or took longer than ten seconds, so the test needs the
  // program on the PATH.
  ASSERT_TRUE(pdfinfo.waitForFinished(10000));
  EXPECT_EQ(pdfinfo.exitCode(), 0) << pdfinfo.readAllStandardError().toStdString();
  const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
  // The leading line end ties "Pages:" to the start of a line and the trailing one ends the
  // number: "Pages:    1" matches, "Pages:    12" does not.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("\\nPages: +1\\n"))))
      << info.toStdString();
}

TEST_F(PlotSaving, CsvReadsBackAsTheRun) {
  PressWith("0", "10", "-1", "5");
  // With -1 in the third field the run goes on to the step bound, and that press reports a message
  // of its own. It is dropped here so that the check below sees only what the save reports.
  Reported.clear();
  const QString path = Directory.filePath("run.csv");
  SaveAs(path, files::TFileFormat::Csv);
  EXPECT_TRUE(Reported.isEmpty()) << Reported.join(' ').toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray table = file.readAll();
  EXPECT_PRED_FORMAT2(SameText, table.toStdString(), equation::FormatCsv(View()->Run().Steps));
  const QList<QByteArray> rows = table.split('\n');
  ASSERT_EQ(rows.size(), 10002);  // header, 10000 steps, and after the last line end
  const QList<QByteArray> first = rows[1].split(',');
  ASSERT_EQ(first.size(), 4);
  // Compared without a tolerance: the third column must carry enough digits for X1 to read back as
  // the very same double.
  EXPECT_EQ(first[2].toDouble(), View()->Run().Steps.front().X1);
}

TEST_F(PlotSaving, AFailedSaveSaysWhyAndLeavesNothing) {
  // An ordinary file called "file" stands where the targets "file/run.svg" and "file/run.csv" need
  // a directory, so they cannot be created even by root.
  QFile blocker(Directory.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Three ways for a path to be impossible, spread over the five formats: a directory that does
  // not exist, a file used as a directory, and /proc, where no new file can be made.
  const std::vector<std::pair<QString, files::TFileFormat>> targets = {
      {Directory.filePath("missing/run.png"), files::TFileFormat::Png},
      {Directory.filePath("file/run.svg"), files::TFileFormat::Svg},
      {Directory.filePath("missing/run.gif"), files::TFileFormat::Gif},
      {QStringLiteral("/proc/run.pdf"), files::TFileFormat::Pdf},
      {Directory.filePath("file/run.csv"), files::TFileFormat::Csv},
  };
  for (const auto& [path, format] : targets) {
    Reported.clear();
    SaveAs(path, format);
    // Exactly one message for each failure, which is why Reported is cleared in each round; the
    // ASSERT also guards the indexing below.
    ASSERT_EQ(Reported.size(), 1) << path.toStdString();
    EXPECT_TRUE(Reported[0].startsWith("Не удалось сохранить «" + path + "»: "))
        << Reported[0].toStdString();
    // The prefix alone would satisfy the check above, so more than three characters have to follow
    // it.
    EXPECT_GT(Reported[0].size(), QString("Не удалось сохранить «" + path + "»: ").size() + 3)
        << "no reason given";
    EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
  }
  EXPECT_EQ(Listing(), QStringList{"file"});
  // The window lost nothing.
  EXPECT_TRUE(Plot()->isVisible());
  EXPECT_EQ(View()->Run().Steps.size(), 12U);
}

// A disk that fills up part-way through a save (a limit on the size of
// files here, which fails the write with EFBIG as a full disk fails it with
// ENOSPC): the box gives the system's reason, and the old file is as it was.
TEST_F(PlotSaving, AWriteFailingPartWaySaysWhyAndKeepsTheOldFile) {
  // The old content is written before the limit exists and is shorter than it, 200 bytes against
  // 256. For the write to fail, the new file has to be longer than 256 bytes in each format.
  const QByteArray old(200, 'o');
  for (const auto& [name, format] :
       std::vector<std::pair<QString, files::TFileFormat>>{{"old.png", files::TFileFormat::Png},
                                                           {"old.svg", files::TFileFormat::Svg},
                                                           {"old.pdf", files::TFileFormat::Pdf},
                                                           {"old.csv", files::TFileFormat::Csv}}) {
    const QString path = Directory.filePath(name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();
    Reported.clear();
    {
      // The inner block ends the limit's life right after the save, before the file is read back.
      const TFileSizeLimit limit(256);
      SaveAs(path, format);
    }
    ASSERT_EQ(Reported.size(), 1) << name.toStdString();
    EXPECT_EQ(Reported[0], "Не удалось сохранить «" + path +
                               "»: " + QString::fromLocal8Bit(std::strerror(EFBIG)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Equal to the old 200 bytes, so the failed save neither truncated the file nor left a
    // beginning of the new one in it.
    EXPECT_EQ(file.readAll(), old) << name.toStdString();
    file.close();
  }
  // The extra parentheses keep the macro from taking the commas inside the braces as separators of
  // its arguments. The names are in the listing's order, not in that of the loop.
  EXPECT_EQ(Listing(), (QStringList{"old.csv", "old.pdf", "old.png", "old.svg"}));
}

// A name is written as its UTF-8 bytes; one in which Qt put U+FFFD for bytes
// that are not UTF-8 no longer says which file is meant, and is refused.
TEST_F(PlotSaving, TheNameIsWrittenAsItsUtf8BytesOrRefused) {
  const QString cyrillic = Directory.filePath(QStringLiteral("итерации.png"));
  SaveAs(cyrillic, files::TFileFormat::Png);
  EXPECT_TRUE(Reported.isEmpty()) << Reported.join(' ').toStdString();
  // The name is put together as plain bytes and given to access(), so Qt's own encoding of file
  // names has no part in the check.
  const std::string bytes = Directory.path().toStdString() + "/итерации.png";
  EXPECT_EQ(access(bytes.c_str(), R_OK), 0);

  const QString mangled = Directory.filePath(QStringLiteral("f_\uFFFD.png"));
  SaveAs(mangled, files::TFileFormat::Png);
  ASSERT_EQ(Reported.size(), 1);
  EXPECT_TRUE(Reported[0].startsWith("Не удалось сохранить «" + mangled + "»: имя содержит байты"))
      << Reported[0].toStdString();
  // Only the first save's file is there: the refused name left nothing behind, not even under
  // another spelling.
  EXPECT_EQ(Listing(), QStringList{"итерации.png"});
}

// One row: the name typed and the filter selected, then the path and format that must come of
// them. Name becomes the end of the test's name.
struct TChoiceCase {
  const char* Name;
  const char* Path;
  int Filter;  // index into the dialog's filters: PNG, SVG, PDF, GIF, CSV
  const char* Saved;
  files::TFileFormat Format;
};

class SaveChoiceTest : public testing::TestWithParam<TChoiceCase> {};

TEST_P(SaveChoiceTest, TheNameOrElseTheFilterSaysTheFormat) {
  const QStringList filters = window::FileFilters();
  // Guards the indexing below: the rows use filters 0 to 4.
  ASSERT_EQ(filters.size(), 5);
  const TForm2::TSaveChoice choice =
      window::ChoiceFor(QString::fromUtf8(GetParam().Path), filters[GetParam().Filter]);
  EXPECT_EQ(choice.Path, QString::fromUtf8(GetParam().Saved));
  // An empty path means that the dialog was cancelled. The format then has no meaning, and the one
  // in the "Cancelled" row is not looked at.
  if (!choice.Path.isEmpty()) {
    EXPECT_EQ(choice.Format, GetParam().Format);
  }
}

// A known extension beats the filter, in capitals too, and the name stays as typed. An unknown one
// is kept and added to, not replaced: "/tmp/run.txt" with filter 4 becomes "/tmp/run.txt.csv".
const TChoiceCase ChoiceCases[] = {
    {"ExtensionWins", "/tmp/run.svg", 0, "/tmp/run.svg", files::TFileFormat::Svg},
    {"CapitalExtension", "/tmp/RUN.CSV", 1, "/tmp/RUN.CSV", files::TFileFormat::Csv},
    {"FilterAddsItsExtension", "/tmp/run", 2, "/tmp/run.pdf", files::TFileFormat::Pdf},
    {"UnknownExtensionGetsTheFilters", "/tmp/run.txt", 4, "/tmp/run.txt.csv",
     files::TFileFormat::Csv},
    {"GifFilterAddsItsExtension", "/tmp/slide", 3, "/tmp/slide.gif", files::TFileFormat::Gif},
    {"GifExtensionWins", "/tmp/slide.GIF", 0, "/tmp/slide.GIF", files::TFileFormat::Gif},
    {"PngByDefault", "/tmp/run", 0, "/tmp/run.png", files::TFileFormat::Png},
    {"Cancelled", "", 1, "", files::TFileFormat::Png},
};

// GoogleTest takes only letters, digits and underscores in these names and wants each one
// different, so a new row's Name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Rows, SaveChoiceTest, testing::ValuesIn(ChoiceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlotSaving, ACancelledSaveDoesNothing) {
  // The empty path is what ChoiceFor gives for a cancelled dialog; it must bring neither a file
  // nor a message.
  SaveAs(QString(), files::TFileFormat::Png);
  EXPECT_TRUE(Reported.isEmpty());
  EXPECT_TRUE(Listing().isEmpty());
}

}  // namespace
