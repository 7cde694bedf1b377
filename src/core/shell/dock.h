#pragma once

#include "core/base/window_limits.h"
#include "core/base/window_state.h"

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
    // The graph window is not sized by the user ("Graphenfenster individuell änderbar"
    // unchecked): it takes the whole room beside the term editor's column, so no gap is
    // left between them at any size of the main window.
    bool graphFillsRoom = false;
    // Height kept free at the bottom of the term editor's column for the parameter
    // windows arranged there.
    double paramRoom = 0;
    // The parameter list's least height as its view shows it.
    double paramListMinHeight = 0;
};

// Tiles graph window, term editor, parameter list and the collection windows over the
// main window's client area. keepgraph < 1 lets the graph window move to its edge.
// Returns false when nothing was laid out (graph hidden or main window minimised).
bool dock(DockWindows &w, int keepgraph);

// The term editor's height became termHeight (its top is the client area's top). When it
// reaches below the collection window's top, the collection window moves below it (not
// in its extended view, whose place is fixed), shortened to the client area but not
// below its smallest height; the description window then stands below the collection.
void collectionBelowTermEditor(WindowState &collection, WindowState &description, double termHeight,
                               double clientHeight, bool extendedView);

} // namespace lorimund
