#include "core/shell/graph_menus.h"

#include "core/base/menu_names.h"
#include "core/graph/graphform.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/interform.h"

namespace lorimund {

namespace {
// Inverts the check mark of a main-window item; returns the new state.
bool toggle(mother &main, MenuTree &tree, const char *name)
{
    MenuItem *item = tree.find(QString::fromLatin1(name));
    if (!item)
        return false;
    item->setChecked(!item->isChecked());
    main.menuChanged();
    return item->isChecked();
}
} // namespace

void installGraphMenus(App &app)
{
    mother &main = app.mainWindow();
    MenuTree &menu = main.menu;
    MenuTree &popup = main.popupMenu;
    graphform &graph = app.graph();
    interform &intervals = app.intervalWindow();
    PlotModel &model = app.model();

    // Display toggles: the check mark is the stored flag; the background is drawn anew.
    for (const char *name : {menu::mn_viewnumb, menu::mn_viewnumby, menu::mn_helpline, menu::mn_helpdopp,
                             menu::mn_axevis, menu::mn_axname})
        menu.setAction(QString::fromLatin1(name), [&main, &menu, &graph, name] {
            toggle(main, menu, name);
            graph.refresh();
        });
    menu.setAction(QLatin1String(menu::mn_zoomtoggle), [&main, &menu] { toggle(main, menu, menu::mn_zoomtoggle); });
    menu.setAction(QLatin1String(menu::mn_verhx), [&intervals] { intervals.einszueins(1); });
    menu.setAction(QLatin1String(menu::mn_verhy), [&intervals] { intervals.einszueins(2); });

    // The left button's mode; the coupling logic of the parameter list (mgk) is told
    // of the new state here once it exists.
    for (const char *name : {menu::mng_move, menu::mng_zoom})
        if (MenuItem *item = popup.find(QString::fromLatin1(name)))
            item->checkable = true;
    popup.setChecked(QLatin1String(menu::mng_move), (model.session.mouseMode & 4) != 0);
    popup.setAction(QLatin1String(menu::mng_move), [&main, &popup, &model] {
        const bool on = toggle(main, popup, menu::mng_move);
        popup.setChecked(QLatin1String(menu::mng_zoom), false);
        model.session.mouseMode = on ? 4 : 0;
    });
    popup.setAction(QLatin1String(menu::mng_zoom), [&main, &popup, &model] {
        const bool on = toggle(main, popup, menu::mng_zoom);
        popup.setChecked(QLatin1String(menu::mng_move), false);
        model.session.mouseMode = on ? 8 : 0;
    });

    popup.setAction(QStringLiteral("mnp(2)"), [&graph] { graph.zoomBack(); });
    popup.setEnabled(QStringLiteral("mnp(2)"), false);
}

} // namespace lorimund
