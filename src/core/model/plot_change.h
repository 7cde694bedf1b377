#pragma once

#include <QString>

namespace lorimund {

// One change of the plot on screen, as the windows report it to the application
// object. Autosave and undo listen to these reports; the collection's own change
// protocol (aktpuff) stays as it is beside them.
struct PlotChange {
    // In the order of precedence: when one batch of work reports several changes, the
    // highest kind names it.
    enum class Kind {
        Drawn,   // the graph was drawn anew; what changed is not said
        View,    // the visible section moved (zoom, scroll, wheel, 1:1)
        Edit,    // a window took the user's input (row, parameter, lines, points, ranges)
        Command, // a menu command, an animation, a mouse coupling
    };
    Kind kind = Kind::Drawn;
    // Consecutive steps with the same non-empty key are one undo step (one slider's
    // drag, one animation).
    QString key;
    // The step's name in "Rückgängig: …".
    QString label;

    static PlotChange drawn() { return {}; }
    static PlotChange view() { return {Kind::View, QString(), QString()}; }
    static PlotChange edit(const QString &label, const QString &key = QString())
    {
        return {Kind::Edit, key, label};
    }
    static PlotChange command(const QString &label, const QString &key = QString())
    {
        return {Kind::Command, key, label};
    }
};

} // namespace lorimund
