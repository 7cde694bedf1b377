/*
 * Carries the requests of the settings and of the collection window over to the other windows, the
 * model and the host. Both classes reach these through a reference to App, and most methods
 * forward a single call or copy a value. Only the placement of the graph and term windows keeps
 * state: a place given before the graph window is laid out waits in pending_, and a queued call
 * applies it once the window reports its size.
 */
#include "core/shell/app_peers.h"

#include "core/analysis/ergebnisse.h"
#include "core/analysis/wertetabelle.h"

#include "core/base/host.h"

#include "core/base/menu_names.h"
#include "core/collection/options_dialogs.h"
#include "core/graph/graphform.h"
#include "core/params/parameter_list.h"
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
    // The right and bottom edges of the controls give the size, so it means nothing before they
    // are laid out; callers ask laidOut() first. With VScroll1 at 7000 and 255 wide, the inner
    // width is 7275.
    return {g.VScroll1.left + g.VScroll1.width + 20, g.Label1.top + g.Label1.height};
}

// The graph window is on screen with its frame and controls laid out.
bool laidOut(const graphform &g)
{
    return g.state.visible && g.state.width > 0 && g.Label1.height > 0;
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
    return app_.collection().detail.fontSize;
}

void AppSettingsPeers::setDescriptionFontSize(double size)
{
    app_.collection().detail.fontSize = size;
    // Assigning the field tells no one, so the signal has to be sent by hand.
    emit app_.collection().changed();
}

// The lambda uses this object but the connection lasts as long as the graph window, so these peers
// must live as long as that window can still report a resize. App must already have its graph
// window here.
AppSettingsPeers::AppSettingsPeers(App &app) : app_(app)
{
    // Queued: the place is taken after the layout that made it possible has ended.
    QObject::connect(
        &app_.graph(), &graphform::surfaceResized, &app_.graph(), [this] { placePending(); }, Qt::QueuedConnection);
}

std::optional<SettingsPeers::Placement> AppSettingsPeers::placement() const
{
    // Not laid out yet: the place still to be taken is the place to keep; without one,
    // the window's size is not known yet.
    if (pending_ || !laidOut(app_.graph()))
        return pending_;
    const graphform &g = app_.graph();
    const auto [w, h] = graphInner(g);
    return Placement{h, w, g.state.left, app_.termEditor().window.left};
}

void AppSettingsPeers::place(const Placement &given)
{
    graphform &g = app_.graph();
    if (!laidOut(g)) {
        // Several places given before the layout are merged through with() into one, starting from
        // an empty Placement.
        pending_ = pending_.value_or(Placement{}).with(given);
        return;
    }
    const auto [w, h] = graphInner(g);
    termform &t = app_.termEditor();
    const Placement p = Placement{h, w, g.state.left, t.window.left}.with(given);
    // Placements hold inner sizes while move() takes outer ones, so the frame is measured first
    // and added back. An outer width of 7500 around an inner 7275 makes a frame of 225; an asked
    // inner width of 8000 then becomes 8225.
    const double frameW = g.state.width - w;
    const double frameH = g.state.height - h;
    g.move(p.graphLeft, g.state.top, p.graphInnerWidth + frameW, p.graphInnerHeight + frameH);
    t.place(p.termLeft, t.window.top, t.window.width);
}

void AppSettingsPeers::placePending()
{
    if (!pending_ || !laidOut(app_.graph()))
        return;
    const Placement p = *pending_;
    // Cleared before place() because moving the graph window can report a new size; that later
    // call then finds nothing pending and returns. placement() also answers with the stored place
    // for as long as one is set.
    pending_.reset();
    place(p);
    if (app_.mainWindow().menu.isChecked(QLatin1String(menu::mn_dock)))
        app_.dock(1);
}

void AppSettingsPeers::applyAngleMode()
{
    app_.applyAngleMode();
}

void AppSettingsPeers::settingsApplied()
{
    app_.pointsWindow().showRadius();
    app_.generalSettings().setdef();
    app_.mainWindow().menuChanged();
}

void AppSettingsPeers::makepens(int flags)
{
    app_.makepens(flags);
}

void AppSettingsPeers::colourChanged(int slot)
{
    // Each background is looked up through the row's own colour slot, so all rows are renewed:
    // when rows 0 and 3 both use slot 2, a change of slot 2 reaches both.
    if (slot < kRowCount)
        for (int row = 0; row < kRowCount; ++row)
            app_.termEditor().fcolBackColor[row] =
                app_.model().doc.colourTable[std::size_t(app_.model().doc.fn[std::size_t(row)].appearance.colourSlot)];
    if (slot == 14)
        app_.linesWindow().showStandardColour();
    emit app_.termEditor().changed();
}

void AppSettingsPeers::showWriteFailure(const QString &message)
{
    app_.host().messageBox(message, QString(), Host::Icon::Exclamation, Host::Buttons::Ok);
}

} // namespace lorimund

#include "core/graph/asymptoten.h"
#include "core/model/integral.h"
#include "core/model/interpreter.h"
#include "core/params/para.h"
#include "core/points/punkte.h"
#include "core/terms/interform.h"

namespace lorimund {

QString AppSammlungPeers::rangeFormula(int axis, bool upper) const
{
    const interform &w = app_.intervalWindow();
    return upper ? w.bis[std::size_t(axis)] : w.von[std::size_t(axis)];
}

void AppSammlungPeers::setRangeFormulas(int axis, const QString &lower, const QString &upper)
{
    interform &w = app_.intervalWindow();
    w.von[std::size_t(axis)] = lower;
    w.bis[std::size_t(axis)] = upper;
}

void AppSammlungPeers::applyRange(int axis, const QString &lower, const QString &upper)
{
    interform &w = app_.intervalWindow();
    w.nvon[std::size_t(axis)] = lower;
    w.nbis[std::size_t(axis)] = upper;
    // Runs after both ends are written, so the axis is not entered with one new and one old end.
    w.vonenter(axis, 1);
}

void AppSammlungPeers::makedtxt()
{
    app_.intervalWindow().makedtxt();
}

void AppSammlungPeers::clrvb()
{
    app_.intervalWindow().clrvb();
}

void AppSammlungPeers::initTermEditor(int n)
{
    app_.termEditor().init(n);
}

int AppSammlungPeers::couplingMode(int slot) const
{
    return app_.paraWindow(slot).mk();
}

void AppSammlungPeers::setCouplingMode(int slot, int mode)
{
    app_.paraWindow(slot).setMk(mode);
}

int AppSammlungPeers::ownerRow(int slot) const
{
    return app_.paraWindow(slot).wer();
}

void AppSammlungPeers::setParamValue(int slot, double value)
{
    app_.paraWindow(slot).setpar(value);
}

void AppSammlungPeers::setParamRange(int slot, double lower, double upper)
{
    app_.paraWindow(slot).setparb(lower, upper);
}

void AppSammlungPeers::refreshParamWindows()
{
    if (app_.mainWindow().menu.isChecked(QLatin1String(menu::mn_pardock)))
        app_.arrangeParamWindows();
    // A shown parameter list lists the entry just drawn, with its couplings and family parameter.
    if (app_.mainWindow().menu.isChecked(QLatin1String(menu::mn_spal)))
        app_.paramList().refpar();
}

void AppSammlungPeers::showNewParamWindows(const QString &before)
{
    PlotModel &m = app_.model();
    bool shown = false;
    for (int slot = kFirstFamilySlot; slot <= kLastSlot; ++slot) {
        const ParamVariable &v = m.derived.params[std::size_t(slot)];
        // The text must hold each known parameter as a colon, the name and a comma. The delimiters
        // keep similar names apart: with before as ":ab," a parameter a is searched as ":a,", is
        // not found and counts as new.
        if (!v.inUse() || before.contains(QLatin1Char(':') + v.paramName + QLatin1Char(',')))
            continue;
        app_.paraWindow(slot).show();
        shown = true;
    }
    // Once after the loop, so the windows are arranged a single time however many were opened.
    if (shown)
        refreshParamWindows();
}

void AppSammlungPeers::showPlotParamWindows()
{
    app_.showPlotSliders();
}

QString AppSammlungPeers::linesText()
{
    // The model holds the text: readlist() has to come before the read, and in setLinesText() the
    // write before text2list().
    app_.linesWindow().readlist();
    return app_.model().doc.linesSource;
}

void AppSammlungPeers::setLinesText(const QString &text)
{
    app_.model().doc.linesSource = text;
    app_.linesWindow().text2list();
}

void AppSammlungPeers::takeLines()
{
    app_.linesWindow().takeit();
}

QString AppSammlungPeers::analysisText() const
{
    return app_.analysisResults().entryText(app_.valueTable());
}

void AppSammlungPeers::setAnalysisText(const QString &text)
{
    app_.analysisResults().setEntryText(text, app_.valueTable());
}

QString AppSammlungPeers::pointsText() const
{
    return app_.pointsWindow().getliste();
}

void AppSammlungPeers::setPointsText(const QString &text)
{
    app_.pointsWindow().makeliste(text);
}

void AppSammlungPeers::rebuildPoints()
{
    app_.pointsWindow().makeplist();
}

void AppSammlungPeers::markFamilyRows()
{
    app_.interpreter().markFamilyRows();
}

void AppSammlungPeers::setupIntegrals()
{
    app_.setupAuxSlots();
}

void AppSammlungPeers::makepens(int flags)
{
    app_.makepens(flags);
}

void AppSammlungPeers::redraw()
{
    app_.redraw();
}

void AppSammlungPeers::menuChanged()
{
    app_.mainWindow().menuChanged();
}

} // namespace lorimund
