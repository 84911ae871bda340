// The window «Таблица итераций»: its rows and cells against the press they
// show (the report's lines, and the residual and ratio worked out here), the
// digits switch, the copy of a selection as text and HTML, Ctrl+T in every
// window, and the table following the presses of both windows.

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "equation/press.h"
#include "exact_double.h"
#include "plot_fixture.h"
#include "rootfinder/compute_command.h"
#include "sheet/table_files.h"
#include "window/TableUnit.h"
#include "window/iteration_table_model.h"
#include "window/table_commands.h"
#include "window/table_copy.h"
#include "window/table_texts.h"

namespace {

// Drives the table window through the main form and reads back what it shows. The readers below go
// through Table(), so they need an opened table. A closed table can still be read, because closing
// leaves the form's child in place.
class TableFixture : public PlotFixture {
 protected:
  // Null until the table is first opened. After a close it still finds the same object, which
  // later tests use to read a closed table.
  TTableForm* Table() const { return Form->findChild<TTableForm*>(); }
  QTableView* View() const { return Table()->findChild<QTableView*>(QStringLiteral("Table")); }
  const QAbstractItemModel& Model() const { return Table()->Model(); }
  // Row and column count from 0, so Cell(1, 2) is xₙ of the second step: 5.384615 for the worked
  // example.
  QString Cell(int row, int column) const {
    return Model().data(Model().index(row, column)).toString();
  }
  QString PressLine() const {
    return Table()->findChild<QLabel*>(QStringLiteral("PressLabel"))->text();
  }
  // The record behind the rows, with its numbers at full precision. Tests take it after the press
  // they examine, since the next press changes what is shown.
  const equation::TPress& Shown() const { return Table()->Model().Table()->Press(); }

  // Ctrl+T on a control, in its window, which is then the active one.
  static void CtrlT(QWidget* control) {
    // Qt matches a window's shortcut only while that window is active, so the control's window is
    // activated before the key is sent.
    QApplication::setActiveWindow(control->window());
    QTest::keyClick(control, Qt::Key_T, Qt::ControlModifier);
  }
  // An ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
  // stop as well, before they dereference a null table.
  void OpenTable() {
    CtrlT(Edit(1));
    ASSERT_NE(Table(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Table()));
  }

  // The number of a cell, read with the test's separator; NaN for none.
  double Number(int row, int column) const {
    std::string text = Cell(row, column).toStdString();
    // NaN compares false with any bound, so an empty cell where a number is expected fails the
    // check in ExpectNear7.
    if (text.empty()) {
      return std::nan("");
    }
    return rootfinder::ParseNumberText(text, Separator);
  }

 public:
  // Public because the lambdas of TableRuns call it from outside the class. The fields are passed
  // as text, so a case can also type something that is no number.
  void PressBuiltIn(const char* a, const char* b, const char* eps, const char* x0) {
    PressWith(QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(eps),
              QString::fromUtf8(x0));
  }
  // cos(x) on [0, 1] from 1, relaxed with λ = 0.5: g(x) = x/2 + cos(x)/2,
  // a contraction with q = 1/2 that maps [0, 1] into itself.
  void PressRelaxation() {
    // This call already makes a press, by simple iteration. The method and λ are then changed and
    // PressEquation runs again, so the table ends on the second press, the relaxed one.
    PressOwnEquation("cos(x)", "0", "1", "1E-9", "1", 10000);
    EquationPart<QComboBox>("MethodBox")->setCurrentIndex(1);
    EquationPart<QLineEdit>("LambdaEdit")->setText("0.5");
    PressEquation();
  }
};

// A press of the main window's fields, or of an own equation.
struct TTableRun {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* Name;
  std::function<void(TableFixture&)> Press;
  // Chooses which window's report the rows are compared with, and whether the press line must name
  // the relaxed equation.
  bool Own;                          // a press of «Своё уравнение»
  std::optional<std::size_t> Steps;  // none: as many as the run needed
  bool Bound;                        // the analysis proved q < 1: the bound's column
  // The map the run iterates, worked out here.
  std::function<double(double)> Map;

  // GoogleTest finds this through the argument's type and prints the name; otherwise a failure
  // would show the struct's bytes.
  friend void PrintTo(const TTableRun& run, std::ostream* out) { *out << run.Name; }
};

class TableRowsTest : public TableFixture, public testing::WithParamInterface<TTableRun> {};

// From 5 it gives 10 − 24/5 = 5.2, then 10 − 24/5.2 = 5.384615. Its fixed points are 4 and 6, and
// the worked example approaches 6.
double BuiltIn(double x) { return 10 - 24 / x; }

// The runs cover a normal end, a start value that does not parse (no steps at all), a tolerance of
// −1 that no absolute difference can reach, so the run goes to 10000 steps, and a run with a
// proved q. A case added here needs either no steps or at least two, because the test reads rows 0
// and 1.
const TTableRun TableRuns[] = {
    {"WorkedExample", [](TableFixture& f) { f.PressBuiltIn("0", "10", "0.01", "5"); }, false, 12,
     false, BuiltIn},
    {"FailedBeforeTheRun", [](TableFixture& f) { f.PressBuiltIn("x", "10", "0.01", "5"); }, false,
     0, false, BuiltIn},
    {"CappedAt10000Steps", [](TableFixture& f) { f.PressBuiltIn("0", "10", "-1", "5"); }, false,
     10000, false, BuiltIn},
    {"OwnEquationWithRelaxation", [](TableFixture& f) { f.PressRelaxation(); }, true, std::nullopt,
     true, [](double x) { return 0.5 * x + 0.5 * std::cos(x); }},
};

// Within the seven digits of the report.
void ExpectNear7(double shown, double expected, const std::string& where) {
  // Rounding to seven significant digits moves a number by at most 5e-7 of itself, so 6e-7 leaves
  // a little room. The tolerance is relative: an expected value of exactly 0 must be shown as 0.
  EXPECT_LE(std::fabs(shown - expected), 6e-7 * std::fabs(expected)) << where;
}

TEST_P(TableRowsTest, RowsAndCellsAreThoseOfThePress) {
  const TTableRun& run = GetParam();
  // The table is opened before the press, so the test also shows that an open table takes over a
  // new press.
  ASSERT_NO_FATAL_FAILURE(OpenTable());
  run.Press(*this);
  // Splitting without empty parts drops the piece after the final line break, leaving one entry
  // for each step.
  const QStringList report = (run.Own ? EquationPart<QPlainTextEdit>("ReportMemo") : Memo())
                                 ->toPlainText()
                                 .split(u'\n', Qt::SkipEmptyParts);
  const auto& steps = Shown().Run.Steps;
  if (run.Steps) {
    EXPECT_EQ(steps.size(), *run.Steps);
  }
  // Fatal, since the loops below use the row number as an index into steps.
  ASSERT_EQ(Model().rowCount(), static_cast<int>(steps.size()));
  // The view and the hint exclude each other: a press without steps hides the grid and brings the
  // hint back.
  EXPECT_EQ(View()->isVisible(), !steps.empty());
  EXPECT_EQ(Table()->findChild<QLabel*>(QStringLiteral("Hint"))->isVisible(), steps.empty());
  if (steps.empty()) {
    EXPECT_TRUE(PressLine().startsWith("Расчёт не начат: ")) << PressLine().toStdString();
    EXPECT_TRUE(PressLine().endsWith("; 0 шагов")) << PressLine().toStdString();
    return;
  }
  const std::vector<QString> titles = {
      "n", "xₙ₋₁", "xₙ", "|xₙ − xₙ₋₁|", "|xₙ − g(xₙ)|", "|Δₙ|/|Δₙ₋₁|", "q/(1 − q)·|Δₙ|"};
  // The seventh column exists only when q was proved below 1; otherwise the last title in the list
  // has no column.
  ASSERT_EQ(Model().columnCount(), run.Bound ? 7 : 6);
  for (int column = 0; column < Model().columnCount(); ++column) {
    EXPECT_EQ(Model().headerData(column, Qt::Horizontal).toString(), titles[column]);
  }
  const std::optional<double> q = Table()->Model().Table()->Q();
  EXPECT_EQ(q.has_value(), run.Bound);
  // The report's line of every step, from the row's cells.
  ASSERT_EQ(report.size(), static_cast<qsizetype>(steps.size()));
  // Rebuilding the report's line from the cells checks that both round alike. The assertion is
  // fatal, so one mismatch ends the test instead of repeating itself over 10000 rows.
  for (int row = 0; row < Model().rowCount(); ++row) {
    const QString line = "Итерация " + Cell(row, 0) + " x0=" + Cell(row, 1) +
                         "; x1=" + Cell(row, 2) + "; погрешность " + Cell(row, 3);
    ASSERT_EQ(line, report[row]) << row;
  }
  // The derived columns are checked on the first two rows, the middle one and the last: rows 0, 1,
  // 6 and 11 for twelve steps.
  for (const int row : {0, 1, Model().rowCount() / 2, Model().rowCount() - 1}) {
    const std::string where = run.Name + (" row " + std::to_string(row));
    const rootfinder::TIterationStep& step = steps[static_cast<std::size_t>(row)];
    // The residual is taken at the new point. In the worked example's first row that is |5.2 −
    // 5.384615| = 0.184615, while the deviation beside it is 0.2.
    ExpectNear7(Number(row, 4), std::fabs(step.X1 - run.Map(step.X1)), where);
    // The ratio needs a previous deviation that is not zero, so the first row and a row after a
    // zero deviation leave the cell empty. The worked example's second row has 0.184615 / 0.2,
    // about 0.923.
    if (row == 0 || steps[static_cast<std::size_t>(row) - 1].Deviation == 0) {
      EXPECT_TRUE(Cell(row, 5).isEmpty()) << where;
    } else {
      ExpectNear7(Number(row, 5),
                  step.Deviation / steps[static_cast<std::size_t>(row) - 1].Deviation, where);
    }
    // With q = 1/2 the factor q/(1 − q) is 1 and the bound equals the deviation; q must stay
    // strictly between 0 and 1 for the formula to bound anything.
    if (q) {
      EXPECT_GT(*q, 0);
      EXPECT_LT(*q, 1);
      ExpectNear7(Number(row, 6), *q / (1 - *q) * step.Deviation, where);
      // The column is an upper bound, so it may fall below the computed value by no more than the
      // rounding of its digits.
      EXPECT_GE(Number(row, 6) * (1 + 6e-7), *q / (1 - *q) * step.Deviation) << where;
    }
    for (int column = 0; column < Model().columnCount(); ++column) {
      EXPECT_EQ(
          Model().data(Model().index(row, column), Qt::TextAlignmentRole).value<Qt::Alignment>(),
          Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  // Stops at "шаг", the part common to all forms of the word; the endings have a test of their
  // own.
  EXPECT_TRUE(
      PressLine().contains(QString::fromStdString("; " + std::to_string(steps.size()) + " шаг")))
      << PressLine().toStdString();
  EXPECT_TRUE(PressLine().contains(QString::fromStdString(Shown().Run.Ending)))
      << PressLine().toStdString();
  if (run.Own) {
    EXPECT_TRUE(PressLine().startsWith(
        "x = cos(x), с релаксацией x ← (1 − λ)x + λφ(x), λ = 0.5; [0; 1]; ε = 1E-9; x0 = 1: x="))
        << PressLine().toStdString();
  }
}

// The form depends on the last two digits, not only the last: 1 and 21 take "шаг", but 11 and 111
// take "шагов"; 2 and 22 take "шага", but 12 takes "шагов".
TEST(TableStepCount, TheWordAgreesWithTheNumber) {
  const std::vector<std::pair<std::int64_t, const char*>> cases = {
      {0, "0 шагов"}, {1, "1 шаг"},     {2, "2 шага"},      {4, "4 шага"},
      {5, "5 шагов"}, {11, "11 шагов"}, {12, "12 шагов"},   {14, "14 шагов"},
      {21, "21 шаг"}, {22, "22 шага"},  {111, "111 шагов"}, {1000000, "1000000 шагов"}};
  for (const auto& [count, text] : cases) {
    EXPECT_EQ(window::StepCountText(count), text) << count;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, TableRowsTest, testing::ValuesIn(TableRuns),
                         [](const auto& info) { return std::string(info.param.Name); });

using TableWindow = TableFixture;

TEST_F(TableWindow, ItOpensOnTheLatestPressWithAHintBeforeTheFirst) {
  ASSERT_NO_FATAL_FAILURE(OpenTable());
  EXPECT_EQ(Table()->windowTitle(), "Таблица итераций");
  EXPECT_TRUE(Table()->isWindow());
  EXPECT_FALSE(Table()->isModal());
  // Without this attribute the table does not count as a window that keeps the application running
  // once the others are closed.
  EXPECT_FALSE(Table()->testAttribute(Qt::WA_QuitOnClose));
  EXPECT_TRUE(Table()->findChild<QLabel*>(QStringLiteral("Hint"))->isVisible());
  EXPECT_FALSE(View()->isVisible());
  EXPECT_EQ(Table()->findChild<QCheckBox*>(QStringLiteral("DigitsBox"))->text(), "Все цифры");
  Table()->close();
  // Changed before the press, since the same separator reads "0,01" from the field and writes
  // 5,984703 in the line. The press happens with the table closed, so opening it has to fetch the
  // latest press.
  Separator = rootfinder::TDecimalSeparator(U',');
  PressWith("0", "10", "0,01", "5");
  ASSERT_NO_FATAL_FAILURE(OpenTable());
  EXPECT_EQ(PressLine(), "x = 10 - 24/x; [0; 10]; ε = 0,01; x0 = 5: x=5,984703; 12 шагов");
  EXPECT_EQ(Model().rowCount(), 12);
  // Rows of one height, which no row measures.
  EXPECT_EQ(View()->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  EXPECT_EQ(View()->rowHeight(0), View()->rowHeight(11));
}

// «Сохранить…» writes the table shown in the format its name asks for (a
// name without one gets the workbook's), and a failed write says why.
TEST_F(TableWindow, SaveWritesTheShownTableOrSaysWhyNot) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QString chosen;
  // Stands in for the dialog. It captures chosen by reference, so each later assignment changes
  // the answer to the next click.
  window::SetTableFileChooser([&chosen](QWidget*) { return chosen; });
  PressWith("0", "10", "0.01", "5");
  ASSERT_NO_FATAL_FAILURE(OpenTable());
  auto* save = Table()->findChild<QPushButton*>(QStringLiteral("SaveButton"));
  ASSERT_TRUE(save->isVisible());
  ASSERT_TRUE(save->isEnabled());

  // The upper-case ending shows that the format is recognised whatever the case, and that the file
  // keeps the name as typed.
  chosen = folder.filePath(QStringLiteral("run.CSV"));
  save->click();
  QFile csv(chosen);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // The file must match the formatter's text byte for byte, with the separator the window uses.
  EXPECT_EQ(csv.readAll().toStdString(),
            sheet::FormatTableCsv(*Table()->Model().Table(), Separator));

  chosen = folder.filePath(QStringLiteral("run"));
  save->click();
  QFile xlsx(folder.filePath(QStringLiteral("run.xlsx")));
  ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
  EXPECT_TRUE(xlsx.read(2) == "PK") << "a workbook is a zip file";
  // Confirms that both saves reported nothing, so the single report expected below belongs to the
  // third.
  EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();

  // The folder does not exist, so the file cannot be created.
  chosen = folder.filePath(QStringLiteral("missing/run.csv"));
  save->click();
  ASSERT_EQ(Reported.size(), 1);
  EXPECT_TRUE(Reported.front().startsWith("Не удалось сохранить таблицу «" + chosen + "»: "))
      << Reported.front().toStdString();
  // The chooser is set through a free function and not on this form, and it refers to a local
  // variable, so it must be removed before the test ends.
  window::SetTableFileChooser({});
}

// Ctrl+T in each window, from each kind of control, opens one table and
// types nothing.
TEST_F(TableWindow, CtrlTInEveryWindowOpensOneTable) {
  // The equation and plot windows must exist before their controls are collected below.
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  ASSERT_NO_FATAL_FAILURE(OpenWithShortcut());
  std::vector<QWidget*> controls = {Edit(1),
                                    Edit(4),
                                    Memo(),
                                    Button(),
                                    EquationPart<QLineEdit>("FormulaEdit"),
                                    EquationPart<QPlainTextEdit>("ReportMemo"),
                                    Plot()};
  for (QWidget* control : controls) {
    // Closing the table first makes each pass prove that its own key press shows it, not that it
    // was still open from the pass before.
    if (Table() != nullptr) {
      Table()->close();
    }
    CtrlT(control);
    ASSERT_NE(Table(), nullptr) << control->objectName().toStdString();
    EXPECT_TRUE(Table()->isVisible()) << control->objectName().toStdString();
  }
  // After seven openings there is still one object: the shortcut shows the existing table again,
  // whichever window it came from.
  EXPECT_EQ(Form->findChildren<TTableForm*>().size(), 1);
  // The fields and the report must be untouched: a shortcut that also reached the control as
  // typing would leave a "t" or replace the text.
  EXPECT_EQ(Edit(1)->text(), "0");
  EXPECT_EQ(EquationPart<QLineEdit>("FormulaEdit")->text(), "10 - 24/x");
  EXPECT_FALSE(Memo()->toPlainText().contains(u't'));
  for (QWidget* window : std::vector<QWidget*>{Form.get(), Equation(), Plot()}) {
    auto* action = window->findChild<QAction*>(QStringLiteral("TableAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Таблица итераций");
  }
}

TEST_F(TableWindow, ItFollowsThePressesOfBothWindows) {
  PressWith("0", "10", "0.01", "5");
  ASSERT_NO_FATAL_FAILURE(OpenTable());
  EXPECT_EQ(Model().rowCount(), 12);
  PressWith("0", "10", "0.0001", "5");
  EXPECT_EQ(Model().rowCount(), static_cast<int>(Shown().Run.Steps.size()));
  // A hundred times smaller ε needs more than the 12 steps of the first press, so a table that had
  // stayed on the old press would fail here.
  EXPECT_GT(Model().rowCount(), 12);
  EXPECT_TRUE(PressLine().contains("ε = 0.0001")) << PressLine().toStdString();
  PressOwnEquation("cos(x)", "0", "1", "1E-6", "1", 10000);
  EXPECT_TRUE(PressLine().startsWith("x = cos(x), простая итерация; [0; 1]"))
      << PressLine().toStdString();
  // The first step from 1 is cos(1) = 0.5403023.
  EXPECT_EQ(Cell(0, 2), "0.5403023");
  // Closed, it follows nothing; opened again, it shows the latest press.
  Table()->close();
  // This press fails before its first step, as "x" is no number. The closed table must go on
  // holding the cos(x) run.
  PressWith("0", "10", "x", "5");
  EXPECT_TRUE(PressLine().startsWith("x = cos(x)"));
  // Opened from the equation window, the table still shows the main window's press, because the
  // latest press of either window counts.
  CtrlT(Equation()->findChild<QLineEdit*>(QStringLiteral("StartEdit")));
  EXPECT_TRUE(Table()->isVisible());
  EXPECT_EQ(Model().rowCount(), 0);
  EXPECT_TRUE(PressLine().startsWith("Расчёт не начат: ")) << PressLine().toStdString();
}

// «Все цифры» shows the shortest text that reads back to each number.
TEST_F(TableWindow, EveryDigitReadsBackToTheRecordsNumber) {
  Separator = rootfinder::TDecimalSeparator(U',');
  PressWith("0", "10", "0,01", "5");
  ASSERT_NO_FATAL_FAILURE(OpenTable());
  EXPECT_EQ(Cell(1, 2), "5,384615");
  Table()->findChild<QCheckBox*>(QStringLiteral("DigitsBox"))->click();
  EXPECT_EQ(Cell(1, 2), "5,384615384615385");
  const auto& steps = Shown().Run.Steps;
  for (int row = 0; row < Model().rowCount(); ++row) {
    const rootfinder::TIterationStep& step = steps[static_cast<std::size_t>(row)];
    // Only these three columns come straight from the step's record; the others are derived from
    // it.
    for (const auto& [column, value] :
         {std::pair{1, step.X0}, std::pair{2, step.X1}, std::pair{3, step.Deviation}}) {
      std::string text = Cell(row, column).toStdString();
      ASSERT_EQ(text.find('.'), std::string::npos) << text;
      // std::from_chars takes only a point as the decimal separator, whatever the locale, so the
      // comma is turned back first.
      for (char& c : text) {
        c = c == ',' ? '.' : c;
      }
      double read = 0;
      std::from_chars(text.data(), text.data() + text.size(), read);
      EXPECT_EQ(Exact(read), Exact(value)) << row << "," << column;
      // Reading back alone would also accept a text with needless digits, so the text itself is
      // compared too.
      EXPECT_EQ(text, ExactText(value));
    }
  }
  Table()->findChild<QCheckBox*>(QStringLiteral("DigitsBox"))->click();
  EXPECT_EQ(Cell(1, 2), "5,384615");
}

// THE COPY

TEST(TableSheetNumber, TheExponentIsWrittenAsASpreadsheetReadsIt) {
  // The exponent gets a capital E, a sign and at least two digits: "1,5E7" becomes "1,5E+07". The
  // mantissa and its separator stay, and a text without an exponent passes unchanged, the empty
  // one included.
  const std::vector<std::pair<const char*, const char*>> cases = {{"1e-300", "1E-300"},
                                                                  {"1E-5", "1E-05"},
                                                                  {"1,5E7", "1,5E+07"},
                                                                  {"-2.5e+20", "-2.5E+20"},
                                                                  {"5,2", "5,2"},
                                                                  {"12", "12"},
                                                                  {"", ""},
                                                                  {"5e-324", "5E-324"}};
  for (const auto& [shown, sheet] : cases) {
    EXPECT_EQ(window::SheetNumber(shown), sheet) << shown;
  }
}

// Starts each test with a finished press and an open table, using a comma as separator. The
// equation is the built-in one, so there are six columns and no bound.
class TableCopy : public TableFixture {
 protected:
  void SetUp() override {
    // The base builds the form that the following lines use. A fatal failure in SetUp keeps the
    // test body from running, so the tests can rely on an open table.
    TableFixture::SetUp();
    Separator = rootfinder::TDecimalSeparator(U',');
    // ε small enough that the last deviations are written with an exponent.
    PressWith("0", "10", "1E-12", "5");
    ASSERT_NO_FATAL_FAILURE(OpenTable());
  }
  // Both corners are included and count from 0. The selection is added to what is already
  // selected, so two calls can build an uneven one.
  void Select(int top, int left, int bottom, int right) {
    View()->selectionModel()->select(
        QItemSelection(Model().index(top, left), Model().index(bottom, right)),
        QItemSelectionModel::Select);
  }
  // Ctrl+C in the view, which copies.
  void CtrlC() {
    QApplication::setActiveWindow(Table());
    // The spy must be listening before the key is sent. Exactly one trigger shows that the key
    // reached the table's own action and was not taken by the view or by an ambiguous shortcut.
    QSignalSpy copied(Table()->findChild<QAction*>(QStringLiteral("CopyAction")),
                      &QAction::triggered);
    QTest::keyClick(View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copied.count(), 1);
  }
  // What the copy puts on the clipboard (a Wayland client without a real
  // seat cannot read its own selection back: the clipboard itself is seen
  // in TheClipboardGetsBothTexts).
  QString Plain() const { return QString::fromStdString(Table()->SelectedCells().Plain); }
  QString Html() const { return QString::fromStdString(Table()->SelectedCells().Html); }
};

TEST_F(TableCopy, TheClipboardGetsBothTexts) {
  if (QGuiApplication::platformName() == QStringLiteral("wayland")) {
    GTEST_SKIP() << "a Wayland client without a real seat cannot set the selection";
  }
  // Emptied first, so that text left by an earlier copy cannot satisfy the checks.
  QGuiApplication::clipboard()->clear();
  Select(2, 0, 3, 5);
  CtrlC();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), Plain());
  EXPECT_EQ(data->html(), Html());
  // The header and two rows each end in a line break, the last one included.
  EXPECT_EQ(data->text().count(u'\n'), 3);
}

TEST_F(TableCopy, ARectangleGoesAsTabbedTextAndAnHtmlTable) {
  Select(0, 1, 1, 2);
  CtrlC();
  // Only the selected columns get a header. The numbers are copied with the digits shown on
  // screen, 5,384615 and not the full value.
  EXPECT_EQ(Plain(), "xₙ₋₁\txₙ\n5\t5,2\n5,2\t5,384615\n");
  EXPECT_EQ(Html(),
            "<html><head><meta charset=\"utf-8\"></head><body><table>\n"
            "<tr><th>xₙ₋₁</th><th>xₙ</th></tr>\n"
            "<tr><td>5</td><td>5,2</td></tr>\n"
            "<tr><td>5,2</td><td>5,384615</td></tr>\n"
            "</table></body></html>\n");
}

TEST_F(TableCopy, RowsApartGoWithEveryColumn) {
  const int last = Model().rowCount() - 1;
  // The Rows flag widens the one index to its whole row, as a click on the row's header would.
  View()->selectionModel()->select(Model().index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  View()->selectionModel()->select(Model().index(last, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  const QStringList lines = Plain().split(u'\n');
  ASSERT_EQ(lines.size(), 4) << Plain().toStdString();  // the header, two rows, the last "\n"
  EXPECT_EQ(lines[0], "n\txₙ₋₁\txₙ\t|xₙ − xₙ₋₁|\t|xₙ − g(xₙ)|\t|Δₙ|/|Δₙ₋₁|");
  EXPECT_TRUE(lines[1].startsWith("1\t5\t5,2\t0,2\t")) << lines[1].toStdString();
  // The last row follows the first directly, since the unselected rows between them leave no
  // lines.
  const QStringList cells = lines[2].split(u'\t');
  ASSERT_EQ(cells.size(), 6);
  EXPECT_EQ(cells[0].toInt(), last + 1);
  // Every number reads back as one, with the exponent as a spreadsheet writes it.
  for (const QString& cell : cells) {
    EXPECT_FALSE(cell.contains(u'.')) << cell.toStdString();
    EXPECT_NO_THROW(rootfinder::ParseNumberText(cell.toStdString(), Separator))
        << cell.toStdString();
  }
  // The last deviation is within 1E-12, so it needs an exponent of two digits: one digit, perhaps
  // a comma and more, then "E-" and the exponent.
  EXPECT_TRUE(cells[3].contains(QRegularExpression("^\\d(,\\d+)?E-\\d\\d$")))
      << cells[3].toStdString();
  EXPECT_EQ(Html().count("<tr>"), 3);
  EXPECT_TRUE(Html().contains("<td>" + cells[3] + "</td>"));
}

TEST_F(TableCopy, CtrlATakesTheWholeTable) {
  QApplication::setActiveWindow(Table());
  QTest::keyClick(View(), Qt::Key_A, Qt::ControlModifier);
  // One line for each row and one for the header; with six columns each line holds five tabs.
  EXPECT_EQ(Plain().count(u'\n'), Model().rowCount() + 1);
  EXPECT_EQ(Plain().count(u'\t'), (Model().rowCount() + 1) * (Model().columnCount() - 1));
}

TEST_F(TableCopy, TheContextMenuCopies) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                          View()->viewport()->mapToGlobal(QPoint(20, 20)));
  // sendEvent returns only after the event is handled, so the menu must be opened without waiting
  // for its answer; it is then the active popup.
  QApplication::sendEvent(View()->viewport(), &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "no context menu";
  ASSERT_FALSE(menu->actions().isEmpty());
  EXPECT_EQ(menu->actions()[0]->text(), "Копировать");
  // The menu holds the very action that Ctrl+C triggers, so both ways copy alike.
  EXPECT_EQ(menu->actions()[0], Table()->findChild<QAction*>(QStringLiteral("CopyAction")));
  // An open popup grabs the mouse and keyboard, so it is closed before the next test.
  menu->close();
}

TEST_F(TableCopy, CellsLeftOutOfAnUnevenSelectionAreEmpty) {
  Select(0, 0, 0, 0);
  Select(1, 2, 1, 2);
  const window::TCopiedCells copy = Table()->SelectedCells();
  // The copy spans the rows and columns that hold a selected cell. Column 1 has none and is left
  // out; in the remaining two by two block, the two unselected cells become empty text, which
  // keeps the others in their columns.
  EXPECT_EQ(copy.Plain, "n\txₙ\n1\t\n\t5,384615\n");
}

}  // namespace
