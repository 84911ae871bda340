/*
 * Computes a frame rectangle that fits the screen, then applies it to a widget, converting between
 * the client size that Qt resizes and the frame size that must fit.
 */
#include "window/window_placement.h"

#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace window {

QRect FrameBesideOwner(const QRect& ownerFrame, QSize frame, const QRect& available) {
  // Cutting the size first lets the later left and top moves keep the right and bottom edges
  // inside.
  QRect placed(QPoint(0, 0), frame.boundedTo(available.size()));
  placed.moveCenter(ownerFrame.center());
  // Left and top last, so that a window the screen cannot hold keeps its
  // title bar on the screen.
  placed.moveRight(std::min(placed.right(), available.right()));
  // With available x 0 to 1919, a 400-wide frame centred to span 1600 to 1999 moves to 1520 to
  // 1919.
  placed.moveBottom(std::min(placed.bottom(), available.bottom()));
  placed.moveLeft(std::max(placed.left(), available.left()));
  placed.moveTop(std::max(placed.top(), available.top()));
  return placed;
}

void PlaceBesideOwner(QWidget& window, const QWidget& owner) {
  const QRect ownerFrame = owner.frameGeometry();
  const QRect ownerClient = owner.geometry();
  // QRect's right() is left + width - 1 for both rectangles, so the differences are exact margins.
  const QMargins frameMargins(
      ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
      ownerFrame.right() - ownerClient.right(), ownerFrame.bottom() - ownerClient.bottom());
  const QScreen* screen = owner.screen();
  if (screen == nullptr) {
    return;
  }
  const QSize marginsSize(frameMargins.left() + frameMargins.right(),
                          frameMargins.top() + frameMargins.bottom());
  const QRect frame =
      FrameBesideOwner(ownerFrame, window.size() + marginsSize, screen->availableGeometry());
  // Only a frame cut to the screen needs a resize, which takes the size without margins.
  if (frame.size() != window.size() + marginsSize) {
    window.resize(frame.size() - marginsSize);
  }
  // A window's position is its frame's.
  window.move(frame.topLeft());
}

}  // namespace window
