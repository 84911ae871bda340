/*
 * Drives the main form through its widgets, the way a user would, and checks what the fields,
 * memo, label and focus show afterwards. The tests run on the shared FormFixture, whose aliases
 * only give each group its own suite name. A typical test fills the fields, presses the button and
 * reads the memo and the result label. Tests that need a certain decimal separator set the
 * fixture's Separator before the press, since the form takes it anew at each press. Presses that
 * may fail go through PressAndReport, which hands back the error instead of leaving a box open.
 */
#include <gtest/gtest-spi.h>

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <array>
#include <vector>

#include "compute_rows.h"
#include "first_difference.h"
#include "form_fixture.h"

namespace {

// START-UP

using StartUp = FormFixture;

// The four field values matter beyond this test: later tests press the button without filling the
// fields and expect the result 5.984703 that these values give.
TEST_F(StartUp, ShowsTheDefaults) {
  EXPECT_EQ(Form->windowTitle(), "Form1");
  EXPECT_EQ(Form->size(), QSize(498, 391));
  EXPECT_EQ(Edit(1)->text(), "0");
  EXPECT_EQ(Edit(2)->text(), "10");
  EXPECT_EQ(Edit(3)->text(), "0.01");
  EXPECT_EQ(Edit(4)->text(), "5");
  EXPECT_TRUE(Memo()->toPlainText().isEmpty());
  EXPECT_EQ(ResultLabel()->text(), "Label4");
  EXPECT_EQ(Button()->text(), "Считать");
  // The first character is the Cyrillic letter U+0445, not the Latin x it looks like; a Latin x in
  // the form would fail here.
  EXPECT_EQ(Control<QLabel>("Label5")->text(), QString::fromUtf8("\u0445"
                                                                 "0"));
#ifdef _WIN32
  // There the name is a bitmap font; Windows draws its dialogs' MS Sans
  // Serif texts in Tahoma.
  EXPECT_EQ(Form->font().family(), "Tahoma");
#else
  EXPECT_EQ(Form->font().family(), "MS Sans Serif");
#endif
  // QFont gives -1 here when the size was set in points, so this also holds the form to a size in
  // pixels, on which the fixed control sizes below depend.
  EXPECT_EQ(Form->font().pixelSize(), 11);
}

TEST_F(StartUp, OpensAtTheDesignedPosition) {
  if (QGuiApplication::platformName() == QStringLiteral("wayland")) {
    GTEST_SKIP()
        << "on Wayland the compositor places every window; a client cannot ask for 192,109";
  }
  // For a top-level window pos() is the corner of the frame, title bar included, not of the client
  // area.
  EXPECT_EQ(Form->pos(), QPoint(192, 109));
}

// Qt keeps children in the order they were created, and the default tab order follows it. Objects
// that are not widgets are passed over.
TEST_F(StartUp, DeclaresTheControlsInOrder) {
  QStringList names;
  for (QObject* child : Form->children()) {
    if (child->isWidgetType()) {
      names << child->objectName();
    }
  }
  EXPECT_EQ(names, QStringList({"Label1", "Edit1", "Button1", "Label2", "Edit2", "Label3", "Edit3",
                                "Memo1", "Label4", "Edit4", "Label5"}));
}

struct TPlacement {
  const char* Name;
  QRect Geometry;
};

// Each rectangle is x, y, width, height inside the form. These controls have a fixed size; labels
// are listed apart because theirs depends on the font.
const TPlacement Placements[] = {
    {"Edit1", {8, 30, 121, 21}}, {"Button1", {24, 352, 75, 25}}, {"Edit2", {144, 30, 121, 21}},
    {"Edit3", {8, 86, 121, 21}}, {"Memo1", {8, 112, 481, 225}},  {"Edit4", {144, 86, 121, 21}},
};
const std::array<std::pair<const char*, QPoint>, 5> LabelPositions = {{
    {"Label1", {16, 8}},
    {"Label2", {152, 8}},
    {"Label3", {16, 64}},
    {"Label4", {168, 360}},
    {"Label5", {152, 64}},
}};

TEST_F(StartUp, PlacesControlsAndLabelsFitTheirText) {
  for (const TPlacement& placement : Placements) {
    EXPECT_EQ(Control<QWidget>(placement.Name)->geometry(), placement.Geometry) << placement.Name;
  }
  for (const auto& [name, position] : LabelPositions) {
    const QLabel* label = Control<QLabel>(name);
    EXPECT_EQ(label->pos(), position) << name;
    // A label's size follows its text and font, so it is compared with the size hint and not with
    // fixed numbers, which would differ between platforms.
    EXPECT_EQ(label->size(), label->sizeHint()) << name;
  }
}

TEST_F(StartUp, ControlsBehaveAsSettled) {
  // An auto-default button in a dialog is pressed by Enter from another field, so both flags have
  // to be off for Enter in an edit to do nothing.
  EXPECT_FALSE(Button()->autoDefault());
  EXPECT_FALSE(Button()->isDefault());
  EXPECT_TRUE(Memo()->tabChangesFocus());
  EXPECT_FALSE(Memo()->isReadOnly());
}

// COMPUTING

using Compute = FormFixture;

TEST_F(Compute, DefaultRunFillsReportAndLabel) {
  Press();
  EXPECT_PRED_FORMAT2(SameText, Memo()->toPlainText(), QString::fromUtf8(WorkedExampleReport));
  EXPECT_EQ(ResultLabel()->text(), "x=5.984703");
  // characterCount() includes the final paragraph separator: an empty document counts 1 and its
  // only position is 0. The last caret position is therefore the count minus one.
  EXPECT_EQ(Memo()->textCursor().position(), Memo()->document()->characterCount() - 1);
}

// The text is much longer than the initial "Label4", so the label must widen to its new size hint
// while its top left corner stays at 168,360. The width check keeps the test from passing on a
// label that never grew.
TEST_F(Compute, NoRootTextGrowsTheLabel) {
  SetFields("0", "10", "0.01", "3");
  Press();
  EXPECT_EQ(ResultLabel()->text(), "На заданном интервале корня нет");
  EXPECT_EQ(ResultLabel()->pos(), QPoint(168, 360));
  EXPECT_EQ(ResultLabel()->size(), ResultLabel()->sizeHint());
  EXPECT_GT(ResultLabel()->width(), 100);
}

TEST_F(Compute, LongReportShowsItsEndWithoutScrollBars) {
  SetFields("0", "10", "0", "100");
  Press();
  // The report ends with a line break, which leaves an empty last block; without the subtraction
  // it would count as a line.
  const int lines = Memo()->document()->blockCount() - 1;
  EXPECT_GT(lines, 40);
  // Scroll bars come and go when the memo lays its text out, after the
  // press: let that happen before looking.
  QApplication::processEvents();
  QTest::qWait(50);
  EXPECT_FALSE(Memo()->verticalScrollBar()->isVisible());
  EXPECT_FALSE(Memo()->horizontalScrollBar()->isVisible());
  // A scroll bar that took up room would make the viewport narrower than the contents rectangle,
  // even if it were not reported as visible.
  EXPECT_EQ(Memo()->viewport()->width(), Memo()->contentsRect().width());
  // The view rests at the end, where the last lines and the root are: the
  // caret after the last line is in view and the first line is not.
  EXPECT_EQ(Memo()->textCursor().position(), Memo()->document()->characterCount() - 1);
  EXPECT_TRUE(Memo()->viewport()->rect().contains(Memo()->cursorRect()));
  // The text position nearest the viewport's top left corner tells which block is shown first;
  // block 0 there would mean the memo had not scrolled.
  EXPECT_GT(Memo()->cursorForPosition(QPoint(1, 1)).blockNumber(), 0);
}

// The report is the program's output, not the user's typing: undo in the
// memo neither takes it away nor brings back what the user typed before.
TEST_F(Compute, ReportIsNotInTheMemosUndoHistory) {
  Memo()->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(Memo(), "typed");
  // Without something to undo beforehand, the check after the press would pass even if the press
  // left the history alone.
  ASSERT_TRUE(Memo()->document()->isUndoAvailable());
  Press();
  EXPECT_FALSE(Memo()->document()->isUndoAvailable());
  const QString report = Memo()->toPlainText();
  QTest::keySequence(Memo(), QKeySequence::Undo);
  EXPECT_PRED_FORMAT2(SameText, Memo()->toPlainText(), report);
  EXPECT_TRUE(report.startsWith("Итерация 1 x0=5; x1=5.2; погрешность 0.2\n"));
  // Typing after a press is undone as usual.
  QTest::keyClicks(Memo(), "x");
  EXPECT_TRUE(Memo()->document()->isUndoAvailable());
}

TEST_F(Compute, ReportLinesWrapAtTheMemosWidth) {
  // Narrowed to 200 pixels, the memo shows each report line broken into
  // several lines that all fit inside it, and nothing to scroll sideways.
  Memo()->resize(200, Memo()->height());
  Press();
  QApplication::processEvents();
  const int width = Memo()->viewport()->width();
  int wrapped = 0;
  for (QTextBlock block = Memo()->document()->firstBlock(); block.isValid(); block = block.next()) {
    // Asking for the block's rectangle lays it out if the memo has not yet.
    Memo()->document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      EXPECT_LE(layout->lineAt(i).naturalTextWidth(), width) << block.text().toStdString();
    }
    // Counts report lines that were broken, not the pieces: a line shown in three pieces adds one.
    // The empty block after the last line break adds nothing, so 12 means all the lines of the
    // default report.
    wrapped += layout->lineCount() > 1 ? 1 : 0;
  }
  EXPECT_EQ(wrapped, 12) << "not every report line wrapped";
  EXPECT_FALSE(Memo()->horizontalScrollBar()->isVisible());
  EXPECT_EQ(Memo()->horizontalScrollBar()->maximum(), 0);
}

// The presses every layer checks, here through the widgets. A successful
// press comes first: its result must survive a press that fails.
class ComputeRowTest : public FormFixture, public testing::WithParamInterface<TComputeRow> {};

// A null Error in a row means that the press must succeed, and a null Result that the label keeps
// the first press's "x=5.984703". A null Report leaves the memo's text unchecked, though its line
// count is still compared.
TEST_P(ComputeRowTest, LeavesTheReportTheLabelAndTheError) {
  Press();
  ASSERT_EQ(ResultLabel()->text(), "x=5.984703");
  const TComputeRow& row = GetParam();
  // Switched only after the first press, because the default "0.01" is not a number while the
  // separator is a comma.
  if (row.Comma) {
    Separator = rootfinder::TDecimalSeparator(U',');
  }
  SetFields(row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]);
  const TReportedError error = PressAndReport();
  EXPECT_EQ(error.Reported, row.Error != nullptr);
  EXPECT_EQ(error.Message, QString::fromUtf8(row.Error != nullptr ? row.Error : ""));
  EXPECT_EQ(ResultLabel()->text(),
            QString::fromUtf8(row.Result != nullptr ? row.Result : "x=5.984703"));
  // An empty memo still has one block, so a press that leaves no report gives 0 here.
  EXPECT_EQ(Memo()->document()->blockCount() - 1, row.ReportLines);
  if (row.Report != nullptr) {
    EXPECT_PRED_FORMAT2(SameText, Memo()->toPlainText(), QString::fromUtf8(row.Report));
  }

  // The window is as usable as before.
  Separator = rootfinder::TDecimalSeparator();
  // Starting from 4 the first step gives 4 again, an error of 0, so the report is one line long
  // and easy to compare whole.
  SetFields("0", "10", "0.01", "4");
  EXPECT_FALSE(PressAndReport().Reported);
  EXPECT_EQ(Memo()->toPlainText(), "Итерация 1 x0=4; x1=4; погрешность 0\n");
  EXPECT_EQ(ResultLabel()->text(), "x=4");
}

INSTANTIATE_TEST_SUITE_P(Rows, ComputeRowTest, testing::ValuesIn(ComputeRows),
                         [](const auto& info) { return std::string(info.param.Name); });

// The second press repeats the same bad input, so an error shown only once would leave one entry
// in Reported instead of two. No press succeeds, hence the label's initial text.
TEST_F(Compute, TwoFailingPressesReportTwice) {
  Edit(1)->setText("abc");
  EXPECT_TRUE(PressAndReport().Reported);
  EXPECT_TRUE(PressAndReport().Reported);
  EXPECT_EQ(Reported.size(), 2);
  EXPECT_EQ(ResultLabel()->text(), "Label4");
}

// REGIONAL SETTINGS

using Regional = FormFixture;

// The separator changes between presses on the same form, with "0.01" and "0,01" each accepted
// under one and refused under the other. A separator remembered from start-up or from an earlier
// press would fail one of the steps. The failed press empties the memo but leaves the last result
// in the label.
TEST_F(Regional, EveryPressUsesTheSeparatorOfThatMoment) {
  Press();
  EXPECT_EQ(ResultLabel()->text(), "x=5.984703");

  Separator = rootfinder::TDecimalSeparator(U',');
  EXPECT_EQ(PressAndReport().Message, "'0.01' is not a valid floating point value");
  EXPECT_TRUE(Memo()->toPlainText().isEmpty());
  EXPECT_EQ(ResultLabel()->text(), "x=5.984703");

  Edit(3)->setText("0,01");
  EXPECT_FALSE(PressAndReport().Reported);
  EXPECT_TRUE(Memo()->toPlainText().startsWith("Итерация 1 x0=5; x1=5,2; погрешность 0,2\n"));
  EXPECT_EQ(ResultLabel()->text(), "x=5,984703");

  Separator = rootfinder::TDecimalSeparator();
  EXPECT_EQ(PressAndReport().Message, "'0,01' is not a valid floating point value");
}

// The report reaches the memo in UTF-16 whatever the length of the
// separator's UTF-8: one to four bytes, the last a surrogate pair.
struct TSeparatorRow {
  const char* Name;
  char32_t Separator;
};

class SeparatorRowTest : public FormFixture, public testing::WithParamInterface<TSeparatorRow> {};

TEST_P(SeparatorRowTest, ReportAndResultShowTheSeparator) {
  Separator = rootfinder::TDecimalSeparator(GetParam().Separator);
  // Built from the code point, so a character beyond U+FFFF becomes two UTF-16 units in the
  // expected texts as well.
  const QString separator = QString::fromUcs4(&GetParam().Separator, 1);
  Edit(3)->setText("0" + separator + "01");
  EXPECT_FALSE(PressAndReport().Reported);
  EXPECT_TRUE(Memo()->toPlainText().startsWith("Итерация 1 x0=5; x1=5" + separator +
                                               "2; погрешность 0" + separator + "2\n"))
      << Memo()->toPlainText().left(60).toStdString();
  // The end is checked too, so that a conversion which goes wrong or cuts the text short further
  // on is noticed, not only one that spoils the first line.
  EXPECT_TRUE(Memo()->toPlainText().endsWith("погрешность 0" + separator + "007560985\n"));
  EXPECT_EQ(ResultLabel()->text(), "x=5" + separator + "984703");
}

const TSeparatorRow SeparatorRows[] = {
    {"OneByte", U','},
    {"TwoBytes", U'\u066B'},
    {"ThreeBytes", U'\u2396'},
    {"FourBytes", U'\U0001D7CE'},
};

INSTANTIATE_TEST_SUITE_P(Rows, SeparatorRowTest, testing::ValuesIn(SeparatorRows),
                         [](const auto& info) { return std::string(info.param.Name); });

// KEYBOARD AND WINDOW

using Keyboard = FormFixture;

// Six tabs from Edit1 go once round and end on Edit1 again. Each key goes to whichever widget has
// the focus at that moment, and the memo passes it on only because tabChangesFocus is set;
// otherwise it would insert a tab character.
TEST_F(Keyboard, TabVisitsTheControlsInOrder) {
  Edit(1)->setFocus(Qt::OtherFocusReason);
  QStringList visited;
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(visited, QStringList({"Button1", "Edit2", "Edit3", "Memo1", "Edit4", "Edit1"}));
}

TEST_F(Keyboard, TabIntoAnEditSelectsItsText) {
  Edit(2)->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Edit(2), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), Edit(3));
  EXPECT_EQ(Edit(3)->selectedText(), "0.01");
}

// The unchanged label and the empty memo show that Enter did not start a computation, and the
// visible form that Escape did not close it.
TEST_F(Keyboard, EnterAndEscapeInAFieldPressNothing) {
  Edit(4)->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Edit(4), Qt::Key_Return);
  QTest::keyClick(Edit(4), Qt::Key_Escape);
  EXPECT_EQ(ResultLabel()->text(), "Label4");
  EXPECT_TRUE(Memo()->toPlainText().isEmpty());
  EXPECT_TRUE(Form->isVisible());
}

TEST_F(Keyboard, EnterInTheReportStartsANewLine) {
  Memo()->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(Memo(), "ab");
  QTest::keyClick(Memo(), Qt::Key_Return);
  QTest::keyClicks(Memo(), "c");
  EXPECT_EQ(Memo()->toPlainText(), "ab\nc");
  EXPECT_EQ(ResultLabel()->text(), "Label4");
}

TEST_F(Keyboard, ResizingMovesNothing) {
  std::vector<QRect> before;
  // Direct children only: the memo's own viewport and scroll bars are laid out by the memo and are
  // not the form's to place.
  const QList<QWidget*> controls = Form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (const QWidget* control : controls) {
    before.push_back(control->geometry());
  }
  // One size larger than the designed 498 by 391 and one smaller, each with its events processed,
  // so that a layout or anchor reacting to either direction would show.
  Form->resize(800, 600);
  QApplication::processEvents();
  Form->resize(200, 150);
  QApplication::processEvents();
  for (qsizetype i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(controls[i]->geometry(), before[static_cast<std::size_t>(i)])
        << controls[i]->objectName().toStdString();
  }
}

// THE HARNESS

using Harness = FormFixture;

// The macro catches the failure raised inside its block and passes only if there is exactly one,
// non-fatal, containing the given text. exec() returns only once the box is closed, so getting
// past it shows that the harness closes the box itself.
TEST_F(Harness, AnUnexpectedModalBoxFailsTheTestInsteadOfHanging) {
  EXPECT_NONFATAL_FAILURE(
      {
        QMessageBox box(QMessageBox::Critical, "Form1", "nobody closes this", QMessageBox::Ok);
        box.exec();
      },
      "an unexpected modal QMessageBox opened");
}

}  // namespace
