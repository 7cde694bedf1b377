/*
 * Turns plot changes into undo steps by comparing entry texts. note only marks that something
 * happened; settle composes the current entry, compares it with last_ and records the difference
 * as a step; undo and redo hand a step's two entries to apply, which redraws one of them. All this
 * rests on last_ being the entry of the plot as last seen, so reset, settle and apply each renew
 * it. Reports count only after the first reset.
 */
#include "core/collection/undo_history.h"

#include <QStringList>

namespace lorimund {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr std::size_t kRangesField = 5;  // "Intervalle"
constexpr std::size_t kAttribsField = 10; // "Andere", the attribute string
// The attribute string's fields of the window places (graph window and term editor).
constexpr int kFirstPlace = 29;
constexpr int kPlaceCount = 4;

QStringList lines(const QString &text)
{
    return text.split(kCrLf);
}

// Fewer than 33 fields (29 + 4) give an empty list, so two such short texts compare as having the
// same places.
QStringList places(const QString &attribs)
{
    const QStringList f = attribs.split(QLatin1Char(':'));
    return f.size() >= kFirstPlace + kPlaceCount ? f.mid(kFirstPlace, kPlaceCount) : QStringList();
}

bool sameView(const EntryFields &a, const EntryFields &b)
{
    const auto view = [](const EntryFields &f) {
        QStringList out;
        for (const QString &line : lines(f[kRangesField]))
            if (UndoHistory::isViewLine(line))
                out << line;
        return out << places(f[kAttribsField]);
    };
    return view(a) == view(b);
}

// withViewOf puts the section's lines first, so b has to be a composed entry in that order;
// otherwise equal content would compare as different.
bool sameContent(const EntryFields &a, const EntryFields &b)
{
    return UndoHistory::withViewOf(a, b) == b;
}
} // namespace

UndoHistory::UndoHistory(std::function<EntryFields()> compose, std::function<void(const EntryFields &)> restore)
    : compose_(std::move(compose)), restore_(std::move(restore))
{
}

bool UndoHistory::isViewLine(const QString &line)
{
    for (const char *key : {"x[", "x$[", "y[", "y$["})
        if (line.startsWith(QLatin1String(key)))
            return true;
    return false;
}

EntryFields UndoHistory::withViewOf(EntryFields fields, const EntryFields &view)
{
    // The section's lines come first in a composed entry; the curve parameter's range
    // and the rows' drawing intervals follow them.
    QStringList out;
    for (const QString &line : lines(view[kRangesField]))
        if (isViewLine(line))
            out << line;
    for (const QString &line : lines(fields[kRangesField]))
        if (!isViewLine(line))
            out << line;
    fields[kRangesField] = out.join(kCrLf);
    // The windows stay where they are as well.
    QStringList attribs = fields[kAttribsField].split(QLatin1Char(':'));
    const QStringList placed = places(view[kAttribsField]);
    // When either text is too short, fields keeps its own places.
    if (!placed.isEmpty() && attribs.size() >= kFirstPlace + kPlaceCount) {
        for (int i = 0; i < kPlaceCount; ++i)
            attribs[kFirstPlace + i] = placed[i];
        fields[kAttribsField] = attribs.join(QLatin1Char(':'));
    }
    return fields;
}

void UndoHistory::reset()
{
    steps_.clear();
    done_ = 0;
    open_ = false;
    pending_ = false;
    turn_ = PlotChange();
    last_ = compose_();
    started_ = true;
    emit changed();
}

void UndoHistory::note(const PlotChange &change)
{
    // Reports caused by restore_ are dropped: taken in, they could make an undo into a new step
    // and cut off the redo steps.
    if (restoring_ || !started_)
        return;
    if (!pending_ || int(change.kind) >= int(turn_.kind))
        turn_ = change;
    pending_ = true;
}

void UndoHistory::settle()
{
    if (!pending_)
        return;
    // Cleared before compose_ runs, so a report arriving during it waits for the next settle.
    pending_ = false;
    const PlotChange turn = turn_;
    turn_ = PlotChange();
    const EntryFields now = compose_();
    if (now == last_)
        return;
    // An Edit or Command becomes a step even if it moved only the section or the windows; other
    // kinds are then just absorbed into last_.
    const bool explicitChange = turn.kind == PlotChange::Kind::Edit || turn.kind == PlotChange::Kind::Command;
    if (!explicitChange && sameContent(last_, now)) {
        // Only the section moved: the next step starts from here.
        last_ = now;
        return;
    }
    // Growing replaces only `after`, so one undo goes back to before the first change of the run.
    // apply clears open_, so a change after an undo or redo starts a step of its own.
    if (open_ && done_ == steps_.size() && !turn.key.isEmpty() && steps_.back().key == turn.key) {
        steps_.back().after = now;
        last_ = now;
        return;
    }
    // A new change after undos discards the steps that redo could still have brought back.
    steps_.resize(done_);
    steps_.push_back({turn.label.isEmpty() ? QStringLiteral("Änderung") : turn.label, turn.key, last_, now});
    if (steps_.size() > std::size_t(kMaxSteps))
        steps_.erase(steps_.begin());
    done_ = steps_.size();
    open_ = true;
    last_ = now;
    emit changed();
}

QString UndoHistory::undoLabel() const
{
    return canUndo() ? steps_[done_ - 1].label : QString();
}

QString UndoHistory::redoLabel() const
{
    return canRedo() ? steps_[done_].label : QString();
}

void UndoHistory::apply(const EntryFields &target, const EntryFields &other)
{
    // A step that did not move the section leaves it where it is now.
    const EntryFields fields = sameView(target, other) ? withViewOf(target, compose_()) : target;
    restoring_ = true;
    restore_(fields);
    restoring_ = false;
    pending_ = false;
    turn_ = PlotChange();
    open_ = false;
    // Composed anew instead of taken from fields: if the drawn plot is written differently, the
    // next settle would otherwise see a change.
    last_ = compose_();
    emit changed();
}

void UndoHistory::undo()
{
    // A change still pending becomes a step first, so it is the one taken back.
    settle();
    if (!canUndo())
        return;
    --done_;
    apply(steps_[done_].before, steps_[done_].after);
}

void UndoHistory::redo()
{
    // A pending change that becomes a step here drops the redo steps, and canRedo then ends the
    // call.
    settle();
    if (!canRedo())
        return;
    ++done_;
    apply(steps_[done_ - 1].after, steps_[done_ - 1].before);
}

} // namespace lorimund
