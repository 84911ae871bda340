#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QPushButton>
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

// Binds a button to the window's action of that object name: the button
// triggers it and reads "Таблица  Ctrl+T" (the action's first word, then
// its key, as the system writes keys). A name the window has no action of
// leaves the button hidden.
inline void BindButtonToAction(QWidget& window, QPushButton& button, const char* name) {
  auto* action = window.findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  if (action == nullptr) {
    button.hide();
    return;
  }
  const QString word = action->text().section(u' ', 0, 0);
  button.setText(word + QStringLiteral("  ") +
                 action->shortcut().toString(QKeySequence::NativeText));
  button.setAccessibleName(action->text());
  QObject::connect(&button, &QPushButton::clicked, action, &QAction::trigger);
}

}  // namespace window
