#include "core/graph/overlay.h"

#include "core/expr/translate.h"
#include "core/model/plot_model.h"

#include <cmath>

namespace lorimund {

bool fitsPixel(double v)
{
    return std::isfinite(v) && std::fabs(v) <= 2147483647.0;
}

namespace {
// Every occurrence of name in text with no name character before and none (nor "(")
// after it, when call is false; followed by "(" when call is true.
bool standsAlone(const QString &text, const QString &name, bool call)
{
    if (name.isEmpty())
        return false;
    for (qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const int context = nameContext(int(at), text, int(name.size()));
        if (context & kNameBefore)
            continue;
        const qsizetype after = at + name.size();
        const bool opens = after < text.size() && text[after] == QLatin1Char('(');
        if (call ? opens : (context & kNameAfter) == 0)
            return true;
    }
    return false;
}
} // namespace

bool textUsesParam(const PlotModel &model, const QString &text, int slot)
{
    if (slot < 0 || slot >= kSlotCount || text.isEmpty())
        return false;
    const QString &name = model.params[std::size_t(slot)].paramName;
    if (name.isEmpty())
        return false;
    if (standsAlone(text, name, false))
        return true;
    for (int r = 0; r < kRowCount; ++r) {
        const QString &fn = model.fn[std::size_t(r)].def.name;
        if (!fn.isEmpty() && standsAlone(text, fn, true) &&
            standsAlone(model.fn[std::size_t(r)].def.fTerm + QLatin1Char('+') +
                            model.fn[std::size_t(r)].def.calledTerms,
                        name, false))
            return true;
    }
    return false;
}

} // namespace lorimund
