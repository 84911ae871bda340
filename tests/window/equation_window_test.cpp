// The window «Своё уравнение»: how it opens from the main window, what a
// press leaves in it (the built-in equation's presses exactly as the main
// window's), its analysis, and the plot window following its presses.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compute_rows.h"
#include "equation/equation_command.h"
#include "equation/formula.h"
#include "first_difference.h"
#include "own_equation_errors.h"
#include "plot_fixture.h"
#include "rootfinder/errors.h"
#include "window/EquationUnit.h"

namespace {

// The main window with the equation window and the plot window, and short
// names for the equation window's controls.
class EquationFixture : public PlotFixture {
 protected:
  template <typename T>
  T* Part(const char* name) const {
    // The short names below all come through here and find a control by its object name, so
    // renaming a control in the window means renaming it in these tests. The window has to be open
    // first: tests call OpenEquation() before they use them.
    return EquationPart<T>(name);
  }
  QLineEdit* Field(const char* name) const { return Part<QLineEdit>(name); }
  QPlainTextEdit* Report() const { return Part<QPlainTextEdit>("ReportMemo"); }
  QLabel* Result() const { return Part<QLabel>("ResultLabel"); }
  QLabel* Analysis() const { return Part<QLabel>("AnalysisLabel"); }
  QComboBox* Method() const { return Part<QComboBox>("MethodBox"); }

  // An empty label gives a list of one empty string, not an empty list, so a size check alone does
  // not tell that an analysis is there.
  QStringList AnalysisLines() const { return Analysis()->text().split(u'\n'); }
};

// OPENING

using EquationOpening = EquationFixture;

TEST_F(EquationOpening, CtrlEOpensItFromAnyControlOnceAndSeparate) {
  EXPECT_EQ(Equation(), nullptr) << "the window is made on first use";
  // The equation window is shown at the end of each pass, so the main window is made active again
  // before the next key: a window shortcut fires only in the active window. Closing the equation
  // window makes the next pass show it anew.
  for (QWidget* control : std::vector<QWidget*>{Edit(1), Memo(), Button(), Edit(4)}) {
    QApplication::setActiveWindow(Form.get());
    QTest::keyClick(control, Qt::Key_E, Qt::ControlModifier);
    ASSERT_NE(Equation(), nullptr) << control->objectName().toStdString();
    EXPECT_TRUE(Equation()->isVisible()) << control->objectName().toStdString();
    Equation()->close();
  }
  // Four openings have left one TForm3 behind, so closing the window hides it and the next Ctrl+E
  // shows the same one.
  EXPECT_EQ(Form->findChildren<TForm3*>().size(), 1);
  EXPECT_FALSE(Memo()->toPlainText().contains(u'e')) << "Ctrl+E typed into the memo";
  EXPECT_EQ(Edit(1)->text(), "0");
  EXPECT_EQ(Equation()->windowTitle(), "Своё уравнение");
  EXPECT_TRUE(Equation()->isWindow());
  EXPECT_FALSE(Equation()->isModal());
  // Without this attribute an open equation window does not keep the application running after the
  // main window is closed.
  EXPECT_FALSE(Equation()->testAttribute(Qt::WA_QuitOnClose));
}

TEST_F(EquationOpening, TheReportsContextMenusSecondEntryOpensIt) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                          Memo()->viewport()->mapToGlobal(QPoint(20, 20)));
  // The test goes on while the menu is open, so the menu has to be shown without blocking; a
  // nested exec() would hold this call until somebody closed the menu.
  QApplication::sendEvent(Memo()->viewport(), &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "no context menu";
  // Guards the index 1 used on the next line.
  ASSERT_GE(menu->actions().size(), 3);
  QAction* entry = menu->actions()[1];
  EXPECT_EQ(entry->text(), "Своё уравнение…");
  entry->trigger();
  // Triggering the action from code does not close the popup as a click would, and an open popup
  // would go on taking the input meant for other windows.
  menu->close();
  ASSERT_NE(Equation(), nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(Equation()));
}

TEST_F(EquationOpening, ItOpensWithTheMainWindowsDefaults) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  EXPECT_EQ(Field("FormulaEdit")->text(), "10 - 24/x");
  // The interval, tolerance and start value are compared with the main window's own fields and not
  // with literals, so a changed default there has to be followed here.
  EXPECT_EQ(Field("StartEdit")->text(), Edit(1)->text());
  EXPECT_EQ(Field("EndEdit")->text(), Edit(2)->text());
  EXPECT_EQ(Field("ToleranceEdit")->text(), Edit(3)->text());
  EXPECT_EQ(Field("StartValueEdit")->text(), Edit(4)->text());
  EXPECT_EQ(Field("MaxStepsEdit")->text(), "10000");
  EXPECT_EQ(Field("LambdaEdit")->text(), "1");
  EXPECT_EQ(Part<QPushButton>("ComputeButton")->text(), "Считать");
  EXPECT_TRUE(Report()->isReadOnly());
  ASSERT_EQ(Method()->count(), 4);
  EXPECT_EQ(Method()->itemText(0), "простая итерация");
  EXPECT_EQ(Method()->itemText(1), "с релаксацией x ← (1 − λ)x + λφ(x)");
  EXPECT_EQ(Method()->itemText(2), "ускорение Стеффенсена (Δ² Эйткена)");
  EXPECT_EQ(Method()->itemText(3), "Метод Ньютона");
  // λ is for relaxation only.
  for (int index : {0, 1, 2, 3, 0}) {
    // The pass with 2 checks that leaving relaxation disables the field again, and the closing 0
    // checks a return to the first method after Newton's.
    Method()->setCurrentIndex(index);
    EXPECT_EQ(Field("LambdaEdit")->isEnabled(), index == 1) << index;
  }
}

// The defaults are written with the locale's separator, so the first press
// computes; the main window keeps its own "0.01".
class EquationDefaultsTest : public EquationFixture,
                             public testing::WithParamInterface<char32_t> {};

TEST_P(EquationDefaultsTest, TheFirstPressComputes) {
  // The separator is set before the window opens because the defaults are written with it at that
  // moment. Set afterwards, it would leave "0.01" in the tolerance field for a press that expects
  // a comma.
  Separator = rootfinder::TDecimalSeparator(GetParam());
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  const std::string_view separator = Separator.Utf8();
  // For the comma this expects "0,01", and the result below "x=5,984703". The Arabic separator
  // takes two bytes in UTF-8, so it is joined as a string and not as one char.
  EXPECT_EQ(Field("ToleranceEdit")->text().toStdString(), "0" + std::string(separator) + "01");
  EXPECT_EQ(Field("LambdaEdit")->text(), "1");
  EXPECT_EQ(Edit(3)->text(), "0.01");
  const TReportedError error = PressEquation();
  EXPECT_FALSE(error.Reported) << error.Message.toStdString();
  std::string result = "x=5" + std::string(separator) + "984703";
  EXPECT_EQ(Result()->text().toStdString(), result);
  // Each step's line ends with a line break, so the document has one empty block after the last of
  // them: 12 steps make 13 blocks. An empty report has one block and counts as 0 lines.
  EXPECT_EQ(Report()->document()->blockCount() - 1, 12);
}

INSTANTIATE_TEST_SUITE_P(Separators, EquationDefaultsTest, testing::Values(U'.', U',', U'\u066B'),
                         [](const auto& info) {
                           // gtest allows only letters, digits and underscores in a parameter's
                           // name, so the separators are spelled out.
                           return info.param == U'.'   ? std::string("Dot")
                                  : info.param == U',' ? std::string("Comma")
                                                       : std::string("ArabicSeparator");
                         });

TEST_F(EquationOpening, EveryControlIsNamedAndTabGoesInReadingOrder) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  // This list serves twice: as the expected Tab order and as the index for names, where 0 is the
  // formula, 1 the interval's start and 9 the report. Inserting a control shifts those indices.
  const std::vector<const char*> order = {
      "FormulaEdit",  "StartEdit", "EndEdit",    "ToleranceEdit", "StartValueEdit",
      "MaxStepsEdit", "MethodBox", "LambdaEdit", "ComputeButton", "ReportMemo"};
  QStringList names;
  for (const char* name : order) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(Part<QWidget>(name));
    ASSERT_NE(interface, nullptr) << name;
    const QString accessibleName = interface->text(QAccessible::Name);
    EXPECT_FALSE(accessibleName.isEmpty()) << name;
    EXPECT_FALSE(names.contains(accessibleName))
        << name << " shares the name " << accessibleName.toStdString();
    names << accessibleName;
  }
  EXPECT_EQ(names[0], "φ(x) =");
  EXPECT_EQ(names[1], "Начало интервала");
  EXPECT_EQ(names[9], "Отчёт об итерациях");
  // The method box is labelled by its caption.
  QAccessibleInterface* method = QAccessible::queryAccessibleInterface(Method());
  ASSERT_NE(method, nullptr);
  // Each relation is a pair whose first member is the interface of the labelling object, hence
  // labels[0].first below.
  const auto labels = method->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].first->object(), Part<QLabel>("MethodLabel"));
  // λ takes focus only when it is read: relaxation.
  Method()->setCurrentIndex(1);
  QWidget* widget = Part<QWidget>(order.front());
  for (std::size_t i = 1; i < order.size(); ++i) {
    // Qt's focus chain also holds labels, containers and disabled controls. The loop steps over
    // what Tab would not stop at, so only a reachable control out of place fails the check. The λ
    // field is reachable here because relaxation was chosen just above.
    do {
      widget = widget->nextInFocusChain();
    } while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled());
    EXPECT_EQ(widget->objectName().toStdString(), order[i]);
  }
}

// Each tool under the report triggers its window action and shows the
// action's key, and Tab reaches them after the report, in their row's order.
TEST_F(EquationOpening, TheToolButtonsTriggerTheirActionsAndShowTheirKeys) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  // The pairs stand in the order of the buttons in their row, which the walk along the focus chain
  // below relies on.
  const std::pair<const char*, const char*> tools[] = {
      {"PlotButton", "PlotAction"},       {"TableButton", "TableAction"},
      {"CompareButton", "CompareAction"}, {"ReportButton", "ReportAction"},
      {"PrintButton", "PrintAction"},     {"HistoryButton", "HistoryAction"},
      {"HelpButton", "HelpAction"}};
  // The walk starts at the report, the last control of the Tab order before the tools, and each
  // found button becomes the start for the next.
  QWidget* previous = Part<QWidget>("ReportMemo");
  for (const auto& [buttonName, actionName] : tools) {
    SCOPED_TRACE(buttonName);
    auto* button = Part<QPushButton>(buttonName);
    // Only the window's own actions are searched. Windows opened from this one, such as the
    // comparison's, are its children, and a recursive search could find an action of the same name
    // inside them.
    auto* action = Equation()->findChild<QAction*>(QString::fromLatin1(actionName),
                                                   Qt::FindDirectChildrenOnly);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(action->shortcut().isEmpty());
    // NativeText is the form in which the platform shows a key to its user, so the expected ending
    // differs between systems just as the button's text does.
    EXPECT_TRUE(button->text().endsWith(action->shortcut().toString(QKeySequence::NativeText)))
        << button->text().toStdString();
    // section(u' ', 0, 0) is the button's text up to its first space. The action «Сравнить методы»
    // thus accepts a button that begins with «Сравнить», whatever follows.
    EXPECT_TRUE(action->text().startsWith(button->text().section(u' ', 0, 0)));
    QWidget* next = previous;
    do {
      next = next->nextInFocusChain();
    } while (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled());
    EXPECT_EQ(next, button);
    previous = button;
    // Before the first press every tool is safe to use here: the report's
    // two say there is nothing to report, the others open their windows.
    const QSignalSpy triggered(action, &QAction::triggered);
    button->click();
    // The spy is new for each button, so the count is of this one click: 0 would mean a button
    // that is not connected, 2 one connected twice.
    EXPECT_EQ(triggered.size(), 1);
  }
}

// COMPUTING

// The presses of the main window, through this window with the built-in
// formula: the same report and result, exactly, and the same error but for
// the formula's own failures.
class EquationComputeRowTest : public EquationFixture,
                               public testing::WithParamInterface<TComputeRow> {};

TEST_P(EquationComputeRowTest, GivesTheMainWindowsReportResultAndError) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  const TComputeRow& row = GetParam();
  // The separator changes here after the window has opened with its defaults. That is harmless for
  // the press: SetEquation overwrites the fields that may hold a separator, and the step bound
  // "10000" and λ "1" read the same with either.
  if (row.Comma) {
    Separator = rootfinder::TDecimalSeparator(U',');
  }
  SetEquation("10 - 24/x", row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]);
  const TReportedError error = PressEquation();
  // A row without an Error is a press that must succeed.
  EXPECT_EQ(error.Reported, row.Error != nullptr);
  // The formula's own failures say where, in Russian, unlike the main window's.
  EXPECT_EQ(error.Message.toStdString(), OwnEquationError(row, "10 - 24/x"));
  // A null Result in the row stands for an empty label.
  EXPECT_EQ(Result()->text(), QString::fromUtf8(row.Result != nullptr ? row.Result : ""));
  EXPECT_EQ(Report()->document()->blockCount() - 1, row.ReportLines);
  // Rows without a Report text are checked by their number of lines only.
  if (row.Report != nullptr) {
    EXPECT_PRED_FORMAT2(SameText, Report()->toPlainText(), QString::fromUtf8(row.Report));
  }
  // The main window has not changed.
  EXPECT_TRUE(Memo()->toPlainText().isEmpty());
  // "Label4" is the text the main window's result label has before its first press.
  EXPECT_EQ(ResultLabel()->text(), "Label4");
}

INSTANTIATE_TEST_SUITE_P(Rows, EquationComputeRowTest, testing::ValuesIn(ComputeRows),
                         [](const auto& info) { return std::string(info.param.Name); });

using EquationCompute = EquationFixture;

double ResultValue(const QString& text) {
  EXPECT_TRUE(text.startsWith("x=")) << text.toStdString();
  return text.mid(2).toDouble();
}

TEST_F(EquationCompute, CosineFindsItsFixedPoint) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  SetEquation("cos(x)", "0", "1", "1e-6", "1");
  EXPECT_FALSE(PressEquation().Reported);
  // The result is printed with seven significant digits: 0.7390855 is 5e-7 from the expected
  // 0.739085, inside the 1e-6 allowed.
  EXPECT_NEAR(ResultValue(Result()->text()), 0.739085, 1e-6);
  const QStringList lines = Report()->toPlainText().split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GT(lines.size(), 20);
  // From x0 = 1 the first step gives cos(1) = 0.5403023, and the error is the length of the step,
  // 1 − 0.5403023 = 0.4596977.
  EXPECT_EQ(lines.front(), "Итерация 1 x0=1; x1=0.5403023; погрешность 0.4596977");
  // The last line carries the number of lines, so there is one line for each step.
  EXPECT_TRUE(lines.back().startsWith(QString("Итерация %1 ").arg(lines.size())));
}

TEST_F(EquationCompute, AcceleratedMethodsReachTheSameRootInFewerSteps) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  SetEquation("cos(x)", "0", "1", "1e-6", "1");
  PressEquation();
  // The simple iteration is run first because its number of steps is the measure for the relaxed
  // run.
  const qsizetype simpleSteps = Report()->document()->blockCount() - 1;
  Method()->setCurrentIndex(1);
  // Near the root the slope of cos is about −0.6736, so λ = 0.6 gives the relaxed map a slope of
  // 0.4 − 0.6 · 0.6736 ≈ −0.004, and the error shrinks far faster than by 0.67 a step. The value
  // stays in the field for the two methods after this one, which do not read it.
  Field("LambdaEdit")->setText("0.6");
  EXPECT_FALSE(PressEquation().Reported);
  EXPECT_NEAR(ResultValue(Result()->text()), 0.739085, 1e-6);
  EXPECT_LT(Report()->document()->blockCount() - 1, simpleSteps);
  for (const int fast : {2, 3}) {  // Steffensen's method, Newton's
    Method()->setCurrentIndex(fast);
    EXPECT_FALSE(PressEquation().Reported) << fast;
    EXPECT_NEAR(ResultValue(Result()->text()), 0.739085, 1e-6) << fast;
    EXPECT_LT(Report()->document()->blockCount() - 1, 6) << fast;
  }
}

TEST_F(EquationCompute, AFormulaErrorIsReportedWithItsMessage) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  QString expected;
  try {
    // The expected message is taken from the parser itself, so the test checks that the window
    // passes it on unchanged and does not depend on its wording.
    equation::TFormula::Read("cos(x", rootfinder::TDecimalSeparator());
  } catch (const rootfinder::TComputeError& error) {
    expected = QString::fromStdString(error.Message());
  }
  // If Read() threw nothing, expected would still be empty and the comparison below would prove
  // little.
  ASSERT_FALSE(expected.isEmpty());
  SetEquation("cos(x)", "0", "1", "1e-6", "1");
  // A successful press comes first so that there is a report and an analysis for the failed press
  // to clear; in a fresh window both would be empty anyway.
  PressEquation();
  SetEquation("cos(x", "0", "1", "1e-6", "1");
  const TReportedError error = PressEquation();
  EXPECT_TRUE(error.Reported);
  EXPECT_EQ(error.Message, expected);
  EXPECT_TRUE(Report()->toPlainText().isEmpty()) << "the press cleared the report";
  EXPECT_TRUE(Analysis()->text().isEmpty()) << "nothing was read to analyse";
}

TEST_F(EquationCompute, AStepBoundOrLambdaOutsideItsRangeIsReported) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  // The smallest value outside the range: a run has to be allowed at least one step.
  Field("MaxStepsEdit")->setText("0");
  EXPECT_TRUE(PressEquation().Reported);
  Field("MaxStepsEdit")->setText("3");
  // The length of a step cannot fall to −1, so no step ends this run by its accuracy and it goes
  // on to the bound. With the bound at 3 it makes three steps, names the 3 in its message and
  // leaves three lines in the report.
  Field("ToleranceEdit")->setText("-1");
  const TReportedError limit = PressEquation();
  EXPECT_TRUE(limit.Reported);
  EXPECT_TRUE(limit.Message.contains("3")) << limit.Message.toStdString();
  EXPECT_EQ(Report()->document()->blockCount() - 1, 3);
  // A run that failed still shows the analysis of what it read.
  EXPECT_TRUE(Analysis()->text().startsWith("Анализ отображения g(x) = φ(x)\nq = "))
      << Analysis()->text().toStdString();
}

// A failed press leaves no result of an earlier press beside its error.
struct TFailedPressCase {
  const char* Name;
  const char* Formula;
  std::array<const char*, 4> Fields;
  const char* MaxSteps;
  bool Stepped;  // the press made steps before its error
};

// The first three rows fail before any step and the last two during the run. In "FailsMidRun" the
// steps from 4 go 4 → 1 → 0 → −1, and the fourth would need the root of −1. In "StepBoundReached"
// the tolerance of −1 cannot be met, so the run ends after its 3 steps.
const TFailedPressCase FailedPressCases[] = {
    {"FormulaError", "cos(x", {"0", "1", "1e-6", "1"}, "10000", false},
    {"FieldError", "cos(x)", {"0", "1", "abc", "1"}, "10000", false},
    {"StepBoundOutOfRange", "cos(x)", {"0", "1", "1e-6", "1"}, "0", false},
    {"StepBoundReached", "cos(x)", {"0", "1", "-1", "1"}, "3", true},
    {"FailsMidRun", "sqrt(x) - 1", {"-10", "10", "1e-6", "4"}, "10000", true},
};

class EquationFailedPress : public EquationFixture,
                            public testing::WithParamInterface<TFailedPressCase> {};

TEST_P(EquationFailedPress, ClearsTheResultOfThePressBefore) {
  // The plot window is opened before either press, so it has followed the successful one and must
  // replace that run with the failed one.
  ASSERT_NO_FATAL_FAILURE(OpenWithShortcut());
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  SetEquation("cos(x)", "0", "1", "1e-6", "1");
  ASSERT_FALSE(PressEquation().Reported);
  // Confirms that there is a result to clear; without it the empty label below would say nothing.
  ASSERT_TRUE(Result()->text().startsWith("x=")) << Result()->text().toStdString();
  const TFailedPressCase& row = GetParam();
  SetEquation(row.Formula, row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]);
  // SetEquation fills the formula and four fields but not the step bound, so the bound is set
  // separately.
  Field("MaxStepsEdit")->setText(row.MaxSteps);
  const TReportedError reported = PressEquation();
  EXPECT_TRUE(reported.Reported);
  EXPECT_EQ(Result()->text(), "");
  // The plot beside got the failed press: its steps, ended by the message
  // reported, or the note that it made none.
  EXPECT_EQ(View()->isVisible(), row.Stepped);
  // The curve and the hint take turns: one of the two is visible, depending on whether the failed
  // press made a step.
  EXPECT_EQ(Hint()->isVisible(), !row.Stepped);
  if (row.Stepped) {
    EXPECT_TRUE(View()->Run().Failed);
    EXPECT_EQ(QString::fromStdString(View()->Run().Ending), reported.Message);
    EXPECT_PRED_FORMAT2(SameLines, PlottedLines(),
                        Report()->toPlainText().split(u'\n', Qt::SkipEmptyParts));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, EquationFailedPress, testing::ValuesIn(FailedPressCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// THE ANALYSIS

struct TAnalysisCase {
  const char* Name;
  const char* Formula;
  std::array<const char*, 4> Fields;
  const char* Q;        // the end of the q line
  const char* Verdict;  // the end of the condition's line
};

// For 10 − 24/x the derivative is 24/x², greatest on [5, 7] at 5: 24/25 = 0.96, which the two
// printed bounds enclose. For cos(x) on [0, 1] it is sin(1) = 0.84147098…, between 0.8414709 and
// 0.841471. On [0, 10] the pole at 0 lies in the interval, so there is no bound to give.
const TAnalysisCase AnalysisCases[] = {
    {"ContractsOnFiveToSeven",
     "10 - 24/x",
     {"5", "7", "0.01", "5"},
     ": 0.9599999 ≤ q ≤ 0.9600001 (доказано)",
     ": доказано"},
    {"FailsAtThePole",
     "10 - 24/x",
     {"0", "10", "0.01", "5"},
     "(полюс, край области определения или слишком широкие шары)",
     ": опровергнуто: g не определено при x = 0"},
    {"Cosine",
     "cos(x)",
     {"0", "1", "1e-6", "1"},
     ": 0.8414709 ≤ q ≤ 0.841471 (доказано)",
     ": доказано"},
};

class EquationAnalysis : public EquationFixture,
                         public testing::WithParamInterface<TAnalysisCase> {};

TEST_P(EquationAnalysis, ShowsQAndTheVerdictBesideTheReport) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  const TAnalysisCase& row = GetParam();
  SetEquation(row.Formula, row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]);
  // Whether the press itself reported an error is not looked at here; the analysis is the subject.
  PressEquation();
  const QStringList lines = AnalysisLines();
  ASSERT_GE(lines.size(), 5) << Analysis()->text().toStdString();
  EXPECT_EQ(lines[0], "Анализ отображения g(x) = φ(x)");
  EXPECT_TRUE(lines[1].startsWith("q = max |g′(x)| на [a, b]: ")) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].endsWith(QString::fromUtf8(row.Q))) << lines[1].toStdString();
  // The verdict is found by its wording because the number of lines before it may differ from row
  // to row; exactly one line may hold it.
  const QStringList verdict = lines.filter("Достаточное условие сходимости");
  ASSERT_EQ(verdict.size(), 1);
  EXPECT_TRUE(verdict[0].endsWith(QString::fromUtf8(row.Verdict))) << verdict[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, EquationAnalysis, testing::ValuesIn(AnalysisCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A run that the iterates leave keeps the specified result, and the analysis
// ends by saying where they left and what |φ′| was before, in the numbers of
// the window's separator.
struct TDivergingCase {
  const char* Name;
  const char* Formula;
  std::array<const char*, 4> Fields;
  const char* Left;   // the line after the root's
  const char* Steep;  // the line after it, or nothing
};

// The map (x²+2)/3 has the fixed points 1 and 2. From 2.1, just above 2, the steps grow until the
// seventh gives (2.825839² + 2)/3 = 3.328455 > 3, and the slope there is 2 · 2.825839/3 =
// 1.883893. The map x/2 leaves [1, 2] at once, 1.5 → 0.75, but its slope is 0.5, so no line about
// steepness follows.
const TDivergingCase DivergingCases[] = {
    {"RepelledUpwards",
     "(x^2+2)/3",
     {"1.5", "3", "0.001", "2.1"},
     "Итерации вышли за [a, b] на шаге 7: x = 3.328455",
     "|φ′(x)| = 1.883893 > 1 при x = 2.825839 (x0 итерации 7): простая итерация здесь "
     "расходится; релаксация, метод Стеффенсена или метод Ньютона могут сойтись"},
    {"RepelledDownwards",
     "exp(x)/3",
     {"1", "2", "0.001", "1.5"},
     "Итерации вышли за [a, b] на шаге 11: x = 0.9817139",
     "|φ′(x)| = 1.175719 > 1 при x = 1.260492 (x0 итерации 9): простая итерация здесь "
     "расходится; релаксация, метод Стеффенсена или метод Ньютона могут сойтись"},
    {"LeftWhereItContracts",
     "x/2",
     {"1", "2", "0.001", "1.5"},
     "Итерации вышли за [a, b] на шаге 1: x = 0.75",
     nullptr},
};

class EquationDiverging : public EquationFixture,
                          public testing::WithParamInterface<TDivergingCase> {};

TEST_P(EquationDiverging, TheAnalysisSaysWhereTheIteratesLeft) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  const TDivergingCase& row = GetParam();
  SetEquation(row.Formula, row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]);
  // Leaving the interval is an answer and not an error: nothing is reported, and the result label
  // says that there is no root.
  EXPECT_FALSE(PressEquation().Reported);
  EXPECT_EQ(Result()->text(), "На заданном интервале корня нет");
  QStringList lines = AnalysisLines();
  // This line serves as an anchor: what follows it must be exactly the expected one or two lines,
  // so an extra line at the end fails as well as a missing one.
  const qsizetype last = lines.indexOf("Корень: не ищется: счёт не дал ответа на [a, b]");
  ASSERT_GE(last, 0) << Analysis()->text().toStdString();
  QStringList expected{QString::fromUtf8(row.Left)};
  if (row.Steep != nullptr) {
    expected << QString::fromUtf8(row.Steep);
  }
  EXPECT_EQ(lines.mid(last + 1), expected) << Analysis()->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, EquationDiverging, testing::ValuesIn(DivergingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// THE PLOT

using EquationPlot = EquationFixture;

// The points of the curve that are not where it leaves the drawing box:
// every other point of a piece lies on the map.
int PointsOffTheMap(const QCPGraph& curve, const std::function<double(double)>& map) {
  int off = 0;
  for (const QCPGraphData& point : *curve.data()) {
    // Points that are not finite only mark gaps between pieces and have no place on the map, so
    // they are not counted. The allowance of 1e-12 covers rounding between the curve's own
    // evaluation and the map given here.
    if (std::isfinite(point.value) && std::fabs(point.value - map(point.key)) > 1e-12) {
      ++off;
    }
  }
  return off;
}

TEST_F(EquationPlot, ThePlotFollowsAPressAndDrawsTheUsersCurve) {
  ASSERT_NO_FATAL_FAILURE(OpenWithShortcut());
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  SetEquation("cos(x)", "0", "1", "1e-6", "1");
  PressEquation();
  ASSERT_NE(View()->Press()->Equation, nullptr) << "the plot did not follow the press";
  EXPECT_PRED_FORMAT2(SameLines, PlottedLines(),
                      Report()->toPlainText().split(u'\n', Qt::SkipEmptyParts));
  View()->replot();
  const window::TPlotView::TParts& parts = View()->Parts();
  // More than a thousand points are required first, since an empty curve would pass the check of
  // points off the map.
  ASSERT_GT(parts.CurveBranches[0]->dataCount(), 1000);
  // A piece ends where the curve leaves the box: at most its two ends are
  // off the curve.
  EXPECT_LE(PointsOffTheMap(*parts.CurveBranches[0], [](double x) { return std::cos(x); }), 2);
  // The curve of an own equation is held by the first graph alone; its pieces are parted by NaN
  // points inside it, so the second graph stays empty.
  EXPECT_EQ(parts.CurveBranches[1]->dataCount(), 0);
  EXPECT_EQ(parts.FixedPoints->dataCount(), 0) << "cos has no fixed points 4 and 6";
  EXPECT_FALSE(parts.CobwebLegend->hasItemWithPlottable(parts.FixedPoints));
  EXPECT_EQ(parts.CurveBranches[0]->name(), "y = φ(x)");
  EXPECT_EQ(View()->PanelTitle(0), "Итерации x ← φ(x) = cos(x)");
  const QString caption = View()->Caption();
  // The slope at the root is |−sin(0.7390855)| ≈ 0.6736, hence the digits 0.67. The check after it
  // makes sure that 24/x², the derivative of the built-in equation, is not shown for another
  // formula.
  EXPECT_TRUE(caption.contains("|φ′(x)| при x=0.7390855: 0.67")) << caption.toStdString();
  EXPECT_FALSE(caption.contains("24/x²")) << caption.toStdString();
  EXPECT_TRUE(
      caption.contains("Достаточное условие сходимости (q < 1 и g([a, b]) ⊂ [a, b]): "
                       "доказано"))
      << caption.toStdString();
  // The opening view fits the iterates, not the fixed points 4 and 6.
  EXPECT_LT(parts.Cobweb->axis(QCPAxis::atBottom)->range().upper, 1.5);

  // A press of the main window shows the built-in equation again.
  Press();
  // A null Equation marks a press of the built-in equation, and the titles and fixed points
  // checked below go by it.
  EXPECT_EQ(View()->Press()->Equation, nullptr);
  EXPECT_EQ(View()->PanelTitle(0), "Итерации x ← φ(x) = 10 − 24/x");
  View()->replot();
  // parts was taken before this press and is read again after it, so the view fills the same graph
  // objects anew and does not replace them.
  EXPECT_GT(parts.FixedPoints->dataCount(), 0);
  EXPECT_TRUE(parts.CobwebLegend->hasItemWithPlottable(parts.FixedPoints));
}

TEST_F(EquationPlot, RelaxationDrawsTheMapItsStepsFollow) {
  ASSERT_NO_FATAL_FAILURE(OpenWithShortcut());
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  SetEquation("cos(x)", "0", "1", "1e-6", "1");
  // The method and λ are chosen after SetEquation and before the press, which reads them.
  Method()->setCurrentIndex(1);
  Field("LambdaEdit")->setText("0.5");
  PressEquation();
  View()->replot();
  const window::TPlotView::TParts& parts = View()->Parts();
  ASSERT_GT(parts.CurveBranches[0]->dataCount(), 1000);
  // With λ = 0.5 a step goes to (1 − 0.5)x + 0.5 cos(x), and the drawn curve has to be that map
  // and not cos(x), or the cobweb's corners would not lie on it. The name y = g(x) tells the two
  // apart.
  EXPECT_LE(PointsOffTheMap(*parts.CurveBranches[0],
                            [](double x) { return 0.5 * x + 0.5 * std::cos(x); }),
            2);
  EXPECT_EQ(parts.CurveBranches[0]->name(), "y = g(x)");
  EXPECT_EQ(View()->PanelTitle(0), "Итерации x ← g(x), φ(x) = cos(x)");
  EXPECT_TRUE(View()->Caption().contains("λ = 0.5")) << View()->Caption().toStdString();
}

TEST_F(EquationPlot, APoleBreaksTheCurve) {
  ASSERT_NO_FATAL_FAILURE(OpenWithShortcut());
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  SetEquation("1/(x - 1)", "-10", "10", "0.01", "-0.5");
  PressEquation();
  ASSERT_NE(View()->Press()->Equation, nullptr);
  // The opening view fits the iterates, which from −0.5 stay near the root −0.618. The whole
  // interval has to be shown for the pole at x = 1 to be in the drawing.
  View()->ShowWholeInterval();
  View()->replot();
  const QCPGraph& curve = *View()->Parts().CurveBranches[0];
  // A NaN parts the branches either side of x = 1.
  double before = -INFINITY;
  // Becomes true at a NaN met while the last finite point still lies left of the pole.
  bool parted = false;
  for (const QCPGraphData& point : *curve.data()) {
    if (std::isnan(point.value)) {
      parted = parted || (before < 1 && point.key > before);
      continue;
    }
    // Fails for two neighbouring finite points such as 0.99 and 1.01 with no NaN found before
    // them, which QCustomPlot would join by a line through the pole. Once before has passed 1 the
    // condition no longer applies.
    EXPECT_FALSE(before < 1 && point.key > 1 && !parted) << "a segment crosses the pole";
    before = point.key;
  }
  EXPECT_TRUE(parted);
}

TEST_F(EquationPlot, CtrlGInTheEquationWindowOpensThePlotOnItsPress) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  SetEquation("cos(x)", "0", "1", "1e-6", "1");
  PressEquation();
  EXPECT_EQ(Plot(), nullptr) << "a press opens no plot window";
  QTest::keyClick(Field("FormulaEdit"), Qt::Key_G, Qt::ControlModifier);
  ASSERT_NE(Plot(), nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(Plot()));
  ASSERT_NE(View()->Press()->Equation, nullptr);
  // The press was made while no plot window existed, so it has to be kept for a plot opened later.
  EXPECT_EQ(View()->Press()->Equation->Phi.Text(), "cos(x)");
  // The key opened the plot without typing a g into the formula.
  EXPECT_EQ(Field("FormulaEdit")->text(), "cos(x)");
}

}  // namespace
