#pragma once

class QMdiSubWindow;

namespace lorimund {

// Shows or hides a child window the program itself opens or closes (a parameter
// window after an interpretation, the parameter list): shown, it stands in front but
// the window and the control the user types in keep the focus.
void setVisibleKeepingFocus(QMdiSubWindow *window, bool visible);

} // namespace lorimund
