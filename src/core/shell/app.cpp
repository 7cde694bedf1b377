/*
 * Builds the windows around one plot model and one evaluator, connects them through peer objects
 * and menu actions, and runs start-up, reset, docking and shutdown. The constructor only creates
 * and connects the parts, so startup() has to follow it. A change of the plot reaches
 * notePlotChange() through entryChanged() or runCommand() and leaves as plotChanged;
 * settleChanges() hands pending changes to the undo history. While session.busy is above 0,
 * redraw(), undo() and redo() do nothing and settling waits, and commandDepth_ merges the changes
 * inside a menu command into one report. Docking works on copies of the window states and carries
 * over the results.
 */
#include "core/shell/app.h"

#include "core/base/menu_names.h"
#include "core/expr/evaluator_setup.h"

#include "core/graph/asymptoten.h"
#include "core/graph/graphform.h"
#include "core/graph/overlay.h"
#include "core/points/punkte.h"
#include "core/analysis/ergebnisse.h"
#include "core/analysis/wertetabelle.h"
#include "core/shell/analysis_menus.h"
#include "core/shell/graph_menus.h"
#include "core/shell/overlay_menus.h"

#include "core/base/host.h"
#include "core/calc/minicalc.h"
#include "core/collection/autosave.h"
#include "core/collection/collection_file.h"
#include "core/collection/sammlung.h"
#include "core/collection/settings.h"
#include "core/collection/undo_history.h"
#include "core/model/integral.h"
#include "core/model/interpreter.h"
#include "core/params/animation.h"
#include "core/params/coupling.h"
#include "core/params/para.h"
#include "core/params/param_windows.h"
#include "core/params/parameter_list.h"
#include "core/params/timer_dialog.h"
#include "core/shell/app_peers.h"
#include "core/shell/dock.h"
#include "core/shell/mother.h"
#include "core/shell/options_peers.h"
#include "core/shell/param_peers.h"
#include "core/shell/term_menus.h"
#include "core/shell/window_peers.h"
#include "core/terms/interform.h"
#include "core/terms/termform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>
#include <functional>

namespace lorimund {

// Stands outside the unnamed namespace because app.h declares this type in lorimund and owns it
// through a unique_ptr of exactly this type; inside the unnamed namespace it would be a different
// type.
struct AppMinicalcPeers : MinicalcPeers {
    explicit AppMinicalcPeers(App &app) : app(app) {}
    void saveini() override { app.settings().saveini(); }
    App &app;
};
// Keeps only the reference to App and looks the target window up at each call. That lets the
// object exist before the term editor, interpreter and graph window do, but none of the calls that
// lead to them may come until the constructor has built them.
struct AppMotherPeers final : MotherPeers {
    explicit AppMotherPeers(App &app) : app(app) {}
    void redraw() override { app.redraw(); }
    void refresh() override { app.refresh(); }
    void applyAngleMode() override { app.applyAngleMode(); }
    void dock(int keepgraph) override { app.dock(keepgraph); }
    void arrangeParamWindows() override { app.arrangeParamWindows(); }
    bool shutdown(int keepSettingsFile) override { return app.shutdown(keepSettingsFile); }
    void swvis(int row) override { app.termEditor().swvis(row); }
    QString entpara(const QString &term) override { return app.termEditor().entpara(term); }
    void markFamilyRows() override { app.interpreter().markFamilyRows(); }
    void setPresentation(bool on) override { app.graph().setPresentation(on); }
    App &app;
};

namespace {
// What the lines and points windows need from the rest of the program.
struct AppOverlayPeers : OverlayPeers {
    // App holds this object as a unique_ptr<OverlayPeers>, so the concrete type needs no
    // declaration in app.h and can stay local to this source file.
    explicit AppOverlayPeers(App &app) : app(app) {}
    bool interpretAll() override { return app.interpretAll(); }
    void entryChanged(const PlotChange &change) override { app.entryChanged(change); }
    void saveini() override { app.settings().saveini(); }
    void redraw() override { app.redraw(); }
    void refresh() override { app.refresh(); }
    void makepens(int flags) override { app.makepens(flags); }
    void setColourSlot(int slot, std::uint32_t colour) override { app.settings().setcol(slot, colour); }
    App &app;
};
} // namespace

// The order of the steps follows the references handed on: peers before the windows that take
// them, mother_ before everything that takes its menus, settings_ before sammlung_. Dereferencing
// a unique_ptr that is still empty would be undefined, so a new window goes below all it is given.
App::App(Host &host, QString programFolder) : host_(host), programFolder_(std::move(programFolder))
{
    // Reads the member, since the parameter of nearly the same name has been moved from. mkpath
    // also creates missing parent folders and succeeds when the folder is already there.
    QDir().mkpath(programFolder_);
    // The peers pass each call on to the window that owns it; every window is built
    // before the first call can come.
    peers_ = std::make_unique<AppWindowPeers>(*this);
    motherPeers_ = std::make_unique<AppMotherPeers>(*this);
    mother_ = std::make_unique<mother>(model_, host_, *motherPeers_);
    for (int slot = 0; slot < kSlotCount; ++slot)
        paraWindows_[slot] = std::make_unique<para>(model_, evaluator_, host_, *peers_, slot);
    graphform_ = std::make_unique<graphform>(model_, evaluator_, host_, mother_->menu, *peers_);
    connect(graphform_.get(), &graphform::presentationLeft, this,
            [this] {
                if (const MenuItem *item = mother_->menu.find(QLatin1String(menu::mn_present)); item && item->action)
                    item->action();
            });
    // "&Graphische Darstellung": show and activate the graph window.
    mother_->menu.setAction(QLatin1String(menu::mn_graph), [this] { graphform_->show(); });
    termform_ = std::make_unique<termform>(model_, evaluator_, host_, mother_->menu, mother_->popupMenu, *peers_);
    interpreter_ = std::make_unique<Interpreter>(model_, evaluator_, host_, mother_->menu, *peers_);
    interform_ = std::make_unique<interform>(model_, evaluator_, *peers_);
    overlayPeers_ = std::make_unique<AppOverlayPeers>(*this);
    asymptoten_ = std::make_unique<Asymptoten>(model_, evaluator_, host_, *overlayPeers_);
    punkte_ = std::make_unique<Punkte>(model_, evaluator_, host_, *overlayPeers_);
    installTermMenus(*this);
    ergebnisse_ = std::make_unique<Ergebnisse>(model_, evaluator_, host_);
    // The results window gets no peers object and asks for a redraw by signal. Going through
    // App::redraw() means the request is dropped while the model is busy.
    connect(ergebnisse_.get(), &Ergebnisse::redrawWanted, this, [this] { redraw(); });
    wertetabelle_ = std::make_unique<Wertetabelle>(model_, evaluator_, host_);
    mother_->menu.setAction(QLatin1String(menu::mn_werte), [this] { wertetabelle_->showWindow(); });
    installAnalysisMenus(*this);
    minicalcPeers_ = std::make_unique<AppMinicalcPeers>(*this);
    minicalc_ = std::make_unique<minicalc>(model_, evaluator_, host_, *minicalcPeers_);
    mother_->menu.setAction(QLatin1String(menu::mn_calc), [this] { minicalc_->showWindow(); });
    animationPeers_ = std::make_unique<AppAnimationPeers>(*this);
    animation_ = std::make_unique<Animation>(model_.doc, model_.derived, model_.session, *animationPeers_);
    timerDialog_ = std::make_unique<Dialog>(model_.doc, model_.derived, evaluator_, host_);
    settingsPeers_ = std::make_unique<AppSettingsPeers>(*this);
    settings_ = std::make_unique<Settings>(model_, mother_->menu, mother_->popupMenu, *settingsPeers_,
                                           QDir(programFolder_).filePath(QStringLiteral("Lorimund.ini")));
    // A callback, so that the settings object can ask for the visible sliders without knowing App.
    // The way back is restoreSliders() in startup().
    settings_->sliderState = [this] { return sliderState(); };
    sammlungPeers_ = std::make_unique<AppSammlungPeers>(*this);
    sammlung_ = std::make_unique<sammlung>(model_, evaluator_, host_, mother_->menu, *settings_, *sammlungPeers_);
    installCollectionMenus();
    installOverlayMenus(*this);
    installGraphMenus(*this);
    parameterPeers_ = std::make_unique<AppParameterPeers>(*this);
    paramList_ = std::make_unique<Parameter>(model_, *parameterPeers_);
    // The docked layout makes room for the parameter list and the collection windows when
    // they appear, and gives the room back when they go.
    const auto redockOnVisibility = [this](auto *window, auto signal, std::function<int()> shown) {
        // The signals also come for changes other than showing and hiding, so the last visibility
        // is kept and compared. It lives in a shared_ptr because a non-mutable lambda cannot
        // change its own copy. The comparison also ends the circle with dock(), which emits the
        // same signals after moving a window: the visibility is then unchanged and nothing is
        // queued.
        connect(window, signal, this, [this, shown, last = std::make_shared<int>(shown())] {
            if (shown() == *last)
                return;
            *last = shown();
            // Delayed until control is back in the event loop, so the layout does not run inside
            // the signal of the window it is about to move. The menu is asked at that later
            // moment, in case docking was switched off in between.
            QTimer::singleShot(0, this, [this] {
                if (mother_->menu.isChecked(QLatin1String(menu::mn_dock)))
                    dock(0);
            });
        });
    };
    redockOnVisibility(paramList_.get(), &Parameter::changed, [this] { return int(paramList_->window.visible); });
    // Packs two windows into one number: 0 for none, 1 for the collection, 2 for the description,
    // 3 for both. Closing the description while the collection stays open changes 3 to 1 and so
    // triggers a new layout.
    redockOnVisibility(sammlung_.get(), &sammlung::changed,
                       [this] { return int(sammlung_->window.visible) + 2 * int(sammlung_->detail.window.visible); });
    couplingPeers_ = std::make_unique<AppCouplingPeers>(*this);
    coupling_ =
        std::make_unique<ParamCoupling>(model_, mother_->menu, mother_->popupMenu, mother_->pop2Menu, *couplingPeers_);
    installParamMenus(*this);
    optionsPeers_ = std::make_unique<AppOptionsPeers>(*this);
    optionsgraph_ = std::make_unique<optionsgraph>(model_, evaluator_, host_, mother_->menu, *optionsPeers_);
    optionszoom_ = std::make_unique<optionszoom>(model_, evaluator_, host_, *optionsPeers_);
    installOptionsMenus(*this);
    // Comes after the menu actions have been put in place above, because it deals with the menu
    // commands as a whole.
    installUndo();
}

// Defined here because a unique_ptr needs the complete type to delete its object, and app.h only
// declares these classes. Members go in reverse order of declaration, so the windows are destroyed
// before the peers, the evaluator and the model they refer to.
App::~App() = default;

// Gives a size only when both sides are positive.
std::optional<std::pair<double, double>> App::graphInnerSize() const
{
    const std::optional<SettingsPeers::Placement> p = settingsPeers_->placement();
    // Written as !(x > 0) rather than x <= 0 so that a NaN is turned away as well.
    if (!p || !(p->graphInnerWidth > 0) || !(p->graphInnerHeight > 0))
        return std::nullopt;
    return std::make_pair(p->graphInnerWidth, p->graphInnerHeight);
}

QString App::defaultProgramFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Brings the constructed program to its first plot: defaults, then the temporary collection, then
// the windows on screen. The undo and autosave baselines are taken at the end, so nothing done
// here counts as a change by the user.
void App::startup()
{
    PlotModel &m = model_;
    // Clears whatever error state the engine starts with.
    clearError(evaluator_);
    // Holds back App::redraw() during the steps below, and makes setDefaults() leave out its
    // fosize() call; start-up makes that call itself once the collection is loaded.
    m.session.busy = 1;
    // The model starts with its defaults; start-up adds what only the desktop knows.
    m.resetFunctionTable();
    // The position in the list is the key's index. "(]" stands five times, at 15 to 19, and has to
    // keep all five places: with one removed, "asy=" would move from 20 to 19 and the keys behind
    // it would follow.
    m.session.entryKeys = {QString(),
                           QStringLiteral("}"),
                           QStringLiteral("["),
                           QStringLiteral("short:"),
                           QStringLiteral("long:"),
                           QStringLiteral("Coltab="),
                           QStringLiteral("LDicke="),
                           QStringLiteral("LArt="),
                           QStringLiteral("x["),
                           QStringLiteral("y["),
                           QStringLiteral("t["),
                           QStringLiteral("x$["),
                           QStringLiteral("y$["),
                           QStringLiteral("t$["),
                           QStringLiteral("Attribs="),
                           QStringLiteral("(]"),
                           QStringLiteral("(]"),
                           QStringLiteral("(]"),
                           QStringLiteral("(]"),
                           QStringLiteral("(]"),
                           QStringLiteral("asy="),
                           QStringLiteral("Punkte="),
                           QStringLiteral("$")};
    m.session.twipsPerPixelX = std::int16_t(host_.twipsPerPixelX());
    m.session.twipsPerPixelY = std::int16_t(host_.twipsPerPixelY());
    minicalc_->Form_Load();
    setDefaults(0);
    installBuiltins(evaluator_);
    // Has to come after setDefaults(), which replaces the whole settings object the decimals are
    // read from. The QString constructor repeats the character: 3 decimals give "0.###".
    m.doc.xLabelFormat = QStringLiteral("0.") + QString(m.doc.settings.xDecimals, QLatin1Char('#'));
    m.doc.yLabelFormat = QStringLiteral("0.") + QString(m.doc.settings.yDecimals, QLatin1Char('#'));
    graphform_->rescale();
    // Sets the path that the loadcoll() call below depends on.
    tmpcoll();
    interform_->updateall();
    interform_->updatestamm();
    sammlung_->detail.Label3 = QStringLiteral(" (kein Eintrag angewählt)");
    sammlung_->showerror(QStringLiteral("Ok."), sammlung::kButtonFace);
    if (!m.session.tempCollectionPath.isEmpty())
        sammlung_->loadcoll(m.session.tempCollectionPath, 1);
    graphform_->fosize();
    asymptoten_->Form_Load();
    punkte_->Form_Load();
    termform_->Form_Load();
    termform_->window.visible = true;
    graphform_->show();
    // From here on redraw() works again. The layout that follows needs this, since the windows are
    // now shown and may be drawn at their docked size.
    m.session.busy = 0;
    if (mother_->menu.isChecked(QLatin1String(menu::mn_dock)))
        dock(0);
    termform_->fcolBackColor[0] = m.doc.colourTable[0];
    // Without a buffer there is no earlier plot to go back to, so the view starts at one to one.
    // Otherwise the stored plot is taken up first and the sliders after it, because
    // restoreSliders() compares the saved names with the parameters the model holds at that
    // moment.
    if (!m.session.bufferFound) {
        interform_->einszueins(1);
        // The surface gets its real size only when the windows are on screen.
        graphform_->holdOneToOne();
    } else {
        sammlung_->tmpakt();
        // The parameter windows of the plot on screen as they were when the program ended.
        if (settings_->sliderStatePresent)
            restoreSliders(settings_->sliderStateRead);
    }
    // A first start with the examples shows them in the collection window, and the
    // sliders of the example on screen.
    if (sammlung_->examplesInstalled()) {
        showParamWindows();
        // Once the main window is on screen, so that the collection window is placed in
        // the area it really has.
        if (QCoreApplication::instance())
            QTimer::singleShot(0, this, [this] { sammlung_->showcoll(); });
        else
            sammlung_->showcoll();
    }
    m.clearZoomHistory();
    // The plot as start-up drew it is where undo begins, and what the temporary
    // collection holds.
    undo_->reset();
    sammlung_->autosaveBaseline();
}

// Stores the path in the model before the collection's own step of the same name runs.
void App::tmpcoll()
{
    model_.session.tempCollectionPath = QDir(programFolder_).filePath(QStringLiteral("lorimund.tmp"));
    sammlung_->tmpcoll();
}

// The collection takes the plot in even inside a menu command; only the report that follows is
// held back there.
void App::entryChanged(const PlotChange &change)
{
    sammlung_->plotChanged();
    notePlotChange(change);
}

// Stays silent after shutdown has begun, so that closing steps cause no report to the listeners of
// plotChanged.
void App::notePlotChange(const PlotChange &change)
{
    // Inside a menu command the command names the change when it ends.
    if (commandDepth_ > 0 || shutDown_)
        return;
    emit plotChanged(change);
}

// Example: an action that calls entryChanged() twice does so at depth 1, where both reports are
// swallowed; back at depth 0 one report goes out under the command's own name. A counter instead
// of a flag allows nesting: when an inner command ends, the depth is still 1, and only the outer
// one reports.
void App::runCommand(const PlotChange &change, const std::function<void()> &action)
{
    ++commandDepth_;
    action();
    --commandDepth_;
    notePlotChange(change);
}

// Keeps at most one timer waiting; further requests join it, even if they ask for a shorter delay.
// Without a QCoreApplication no timer would fire, so nothing is armed and settleChanges() has to
// be called directly.
void App::armSettle(int ms)
{
    if (settleArmed_ || !QCoreApplication::instance())
        return;
    settleArmed_ = true;
    QTimer::singleShot(ms, this, [this] {
        // Cleared before the call, because settleChanges() may arm the timer again. With the flag
        // still set that request would be ignored and the pending changes would wait for the next
        // one.
        settleArmed_ = false;
        settleChanges();
    });
}

void App::settleChanges()
{
    if (!undo_->hasPending())
        return;
    // A batch that lets events run, or a command waiting for a dialog, is not finished.
    if (model_.session.busy > 0 || commandDepth_ > 0) {
        // Tries again in 50 ms and leaves the pending changes as they are. A dialog open for one
        // second thus costs about twenty short checks, and the change is taken over soon after it
        // closes.
        armSettle(50);
        return;
    }
    undo_->settle();
}

// Ignored while busy, so a batch in progress does not have the plot exchanged underneath it. The
// request is dropped, not kept for later.
void App::undo()
{
    if (model_.session.busy > 0)
        return;
    undo_->undo();
}

void App::redo()
{
    if (model_.session.busy > 0)
        return;
    undo_->redo();
}

// Resets menu marks, graph settings, colours and, unless keepNodeCounts is 1, the node counts. The
// formulas of the rows are not touched here. It serves both start-up, with busy set, and later
// resets.
void App::setDefaults(int keepNodeCounts)
{
    PlotModel &m = model_;
    MenuTree &menu = mother_->menu;
    menu.setChecked(QLatin1String(menu::mn_rad), true);
    menu.setChecked(QLatin1String(menu::mn_deg), false);
    menu.setChecked(QLatin1String(menu::mn_grad), false);
    menu.setChecked(QLatin1String(menu::mn_autoint), false);
    menu.setChecked(QLatin1String(menu::mn_axname), true);
    menu.setChecked(QLatin1String(menu::mn_helpline), true);
    menu.setChecked(QLatin1String(menu::mn_viewnumb), true);
    menu.setChecked(QLatin1String(menu::mn_viewnumby), true);
    menu.setChecked(QLatin1String(menu::mn_axevis), true);
    menu.setChecked(QLatin1String(menu::mn_helpdopp), false);
    menu.setChecked(QLatin1String(menu::mn_smooth), true);
    menu.setChecked(QLatin1String(menu::mn_trapez), true);
    menu.setChecked(QLatin1String(menu::mn_xpi), false);
    menu.setChecked(QLatin1String(menu::mn_wheelzoom), false);
    menu.setChecked(QLatin1String(menu::mn_famshade), false);
    // Replaces all graph settings at once, so whatever is derived from them has to follow: the
    // angle mode for the evaluator, the grid colour and the shared pens.
    m.doc.settings = GraphSettings{};
    applyAngleMode();
    // The grid colour follows the grey level, as the settings dialog sets it.
    m.doc.colourTable[13] =
        rgb(m.doc.settings.gridBrightness, m.doc.settings.gridBrightness, m.doc.settings.gridBrightness);
    makepens(2);
    // During start-up the windows are not ready for this, and startup() calls fosize() itself
    // later.
    if (m.session.busy == 0)
        graphform_->fosize();
    m.resetColourDefaults();
    if (keepNodeCounts != 1) {
        // A default-constructed object supplies the count, so the number is not repeated here. If
        // it were 200, each row would get 200 intervals and an open node slot would show 201.
        const RowSampling fresh;
        for (auto &row : m.doc.fn)
            row.sampling.nodeCount = fresh.nodeCount;
        // A node-count window shows the number of nodes, one more than the intervals.
        for (int slot = kFirstNodeSlot; slot < kFirstFamilySlot; ++slot)
            if (m.derived.params[slot].inUse())
                paraWindow(slot).setpar(fresh.nodeCount + 1);
        m.session.curNodeCount = fresh.nodeCount;
    }
    // Runs after resetColourDefaults(), whose table it copies, and before makepens(1), so that the
    // row pens are rebuilt from the new colours.
    for (int i = 0; i < kRowCount; ++i)
        m.doc.colourTable[i] = m.doc.defaultColours[i];
    makepens(1);
    m.clearZoomHistory();
    // The settings dialogs show the defaults.
    if (optionsgraph_) {
        // The check on optionsgraph_ covers optionszoom_ too, since the constructor creates the
        // two directly one after the other.
        optionsgraph_->setdef();
        optionsgraph_->setgroptions();
        optionszoom_->setval();
    }
    mother_->menuChanged();
}

// Returns true when the program may close. A second call returns true without asking or writing
// again, and a cancelled question returns false before anything has been stopped.
bool App::shutdown(int keepSettingsFile)
{
    if (shutDown_)
        return true;
    // The question comes first: "Abbrechen", in it or in the save dialog of "Ja", leaves
    // the program running as it was.
    sammlung_->aktpuff();
    if (!sammlung_->askToSave())
        return false;
    // Set ahead of the closing steps, so that what they change is no longer reported and a renewed
    // call ends at the first check.
    shutDown_ = true;
    animation_->stopAll();
    // The value 1 leaves the settings file as it is; any other value writes it. The temporary
    // collection is written in both cases.
    if (keepSettingsFile != 1)
        settings_->saveini();
    sammlung_->aktpuff();
    sammlung_->writefile(model_.session.tempCollectionPath, 0);
    model_.cache.gdiHandles.fill(0);
    emit ended();
    return true;
}

// The slot is not checked: it must lie between 0 and kSlotCount - 1. The reference stays good for
// the life of App, because the windows are created once and not replaced.
para &App::paraWindow(int slot)
{
    return *paraWindows_[slot];
}

void App::openTimerDialog(int slot, double left, double top)
{
    // Has to come before show(), which opens the dialog modally and returns only after it is
    // closed.
    timerDialog_->init(slot);
    timerDialog_->show(left, top);
}

void App::setupAuxSlots()
{
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no arguments, and hides the free function.
    lorimund::setupAuxSlots(model_, evaluator_, *peers_, graphform_->picWidth);
}

ParaWindows &App::paraWindows()
{
    return *peers_;
}

bool App::interpretAll()
{
    return interpreter_->interpretAll();
}

// Collects the sizes and menu switches, lets the free function of the same name work out the
// layout on copies, and applies the result. Working on copies makes it possible to compare old and
// new places and to signal only real changes.
void App::dock(int keepgraph)
{
    const MenuTree &menu = mother_->menu;
    // "Präsentationsmodus" docks the windows when it ends.
    if (menu.isChecked(QLatin1String(menu::mn_present)))
        return;
    DockWindows w;
    w.clientWidth = mother_->ScaleWidth;
    w.clientHeight = mother_->ScaleHeight;
    w.mainMinimized = mother_->minimized;
    w.maximizeGraphHeight = menu.isChecked(QLatin1String(menu::mn_ghm));
    w.graphFillsRoom = !menu.isChecked(QLatin1String(menu::mn_gri));
    w.paramRoom = paramWindowsRoom();
    w.paramListMinHeight = paramList_->minShownHeight;
    // Recorded before the parameter windows are arranged at the end. arrangeParamWindows() then
    // finds the room it expects and places the windows instead of calling dock() again.
    dockedParamRoom_ = w.paramRoom;
    if (w.clientWidth <= 0 || w.clientHeight <= 0)
        return;
    WindowState graph = graphform_->state;
    WindowState terms = termform_->window;
    WindowState list = paramList_->window;
    WindowState collection = sammlung_->window;
    WindowState description = sammlung_->detail.window;
    w.graph = &graph;
    w.terms = &terms;
    w.paramList = &list;
    w.collection = &collection;
    w.description = &description;
    if (!lorimund::dock(w, keepgraph))
        return;
    graphform_->move(graph.left, graph.top, graph.width, graph.height);
    termform_->place(terms.left, terms.top, terms.width);
    // Place and size have separate signals, and each goes out only when its values differ, so a
    // layout that changes nothing stays silent.
    if (list.left != paramList_->window.left || list.top != paramList_->window.top) {
        paramList_->window.left = list.left;
        paramList_->window.top = list.top;
        emit paramList_->changed();
    }
    if (list.width != paramList_->window.width || list.height != paramList_->window.height) {
        paramList_->window.width = list.width;
        paramList_->window.height = list.height;
        emit paramList_->sizeDocked();
    }
    placeCollectionWindows(collection, description);
    if (menu.isChecked(QLatin1String(menu::mn_pardock)))
        arrangeParamWindows();
}

void App::placeCollectionWindows(const WindowState &collection, const WindowState &description)
{
    const auto samePlace = [](const WindowState &a, const WindowState &b) {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    };
    if (samePlace(collection, sammlung_->window) && samePlace(description, sammlung_->detail.window))
        return;
    // Copies the four place values one by one, because assigning the whole state would also
    // overwrite the visibility and other fields with those of the caller's copy. One signal
    // afterwards covers both windows.
    for (auto [from, to] : {std::pair{&collection, &sammlung_->window}, {&description, &sammlung_->detail.window}}) {
        to->left = from->left;
        to->top = from->top;
        to->width = from->width;
        to->height = from->height;
    }
    emit sammlung_->changed();
}

// Places the two windows first, then repeats the layout if docking is on. The argument 1 keeps the
// graph window from moving to its edge just because the editor grew.
void App::placeBelowTermEditor()
{
    WindowState collection = sammlung_->window;
    WindowState description = sammlung_->detail.window;
    collectionBelowTermEditor(collection, description, model_.session.termHeight, mother_->ScaleHeight,
                              sammlung_->Check1);
    placeCollectionWindows(collection, description);
    if (mother_->menu.isChecked(QLatin1String(menu::mn_dock)))
        dock(1);
}

// Gives 0 when the windows are not docked, their height is unknown or none is shown, so the result
// is not negative. The starting value -1 of dockedParamRoom_ therefore matches no result and
// forces a first layout.
double App::paramWindowsRoom()
{
    if (!mother_->menu.isChecked(QLatin1String(menu::mn_pardock)))
        return 0;
    const double height = model_.session.paraHeight;
    if (height <= 0)
        return 0;
    int shown = 0;
    // Adds the condition as 0 or 1. The visibility alone would not do, as a window may still be
    // open while its slot is no longer in use.
    for (int slot = 0; slot < kSlotCount; ++slot)
        shown += model_.derived.params[slot].inUse() && peers_->paraWindow(slot).window.visible;
    // One column from the bottom up; more windows continue in further columns.
    const int perColumn = std::max(1, int(std::nearbyint(mother_->ScaleHeight) / height));
    // Example: a height of 2000 in a main window of 9000 gives int(4.5) = 4 per column. Three
    // windows need 6000, six need 8000, since the fifth and sixth stand in a second column. The
    // lower bound 1 above counts one window even if it is taller than the main window.
    return std::min(shown, perColumn) * height;
}

void App::arrangeParamWindows()
{
    // Docked, the windows below the term editor make room for the parameter windows.
    if (mother_->menu.isChecked(QLatin1String(menu::mn_dock)) && paramWindowsRoom() != dockedParamRoom_) {
        // Runs only when the number of windows has changed the room needed. dock() records the new
        // room and arranges the windows itself; in presentation mode it returns earlier, the room
        // still differs, and the arrangement below is done here.
        dock(1);
        if (paramWindowsRoom() == dockedParamRoom_)
            return; // the layout arranged them
    }
    const WindowState &g = graphform_->state;
    // Hands over the right edge of the graph window, for instance 11000 for left 6000 and width
    // 5000, or no value while the graph is hidden.
    arrangeParamColumns(model_, *peers_, mother_->ScaleWidth, mother_->ScaleHeight,
                        g.visible ? std::optional<double>(g.left + g.width) : std::nullopt);
}

// A parameter window's slot has a parameter: a lower limit while its row is an
// integral function, a sample count or a family parameter while it is in use.
static bool sliderInUse(const PlotModel &m, int slot)
{
    // In this range the slot number is also the row number. The slot must not be negative, since
    // the conversion to size_t would turn it into a huge index; callers check the range or loop
    // over it.
    if (slot < kFirstNodeSlot)
        return !m.derived.fn[std::size_t(slot)].intTerm.isEmpty();
    return m.derived.params[std::size_t(slot)].inUse();
}

// Writes the slots in ascending order, for example "0=u;12=a", and an empty string when no slider
// is visible. The name goes along so that a slot used for another parameter next time is
// recognised.
QString App::sliderState()
{
    QStringList shown;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (sliderInUse(model_, slot) && paraWindow(slot).window.visible)
            shown << QString::number(slot) + QLatin1Char('=') + model_.derived.params[std::size_t(slot)].paramName;
    return shown.join(QLatin1Char(';'));
}

void App::restoreSliders(const QString &state)
{
    for (const QString &item : state.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Without "=" this is -1, and left(-1) returns the whole item, so "12" would pass as slot
        // 12; the test for at < 0 sorts it out. The range tests stand before sliderInUse(), which
        // indexes with the slot.
        const qsizetype at = item.indexOf(QLatin1Char('='));
        bool ok = false;
        const int slot = item.left(at).toInt(&ok);
        // Only where the slot still holds the parameter of that name.
        if (!ok || at < 0 || slot < 0 || slot >= kSlotCount || !sliderInUse(model_, slot) ||
            model_.derived.params[std::size_t(slot)].paramName != item.mid(at + 1))
            continue;
        paraWindow(slot).show();
    }
    if (mother_->menu.isChecked(QLatin1String(menu::mn_pardock)))
        arrangeParamWindows();
}

// Leaves the node-count slots out, which sliderState() does include. The arranging is done once
// after the loop, when the number of visible windows is final.
void App::showPlotSliders()
{
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (!isNodeSlot(slot) && sliderInUse(model_, slot))
            paraWindow(slot).show();
    if (mother_->menu.isChecked(QLatin1String(menu::mn_pardock)))
        arrangeParamWindows();
    raiseParamWindows();
}

void App::showParamWindows()
{
    showFamilyParamWindows(model_, *peers_);
    if (mother_->menu.isChecked(QLatin1String(menu::mn_pardock)))
        arrangeParamWindows();
    raiseParamWindows();
}

// Unlike showPlotSliders() and showParamWindows(), this does not end with raiseParamWindows().
void App::showRowParams(int row, bool onlyThese)
{
    showParamWindowsOfRow(model_, *peers_, *interpreter_, row, onlyThese);
    if (mother_->menu.isChecked(QLatin1String(menu::mn_pardock)))
        arrangeParamWindows();
    // The list's "show all" caption follows.
    if (mother_->menu.isChecked(QLatin1String(menu::mn_spal)))
        paramList().refpar();
}

void App::raiseParamWindows()
{
    raiseVisibleParamWindows(model_, *peers_);
}

// A request during a batch is lost, not queued, so whoever sets busy has to draw once it is
// cleared. rescale() and refresh() have no such check here and pass straight on.
void App::redraw()
{
    if (model_.session.busy > 0)
        return;
    graphform_->redraw();
}

void App::rescale()
{
    graphform_->rescale();
}

void App::refresh()
{
    graphform_->refresh();
}

void App::makepens(int flags)
{
    graphform_->makepens(flags);
}

// Needed after each change of the angle mode, because the evaluator keeps its own setting. The
// enum value is passed on as a number, so its values must agree with those evSetTrigMode()
// expects.
void App::applyAngleMode()
{
    evaluator_.evSetTrigMode(int(model_.doc.settings.angleMode));
}

} // namespace lorimund
