// A plot window module of another version than the program's: its metadata
// names an older interface. The program must refuse it from its metadata
// alone; were it loaded, it would end the process at once.

#include <QObject>
#include <QtPlugin>
#include <cstdio>
#include <cstdlib>

namespace {

struct TEndOnLoad {
  TEndOnLoad() {
    std::fputs("the module of another version was loaded\n", stderr);
    std::abort();
  }
};
const TEndOnLoad EndOnLoad;

}  // namespace

class TOtherVersionPlugin : public QObject {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "rootfinder.PlotWindowModule/0")
};

#include "other_version_module.moc"
