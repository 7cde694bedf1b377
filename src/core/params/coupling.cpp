/*
 * Lets a mouse position in the graph drive parameter values. couple does nothing until mgk has set
 * the coupling bit in session.mouseMode. Which coordinate a parameter takes is kept as mk in its
 * para window: 0 for x, 1 for y, higher for the angle, negative for none. pop2show marks the
 * current choice in the popup, and mp2_Click acts on those marks. Clicks redraw at once, drags
 * through a single-shot timer.
 */
#include "core/params/coupling.h"

#include "core/base/menu_names.h"
#include "core/model/number_text.h"
#include "core/model/plot_model.h"
#include "core/params/para.h"
#include "core/params/parameter_list.h"

#include <QScopedValueRollback>

#include <cmath>

namespace lorimund {

double polarAngle(double wx, double wy, int angleMode, double pi)
{
    double v = 0;
    if (wx == 0) {
        // On the y-axis wy / wx would divide by zero, so the angle is set directly; the origin
        // gives 0.
        v = wy > 0 ? pi / 2 : wy < 0 ? 3 * pi / 2 : 0;
    } else {
        // atan covers only the right half-plane, so the other quadrants are shifted: (-1, -1)
        // gives pi/4 + pi = 5 pi/4, and (1, -1) gives -pi/4 + 2 pi = 7 pi/4.
        v = std::atan(wy / wx);
        if (wx < 0)
            v += pi;
        else if (wy < 0)
            v += 2 * pi;
    }
    if (angleMode == 2)
        return v * 180 / pi;
    if (angleMode == 3)
        return v * 200 / pi;
    return v;
}

ParamCoupling::ParamCoupling(PlotModel &model, MenuTree &menu, MenuTree &graphPopup, MenuTree &pop2,
                             CouplingPeers &peers)
    : model_(model), menu_(menu), graphPopup_(graphPopup), pop2_(pop2), peers_(peers)
{
    dragRedraw_.setSingleShot(true);
    dragRedraw_.setTimerType(Qt::PreciseTimer);
    connect(&dragRedraw_, &QTimer::timeout, this, &ParamCoupling::frameRedraw);
    // The actions capture this, so pop2 must not fire them once this object is gone.
    for (int k : {0, 1, 2, 4, 6})
        pop2_.setAction(QStringLiteral("mp2(%1)").arg(k), [this, k] { mp2_Click(k); });
}

void ParamCoupling::mgk(bool couplingOn, bool moveOn, bool zoomOn)
{
    menu_.setChecked(QLatin1String(menu::mnka), couplingOn);
    graphPopup_.setChecked(QLatin1String(menu::mnga), couplingOn);
    // Inside a running batch the list is left alone; otherwise busy stays at 1 while its check is
    // set and drops back to 0 afterwards.
    if (model_.session.busy == 0) {
        const QScopedValueRollback busy(model_.session.busy, std::int16_t(1));
        peers_.paramList().setCheck1(couplingOn);
    }
    graphPopup_.setChecked(QLatin1String(menu::mng_move), moveOn);
    graphPopup_.setChecked(QLatin1String(menu::mng_zoom), zoomOn);
    // The mask 179 clears the bits 64, 8 and 4 and keeps the rest; the coupling bit is then added
    // again if wanted.
    model_.session.mouseMode = std::uint8_t((model_.session.mouseMode & 179) | (couplingOn ? CouplingBit : 0));
    // This replaces the whole mode, so moving wins over coupling if both are asked for.
    if (moveOn)
        model_.session.mouseMode = MoveMode;
    peers_.menuChanged();
}

void ParamCoupling::mnka_Click()
{
    mgk(!menu_.isChecked(QLatin1String(menu::mnka)), false, false);
}

void ParamCoupling::mnga_Click()
{
    // Switching the coupling off here gives the left button back to moving the view.
    const bool checked = graphPopup_.isChecked(QLatin1String(menu::mnga));
    mgk(!checked, checked, false);
}

void ParamCoupling::mnclr()
{
    Parameter &list = peers_.paramList();
    // Negative item data stands for a list entry without a slot.
    for (int slot : list.List1.itemData) {
        if (slot < 0)
            continue;
        peers_.paraWindow(slot).setMk(-1);
        list.showCoupling(slot);
    }
    paramenu();
}

void ParamCoupling::paramenu()
{
    const bool rows = model_.doc.rowCount > 0;
    menu_.setEnabled(QLatin1String(menu::mnk1), rows);
    graphPopup_.setEnabled(QLatin1String(menu::mnga), rows);
    graphPopup_.setEnabled(QLatin1String(menu::mngc), rows);
    peers_.menuChanged();
}

void ParamCoupling::pop2show()
{
    Parameter &list = peers_.paramList();
    const int slot = model_.session.selectedParam;
    if (slot < 0 || slot >= kSlotCount || list.List1.items.isEmpty() || list.List1.ListIndex < 0)
        return;
    // An uncoupled parameter has a negative mk, which leaves all three choices unchecked.
    const int mk = peers_.paraWindow(slot).mk();
    for (int k = 0; k <= 2; ++k)
        pop2_.setChecked(QStringLiteral("mp2(%1)").arg(k), mk == k);
    const bool family = slot >= kFirstNodeSlot && model_.derived.params[slot].paramName.compare(
                                                      QLatin1String("dichte"), Qt::CaseInsensitive) != 0;
    for (int k : {5, 6})
        if (MenuItem *m = pop2_.find(QStringLiteral("mp2(%1)").arg(k)))
            m->visible = family;
    pop2_.setChecked(QStringLiteral("mp2(6)"), slot == model_.doc.familyParam);
    peers_.showPop2();
}

void ParamCoupling::mp2_Click(int index)
{
    const int slot = model_.session.selectedParam;
    if (slot < 0 || slot >= kSlotCount)
        return;
    para &w = peers_.paraWindow(slot);
    if (index >= 0 && index <= 2) {
        // Choosing the checked coordinate again uncouples the parameter. This relies on the marks
        // pop2show set for the same selected slot.
        w.setMk(pop2_.isChecked(QStringLiteral("mp2(%1)").arg(index)) ? -1 : index);
    } else if (index == 4) {
        mnclr();
    } else if (index == 6) {
        // The same toggle for the family parameter: -1 means none, and choosing another slot
        // replaces the former one.
        model_.doc.familyParam = std::int16_t(slot == model_.doc.familyParam ? -1 : slot);
        peers_.markFamilyRows();
        peers_.redraw();
    }
    peers_.paramList().refpar();
    paramenu();
}

void ParamCoupling::couple(double wx, double wy, int mode)
{
    if ((model_.session.mouseMode & CouplingBit) == 0)
        return;
    const Parameter &list = peers_.paramList();
    const bool click = mode == 0;
    bool any = false;
    // Collected over all slots, so that the ranges are re-evaluated once after the loop and not
    // for each parameter.
    int rangeFlags = 0;
    {
        // A click sets every coupled parameter through setpar; the graph follows once.
        const QScopedValueRollback busy(model_.session.busy,
                                        std::int16_t(click ? model_.session.busy + 1 : model_.session.busy));
        for (int slot : list.List1.itemData) {
            if (slot < 0 || slot >= kSlotCount)
                continue;
            para &w = peers_.paraWindow(slot);
            const int mk = w.mk();
            if (mk < 0)
                continue;
            // Any mk above 1 means the angle, in the evaluator's current angle unit.
            double v = mk == 0   ? wx
                       : mk == 1 ? wy
                                 : polarAngle(wx, wy, int(model_.doc.settings.angleMode), model_.session.piValue);
            if (!std::isfinite(v))
                continue;
            if (click) {
                w.setpar(v);
                rangeFlags |= w.state() & (para::InXBounds | para::InYBounds | para::InTBounds);
                // setpar may clamp or round the value, a whole-number parameter turning 2.7 into
                // 2, so the box shows what was really stored.
                v = w.wert();
            } else {
                // setWert skips setpar's clamping, rounding, redraw and undo entry, which keeps a
                // drag cheap.
                w.setWert(v);
            }
            w.showCoupledValue(fmtnum(v, mk == 0 ? peers_.xLabelFormat() : peers_.yLabelFormat()));
            any = true;
        }
    }
    if (!any)
        return;
    if (click) {
        // A redraw still pending from a drag is dropped, as the one below already shows the newest
        // values.
        dragRedraw_.stop();
        // busy has its old value again here; if an outer batch is still running, the ranges are
        // left to it.
        if (rangeFlags != 0 && model_.session.busy == 0)
            peers_.reevaluateRanges();
        peers_.redraw();
        return;
    }
    // Drags are coalesced: one redraw per frame, showing the latest values.
    if (!dragRedraw_.isActive())
        dragRedraw_.start(kFrameMs);
}

void ParamCoupling::frameRedraw()
{
    // A drag only sets the values; the picture and the calculator follow once per frame.
    peers_.redraw();
    peers_.docalc();
}

} // namespace lorimund
