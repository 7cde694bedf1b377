#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace lorimund {

// The top-left corner for a window or menu of this size that is to stand at `at`: moved
// as little as needed for the whole of it to lie inside room (a screen's available area);
// one larger than room keeps room's top-left corner.
QPoint keptInside(QPoint at, QSize size, const QRect &room);

// The same for the available area of the screen at `at` (global coordinates), else of
// near's screen.
QPoint keptOnScreen(QPoint at, QSize size, const QWidget *near);

// The width a top-level dialog needs for its title to show whole beside the frame's
// buttons, at most the available width of near's screen.
int widthForTitle(const QString &title, const QWidget *near);

} // namespace lorimund
