#pragma once

#include <functional>

class QMdiArea;
class QMdiSubWindow;

namespace lorimund {

struct WindowState;

// What a small tool window's view keeps of its core state between refreshes.
struct SubWindowSeen {
    int raised = 0;      // the last raiseCount acted upon
    bool placed = false; // given its first place
};

// Shows or hides the sub-window as its state says, giving it its first place just before
// it is first shown, and brings it to the front when the state asks for it.
void applySubWindowState(QMdiSubWindow *window, QMdiArea &area, const WindowState &state, SubWindowSeen &seen,
                         const std::function<void()> &placeFirst);

} // namespace lorimund
