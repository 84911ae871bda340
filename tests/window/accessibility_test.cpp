// What a screen reader learns about the window, through Qt's accessibility
// interfaces (the same ones the AT-SPI bridge reads).

#include <QAccessible>
#include <QAccessibleInterface>
#include <utility>
#include <vector>

#include "form_fixture.h"
#include "window/plot_view.h"

namespace {

using Accessibility = FormFixture;

// A missing interface is recorded as a failure but still returned, because gtest's ASSERT macros
// cannot be used in a function that returns a value. Callers therefore check the pointer
// themselves before using it.
QAccessibleInterface* Accessible(QObject* object) {
  QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
  EXPECT_NE(interface, nullptr) << object->objectName().toStdString();
  return interface;
}

// The objects on the other end of the relations of the given kind.
std::vector<QObject*> Related(QAccessibleInterface* interface, QAccessible::Relation kind) {
  std::vector<QObject*> related;
  // Each pair holds the interface at the other end and its relation flags. The flags are a bit
  // set, so a pair counts when it shares a bit with kind, even if other bits are set too.
  for (const auto& [other, relation] : interface->relations(kind)) {
    if (relation & kind) {
      related.push_back(other->object());
    }
  }
  return related;
}

// Label and Field are Qt object names, Caption is the UTF-8 text expected both on the label and as
// the field's accessible name, and Name becomes the suffix of the test's name.
struct TFieldCase {
  const char* Name;
  const char* Label;
  const char* Field;
  const char* Caption;

  // gtest finds this friend by argument-dependent lookup and prints the row's name in a failure
  // instead of its raw bytes.
  friend void PrintTo(const TFieldCase& row, std::ostream* out) { *out << row.Name; }
};

// The numbers do not run in step: Edit4 is captioned by Label5. The last caption starts with the
// Cyrillic letter U+0445, written as an escape because it looks like a Latin x, with which the
// comparison would fail.
const TFieldCase FieldCases[] = {
    {"IntervalStart", "Label1", "Edit1", "Начало интервала"},
    {"IntervalEnd", "Label2", "Edit2", "Конец интервала"},
    {"Tolerance", "Label3", "Edit3", "Погрешность"},
    {"StartValue", "Label5", "Edit4",
     "\u0445"
     "0"},
};

class FieldAccessibility : public Accessibility, public testing::WithParamInterface<TFieldCase> {};

TEST_P(FieldAccessibility, IsNamedByItsCaptionWhichLabelsIt) {
  QLabel* label = Control<QLabel>(GetParam().Label);
  QLineEdit* field = Control<QLineEdit>(GetParam().Field);
  const QString caption = QString::fromUtf8(GetParam().Caption);
  // The caption is shown exactly as designed: no mnemonic was added.
  EXPECT_EQ(label->text(), caption);

  QAccessibleInterface* fieldInterface = Accessible(field);
  ASSERT_NE(fieldInterface, nullptr);
  EXPECT_EQ(fieldInterface->role(), QAccessible::EditableText);
  EXPECT_EQ(fieldInterface->text(QAccessible::Name), caption);
  // Asked of the field, the kind Label leads to what labels it; asked of the label below, Labelled
  // leads back to the field. Comparing whole vectors also rejects a second, stray relation.
  EXPECT_EQ(Related(fieldInterface, QAccessible::Label), std::vector<QObject*>{label});

  QAccessibleInterface* labelInterface = Accessible(label);
  ASSERT_NE(labelInterface, nullptr);
  EXPECT_EQ(Related(labelInterface, QAccessible::Labelled), std::vector<QObject*>{field});
}

INSTANTIATE_TEST_SUITE_P(Rows, FieldAccessibility, testing::ValuesIn(FieldCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Accessibility, TheReportIsNamedAndLabelledByNothing) {
  QAccessibleInterface* report = Accessible(Memo());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->role(), QAccessible::EditableText);
  EXPECT_EQ(report->text(QAccessible::Name), "Отчёт об итерациях");
  // With no label related to it, the report cannot be getting its name from a caption beside it.
  EXPECT_TRUE(Related(report, QAccessible::Label).empty());
}

TEST_F(Accessibility, EveryControlInTheTabChainHasItsOwnName) {
  QStringList names;
  for (const char* control : {"Edit1", "Button1", "Edit2", "Edit3", "Memo1", "Edit4"}) {
    QAccessibleInterface* interface = Accessible(Control<QWidget>(control));
    ASSERT_NE(interface, nullptr) << control;
    const QString name = interface->text(QAccessible::Name);
    EXPECT_FALSE(name.isEmpty()) << control;
    // The search comes before the append; the other way round each name would find itself.
    EXPECT_FALSE(names.contains(name)) << control << " shares the name " << name.toStdString();
    names << name;
  }
}

TEST_F(Accessibility, TheResultIsReadAsItsText) {
  QAccessibleInterface* result = Accessible(ResultLabel());
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->text(QAccessible::Name), "Label4");
  // The interface obtained before the press is asked again after it, so the name has to follow the
  // label's current text.
  Press();
  EXPECT_EQ(result->text(QAccessible::Name), "x=5.984703");
}

// THE PLOT

TEST(PlotAccessibility, EachPanelIsAChartNamedByItsTitleWhereItIsDrawn) {
  window::TPlotView plot;
  plot.resize(1200, 640);
  plot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
  // A replot runs QCustomPlot's layout, so the panels have their rectangles before they are
  // measured below.
  plot.replot();

  QAccessibleInterface* chart = Accessible(&plot);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->role(), QAccessible::Chart);
  EXPECT_EQ(chart->text(QAccessible::Name), "График итераций");
  ASSERT_EQ(chart->childCount(), 2);
  const QStringList titles = {"Итерации x ← φ(x) = 10 − 24/x",
                              "Погрешность шага (логарифмическая шкала)"};
  QRect previous;
  for (int index = 0; index < 2; ++index) {
    SCOPED_TRACE("panel " + std::to_string(index));
    QAccessibleInterface* panel = chart->child(index);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel, chart->child(index)) << "a panel's interface is made once";
    EXPECT_EQ(panel->role(), QAccessible::Chart);
    EXPECT_EQ(panel->text(QAccessible::Name), titles[index]);
    EXPECT_EQ(panel->parent(), chart);
    EXPECT_EQ(chart->indexOfChild(panel), index);
    const QRect rect = panel->rect();
    EXPECT_GT(rect.width(), 200) << index;
    EXPECT_GT(rect.height(), 200) << index;
    EXPECT_TRUE(chart->rect().contains(rect)) << index;
    // Both rect() and childAt() work in screen coordinates, so the centre of a panel can be passed
    // back unchanged and must hit that same panel.
    EXPECT_EQ(chart->childAt(rect.center().x(), rect.center().y()), panel);
    // The first panel has no left neighbour, and previous is still an empty rectangle then.
    if (index > 0) {
      EXPECT_GE(rect.left(), previous.right()) << "the panels stand side by side";
    }
    previous = rect;
  }
  // Valid indices are 0 and 1; the first one past the end must give null.
  EXPECT_EQ(chart->child(2), nullptr);
}

}  // namespace
