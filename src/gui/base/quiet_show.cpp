/*
 * Shows MDI sub-windows without taking the focus from the user; the hold is kept as a dynamic
 * property on the window itself.
 */
#include "gui/base/quiet_show.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace lorimund {

namespace {
constexpr char kHeldHidden[] = "lorimundHeldHidden";
} // namespace

void setHeldHidden(QMdiSubWindow *window, bool held)
{
    window->setProperty(kHeldHidden, held);
}

void setVisibleKeepingFocus(QMdiSubWindow *window, bool visible)
{
    if (visible && window->property(kHeldHidden).toBool())
        return;
    if (!visible) {
        window->setVisible(false);
        return;
    }
    QMdiArea *area = window->mdiArea();
    // Noted before showing, since showing can activate the new window. QPointer turns null if
    // either object is deleted meanwhile.
    QPointer<QMdiSubWindow> active = area ? area->activeSubWindow() : nullptr;
    QPointer<QWidget> focus = QApplication::focusWidget();
    window->setVisible(true);
    if (area && active && active != window) {
        area->setActiveSubWindow(active);
        if (focus)
            focus->setFocus();
    }
    window->raise(); // in front, though not active
}

} // namespace lorimund
