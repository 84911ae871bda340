// One press's analysis, as the three places that show it show it: the label
// of «Своё уравнение», the plot's caption and the companion's --analyse.

#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

#include "equation/analysis.h"
#include "plot_fixture.h"

namespace {

using AnalysisAgreement = PlotFixture;

TEST_F(AnalysisAgreement, TheWindowThePlotAndTheCompanionShowTheSameLines) {
  // A run that leaves [a, b], so that the departure is among the lines.
  const QStringList fields = {"1.5", "3", "0.001", "2.1"};
  const QString formula = "(x^2+2)/3";
  ASSERT_NO_FATAL_FAILURE(OpenWithShortcut());
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  SetEquation(formula, fields[0], fields[1], fields[2], fields[3]);
  ASSERT_FALSE(PressEquation().Reported);

  // The window's label is the press's analysis.
  const QStringList window = EquationPart<QLabel>("AnalysisLabel")->text().split(u'\n');
  ASSERT_TRUE(View()->Press()->Analysis);
  QStringList press;
  for (const std::string& line : equation::FormatAnalysis(*View()->Press()->Analysis, Separator)) {
    press << QString::fromStdString(line);
  }
  EXPECT_EQ(window, press);
  ASSERT_EQ(window.filter("Итерации вышли за [a, b]").size(), 1)
      << window.join(u'\n').toStdString();

  // The caption holds the same lines, two to a line.
  QStringList paired;
  for (qsizetype i = 0; i < window.size(); i += 2) {
    paired << (i + 1 < window.size() ? window[i] + "; " + window[i + 1] : window[i]);
  }
  const QStringList caption = View()->Caption().split(u'\n');
  const qsizetype first = caption.indexOf(paired.front());
  ASSERT_GE(first, 0) << View()->Caption().toStdString();
  EXPECT_EQ(caption.mid(first, paired.size()), paired);

  // The companion prints them after the report and the result.
  QProcess companion;
  companion.start(QStringLiteral(ROOTFINDER_CLI_FILE),
                  QStringList{"--phi", formula, "--analyse"} + fields);
  ASSERT_TRUE(companion.waitForFinished(30000));
  ASSERT_EQ(companion.exitCode(), 0) << companion.readAllStandardError().toStdString();
  const QStringList printed =
      QString::fromUtf8(companion.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  const QStringList report =
      EquationPart<QPlainTextEdit>("ReportMemo")->toPlainText().split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(printed.size(), report.size() + 1 + window.size()) << printed.join(u'\n').toStdString();
  EXPECT_EQ(printed.mid(0, report.size()), report);
  EXPECT_EQ(printed[report.size()], EquationPart<QLabel>("ResultLabel")->text());
  EXPECT_EQ(printed.mid(report.size() + 1), window);
}

}  // namespace
