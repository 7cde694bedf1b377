#pragma once

#include "core/base/keys.h"

#include <Qt>

namespace lorimund {

// The platform's mouse-button numbers the windows' handlers take: 1 left, 2 right,
// 4 middle; of one button or of the buttons held.
inline int mouseButtonCode(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

// The shift bits the windows' handlers take: 1 Shift, 2 Ctrl, 4 Alt.
inline int shiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// The key of a Qt key code as the windows' handlers take it; None for any other key.
inline Key coreKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Enter;
    case Qt::Key_Escape:
        return Key::Escape;
    case Qt::Key_Backspace:
        return Key::Backspace;
    case Qt::Key_Insert:
        return Key::Insert;
    case Qt::Key_Delete:
        return Key::Delete;
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_PageUp:
        return Key::PageUp;
    case Qt::Key_PageDown:
        return Key::PageDown;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return Key::Modifier;
    case Qt::Key_Plus:
        return Key::Plus;
    case Qt::Key_Minus:
        return Key::Minus;
    case Qt::Key_2:
        return keypad ? Key::Keypad2 : Key::None;
    case Qt::Key_4:
        return keypad ? Key::Keypad4 : Key::None;
    case Qt::Key_6:
        return keypad ? Key::Keypad6 : Key::None;
    case Qt::Key_8:
        return keypad ? Key::Keypad8 : Key::None;
    case Qt::Key_X:
        return Key::X;
    case Qt::Key_Y:
        return Key::Y;
    case Qt::Key_Z:
        return Key::Z;
    default:
        return Key::None;
    }
}

} // namespace lorimund
