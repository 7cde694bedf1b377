/*
 * Connects four menu items to the lines and points windows: two open a window, two toggle what is
 * visible. Each toggle updates its check mark and reports the menu change before the display is
 * touched.
 */
#include "core/shell/overlay_menus.h"

#include "core/graph/asymptoten.h"
#include "core/points/punkte.h"
#include "core/shell/app.h"
#include "core/base/menu_names.h"
#include "core/shell/mother.h"

namespace lorimund {

void installOverlayMenus(App &app)
{
    mother &main = app.mainWindow();
    MenuTree &menu = main.menu;
    Asymptoten &lines = app.linesWindow();
    Punkte &points = app.pointsWindow();
    menu.setAction(QLatin1String(menu::mn_asy), [&lines] { lines.showWindow(); });
    menu.setAction(QLatin1String(menu::mn_punkt), [&points] { points.showWindow(); });
    menu.setAction(QLatin1String(menu::mn_asyvis), [&app, &main] {
        PlotModel &m = app.model();
        // Here the model holds the state and the check mark copies it; for mn_puvis below, the
        // check mark itself is what gets inverted.
        m.doc.linesVisible = !m.doc.linesVisible;
        main.menu.setChecked(QLatin1String(menu::mn_asyvis), m.doc.linesVisible);
        main.menuChanged();
        app.redraw();
    });
    menu.setAction(QLatin1String(menu::mn_puvis), [&main, &points] {
        const bool on = !main.menu.isChecked(QLatin1String(menu::mn_puvis));
        main.menu.setChecked(QLatin1String(menu::mn_puvis), on);
        main.menuChanged();
        points.setVisible(on);
    });
}

} // namespace lorimund
