/*
 * Recognises rows that plot an integral function and gives named rows their auxiliary evaluator
 * variables and slider windows. The interpreter stores the result of integrandOf as a row's
 * intTerm, which setupAuxSlots later reads to decide whether the row gets a lower-limit variable.
 * setupAuxSlots has to run after the evaluator and parameter index are reset and before
 * detectParams, so that the "u" and "anz" names are already defined and are not taken for new
 * family parameters.
 */
#include "core/model/integral.h"

#include "core/expr/translate.h"
#include "core/model/plot_model.h"
#include "core/model/param_sliders.h"
#include "evaluator/evaluator.h"

#include <algorithm>
#include <cmath>

namespace lorimund {

QString integrandOf(const QString &fTerm)
{
    QString s = fTerm;
    // Only the first upper-case letter directly before a bracket is rewritten, and everything
    // after it moves inside the integral. So 2+F(_x) becomes 2+integral(f(_x)), which fails the
    // prefix test below and gives an empty result.
    for (int i = 0; i + 1 < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z') && s[i + 1] == QLatin1Char('(')) {
            s = s.left(i) + QStringLiteral("integral(") + c.toLower() + s.mid(i + 1) + QLatin1Char(')');
            break;
        }
    }
    static const QString head = QStringLiteral("integral(");
    if (!s.startsWith(head))
        return {};
    // The index passed is that of the opening bracket: 9 - 1 = 8.
    return bracketGroup(s, int(head.size()) - 1);
}

void setupAuxSlots(PlotModel &m, Evaluator &ev, ParamSliders &sliders, double graphPicWidth)
{
    for (int i = 0; i < kRowCount; ++i) {
        FunctionRow &row = m.doc.fn[i];
        const QString &n = row.def.name;
        const int nodeSlot = i + kFirstNodeSlot;
        // Without a name there is nothing to build the variable names from, so both slots get
        // handle -1.
        if (n.isEmpty()) {
            m.derived.params[i].paramName.clear();
            m.derived.params[i].paramHandle = -1;
            m.derived.params[nodeSlot].paramHandle = -1;
            continue;
        }
        // The windows show the colour of the row's colour field.
        const std::uint32_t rowColour = m.doc.colourTable[std::size_t(row.appearance.colourSlot) % kColourSlots];

        if (!m.derived.fn[i].intTerm.isEmpty()) {
            const QString u = QStringLiteral("u") + n;
            m.derived.params[i].paramName = u;
            m.derived.params[i].paramHandle = ev.evDefineVariable(u.toUtf8().toStdString());
            sliders.initSlider(i, {.state = SliderKind::IntegralWindow,
                                   .wer = i,
                                   .value = row.def.integralFrom,
                                   .caption = u + QStringLiteral(" = untere Grenze für Integralfunktion in ") + n,
                                   .mk = row.def.integralFlag,
                                   .valueColour = 0x80C0FF});
            sliders.setSliderColour(i, rowColour);
            m.addParamIndex(u, i);
        } else {
            m.derived.params[i].paramHandle = -1;
            m.derived.params[i].paramName.clear();
        }

        const QString anz = QStringLiteral("anz") + n;
        m.derived.params[nodeSlot].paramName = anz;
        m.derived.params[nodeSlot].paramHandle = ev.evDefineVariable(anz.toUtf8().toStdString());
        if (row.def.term.contains(QStringLiteral("fill"))) {
            // The stripe pattern needs four sampling intervals per screen pixel; the
            // count stays within what the node-count window accepts.
            const double pixels = graphPicWidth / std::max<int>(m.session.twipsPerPixelX, 1);
            // A width of 12000 twips at 15 twips per pixel is 800 pixels, hence 3200 intervals.
            // The upper clamp also keeps the value within 16 bits.
            if (pixels > 0)
                row.sampling.nodeCount = std::int16_t(std::clamp(std::nearbyint(pixels * 4), 1.0, 19999.0));
        }
        // The window shows points, one more than the stored intervals: 3200 is shown as 3201.
        sliders.initSlider(nodeSlot, {.state = SliderKind::NodeCountWindow,
                                      .wer = i,
                                      .value = double(row.sampling.nodeCount) + 1,
                                      .caption = QStringLiteral("Stützstellenanzahl für ") + n,
                                      .mk = -1,
                                      .min = 2,
                                      .max = 1002,
                                      .valueColour = 0xC0FFC0});
        sliders.setSliderColour(nodeSlot, rowColour);
        m.addParamIndex(anz, nodeSlot);
    }
}

LimitRange integralLimitRange(const PlotModel &model, int row)
{
    // The bounds are tested first because row indexes the table in the last condition.
    if (row < 0 || row >= kRowCount || model.doc.fn[std::size_t(row)].def.isFunction())
        return {model.doc.xMin, model.doc.xMax};
    int curve = row;
    // A y-part that no x-part refers to keeps its own row's range; if several match, the last one
    // counts.
    if (model.doc.fn[std::size_t(row)].def.isYPart())
        for (int i = 0; i < kRowCount; ++i)
            if (model.doc.fn[std::size_t(i)].def.isXPartOf(row))
                curve = i;
    const RowSampling &s = model.doc.fn[std::size_t(curve)].sampling;
    return {s.tFrom, s.tTo};
}

} // namespace lorimund
