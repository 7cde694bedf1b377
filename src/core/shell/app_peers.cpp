#include "core/shell/app_peers.h"

#include "core/graph/graphform.h"
#include "core/shell/app.h"

#include "core/graph/asymptoten.h"
#include "core/points/punkte.h"
#include "core/shell/mother.h"
#include "core/terms/termform.h"

namespace lorimund {

namespace {

// The graph window's inner size, rebuilt from the controls it laid out for it.
std::pair<double, double> graphInner(const graphform &g)
{
    return {g.VScroll1.left + g.VScroll1.width + 20, g.Label1.top + g.Label1.height};
}

} // namespace

double AppSettingsPeers::termFontSize() const
{
    return app_.termEditor().fontSize;
}

void AppSettingsPeers::resizeTermRows(double size)
{
    app_.termEditor().resize(size, false);
}

double AppSettingsPeers::descriptionFontSize() const
{
    return app_.descriptionFontSize;
}

void AppSettingsPeers::setDescriptionFontSize(double size)
{
    app_.descriptionFontSize = size;
}

SettingsPeers::Placement AppSettingsPeers::placement() const
{
    const graphform &g = app_.graph();
    const auto [w, h] = graphInner(g);
    return {h, w, g.state.left, app_.termEditor().window.left};
}

void AppSettingsPeers::place(const Placement &p)
{
    graphform &g = app_.graph();
    const auto [w, h] = graphInner(g);
    const double frameW = g.state.width - w;
    const double frameH = g.state.height - h;
    g.move(p.graphLeft, g.state.top, p.graphInnerWidth + frameW, p.graphInnerHeight + frameH);
    termform &t = app_.termEditor();
    t.place(p.termLeft, t.window.top, t.window.width);
}

void AppSettingsPeers::applyAngleMode()
{
    app_.applyAngleMode();
}

void AppSettingsPeers::settingsApplied()
{
    app_.pointsWindow().showRadius();
    app_.mainWindow().menuChanged();
}

void AppSettingsPeers::makepens(int flags)
{
    app_.makepens(flags);
}

void AppSettingsPeers::colourChanged(int slot)
{
    if (slot < kRowCount)
        for (int row = 0; row < kRowCount; ++row)
            app_.termEditor().fcolBackColor[row] =
                app_.model().colourTable[std::size_t(app_.model().fn[std::size_t(row)].appearance.colourSlot)];
    if (slot == 14)
        app_.linesWindow().showStandardColour();
    emit app_.termEditor().changed();
}

} // namespace lorimund
