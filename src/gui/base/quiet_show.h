#pragma once

class QMdiSubWindow;

namespace lorimund {

// Shows or hides a child window the program itself opens or closes (a parameter
// window after an interpretation, the parameter list): shown, it stands in front but
// the window and the control the user types in keep the focus.
// A window held hidden (setHeldHidden) stays hidden here whatever its core asks.
void setVisibleKeepingFocus(QMdiSubWindow *window, bool visible);

// Holds a window off the screen for a while (the presentation mode) or lets it go.
void setHeldHidden(QMdiSubWindow *window, bool held);

} // namespace lorimund
