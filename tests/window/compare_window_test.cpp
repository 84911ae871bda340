// The window «Сравнение методов», opened from «Своё уравнение» by Ctrl+M:
// the methods compared on the fields as they stand, with the separator of
// the moment, or the error that ends the comparison, shown and not
// reported.

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <string>
#include <vector>

#include "plot_fixture.h"
#include "window/CompareUnit.h"
#include "window/EquationUnit.h"

namespace {

class CompareWindow : public PlotFixture {
 protected:
  // Ctrl+M in the equation window's formula field, that window active (the
  // comparison's window is active once shown), and the window it shows.
  TCompareForm* CompareByKey() {
    QApplication::setActiveWindow(Equation());
    QTest::keyClick(EquationPart<QLineEdit>("FormulaEdit"), Qt::Key_M, Qt::ControlModifier);
    auto* window = Equation()->findChild<TCompareForm*>();
    EXPECT_NE(window, nullptr);
    if (window != nullptr) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    return window;
  }

  static QTableWidget* Table(TCompareForm* window) {
    return window->findChild<QTableWidget*>("CompareTable");
  }
  static QLabel* Label(TCompareForm* window, const char* name) {
    return window->findChild<QLabel*>(QString::fromLatin1(name));
  }
  static std::vector<std::string> Column(QTableWidget* table, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < table->rowCount(); ++row) {
      cells.push_back(table->item(row, column)->text().toStdString());
    }
    return cells;
  }
};

TEST_F(CompareWindow, TheActionIsTheEquationWindowsCtrlM) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  auto* action = Equation()->findChild<QAction*>("CompareAction");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), "Сравнить методы");
  EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
}

// cos(x) with lambda 0,5, in a comma locale: the rows of the comparison
// (34 simple steps, 8 relaxed, Steffensen's and Newton's 4, bisection's 20
// halvings to 2^-20), numbers with ",", the report of the last press left
// alone.
TEST_F(CompareWindow, CtrlMComparesTheMethodsOnTheFieldsAsTheyStand) {
  Separator = rootfinder::TDecimalSeparator(U',');
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  SetEquation("cos(x)", "0", "1", "1e-6", "1");
  EquationPart<QLineEdit>("LambdaEdit")->setText("0,5");
  const QString report = EquationPart<QPlainTextEdit>("ReportMemo")->toPlainText();
  const TReportedError reported = ReportOf([&] { CompareByKey(); });
  EXPECT_FALSE(reported.Reported) << reported.Message.toStdString();
  auto* window = Equation()->findChild<TCompareForm*>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "Сравнение методов");
  EXPECT_TRUE(window->isWindow());
  QTableWidget* table = Table(window);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->isVisible());
  EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
  ASSERT_EQ(table->columnCount(), 6);
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Метод");
  EXPECT_EQ(table->horizontalHeaderItem(4)->text(), "|x − x*| ≤");
  ASSERT_EQ(table->rowCount(), 5);
  EXPECT_EQ(Column(table, 0),
            (std::vector<std::string>{"простая итерация", "релаксация, λ = 0,5",
                                      "метод Стеффенсена", "метод Ньютона", "деление пополам"}));
  EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"34", "8", "4", "4", "20"}));
  EXPECT_EQ(Column(table, 5), std::vector<std::string>(5, "сошёлся"));
  EXPECT_EQ(table->item(3, 2)->text(), "0,7390851332151607");
  EXPECT_EQ(table->item(0, 4)->text(), "3,931468E-7");
  EXPECT_EQ(Label(window, "HeadingLabel")->text(),
            "Сравнение методов: x = φ(x), φ(x) = cos(x); [a, b] = [0; 1], ε = 1e-6, x0 = 1; не "
            "более 10000 шагов; λ = 0,5");
  EXPECT_EQ(Label(window, "RootLabel")->text(),
            "x* ∈ [0,73908513321516056; 0,7390851332151607] (доказано анализом строки «простая "
            "итерация»)");
  EXPECT_FALSE(Label(window, "ErrorLabel")->isVisible());
  EXPECT_EQ(EquationPart<QPlainTextEdit>("ReportMemo")->toPlainText(), report);
}

// A formula that cannot be read ends the comparison: the same window shows
// its error instead of the table, and nothing is reported; once the formula
// reads, the table is back.
TEST_F(CompareWindow, AnErrorThatEndsTheComparisonIsShownInItsPlace) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  SetEquation("cos(", "0", "1", "1e-6", "1");
  const TReportedError reported = ReportOf([&] { CompareByKey(); });
  EXPECT_FALSE(reported.Reported) << reported.Message.toStdString();
  auto* window = Equation()->findChild<TCompareForm*>();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(Table(window)->isVisible());
  EXPECT_TRUE(Label(window, "ErrorLabel")->isVisible());
  EXPECT_EQ(Label(window, "ErrorLabel")->text(),
            "Ошибка в формуле: ожидалось число или «(» (позиция 5)");
  EXPECT_FALSE(Label(window, "RootLabel")->isVisible());

  SetEquation("10 - 24/x", "0", "10", "0.01", "3.9");
  ASSERT_EQ(CompareByKey(), window);
  EXPECT_EQ(Equation()->findChildren<TCompareForm*>().size(), 1);
  EXPECT_TRUE(Table(window)->isVisible());
  EXPECT_FALSE(Label(window, "ErrorLabel")->isVisible());
  ASSERT_EQ(Table(window)->rowCount(), 5);
  // Rows that fail stay rows.
  EXPECT_EQ(Table(window)->item(0, 5)->text(), "На заданном интервале корня нет");
  EXPECT_EQ(Table(window)->item(4, 5)->text(), "ошибка: Деление на ноль: 24/x при x = 0");
  EXPECT_EQ(Table(window)->item(4, 2)->text(), "");
}

}  // namespace
