/*
 * Gives the collection, file and description entries of the main menu their actions, looked up by
 * name in the tree that mother built. Each action runs first and menuChanged() follows, so the
 * menu can show the state it left behind. The actions keep references to the collection window and
 * to App, which must both outlive the menu's use of them.
 */
#include "core/collection/sammlung.h"
#include "core/collection/settings.h"
#include "core/shell/app.h"
#include "core/base/menu_names.h"
#include "core/shell/mother.h"

namespace lorimund {

void App::installCollectionMenus()
{
    MenuTree &menu = mother_->menu;
    sammlung &s = *sammlung_;
    const auto on = [this, &menu](const char *name, std::function<void()> action) {
        menu.setAction(QLatin1String(name), [this, action = std::move(action)] {
            action();
            mother_->menuChanged();
        });
    };
    on(menu::mn_open, [&s] { s.opencoll(0); });
    on(menu::mn_mrg, [&s] { s.opencoll(1); });
    on(menu::mn_save, [&s] { s.savecoll(1); });
    on(menu::mn_saveas, [&s] { s.savecoll(0); });
    // setAction() ignores a name without an item, so an index without an entry is skipped.
    for (int k = 0; k < Settings::kRecentCount; ++k)
        on(QStringLiteral("%1(%2)").arg(QLatin1String(menu::mn_recentf)).arg(k).toLatin1().constData(),
           [&s, k] { s.openRecent(k); });
    on(menu::mn_saveopt, [this] { settings_->saveini(true); });
    const auto toggleWindow = [&s] {
        if (s.window.visible)
            s.hidesammlung();
        else
            s.showcoll();
    };
    on(menu::mn_shc, toggleWindow);
    on(menu::mn_col, toggleWindow);
    on(menu::mn_dtl, [&s] { s.Check3_Click(true); });
    on(menu::mnf_det, [&s] { s.Check3_Click(!s.detail.window.visible); });
    on(menu::mn_ivar,
       [&menu] { menu.setChecked(QLatin1String(menu::mn_ivar), !menu.isChecked(QLatin1String(menu::mn_ivar))); });
    if (MenuItem *ivar = menu.find(QLatin1String(menu::mn_ivar)))
        ivar->checkable = true;
    for (int k = 0; k < 9; ++k) {
        // Has to match the captions mother builds for these entries: k = 0 is 8, k = 8 is 24.
        const double size = 8 + 2 * k;
        on(QStringLiteral("mnfs1(%1)").arg(k).toLatin1().constData(), [&s, size] {
            s.detail.fontSize = size;
            emit s.changed();
        });
    }
    on(menu::mn_add, [this, &s] {
        s.showcoll();
        s.addcol();
        s.writefile(model_.session.tempCollectionPath, 1);
    });
    on(menu::mn_newentry, [&s] { s.newentry(); });
    on(menu::mn_einakt, [&s] { s.allakt(); });
    on(menu::mn_rename, [&s] { s.ren(); });
    on(menu::mn_copy, [&s] { s.copyone(0); });
    on(menu::mn_insert, [&s] { s.insert(0); });
    on(menu::mn_insaft, [&s] { s.insert(1); });
    on(menu::mn_cut, [&s] {
        // Copying comes before clrone(), which takes the entry away.
        s.copyone(1);
        s.clrone();
    });
    on(menu::mn_clr, [&s] { s.clrone(); });
}

} // namespace lorimund
