#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What a screen reader learns of the plot: TPlotView is one widget that
// paints both panels, so its accessible interface gives it two children of
// its own, the cobweb panel and the deviation panel, each a chart named by
// its title and placed where it is drawn.

// The accessibility factory for TPlotView (QAccessible::installFactory);
// nothing for any other class.
QAccessibleInterface* PlotAccessibleFactory(const QString& className, QObject* object);
