#pragma once

namespace lorimund {

// The keys the windows' handlers take. The views translate their toolkit's keys into
// these once (gui/base/input_codes.h); core knows no other key codes. A key that no
// handler takes is None.
enum class Key {
    None,
    Enter, // Return and the keypad's Enter
    Escape,
    Backspace,
    Insert,
    Delete,
    Left,
    Up,
    Right,
    Down,
    PageUp,
    PageDown,
    Modifier, // Shift, Ctrl, Alt, AltGr or Meta on its own
    Plus,     // on the main keys and on the keypad
    Minus,
    Keypad2, // digits of the keypad only
    Keypad4,
    Keypad6,
    Keypad8,
    X,
    Y,
    Z,
};

} // namespace lorimund
