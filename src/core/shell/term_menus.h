#pragma once

namespace lorimund {

class App;

// Gives the main window's items of the term editor and the interval window their
// actions: "Funktions&terme", "&Intervalle", "Standardbereich verwenden", "Alle Einträge
// löschen", "automatische Erkennung von &Integralfunktionen", and the row items of the
// function context menu mn_pop1 (7 to 24).
void installTermMenus(App &app);

} // namespace lorimund
