#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

namespace window {

// Adds an action to a window, which owns it: its object name (tests and
// menus find it by that), its text, its keys, which work anywhere in the
// window, and what triggering it does. Header-only: the main window's
// library and the plot window module both use it.
inline QAction* AddWindowAction(QWidget& window, const char* name, const QString& text,
                                const QList<QKeySequence>& keys, std::function<void()> triggered) {
  auto* action = new QAction(text, &window);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  window.addAction(action);
  QObject::connect(action, &QAction::triggered, &window, std::move(triggered));
  return action;
}

}  // namespace window
