#include "window/svg_text.h"

#include <QRegularExpression>

namespace window {

namespace {

// One text element as Qt's SVG writer writes it: its style, its x and y,
// more style, and its content, which holds no markup (the writer escapes
// "<" and "&").
const QRegularExpression& TextElement() {
  static const QRegularExpression pattern(
      QStringLiteral(R"re(<text ([^>]*?) x="([^"]*)" y="([^"]*)"([^>]*)>([^<]*)</text>\s*)re"));
  return pattern;
}

}  // namespace

QByteArray JoinTextRuns(const QByteArray& svg) {
  const QString text = QString::fromUtf8(svg);
  QString joined;
  joined.reserve(text.size());
  qsizetype copied = 0;
  // The run being joined: where it began and what every piece must share.
  qsizetype runEnd = -1;
  QString runStyle;
  QString runY;
  auto it = TextElement().globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    const QString style = match.captured(1) + u'\x1f' + match.captured(4);
    const bool continues =
        match.capturedStart() == runEnd && style == runStyle && match.captured(3) == runY;
    if (continues) {
      joined +=
          QStringLiteral("<tspan x=\"%1\">%2</tspan>").arg(match.captured(2), match.captured(5));
    } else {
      if (runEnd >= 0) {
        joined += QStringLiteral("</text>\n");
      }
      joined += QStringView(text).mid(copied, match.capturedStart() - copied);
      joined += QStringLiteral("<text %1 x=\"%2\" y=\"%3\"%4>%5")
                    .arg(match.captured(1), match.captured(2), match.captured(3), match.captured(4),
                         match.captured(5));
      runStyle = style;
      runY = match.captured(3);
    }
    runEnd = match.capturedEnd();
    copied = runEnd;
  }
  if (runEnd >= 0) {
    joined += QStringLiteral("</text>\n");
  }
  joined += QStringView(text).mid(copied);
  return joined.toUtf8();
}

QByteArray WithGenericFamily(const QByteArray& svg) {
  static const QRegularExpression family(QStringLiteral(R"re(font-family="([^"]*)")re"));
  const QString text = QString::fromUtf8(svg);
  QString named;
  named.reserve(text.size() + text.size() / 16);
  qsizetype copied = 0;
  auto it = family.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    named += QStringView(text).mid(copied, match.capturedStart() - copied);
    // A CSS string in single quotes, inside the attribute's double ones.
    QString name = match.captured(1);
    name.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    named += QStringLiteral("font-family=\"'%1', sans-serif\"").arg(name);
    copied = match.capturedEnd();
  }
  named += QStringView(text).mid(copied);
  return named.toUtf8();
}

}  // namespace window
