// The main window's commands that act on the term editor's rows and on the ranges.

#include "core/shell/term_menus.h"

#include "core/base/menu_names.h"
#include "core/model/interpreter.h"
#include "core/params/para.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/interform.h"
#include "core/terms/termform.h"

#include <algorithm>

namespace lorimund {

namespace {
// Builds an item name such as "mnp(7)", the text under which the popup tree finds that item.
QString mnp(int k)
{
    return QStringLiteral("mnp(%1)").arg(k);
}

// The popup row, inside the table (the graph window may point one past the last row).
int popupRow(App &app)
{
    // A negative row becomes 0 as well, so the result can index doc.fn without a further check.
    // The row it names may still be empty, which popupRowNamed() tells.
    return std::clamp<int>(app.model().session.currentRow, 0, kRowCount - 1);
}

bool popupRowNamed(App &app)
{
    return !app.model().doc.fn[std::size_t(popupRow(app))].def.name.isEmpty();
}
} // namespace

// The actions keep references to the application and its windows, so these must live as long as
// the menu trees do. The row is looked up when an item is chosen, not here, so each action works
// on the row current at that moment.
void installTermMenus(App &app)
{
    mother &main = app.mainWindow();
    MenuTree &menu = main.menu;
    MenuTree &popup = main.popupMenu;
    termform &editor = app.termEditor();
    interform &intervals = app.intervalWindow();

    menu.setAction(QLatin1String(menu::mn_term), [&editor] {
        editor.window.visible = true;
        // Counting up gives a new value even when the window is already visible, so a repeated
        // command still differs from the state before.
        ++editor.window.raiseCount;
        emit editor.changed();
    });
    menu.setAction(QLatin1String(menu::mn_inter), [&intervals] { intervals.showWindow(); });
    menu.setAction(QLatin1String(menu::mn_std), [&intervals] { intervals.standardRange(); });
    menu.setAction(QLatin1String(menu::mn_allclr), [&editor] { editor.clrall(); });
    menu.setAction(QLatin1String(menu::mn_autoint), [&app, &main, &editor] {
        MenuItem *item = main.menu.find(QLatin1String(menu::mn_autoint));
        // The action turns the tick itself. The code below therefore tests the new state, and
        // switching off goes no further than the menu.
        item->setChecked(!item->isChecked());
        main.menuChanged();
        if (item->isChecked()) {
            // Switched on, the recognition shows every integral row's window again.
            for (int slot = kFirstIntegralSlot; slot < kFirstNodeSlot; ++slot)
                app.paraWindow(slot).forgetClosed();
            editor.findandget(0);
        }
    });

    popup.setAction(mnp(7), [&app, &editor] { editor.add_before(popupRow(app), 1); });
    popup.setAction(mnp(8), [&app, &editor] { editor.add_before(popupRow(app), 0); });
    popup.setAction(mnp(9), [&app, &editor] {
        // The row is fetched before clr(), because the clearing may move the current row. lastRow
        // below is read after it: if clearing row 4 brings lastRow down to 3, the focus goes to
        // row 3.
        const int row = popupRow(app);
        editor.clr(row);
        // As with Shift+Del: the focus stays on that row, or the one above when it was
        // the last; the focus leaving a hidden row would select the first row whole.
        editor.focusRow(std::min<int>(row, app.model().doc.lastRow));
    });
    popup.setAction(mnp(11), [&main] { main.swvis(); });
    popup.setAction(mnp(12), [&editor] { editor.showcd(); });
    popup.setAction(mnp(13), [&app, &editor] {
        editor.switchView(0);
        editor.focusRow(popupRow(app));
    });
    popup.setAction(mnp(14), [&app, &editor] {
        editor.switchView(1);
        editor.focusRow(popupRow(app));
    });
    for (int k = 0; k < 8; ++k) {
        // k is captured by value, since the loop variable is gone by the time the item is chosen.
        popup.setAction(QStringLiteral("mnp151(%1)").arg(k), [&app, k] {
            PlotModel &m = app.model();
            FunctionRow &row = m.doc.fn[std::size_t(popupRow(app))];
            row.appearance.lineWidth = std::int16_t(k);
            // The width is kept twice, on the row and under the row's colour slot, and both must
            // agree. The modulo keeps the index inside the table whatever slot number the row
            // carries. The pens are made after both writes and before the redraw.
            m.doc.slotLineWidth[std::size_t(row.appearance.colourSlot) % kRowCount] = std::int16_t(k);
            app.makepens(1);
            app.redraw();
        });
    }
    for (int k = 0; k <= 10; ++k) {
        popup.setAction(QStringLiteral("mpua1(%1)").arg(k), [&app, k] {
            app.model().doc.fn[std::size_t(popupRow(app))].appearance.lineStyle = std::int16_t(k);
            app.redraw();
        });
    }
    popup.setAction(mnp(17), [&app, &main] {
        if (!popupRowNamed(app))
            return;
        // The node window of row r has the slot kFirstNodeSlot + r. It is shown first, so that
        // arranging the docked windows below already counts it in.
        app.paraWindow(popupRow(app) + kFirstNodeSlot).show();
        if (main.menu.isChecked(QLatin1String(menu::mn_pardock)))
            app.arrangeParamWindows();
    });
    popup.setAction(mnp(19), [&main] {
        MenuItem *item = main.popupMenu.find(QStringLiteral("mnp(19)"));
        item->setChecked(!item->isChecked());
    });
    // The eleven entries stand for the sizes 8 to 28 in steps of 2; k = 3 gives 14.
    for (int k = 0; k <= 10; ++k)
        popup.setAction(QStringLiteral("mnp41(%1)").arg(k), [&editor, k] { editor.resize(8 + 2 * k); });
    popup.setAction(mnp(22), [&app] { app.showRowParams(popupRow(app), true); });
    popup.setAction(mnp(23), [&app] { app.showRowParams(popupRow(app), false); });
    popup.setAction(mnp(24), [&app, &main] {
        MenuItem *item = main.popupMenu.find(QStringLiteral("mnp(24)"));
        item->setChecked(!item->isChecked());
        // The tick just turned is copied to the row, so item and row stay equal. The family marks
        // are worked out again before the redraw, which would otherwise show the old ones.
        app.model().doc.fn[std::size_t(popupRow(app))].def.familyAllowed = item->isChecked();
        app.interpreter().markFamilyRows();
        app.redraw();
    });
    // One notice is enough for all the actions set above.
    main.menuChanged();
}

} // namespace lorimund
