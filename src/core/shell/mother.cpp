/*
 * Builds the main window's menu bar and the two context menus as trees of named items and gives
 * some of the items their actions. The constructor fills the trees; other installers then attach
 * further actions by name. A check mark is itself the stored flag: handlers flip it, read it back
 * through isChecked() and announce it with changed(). Work outside the main window goes through
 * peers_, while the angle mode and the current row live in model_. Before the graph's context menu
 * opens, popchange() fits its entries to the current row and then emits popupRequested().
 */
#include "core/shell/mother.h"

#include "core/base/menu_names.h"
#include "core/model/plot_model.h"

#include <algorithm>

namespace lorimund {

namespace {
MenuItem item(const char *name, const QString &caption, const char *shortcut = "", bool checked = false)
{
    MenuItem m;
    // Only items that start checked become checkable here; those that start unchecked are made
    // checkable by name later, in buildMenus() or by the installers.
    m.checkable = checked;
    m.name = QString::fromLatin1(name);
    m.caption = caption;
    m.shortcut = QString::fromLatin1(shortcut);
    m.setChecked(checked);
    return m;
}
MenuItem sep(const char *name)
{
    // An ordinary item with the caption "-"; its name lets popchange() hide it along with the
    // entries it divides.
    return item(name, QStringLiteral("-"));
}
MenuItem menuOf(const char *name, const QString &caption, std::vector<MenuItem> children)
{
    MenuItem m = item(name, caption);
    m.children = std::move(children);
    return m;
}
std::vector<MenuItem> numbered(const char *base, int count, int first, int stepBy)
{
    std::vector<MenuItem> out;
    for (int k = 0; k < count; ++k) {
        MenuItem m;
        m.name = QStringLiteral("%1(%2)").arg(QString::fromLatin1(base)).arg(k);
        // The caption is first + k * stepBy: numbered("mnfs1", 9, 8, 2) runs from mnfs1(0) with 8
        // to mnfs1(8) with 24. App::installCollectionMenus() computes those sizes again from k, so
        // both must change together.
        m.caption = QString::number(first + k * stepBy);
        out.push_back(m);
    }
    return out;
}

// "Zuletzt geöffnet": one item per recent file, shown when the list has one there.
std::vector<MenuItem> recentFiles()
{
    std::vector<MenuItem> out;
    // Items start hidden and without a caption. A number above 7 has no item, and setting an
    // action for it does nothing.
    for (int k = 0; k < 8; ++k) {
        MenuItem m;
        m.name = QStringLiteral("%1(%2)").arg(QLatin1String(menu::mn_recentf)).arg(k);
        m.visible = false;
        out.push_back(m);
    }
    return out;
}

// The questions of "Untersuchen", in the main menu (with the window and clearing) and
// in the graph's context menu.
std::vector<MenuItem> analysisItems(const char *base, bool main)
{
    const QString b = QString::fromLatin1(base);
    const auto at = [&](int k) { return QStringLiteral("%1(%2)").arg(b).arg(k); };
    std::vector<MenuItem> out;
    const QString captions[] = {QStringLiteral("&Nullstellen"),
                                QStringLiteral("&Extrempunkte"),
                                QStringLiteral("&Wendepunkte"),
                                QStringLiteral("&Schnittpunkte mit …"),
                                QStringLiteral("&Fläche mit der x-Achse …"),
                                QStringLiteral("Fläche &zwischen … und …")};
    // These six numbers mean the same question under both bases, so k can be read alike for either
    // menu.
    for (int k = 0; k < 6; ++k) {
        MenuItem m;
        m.name = at(k);
        m.caption = captions[k];
        out.push_back(m);
    }
    if (main) {
        MenuItem s, w, c;
        s.name = at(6);
        s.caption = QStringLiteral("-");
        w.name = at(7);
        w.caption = QStringLiteral("E&rgebnisse anzeigen");
        c.name = at(8);
        c.caption = QStringLiteral("Alle Untersuchungen &löschen");
        out.insert(out.end(), {s, w, c});
    }
    MenuItem s, t;
    // From 6 on the numbers differ between the menus: following the graph is 10 in the main menu
    // but 7 in the context menu, and 7 in the main menu shows the results.
    s.name = at(main ? 9 : 6);
    s.caption = QStringLiteral("-");
    t.name = at(main ? 10 : 7);
    t.caption = QStringLiteral("Graph &verfolgen");
    t.checkable = true;
    out.insert(out.end(), {s, t});
    return out;
}
} // namespace

mother::mother(PlotModel &model, Host &host, MotherPeers &peers) : model_(model), host_(host), peers_(peers)
{
    // After construction the names exist, which the installers need: setAction() on a missing name
    // is silently dropped.
    buildMenus();
}

void mother::buildMenus()
{
    // Replaces the whole tree, so actions and check marks have to be set after this, and a pointer
    // from an earlier find() would no longer hold.
    menu.items = {
        menuOf(menu::mn_file, QStringLiteral("&Datei"),
               {item(menu::mn_open, QStringLiteral("&Öffnen"), "Ctrl+O"),
                item(menu::mn_mrg, QStringLiteral("&Anhängen"), "Ctrl+J"),
                item(menu::mn_save, QStringLiteral("&Speichern"), "Ctrl+S"),
                item(menu::mn_saveas, QStringLiteral("Speichern &unter...")),
                menuOf(menu::mn_recent, QStringLiteral("&Zuletzt geöffnet"), recentFiles()), sep(menu::mn_sexp),
                item(menu::mn_grexport, QStringLiteral("Graphik e&xportieren…"), "Ctrl+E"),
                item(menu::mn_anexport, QStringLiteral("A&nimation exportieren…")),
                item(menu::mn_print, QStringLiteral("&Drucken…"), "Shift+Ctrl+P"),
                item(menu::mn_preview, QStringLiteral("D&ruckvorschau")), sep(menu::mn_sep),
                item(menu::mn_saveopt, QStringLiteral("&Einstellungen speichern")),
                item(menu::mn_optdef, QStringLiteral("&Voreinstellungen aktivieren")), sep(menu::mn_s3),
                item(menu::mn_close, QStringLiteral("&S&chließen"))}),
        menuOf(
            menu::mn_edit, QStringLiteral("&Bearbeiten"),
            {item(menu::mn_undo, undoCaption(), "Ctrl+Alt+Z"), item(menu::mn_redo, redoCaption(), "Ctrl+Alt+Shift+Z"),
             sep(menu::mn_undosep), item(menu::mn_allclr, QStringLiteral("Alle Einträge löschen"), "Ctrl+Q"),
             item(menu::mn_std, QStringLiteral("Standardbereich verwenden"), "Ctrl+R"), sep(menu::mn_sk1),
             item(menu::mn_copytoclip, QStringLiteral("Graphik als Bitmap in Zwischenablage &kopieren"), "Ctrl+B"),
             item(menu::mn_emf, QStringLiteral("Graphik im &SVG-Format in Zwischenablage kopieren"), "Ctrl+M"),
             item(menu::mn_copytermo, QStringLiteral("&Terme in Zwischenablage kopieren"), "Ctrl+T"),
             item(menu::mn_paracopy, QStringLiteral("Terme mit ersetzten &Parametern in Zwischenablage"), "Ctrl+P")}),
        menuOf(
            menu::mn_samml, QStringLiteral("&Sammlung"),
            {item(menu::mn_shc, QStringLiteral("Sammlung anzeigen")),
             item(menu::mn_dtl, QStringLiteral("Detaillierte Beschreibung anzeigen")),
             item(menu::mn_ivar, QStringLiteral("Schriftgröße der Beschreibung individuell änderbar")),
             menuOf(menu::mn_safo, QStringLiteral("Schriftgröße der Beschreibung ändern"), numbered("mnfs1", 9, 8, 2)),
             sep(menu::mn_s7), item(menu::mn_add, QStringLiteral("Aktuelle Daten &hinzfügen"), "Ctrl+H"),
             item(menu::mn_newentry, QStringLiteral("&Neuen Eintrag hinzufügen")),
             item(menu::mn_einakt, QStringLiteral("Angewählten Eintrag &zeichnen")), sep(menu::mn_s6),
             item(menu::mn_rename, QStringLiteral("&Umbenennen")), item(menu::mn_copy, QStringLiteral("&Kopieren")),
             item(menu::mn_insert, QStringLiteral("&Einfügen")),
             item(menu::mn_insaft, QStringLiteral("Einfügen &danach")),
             item(menu::mn_cut, QStringLiteral("Aus&schneiden")), item(menu::mn_clr, QStringLiteral("&Löschen"))}),
        menuOf(
            menu::mn_pmw, QStringLiteral("&Parameter"),
            {item(menu::mn_spal, QStringLiteral("Parameteraus&wahlliste anzeigen"), "F12", true),
             item(menu::mn_para, QStringLiteral("Alle &Parameter anzeigen"), "Shift+F11"),
             menuOf(menu::mnk1, QStringLiteral("Parameterkopplung"),
                    {item(menu::mnka, QStringLiteral("aktivieren")), item(menu::mnkc, QStringLiteral("zurücksetzen"))}),
             item(menu::mn_pardock, QStringLiteral("&Parameterfenster anordnen"), "Shift+Ctrl+F2", true),
             sep(menu::mn_s4),
             item(menu::mn_autoint, QStringLiteral("automatische Erkennung von &Integralfunktionen"), "F9"),
             sep(menu::mns44), item(menu::mn_timergo, QStringLiteral("Alle &Timer gleichzeitig starten"), "Ctrl+G")}),
        menuOf(
            menu::mn_extra, QStringLiteral("&Einstellungen"),
            {item(menu::mn_groptions, QStringLiteral("Allgemeine  &Einstellungen"), "Ctrl+F1"),
             menuOf(
                 menu::mn_helpum, QStringLiteral("Verschiedene Objekte ein- und ausblenden"),
                 {item(menu::mn_viewnumb, QStringLiteral("&x-Achsen-Beschriftung sichtbar"), "Shift+F5", true),
                  item(menu::mn_viewnumby, QStringLiteral("&y-Achsen-Beschriftung sichtbar"), "Shift+Ctrl+F5", true),
                  item(menu::mn_helpline, QStringLiteral("Hilfs&linien sichtbar"), "Shift+F6"),
                  item(menu::mn_helpdopp, QStringLiteral("&Zusätzliche Hilfslinien sichtbar"), "Shift+Ctrl+F7", true),
                  item(menu::mn_axevis, QStringLiteral("&Achsen sichtbar"), "Shift+F7", true),
                  item(menu::mn_axname, QStringLiteral("Achsen&name sichtbar"), "Shift+F8", true),
                  item(menu::mn_asyvis, QStringLiteral("zusätzliche &Geraden sichtbar"), "Shift+F9", true),
                  item(menu::mn_puvis, QStringLiteral("zusätzliche &Punkte sichtbar"), "Ctrl+F7", true)}),
             menuOf(menu::mn_zoomum, QStringLiteral("Einstellungen für den Zoom"),
                    {item(menu::mn_zoomoptions, QStringLiteral("&Zoom-Faktoren")),
                     item(menu::mn_zoomtoggle, QStringLiteral("Zoom sperren")), sep(menu::mn_sc),
                     item(menu::mn_verhx, QStringLiteral("Verhältnis &x:y = x:1"), "Ctrl+F3"),
                     item(menu::mn_verhy, QStringLiteral("Verhältnis x:&y = 1:y"), "Ctrl+F4")}),
             menuOf(menu::mn_winkum, QStringLiteral("Einstellung der Winkelmaße"),
                    {item(menu::mn_rad, QStringLiteral("&Bogenmaß (Vollwinkel = 2 pi rad)"), "Shift+F2", true),
                     item(menu::mn_deg, QStringLiteral("&Gradmaß (Vollwinkel = 360°)"), "Shift+F3"),
                     item(menu::mn_grad, QStringLiteral("Neugrad&maß (Vollwinkel = 400 grad)"), "Shift+F4")}),
             item(menu::mn_smooth, QStringLiteral("&Glatte Kurven"), "", true),
             item(menu::mn_trapez, QStringLiteral("Genauere Integralfunktionen (Trapezregel)"), "", true),
             item(menu::mn_xpi, QStringLiteral("x-Achse in Vielfachen von π")),
             item(menu::mn_wheelzoom, QStringLiteral("Mausrad zoomt zum Mauszeiger")),
             item(menu::mn_famshade, QStringLiteral("Scharkurven abgestuft färben"))}),
        menuOf(menu::mn_win, QStringLiteral("&Fenster"),
               {item(menu::mn_calc, QStringLiteral("&Taschenrechner"), "F4"),
                item(menu::mn_col, QStringLiteral("&Sammlung"), "F5"),
                item(menu::mnf_det, QStringLiteral("Detaillierte Beschreibung"), "Ctrl+F5"),
                item(menu::mn_asy, QStringLiteral("G&eraden"), "F6"),
                item(menu::mn_punkt, QStringLiteral("Punkte"), "F7"),
                item(menu::mn_inter, QStringLiteral("&Intervalle"), "F8"),
                item(menu::mn_graph, QStringLiteral("&Graphische Darstellung"), "F11"),
                item(menu::mn_term, QStringLiteral("Funktions&terme"), "Ctrl+F11"),
                item(menu::mn_werte, QStringLiteral("&Wertetabelle")), sep(menu::mn_s5),
                item(menu::mn_dock, QStringLiteral("Haupt&fenster andocken"), "Shift+Ctrl+F1", true),
                item(menu::mn_gri, QStringLiteral("Graphenfenster individuell änderbar")),
                item(menu::mn_ghm, QStringLiteral("Graphfenster-H&öhe maximieren"), "Shift+Ctrl+F3"), sep("mn_s51"),
                item(menu::mn_present, QStringLiteral("Präsentationsmodus"), "F10")}),
        menuOf(menu::mn_unters, QStringLiteral("&Untersuchen"), analysisItems(menu::mn_unters, true)),
        menuOf(menu::mn_help, QStringLiteral("&Hilfe"),
               {item(menu::mn_hlpm, QStringLiteral("Hilfe zum markierten Objekt")), sep(menu::mn_sep99),
                item(menu::mn_about, QStringLiteral("über Lorimund"))}),
    };
    // These start unchecked, so item() left them without the checkable flag.
    for (const char *toggle : {menu::mn_present, menu::mn_xpi, menu::mn_wheelzoom, menu::mn_famshade, menu::mn_ivar, menu::mn_autoint, menu::mn_helpline, menu::mn_zoomtoggle, menu::mn_deg,
                               menu::mn_grad, menu::mn_gri, menu::mn_ghm})
        if (MenuItem *m = menu.find(QString::fromLatin1(toggle)))
            m->checkable = true;
    menu.setEnabled(QLatin1String(menu::mn_dtl), false);
    menu.setEnabled(QLatin1String(menu::mnf_det), false);

    // popchange() and the installers address these entries by number, not by position: mnp(28) and
    // mnp(29) stand before mnp(25). A new entry needs a free number and, if it depends on what was
    // clicked, a place in popchange().
    std::vector<MenuItem> pop = {
        menuOf("mnp(0)", QStringLiteral("Linke Maustaste..."),
               {item(menu::mng_move, QStringLiteral("Verschieben des Koordinatensystems")),
                item(menu::mng_zoom, QStringLiteral("In Auswahlrahmen zoomen")), sep(menu::mngs),
                item(menu::mnga, QStringLiteral("Parameterkopplung aktivieren")),
                item(menu::mngc, QStringLiteral("zurücksetzen"))}),
        sep("mnp(1)"),
        item("mnp(2)", QStringLiteral("zurück zoomen")),
        sep("mnp(6)"),
        item("mnp(7)", QStringLiteral("zusätzliche Eingabezeile nach dieser")),
        item("mnp(8)", QStringLiteral("zusätzliche Eingabezeile vor dieser")),
        item("mnp(9)", QStringLiteral("Eingabezeile löschen")),
        sep("mnp(10)"),
        item("mnp(11)", QStringLiteral("sichtbar")),
        item("mnp(12)", QStringLiteral("Farbe ändern")),
        item("mnp(13)", QStringLiteral("Funktionsterme ändern")),
        item("mnp(14)", QStringLiteral("Darstellungsintervall ändern")),
        menuOf("mnp(15)", QStringLiteral("Liniendicke ändern"), numbered("mnp151", 8, 1, 1)),
        menuOf("mnp(16)", QStringLiteral("Linie oder diskrete Punkte"), {}),
        item("mnp(17)", QStringLiteral("Stützstellenanzahl ändern")),
        sep("mnp(18)"),
        item("mnp(19)", QStringLiteral("Schriftgröße individuell änderbar")),
        menuOf("mnp(20)", QStringLiteral("Schriftgröße ändern"), numbered("mnp41", 11, 8, 2)),
        sep("mnp(21)"),
        item("mnp(22)", QStringLiteral("Nur die Parameter zu dieser Funktion anzeigen")),
        item("mnp(23)", QStringLiteral("Auch die Parameter zu dieser Funktion anzeigen")),
        item("mnp(24)", QStringLiteral("Als Scharfunktion zulassen")),
        sep("mnp(28)"),
        menuOf("mnp(29)", QStringLiteral("Untersuchen"), analysisItems("mnpu", false)),
        sep("mnp(25)"),
        item("mnp(26)", QStringLiteral("Graphik als Bitmap in Zwischenablage kopieren")),
        item("mnp(27)", QStringLiteral("Graphik als SVG in Zwischenablage kopieren")),
    };
    // The entry was built without children and gets them here, while pop is still local. The loop
    // below needs mnp(16) to be present in pop.
    MenuItem *styles = nullptr;
    for (auto &m : pop)
        if (m.name == QLatin1String("mnp(16)"))
            styles = &m;
    for (int k = 0; k <= 10; ++k) {
        MenuItem m;
        m.name = QStringLiteral("mpua1(%1)").arg(k);
        // k = 0 is the line, 1 to 10 are the point styles, so eleven children.
        m.caption = k == 0 ? QStringLiteral("Linie") : QStringLiteral("Punkt %1").arg(k);
        styles->children.push_back(m);
    }
    popupMenu.items = std::move(pop);
    for (const char *toggle : {"mnp(19)", "mnp(24)"})
        if (MenuItem *m = popupMenu.find(QString::fromLatin1(toggle)))
            m->checkable = true;

    menu.setAction(QLatin1String(menu::mn_close), [this] { MDIForm_QueryUnload(); });
    // "&Voreinstellungen aktivieren" is the settings dialog's "&Voreinstellungen": installOptionsMenus.
    menu.setAction(QLatin1String(menu::mn_rad), [this] { winkelmas(1); });
    menu.setAction(QLatin1String(menu::mn_dock), [this] { mn_dock_Click(); });
    menu.setAction(QLatin1String(menu::mn_ghm), [this] { mn_ghm_Click(); });
    menu.setAction(QLatin1String(menu::mn_deg), [this] { winkelmas(2); });
    menu.setAction(QLatin1String(menu::mn_grad), [this] { winkelmas(3); });
    // "Alle Parameter anzeigen" and the parameter list's items: installParamMenus.
    // Check items that change how the plot is drawn: drawn anew at once.
    for (const char *toggle : {menu::mn_smooth, menu::mn_trapez, menu::mn_xpi, menu::mn_famshade})
        menu.setAction(QLatin1String(toggle), [this, toggle] {
            // The check mark is the setting itself, so it is flipped before refresh() for the
            // drawing to see the new value.
            menu.setChecked(QLatin1String(toggle), !menu.isChecked(QLatin1String(toggle)));
            peers_.refresh();
            emit changed();
        });
    // "Präsentationsmodus": the same key, the item or Esc in the graph window end it.
    menu.setAction(QLatin1String(menu::mn_present), [this] {
        // The new state is taken once at the start, as the mark changes at different moments
        // below.
        const bool on = !menu.isChecked(QLatin1String(menu::mn_present));
        // No docking while it lasts (the graph fills the screen), nor while the windows
        // go back to their places; then once for the main window's size of before.
        if (on)
            menu.setChecked(QLatin1String(menu::mn_present), true);
        // In both directions the item is checked while this call and directly connected listeners
        // run: switching on sets the mark before, switching off clears it after.
        peers_.setPresentation(on);
        emit presentationChanged(on);
        if (!on) {
            menu.setChecked(QLatin1String(menu::mn_present), false);
            // Docks only if mn_dock is checked; otherwise the windows stay where setPresentation()
            // left them.
            MDIForm_Resize();
        }
        emit changed();
    });
    menu.setAction(QLatin1String(menu::mn_wheelzoom), [this] {
        // Only the wheel's later behaviour changes, so no refresh is asked for.
        menu.setChecked(QLatin1String(menu::mn_wheelzoom), !menu.isChecked(QLatin1String(menu::mn_wheelzoom)));
        emit changed();
    });

    pop2Menu.items = {
        item("mp2(0)", QStringLiteral("mit x-Koordinate der Maus koppeln")),
        item("mp2(1)", QStringLiteral("mit y-Koordinate der Maus koppeln")),
        item("mp2(2)", QStringLiteral("mit Winkel zwischen x-Achse und Maus-Ortsvektor koppeln")),
        sep("mp2(3)"),
        item("mp2(4)", QStringLiteral("alle zurücksetzen")),
        sep("mp2(5)"),
        item("mp2(6)", QStringLiteral("Als Scharparameter festlegen")),
    };
    for (const char *toggle : {"mp2(0)", "mp2(1)", "mp2(2)", "mp2(6)"})
        if (MenuItem *m = pop2Menu.find(QString::fromLatin1(toggle)))
            m->checkable = true;
    // Comes last, when all three trees are filled, so their names can be found.
    installCommands();
}

// Modes are 1 for radians, 2 for degrees and 3 for grads. The three marks act as one choice:
// winkelmas(2) stores 2 and leaves only mn_deg checked; a value outside 1 to 3 would leave none
// checked.
void mother::winkelmas(int mode)
{
    model_.doc.settings.angleMode = float(mode);
    menu.setChecked(QLatin1String(menu::mn_rad), mode == 1);
    menu.setChecked(QLatin1String(menu::mn_deg), mode == 2);
    menu.setChecked(QLatin1String(menu::mn_grad), mode == 3);
    // Takes no mode, so the model has to hold the new one already; the redraw follows once the
    // angle mode is applied.
    peers_.applyAngleMode();
    peers_.redraw();
    emit changed();
}

// Also called when the presentation ends. With docking off this does nothing and the windows keep
// their places.
void mother::MDIForm_Resize()
{
    if (menu.isChecked(QLatin1String(menu::mn_dock)))
        peers_.dock(0);
}

// Switching docking on tiles the windows at once; switching it off leaves them where they are.
void mother::mn_dock_Click()
{
    menu.setChecked(QLatin1String(menu::mn_dock), !menu.isChecked(QLatin1String(menu::mn_dock)));
    emit changed();
    if (menu.isChecked(QLatin1String(menu::mn_dock)))
        peers_.dock(0);
}

void mother::mn_ghm_Click()
{
    const bool ghm = !menu.isChecked(QLatin1String(menu::mn_ghm));
    menu.setChecked(QLatin1String(menu::mn_ghm), ghm);
    // Maximising the height takes away the individually sized graph window, and switching it off
    // again does not bring that back. Starting with mn_gri checked and mn_ghm not, two clicks end
    // with both unchecked.
    menu.setChecked(QLatin1String(menu::mn_gri), menu.isChecked(QLatin1String(menu::mn_gri)) && !ghm);
    emit changed();
    peers_.dock(0);
}

// The window is not closed here: shutdown() decides, and closeRequested() goes out only when it
// returns true.
void mother::MDIForm_QueryUnload()
{
    if (peers_.shutdown(0))
        emit closeRequested();
}

// Fits the context menu to what was clicked, then asks for it to be opened. general governs the
// entries for the whole graph, rowMenu those of an input line, functionMenu those of a function.
// functionMenu can be lowered twice on the way, so the order of the steps decides the result.
void mother::popchange(bool general, bool rowMenu, bool functionMenu)
{
    const auto show = [this](int k, bool on) {
        if (MenuItem *m = popupMenu.find(QStringLiteral("mnp(%1)").arg(k)))
            m->visible = on;
    };
    const PlotModel &model = model_;
    // currentRow may lie outside the table; it is clamped so that a row can be read, -1 giving row
    // 0. swvis() refuses such a row instead.
    const std::size_t current = std::size_t(std::clamp<int>(model.session.currentRow, 0, kRowCount - 1));
    const FunctionRow &row = model.doc.fn[current];
    for (int k : {0, 1, 6, 25, 26, 27})
        show(k, general);
    // The separator goes when neither row nor function entries are asked for.
    if (!rowMenu && !functionMenu)
        show(6, false);
    if (functionMenu) {
        // The caption names what a click will do, not the present state: a visible function offers
        // "verbergen".
        if (MenuItem *m = popupMenu.find(QStringLiteral("mnp(11)")))
            m->caption = row.appearance.visible ? QStringLiteral("verbergen") : QStringLiteral("anzeigen");
        popupMenu.setChecked(QStringLiteral("mnp(24)"), row.def.familyAllowed);
    }
    for (int k = 7; k <= 10; ++k)
        show(k, rowMenu);
    // With an empty evalTerm the current row offers no function entries, even if they were asked
    // for; the steps below see the lowered flag.
    if (model.derived.fn[current].evalTerm.isEmpty())
        functionMenu = false;
    for (int k = 11; k <= 24; ++k)
        show(k, functionMenu);
    for (int k : {28, 29})
        show(k, functionMenu);
    // Must follow the loop over 11 to 24, whose result it overrides for these five. With rowMenu
    // true and functionMenu false, 13, 14 and 18 to 20 are shown while 11 and 12 stay hidden.
    for (int k : {18, 19, 20, 13, 14})
        show(k, rowMenu);
    show(2, general);
    // The entry stays visible with general but is disabled until there is a zoom to go back to.
    popupMenu.setEnabled(QStringLiteral("mnp(2)"), model.session.zoomHistory.size() > 0);
    // Visibility is already settled, so from here the flag only decides enabling. A term with
    // "fill" anywhere in it, in lower case, leaves mnp(17) and mnp(24) as shown or hidden before,
    // but disabled.
    if (row.def.term.contains(QLatin1String("fill")))
        functionMenu = false;
    popupMenu.setEnabled(QStringLiteral("mnp(17)"), functionMenu);
    popupMenu.setEnabled(QStringLiteral("mnp(24)"), functionMenu);
    // Sent last, so the menu opens with its entries already set.
    emit popupRequested();
}

// Passes the current row on to the peers' swvis(). A row number outside 0 to kRowCount - 1 or a
// row with an empty name is ignored, so the peers are not called for either.
void mother::swvis()
{
    const PlotModel &model = model_;
    const int row = model.session.currentRow;
    if (row < 0 || row >= kRowCount || model.doc.fn[std::size_t(row)].def.name.isEmpty())
        return;
    peers_.swvis(row);
}

} // namespace lorimund
