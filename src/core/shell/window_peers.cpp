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

para &WindowPeers::paraWindow(int slot)
{
    return app_.paraWindow(slot);
}

void WindowPeers::initSlider(int slot, const SliderSetup &setup)
{
    app_.paraWindow(slot).init(setup);
}

void WindowPeers::reinitSlider(int slot)
{
    app_.paraWindow(slot).init();
}

void WindowPeers::showSlider(int slot, bool shown)
{
    if (shown)
        app_.paraWindow(slot).show();
    else
        app_.paraWindow(slot).hide();
}

bool WindowPeers::sliderShown(int slot) const
{
    return app_.paraWindow(slot).window.visible;
}

bool WindowPeers::sliderClosedByUser(int slot) const
{
    return app_.paraWindow(slot).closedByUser();
}

void WindowPeers::forgetSliderClosed(int slot)
{
    app_.paraWindow(slot).forgetClosed();
}

int WindowPeers::sliderOwner(int slot) const
{
    return app_.paraWindow(slot).wer();
}

void WindowPeers::setSliderColour(int slot, std::uint32_t colour)
{
    app_.paraWindow(slot).setBackColor(colour);
}

void WindowPeers::setSliderRange(int slot, double value, double min, double max)
{
    para &w = app_.paraWindow(slot);
    w.setWert(value);
    w.setparb(min, max);
}

int WindowPeers::sliderState(int slot) const
{
    return app_.paraWindow(slot).state();
}

void WindowPeers::setSliderState(int slot, int bits)
{
    app_.paraWindow(slot).setState(bits);
}

void WindowPeers::redraw()
{
    app_.redraw();
}

void WindowPeers::entryChanged(const PlotChange &change)
{
    app_.entryChanged(change);
}

void WindowPeers::rescale()
{
    app_.rescale();
}

bool WindowPeers::interpretAll()
{
    return app_.interpretAll();
}

void WindowPeers::arrangeParamWindows()
{
    app_.arrangeParamWindows();
}

void WindowPeers::makepens(int flags)
{
    app_.makepens(flags);
}

double WindowPeers::graphPicWidth() const
{
    return app_.graph().picWidth;
}

double WindowPeers::graphXRange() const
{
    return app_.graph().xRange;
}

void WindowPeers::vonenter(int k, int mode)
{
    app_.intervalWindow().vonenter(k, mode);
}

bool WindowPeers::switchTimer(int slot, bool on)
{
    return app_.animation().switchTimer(slot, on);
}

void WindowPeers::openTimerDialog(int slot, double left, double top)
{
    app_.openTimerDialog(slot, left, top);
}

double WindowPeers::graphPicHeight() const
{
    return app_.graph().picHeight;
}

void WindowPeers::setsteps()
{
    app_.graph().setsteps();
}

bool WindowPeers::usesParam(const QString &term, int slot)
{
    return app_.interpreter().usesParam(term, slot);
}

void WindowPeers::clrvb()
{
    app_.intervalWindow().clrvb();
}

void WindowPeers::makedtxt()
{
    app_.intervalWindow().makedtxt();
}

void WindowPeers::swvis()
{
    app_.mainWindow().swvis();
}

void WindowPeers::popchange(bool general, bool rowMenu, bool functionMenu)
{
    app_.mainWindow().popchange(general, rowMenu, functionMenu);
}

void WindowPeers::menuChanged()
{
    app_.mainWindow().menuChanged();
}

void WindowPeers::linesText2list()
{
    app_.linesWindow().text2list();
}

void WindowPeers::pointsMakeliste(const QString &text)
{
    app_.pointsWindow().makeliste(text);
}

void WindowPeers::setupAuxSlots()
{
    app_.setupAuxSlots();
}

void WindowPeers::termHeightChanged()
{
    app_.placeBelowTermEditor();
}

QString WindowPeers::checknames()
{
    return app_.termEditor().checknames();
}

void WindowPeers::showTermStatus(const QString &text, bool failed)
{
    app_.termEditor().showerror(text, failed ? termform::kStatusErrorColour : termform::kButtonFace);
}

void WindowPeers::refpar()
{
    app_.paramList().refpar();
}

void WindowPeers::parseFormulas()
{
    app_.intervalWindow().parseFormulas();
}

void WindowPeers::docalc()
{
    app_.calculator().docalc();
}

void WindowPeers::stopAllTimers()
{
    app_.animation().stopAll();
}

void WindowPeers::checkdef(int row)
{
    app_.intervalWindow().checkdef(row);
}

void WindowPeers::checkdef2(int row)
{
    app_.intervalWindow().checkdef2(row);
}

void WindowPeers::interprete()
{
    app_.linesWindow().interprete(*app_.graph().drawDC(), app_.graph());
}

void WindowPeers::drawpoints()
{
    app_.pointsWindow().drawpoints(*app_.graph().drawDC(), app_.graph());
}

void WindowPeers::drawMarks()
{
    app_.analysisResults().draw(*app_.graph().drawDC(), app_.graph());
    // The value table follows the parameters as the graphs do.
    if (app_.valueTable().window.visible)
        app_.valueTable().update();
}

void WindowPeers::drawAreas()
{
    app_.analysisResults().drawAreas(*app_.graph().drawDC(), app_.graph());
}

double WindowPeers::snapTrace(int row, double x, double radius)
{
    return app_.analysisResults().snap(row, x, radius);
}

bool WindowPeers::linesUse(int slot)
{
    return app_.linesWindow().usesParamSlot(slot);
}

bool WindowPeers::pointsUse(int slot)
{
    return app_.pointsWindow().usesParamSlot(slot);
}

void WindowPeers::updatex()
{
    app_.intervalWindow().updatex();
}

void WindowPeers::updatey()
{
    app_.intervalWindow().updatey();
}

void WindowPeers::updatet()
{
    app_.intervalWindow().updatet();
}

void WindowPeers::wert(int slot, double value)
{
    app_.paraWindow(slot).setWert(value);
}

void WindowPeers::setpar(int slot, double value)
{
    app_.paraWindow(slot).setpar(value);
}

void WindowPeers::relayout()
{
    // After the graph window changed its size: lay out again, the graph window staying
    // put. Not from inside the resize that asks: a size set while one is being delivered
    // is lost. One pending layout serves any number of resizes.
    if (relayoutPending_)
        return;
    relayoutPending_ = true;
    QMetaObject::invokeMethod(
        &app_,
        [this] {
            relayoutPending_ = false;
            if (app_.mainWindow().menu.isChecked(QLatin1String(menu::mn_dock)))
                app_.dock(1);
        },
        Qt::QueuedConnection);
}

void WindowPeers::einszueins(int mode)
{
    app_.intervalWindow().einszueins(mode);
}

void WindowPeers::showIntervals()
{
    app_.intervalWindow().showWindow();
}

void WindowPeers::zoomOptions()
{
    if (const MenuItem *item = app_.mainWindow().menu.find(QLatin1String(menu::mn_zoomoptions)); item && item->action)
        item->action();
}

void WindowPeers::frameZoomDone()
{
    mother &main = app_.mainWindow();
    main.popupMenu.setChecked(QLatin1String(menu::mng_zoom), false);
    main.popupMenu.setChecked(QLatin1String(menu::mng_move), true);
    main.menuChanged();
}

void WindowPeers::parkop(double x, double y, int mode)
{
    // The mouse position in the world: x / xmu + xMin, (picHeight - y) / ymu + yMin.
    const graphform &g = app_.graph();
    const PlotModel &m = app_.model();
    app_.coupling().couple(x / g.xmu + m.doc.xMin, (g.picHeight - y) / g.ymu + m.doc.yMin, mode);
}

bool WindowPeers::nudgePointLabel(int dx, int dy)
{
    // The label of the point selected in the visible points window; the points window
    // redraws itself, so the graph window has nothing to do.
    Punkte &points = app_.pointsWindow();
    if (points.window.visible)
        points.moveLabel(dx, dy);
    return false;
}

} // namespace lorimund
