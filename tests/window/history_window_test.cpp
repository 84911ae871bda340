// The window «История» of «Своё уравнение»: each press adds its entry, the
// list survives a restart (two main windows, one settings file), the newest
// 50 are kept from before, «Очистить», a damaged settings file, an error
// writing it, and choosing an entry, which presses as typing it does.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "equation/history.h"
#include "plot_fixture.h"
#include "window/HistoryUnit.h"
#include "window/history_store.h"

namespace {

// What one press of «Своё уравнение» reads.
struct TTyped {
  QString Formula;
  QString A, B, Eps, X0;
  int Method = 0;  // the method box's index
  QString MaxSteps = QStringLiteral("10000");
  QString Lambda = QStringLiteral("1");
};

const TTyped Cosine{"cos(x)", "0", "1", "1E-6", "1"};
const TTyped Relaxed{"cos(x)", "0", "1", "1E-8", "0.5", 1, "200", "0.6"};
const TTyped Steffensen{"x - 0.5*(x*x - 2)", "1", "2", "1E-10", "1.5", 2};

// What the equation window shows of a press.
struct TShown {
  QString Report;
  QString Result;
  QString Analysis;
  bool operator==(const TShown&) const = default;
};

void PrintTo(const TShown& shown, std::ostream* out) {
  *out << shown.Result.toStdString() << "\n" << shown.Analysis.toStdString();
}

// The main window with a settings file of the test's own.
class HistoryFixture : public PlotFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Directory.isValid());
    PlotFixture::SetUp();
    Form->SetSettingsFile(SettingsFile);
  }

  // The program ends and starts again on the same settings.
  void Restart() {
    Form.reset();
    PlotFixture::SetUp();
    Form->SetSettingsFile(SettingsFile);
  }

  TForm4* History() const { return Form->findChild<TForm4*>(); }
  QListWidget* List() const {
    return History()->findChild<QListWidget*>(QStringLiteral("HistoryList"));
  }
  QPushButton* HistoryButton(const char* name) const {
    return History()->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  QLineEdit* Field(const char* name) const { return EquationPart<QLineEdit>(name); }

  // Ctrl+H in the equation window, opened first if need be.
  void OpenHistory() {
    if (Equation() == nullptr || !Equation()->isVisible()) {
      ASSERT_NO_FATAL_FAILURE(OpenEquation());
    }
    QApplication::setActiveWindow(Equation());
    QTest::keyClick(Field("FormulaEdit"), Qt::Key_H, Qt::ControlModifier);
    ASSERT_NE(History(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(History()));
  }

  QStringList Labels() const {
    QStringList labels;
    for (int i = 0; i < List()->count(); ++i) {
      labels << List()->item(i)->text();
    }
    return labels;
  }

  void Type(const TTyped& typed) {
    SetEquation(typed.Formula, typed.A, typed.B, typed.Eps, typed.X0);
    EquationPart<QComboBox>("MethodBox")->setCurrentIndex(typed.Method);
    Field("MaxStepsEdit")->setText(typed.MaxSteps);
    Field("LambdaEdit")->setText(typed.Lambda);
  }

  TReportedError PressTyped(const TTyped& typed) {
    if (Equation() == nullptr || !Equation()->isVisible()) {
      EXPECT_NO_FATAL_FAILURE(OpenEquation());
    }
    Type(typed);
    return PressEquation();
  }

  TShown Shown() const {
    return {EquationPart<QPlainTextEdit>("ReportMemo")->toPlainText(),
            EquationPart<QLabel>("ResultLabel")->text(),
            EquationPart<QLabel>("AnalysisLabel")->text()};
  }

  // The entries the settings file holds, read as the program reads them
  // (50 at most), after checking that it holds no more than those.
  std::vector<equation::THistoryEntry> Stored() const {
    QSettings settings(SettingsFile, QSettings::IniFormat);
    const int size = settings.beginReadArray(QStringLiteral("history"));
    settings.endArray();
    std::vector<equation::THistoryEntry> entries = window::ReadHistory(settings);
    EXPECT_EQ(static_cast<std::size_t>(size), entries.size()) << "entries written";
    return entries;
  }

  QTemporaryDir Directory;
  QString SettingsFile = Directory.filePath(QStringLiteral("settings.ini"));
};

using HistoryWindow = HistoryFixture;

TEST_F(HistoryWindow, CtrlHOpensItFromTheEquationWindow) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  auto* action = Equation()->findChild<QAction*>(QStringLiteral("HistoryAction"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), "История");
  EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
  Field("FormulaEdit")->setText(QStringLiteral("cos(x)"));
  ASSERT_NO_FATAL_FAILURE(OpenHistory());
  EXPECT_EQ(Field("FormulaEdit")->text(), "cos(x)") << "Ctrl+H edited the field";
  EXPECT_EQ(History()->windowTitle(), "История");
  EXPECT_TRUE(History()->isWindow());
  EXPECT_FALSE(History()->isModal());
  EXPECT_EQ(HistoryButton("ClearButton")->text(), "Очистить");
  EXPECT_EQ(HistoryButton("CloseButton")->text(), "Закрыть");
  EXPECT_EQ(List()->count(), 0);
  EXPECT_FALSE(HistoryButton("ClearButton")->isEnabled()) << "nothing to clear";
  QTest::mouseClick(HistoryButton("CloseButton"), Qt::LeftButton);
  EXPECT_FALSE(History()->isVisible());
  ASSERT_NO_FATAL_FAILURE(OpenHistory());
  EXPECT_EQ(Equation()->findChildren<TForm4*>().size(), 1);
}

TEST_F(HistoryWindow, EachPressAddsItsEntryNewestFirst) {
  ASSERT_NO_FATAL_FAILURE(OpenHistory());
  EXPECT_FALSE(PressTyped(Cosine).Reported);
  EXPECT_EQ(
      Labels(),
      QStringList{"cos(x), [0; 1], ε = 1E-6, x0 = 1, простая итерация → x=0.7390855 (34 шага)"});
  TTyped failing = Cosine;
  failing.Eps = QStringLiteral("abc");
  EXPECT_TRUE(PressTyped(failing).Reported);
  EXPECT_FALSE(PressTyped(Relaxed).Reported);
  const QString relaxed = Labels().value(0);
  EXPECT_TRUE(
      relaxed.startsWith("cos(x), [0; 1], ε = 1E-8, x0 = 0.5, релаксация, λ = 0.6, до 200 "
                         "шагов → x=0.7390851 ("))
      << relaxed.toStdString();
  // A press repeated is kept once, with its latest outcome.
  EXPECT_FALSE(PressEquation().Reported);
  ASSERT_EQ(Labels().size(), 3) << Labels().join(u'\n').toStdString();
  EXPECT_EQ(Labels()[0], relaxed);
  EXPECT_EQ(Labels()[1],
            "cos(x), [0; 1], ε = abc, x0 = 1, простая итерация → ошибка: 'abc' is "
            "not a valid floating point value");
  EXPECT_EQ(List()->currentRow(), 0);
  EXPECT_TRUE(HistoryButton("ClearButton")->isEnabled());
  // Written after each press.
  EXPECT_EQ(Stored().size(), 3U);
}

TEST_F(HistoryWindow, TheListSurvivesARestart) {
  for (const TTyped& typed : {Cosine, Relaxed, Steffensen}) {
    EXPECT_FALSE(PressTyped(typed).Reported);
  }
  ASSERT_NO_FATAL_FAILURE(OpenHistory());
  const QStringList before = Labels();
  ASSERT_EQ(before.size(), 3);
  Restart();
  ASSERT_NO_FATAL_FAILURE(OpenHistory());
  EXPECT_EQ(Labels(), before);
  // Read once: a file changed behind the program's back is not read again.
  QFile::remove(SettingsFile);
  EXPECT_FALSE(PressTyped(Cosine).Reported);
  EXPECT_EQ(Labels().size(), 4);
  EXPECT_EQ(Stored().size(), 4U);
}

TEST_F(HistoryWindow, TheNewestFiftyAreKeptFromBefore) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  TTyped typed = Cosine;
  for (int i = 1; i <= 55; ++i) {
    typed.X0 = QString::number(i / 100.0);
    ASSERT_FALSE(PressTyped(typed).Reported) << i;
  }
  ASSERT_NO_FATAL_FAILURE(OpenHistory());
  EXPECT_EQ(List()->count(), 55) << "this session's runs are all shown";
  std::vector<equation::THistoryEntry> stored = Stored();
  ASSERT_EQ(stored.size(), 50U);
  EXPECT_EQ(stored.front().Inputs.StartValue, "0.55");
  EXPECT_EQ(stored.back().Inputs.StartValue, "0.06");

  Restart();
  ASSERT_NO_FATAL_FAILURE(OpenHistory());
  ASSERT_EQ(List()->count(), 50);
  EXPECT_TRUE(List()->item(0)->text().contains("x0 = 0.55,"));
  EXPECT_TRUE(List()->item(49)->text().contains("x0 = 0.06,"));
  EXPECT_FALSE(PressTyped(Steffensen).Reported);
  EXPECT_EQ(List()->count(), 51);
  stored = Stored();
  ASSERT_EQ(stored.size(), 50U);
  EXPECT_EQ(stored.front().Inputs.Formula, Steffensen.Formula.toStdString());
  EXPECT_EQ(stored.back().Inputs.StartValue, "0.07");
}

TEST_F(HistoryWindow, ClearEmptiesTheListAndTheSettings) {
  EXPECT_FALSE(PressTyped(Cosine).Reported);
  EXPECT_FALSE(PressTyped(Relaxed).Reported);
  ASSERT_NO_FATAL_FAILURE(OpenHistory());
  ASSERT_EQ(List()->count(), 2);
  QTest::mouseClick(HistoryButton("ClearButton"), Qt::LeftButton);
  EXPECT_EQ(List()->count(), 0);
  EXPECT_FALSE(HistoryButton("ClearButton")->isEnabled());
  EXPECT_TRUE(Stored().empty());
  EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
  Restart();
  ASSERT_NO_FATAL_FAILURE(OpenHistory());
  EXPECT_EQ(List()->count(), 0);
}

// Choosing an entry shows its run as typing it and pressing «Считать» does,
// and as a press it comes first in the list.
TEST_F(HistoryWindow, ChoosingAnEntryFillsTheFieldsAndPresses) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  QApplication::setActiveWindow(Equation());
  QTest::keyClick(Field("FormulaEdit"), Qt::Key_G, Qt::ControlModifier);
  ASSERT_NE(Plot(), nullptr);
  EXPECT_FALSE(PressTyped(Relaxed).Reported);
  const TShown relaxed = Shown();
  EXPECT_FALSE(PressTyped(Steffensen).Reported);
  const TShown steffensen = Shown();
  EXPECT_FALSE(PressTyped(Cosine).Reported);
  ASSERT_NE(relaxed, steffensen);
  ASSERT_NO_FATAL_FAILURE(OpenHistory());
  ASSERT_EQ(List()->count(), 3);

  // A double click on the oldest.
  const QRect item = List()->visualItemRect(List()->item(2));
  const TReportedError error = ReportOf([&] {
    // Through the window, as the platform sends it: two clicks in a row.
    QTest::mouseDClick(History()->windowHandle(), Qt::LeftButton, {},
                       List()->viewport()->mapTo(History(), item.center()));
  });
  EXPECT_FALSE(error.Reported) << error.Message.toStdString();
  EXPECT_EQ(Field("FormulaEdit")->text(), Relaxed.Formula);
  EXPECT_EQ(Field("StartEdit")->text(), Relaxed.A);
  EXPECT_EQ(Field("EndEdit")->text(), Relaxed.B);
  EXPECT_EQ(Field("ToleranceEdit")->text(), Relaxed.Eps);
  EXPECT_EQ(Field("StartValueEdit")->text(), Relaxed.X0);
  EXPECT_EQ(EquationPart<QComboBox>("MethodBox")->currentIndex(), Relaxed.Method);
  EXPECT_TRUE(Field("LambdaEdit")->isEnabled());
  EXPECT_EQ(Field("MaxStepsEdit")->text(), Relaxed.MaxSteps);
  EXPECT_EQ(Field("LambdaEdit")->text(), Relaxed.Lambda);
  EXPECT_EQ(Shown(), relaxed);
  EXPECT_EQ(PlottedLines(), Shown().Report.split(u'\n', Qt::SkipEmptyParts));
  ASSERT_EQ(List()->count(), 4);
  EXPECT_EQ(List()->item(0)->text(), List()->item(3)->text());

  // Enter on the current entry, once another is made current.
  List()->setCurrentRow(2);
  QApplication::setActiveWindow(History());
  EXPECT_FALSE(ReportOf([&] { QTest::keyClick(List(), Qt::Key_Return); }).Reported);
  EXPECT_EQ(Field("FormulaEdit")->text(), Steffensen.Formula);
  EXPECT_EQ(EquationPart<QComboBox>("MethodBox")->currentIndex(), Steffensen.Method);
  EXPECT_FALSE(Field("LambdaEdit")->isEnabled());
  EXPECT_EQ(Shown(), steffensen);
  EXPECT_EQ(PlottedLines(), Shown().Report.split(u'\n', Qt::SkipEmptyParts));
}

TEST_F(HistoryWindow, ChoosingAFailedRunReportsItsErrorAgain) {
  TTyped failing = Cosine;
  failing.Formula = QStringLiteral("sqrt(x - 0.9)");
  const TReportedError first = PressTyped(failing);
  ASSERT_TRUE(first.Reported);
  const TShown shown = Shown();
  EXPECT_FALSE(PressTyped(Cosine).Reported);
  ASSERT_NO_FATAL_FAILURE(OpenHistory());
  List()->setCurrentRow(1);
  const TReportedError again = ReportOf([&] { QTest::keyClick(List(), Qt::Key_Enter); });
  EXPECT_EQ(again.Message, first.Message);
  EXPECT_EQ(Shown(), shown);
}

// The settings file is outside input: what is damaged in it is skipped.
TEST_F(HistoryWindow, ADamagedSettingsFileGivesWhatItHolds) {
  QFile file(SettingsFile);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // One entry as the program writes it, then an unknown method, a missing
  // field, a list for a text, absurd steps, and the array's size far past
  // what it holds.
  file.write(
      "[history]\n"
      "1\\formula=cos(x)\n1\\start=0\n1\\end=1\n1\\tolerance=1E-6\n1\\startValue=1\n"
      "1\\method=simple\n1\\maxSteps=10000\n1\\lambda=1\n1\\result=x=0.7390855\n1\\failed=0\n"
      "1\\steps=34\n"
      "2\\formula=x\n2\\start=0\n2\\end=1\n2\\tolerance=0.1\n2\\startValue=0\n"
      "2\\method=secant\n2\\maxSteps=10\n2\\lambda=1\n2\\result=x=0\n2\\failed=0\n2\\steps=1\n"
      "3\\formula=x\n3\\start=0\n"
      "4\\formula=a, b\n4\\start=0\n4\\end=1\n4\\tolerance=0.1\n4\\startValue=0\n"
      "4\\method=simple\n4\\maxSteps=10\n4\\lambda=1\n4\\result=x=0\n4\\failed=0\n4\\steps=1\n"
      "5\\formula=x\n5\\start=0\n5\\end=1\n5\\tolerance=0.1\n5\\startValue=0\n"
      "5\\method=simple\n5\\maxSteps=10\n5\\lambda=1\n5\\result=x=0\n5\\failed=0\n"
      "5\\steps=18446744073709551617\n"
      "size=2147483647\n");
  file.close();
  ASSERT_NO_FATAL_FAILURE(OpenHistory());
  EXPECT_EQ(
      Labels(),
      QStringList{"cos(x), [0; 1], ε = 1E-6, x0 = 1, простая итерация → x=0.7390855 (34 шага)"});
  EXPECT_FALSE(PressTyped(Relaxed).Reported);
  EXPECT_EQ(Stored().size(), 2U);
}

// A settings file that cannot be written: its error is reported once, not at
// every press, and again after a write that succeeded.
TEST_F(HistoryWindow, AnErrorWritingTheSettingsIsReported) {
  QFile blocker(Directory.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  SettingsFile = Directory.filePath(QStringLiteral("file/settings.ini"));
  Form->SetSettingsFile(SettingsFile);
  const TReportedError first = PressTyped(Cosine);
  ASSERT_TRUE(first.Reported);
  EXPECT_TRUE(first.Message.startsWith("Не удалось сохранить историю в файле настроек "))
      << first.Message.toStdString();
  EXPECT_TRUE(first.Message.endsWith(QDir::toNativeSeparators(SettingsFile)))
      << first.Message.toStdString();
  EXPECT_EQ(Shown().Result, "x=0.7390855") << "the press itself is shown";
  EXPECT_FALSE(PressTyped(Relaxed).Reported) << "the same error again";
  ASSERT_NO_FATAL_FAILURE(OpenHistory());
  EXPECT_EQ(List()->count(), 2) << "the list of the session goes on";

  // Writable again, then not.
  ASSERT_TRUE(QFile::remove(Directory.filePath(QStringLiteral("file"))));
  ASSERT_TRUE(QDir(Directory.path()).mkdir(QStringLiteral("file")));
  EXPECT_FALSE(PressTyped(Steffensen).Reported);
  EXPECT_EQ(Stored().size(), 3U);
  ASSERT_TRUE(QDir(Directory.filePath(QStringLiteral("file"))).removeRecursively());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_EQ(PressTyped(Cosine).Message, first.Message);
}

}  // namespace
