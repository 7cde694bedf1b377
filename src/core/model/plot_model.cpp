#include "core/model/plot_model.h"

#include "core/model/number_text.h"

namespace lorimund {

PlotModel::PlotModel()
{
    cache.penColourCache.fill(-1);
    session.modeTitles = {QStringLiteral("Funktionenplotter"), QStringLiteral("Kurvenplotter")};
    session.entryBuffer[0] = QStringLiteral("__tmp__");
    for (int i = 0; i < kRowCount; ++i)
        doc.fn[i].appearance.colourSlot = std::int16_t(i);
    resetColourDefaults();
}

void PlotModel::resetFunctionTable()
{
    const RowDefinition def;
    const RowSampling sampling;
    const RowAppearance appearance;
    for (int i = 0; i < kRowCount; ++i) {
        FunctionRow &row = doc.fn[i];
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
        doc.slotLineWidth[i] = 0;
    }
}

void PlotModel::resetColourDefaults()
{
    doc.defaultColours = {rgb(0, 0, 255),   rgb(0, 160, 0),   rgb(255, 0, 0),    rgb(255, 128, 0),   rgb(128, 0, 128),
                          rgb(255, 0, 255), rgb(128, 64, 0),  rgb(0, 128, 255),  rgb(255, 128, 128), rgb(128, 128, 128),
                          rgb(200, 200, 0), rgb(0, 200, 200), rgb(64, 128, 128), rgb(80, 0, 80)};
    doc.slotLineWidth.fill(0);
    doc.slotWidthOverride.fill(-1);
}

int PlotModel::findParam(const QString &name) const
{
    const QString key = QLatin1Char(':') + name + QLatin1Char(',');
    const int at = derived.paramIndex.indexOf(key);
    if (at < 0)
        return -1;
    const int start = at + key.size();
    int end = derived.paramIndex.indexOf(QLatin1Char(':'), start);
    if (end < 0)
        end = derived.paramIndex.size();
    bool ok = false;
    const int slot = derived.paramIndex.mid(start, end - start).toInt(&ok);
    return ok ? slot : -1;
}

void PlotModel::addParamIndex(const QString &name, int slot)
{
    derived.paramIndex += name + QLatin1Char(',') + QString::number(slot) + QLatin1Char(':');
}

QString PlotModel::zoomEntryText(double x0, double y0, double x1, double y1) const
{
    const QChar sep = QLatin1Char(';');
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
    const QString current = zoomEntryText(doc.xMin, doc.yMin, doc.xMax, doc.yMax);
    if (session.zoomHistoryCount > 0) {
        const int end = session.zoomHistory.indexOf(QLatin1Char(' '));
        double v[4];
        if (end > 0 && readZoomEntry(session.zoomHistory.left(end), v) &&
            zoomEntryText(v[0], v[1], v[2], v[3]) == current)
            return false;
    }
    if (session.zoomHistoryCount >= kZoomHistoryLimit) {
        // Drop the oldest entry: the last blank-terminated item.
        const int lastEnd = session.zoomHistory.size() - 1;
        const int prev = session.zoomHistory.lastIndexOf(QLatin1Char(' '), lastEnd - 1);
        session.zoomHistory.truncate(prev + 1);
        --session.zoomHistoryCount;
    }
    session.zoomHistory.prepend(current);
    ++session.zoomHistoryCount;
    return true;
}

bool PlotModel::zoomBack()
{
    if (session.zoomHistoryCount <= 0 || session.zoomHistory.isEmpty())
        return false;
    const int end = session.zoomHistory.indexOf(QLatin1Char(' '));
    const QString first = end < 0 ? session.zoomHistory : session.zoomHistory.left(end);
    session.zoomHistory.remove(0, end < 0 ? session.zoomHistory.size() : end + 1);
    double v[4];
    if (readZoomEntry(first, v)) {
        doc.xMin = v[0];
        doc.yMin = v[1];
        doc.xMax = v[2];
        doc.yMax = v[3];
    }
    --session.zoomHistoryCount;
    if (session.zoomHistoryCount <= 0)
        clearZoomHistory();
    return true;
}

void PlotModel::clearZoomHistory()
{
    session.zoomHistory.clear();
    session.zoomHistoryCount = 0;
}

} // namespace lorimund
