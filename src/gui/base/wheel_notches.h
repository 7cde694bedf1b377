#pragma once

#include <QWheelEvent>

namespace lorimund {

// Turns wheel events into whole notches (120 eighths of a degree each): fine-grained
// wheels add up in rest until a notch is full. step(+1 away from the user, -1 towards
// the user, ctrl) is called once per notch. The event is accepted.
template <typename Step> void wheelNotches(QWheelEvent *event, int &rest, Step step)
{
    constexpr int notch = 120;
    event->accept();
    rest += event->angleDelta().y();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    while (rest >= notch) {
        rest -= notch;
        step(1, ctrl);
    }
    while (rest <= -notch) {
        rest += notch;
        step(-1, ctrl);
    }
}

} // namespace lorimund
