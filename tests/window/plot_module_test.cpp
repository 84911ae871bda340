// The plot window module as the main window finds it: only a module of its
// own version opens the plot window; any other file is refused with a
// message, and the window carries on.

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "first_difference.h"
#include "plot_fixture.h"
#include "window/plot_window_module.h"

namespace {

struct TModuleCase {
  const char* Name;
  // The module file the main window is given; empty for one that is not there.
  const char* File;
  // What the message says after «Не удалось открыть окно графика: », or
  // empty where it is the loader's own reason.
  const char* Reason;
};

class PlotModuleTest : public PlotFixture, public testing::WithParamInterface<TModuleCase> {};

TEST_P(PlotModuleTest, AnyOtherFileIsRefusedWithAMessage) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  QString file = QString::fromUtf8(GetParam().File);
  if (file == "text") {
    // A file with the module's name that is no module at all.
    file = directory.filePath(QStringLiteral("librootfinder-plotwindow.so"));
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a module\n");
  } else if (file.isEmpty()) {
    file = directory.filePath(QStringLiteral("librootfinder-plotwindow.so"));
  }
  Form->SetPlotModuleFile(file);
  Press();
  QTest::keyClick(Edit(1), Qt::Key_G, Qt::ControlModifier);

  EXPECT_EQ(Plot(), nullptr);
  ASSERT_EQ(Reported.size(), 1);
  const QString prefix = QStringLiteral("Не удалось открыть окно графика: ");
  EXPECT_TRUE(Reported[0].startsWith(prefix)) << Reported[0].toStdString();
  const QString reason = Reported[0].mid(prefix.size());
  if (*GetParam().Reason != '\0') {
    EXPECT_EQ(reason, QString::fromUtf8(GetParam().Reason));
  } else {
    EXPECT_TRUE(reason.contains(file)) << reason.toStdString();
  }

  // The program's own module still opens it afterwards.
  Form->SetPlotModuleFile(QStringLiteral(ROOTFINDER_PLOT_MODULE_FILE));
  OpenWithShortcut();
  EXPECT_EQ(Reported.size(), 1);
  EXPECT_PRED_FORMAT2(SameLines, PlottedLines(), ReportLines().mid(0, PlottedLines().size()));
}

const TModuleCase ModuleCases[] = {
    {"Missing", "", "модуль не найден"},
    {"OfAnotherVersion", ROOTFINDER_OTHER_VERSION_MODULE,
     "модуль другой версии (rootfinder.PlotWindowModule/0, нужен " ROOTFINDER_PLOT_WINDOW_MODULE_IID
     ")"},
    {"NotAModule", "text", ""},
};

INSTANTIATE_TEST_SUITE_P(Rows, PlotModuleTest, testing::ValuesIn(ModuleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
