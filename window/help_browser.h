#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <QVariant>

#include "window/services.h"

namespace window {

// The page of the help about a topic, in the program's resources
// ("qrc:/help/main.html").
QUrl HelpPage(THelpTopic topic);

// The help's browser: it reads the pages from the program's resources, with
// the tables the program itself reads (the formula's names, the methods)
// written into them where a page marks them (equation/help_tables.h).
class THelpBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  explicit THelpBrowser(QWidget* parent = nullptr);

  QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace window
