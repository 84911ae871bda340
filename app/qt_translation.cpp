#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtGlobal>

namespace app {

void InstallQtTranslation(QCoreApplication& application) {
  // The resource is stored uncompressed, so the translator reads it in place
  // and start-up copies nothing.
  auto* translator = new QTranslator(&application);
  if (!translator->load(QStringLiteral(":/translations/qtbase_ru.qm"))) {
    qWarning("The built-in translation of Qt's texts did not load; they stay in English.");
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
}

}  // namespace app
