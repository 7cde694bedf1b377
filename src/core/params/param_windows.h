#pragma once

#include <optional>

namespace lorimund {

class App;

// Which parameter windows are on screen and where. The application object offers these
// as arrangeParamWindows(), showParamWindows(), showRowParams() and raiseParamWindows().

// Column arrangement of the visible in-use windows, slot 60 first, from the bottom of
// the main window's inner area upwards; a full column continues 300 twips further right.
// graphRight is the right edge of the graph window when that window is visible.
void arrangeParamColumns(App &app, double innerWidth, double innerHeight, std::optional<double> graphRight);

// Shows every in-use family-parameter window (slots 26..60), arranges them when
// "Parameterfenster anordnen" is checked and brings them to the front.
void showFamilyParamWindows(App &app);

// Shows the windows of the parameters that row's function, the functions it calls and
// its drawing interval depend on; with onlyThese every other window is hidden first.
void showParamWindowsOfRow(App &app, int row, bool onlyThese);

// Brings the visible in-use windows to the front so that the lowest slots end on top.
void raiseVisibleParamWindows(App &app);

} // namespace lorimund
