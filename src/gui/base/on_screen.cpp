/*
 * Keeps windows and menus within a screen's available area, which leaves out space such as the
 * taskbar. Without any screen, positions and widths pass through unchanged.
 */
#include "gui/base/on_screen.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace lorimund {

namespace {
const QScreen *screenFor(QPoint at, const QWidget *near)
{
    if (const QScreen *screen = QGuiApplication::screenAt(at))
        return screen;
    if (near && near->screen())
        return near->screen();
    return QGuiApplication::primaryScreen();
}
} // namespace

QPoint keptInside(QPoint at, QSize size, const QRect &room)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. In a room starting at 0 and 1000 wide, a window of 300 wanted at 900 moves to
    // 700; one of 1200 stands at 0.
    const int x = std::clamp(at.x(), room.left(), std::max(room.left(), room.left() + room.width() - size.width()));
    const int y = std::clamp(at.y(), room.top(), std::max(room.top(), room.top() + room.height() - size.height()));
    return {x, y};
}

QPoint keptOnScreen(QPoint at, QSize size, const QWidget *near)
{
    const QScreen *screen = screenFor(at, near);
    return screen ? keptInside(at, size, screen->availableGeometry()) : at;
}

int widthForTitle(const QString &title, const QWidget *near)
{
    // The window manager draws the title in about the application's font; the frame's
    // icon and buttons take about 130 pixels beside it.
    const int need = QFontMetrics(QApplication::font()).horizontalAdvance(title) + 130;
    const QScreen *screen = screenFor(near ? near->mapToGlobal(QPoint()) : QPoint(), near);
    return screen ? std::min(need, screen->availableGeometry().width()) : need;
}

} // namespace lorimund
