/*
 * Carries calls from one part of the program to the part that owns the operation. Callers know
 * only the peer interfaces; each method here reaches the target through app_ at the moment of the
 * call and keeps no pointer to it. Simple forwards make up the bulk, while a few methods add
 * something: the drawing calls supply the graph's draw context, parkop() converts coordinates, and
 * relayout() puts its work off to the event loop. The flag for that pending layout is the one
 * piece of state that changes here.
 */
#include "core/shell/window_peers.h"

#include "core/analysis/ergebnisse.h"
#include "core/analysis/wertetabelle.h"
#include "core/calc/minicalc.h"
#include "core/graph/asymptoten.h"
#include "core/params/animation.h"
#include "core/params/coupling.h"
#include "core/params/parameter_list.h"
#include "core/points/punkte.h"
#include "core/shell/app.h"
#include "core/base/menu_names.h"
#include "core/shell/mother.h"

#include <QMetaObject>

namespace lorimund {

para &AppWindowPeers::paraWindow(int slot)
{
    return app_.paraWindow(slot);
}

void AppWindowPeers::initSlider(int slot, const SliderSetup &setup)
{
    app_.paraWindow(slot).init(setup);
}

// Uses the init() without a setup, in contrast to initSlider(), which hands one over.
void AppWindowPeers::reinitSlider(int slot)
{
    app_.paraWindow(slot).init();
}

void AppWindowPeers::showSlider(int slot, bool shown)
{
    if (shown)
        app_.paraWindow(slot).show();
    else
        app_.paraWindow(slot).hide();
}

bool AppWindowPeers::sliderShown(int slot) const
{
    return app_.paraWindow(slot).window.visible;
}

bool AppWindowPeers::sliderClosedByUser(int slot) const
{
    return app_.paraWindow(slot).closedByUser();
}

void AppWindowPeers::forgetSliderClosed(int slot)
{
    app_.paraWindow(slot).forgetClosed();
}

int AppWindowPeers::sliderOwner(int slot) const
{
    return app_.paraWindow(slot).wer();
}

void AppWindowPeers::setSliderColour(int slot, std::uint32_t colour)
{
    app_.paraWindow(slot).setBackColor(colour);
}

// The value is set before the bounds, so setparb() runs with the new value in place. The interval
// window brings the value into the range before it calls this.
void AppWindowPeers::setSliderRange(int slot, double value, double min, double max)
{
    para &w = app_.paraWindow(slot);
    w.setWert(value);
    w.setparb(min, max);
}

int AppWindowPeers::sliderState(int slot) const
{
    return app_.paraWindow(slot).state();
}

// Takes the whole state word. A caller that means to change one bit reads sliderState() first and
// passes the other bits back, as interform::checkp() does for its bits 1, 2 and 4.
void AppWindowPeers::setSliderState(int slot, int bits)
{
    app_.paraWindow(slot).setState(bits);
}

void AppWindowPeers::redraw()
{
    app_.redraw();
}

void AppWindowPeers::entryChanged(const PlotChange &change)
{
    app_.entryChanged(change);
}

void AppWindowPeers::rescale()
{
    app_.rescale();
}

bool AppWindowPeers::interpretAll()
{
    return app_.interpretAll();
}

void AppWindowPeers::arrangeParamWindows()
{
    app_.arrangeParamWindows();
}

void AppWindowPeers::makepens(int flags)
{
    app_.makepens(flags);
}

// The width is in twips; interform divides it by the twips per pixel to get columns.
double AppWindowPeers::graphPicWidth() const
{
    return app_.graph().picWidth;
}

double AppWindowPeers::graphXRange() const
{
    return app_.graph().xRange;
}

// k is 0 for x, 1 for y and 2 for the curve parameter; other values are ignored. A mode below 1
// takes the formula boxes, unless the session is busy, and a higher one the number boxes.
void AppWindowPeers::vonenter(int k, int mode)
{
    app_.intervalWindow().vonenter(k, mode);
}

bool AppWindowPeers::switchTimer(int slot, bool on)
{
    return app_.animation().switchTimer(slot, on);
}

void AppWindowPeers::openTimerDialog(int slot, double left, double top)
{
    app_.openTimerDialog(slot, left, top);
}

double AppWindowPeers::graphPicHeight() const
{
    return app_.graph().picHeight;
}

void AppWindowPeers::setsteps()
{
    app_.graph().setsteps();
}

bool AppWindowPeers::usesParam(const QString &term, int slot)
{
    return app_.interpreter().usesParam(term, slot);
}

void AppWindowPeers::clrvb()
{
    app_.intervalWindow().clrvb();
}

void AppWindowPeers::makedtxt()
{
    app_.intervalWindow().makedtxt();
}

void AppWindowPeers::swvis()
{
    app_.mainWindow().swvis();
}

void AppWindowPeers::popchange(bool general, bool rowMenu, bool functionMenu)
{
    app_.mainWindow().popchange(general, rowMenu, functionMenu);
}

void AppWindowPeers::menuChanged()
{
    app_.mainWindow().menuChanged();
}

void AppWindowPeers::linesText2list()
{
    app_.linesWindow().text2list();
}

void AppWindowPeers::pointsMakeliste(const QString &text)
{
    app_.pointsWindow().makeliste(text);
}

void AppWindowPeers::setupAuxSlots()
{
    app_.setupAuxSlots();
}

void AppWindowPeers::termHeightChanged()
{
    app_.placeBelowTermEditor();
}

QString AppWindowPeers::checknames()
{
    return app_.termEditor().checknames();
}

// The colour carries the result: the error colour for a failure, the plain button face for
// anything else.
void AppWindowPeers::showTermStatus(const QString &text, bool failed)
{
    app_.termEditor().showerror(text, failed ? termform::kStatusErrorColour : termform::kButtonFace);
}

void AppWindowPeers::refpar()
{
    app_.paramList().refpar();
}

void AppWindowPeers::parseFormulas()
{
    app_.intervalWindow().parseFormulas();
}

void AppWindowPeers::docalc()
{
    app_.calculator().docalc();
}

void AppWindowPeers::valueChanged(int slot)
{
    app_.paramList().followValue(slot);
}

void AppWindowPeers::stopAllTimers()
{
    app_.animation().stopAll();
}

// Works out the nodes between which a row is drawn over x; checkdef2() does the like for rows that
// run over a curve parameter.
void AppWindowPeers::checkdef(int row)
{
    app_.intervalWindow().checkdef(row);
}

void AppWindowPeers::checkdef2(int row)
{
    app_.intervalWindow().checkdef2(row);
}

// Needs a current draw context: the pointer from drawDC() is dereferenced here, and likewise in
// drawpoints(), drawMarks() and drawAreas(). Call them only while the graph window is drawing.
void AppWindowPeers::interprete()
{
    app_.linesWindow().interprete(*app_.graph().drawDC(), app_.graph());
}

void AppWindowPeers::drawpoints()
{
    app_.pointsWindow().drawpoints(*app_.graph().drawDC(), app_.graph());
}

void AppWindowPeers::drawMarks()
{
    // The marks go onto the same draw context as the graphs. The value table comes after them and
    // is worked out only while it can be seen.
    app_.analysisResults().draw(*app_.graph().drawDC(), app_.graph());
    // The value table follows the parameters as the graphs do.
    if (app_.valueTable().window.visible)
        app_.valueTable().update();
}

void AppWindowPeers::drawAreas()
{
    app_.analysisResults().drawAreas(*app_.graph().drawDC(), app_.graph());
}

double AppWindowPeers::snapTrace(int row, double x, double radius)
{
    return app_.analysisResults().snap(row, x, radius);
}

// Returns copies of the positions, in the order of the result list, so the caller may keep them
// after the results change. Marks with a member other than 0 are left out; without a match the
// list is empty.
std::vector<CanvasPoint> AppWindowPeers::markedPoints()
{
    std::vector<CanvasPoint> out;
    for (const Ergebnisse::Mark &mark : app_.analysisResults().marks())
        if (mark.member == 0)
            out.push_back({mark.x, mark.y});
    return out;
}

bool AppWindowPeers::keepSamples(int row)
{
    return app_.analysisResults().wantsSamples(row);
}

bool AppWindowPeers::linesUse(int slot)
{
    return app_.linesWindow().usesParamSlot(slot);
}

bool AppWindowPeers::pointsUse(int slot)
{
    return app_.pointsWindow().usesParamSlot(slot);
}

// Does more than fill the boxes: it also brings the lower limits of the integral rows back into
// range, and does so even while the interval window is hidden.
void AppWindowPeers::updatex()
{
    app_.intervalWindow().updatex();
}

void AppWindowPeers::updatey()
{
    app_.intervalWindow().updatey();
}

void AppWindowPeers::updatet()
{
    app_.intervalWindow().updatet();
}

void AppWindowPeers::wert(int slot, double value)
{
    app_.paraWindow(slot).setWert(value);
}

void AppWindowPeers::setpar(int slot, double value)
{
    app_.paraWindow(slot).setpar(value);
}

void AppWindowPeers::relayout()
{
    // After the graph window changed its size: lay out again, the graph window staying
    // put. Not from inside the resize that asks: a size set while one is being delivered
    // is lost. One pending layout serves any number of resizes.
    if (relayoutPending_)
        return;
    relayoutPending_ = true;
    // The context object &app_ drops the queued call if the application object goes first. The
    // lambda also uses this object, which must therefore last as long as app_. Three resizes
    // before the event loop runs again lead to one dock(1).
    QMetaObject::invokeMethod(
        &app_,
        [this] {
            // Cleared before the layout, so that a resize caused by dock(1) can ask for another
            // one instead of being swallowed.
            relayoutPending_ = false;
            // Tested when the layout runs, not when it was asked for: if docking was switched off
            // in between, nothing moves.
            if (app_.mainWindow().menu.isChecked(QLatin1String(menu::mn_dock)))
                app_.dock(1);
        },
        Qt::QueuedConnection);
}

// Mode 1 fits the y range to the x range, mode 2 the x range to the y range.
void AppWindowPeers::einszueins(int mode)
{
    app_.intervalWindow().einszueins(mode);
}

void AppWindowPeers::showIntervals()
{
    app_.intervalWindow().showWindow();
}

// Runs the menu item's own action, so it behaves as if the item had been chosen, including the
// wrapper that records the command for undo. Without the item or an action nothing happens.
void AppWindowPeers::zoomOptions()
{
    if (const MenuItem *item = app_.mainWindow().menu.find(QLatin1String(menu::mn_zoomoptions)); item && item->action)
        item->action();
}

// Ends the frame zoom by moving the tick from zooming to moving. Both items are set before the one
// notice, so the menu is not shown with the two ticked.
void AppWindowPeers::frameZoomDone()
{
    mother &main = app_.mainWindow();
    main.popupMenu.setChecked(QLatin1String(menu::mng_zoom), false);
    main.popupMenu.setChecked(QLatin1String(menu::mng_move), true);
    main.menuChanged();
}

void AppWindowPeers::parkop(double x, double y, int mode)
{
    // The mouse position in the world: x / xmu + xMin, (picHeight - y) / ymu + yMin.
    const graphform &g = app_.graph();
    const PlotModel &m = app_.model();
    // Mouse y grows downwards and world y upwards, hence picHeight - y. With picHeight 6000, ymu
    // 600 and yMin -5, the top edge y = 0 gives 10 - 5 = 5 and the bottom edge y = 6000 gives -5.
    // Both scale factors must be non-zero, so the graph has to be scaled before.
    app_.coupling().couple(x / g.xmu + m.doc.xMin, (g.picHeight - y) / g.ymu + m.doc.yMin, mode);
}

bool AppWindowPeers::nudgePointLabel(int dx, int dy)
{
    // The label of the point selected in the visible points window; the points window
    // redraws itself, so the graph window has nothing to do.
    Punkte &points = app_.pointsWindow();
    // With the points window hidden the label stays where it is; the answer is false in either
    // case.
    if (points.window.visible)
        points.moveLabel(dx, dy);
    return false;
}

} // namespace lorimund
