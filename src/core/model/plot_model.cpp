/*
 * Sets the shared model's start values, keeps the name-to-slot index of the parameters and moves
 * views between the document and the zoom history. addParamIndex extends the index text that
 * findParam searches. pushZoomHistory saves the current view, so it has to run before the view is
 * changed; zoomBack takes the newest saved view off the history and writes it back into the
 * document.
 */
#include "core/model/plot_model.h"

namespace lorimund {

PlotModel::PlotModel()
{
    // 0 is the colour black, so -1 has to mark a pen not made yet.
    cache.penColourCache.fill(-1);
    session.modeTitles = {QStringLiteral("Funktionenplotter"), QStringLiteral("Kurvenplotter")};
    session.entryBuffer[0] = QStringLiteral("__tmp__");
    for (int i = 0; i < kRowCount; ++i)
        doc.fn[i].appearance.colourSlot = std::int16_t(i);
    resetColourDefaults();
}

void PlotModel::resetFunctionTable()
{
    for (int i = 0; i < kRowCount; ++i) {
        doc.fn[i] = FunctionRow{};
        doc.fn[i].appearance.colourSlot = std::int16_t(i);
        derived.fn[i] = RowTerms{};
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
    // The leading colon and the trailing comma keep a from matching inside ba or ab. In
    // ":a,26:b,27:" the key for a is ":a,", and the text from there to the next colon is 26; a
    // name entered twice yields its first slot.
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

bool ZoomHistory::push(const ViewRect &view)
{
    if (!views_.empty() && views_.front() == view)
        return false;
    // Dropping the oldest view first keeps the history within kZoomHistoryLimit after the
    // insertion.
    if (int(views_.size()) >= kZoomHistoryLimit)
        views_.pop_back();
    views_.push_front(view);
    return true;
}

std::optional<ViewRect> ZoomHistory::pop()
{
    if (views_.empty())
        return std::nullopt;
    const ViewRect newest = views_.front();
    views_.pop_front();
    return newest;
}

bool PlotModel::pushZoomHistory()
{
    return session.zoomHistory.push(ViewRect{doc.xMin, doc.yMin, doc.xMax, doc.yMax});
}

bool PlotModel::zoomBack()
{
    const std::optional<ViewRect> view = session.zoomHistory.pop();
    if (!view)
        return false;
    doc.xMin = view->xMin;
    doc.yMin = view->yMin;
    doc.xMax = view->xMax;
    doc.yMax = view->yMax;
    return true;
}

void PlotModel::clearZoomHistory()
{
    session.zoomHistory.clear();
}

} // namespace lorimund
