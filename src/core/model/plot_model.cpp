/*
 * Sets the shared model to its defaults, maps parameter names to slots and keeps the zoom history.
 * Map and history are both plain strings: the map is searched for a delimited name, while the
 * history holds blank-terminated entries, newest first. zoomHistoryCount has to change together
 * with the history text, because pushZoomHistory trims by it and zoomBack stops when it reaches
 * zero.
 */
#include "core/model/plot_model.h"

#include "core/model/number_text.h"

namespace lorimund {

PlotModel::PlotModel()
{
    penColourCache.fill(-1);
    modeTitles = {QStringLiteral("Funktionenplotter"), QStringLiteral("Kurvenplotter")};
    entryBuffer[0] = QStringLiteral("__tmp__");
    for (int i = 0; i < kRowCount; ++i)
        fn[i].appearance.colourSlot = std::int16_t(i);
    resetColourDefaults();
}

// Only the fields assigned here go back to their defaults; others, such as variable, evalTerm,
// nodeCount and lineStyle, keep their values.
void PlotModel::resetFunctionTable()
{
    const RowDefinition def;
    const RowSampling sampling;
    const RowAppearance appearance;
    for (int i = 0; i < kRowCount; ++i) {
        FunctionRow &row = fn[i];
        row.def.fTerm = def.fTerm;
        row.def.name = def.name;
        row.def.term = def.term;
        row.def.familyAllowed = def.familyAllowed;
        row.def.curvePartner = def.curvePartner;
        row.sampling.lowerBound = sampling.lowerBound;
        row.sampling.upperBound = sampling.upperBound;
        row.sampling.intervalText = sampling.intervalText;
        row.appearance.lineWidth = appearance.lineWidth;
        row.appearance.visible = appearance.visible;
        row.appearance.colourSlot = std::int16_t(i);
        slotLineWidth[i] = 0;
    }
}

void PlotModel::resetColourDefaults()
{
    defaultColours = {rgb(0, 0, 255),   rgb(0, 160, 0),   rgb(255, 0, 0),    rgb(255, 128, 0),   rgb(128, 0, 128),
                      rgb(255, 0, 255), rgb(128, 64, 0),  rgb(0, 128, 255),  rgb(255, 128, 128), rgb(128, 128, 128),
                      rgb(200, 200, 0), rgb(0, 200, 200), rgb(64, 128, 128), rgb(80, 0, 80)};
    slotLineWidth.fill(0);
    slotWidthOverride.fill(-1);
}

int PlotModel::findParam(const QString &name) const
{
    // The delimiters keep a name from matching the end of a longer one: in ":ba,27:a,28:" the key
    // ":a," skips ba and yields 28.
    const QString key = QLatin1Char(':') + name + QLatin1Char(',');
    const int at = paramIndex.indexOf(key);
    if (at < 0)
        return -1;
    const int start = at + key.size();
    int end = paramIndex.indexOf(QLatin1Char(':'), start);
    if (end < 0)
        end = paramIndex.size();
    bool ok = false;
    const int slot = paramIndex.mid(start, end - start).toInt(&ok);
    return ok ? slot : -1;
}

void PlotModel::addParamIndex(const QString &name, int slot)
{
    // The map must already end in a colon, as its initial ":" does. Duplicates are not checked;
    // findParam returns the first.
    paramIndex += name + QLatin1Char(',') + QString::number(slot) + QLatin1Char(':');
}

QString PlotModel::zoomEntryText(double x0, double y0, double x1, double y1) const
{
    const QChar sep = QLatin1Char(';');
    // Semicolons divide the numbers because the decimal sign may be a comma.
    return numberText(x0) + sep + numberText(y0) + sep + numberText(x1) + sep + numberText(y1) + QLatin1Char(' ');
}

static bool readZoomEntry(const QString &entry, double v[4])
{
    const QStringList parts = entry.trimmed().split(QLatin1Char(';'));
    if (parts.size() != 4)
        return false;
    for (int k = 0; k < 4; ++k) {
        bool ok = false;
        v[k] = numberFromText(parts[k], &ok);
        if (!ok)
            return false;
    }
    return true;
}

bool PlotModel::pushZoomHistory()
{
    const QString current = zoomEntryText(xMin, yMin, xMax, yMax);
    if (zoomHistoryCount > 0) {
        const int end = zoomHistory.indexOf(QLatin1Char(' '));
        double v[4];
        // The stored entry is parsed and written anew, so both sides of the comparison share one
        // number format. Views that differ only beyond 15 significant digits count as equal.
        if (end > 0 && readZoomEntry(zoomHistory.left(end), v) && zoomEntryText(v[0], v[1], v[2], v[3]) == current)
            return false;
    }
    if (zoomHistoryCount >= kZoomHistoryLimit) {
        // Drop the oldest entry: the last blank-terminated item.
        const int lastEnd = zoomHistory.size() - 1;
        // Searching from before the final blank finds the end of the second-oldest entry: "a b c "
        // is cut to "a b ".
        const int prev = zoomHistory.lastIndexOf(QLatin1Char(' '), lastEnd - 1);
        zoomHistory.truncate(prev + 1);
        --zoomHistoryCount;
    }
    zoomHistory.prepend(current);
    ++zoomHistoryCount;
    return true;
}

bool PlotModel::zoomBack()
{
    if (zoomHistoryCount <= 0 || zoomHistory.isEmpty())
        return false;
    const int end = zoomHistory.indexOf(QLatin1Char(' '));
    const QString first = end < 0 ? zoomHistory : zoomHistory.left(end);
    zoomHistory.remove(0, end < 0 ? zoomHistory.size() : end + 1);
    double v[4];
    // An unreadable entry leaves the view unchanged but is used up all the same, so the next call
    // reaches the one behind it.
    if (readZoomEntry(first, v)) {
        xMin = v[0];
        yMin = v[1];
        xMax = v[2];
        yMax = v[3];
    }
    --zoomHistoryCount;
    if (zoomHistoryCount <= 0)
        clearZoomHistory();
    return true;
}

void PlotModel::clearZoomHistory()
{
    zoomHistory.clear();
    zoomHistoryCount = 0;
}

} // namespace lorimund
