/*
 * Presents the plot to assistive technology as a chart that holds one child chart per panel. The
 * factory makes the plot's interface, which creates a panel's interface when it is first asked
 * for, registers it with Qt's cache and keeps only its id, so later requests reach the same
 * object. Panel interfaces hold a guarded pointer to the plot and work out title and rectangle at
 * each query, so a changed layout needs no notification here.
 */
#include "window/PlotAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <array>

#include "window/PlotView.h"

namespace {

// One panel: no object of its own, so it asks the plot for its title and
// place every time.
class TPlotPanelAccessible final : public QAccessibleInterface {
 public:
  TPlotPanelAccessible(TPlotView* plot, int panel) : Plot_(plot), Panel_(panel) {}

  [[nodiscard]] bool isValid() const override { return !Plot_.isNull(); }
  [[nodiscard]] QObject* object() const override { return nullptr; }
  // The native window belongs to the top-level widget, not to the plot; the handle is null until
  // that widget has one.
  [[nodiscard]] QWindow* window() const override {
    return Plot_ ? Plot_->window()->windowHandle() : nullptr;
  }
  [[nodiscard]] QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(Plot_.data());
  }
  [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  [[nodiscard]] int childCount() const override { return 0; }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override {
    return -1;
  }
  [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override {
    return nullptr;
  }
  [[nodiscard]] QAccessibleInterface* focusChild() const override { return nullptr; }
  [[nodiscard]] QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name && Plot_ ? Plot_->PanelTitle(Panel_) : QString();
  }
  void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
  [[nodiscard]] QRect rect() const override {
    if (!Plot_) {
      return {};
    }
    // QCustomPlot's layout may reach a pixel past the widget's edge.
    const QRect local = Plot_->PanelRect(Panel_).intersected(Plot_->rect());
    // Qt expects screen coordinates. Mapping moves the corner only, so the clipped size is passed
    // on unchanged.
    return {Plot_->mapToGlobal(local.topLeft()), local.size()};
  }
  [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Chart; }
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !Plot_ || !Plot_->isVisible();
    return state;
  }

 private:
  QPointer<TPlotView> Plot_;
  int Panel_;
};

// The plot itself: a chart whose children are its panels, left to right.
// The panels' interfaces are registered with Qt's cache and removed with the
// plot's own interface.
class TPlotAccessible final : public QAccessibleWidget {
 public:
  explicit TPlotAccessible(TPlotView* plot) : QAccessibleWidget(plot, QAccessible::Chart) {}
  ~TPlotAccessible() override {
    for (const QAccessible::Id id : Panels_) {
      if (id != 0) {
        QAccessible::deleteAccessibleInterface(id);
      }
    }
  }
  // A copy would hold the same ids, and both destructors would delete the same interfaces.
  TPlotAccessible(const TPlotAccessible&) = delete;
  TPlotAccessible& operator=(const TPlotAccessible&) = delete;

  [[nodiscard]] int childCount() const override { return TPlotView::PanelCount; }
  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= TPlotView::PanelCount) {
      return nullptr;
    }
    // A reference into the mutable array, so the id assigned below is remembered although the
    // method is const. Zero marks a panel not asked for yet.
    QAccessible::Id& id = Panels_[static_cast<std::size_t>(index)];
    if (id == 0) {
      id = QAccessible::registerAccessibleInterface(
          new TPlotPanelAccessible(static_cast<TPlotView*>(widget()), index));
    }
    return QAccessible::accessibleInterface(id);
  }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    for (int index = 0; index < TPlotView::PanelCount; ++index) {
      // The id is tested first because child() would otherwise create and register an interface
      // merely to compare it.
      if (Panels_[static_cast<std::size_t>(index)] != 0 && this->child(index) == child) {
        return index;
      }
    }
    return -1;
  }
  [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
    for (int index = 0; index < TPlotView::PanelCount; ++index) {
      QAccessibleInterface* panel = child(index);
      // Both sides are in screen coordinates. The index is in range, so child() has made the panel
      // if needed.
      if (panel->rect().contains(x, y)) {
        return panel;
      }
    }
    return nullptr;
  }

 private:
  mutable std::array<QAccessible::Id, TPlotView::PanelCount> Panels_{};
};

}  // namespace

QAccessibleInterface* PlotAccessibleFactory(const QString& className, QObject* object) {
  // Qt offers the class names along an object's inheritance chain, and the match on the name is
  // what justifies the cast below.
  if (className == QLatin1String("TPlotView") && object != nullptr && object->isWidgetType()) {
    return new TPlotAccessible(static_cast<TPlotView*>(object));
  }
  return nullptr;
}
