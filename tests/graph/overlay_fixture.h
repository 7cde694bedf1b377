#pragma once

#include "core/graph/overlay.h"
#include "graph/graph_fixture.h"

#include <QCoreApplication>

namespace lorimund::testing {

// Peers of the lines and points windows that count what they were asked to do.
struct CountingPeers : OverlayPeers {
    int interpreted = 0, entries = 0, saved = 0, redraws = 0, refreshes = 0, pens = 0;
    std::function<void()> onRedraw, onRefresh;
    bool interpretAll() override
    {
        ++interpreted;
        return true;
    }
    void entryChanged(const PlotChange &) override { ++entries; }
    void saveini() override { ++saved; }
    void redraw() override
    {
        ++redraws;
        if (onRedraw)
            onRedraw();
    }
    void refresh() override
    {
        ++refreshes;
        if (onRefresh)
            onRefresh();
    }
    void makepens(int) override { ++pens; }
    void setColourSlot(int slot, std::uint32_t colour) override { colourSlots.emplace_back(slot, colour); }
    std::vector<std::pair<int, std::uint32_t>> colourSlots;
};

// Lets the messages that wait for the end of a redraw come up.
inline void runPosted()
{
    QCoreApplication::processEvents();
}

} // namespace lorimund::testing
