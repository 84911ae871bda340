// Texts a user can put into the fields that are not plain numbers: very long
// ones, other scripts, invisible characters, NUL and broken UTF-16. Each gives
// the right value or the conversion error quoting the field as it converts to
// UTF-8, and the next valid press computes.

#include <array>
#include <functional>

#include "form_fixture.h"

namespace {

const QString DefaultResult = QStringLiteral("x=5.984703");
const std::array<const char*, 4> DefaultFields = {"0", "10", "0.01", "5"};

struct THostileCase {
  const char* Name;
  int Field;                      // 1..4
  std::function<QString()> Text;  // what is typed or set
  bool TypeWithKeys;              // QTest key events rather than setText
  bool Valid;                     // computes the default run
};

// Types text with key events, one per character, as a keyboard layout for
// that script would.
void TypeText(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
    i += length - 1;
  }
}

QString Repeated(char c, int count) { return QString(count, QChar::fromLatin1(c)); }

const THostileCase HostileCases[] = {
    {"LongDigits", 1, [] { return Repeated('1', 32767); }, false, false},
    {"LongLetters", 2, [] { return Repeated('a', 32767); }, false, false},
    {"LongLeadingZeros", 4, [] { return Repeated('0', 32766) + u'5'; }, false, true},
    {"LongFraction", 3, [] { return "0.01" + Repeated('0', 32763); }, false, true},
    {"CyrillicWord", 4, [] { return QStringLiteral("пять"); }, true, false},
    {"CyrillicLetterAfterDigit", 2, [] { return QStringLiteral("10х"); }, true, false},
    {"ArabicIndicDigit", 4, [] { return QString(QChar(0x0665)); }, true, false},
    {"FullWidthDigit", 4, [] { return QString(QChar(0xFF15)); }, true, false},
    {"NonBreakingSpaceBefore", 4, [] { return QChar(0x00A0) + QStringLiteral("5"); }, true, false},
    {"NonBreakingSpaceAfter", 4, [] { return QStringLiteral("5") + QChar(0x00A0); }, true, false},
    {"TabBefore", 4, [] { return QStringLiteral("\t5"); }, false, false},
    {"TabAfter", 4, [] { return QStringLiteral("5\t"); }, false, false},
    {"SpacesAround", 4, [] { return QStringLiteral("  5  "); }, true, true},
    {"EmbeddedNul", 3, [] { return QStringLiteral("0.01") + QChar(0) + u'1'; }, false, false},
    {"LoneSurrogate", 4, [] { return QStringLiteral("5") + QChar(0xD800); }, false, false},
    {"RightToLeftMark", 4, [] { return QChar(0x200F) + QStringLiteral("5"); }, true, false},
    {"Markup", 1, [] { return QStringLiteral("<b>1</b>"); }, false, false},
    {"Emoji", 1, [] { return QStringLiteral("0\U0001F600"); }, false, false},
};

class HostileInput : public FormFixture, public testing::WithParamInterface<THostileCase> {};

TEST_P(HostileInput, GivesTheValueOrTheErrorAndStaysUsable) {
  const THostileCase& row = GetParam();
  QLineEdit* field = Edit(row.Field);
  const QString text = row.Text();
  if (row.TypeWithKeys) {
    field->clear();
    field->setFocus(Qt::OtherFocusReason);
    TypeText(field, text);
  } else {
    field->setText(text);
  }
  ASSERT_EQ(field->text(), text) << "the field did not take the text as given";

  const TReportedError error = PressAndReport();
  if (row.Valid) {
    EXPECT_FALSE(error.Reported) << error.Message.toStdString();
    EXPECT_EQ(ResultLabel()->text(), DefaultResult);
    EXPECT_EQ(Memo()->document()->blockCount() - 1, 12);
  } else {
    ASSERT_TRUE(error.Reported);
    // The message quotes the field's UTF-8, read back as text.
    const QString quoted = QString::fromUtf8(field->text().toUtf8());
    EXPECT_EQ(error.Message, "'" + quoted + "' is not a valid floating point value");
    EXPECT_TRUE(Memo()->toPlainText().isEmpty());
    EXPECT_EQ(ResultLabel()->text(), "Label4");
  }

  field->setText(DefaultFields[static_cast<std::size_t>(row.Field - 1)]);
  EXPECT_FALSE(PressAndReport().Reported);
  EXPECT_EQ(ResultLabel()->text(), DefaultResult);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileInput, testing::ValuesIn(HostileCases),
                         [](const auto& info) { return std::string(info.param.Name); });

using HostileText = FormFixture;

TEST_F(HostileText, FieldTakesAtMost32767Characters) {
  Edit(1)->setText(Repeated('7', 40000));
  ASSERT_EQ(Edit(1)->text().size(), 32767);
  EXPECT_EQ(PressAndReport().Message,
            "'" + Repeated('7', 32767) + "' is not a valid floating point value");
}

TEST_F(HostileText, LoneSurrogateBecomesAQuestionMark) {
  // Qt's UTF-8 encoder writes "?" for a surrogate with no partner, so that
  // is what the message quotes.
  Edit(4)->setText(QStringLiteral("5") + QChar(0xDC00));
  EXPECT_EQ(PressAndReport().Message, "'5?' is not a valid floating point value");
}

}  // namespace
