#include "core/graph/overlay.h"

#include "core/expr/translate.h"
#include "core/model/plot_model.h"

#include <array>
#include <cmath>
#include <vector>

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
    const QString &name = model.derived.params[std::size_t(slot)].paramName;
    if (name.isEmpty())
        return false;
    // The text, then the terms of the functions it calls, and of those they call,
    // each row once.
    std::array<bool, kRowCount> seen{};
    std::vector<const QString *> todo{&text};
    while (!todo.empty()) {
        const QString &t = *todo.back();
        todo.pop_back();
        if (standsAlone(t, name, false))
            return true;
        for (int r = 0; r < kRowCount; ++r) {
            const RowDefinition &d = model.doc.fn[std::size_t(r)].def;
            const RowTerms &dt = model.derived.fn[std::size_t(r)];
            if (!seen[std::size_t(r)] && !d.name.isEmpty() && standsAlone(t, d.name, true)) {
                seen[std::size_t(r)] = true;
                todo.push_back(&dt.fTerm);
                todo.push_back(&dt.calledTerms);
            }
        }
    }
    return false;
}

} // namespace lorimund
