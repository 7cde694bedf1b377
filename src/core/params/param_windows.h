#pragma once

#include <optional>

namespace lorimund {

class Interpreter;
class PlotModel;
struct ParaWindows;

// Which parameter windows are on screen and where. The application object offers these
// as arrangeParamWindows(), showParamWindows(), showRowParams() and raiseParamWindows().

// Column arrangement of the visible in-use windows, slot 60 first, from the bottom of
// the main window's inner area upwards; a full column continues 300 twips further right.
// graphRight is the right edge of the graph window when that window is visible.
void arrangeParamColumns(const PlotModel &model, ParaWindows &windows, double innerWidth, double innerHeight,
                         std::optional<double> graphRight);

// Shows every in-use family-parameter window (slots 26..60).
void showFamilyParamWindows(const PlotModel &model, ParaWindows &windows);

// Shows the windows of the parameters that row's function, the functions it calls and
// its drawing interval depend on; with onlyThese every other window is hidden first.
void showParamWindowsOfRow(const PlotModel &model, ParaWindows &windows, Interpreter &interpreter, int row,
                           bool onlyThese);

// Brings the visible in-use windows to the front so that the lowest slots end on top.
void raiseVisibleParamWindows(const PlotModel &model, ParaWindows &windows);

} // namespace lorimund
