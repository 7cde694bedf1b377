#pragma once

namespace lorimund {

class App;

// The main window's items of the lines and points windows: "G&eraden", "Punkte",
// "zusätzliche &Geraden sichtbar" and "zusätzliche &Punkte sichtbar".
void installOverlayMenus(App &app);

} // namespace lorimund
