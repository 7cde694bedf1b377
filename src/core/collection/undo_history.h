#pragma once

#include "core/collection/collection_file.h"
#include "core/model/plot_change.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace lorimund {

// Undo and redo of the plot on screen. Each step keeps the entry text before and after
// it: the entry holds the whole plot, and drawing an entry restores it. The changes one
// batch of work reports are taken together when it has ended (settle), named by the
// highest kind among them, the last one of that kind (the window that asked for the
// work reports after the windows it moved).
//
// The visible section is no step of its own: zoom, scroll and wheel have "zurück
// zoomen", and a step per wheel notch would bury the user's edits. Undoing a step that
// did not move the section leaves the section where the user has it now. The same holds
// for the places of the windows, which the entry's attribute string keeps.
class UndoHistory : public QObject {
    Q_OBJECT
public:
    // compose: the entry of the plot on screen (fields 2 to 12); restore: draws the
    // fields as start-up draws the stored plot.
    UndoHistory(std::function<EntryFields()> compose, std::function<void(const EntryFields &)> restore);

    // The session keeps at least this many steps; older ones are dropped.
    static constexpr int kMaxSteps = 200;

    // Forgets every step; the plot on screen is the starting point.
    void reset();
    // A change was reported; it is taken in at the next settle.
    void note(const PlotChange &change);
    bool hasPending() const { return pending_; }
    // Takes the reported changes in: one new step, or the open step grows (same key),
    // or nothing when the plot did not change or only its section moved.
    void settle();

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The names of the step undo or redo would take back or bring again.
    QString undoLabel() const;
    QString redoLabel() const;
    void undo();
    void redo();
    int stepCount() const { return int(steps_.size()); }

    // The lines of the "Intervalle" section that give the visible section.
    static bool isViewLine(const QString &line);
    // fields with the visible section and the window places of view.
    static EntryFields withViewOf(EntryFields fields, const EntryFields &view);

signals:
    // Steps were added, undone or redone: menus follow.
    void changed();

private:
    struct Step {
        QString label;
        QString key;
        EntryFields before;
        EntryFields after;
    };
    void apply(const EntryFields &target, const EntryFields &other);

    std::function<EntryFields()> compose_;
    std::function<void(const EntryFields &)> restore_;
    std::vector<Step> steps_;
    std::size_t done_ = 0;
    EntryFields last_{};
    bool started_ = false;
    bool open_ = false; // the last step may still grow
    bool pending_ = false;
    bool restoring_ = false;
    PlotChange turn_;
};

} // namespace lorimund
