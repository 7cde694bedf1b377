// Walks the menus of the real main window and compares them with the menu tables:
// order, captions, shortcuts, check marks, and that an item is enabled exactly when it
// has a command.

#include "core/shell/app.h"
#include "core/base/menu.h"
#include "core/shell/mother.h"
#include "core/terms/termform.h"
#include "gui/base/menu_builder.h"
#include "gui/shell/mother_view.h"
#include "support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace lorimund;

namespace {

// The values are tri-state: Off and On apply only to checkable items, NoCheck to the rest. Keeping
// NoCheck apart from Off makes a test fail when an item loses its check box, even though neither
// would show a mark.
enum Check { NoCheck = -1, Off = 0, On = 1 };

// One expected line of a menu, with the tree flattened in the order walk visits it: an item comes
// first, then its submenu, then its next sibling. A row belongs to the nearest row above it with a
// smaller depth, so "mnka" and "mnkc" at depth 2 are the submenu of "mnk1" at depth 1. Moving a
// row therefore also changes the expected nesting.
struct Row {
    const char *name;     // control name; "-" for a separator
    // Compared with the action's full text, so the & that marks the access key is part of the
    // caption and has to be in the table as well.
    const char *caption;  // "" for a separator
    // An empty text gives an empty key sequence, which is what an action without a shortcut
    // returns, so such rows need no special case.
    const char *shortcut; // Qt key sequence text
    Check check;
    int depth; // 0 top-level menu, 1 its items, 2 submenu items
};

// The menu bar as the window shows it after a first start. Start-up's default reset
// sets "Hilfs&linien sichtbar" and clears "&Zusätzliche Hilfslinien sichtbar".
const Row kMenuBar[] = {
    {"mn_file", "&Datei", "", NoCheck, 0},
    {"mn_open", "&Öffnen", "Ctrl+O", NoCheck, 1},
    {"mn_mrg", "&Anhängen", "Ctrl+J", NoCheck, 1},
    {"mn_save", "&Speichern", "Ctrl+S", NoCheck, 1},
    {"mn_saveas", "Speichern &unter...", "", NoCheck, 1},
    {"mn_recent", "&Zuletzt geöffnet", "", NoCheck, 1},
    {"-", "", "", NoCheck, 1},
    {"mn_grexport", "Graphik e&xportieren…", "Ctrl+E", NoCheck, 1},
    {"mn_anexport", "A&nimation exportieren…", "", NoCheck, 1},
    {"mn_print", "&Drucken…", "Shift+Ctrl+P", NoCheck, 1},
    {"mn_preview", "D&ruckvorschau", "", NoCheck, 1},
    {"-", "", "", NoCheck, 1},
    {"mn_saveopt", "&Einstellungen speichern", "", NoCheck, 1},
    {"mn_optdef", "&Voreinstellungen aktivieren", "", NoCheck, 1},
    {"-", "", "", NoCheck, 1},
    {"mn_close", "&S&chließen", "", NoCheck, 1},
    {"mn_edit", "&Bearbeiten", "", NoCheck, 0},
    {"mn_undo", "&Rückgängig", "Ctrl+Alt+Z", NoCheck, 1},
    {"mn_redo", "&Wiederherstellen", "Ctrl+Alt+Shift+Z", NoCheck, 1},
    {"-", "", "", NoCheck, 1},
    {"mn_allclr", "Alle Einträge löschen", "Ctrl+Q", NoCheck, 1},
    {"mn_std", "Standardbereich verwenden", "Ctrl+R", NoCheck, 1},
    {"-", "", "", NoCheck, 1},
    {"mn_copytoclip", "Graphik als Bitmap in Zwischenablage &kopieren", "Ctrl+B", NoCheck, 1},
    {"mn_emf", "Graphik im &SVG-Format in Zwischenablage kopieren", "Ctrl+M", NoCheck, 1},
    {"mn_copytermo", "&Terme in Zwischenablage kopieren", "Ctrl+T", NoCheck, 1},
    {"mn_paracopy", "Terme mit ersetzten &Parametern in Zwischenablage", "Ctrl+P", NoCheck, 1},
    {"mn_samml", "&Sammlung", "", NoCheck, 0},
    {"mn_shc", "Sammlung anzeigen", "", NoCheck, 1},
    {"mn_dtl", "Detaillierte Beschreibung anzeigen", "", NoCheck, 1},
    {"mn_ivar", "Schriftgröße der Beschreibung individuell änderbar", "", Off, 1},
    {"mn_safo", "Schriftgröße der Beschreibung ändern", "", NoCheck, 1},
    {"mnfs1(0)", "8", "", NoCheck, 2},
    {"mnfs1(1)", "10", "", NoCheck, 2},
    {"mnfs1(2)", "12", "", NoCheck, 2},
    {"mnfs1(3)", "14", "", NoCheck, 2},
    {"mnfs1(4)", "16", "", NoCheck, 2},
    {"mnfs1(5)", "18", "", NoCheck, 2},
    {"mnfs1(6)", "20", "", NoCheck, 2},
    {"mnfs1(7)", "22", "", NoCheck, 2},
    {"mnfs1(8)", "24", "", NoCheck, 2},
    {"-", "", "", NoCheck, 1},
    {"mn_add", "Aktuelle Daten &hinzfügen", "Ctrl+H", NoCheck, 1},
    {"mn_newentry", "&Neuen Eintrag hinzufügen", "", NoCheck, 1},
    {"mn_einakt", "Angewählten Eintrag &zeichnen", "", NoCheck, 1},
    {"-", "", "", NoCheck, 1},
    {"mn_rename", "&Umbenennen", "", NoCheck, 1},
    {"mn_copy", "&Kopieren", "", NoCheck, 1},
    {"mn_insert", "&Einfügen", "", NoCheck, 1},
    {"mn_insaft", "Einfügen &danach", "", NoCheck, 1},
    {"mn_cut", "Aus&schneiden", "", NoCheck, 1},
    {"mn_clr", "&Löschen", "", NoCheck, 1},
    {"mn_pmw", "&Parameter", "", NoCheck, 0},
    {"mn_spal", "Parameteraus&wahlliste anzeigen", "F12", On, 1},
    {"mn_para", "Alle &Parameter anzeigen", "Shift+F11", NoCheck, 1},
    {"mnk1", "Parameterkopplung", "", NoCheck, 1},
    {"mnka", "aktivieren", "", Off, 2},
    {"mnkc", "zurücksetzen", "", NoCheck, 2},
    {"mn_pardock", "&Parameterfenster anordnen", "Shift+Ctrl+F2", On, 1},
    {"-", "", "", NoCheck, 1},
    {"mn_autoint", "automatische Erkennung von &Integralfunktionen", "F9", Off, 1},
    {"-", "", "", NoCheck, 1},
    {"mn_timergo", "Alle &Timer gleichzeitig starten", "Ctrl+G", NoCheck, 1},
    {"mn_extra", "&Einstellungen", "", NoCheck, 0},
    {"mn_groptions", "Allgemeine  &Einstellungen", "Ctrl+F1", NoCheck, 1},
    {"mn_helpum", "Verschiedene Objekte ein- und ausblenden", "", NoCheck, 1},
    {"mn_viewnumb", "&x-Achsen-Beschriftung sichtbar", "Shift+F5", On, 2},
    {"mn_viewnumby", "&y-Achsen-Beschriftung sichtbar", "Shift+Ctrl+F5", On, 2},
    {"mn_helpline", "Hilfs&linien sichtbar", "Shift+F6", On, 2},
    {"mn_helpdopp", "&Zusätzliche Hilfslinien sichtbar", "Shift+Ctrl+F7", Off, 2},
    {"mn_axevis", "&Achsen sichtbar", "Shift+F7", On, 2},
    {"mn_axname", "Achsen&name sichtbar", "Shift+F8", On, 2},
    {"mn_asyvis", "zusätzliche &Geraden sichtbar", "Shift+F9", On, 2},
    {"mn_puvis", "zusätzliche &Punkte sichtbar", "Ctrl+F7", On, 2},
    {"mn_zoomum", "Einstellungen für den Zoom", "", NoCheck, 1},
    {"mn_zoomoptions", "&Zoom-Faktoren", "", NoCheck, 2},
    {"mn_zoomtoggle", "Zoom sperren", "", Off, 2},
    {"-", "", "", NoCheck, 2},
    {"mn_verhx", "Verhältnis &x:y = x:1", "Ctrl+F3", NoCheck, 2},
    {"mn_verhy", "Verhältnis x:&y = 1:y", "Ctrl+F4", NoCheck, 2},
    {"mn_winkum", "Einstellung der Winkelmaße", "", NoCheck, 1},
    {"mn_rad", "&Bogenmaß (Vollwinkel = 2 pi rad)", "Shift+F2", On, 2},
    {"mn_deg", "&Gradmaß (Vollwinkel = 360°)", "Shift+F3", Off, 2},
    {"mn_grad", "Neugrad&maß (Vollwinkel = 400 grad)", "Shift+F4", Off, 2},
    {"mn_smooth", "&Glatte Kurven", "", On, 1},
    {"mn_trapez", "Genauere Integralfunktionen (Trapezregel)", "", On, 1},
    {"mn_xpi", "x-Achse in Vielfachen von π", "", Off, 1},
    {"mn_wheelzoom", "Mausrad zoomt zum Mauszeiger", "", Off, 1},
    {"mn_famshade", "Scharkurven abgestuft färben", "", Off, 1},
    {"mn_win", "&Fenster", "", NoCheck, 0},
    {"mn_calc", "&Taschenrechner", "F4", NoCheck, 1},
    {"mn_col", "&Sammlung", "F5", NoCheck, 1},
    {"mnf_det", "Detaillierte Beschreibung", "Ctrl+F5", NoCheck, 1},
    {"mn_asy", "G&eraden", "F6", NoCheck, 1},
    {"mn_punkt", "Punkte", "F7", NoCheck, 1},
    {"mn_inter", "&Intervalle", "F8", NoCheck, 1},
    {"mn_graph", "&Graphische Darstellung", "F11", NoCheck, 1},
    {"mn_term", "Funktions&terme", "Ctrl+F11", NoCheck, 1},
    {"mn_werte", "&Wertetabelle", "", NoCheck, 1},
    {"-", "", "", NoCheck, 1},
    {"mn_dock", "Haupt&fenster andocken", "Shift+Ctrl+F1", On, 1},
    {"mn_gri", "Graphenfenster individuell änderbar", "", Off, 1},
    {"mn_ghm", "Graphfenster-H&öhe maximieren", "Shift+Ctrl+F3", Off, 1},
    {"-", "", "", NoCheck, 1},
    {"mn_present", "Präsentationsmodus", "F10", Off, 1},
    {"mn_unters", "&Untersuchen", "", NoCheck, 0},
    {"mn_unters(0)", "&Nullstellen", "", NoCheck, 1},
    {"mn_unters(1)", "&Extrempunkte", "", NoCheck, 1},
    {"mn_unters(2)", "&Wendepunkte", "", NoCheck, 1},
    {"mn_unters(3)", "&Schnittpunkte mit …", "", NoCheck, 1},
    {"mn_unters(4)", "&Fläche mit der x-Achse …", "", NoCheck, 1},
    {"mn_unters(5)", "Fläche &zwischen … und …", "", NoCheck, 1},
    {"-", "", "", NoCheck, 1},
    {"mn_unters(7)", "E&rgebnisse anzeigen", "", NoCheck, 1},
    {"mn_unters(8)", "Alle Untersuchungen &löschen", "", NoCheck, 1},
    {"-", "", "", NoCheck, 1},
    {"mn_unters(10)", "Graph &verfolgen", "", Off, 1},
    {"mn_help", "&Hilfe", "", NoCheck, 0},
    {"mn_hlpm", "Hilfe zum markierten Objekt", "", NoCheck, 1},
    {"-", "", "", NoCheck, 1},
    {"mn_about", "über Lorimund", "", NoCheck, 1},
};

// The graph window's function menu with every item shown (all three flags set).
const Row kFunctionPopup[] = {
    {"mnp(0)", "Linke Maustaste...", "", NoCheck, 0},
    {"mng_move", "Verschieben des Koordinatensystems", "", On, 1},
    {"mng_zoom", "In Auswahlrahmen zoomen", "", Off, 1},
    {"-", "", "", NoCheck, 1},
    {"mnga", "Parameterkopplung aktivieren", "", Off, 1},
    {"mngc", "zurücksetzen", "", NoCheck, 1},
    {"-", "", "", NoCheck, 0},
    {"mnp(2)", "zurück zoomen", "", NoCheck, 0},
    {"-", "", "", NoCheck, 0},
    {"mnp(7)", "zusätzliche Eingabezeile nach dieser", "", NoCheck, 0},
    {"mnp(8)", "zusätzliche Eingabezeile vor dieser", "", NoCheck, 0},
    {"mnp(9)", "Eingabezeile löschen", "", NoCheck, 0},
    {"-", "", "", NoCheck, 0},
    {"mnp(11)", "verbergen", "", NoCheck, 0},
    {"mnp(12)", "Farbe ändern", "", NoCheck, 0},
    {"mnp(13)", "Funktionsterme ändern", "", NoCheck, 0},
    {"mnp(14)", "Darstellungsintervall ändern", "", NoCheck, 0},
    {"mnp(15)", "Liniendicke ändern", "", NoCheck, 0},
    {"mnp151(0)", "1", "", NoCheck, 1},
    {"mnp151(1)", "2", "", NoCheck, 1},
    {"mnp151(2)", "3", "", NoCheck, 1},
    {"mnp151(3)", "4", "", NoCheck, 1},
    {"mnp151(4)", "5", "", NoCheck, 1},
    {"mnp151(5)", "6", "", NoCheck, 1},
    {"mnp151(6)", "7", "", NoCheck, 1},
    {"mnp151(7)", "8", "", NoCheck, 1},
    {"mnp(16)", "Linie oder diskrete Punkte", "", NoCheck, 0},
    {"mpua1(0)", "Linie", "", NoCheck, 1},
    {"mpua1(1)", "Punkt 1", "", NoCheck, 1},
    {"mpua1(2)", "Punkt 2", "", NoCheck, 1},
    {"mpua1(3)", "Punkt 3", "", NoCheck, 1},
    {"mpua1(4)", "Punkt 4", "", NoCheck, 1},
    {"mpua1(5)", "Punkt 5", "", NoCheck, 1},
    {"mpua1(6)", "Punkt 6", "", NoCheck, 1},
    {"mpua1(7)", "Punkt 7", "", NoCheck, 1},
    {"mpua1(8)", "Punkt 8", "", NoCheck, 1},
    {"mpua1(9)", "Punkt 9", "", NoCheck, 1},
    {"mpua1(10)", "Punkt 10", "", NoCheck, 1},
    {"mnp(17)", "Stützstellenanzahl ändern", "", NoCheck, 0},
    {"-", "", "", NoCheck, 0},
    {"mnp(19)", "Schriftgröße individuell änderbar", "", Off, 0},
    {"mnp(20)", "Schriftgröße ändern", "", NoCheck, 0},
    {"mnp41(0)", "8", "", NoCheck, 1},
    {"mnp41(1)", "10", "", NoCheck, 1},
    {"mnp41(2)", "12", "", NoCheck, 1},
    {"mnp41(3)", "14", "", NoCheck, 1},
    {"mnp41(4)", "16", "", NoCheck, 1},
    {"mnp41(5)", "18", "", NoCheck, 1},
    {"mnp41(6)", "20", "", NoCheck, 1},
    {"mnp41(7)", "22", "", NoCheck, 1},
    {"mnp41(8)", "24", "", NoCheck, 1},
    {"mnp41(9)", "26", "", NoCheck, 1},
    {"mnp41(10)", "28", "", NoCheck, 1},
    {"-", "", "", NoCheck, 0},
    {"mnp(22)", "Nur die Parameter zu dieser Funktion anzeigen", "", NoCheck, 0},
    {"mnp(23)", "Auch die Parameter zu dieser Funktion anzeigen", "", NoCheck, 0},
    {"mnp(24)", "Als Scharfunktion zulassen", "", Off, 0},
    {"-", "", "", NoCheck, 0},
    {"mnp(29)", "Untersuchen", "", NoCheck, 0},
    {"mnpu(0)", "&Nullstellen", "", NoCheck, 1},
    {"mnpu(1)", "&Extrempunkte", "", NoCheck, 1},
    {"mnpu(2)", "&Wendepunkte", "", NoCheck, 1},
    {"mnpu(3)", "&Schnittpunkte mit …", "", NoCheck, 1},
    {"mnpu(4)", "&Fläche mit der x-Achse …", "", NoCheck, 1},
    {"mnpu(5)", "Fläche &zwischen … und …", "", NoCheck, 1},
    {"-", "", "", NoCheck, 1},
    {"mnpu(7)", "Graph &verfolgen", "", Off, 1},
    {"-", "", "", NoCheck, 0},
    {"mnp(26)", "Graphik als Bitmap in Zwischenablage kopieren", "", NoCheck, 0},
    {"mnp(27)", "Graphik als SVG in Zwischenablage kopieren", "", NoCheck, 0},
};

// The number in a name is the item's position in the menu with separators counted: the separators
// stand at 3 and 5, so the names go from mp2(2) to mp2(4) and then to mp2(6). The test fills this
// menu without preparing it first, so the three couplings and the last item are expected
// unchecked, as start-up leaves them.
const Row kParameterPopup[] = {
    {"mp2(0)", "mit x-Koordinate der Maus koppeln", "", Off, 0},
    {"mp2(1)", "mit y-Koordinate der Maus koppeln", "", Off, 0},
    {"mp2(2)", "mit Winkel zwischen x-Achse und Maus-Ortsvektor koppeln", "", Off, 0},
    {"-", "", "", NoCheck, 0},
    {"mp2(4)", "alle zurücksetzen", "", NoCheck, 0},
    {"-", "", "", NoCheck, 0},
    {"mp2(6)", "Als Scharparameter festlegen", "", Off, 0},
};

// Items whose commands exist today; each must be enabled.
const char *const kMustWork[] = {
    "mn_optdef",  "mn_close", "mn_allclr", "mn_std",  "mn_copytermo", "mn_paracopy", "mn_para",  "mn_pardock",
    "mn_autoint", "mn_rad",   "mn_deg",    "mn_grad", "mn_calc",      "mn_inter",    "mn_graph", "mn_term",
    "mn_dock",    "mn_gri",   "mn_ghm",    "mn_hlpm", "mn_about",     "mnp(7)",      "mnp(9)",   "mnp(11)",
    "mnp(19)",    "mnp41(5)", "mnp(22)",   "mnp(24)", "mn_smooth",
};

// What was read from one visible action, in the same flat order as Row so that the two can be
// compared by index. The values are copied out of the action.
struct Seen {
    QString name;
    QString caption;
    QKeySequence shortcut;
    Check check;
    int depth;
    // Row has no such field: the expected value comes from the core menu tree, not from the table.
    // For a separator walk stores true and compare does not look at it.
    bool enabled;
};

// Appends the visible actions to out, depth first, each item before the contents of its submenu.
// It does not clear out, so the caller passes an empty vector for each menu. It reads only
// properties of the actions, so a menu need not be open on the screen to be walked.
void walk(const QList<QAction *> &actions, int depth, std::vector<Seen> &out)
{
    for (QAction *a : actions) {
        // Visibility here is the action's own property, not whether its menu is open. A hidden
        // item is left out together with its whole submenu, because the recursion below is not
        // reached for it.
        if (!a->isVisible())
            continue;
        // Separators are recorded under the fixed name "-" with an empty caption and no shortcut,
        // the same form the tables use. They stay in the list because their places are part of the
        // order being tested.
        if (a->isSeparator()) {
            out.push_back({QStringLiteral("-"), QString(), {}, NoCheck, depth, true});
            continue;
        }
        // The check state is read only when the action is checkable. An unticked "mn_xpi" thus
        // becomes Off, while "mn_open", which has no check box, becomes NoCheck.
        out.push_back({a->objectName(), a->text(), a->shortcut(),
                       a->isCheckable() ? (a->isChecked() ? On : Off) : NoCheck, depth, a->isEnabled()});
        // The parent has already been appended, so its children follow it directly, one level
        // deeper: "mn_safo" at depth 1 is followed by its nine font sizes at depth 2.
        if (a->menu())
            walk(a->menu()->actions(), depth + 1, out);
    }
}

// Compares what the user sees with a table, row by row, and checks that an item is
// enabled exactly when its core item is enabled and has a command.
template <std::size_t N>
void compare(const std::vector<Seen> &seen, const Row (&table)[N], const MenuTree &tree, const char *what,
             bool isMenuBar = false)
{
    // This has to come before the loop, since seen[i] is read for every row of the table and a
    // shorter list would be read past its end. A failed ASSERT leaves only compare, so the calling
    // test goes on with the next menu. N is deduced because the table is passed as a reference to
    // an array; a plain pointer would lose the length.
    ASSERT_EQ(seen.size(), N) << what;
    for (std::size_t i = 0; i < N; ++i) {
        const Row &want = table[i];
        const Seen &got = seen[i];
        // Adds the menu, the row number and the expected name to each failure inside this pass.
        // One missing item shifts the rows after it, and the first reported row then shows where
        // the order broke.
        SCOPED_TRACE(::testing::Message() << what << " row " << i << " " << want.name);
        EXPECT_EQ(got.name, QString::fromUtf8(want.name));
        EXPECT_EQ(got.caption, QString::fromUtf8(want.caption));
        // Both sides are compared as key sequences and not as text, so the order of the modifiers
        // does not matter: "Shift+Ctrl+P" equals "Ctrl+Shift+P".
        EXPECT_EQ(got.shortcut, QKeySequence(QString::fromLatin1(want.shortcut)));
        EXPECT_EQ(got.check, want.check);
        EXPECT_EQ(got.depth, want.depth);
        // Only separators have a name that starts with "-". They are not looked up in the tree, as
        // they share one name and have no command to check.
        if (want.name[0] != '-') {
            // The item is looked up by name at any depth. The name has to exist in the core tree
            // too, and the ASSERT keeps the dereference below from running on a null pointer.
            const MenuItem *item = tree.find(QString::fromUtf8(want.name));
            ASSERT_NE(item, nullptr);
            // A menu of the menu bar always opens, so its disabled items can be seen.
            const bool barMenu = isMenuBar && want.depth == 0;
            // In the menu bar "mn_file" at depth 0 must be enabled whatever its core item says. In
            // a popup "mnp(0)" also has depth 0, but there isMenuBar is false, so the core item
            // decides as it does for every deeper row.
            EXPECT_EQ(got.enabled, barMenu || menuItemUsable(*item));
        }
    }
}

// Returns the first row with this name, or null when there is none. The pointer leads into the
// vector and is valid only while the vector is neither changed nor destroyed.
const Seen *seenItem(const std::vector<Seen> &seen, const char *name)
{
    for (const Seen &s : seen)
        if (s.name == QLatin1String(name))
            return &s;
    return nullptr;
}

} // namespace

// Builds the window, then reads three menus in turn: the menu bar as start-up leaves it, the
// function menu after a function has been defined, and the parameter menu. Each is walked and
// compared with its own table, and the lists of the first two are kept for the checks at the end.
// The menu bar has to be read first, before the function is defined, because its table describes
// the state after a first start.
TEST(MenuWalk, MenusMatchTheirTables)
{
    // A new, empty folder means there are no stored settings, which is the first start that the
    // menu bar table describes. Locals are destroyed in reverse order, so the folder outlives the
    // host, the app and the window declared after it.
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    App app(host, folder.path());
    motherView window(app);
    app.startup();
    window.show();
    // Handles the events that showing the window has queued, so that the menus are read after
    // them.
    QApplication::processEvents();
    mother &core = app.mainWindow();

    std::vector<Seen> bar;
    walk(window.menuBar()->actions(), 0, bar);
    compare(bar, kMenuBar, core.menu, "menu bar", true);

    // The function menu of a defined row, every part shown.
    app.termEditor().fnam_Change(0, QStringLiteral("f(x) = x^2"));
    // The text is entered before this call, so row 0 holds f(x) = x^2 when it is taken over.
    app.termEditor().findandget(0);
    // Makes the row defined above the current one before the menu is prepared for it.
    app.model().session.currentRow = 0;
    // Has to run before fillMenu, which builds the Qt actions from the core items. An item still
    // hidden at that point would be skipped by walk, and the comparison would already fail at the
    // number of rows.
    core.popchange(true, true, true);
    QMenu popup;
    // The popup is filled but never opened; walk needs only its actions.
    fillMenu(&popup, core.popupMenu.items, core.popupMenu, &popup);
    std::vector<Seen> pop1;
    walk(popup.actions(), 0, pop1);
    compare(pop1, kFunctionPopup, core.popupMenu, "mn_pop1");

    QMenu params;
    fillMenu(&params, core.pop2Menu.items, core.pop2Menu, &params);
    std::vector<Seen> pop2;
    walk(params.actions(), 0, pop2);
    compare(pop2, kParameterPopup, core.pop2Menu, "pop2");

    // What is built must be usable; what waits for its window stays visible but disabled.
    for (const char *name : kMustWork) {
        // The menu bar is searched first and the function menu only when the name is not found
        // there: "mn_rad" comes from the bar, "mnp(7)" from the popup. The parameter menu is not
        // searched, so a name from it would fail at the next line.
        const Seen *s = seenItem(bar, name) ? seenItem(bar, name) : seenItem(pop1, name);
        ASSERT_NE(s, nullptr) << name;
        // This is stricter than compare, which only asks that the window and the core agree. If
        // "mn_calc" lost its command, both sides would be disabled and compare would still pass,
        // but this line would fail.
        EXPECT_TRUE(s->enabled) << name;
    }
    // The reverse case: compare would accept these two as enabled as soon as their core items
    // became usable, while this check holds them disabled. Giving one of them a command means
    // changing this list too.
    for (const char *disabled : {"mn_dtl", "mnf_det"})
        EXPECT_FALSE(seenItem(bar, disabled)->enabled) << disabled;
}
