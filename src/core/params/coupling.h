#pragma once

#include "core/base/menu.h"

#include <QObject>
#include <QTimer>

namespace lorimund {

class MenuTree;
class Parameter;
class PlotModel;
class para;

// The angle between the positive x-axis and the position vector (wx, wy), in [0, 2 pi)
// radians, converted to the evaluator's angle unit (1 radians, 2 degrees, 3 grads).
double polarAngle(double wx, double wy, int angleMode, double pi);

// What the coupling needs from the other windows.
struct CouplingPeers {
    virtual ~CouplingPeers() = default;
    virtual para &paraWindow(int slot) = 0;
    virtual Parameter &paramList() = 0;
    virtual void redraw() = 0;
    // The pocket calculator recomputes its result with the parameters' new values.
    virtual void docalc() = 0;
    virtual void markFamilyRows() = 0;
    // The interval window re-evaluates its bound formulas.
    virtual void reevaluateRanges() = 0;
    // The main window's menus changed (check marks, enabled states).
    virtual void menuChanged() = 0;
    // The main window shows its parameter popup pop2.
    virtual void showPop2() = 0;
    // Label formats of the axes, for the value boxes of coupled parameters.
    virtual QString xLabelFormat() = 0;
    virtual QString yLabelFormat() = 0;
};

// The main window's parameter-coupling operations (mgk, mnclr, paramenu, pop2show with
// the choices of the popup pop2) and the coupling itself, which the graph window's
// parkop calls with the mouse position in world coordinates.
class ParamCoupling : public QObject {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 16;
    enum : std::uint8_t { CouplingBit = 64, MoveMode = 4 };

    // menu: the menu bar; graphPopup: mn_pop1; pop2: the parameter list's popup, whose
    // choices this class handles.
    ParamCoupling(PlotModel &model, MenuTree &menu, MenuTree &graphPopup, MenuTree &pop2, CouplingPeers &peers);

    // Coupling on or off, with the graph popup's left-button modes.
    void mgk(bool couplingOn, bool moveOn, bool zoomOn);
    // Uncouples every listed parameter.
    void mnclr();
    // The coupling menu items are enabled iff the term editor shows a row.
    void paramenu();
    // Prepares pop2 for the selected parameter and has the main window show it.
    void pop2show();
    // A choice in pop2 (mp2 index 0..6).
    void mp2_Click(int index);

    // Menu handlers: "aktivieren" (menu "Parameter"), "Parameterkopplung aktivieren"
    // (graph popup); both "zurücksetzen" call mnclr.
    void mnka_Click();
    void mnga_Click();

    // The coupling of parkop: every coupled listed parameter takes the mouse's x, y or
    // angle. mode 0 (a click): through setpar, one redraw. mode -1 (a drag): only the
    // value, and the redraw follows once per frame with the latest values.
    void couple(double wx, double wy, int mode);

private:
    void frameRedraw();

    PlotModel &model_;
    MenuTree &menu_;
    MenuTree &graphPopup_;
    MenuTree &pop2_;
    CouplingPeers &peers_;
    QTimer dragRedraw_;
};

} // namespace lorimund
