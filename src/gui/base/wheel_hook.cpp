/*
 * Puts one event filter on a whole widget tree and hands its wheel events to a single handler. The
 * hook is a child of root and is deleted with it.
 */
#include "gui/base/wheel_hook.h"

#include <QChildEvent>
#include <QWheelEvent>
#include <QWidget>

namespace lorimund {

WheelHook::WheelHook(QWidget *root, Handler handler) : QObject(root), handler_(std::move(handler))
{
    hook(root);
}

void WheelHook::hook(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        hook(child);
}

bool WheelHook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        handler_(wheel);
        wheel->accept();
        return true;
    }
    // The new child is hooked with its own children, and the event still goes on to its receiver.
    if (event->type() == QEvent::ChildAdded)
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            hook(child);
    return QObject::eventFilter(watched, event);
}

} // namespace lorimund
