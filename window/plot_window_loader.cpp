#include "window/plot_window_loader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

namespace window {

namespace {

// A program linked with a static Qt holds the module linked in, as a static
// plugin: there must be one Qt in the process.
TPlotWindowModule* FindStaticModule() {
  const QVector<QStaticPlugin> plugins = QPluginLoader::staticPlugins();
  for (const QStaticPlugin& plugin : plugins) {
    if (plugin.metaData().value(QStringLiteral("IID")).toString() ==
        QLatin1String(ROOTFINDER_PLOT_WINDOW_MODULE_IID)) {
      return qobject_cast<TPlotWindowModule*>(plugin.instance());
    }
  }
  return nullptr;
}

}  // namespace

TPlotModuleLoad LoadPlotWindowModule(const QString& file) {
  if (TPlotWindowModule* linkedIn = FindStaticModule()) {
    return {linkedIn, {}};
  }
  if (!QFileInfo(file).isFile()) {
    return {nullptr, "модуль не найден"};
  }
  QPluginLoader loader(file);
  // The IID is read from the file's metadata without loading it, so a module
  // of another version never runs any of its code here.
  const QString iid = loader.metaData().value(QStringLiteral("IID")).toString();
  if (!iid.isEmpty() && iid != QLatin1String(ROOTFINDER_PLOT_WINDOW_MODULE_IID)) {
    return {nullptr,
            ("модуль другой версии (" + iid + ", нужен " ROOTFINDER_PLOT_WINDOW_MODULE_IID ")")
                .toStdString()};
  }
  QObject* instance = loader.instance();
  if (instance == nullptr) {
    return {nullptr, loader.errorString().toStdString()};
  }
  auto* module = qobject_cast<TPlotWindowModule*>(instance);
  if (module == nullptr) {
    return {nullptr, "модуль другой версии (" + iid.toStdString() + ")"};
  }
  return {module, {}};
}

QString DefaultPlotModuleFile() {
  return QCoreApplication::applicationDirPath() +
         QStringLiteral("/" ROOTFINDER_PLOT_MODULE_DIR "/") +
         QString::fromLatin1(PlotWindowModuleFileName);
}

}  // namespace window
