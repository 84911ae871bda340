// The help: F1 in each window opens it at that window's page; its tables of
// the formula's names and of the methods hold every row of the program's
// own tables; every key of every window is on that window's page; and a
// formula error is selected in the formula field.

#include <QAction>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <string>
#include <vector>

#include "equation/formula.h"
#include "equation/formula_names.h"
#include "equation/methods.h"
#include "plot_fixture.h"
#include "window/HelpUnit.h"
#include "window/help_browser.h"

namespace {

using window::THelpTopic;

// The text of a table's cell, its paragraphs joined by spaces.
QString CellText(QTextTable& table, int row, int column) {
  const QTextTableCell cell = table.cellAt(row, column);
  QTextCursor cursor = cell.firstCursorPosition();
  cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  return cursor.selectedText().replace(QChar::ParagraphSeparator, u' ').simplified();
}

// The rows of every table of the document, each as its cells' texts, the
// header rows included.
std::vector<QStringList> TableRows(QTextDocument& document) {
  std::vector<QStringList> rows;
  for (QTextFrame* frame : document.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (table == nullptr) {
      continue;
    }
    for (int row = 0; row < table->rows(); ++row) {
      QStringList cells;
      for (int column = 0; column < table->columns(); ++column) {
        cells << CellText(*table, row, column);
      }
      rows.push_back(cells);
    }
  }
  return rows;
}

// The main window with the help and the windows F1 is pressed in.
class HelpFixture : public PlotFixture {
 protected:
  THelpForm* Help() const { return Form->findChild<THelpForm*>(); }
  QTextBrowser* Browser() const {
    return Help()->findChild<QTextBrowser*>(QStringLiteral("Browser"));
  }

  // F1 in a control of a window, which is then the active one.
  void PressF1(QWidget& control) {
    QApplication::setActiveWindow(control.window());
    QTest::keyClick(&control, Qt::Key_F1);
    ASSERT_NE(Help(), nullptr) << "F1 opened no help";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Help()));
  }

  // The help shown at a page, as the user would reach it.
  void OpenAt(THelpTopic topic) {
    ASSERT_NO_FATAL_FAILURE(PressF1(*Edit(1)));
    Help()->ShowTopic(topic);
    ASSERT_EQ(Browser()->source(), window::HelpPage(topic));
  }
};

// F1 AND THE PAGES

struct TF1Case {
  const char* Name;
  THelpTopic Topic;  // the page of the window F1 is pressed in
  const char* Title;
};

class HelpF1Test : public HelpFixture, public testing::WithParamInterface<TF1Case> {
 protected:
  // Opens the window of a page and gives a control in it; the plot window
  // before any press, while its own keys are off.
  QWidget* OpenWindowOf(THelpTopic topic) {
    if (topic == THelpTopic::EquationWindow) {
      OpenEquation();
      return EquationPart<QLineEdit>("FormulaEdit");
    }
    if (topic == THelpTopic::PlotWindow) {
      OpenWithShortcut();
      return Plot();
    }
    return Edit(1);
  }
};

TEST_P(HelpF1Test, OpensTheHelpAtTheWindowsPage) {
  const TF1Case& row = GetParam();
  QWidget* control = OpenWindowOf(row.Topic);
  ASSERT_NE(control, nullptr);
  ASSERT_NO_FATAL_FAILURE(PressF1(*control));
  EXPECT_TRUE(Help()->isVisible());
  EXPECT_TRUE(Help()->isWindow());
  EXPECT_FALSE(Help()->isModal());
  EXPECT_EQ(Help()->windowTitle(), "Справка");
  EXPECT_EQ(Browser()->source(), window::HelpPage(row.Topic));
  EXPECT_EQ(Browser()->documentTitle(), QString::fromUtf8(row.Title));
  EXPECT_TRUE(Browser()->toPlainText().contains(QString::fromUtf8(row.Title)));
  // F1 again, elsewhere, opens the same window at the other page.
  Help()->ShowTopic(THelpTopic::Formula);
  ASSERT_NO_FATAL_FAILURE(PressF1(*control));
  EXPECT_EQ(Browser()->source(), window::HelpPage(row.Topic));
  EXPECT_EQ(Form->findChildren<THelpForm*>().size(), 1);
}

const TF1Case F1Cases[] = {
    {"MainWindow", THelpTopic::MainWindow, "Главное окно"},
    {"EquationWindow", THelpTopic::EquationWindow, "Своё уравнение"},
    {"PlotWindow", THelpTopic::PlotWindow, "Окно графика"},
};

INSTANTIATE_TEST_SUITE_P(Windows, HelpF1Test, testing::ValuesIn(F1Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

using HelpWindow = HelpFixture;

TEST_F(HelpWindow, EscAndCtrlWCloseIt) {
  for (const QKeyCombination keys :
       {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
    ASSERT_NO_FATAL_FAILURE(PressF1(*Edit(1)));
    QApplication::setActiveWindow(Help());
    QTest::keyClick(Browser(), keys.key(), keys.keyboardModifiers());
    EXPECT_FALSE(Help()->isVisible()) << QKeySequence(keys).toString().toStdString();
  }
}

// Back and forward go through the pages seen, by the buttons and by the keys
// the contents page names.
TEST_F(HelpWindow, BackAndForwardGoThroughThePagesSeen) {
  ASSERT_NO_FATAL_FAILURE(PressF1(*Edit(1)));
  auto* back = Help()->findChild<QPushButton*>(QStringLiteral("BackButton"));
  auto* forward = Help()->findChild<QPushButton*>(QStringLiteral("ForwardButton"));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(forward, nullptr);
  EXPECT_FALSE(back->isEnabled());
  EXPECT_FALSE(forward->isEnabled());
  QTest::mouseClick(Help()->findChild<QPushButton*>(QStringLiteral("ContentsButton")),
                    Qt::LeftButton);
  EXPECT_EQ(Browser()->source(), window::HelpPage(THelpTopic::Contents));
  EXPECT_TRUE(back->isEnabled());
  QApplication::setActiveWindow(Help());
  QTest::keyClick(Browser(), Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Browser()->source(), window::HelpPage(THelpTopic::MainWindow));
  EXPECT_TRUE(forward->isEnabled());
  QTest::keyClick(Browser(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(Browser()->source(), window::HelpPage(THelpTopic::Contents));
  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_EQ(Browser()->source(), window::HelpPage(THelpTopic::MainWindow));
  QTest::mouseClick(forward, Qt::LeftButton);
  EXPECT_EQ(Browser()->source(), window::HelpPage(THelpTopic::Contents));
}

// Every page is there, with a title, and every link between pages leads to
// one that is.
TEST_F(HelpWindow, EveryPageAndEveryLinkOpens) {
  ASSERT_NO_FATAL_FAILURE(PressF1(*Edit(1)));
  for (const THelpTopic topic :
       {THelpTopic::Contents, THelpTopic::MainWindow, THelpTopic::EquationWindow,
        THelpTopic::PlotWindow, THelpTopic::Formula, THelpTopic::Methods, THelpTopic::Analysis,
        THelpTopic::Example}) {
    const QUrl page = window::HelpPage(topic);
    Help()->ShowTopic(topic);
    EXPECT_FALSE(Browser()->documentTitle().isEmpty()) << page.toString().toStdString();
    EXPECT_GT(Browser()->toPlainText().size(), 500) << page.toString().toStdString();
    static const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    for (const auto& match : link.globalMatch(Browser()->toHtml())) {
      const QUrl target = page.resolved(QUrl(match.captured(1)));
      const QVariant html = Browser()->loadResource(QTextDocument::HtmlResource, target);
      EXPECT_TRUE(html.isValid() && !html.toString().isEmpty())
          << page.toString().toStdString() << " links to " << target.toString().toStdString();
    }
  }
  // The contents link to every page.
  Help()->ShowTopic(THelpTopic::Contents);
  const QString contents = Browser()->toHtml();
  for (const char* name :
       {"main", "equation", "plot", "formula", "methods", "analysis", "example"}) {
    EXPECT_TRUE(contents.contains(QStringLiteral("href=\"%1.html\"").arg(QLatin1String(name))))
        << name;
  }
}

// THE TABLES

TEST_F(HelpWindow, TheFormulaPageNamesEverySpellingOfEveryName) {
  ASSERT_NO_FATAL_FAILURE(OpenAt(THelpTopic::Formula));
  std::vector<QStringList> named;
  for (const QStringList& row : TableRows(*Browser()->document())) {
    if (row.size() == 3 && row[0] != "Имя") {
      named.push_back(row);
    }
  }
  const auto names = equation::FormulaNames();
  ASSERT_EQ(named.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    QStringList spellings;
    for (const std::string_view spelling : names[i].Names()) {
      spellings << QString::fromUtf8(spelling.data(), static_cast<qsizetype>(spelling.size()));
    }
    EXPECT_EQ(named[i][0], spellings.join(QStringLiteral(", ")));
    const std::string_view description = names[i].Description;
    EXPECT_EQ(named[i][2],
              QString::fromUtf8(description.data(), static_cast<qsizetype>(description.size())));
  }
}

TEST_F(HelpWindow, TheMethodsPageHasEveryMethodsEntryAndMap) {
  ASSERT_NO_FATAL_FAILURE(OpenAt(THelpTopic::Methods));
  const std::vector<QStringList> rows = TableRows(*Browser()->document());
  const auto methods = equation::Methods();
  ASSERT_EQ(rows.size(), methods.size() + 1) << "the header and a row for each method";
  for (std::size_t i = 0; i < methods.size(); ++i) {
    const QStringList& row = rows[i + 1];
    EXPECT_EQ(row[0].toStdString(), methods[i].BoxEntry);
    EXPECT_TRUE(row[1].toStdString().ends_with("g(x) = " + std::string(methods[i].Map)))
        << row[1].toStdString();
  }
}

// THE KEYS

// A key as the pages write it: the arrows as arrows, alone or after a
// modifier ("Shift+←").
QString KeyText(const QKeySequence& keys) {
  QStringList parts = keys.toString(QKeySequence::PortableText).split(u'+');
  QString& key = parts.back();
  key = key == "Left" ? QStringLiteral("←") : key == "Right" ? QStringLiteral("→") : key;
  return parts.join(u'+');
}

// Every action with keys of a window is on its page, in the row of each of
// its keys, by its text.
void ExpectKeysOnPage(QWidget& window, QTextBrowser& browser, const std::string& where) {
  const std::vector<QStringList> rows = TableRows(*browser.document());
  int actions = 0;
  for (QAction* action : window.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
    for (const QKeySequence& keys : action->shortcuts()) {
      ++actions;
      const QString key = KeyText(keys);
      const auto row = std::find_if(rows.begin(), rows.end(), [&](const QStringList& cells) {
        return cells.size() >= 2 && cells[0].split(QStringLiteral(", ")).contains(key);
      });
      ASSERT_NE(row, rows.end()) << where << ": no row for " << key.toStdString();
      EXPECT_TRUE((*row)[1].startsWith(u'«' + action->text() + u'»'))
          << where << ": the row of " << key.toStdString() << " says «" << (*row)[1].toStdString()
          << "», not " << action->text().toStdString();
    }
  }
  EXPECT_GT(actions, 0) << where;
}

TEST_F(HelpWindow, EveryWindowsKeysAreOnItsPage) {
  ASSERT_NO_FATAL_FAILURE(OpenWithShortcut());
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  ASSERT_NO_FATAL_FAILURE(PressF1(*Edit(1)));
  const std::pair<QWidget*, THelpTopic> windows[] = {
      {Form.get(), THelpTopic::MainWindow},
      {Equation(), THelpTopic::EquationWindow},
      {Plot(), THelpTopic::PlotWindow},
      {Help(), THelpTopic::Contents},
  };
  for (const auto& [window, topic] : windows) {
    Help()->ShowTopic(topic);
    ExpectKeysOnPage(*window, *Browser(), window->metaObject()->className());
  }
}

// THE FORMULA FIELD

TEST_F(HelpWindow, TheFormulaFieldsHintAndTooltipGiveFormulasThatRead) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  QLineEdit* formula = EquationPart<QLineEdit>("FormulaEdit");
  EXPECT_TRUE(formula->placeholderText().contains("cos(x)"));
  EXPECT_TRUE(formula->toolTip().contains("F1"));
  static const QRegularExpression code(QStringLiteral("<code>([^<]+)</code>"));
  int examples = 0;
  for (const auto& match : code.globalMatch(formula->toolTip())) {
    ++examples;
    const std::string text = match.captured(1).toStdString();
    EXPECT_NO_THROW((void)equation::TFormula::Read(text, Separator)) << text;
  }
  EXPECT_GE(examples, 5);
}

struct TSelectionCase {
  const char* Name;
  const char* Formula;  // UTF-8
  char32_t Separator;
  const char* Selected;  // the selected text, empty for none
  int Cursor;            // where the selection begins, or the cursor is, in UTF-16 units
};

void PrintTo(const TSelectionCase& row, std::ostream* out) { *out << row.Formula; }

class FormulaErrorSelection : public HelpFixture,
                              public testing::WithParamInterface<TSelectionCase> {};

TEST_P(FormulaErrorSelection, SelectsTheCharactersTheErrorIsAbout) {
  const TSelectionCase& row = GetParam();
  Separator = rootfinder::TDecimalSeparator(row.Separator);
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  QLineEdit* formula = EquationPart<QLineEdit>("FormulaEdit");
  formula->setText(QString::fromUtf8(row.Formula));
  EquationPart<QPushButton>("ComputeButton")->setFocus();
  const TReportedError error = PressEquation();
  ASSERT_TRUE(error.Reported) << row.Formula;
  EXPECT_TRUE(error.Message.startsWith("Ошибка в формуле")) << error.Message.toStdString();
  EXPECT_TRUE(formula->hasFocus());
  EXPECT_EQ(formula->selectedText().toStdString(), row.Selected);
  if (*row.Selected != 0) {
    EXPECT_EQ(formula->selectionStart(), row.Cursor);
  } else {
    EXPECT_FALSE(formula->hasSelectedText());
    EXPECT_EQ(formula->cursorPosition(), row.Cursor);
  }
}

const TSelectionCase SelectionCases[] = {
    {"UnknownName", "x + foo(x)", U'.', "foo", 4},
    {"ExtraParenthesis", "(x + 1))", U'.', ")", 7},
    {"MissingParenthesisAtTheEnd", "cos(x + 1", U'.', "", 9},
    {"ExpectedOperand", "x + * 2", U'.', "*", 4},
    {"NumberBeyondRange", "x*1e400", U'.', "1e400", 2},
    // "−" is three bytes and one character: positions count characters.
    {"AfterTheMinusSign", "−x − foo", U'.', "foo", 5},
    {"CyrillicLetterAfterTheMinusSign", "−x − у", U'.', "у", 5},
    // A character beyond the basic plane is two UTF-16 units.
    {"CharacterBeyondTheBasicPlane", "sqrt(x) + \U0001D465", U'.', "\U0001D465", 10},
    {"AfterACharacterBeyondTheBasicPlane",
     "2\U0001F600"
     "5*x + foo",
     U'\U0001F600', "foo", 9},
    {"AfterTheLocalesOwnSeparator", "2\u066B5 + x)", U'\u066B', ")", 7},
};

INSTANTIATE_TEST_SUITE_P(Rows, FormulaErrorSelection, testing::ValuesIn(SelectionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A press that fails elsewhere leaves the field as it was.
TEST_F(HelpWindow, AnErrorOutsideTheFormulaSelectsNothingInIt) {
  ASSERT_NO_FATAL_FAILURE(OpenEquation());
  QLineEdit* formula = EquationPart<QLineEdit>("FormulaEdit");
  formula->setText(QStringLiteral("sqrt(x - 9)"));
  const TReportedError error = PressEquation();
  ASSERT_TRUE(error.Reported);
  EXPECT_FALSE(formula->hasSelectedText()) << error.Message.toStdString();
}

}  // namespace
