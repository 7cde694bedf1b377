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

para &AnimationLinks::paraWindow(int slot)
{
    return app_.paraWindow(slot);
}

void AnimationLinks::reevaluateRanges()
{
    for (int k = 0; k < 3; ++k)
        app_.intervalWindow().vonenter(k, 0);
}

void AnimationLinks::redraw()
{
    app_.redraw();
}

void AnimationLinks::setTimerMenuCaption(const QString &caption)
{
    mother &main = app_.mainWindow();
    MenuItem *go = main.menu.find(QLatin1String(menu::mn_timergo));
    if (!go || go->caption == caption)
        return;
    go->caption = caption;
    main.menuChanged();
}

} // namespace lorimund

namespace lorimund {

para &ParameterLinks::paraWindow(int slot)
{
    return app_.paraWindow(slot);
}

void ParameterLinks::redraw()
{
    app_.redraw();
}

std::optional<double> ParameterLinks::numberOf(const QString &text)
{
    return finiteNumberOf(app_.evaluator(), text);
}

void ParameterLinks::saveSettings()
{
    app_.settings().saveini();
}

void ParameterLinks::markFamilyRows()
{
    app_.interpreter().markFamilyRows();
}

void ParameterLinks::arrangeIfChecked()
{
    if (app_.mainWindow().menu.isChecked(QLatin1String(menu::mn_pardock)))
        app_.arrangeParamWindows();
}

void ParameterLinks::mgk(bool couplingOn, bool moveOn, bool zoomOn)
{
    app_.coupling().mgk(couplingOn, moveOn, zoomOn);
}

void ParameterLinks::paramenu()
{
    app_.coupling().paramenu();
}

void ParameterLinks::pop2show()
{
    app_.coupling().pop2show();
}

void ParameterLinks::fktmenu()
{
    app_.mainWindow().fktmenu();
}

para &CouplingLinks::paraWindow(int slot)
{
    return app_.paraWindow(slot);
}

Parameter &CouplingLinks::paramList()
{
    return app_.paramList();
}

void CouplingLinks::redraw()
{
    app_.redraw();
    // A drag sets values without the change protocol; its moves are one step.
    app_.notePlotChange(PlotChange::command(QStringLiteral("Parameterkopplung"), QStringLiteral("coupling")));
}

void CouplingLinks::docalc()
{
    app_.calculator().docalc();
}

void CouplingLinks::markFamilyRows()
{
    app_.interpreter().markFamilyRows();
}

void CouplingLinks::reevaluateRanges()
{
    for (int k = 0; k < 3; ++k)
        app_.intervalWindow().vonenter(k, 0);
}

void CouplingLinks::menuChanged()
{
    app_.mainWindow().menuChanged();
}

void CouplingLinks::showPop2()
{
    emit app_.mainWindow().pop2Requested();
}

QString CouplingLinks::xLabelFormat()
{
    return app_.model().doc.xLabelFormat;
}

QString CouplingLinks::yLabelFormat()
{
    return app_.model().doc.yLabelFormat;
}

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
        menu.setChecked(QLatin1String(menu::mn_spal), true);
        app.paramList().refpar();
        app.mainWindow().menuChanged();
    });
    menu.setAction(QLatin1String(menu::mnka), [&app] { app.coupling().mnka_Click(); });
    menu.setAction(QLatin1String(menu::mnkc), [&app] { app.coupling().mnclr(); });
    popup.setAction(QLatin1String(menu::mnga), [&app] { app.coupling().mnga_Click(); });
    popup.setAction(QLatin1String(menu::mngc), [&app] { app.coupling().mnclr(); });
    for (const char *name : {menu::mnka, menu::mnga}) {
        if (MenuItem *m = menu.find(QString::fromLatin1(name)))
            m->checkable = true;
        if (MenuItem *m = popup.find(QString::fromLatin1(name)))
            m->checkable = true;
    }
    app.coupling().paramenu();
}

} // namespace lorimund
