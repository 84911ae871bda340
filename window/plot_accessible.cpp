/*
 * Presents one painted widget to assistive technology as a chart with a child chart for each
 * panel. NewChartAccessible makes the widget's interface, whose child() creates a panel's
 * interface the first time that index is asked for and afterwards finds it by its stored id. A
 * panel refers back to the widget for its parent, window, visibility and place, so the tree holds
 * no copies that could go stale.
 */
#include "window/plot_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace window {

namespace {

// One panel: no object of its own, so it asks the chart for its title and
// place every time.
class TPanelAccessible final : public QAccessibleInterface {
 public:
  TPanelAccessible(QWidget& chart, const TChartPanels& panels, int panel)
      : Chart_(&chart), Panels_(&panels), Panel_(panel) {}

  [[nodiscard]] bool isValid() const override { return !Chart_.isNull(); }
  [[nodiscard]] QObject* object() const override { return nullptr; }
  [[nodiscard]] QWindow* window() const override {
    return Chart_ ? Chart_->window()->windowHandle() : nullptr;
  }
  [[nodiscard]] QAccessibleInterface* parent() const override {
    // Qt finds the chart's interface by its widget, so a panel needs no pointer to it.
    return QAccessible::queryAccessibleInterface(Chart_.data());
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
    // Chart_ is tested before Panels_ is used; kinds other than Name read as empty.
    return kind == QAccessible::Name && Chart_ ? Panels_->PanelTitle(Panel_) : QString();
  }
  void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
  [[nodiscard]] QRect rect() const override {
    if (!Chart_) {
      return {};
    }
    // QCustomPlot's layout may reach a pixel past the widget's edge.
    const QRect local = Panels_->PanelRect(Panel_).intersected(Chart_->rect());
    // Screen coordinates: in a chart 600 wide, a panel at x 300 and 301 wide is reported 300 wide.
    return {Chart_->mapToGlobal(local.topLeft()), local.size()};
  }
  [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Chart; }
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !Chart_ || !Chart_->isVisible();
    return state;
  }

 private:
  // The panels are the chart's own: they are asked only while it lives.
  QPointer<QWidget> Chart_;
  const TChartPanels* Panels_;
  int Panel_;
};

// The chart itself, whose children are its panels, left to right. The
// panels' interfaces are registered with Qt's cache and removed with the
// chart's own interface.
class TChartAccessible final : public QAccessibleWidget {
 public:
  // The number of panels is fixed here; an id of 0 marks a panel not asked for yet.
  TChartAccessible(QWidget& chart, const TChartPanels& panels)
      : QAccessibleWidget(&chart, QAccessible::Chart),
        Panels_(panels),
        PanelIds_(static_cast<std::size_t>(panels.PanelCount()), 0) {}
  ~TChartAccessible() override {
    for (const QAccessible::Id id : PanelIds_) {
      if (id != 0) {
        // Deletes the panel's interface too, as the cache owns it. Only ids are used here, not the
        // widget.
        QAccessible::deleteAccessibleInterface(id);
      }
    }
  }
  TChartAccessible(const TChartAccessible&) = delete;
  TChartAccessible& operator=(const TChartAccessible&) = delete;

  [[nodiscard]] int childCount() const override { return static_cast<int>(PanelIds_.size()); }
  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) {
      return nullptr;
    }
    // A reference, so that the new id is kept in PanelIds_ and the next call registers nothing.
    QAccessible::Id& id = PanelIds_[static_cast<std::size_t>(index)];
    if (id == 0) {
      id =
          QAccessible::registerAccessibleInterface(new TPanelAccessible(*widget(), Panels_, index));
    }
    return QAccessible::accessibleInterface(id);
  }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    for (int index = 0; index < childCount(); ++index) {
      // The id is tested first, so that searching creates no panels: one never created cannot be
      // the child sought.
      if (PanelIds_[static_cast<std::size_t>(index)] != 0 && this->child(index) == child) {
        return index;
      }
    }
    return -1;
  }
  [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
    for (int index = 0; index < childCount(); ++index) {
      QAccessibleInterface* panel = child(index);
      // Both sides are in screen coordinates; where panels overlap, the lowest index wins.
      if (panel->rect().contains(x, y)) {
        return panel;
      }
    }
    return nullptr;
  }

 private:
  const TChartPanels& Panels_;
  // Mutable because child(), const in Qt's interface, fills it in on demand.
  mutable std::vector<QAccessible::Id> PanelIds_;
};

}  // namespace

QAccessibleInterface* NewChartAccessible(QWidget& chart, const TChartPanels& panels) {
  return new TChartAccessible(chart, panels);
}

}  // namespace window
