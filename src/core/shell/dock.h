#pragma once

#include "core/shell/window_state.h"

namespace lorimund {

// The windows that the docked layout places; a missing one is null. Lengths in twips.
struct DockWindows {
    double clientWidth = 0; // the main window's inner size
    double clientHeight = 0;
    bool mainMinimized = false;
    bool maximizeGraphHeight = false; // "Graphfenster-Höhe maximieren"
    WindowState *graph = nullptr;
    WindowState *terms = nullptr;
    WindowState *paramList = nullptr;
    WindowState *collection = nullptr;
    WindowState *description = nullptr;
};

inline constexpr double kMinDockedTermWidth = 3050;

// Tiles graph window, term editor, parameter list and the collection windows over the
// main window's client area. keepgraph < 1 lets the graph window move to its edge.
// Returns false when nothing was laid out (graph hidden or main window minimised).
bool dock(DockWindows &w, int keepgraph);

} // namespace lorimund
