/*
 * Puts the parameter windows on screen, places them in columns and sets their stacking order. The
 * functions keep no state: they read the slots in use, the window size and the row's terms from
 * the plot model and act through ParaWindows. Arranging and raising pass over hidden windows, so a
 * window has to be shown before either of them can affect it.
 */
#include "core/params/param_windows.h"

#include "core/expr/translate.h"

#include "core/model/interpreter.h"
#include "core/model/plot_model.h"
#include "core/model/row_terms.h"
#include "core/params/para.h"

#include <QStringList>

#include <cmath>

namespace lorimund {

namespace {

constexpr double kColumnShift = 300; // twips between two columns of parameter windows

bool inUse(const PlotModel &m, int slot)
{
    return m.derived.params[slot].inUse();
}

} // namespace

void arrangeParamColumns(const PlotModel &m, ParaWindows &windows, double innerWidth, double innerHeight,
                         std::optional<double> graphRight)
{
    double x0 = graphRight.value_or(0);
    if (innerWidth < x0 + m.session.paraWidth)
        x0 = 0;
    // For an inner height of 5000 and windows 1085 high, y runs 3915, 2830, 1745, 660; the next
    // would be -425, so the fifth window starts a new column at 3915.
    const double y0 = std::nearbyint(innerHeight - m.session.paraHeight);
    double y = y0;
    for (int slot = kLastSlot; slot >= 0; --slot) {
        para &window = windows.paraWindow(slot);
        if (!inUse(m, slot) || !window.window.visible)
            continue;
        window.move(x0, y);
        y -= m.session.paraHeight;
        if (y < 0) {
            y = y0;
            x0 += kColumnShift;
        }
    }
}

void showFamilyParamWindows(const PlotModel &m, ParaWindows &windows)
{
    for (int slot = kFirstFamilySlot; slot <= kLastSlot; ++slot)
        if (inUse(m, slot))
            windows.paraWindow(slot).show();
}

void showParamWindowsOfRow(const PlotModel &m, ParaWindows &windows, Interpreter &interpreter, int row, bool onlyThese)
{
    // Hiding comes before the row check, so a row out of range together with onlyThese leaves no
    // parameter window visible.
    if (onlyThese)
        for (int slot = 0; slot < kSlotCount; ++slot)
            windows.paraWindow(slot).hide();
    if (row >= 0 && row < kRowCount) {
        const FunctionRow &r = m.doc.fn[row];
        const RowTerms &t = m.derived.fn[row];
        // A parameter in any part counts. Each part is checked on its own: the
        // evaluator reads no product from parts set side by side. The bounds are
        // typed in the rows' notation.
        QStringList parts = {m.derived.fn[row].fTerm, t.calledTerms, translate(m, r.sampling.lowerBound, true),
                             translate(m, r.sampling.upperBound, true)};
        // A null QString compares equal to an empty one, so this drops both kinds of empty part.
        parts.removeAll(QString());
        // paramIndex is ":name,slot:name,slot:".
        const QStringList entries = m.derived.paramIndex.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        // ":a,26:b,27:" splits into "a,26" and "b,27", giving slots 26 and 27; an entry without a
        // comma or with a bad number is skipped.
        for (const QString &entry : entries) {
            const int comma = entry.lastIndexOf(QLatin1Char(','));
            bool ok = false;
            const int slot = comma < 0 ? -1 : entry.mid(comma + 1).toInt(&ok);
            if (!ok || slot < 0 || slot >= kSlotCount)
                continue;
            for (const QString &part : parts)
                if (interpreter.usesParam(part, slot)) {
                    windows.paraWindow(slot).show();
                    break;
                }
        }
    }
}

void raiseVisibleParamWindows(const PlotModel &m, ParaWindows &windows)
{
    // Each raise goes above the earlier ones, hence the downward loop.
    for (int slot = kLastSlot; slot >= 0; --slot) {
        para &window = windows.paraWindow(slot);
        if (inUse(m, slot) && window.window.visible)
            window.raise();
    }
}

} // namespace lorimund
