/*
 * Maps topics to pages in the program's resources and fills in each HTML page as the browser loads
 * it, so a page reached by a link inside the help is filled just like one opened by topic.
 */
#include "window/help_browser.h"

#include <QFile>
#include <QTextDocument>

#include "equation/help_tables.h"

namespace window {

QUrl HelpPage(THelpTopic topic) {
  // Stays so for Contents and for a value no case names.
  const char* page = "index.html";
  switch (topic) {
    case THelpTopic::Contents:
      break;
    case THelpTopic::MainWindow:
      page = "main.html";
      break;
    case THelpTopic::EquationWindow:
      page = "equation.html";
      break;
    case THelpTopic::PlotWindow:
      page = "plot.html";
      break;
    case THelpTopic::Formula:
      page = "formula.html";
      break;
    case THelpTopic::Methods:
      page = "methods.html";
      break;
    case THelpTopic::Analysis:
      page = "analysis.html";
      break;
    case THelpTopic::Example:
      page = "example.html";
      break;
  }
  return QUrl(QStringLiteral("qrc:/help/") + QString::fromLatin1(page));
}

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent) {
  // Links to pages of the help open here; others (none so far) in the
  // system's browser.
  setOpenExternalLinks(true);
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
  // Images, style sheets and other schemes go to the base class unfilled.
  if (type != QTextDocument::HtmlResource || name.scheme() != QStringLiteral("qrc")) {
    return QTextBrowser::loadResource(type, name);
  }
  QFile file(QLatin1Char(':') + name.path());
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  const QByteArray page = file.readAll();
  const std::string filled = equation::FillHelpPage(
      std::string_view(page.constData(), static_cast<std::size_t>(page.size())));
  return QString::fromUtf8(filled.data(), static_cast<qsizetype>(filled.size()));
}

}  // namespace window
