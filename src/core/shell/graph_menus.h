#pragma once

namespace lorimund {

class App;

// Wires the graph window's interaction to the other windows and gives the main window's
// items their actions: the display toggles, "Zoom sperren", the 1:1 items, the left
// button's mode (mng_move, mng_zoom) and "zurück zoomen" of the context menu.
void installGraphMenus(App &app);

} // namespace lorimund
