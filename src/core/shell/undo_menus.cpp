// Autosave of the plot on screen, and "Rückgängig" and "Wiederherstellen".

#include "core/collection/autosave.h"
#include "core/collection/sammlung.h"
#include "core/collection/undo_history.h"
#include "core/graph/graphform.h"
#include "core/params/animation.h"
#include "core/shell/app.h"
#include "core/shell/app_peers.h"
#include "core/base/menu_names.h"
#include "core/shell/mother.h"

#include <QRegularExpression>

namespace lorimund {

namespace {
// The name of a menu command as an undo step: its caption without accelerator marks
// and dots; a number (a font size, a line width) is named by its submenu.
QString stepName(const QString &caption, const QString &parentCaption)
{
    // "&Löschen..." becomes "Löschen", and a caption "12" below "Schrift&größe" becomes
    // "Schriftgröße".
    QString name = caption;
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QChar(0x2026)))
        name.chop(1);
    name.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    bool number = false;
    name.toDouble(&number);
    // The parent is passed on with an empty caption above it, so the recursion ends after one
    // level even if the parent's caption is a number too.
    if ((number || name.isEmpty()) && !parentCaption.isEmpty())
        return stepName(parentCaption, QString());
    return name;
}
} // namespace

// Has to run after the other menu actions are installed, because wrapCommands() reaches only the
// actions that are set by then. The windows, the collection, the animation and the menus must
// exist already, as they are connected or read here.
void App::installUndo()
{
    // Both objects are created before the connections below, whose handlers use them without a
    // test.
    autosave_ = std::make_unique<Autosave>([this] { return sammlung_->autosave(); });
    undo_ = std::make_unique<UndoHistory>([this] { return sammlung_->currentPlot(); },
                                          [this](const EntryFields &fields) {
                                              // A copy taken before showPlot(), which may change
                                              // the index; from it the next call can tell which
                                              // parameters are new.
                                              const QString paramsBefore = model_.derived.paramIndex;
                                              sammlung_->showPlot(fields);
                                              sammlungPeers_->showNewParamWindows(paramsBefore);
                                              // The change protocol takes the plot as any change.
                                              sammlung_->plotChanged();
                                              notePlotChange(PlotChange::drawn());
                                          });
    // One handler feeds both the autosave and the undo history, so a change reported once reaches
    // the two in a fixed order.
    connect(this, &App::plotChanged, this, [this](const PlotChange &change) {
        autosave_->changed();
        undo_->note(change);
        armSettle(0);
    });
    connect(undo_.get(), &UndoHistory::changed, this, &App::showUndoState);
    // What the windows do not report themselves.
    connect(graphform_.get(), &graphform::imageChanged, this, [this] { notePlotChange(PlotChange::drawn()); });
    connect(sammlung_.get(), &sammlung::plotReplaced, this,
            [this](const QString &label) { notePlotChange(PlotChange::command(label)); });
    connect(animation_.get(), &Animation::ticked, this,
            [this] { notePlotChange(PlotChange::command(QStringLiteral("Animation"), QStringLiteral("animation"))); });

    MenuTree &menu = mother_->menu;
    menu.setAction(QLatin1String(menu::mn_undo), [this] { undo(); });
    menu.setAction(QLatin1String(menu::mn_redo), [this] { redo(); });
    // Undo and redo have their actions by now, but wrapCommands() passes over them by name.
    // Wrapped, an undo would itself run as a command with a step name.
    wrapCommands(menu);
    wrapCommands(mother_->popupMenu);
    wrapCommands(mother_->pop2Menu);
    // Sets the captions and the enabled state for the history as it is at the start, before its
    // first changed signal.
    showUndoState();
}

// Replaces each action in the tree with one that hands the old action to runCommand() together
// with its step name. Call it once for a tree: a second pass would wrap the wrappers and nest the
// commands. The new actions refer to the tree, so it must outlive them.
void App::wrapCommands(MenuTree &tree)
{
    // A std::function, because the lambda has to call itself for the submenus.
    const std::function<void(std::vector<MenuItem> &, const QString &)> walk = [&](std::vector<MenuItem> &items,
                                                                                const QString &parentCaption) {
        for (MenuItem &item : items) {
            // The children come before the test below, so a submenu heading without an action of
            // its own still has its items wrapped.
            walk(item.children, item.caption);
            if (!item.action || item.name == QLatin1String(menu::mn_undo) ||
                item.name == QLatin1String(menu::mn_redo))
                continue;
            // The caption is read when the command runs: some captions change ("verbergen").
            item.action = [this, &tree, name = item.name, parentCaption, action = std::move(item.action)] {
                // The item is looked up by its copied name, so no pointer into the item vectors
                // has to stay valid. If it is gone, the empty caption makes stepName() take the
                // parent's.
                const MenuItem *now = tree.find(name);
                const PlotChange change =
                    PlotChange::command(stepName(now ? now->caption : QString(), parentCaption));
                runCommand(change, action);
            };
        }
    };
    walk(tree.items, QString());
}

// Copies label and availability of both directions from the history into the menu, with one notice
// after the two items are complete.
void App::showUndoState()
{
    MenuTree &menu = mother_->menu;
    MenuItem *undoItem = menu.find(QLatin1String(menu::mn_undo));
    MenuItem *redoItem = menu.find(QLatin1String(menu::mn_redo));
    undoItem->caption = mother::undoCaption(undo_->undoLabel());
    undoItem->enabled = undo_->canUndo();
    redoItem->caption = mother::redoCaption(undo_->redoLabel());
    redoItem->enabled = undo_->canRedo();
    mother_->menuChanged();
}

} // namespace lorimund
