#pragma once

#include "core/model/plot_change.h"

#include <QString>

#include <cstdint>

namespace lorimund {

class PlotModel;

// What the lines and points windows need from other windows.
struct OverlayPeers {
    virtual ~OverlayPeers() = default;
    // The entry interpreter over every formula, the lines' and points' texts included.
    virtual bool interpretAll() = 0;
    // The collection window takes the plot on screen into its current data and, with
    // "Daten bei Änderung sofort in Auswahl übernehmen" on, into the selected entry.
    virtual void entryChanged(const PlotChange &change) = 0;
    // Writes the settings file.
    virtual void saveini() = 0;
    virtual void redraw() = 0;
    // Redraws everything anew, the picture kept while parameters move included: for a
    // change the graph window cannot see in the plot model (sizes, default line type,
    // label offsets).
    virtual void refresh() = 0;
    // Rebuilds the row pens (flag 1) and the shared pens and fonts (flag 2).
    virtual void makepens(int flags) = 0;
    // The settings' colour-slot setter.
    virtual void setColourSlot(int slot, std::uint32_t colour) = 0;
};

// Whether a pixel coordinate can be handed to the drawing calls: finite and inside
// the 32-bit range.
bool fitsPixel(double v);

// Whether the evaluator-form text depends on the parameter of `slot`: the name stands
// alone in it (any case), or it calls a row's function whose term uses the name,
// directly or through the functions that one calls.
bool textUsesParam(const PlotModel &model, const QString &text, int slot);

} // namespace lorimund
