// The plot window's save dialog: the folder it opens in, the size, scale
// and parts it answers with, and that it keeps nothing on disk.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "window/save_dialog.h"

namespace {

QComboBox& Box(const QFileDialog& dialog, const char* name) {
  auto* box = dialog.findChild<QComboBox*>(QString::fromLatin1(name));
  EXPECT_NE(box, nullptr) << "no combo box " << name;
  return *box;
}

void Choose(QComboBox& box, const char* text) {
  const int index = box.findText(QString::fromUtf8(text));
  ASSERT_GE(index, 0) << text << " is not offered";
  box.setCurrentIndex(index);
}

QCheckBox& NoCaptionBox(const QFileDialog& dialog) {
  auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("SaveNoCaptionBox"));
  EXPECT_NE(box, nullptr) << "no check box SaveNoCaptionBox";
  return *box;
}

// Qt's strings as text, so that failures show them.
std::string Text(const QString& text) { return text.toStdString(); }

std::string Folder(const QFileDialog& dialog) {
  return Text(QDir::cleanPath(dialog.directory().absolutePath()));
}

// Types the file's name as a user would. (QFileDialog::selectFile leaves the
// name alone while the field has the focus.)
void TypeName(const QFileDialog& dialog, const QString& path) {
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  name->setText(path);
}

// Answers the open dialog as a user who typed path and pressed Save.
window::TSaveChoice SaveAs(QFileDialog& dialog, const QString& path) {
  TypeName(dialog, path);
  static_cast<QDialog&>(dialog).accept();  // QFileDialog::accept, as Save does
  return window::ChoiceOfDialog(dialog);
}

// Every file and folder under a folder, hidden ones included.
QStringList Tree(const QString& folder) {
  QStringList paths;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    paths << it.next();
  }
  paths.sort();
  return paths;
}

// A session of its own: no folder remembered yet, and a temporary folder to
// save into. On Linux it is also the home folder, with the user's settings,
// data and cache under it, so that the pictures folder is its "Pictures" and
// anything written for the user lands there.
class SaveDialog : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Home.isValid());
    window::ForgetSaveFolder();
#ifndef _WIN32
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
      Saved.emplace_back(name, qEnvironmentVariableIsSet(name)
                                   ? std::optional<QByteArray>(qgetenv(name))
                                   : std::nullopt);
    }
    qputenv("HOME", QFile::encodeName(Home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home.filePath(".config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Home.filePath(".local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(Home.filePath(".cache")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(Home.filePath(".local/state")));
#endif
  }

  void TearDown() override {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->close();
    }
    window::PrepareSaveDialog(nullptr).reject();
    window::ForgetSaveFolder();
    for (const auto& [name, value] : Saved) {
      if (value) {
        qputenv(name, *value);
      } else {
        qunsetenv(name);
      }
    }
  }

  // A new folder under the temporary one.
  QString MakeFolder(const QString& name) {
    EXPECT_TRUE(QDir(Home.path()).mkpath(name));
    return QDir::cleanPath(Home.filePath(name));
  }

  QTemporaryDir Home;
  std::vector<std::pair<const char*, std::optional<QByteArray>>> Saved;
};

#ifndef _WIN32
TEST_F(SaveDialog, OpensInThePicturesFolderOrAtHomeWhenThereIsNone) {
  const QString home = QDir::cleanPath(Home.path());
  EXPECT_EQ(Folder(window::PrepareSaveDialog(nullptr)), Text(home)) << "no Pictures folder yet";

  const QString pictures = MakeFolder("Pictures");
  ASSERT_EQ(QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)),
            pictures);
  const QFileDialog& dialog = window::PrepareSaveDialog(nullptr);
  EXPECT_EQ(Folder(dialog), Text(pictures));
  EXPECT_EQ(Text(dialog.selectedFiles().join(u'|')), Text(pictures + "/iterations.png"));
}

TEST_F(SaveDialog, OpensInThePicturesFolderTheUserNamed) {
  const QString pictures = MakeFolder("Картинки");
  MakeFolder(".config");
  QFile dirs(Home.filePath(".config/user-dirs.dirs"));
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  dirs.write("XDG_PICTURES_DIR=\"$HOME/Картинки\"\n");
  dirs.close();
  EXPECT_EQ(Folder(window::PrepareSaveDialog(nullptr)), Text(pictures));
}
#endif

TEST_F(SaveDialog, OpensInTheFolderTheLastSaveWentTo) {
  const QString first = MakeFolder("first");
  const QString other = MakeFolder("other");
  QFileDialog& dialog = window::PrepareSaveDialog(nullptr);
  dialog.open();
  EXPECT_EQ(Text(SaveAs(dialog, first + "/run.png").Path), Text(first + "/run.png"));

  QFileDialog& second = window::PrepareSaveDialog(nullptr);
  EXPECT_EQ(Folder(second), Text(first));
  EXPECT_EQ(Text(second.selectedFiles().join(u'|')), Text(first + "/iterations.png"));
  // Going elsewhere and cancelling remembers nothing.
  second.open();
  second.setDirectory(other);
  second.reject();
  EXPECT_TRUE(window::ChoiceOfDialog(second).Path.isEmpty());
  EXPECT_EQ(Folder(window::PrepareSaveDialog(nullptr)), Text(first));

#ifndef _WIN32
  // A remembered folder that is gone is no longer offered. (Windows keeps a
  // folder that the dialog watches until the watch ends.)
  ASSERT_TRUE(QDir(first).removeRecursively());
  EXPECT_NE(Folder(window::PrepareSaveDialog(nullptr)), Text(first));
#endif
}

struct TSizeCase {
  const char* Name;
  const char* Size;
  const char* Scale;
  std::optional<QSize> Pixels;
  double ScaleFactor;
  // The panels box's entry and the caption box, and the parts they choose.
  const char* Panels = "обе";
  bool NoCaption = false;
  plot::TPictureParts Parts{};
};

using plot::TPanels;

const TSizeCase SizeCases[] = {
    {"AsShown", "как на экране", "1×", std::nullopt, 1},
    {"AsShownMagnified", "как на экране", "3×", std::nullopt, 3},
    {"FullHd", "1920 × 1080", "1×", QSize(1920, 1080), 1},
    {"HdAtTwice", "1280 × 720", "2×", QSize(1280, 720), 2},
    {"UltraHdAtThrice", "3840 × 2160", "3×", QSize(3840, 2160), 3},
    {"CobwebAlone",
     "1920 × 1080",
     "2×",
     QSize(1920, 1080),
     2,
     "только паутина итераций",
     false,
     {TPanels::Cobweb, true}},
    {"DeviationAloneWithoutCaption",
     "как на экране",
     "1×",
     std::nullopt,
     1,
     "только погрешность шага",
     true,
     {TPanels::Deviation, false}},
    {"BothWithoutCaption",
     "1280 × 720",
     "1×",
     QSize(1280, 720),
     1,
     "обе",
     true,
     {TPanels::Both, false}},
};

class SaveDialogSize : public SaveDialog, public testing::WithParamInterface<TSizeCase> {};

TEST_P(SaveDialogSize, TheBoxesGiveThePicturesSizeScaleAndParts) {
  QFileDialog& dialog = window::PrepareSaveDialog(nullptr);
  dialog.open();
  Choose(Box(dialog, "SaveSizeBox"), GetParam().Size);
  Choose(Box(dialog, "SaveScaleBox"), GetParam().Scale);
  Choose(Box(dialog, "SavePanelsBox"), GetParam().Panels);
  NoCaptionBox(dialog).setChecked(GetParam().NoCaption);
  const window::TSaveChoice choice = SaveAs(dialog, Home.filePath("run.svg"));
  EXPECT_EQ(choice.Format, files::TFileFormat::Svg);
  EXPECT_EQ(choice.Pixels, GetParam().Pixels);
  EXPECT_EQ(choice.Scale, GetParam().ScaleFactor);
  EXPECT_EQ(choice.Parts.Panels, GetParam().Parts.Panels);
  EXPECT_EQ(choice.Parts.Caption, GetParam().Parts.Caption);

  // The next dialog starts from the defaults again.
  const QFileDialog& next = window::PrepareSaveDialog(nullptr);
  EXPECT_EQ(Text(Box(next, "SaveSizeBox").currentText()), "как на экране");
  EXPECT_EQ(Text(Box(next, "SaveScaleBox").currentText()), "1×");
  EXPECT_EQ(Text(Box(next, "SavePanelsBox").currentText()), "обе");
  EXPECT_FALSE(NoCaptionBox(next).isChecked());
  EXPECT_EQ(Text(next.selectedNameFilter()), Text(window::FileFilters().front()));
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveDialogSize, testing::ValuesIn(SizeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

bool Enabled(const QComboBox& box, const char* text) {
  const int index = box.findText(QString::fromUtf8(text));
  EXPECT_GE(index, 0) << text << " is not listed";
  const auto* model = qobject_cast<const QStandardItemModel*>(box.model());
  return model != nullptr && index >= 0 && model->item(index)->isEnabled();
}

// Which pairs fit: on screen up to 2×, 1920 × 1080 at 1× only, 1280 × 720
// at none, 3840 × 2160 at every scale.
bool SomeFit(const std::optional<QSize>& pixels, double scale,
             const plot::TPictureParts& /*parts*/) {
  if (!pixels) {
    return scale <= 2;
  }
  if (*pixels == QSize(1920, 1080)) {
    return scale == 1;
  }
  return *pixels == QSize(3840, 2160);
}

TEST_F(SaveDialog, OffersOnlyTheSizesAndScalesThatFit) {
  QFileDialog& dialog = window::PrepareSaveDialog(nullptr, SomeFit);
  dialog.open();
  QComboBox& sizes = Box(dialog, "SaveSizeBox");
  QComboBox& scales = Box(dialog, "SaveScaleBox");
  EXPECT_EQ(Text(sizes.currentText()), "как на экране");
  EXPECT_EQ(Text(scales.currentText()), "1×");
  EXPECT_FALSE(Enabled(sizes, "1280 × 720"));
  EXPECT_TRUE(Enabled(sizes, "1920 × 1080"));
  EXPECT_TRUE(Enabled(scales, "2×"));
  EXPECT_FALSE(Enabled(scales, "3×"));
  Choose(scales, "2×");
  // A size at which the scale chosen does not fit takes the largest that does.
  Choose(sizes, "1920 × 1080");
  EXPECT_EQ(Text(scales.currentText()), "1×");
  EXPECT_FALSE(Enabled(scales, "2×"));
  Choose(sizes, "3840 × 2160");
  EXPECT_TRUE(Enabled(scales, "3×"));
  Choose(scales, "3×");
  const window::TSaveChoice choice = SaveAs(dialog, Home.filePath("run.png"));
  EXPECT_EQ(choice.Pixels, QSize(3840, 2160));
  EXPECT_EQ(choice.Scale, 3);

  // Without a test every pair is offered again.
  const QFileDialog& next = window::PrepareSaveDialog(nullptr);
  EXPECT_TRUE(Enabled(Box(next, "SaveSizeBox"), "1280 × 720"));
  EXPECT_TRUE(Enabled(Box(next, "SaveScaleBox"), "3×"));
}

TEST_F(SaveDialog, AChoiceThatDoesNotFitMovesToOneThatDoes) {
  const auto onlyTheLargest = [](const std::optional<QSize>& pixels, double scale,
                                 const plot::TPictureParts& /*parts*/) {
    return pixels == QSize(3840, 2160) && scale == 2;
  };
  QFileDialog& dialog = window::PrepareSaveDialog(nullptr, onlyTheLargest);
  dialog.open();
  EXPECT_EQ(Text(Box(dialog, "SaveSizeBox").currentText()), "3840 × 2160");
  EXPECT_EQ(Text(Box(dialog, "SaveScaleBox").currentText()), "2×");
  dialog.reject();
}

// What fits is asked again, and told ahead, for the parts chosen: here
// 1920 × 1080 holds 3× only with one panel alone and no caption.
TEST_F(SaveDialog, OffersWhatFitsTheChosenParts) {
  std::vector<plot::TPictureParts> told;
  const auto fits = [](const std::optional<QSize>& pixels, double scale,
                       const plot::TPictureParts& parts) {
    return pixels == QSize(1920, 1080) &&
           (scale < 3 || (parts.Panels != TPanels::Both && !parts.Caption));
  };
  const auto ahead = [&told](const std::vector<std::pair<std::optional<QSize>, double>>& pictures,
                             const plot::TPictureParts& parts) {
    EXPECT_FALSE(pictures.empty());
    told.push_back(parts);
  };
  QFileDialog& dialog = window::PrepareSaveDialog(nullptr, fits, ahead);
  dialog.open();
  QComboBox& scales = Box(dialog, "SaveScaleBox");
  EXPECT_EQ(Text(Box(dialog, "SaveSizeBox").currentText()), "1920 × 1080");
  EXPECT_FALSE(Enabled(scales, "3×"));
  Choose(Box(dialog, "SavePanelsBox"), "только паутина итераций");
  EXPECT_FALSE(Enabled(scales, "3×")) << "the caption is still there";
  NoCaptionBox(dialog).setChecked(true);
  EXPECT_TRUE(Enabled(scales, "3×"));
  Choose(scales, "3×");
  // Both panels again: 3× no longer fits and the largest that does is taken.
  Choose(Box(dialog, "SavePanelsBox"), "обе");
  EXPECT_FALSE(Enabled(scales, "3×"));
  EXPECT_EQ(Text(scales.currentText()), "2×");
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), (plot::TPictureParts{TPanels::Both, false}));
  EXPECT_TRUE(std::find(told.begin(), told.end(), plot::TPictureParts{TPanels::Cobweb, false}) !=
              told.end());
  dialog.reject();
}

TEST_F(SaveDialog, ATableTakesNoSize) {
  QFileDialog& dialog = window::PrepareSaveDialog(nullptr);
  dialog.open();
  Choose(Box(dialog, "SaveSizeBox"), "1920 × 1080");
  Choose(Box(dialog, "SaveScaleBox"), "2×");
  // The user picks the last filter, the table's, in the file type box.
  auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  QTest::keyClick(types, Qt::Key_End);
  ASSERT_EQ(dialog.selectedNameFilter(), window::FileFilters().back());
  EXPECT_FALSE(Box(dialog, "SaveSizeBox").isEnabled());
  EXPECT_FALSE(Box(dialog, "SaveScaleBox").isEnabled());
  EXPECT_FALSE(Box(dialog, "SavePanelsBox").isEnabled());
  EXPECT_FALSE(NoCaptionBox(dialog).isEnabled());
  const window::TSaveChoice choice = SaveAs(dialog, Home.filePath("run"));
  EXPECT_EQ(Text(choice.Path), Text(Home.filePath("run.csv")));
  EXPECT_EQ(choice.Format, files::TFileFormat::Csv);
  EXPECT_EQ(choice.Pixels, std::nullopt);
  EXPECT_EQ(choice.Scale, 1);

  const QFileDialog& next = window::PrepareSaveDialog(nullptr);
  EXPECT_TRUE(Box(next, "SaveSizeBox").isEnabled());
  EXPECT_TRUE(Box(next, "SaveScaleBox").isEnabled());
  EXPECT_TRUE(Box(next, "SavePanelsBox").isEnabled());
  EXPECT_TRUE(NoCaptionBox(next).isEnabled());
}

// The animation, next to the pictures, takes their size, scale and parts.
TEST_F(SaveDialog, TheAnimationTakesTheSizeScaleAndPartsOfAPicture) {
  QFileDialog& dialog = window::PrepareSaveDialog(nullptr);
  dialog.open();
  auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  // The user picks the filter before the table's.
  QTest::keyClick(types, Qt::Key_End);
  QTest::keyClick(types, Qt::Key_Up);
  ASSERT_EQ(Text(dialog.selectedNameFilter()), "Анимация GIF (*.gif)");
  EXPECT_TRUE(Box(dialog, "SaveSizeBox").isEnabled());
  EXPECT_TRUE(NoCaptionBox(dialog).isEnabled());
  Choose(Box(dialog, "SaveSizeBox"), "1280 × 720");
  Choose(Box(dialog, "SaveScaleBox"), "2×");
  Choose(Box(dialog, "SavePanelsBox"), "только паутина итераций");
  NoCaptionBox(dialog).setChecked(true);
  const window::TSaveChoice choice = SaveAs(dialog, Home.filePath("slide"));
  EXPECT_EQ(Text(choice.Path), Text(Home.filePath("slide.gif")));
  EXPECT_EQ(choice.Format, files::TFileFormat::Gif);
  EXPECT_EQ(choice.Pixels, QSize(1280, 720));
  EXPECT_EQ(choice.Scale, 2);
  EXPECT_EQ(choice.Parts, (plot::TPictureParts{TPanels::Cobweb, false}));
}

// With the GIF filter the animation's frames say what fits, and back at a
// picture's filter the picture does again.
TEST_F(SaveDialog, TheAnimationIsOfferedWhatItsFramesHold) {
  const auto stillFits = [](const std::optional<QSize>& /*pixels*/, double /*scale*/,
                            const plot::TPictureParts& /*parts*/) { return true; };
  const auto framesFit = [](const std::optional<QSize>& pixels, double scale,
                            const plot::TPictureParts& /*parts*/) {
    return pixels == QSize(3840, 2160) || scale == 1;
  };
  QFileDialog& dialog = window::PrepareSaveDialog(nullptr, stillFits, {}, framesFit);
  dialog.open();
  QComboBox& scales = Box(dialog, "SaveScaleBox");
  Choose(Box(dialog, "SaveSizeBox"), "1920 × 1080");
  Choose(scales, "3×");
  auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  QTest::keyClick(types, Qt::Key_End);
  QTest::keyClick(types, Qt::Key_Up);
  ASSERT_EQ(Text(dialog.selectedNameFilter()), "Анимация GIF (*.gif)");
  EXPECT_FALSE(Enabled(scales, "3×"));
  EXPECT_EQ(Text(scales.currentText()), "1×") << "moved to the largest that fits";
  Choose(Box(dialog, "SaveSizeBox"), "3840 × 2160");
  EXPECT_TRUE(Enabled(scales, "3×"));
  Choose(Box(dialog, "SaveSizeBox"), "1920 × 1080");
  QTest::keyClick(types, Qt::Key_Home);
  EXPECT_TRUE(Enabled(scales, "3×"));
  dialog.reject();
}

// The whole round as the plot window runs it: the dialog is modal, and the
// user answers it from within.
TEST_F(SaveDialog, ChooseWithDialogAnswersAndKeepsNothingOnDisk) {
  const QString folder = MakeFolder("plots");
  const QStringList before = Tree(Home.path());
  bool answered = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "the dialog is not the modal window";
    Choose(Box(*dialog, "SaveSizeBox"), "1280 × 720");
    Choose(Box(*dialog, "SaveScaleBox"), "2×");
    TypeName(*dialog, folder + "/run.pdf");
    static_cast<QDialog*>(dialog)->accept();
    answered = true;
  });
  const window::TSaveChoice choice = window::ChooseWithDialog(nullptr);
  ASSERT_TRUE(answered);
  EXPECT_EQ(Text(choice.Path), Text(folder + "/run.pdf"));
  EXPECT_EQ(choice.Format, files::TFileFormat::Pdf);
  EXPECT_EQ(choice.Pixels, QSize(1280, 720));
  EXPECT_EQ(choice.Scale, 2);

  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      dialog->reject();
    }
  });
  EXPECT_TRUE(window::ChooseWithDialog(nullptr).Path.isEmpty()) << "cancelled";
  EXPECT_EQ(Folder(window::PrepareSaveDialog(nullptr)), Text(folder));
  QCoreApplication::processEvents();
  EXPECT_EQ(Text(Tree(Home.path()).join(u'\n')), Text(before.join(u'\n')));
}

}  // namespace
