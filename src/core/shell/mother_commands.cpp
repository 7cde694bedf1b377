// The main window's own commands: copying the formulas, the window switches, the
// function menu and the help items.

#include "core/shell/mother.h"

#include "core/base/host.h"
#include "core/base/menu_names.h"
#include "core/model/plot_model.h"

namespace lorimund {

void mother::installCommands()
{
    // Before "::" name lookup considers only namespaces, types and templates, so
    // menu::mn_copytermo still finds the constant although the member menu has the same name.
    menu.setAction(QLatin1String(menu::mn_copytermo), [this] { paracopy(0); });
    menu.setAction(QLatin1String(menu::mn_paracopy), [this] { paracopy(1); });
    menu.setAction(QLatin1String(menu::mn_gri), [this] { mn_gri_Click(); });
    menu.setAction(QLatin1String(menu::mn_pardock), [this] { mn_pardock_Click(); });
    menu.setAction(QLatin1String(menu::mn_hlpm), [this] { emit helpRequested(); });
    menu.setAction(QLatin1String(menu::mn_about), [this] { emit aboutRequested(); });
}

// Walks rows 0 to lastRow inclusive, capped at kRowCount, and skips rows without a term. With
// lastRow 1 and both rows filled, the text is like "f(x)=x^2", CR LF, "g(x)=2*x". The clipboard is
// set even when no row contributed, then with an empty text.
void mother::paracopy(int mode)
{
    const PlotModel &m = model_;
    QString text;
    for (int i = 0; i <= m.doc.lastRow && i < kRowCount; ++i) {
        const FunctionRow &row = m.doc.fn[std::size_t(i)];
        if (row.def.term.isEmpty())
            continue;
        const QString term = mode == 1 ? peers_.entpara(row.def.term) : row.def.term;
        text += row.def.name + QLatin1Char('(') + row.def.variable + QStringLiteral(")=") + term;
        if (i < m.doc.lastRow)
            text += QStringLiteral("\r\n");
    }
    host_.setClipboardText(text);
}

void mother::mn_gri_Click()
{
    const bool gri = !menu.isChecked(QLatin1String(menu::mn_gri));
    menu.setChecked(QLatin1String(menu::mn_gri), gri);
    // Switching mn_gri on clears mn_ghm, so this command never leaves both checked. Switching it
    // off keeps mn_ghm as it was.
    menu.setChecked(QLatin1String(menu::mn_ghm), menu.isChecked(QLatin1String(menu::mn_ghm)) && !gri);
    emit changed();
}

void mother::mn_pardock_Click()
{
    menu.setChecked(QLatin1String(menu::mn_pardock), !menu.isChecked(QLatin1String(menu::mn_pardock)));
    emit changed();
    if (menu.isChecked(QLatin1String(menu::mn_pardock)))
        peers_.arrangeParamWindows();
}

void mother::fktmenu()
{
    PlotModel &m = model_;
    pop3Menu.items.clear();
    for (int i = 0; i <= m.doc.lastRow && i < kRowCount; ++i) {
        const FunctionRow &row = m.doc.fn[std::size_t(i)];
        if (row.def.name.isEmpty())
            continue;
        // k is the position in the menu, i the row in the table. They part as soon as an unnamed
        // row is skipped: with rows 0 and 2 named and row 1 not, row 2 becomes mfk(1).
        const std::size_t k = pop3Menu.items.size();
        MenuItem item;
        item.name = QStringLiteral("mfk(%1)").arg(k);
        item.caption = row.def.name;
        item.checkable = true;
        item.setChecked(row.def.familyAllowed);
        // i and k are captured by value because the action runs after the loop has ended. The row
        // is fetched again from the model at that moment.
        item.action = [this, i, k] {
            FunctionRow &r = model_.doc.fn[std::size_t(i)];
            r.def.familyAllowed = !r.def.familyAllowed;
            // The menu may have been rebuilt with fewer items since this action was made, so k is
            // checked before it is used.
            if (k < pop3Menu.items.size())
                pop3Menu.items[k].setChecked(r.def.familyAllowed);
            peers_.markFamilyRows();
            peers_.redraw();
        };
        pop3Menu.items.push_back(std::move(item));
    }
    emit pop3Requested();
}

} // namespace lorimund
