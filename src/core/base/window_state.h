#pragma once

#include <QString>

namespace lorimund {

// The outer state of a child window as its core class keeps it: geometry in twips
// relative to the main window's client area, visibility and caption. The view applies
// it and reports user moves and resizes back.
struct WindowState {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = false;
    bool minimized = false;
    QString caption;
    // Bumped whenever someone asks for the window to come to the front.
    int raiseCount = 0;
};

} // namespace lorimund
