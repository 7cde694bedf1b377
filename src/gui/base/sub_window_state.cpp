/*
 * Brings an MDI sub-window in line with its core state, using seen to tell what was already done.
 */
#include "gui/base/sub_window_state.h"

#include "core/base/window_state.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace lorimund {

void applySubWindowState(QMdiSubWindow *window, QMdiArea &area, const WindowState &state, SubWindowSeen &seen,
                         const std::function<void()> &placeFirst)
{
    if (state.visible != window->isVisible()) {
        if (state.visible) {
            if (!seen.placed) {
                seen.placed = true;
                placeFirst();
            }
            window->show();
        } else {
            window->hide();
        }
    }
    // raiseCount is compared, not reset, so an unchanged state does not raise the window again,
    // and several requests between two refreshes raise it once.
    if (seen.raised != state.raiseCount) {
        seen.raised = state.raiseCount;
        area.setActiveSubWindow(window);
        window->raise();
    }
}

} // namespace lorimund
