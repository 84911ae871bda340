// The module of the analysis's proofs as the main window finds it: a window
// given a file it cannot use still runs the own equation and reports
// nothing, and its analysis says why nothing was proven.

#include <QLabel>
#include <QTemporaryDir>
#include <string>

#include "plot_fixture.h"

namespace {

struct TAnalysisModuleCase {
  const char* Name;
  // The module file the main window is given; empty for one that is not there.
  const char* File;
  // What the analysis says after «Анализ не выполнен: модуль анализа не загружен: »,
  // with %1 for the file.
  const char* Reason;
};

class AnalysisModuleTest : public PlotFixture,
                           public testing::WithParamInterface<TAnalysisModuleCase> {};

TEST_P(AnalysisModuleTest, AFileItCannotUseMakesAnAnalysisThatSaysWhy) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  QString file = QString::fromUtf8(GetParam().File);
  if (file.isEmpty()) {
    file = directory.filePath(QStringLiteral("librootfinder-analysis.so"));
  }
  Form->SetAnalysisModuleFile(file);
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  SetEquation("cos(x)", "0", "1", "1e-6", "1");
  EXPECT_FALSE(PressEquation().Reported);
  EXPECT_EQ(EquationPart<QLabel>("ResultLabel")->text(), "x=0.7390855");
  const QStringList lines = EquationPart<QLabel>("AnalysisLabel")->text().split(u'\n');
  ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
  EXPECT_EQ(lines[0], "Анализ отображения g(x) = φ(x)");
  EXPECT_EQ(lines[1], QStringLiteral("Анализ не выполнен: модуль анализа не загружен: ") +
                          QString::fromUtf8(GetParam().Reason).arg(file));
}

const TAnalysisModuleCase AnalysisModuleCases[] = {
    {"Missing", "", "нет файла %1"},
    {"OfAnotherVersion", ROOTFINDER_OTHER_VERSION_ANALYSIS_MODULE,
     "модуль другой версии (rootfinder.AnalysisModule/0, нужен rootfinder.AnalysisModule/2)"},
};

INSTANTIATE_TEST_SUITE_P(Rows, AnalysisModuleTest, testing::ValuesIn(AnalysisModuleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
