/*
 * Connects the animation, the parameter list and the coupling to the rest of the program through
 * three adapters, and installs their menu commands. Each adapter call goes through the application
 * object, which supplies the window or service that does the work. Menu commands take the opposite
 * way, from the main window's menus into the animation, the list or the coupling.
 */
#include "core/shell/param_peers.h"

#include "core/calc/minicalc.h"
#include "core/collection/settings.h"
#include "core/expr/translate.h"
#include "core/model/interpreter.h"
#include "core/params/para.h"
#include "core/shell/app.h"
#include "core/base/menu_names.h"
#include "core/shell/mother.h"
#include "core/terms/interform.h"

namespace lorimund {

para &AppAnimationPeers::paraWindow(int slot)
{
    return app_.paraWindow(slot);
}

void AppAnimationPeers::reevaluateRanges()
{
    // Runs the interval window's entry handler for slots 0, 1 and 2 in turn.
    for (int k = 0; k < 3; ++k)
        app_.intervalWindow().vonenter(k, 0);
}

void AppAnimationPeers::redraw()
{
    app_.redraw();
}

void AppAnimationPeers::setTimerMenuCaption(const QString &caption)
{
    mother &main = app_.mainWindow();
    MenuItem *go = main.menu.find(QLatin1String(menu::mn_timergo));
    // A missing item or an unchanged caption ends the call, so the view is notified only when the
    // text really differs.
    if (!go || go->caption == caption)
        return;
    go->caption = caption;
    main.menuChanged();
}

} // namespace lorimund

namespace lorimund {

para &AppParameterPeers::paraWindow(int slot)
{
    return app_.paraWindow(slot);
}

void AppParameterPeers::redraw()
{
    app_.redraw();
}

std::optional<double> AppParameterPeers::numberOf(const QString &text)
{
    return finiteNumberOf(app_.evaluator(), text);
}

void AppParameterPeers::saveSettings()
{
    app_.settings().saveini();
}

void AppParameterPeers::markFamilyRows()
{
    app_.interpreter().markFamilyRows();
}

void AppParameterPeers::arrangeIfChecked()
{
    // Reads the check mark that mother::mn_pardock_Click toggles; while it is off, the parameter
    // windows stay where they are.
    if (app_.mainWindow().menu.isChecked(QLatin1String(menu::mn_pardock)))
        app_.arrangeParamWindows();
}

void AppParameterPeers::mgk(bool couplingOn, bool moveOn, bool zoomOn)
{
    app_.coupling().mgk(couplingOn, moveOn, zoomOn);
}

void AppParameterPeers::paramenu()
{
    app_.coupling().paramenu();
}

void AppParameterPeers::pop2show()
{
    app_.coupling().pop2show();
}

void AppParameterPeers::fktmenu()
{
    app_.mainWindow().fktmenu();
}

para &AppCouplingPeers::paraWindow(int slot)
{
    return app_.paraWindow(slot);
}

Parameter &AppCouplingPeers::paramList()
{
    return app_.paramList();
}

void AppCouplingPeers::redraw()
{
    app_.redraw();
    // A drag sets values without the change protocol; its moves are one step.
    app_.notePlotChange(PlotChange::command(QStringLiteral("Parameterkopplung"), QStringLiteral("coupling")));
}

void AppCouplingPeers::docalc()
{
    app_.calculator().docalc();
}

void AppCouplingPeers::markFamilyRows()
{
    app_.interpreter().markFamilyRows();
}

void AppCouplingPeers::reevaluateRanges()
{
    for (int k = 0; k < 3; ++k)
        app_.intervalWindow().vonenter(k, 0);
}

void AppCouplingPeers::menuChanged()
{
    app_.mainWindow().menuChanged();
}

void AppCouplingPeers::showPop2()
{
    // Qt signals are public member functions, so this adapter can emit one on the main window's
    // behalf.
    emit app_.mainWindow().pop2Requested();
}

QString AppCouplingPeers::xLabelFormat()
{
    return app_.model().doc.xLabelFormat;
}

QString AppCouplingPeers::yLabelFormat()
{
    return app_.model().doc.yLabelFormat;
}

// Expects the main window's menus to be built already, since actions and flags are attached to
// existing items. The lambdas keep references to app and to the menu member, not to locals of this
// function, so they stay valid after it returns as long as app lives.
void installParamMenus(App &app)
{
    mother &main = app.mainWindow();
    MenuTree &menu = main.menu;
    MenuTree &popup = main.popupMenu;
    menu.setAction(QLatin1String(menu::mn_timergo), [&app] { app.animation().mn_timergo_Click(); });
    // "Parameterauswahlliste anzeigen": checked, the list is rebuilt and shown.
    menu.setAction(QLatin1String(menu::mn_spal), [&app, &menu] {
        const bool on = !menu.isChecked(QLatin1String(menu::mn_spal));
        menu.setChecked(QLatin1String(menu::mn_spal), on);
        if (on)
            app.paramList().refpar();
        else
            app.paramList().hide();
        app.mainWindow().menuChanged();
    });
    menu.setAction(QLatin1String(menu::mn_para), [&app, &menu] {
        app.showParamWindows();
        // Sets the mark instead of inverting it: choosing this command twice leaves the list
        // shown, whereas mn_spal would hide it the second time.
        menu.setChecked(QLatin1String(menu::mn_spal), true);
        app.paramList().refpar();
        app.mainWindow().menuChanged();
    });
    menu.setAction(QLatin1String(menu::mnka), [&app] { app.coupling().mnka_Click(); });
    menu.setAction(QLatin1String(menu::mnkc), [&app] { app.coupling().mnclr(); });
    popup.setAction(QLatin1String(menu::mnga), [&app] { app.coupling().mnga_Click(); });
    popup.setAction(QLatin1String(menu::mngc), [&app] { app.coupling().mnclr(); });
    // Both names are looked up in both trees, and a tree that lacks one is passed over by the null
    // check.
    for (const char *name : {menu::mnka, menu::mnga}) {
        if (MenuItem *m = menu.find(QString::fromLatin1(name)))
            m->checkable = true;
        if (MenuItem *m = popup.find(QString::fromLatin1(name)))
            m->checkable = true;
    }
    // Comes last, when the actions and the checkable flags of the coupling items are in place.
    app.coupling().paramenu();
}

} // namespace lorimund
