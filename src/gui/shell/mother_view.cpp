/*
 * Builds the main window around an MDI area, creates the views of the core's windows in it and
 * keeps the menu bar in step with the core menu. Changes in the core arrive as signals of its main
 * window; menu clicks, resizing and closing travel the other way. The menu bar is updated in place
 * while its list of shown items stays the same, and otherwise built anew. Presentation mode saves
 * the state of all subwindows, lets the graph fill the screen and puts everything back from that
 * saved state at the end.
 */
#include "gui/shell/mother_view.h"

#include "gui/base/on_screen.h"
#include "gui/base/quiet_show.h"

#include "core/analysis/ergebnisse.h"
#include "core/base/menu_names.h"
#include "core/calc/minicalc.h"
#include "core/collection/options_dialogs.h"
#include "core/collection/sammlung.h"
#include "core/collection/settings.h"
#include "core/params/timer_dialog.h"
#include "core/shell/app.h"
#include "core/shell/dock.h"
#include "core/shell/mother.h"
#include "gui/analysis/ergebnisse_view.h"
#include "gui/analysis/wertetabelle_view.h"
#include "core/analysis/wertetabelle.h"
#include "gui/base/menu_builder.h"
#include "gui/base/twips.h"
#include "gui/calc/minicalc_view.h"
#include "gui/collection/options_views.h"
#include "gui/collection/sammlung_view.h"
#include "gui/export/animation_dialog.h"
#include "gui/export/export_dialog.h"
#include "gui/export/print_picture.h"
#include "gui/graph/graphform_view.h"
#include "gui/help/help_window.h"
#include "gui/params/para_view.h"
#include "gui/params/parameter_view.h"
#include "gui/params/timer_dialog_view.h"
#include "gui/points/punkte_view.h"
#include "gui/shell/about_box.h"
#include "gui/terms/term_windows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace lorimund {

motherView::motherView(App &app, QWidget *parent) : QMainWindow(parent), app_(app), mdi_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("mother"));
    setWindowTitle(mother::caption());
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setBackground(QColor(0xAB, 0xAB, 0xAB));
    setCentralWidget(mdi_);
    // Resizing is watched on the viewport because its size is the room the subwindows have,
    // without the menu bar and frame; eventFilter passes it to the core.
    mdi_->viewport()->installEventFilter(this);
    mother &main = app_.mainWindow();
    termWindows_ = new TermWindows(app_.termEditor(), app_.intervalWindow(), app_.model(), main.popupMenu, *mdi_, this);
    connect(&main, &mother::popupRequested, termWindows_, &TermWindows::showPopup);
    // The graph window's size limits; the term editor keeps its own.
    graphWindow_ = createGraphWindow(app_.graph(), app_.host(), app_.model(), main.menu, main.popupMenu, mdi_);
    // The limits are kept in twips, so they are converted with the session's scale for each axis.
    graphWindow_->setMinimumSize(pixelsOf(kMinGraphWidth, app_.model().session.twipsPerPixelX),
                         pixelsOf(kMinGraphHeight, app_.model().session.twipsPerPixelY));
    // The graph window's export items have their actions now.
    main.menuChanged();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        auto *view = new paraView(app_.model(), app_.paraWindow(slot));
        mdi_->addSubWindow(view);
        view->hide(); // stays hidden until its core window is shown
        view->refresh();
    }
    createOverlayViews(app_.linesWindow(), app_.pointsWindow(), *mdi_);
    createCalcWindow(app_.calculator(), mdi_);
    new ErgebnisseView(app_.analysisResults(), *mdi_);
    new WertetabelleView(app_.valueTable(), *mdi_);
    createCollectionWindows(app_.collection(), app_.mainWindow().menu, mdi_);
    mdi_->addSubWindow(new ParameterView(app_.paramList(), app_.model(), app_.mainWindow().menu))->hide();
    createOptionsViews(app_.generalSettings(), app_.zoomSettings(), mdi_);
    new DialogView(app_.timerDialog(), mdi_, app_.model().session.twipsPerPixelX, app_.model().session.twipsPerPixelY,
                   this);
    // This has to come before the menus are built: fillMenu leaves out an item without an action,
    // and shownItems does not record whether an action exists, so one set later would not trigger
    // a rebuild by itself.
    installPictureCommands();
    resize(1200, 820);
    // The first build is started by hand, since the core's changed signal is connected only
    // afterwards.
    refreshMenus();
    connect(&app_.mainWindow(), &mother::changed, this, &motherView::refreshMenus);
    connect(&app_.mainWindow(), &mother::presentationChanged, this, &motherView::present);
    mother &core = app_.mainWindow();
    connect(&core, &mother::helpRequested, this, &motherView::openHelp);
    connect(&core, &mother::aboutRequested, this, &motherView::showAbout);
    connect(&core, &mother::pop2Requested, this,
            [this] { showContextMenu(app_.mainWindow().pop2Menu, QStringLiteral("pop2")); });
    connect(&core, &mother::pop3Requested, this,
            [this] { showContextMenu(app_.mainWindow().pop3Menu, QStringLiteral("pop3")); });
    // F1 anywhere in the program: the help at the topic of the focused control.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::ApplicationShortcut);
    connect(f1, &QShortcut::activated, this, &motherView::openHelp);
    connect(&app_.mainWindow(), &mother::closeRequested, this, [this] {
        // Tells closeEvent that the core itself asked for the close, so that it does not call
        // shutdown a second time.
        closing_ = true;
        close();
    });
}

// Flattens the tree in display order into "name=caption" lines. A hidden item drops out with its
// whole subtree. Check marks and enabled states are left out on purpose of the comparison in
// refreshMenus: they can be changed without a rebuild, whereas a different caption makes the lists
// differ.
void motherView::shownItemsOf(const std::vector<MenuItem> &items, QStringList &out) const
{
    for (const auto &item : items) {
        if (!item.visible)
            continue;
        out << item.name + QLatin1Char('=') + item.caption;
        shownItemsOf(item.children, out);
    }
}

QStringList motherView::shownItems() const
{
    QStringList out;
    shownItemsOf(app_.mainWindow().menu.items, out);
    return out;
}

void motherView::syncActions(const std::vector<MenuItem> &items)
{
    for (const auto &item : items) {
        // Separators, submenus and items that fillMenu left out have no entry in actions_; value()
        // then gives null and only their children are visited.
        if (QAction *action = actions_.value(item.name)) {
            action->setChecked(item.isChecked());
            action->setEnabled(menuItemUsable(item));
            // "Rückgängig: …" names its step.
            if (action->text() != item.caption)
                action->setText(item.caption);
        }
        syncActions(item.children);
    }
}

void motherView::refreshMenus()
{
    // Same items in the same order: the existing QActions are still the right ones and just take
    // over the new states.
    if (shownItems() == builtItems_) {
        syncActions(app_.mainWindow().menu.items);
        return;
    }
    // Nothing has been built yet, so no action of the menu bar can be running and the build need
    // not wait.
    if (builtItems_.isEmpty()) {
        rebuildMenus();
        return;
    }
    if (rebuildPending_)
        return;
    // Several changes before the event loop runs again share one rebuild, which reads the core
    // menu as it stands then.
    rebuildPending_ = true;
    // The change may come from an action of this very menu bar. Rebuilding at once would delete
    // the QAction whose signal is still being delivered; a timer of zero waits until control has
    // returned to the event loop.
    QTimer::singleShot(0, this, [this] {
        // Reset before the rebuild, so that a change reported during it can queue another one.
        rebuildPending_ = false;
        rebuildMenus();
    });
}

void motherView::rebuildMenus()
{
    // Only the top menus are deleted here. Their submenus were created as children of them and go
    // with them.
    for (QMenu *old : menuBar()->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    menuBar()->clear();
    // The table still points to the actions just deleted, so it must be emptied before fillMenu
    // enters the new ones.
    actions_.clear();
    for (const auto &top : app_.mainWindow().menu.items) {
        if (!top.visible)
            continue;
        QMenu *menu = new QMenu(top.caption, menuBar());
        menu->setObjectName(top.name);
        menuBar()->addMenu(menu);
        menu->menuAction()->setObjectName(top.name);
        fillMenu(menu, top.children, app_.mainWindow().menu, this, &actions_);
    }
    // Remembers what the bar now shows; the next refreshMenus compares against it.
    builtItems_ = shownItems();
}

void motherView::openHelp()
{
    // Asked from the help window itself (F1 there, or the menu), the topic is that of the
    // control the main window's focus was left in.
    QWidget *focus = QApplication::focusWidget();
    // QApplication::focusWidget() is the focus of the whole program, while the window's own
    // focusWidget() remembers the control last focused inside it, even when another window is
    // active.
    if (!focus || (help_ && help_->isAncestorOf(focus)) || focus == help_)
        focus = focusWidget();
    if (!focus)
        focus = mdi_->activeSubWindow();
    // Created on first use as a child of this window and reused from then on.
    if (!help_)
        help_ = new HelpWindow(this);
    help_->showTopic(helpTopicFor(focus));
}

void motherView::showAbout()
{
    if (!about_)
        about_ = new frmAbout(this);
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void motherView::showContextMenu(MenuTree &tree, const QString &name)
{
    // The previous menu may still be handling an event, perhaps the click that led here, so it is
    // closed now and deleted later by the event loop.
    if (contextMenu_) {
        contextMenu_->close();
        contextMenu_->deleteLater();
    }
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(name);
    // No action table is passed: the menu is filled afresh from the core state each time it is
    // opened, so syncActions need not know its entries, and they cannot replace menu bar entries
    // of the same name.
    fillMenu(contextMenu_, tree.items, tree, this);
    if (!contextMenu_->isEmpty())
        contextMenu_->popup(keptOnScreen(QCursor::pos(), contextMenu_->sizeHint(), this));
}

bool motherView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mdi_->viewport() && event->type() == QEvent::Resize) {
        mother &core = app_.mainWindow();
        // The core measures in twips: a viewport 800 pixels wide at 15 twips per pixel gives
        // 12000. Both sizes are set before MDIForm_Resize is called, so that it finds the new
        // values.
        core.ScaleWidth = mdi_->viewport()->width() * double(app_.model().session.twipsPerPixelX);
        core.ScaleHeight = mdi_->viewport()->height() * double(app_.model().session.twipsPerPixelY);
        core.MDIForm_Resize();
    }
    return QMainWindow::eventFilter(watched, event);
}

void motherView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        app_.mainWindow().minimized = isMinimized();
    QMainWindow::changeEvent(event);
}

namespace {
// Stays over the other windows of the area (or no longer); changing the flags hides
// a window, so it is shown again as it was.
void setOnTop(QMdiSubWindow *w, bool on)
{
    // An unchanged flag is left alone, because setting it would hide and show the window for
    // nothing.
    if (!w || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // isHidden tells whether the window itself was hidden; isVisible would also be false whenever
    // a parent is not on screen.
    const bool visible = !w->isHidden();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        w->show();
}
} // namespace

// Called with the new state whenever presentation mode starts or ends. Starting saves first and
// changes afterwards; ending undoes the changes in an order that lets the saved states take
// effect.
void motherView::present(bool on)
{
    if (on) {
        // Everything is recorded before the first change below, or the restore would bring back
        // the presentation's own layout.
        mainStates_ = windowState();
        mainGeometry_ = geometry();
        beforePresentation_.clear();
        activeBeforePresentation_ = mdi_->activeSubWindow();
        for (QMdiSubWindow *w : mdi_->subWindowList())
            beforePresentation_.push_back({w, !w->isHidden(), w->geometry(), w->windowState()});
        // Windows shown over the maximised graph keep their own size.
        mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
        // Held hidden: a parameter window or the parameter list refreshed while it
        // lasts does not come back over the graph.
        for (QMdiSubWindow *w : mdi_->subWindowList())
            if (w != graphWindow_) {
                w->hide();
                setHeldHidden(w, true);
            }
        // The bar and its F2 action are built on the first start and kept; later starts just show
        // and enable them again.
        if (!presentationBar_) {
            presentationBar_ = new QToolBar(this);
            presentationBar_->setObjectName(QStringLiteral("presentationBar"));
            presentationBar_->setMovable(false);
            presentationTools_ = presentationBar_->addAction(QStringLiteral("Terme und Parameter"));
            presentationTools_->setObjectName(QStringLiteral("presentationTools"));
            presentationTools_->setCheckable(true);
            connect(presentationTools_, &QAction::toggled, this, &motherView::showPresentationTools);
            presentationBar_->addAction(QStringLiteral("Leiste ausblenden (F2)"), this,
                                        [this] { showPresentationBar(false); })
                ->setObjectName(QStringLiteral("presentationHideBar"));
            presentationBar_->addAction(QStringLiteral("Präsentationsmodus beenden"), this, [this] {
                // Runs the menu item's own action, so that leaving by this button takes the same
                // path as leaving by the menu.
                if (const MenuItem *item = app_.mainWindow().menu.find(QLatin1String(menu::mn_present));
                    item && item->action)
                    item->action();
            });
            addToolBar(Qt::BottomToolBarArea, presentationBar_);
            // On the main window itself: the key works while the bar is hidden.
            presentationBarKey_ = new QAction(QStringLiteral("Leiste ein- und ausblenden"), this);
            presentationBarKey_->setObjectName(QStringLiteral("presentationBarKey"));
            presentationBarKey_->setShortcut(QKeySequence(Qt::Key_F2));
            connect(presentationBarKey_, &QAction::triggered, this,
                    [this] { showPresentationBar(presentationBar_->isHidden()); });
            addAction(presentationBarKey_);
        }
        presentationBarKey_->setEnabled(true);
        toolsBeforeHiding_ = false;
        presentationBar_->show();
        // Over every window that shows itself again while it lasts; the term rows and
        // parameter windows the bar shows are put over it in turn.
        setOnTop(graphWindow_, true);
        // Maximised after the flag was set, since changing the flag can hide the window and show
        // it again.
        graphWindow_->showMaximized();
        showFullScreen();
        focusGraph();
        return;
    }
    if (presentationBar_) {
        // Unchecking runs showPresentationTools(false), which takes the tool windows off the top.
        // It goes through beforePresentation_, so that list must still be filled here.
        presentationTools_->setChecked(false);
        presentationBar_->hide();
        presentationBarKey_->setEnabled(false);
    }
    // The mode can end while the bar is hidden and the menu bar folded to height 0; this unfolds
    // it in either case.
    menuBar()->setMaximumHeight(QWIDGETSIZE_MAX);
    setOnTop(graphWindow_, false);
    // The hold is lifted before the loop below makes windows visible again.
    for (QMdiSubWindow *w : mdi_->subWindowList())
        setHeldHidden(w, false);
    setWindowState(mainStates_);
    // A maximised or full-screen window gets its size from its state, so the saved rectangle is
    // set only for a normal one.
    if (!(mainStates_ & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        setGeometry(mainGeometry_);
    // The graph window first: a window shown while it is still maximised would be
    // maximised as well.
    std::stable_partition(beforePresentation_.begin(), beforePresentation_.end(),
                          [this](const SubState &s) { return s.window == graphWindow_; });
    for (const SubState &s : beforePresentation_) {
        // The QPointer is null if the window was deleted in the meantime.
        if (!s.window)
            continue;
        // State first, then geometry, then visibility: a rectangle set while the window is still
        // maximised would not last. For a window that was maximised the saved rectangle is its
        // maximised size and is not applied.
        s.window->setWindowState(s.states);
        if (!(s.states & Qt::WindowMaximized))
            s.window->setGeometry(s.geometry);
        s.window->setVisible(s.visible);
    }
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
    // Back to the window (and its control) the user was in.
    if (activeBeforePresentation_ && !activeBeforePresentation_->isHidden())
        mdi_->setActiveSubWindow(activeBeforePresentation_);
    beforePresentation_.clear();
}

void motherView::focusGraph()
{
    // The picture takes the graph's keys (Esc among them).
    if (auto *picture = graphWindow_->widget()->findChild<graphPicture *>())
        picture->setFocus();
    else
        graphWindow_->widget()->setFocus();
}

void motherView::showPresentationBar(bool on)
{
    // Does nothing before the bar exists, outside the mode, or when the bar is already as wanted:
    // with on true and the bar showing, isHidden() is false, differs from on, and the call
    // returns.
    if (!presentationBar_ || !app_.mainWindow().menu.isChecked(QLatin1String(menu::mn_present)) ||
        presentationBar_->isHidden() != on)
        return;
    if (!on) {
        // The term rows and parameter windows the bar showed go with it, and come back
        // with it.
        toolsBeforeHiding_ = presentationTools_->isChecked();
        // The check mark is saved before this line, because unchecking hides the windows and loses
        // it.
        presentationTools_->setChecked(false);
    }
    presentationBar_->setVisible(on);
    // Folded away rather than hidden: the keys of its items keep working.
    menuBar()->setMaximumHeight(on ? QWIDGETSIZE_MAX : 0);
    // The graph keeps the keys; the windows the bar shows again stand over it.
    focusGraph();
    if (on)
        presentationTools_->setChecked(toolsBeforeHiding_);
}

void motherView::showPresentationTools(bool on)
{
    // The term rows and the parameter windows that were on screen, over the graph.
    for (const SubState &s : beforePresentation_) {
        // Windows that were hidden before the presentation stay hidden, and the graph itself is
        // not a tool.
        if (!s.window || s.window == graphWindow_ || !s.visible)
            continue;
        // Parameter windows are recognised by their class, the term rows by their window title;
        // changing that title means changing it here too.
        if (!qobject_cast<paraView *>(s.window.data()) && s.window->windowTitle() != QStringLiteral("Funktionsterme"))
            continue;
        setOnTop(s.window, on);
        // When showing, the hold is released before setVisible; when hiding, it is set first, so
        // that a refresh does not bring the window back.
        setHeldHidden(s.window, !on);
        s.window->setVisible(on);
        if (on)
            s.window->raise();
    }
}

void motherView::closeEvent(QCloseEvent *event)
{
    // The main window's place and the windows' sizes are stored as they are outside it.
    if (app_.mainWindow().menu.isChecked(QLatin1String(menu::mn_present)))
        if (const MenuItem *item = app_.mainWindow().menu.find(QLatin1String(menu::mn_present)); item && item->action)
            item->action();
    // The order of the tests matters: shutdown(0) runs only if neither the core has asked for the
    // close nor the program is already shut down. If it returns false, the window stays open.
    if (!closing_ && !app_.isShutDown() && !app_.shutdown(0)) {
        event->ignore(); // "Abbrechen"
        return;
    }
    event->accept();
}

QString motherView::entryName() const
{
    const sammlung &s = app_.collection();
    // With three entries 0 to 2 are valid; a negative index means that none is selected.
    if (s.selected < 0 || s.selected >= int(s.entries.size()))
        return QString();
    return s.entries[std::size_t(s.selected)].field[0];
}

void motherView::installPictureCommands()
{
    MenuTree &menu = app_.mainWindow().menu;
    // The commands read the graph, settings and entry name when they run, not now, so the selected
    // entry is that of the moment of the click.
    menu.setAction(QLatin1String(menu::mn_grexport), [this] {
        exportGraphic(app_.graph(), app_.model(), app_.host(), app_.settings().iniPath(), entryName(), this);
    });
    menu.setAction(QLatin1String(menu::mn_anexport), [this] {
        exportAnimationDialog(app_.graph(), app_.model(), app_.evaluator(), app_.host(), app_.settings().iniPath(),
                              entryName(), this);
    });
    menu.setAction(QLatin1String(menu::mn_print), [this] {
        printGraphic(app_.graph(), app_.model(), app_.host(), app_.settings().iniPath(), this);
    });
    menu.setAction(QLatin1String(menu::mn_preview), [this] {
        previewGraphic(app_.graph(), app_.model(), app_.host(), app_.settings().iniPath(), this);
    });
}

} // namespace lorimund
