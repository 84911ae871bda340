#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace window {

// Where a window opens beside the window that owns it: centred on the
// owner, as the platforms place a window with a parent, then moved, and made
// smaller where it is larger, so that its frame lies wholly within the part
// of the owner's screen that windows may take (the screen less its task
// bars). The rectangles are frames, in screen coordinates.
[[nodiscard]] QRect FrameBesideOwner(const QRect& ownerFrame, QSize frame, const QRect& available);

// Places a window that has not been shown yet so beside its owner, which
// is shown: the window's frame is taken to be as wide as the owner's (a
// window's frame is known only once it is shown). The window may end up
// smaller, never below its minimum size.
void PlaceBesideOwner(QWidget& window, const QWidget& owner);

}  // namespace window
