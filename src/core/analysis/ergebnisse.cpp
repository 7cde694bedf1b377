#include "core/analysis/ergebnisse.h"

#include "core/base/host.h"
#include "core/expr/evaluator_setup.h"
#include "core/graph/graphform.h"
#include "core/graph/overlay.h"
#include "core/graph/parsed_terms.h"
#include "core/model/plot_model.h"

#include <algorithm>
#include <cmath>

namespace lorimund {

namespace {
using analysis::PointKind;

QString subscript(int n)
{
    QString s = QString::number(n);
    for (QChar &c : s)
        c = QChar(0x2080 + (c.unicode() - '0'));
    return s;
}

QString letterOf(PointKind kind)
{
    switch (kind) {
    case PointKind::Zero:
        return QStringLiteral("N");
    case PointKind::Maximum:
        return QStringLiteral("H");
    case PointKind::Minimum:
        return QStringLiteral("T");
    case PointKind::Turning:
        return QStringLiteral("W");
    case PointKind::Intersection:
        return QStringLiteral("S");
    }
    return {};
}

// The row's colour lightened three quarters of the way to white.
std::uint32_t lighter(std::uint32_t c)
{
    const auto mix = [&](int shift) { return std::uint32_t((((c >> shift) & 0xFF) + 3 * 255) / 4) << shift; };
    return mix(0) | mix(8) | mix(16);
}

constexpr int kAreaSteps = 400;
} // namespace

Ergebnisse::Ergebnisse(PlotModel &model, Evaluator &evaluator, Host &host)
    : model_(model), ev_(evaluator), host_(host)
{
    window.caption = caption();
    window.width = 4500;
    window.height = 3000;
}

QString Ergebnisse::numberText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("–");
    QString t = QString::number(value, 'f', std::clamp(decimals, 0, 15));
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    t.replace(QLatin1Char('-'), QChar(0x2212));
    return t;
}

bool Ergebnisse::askable(int row) const
{
    if (row < 0 || row >= kRowCount)
        return false;
    const FunctionRow &r = model_.doc.fn[std::size_t(row)];
    return !r.def.fTerm.isEmpty() && r.def.isFunction() && !r.def.isIntegral();
}

bool Ergebnisse::ask(const Request &request)
{
    const bool two = request.question == Question::Intersections || request.question == Question::AreaBetween;
    if (!askable(request.row) || (two && (!askable(request.partner) || request.partner == request.row)))
        return false;
    Request r = request;
    r.term = model_.doc.fn[std::size_t(r.row)].def.fTerm;
    r.partnerTerm = two ? model_.doc.fn[std::size_t(r.partner)].def.fTerm : QString();
    if (!two)
        r.partner = -1;
    // Asking again replaces the same question.
    requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                   [&](const Request &q) {
                                       return q.question == r.question && q.row == r.row && q.partner == r.partner;
                                   }),
                    requests_.end());
    requests_.push_back(r);
    update();
    emit redrawWanted();
    return true;
}

void Ergebnisse::clear()
{
    requests_.clear();
    update();
}

void Ergebnisse::dropChanged()
{
    requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                   [&](const Request &q) {
                                       const auto termOf = [&](int row) {
                                           return row >= 0 && row < kRowCount ? model_.doc.fn[std::size_t(row)].def.fTerm
                                                                              : QString();
                                       };
                                       return termOf(q.row) != q.term ||
                                              (q.partner >= 0 && termOf(q.partner) != q.partnerTerm);
                                   }),
                    requests_.end());
}

void Ergebnisse::update()
{
    dropChanged();
    PlotModel &m = model_;
    marks_.clear();
    areas_.clear();
    QStringList lines;
    const int decimals = m.doc.calcDecimals;
    const QString sep = QStringLiteral("|");
    ParsedTerms terms(ev_);
    const double width = m.doc.xMax - m.doc.xMin;
    const int fp = m.doc.familyParam;
    for (std::size_t q = 0; q < requests_.size(); ++q) {
        const Request &req = requests_[q];
        const FunctionRow &row = m.doc.fn[std::size_t(req.row)];
        const Evaluator::Handle hf = terms.parse(row.def.fTerm);
        const Evaluator::Handle hg = req.partner >= 0 ? terms.parse(m.doc.fn[std::size_t(req.partner)].def.fTerm) : 0;
        clearError(ev_);
        if (hf <= 0 || (req.partner >= 0 && hg <= 0))
            continue;
        const auto blockOf = [&](Evaluator::Handle h) {
            return BlockFunction([this, h](const double *x, double *out, int n) {
                ev_.evEvaluateBlock(h, model_.derived.varX, x, out, n);
                clearError(ev_);
            });
        };
        const BlockFunction f = blockOf(hf);
        const BlockFunction g = hg > 0 ? blockOf(hg) : BlockFunction{};
        const auto isFamily = [&](int k) {
            const FunctionRow &r = m.doc.fn[std::size_t(k)];
            return k >= 0 && r.def.usesFamilyParam && r.def.familyAllowed && fp >= 0 && fp < kSlotCount &&
                   m.doc.params[std::size_t(fp)].inUse();
        };
        const bool family = isFamily(req.row) || (req.partner >= 0 && isFamily(req.partner));
        const int members = family ? std::max(0, int(m.doc.settings.familyCount)) : 0;
        const double base = family ? m.doc.params[std::size_t(fp)].paramValue : 0;
        // Listed a view's width to either side of the view; drawn only inside it.
        const analysis::Range range{m.doc.xMin - width, m.doc.xMax + width,
                                    3 * std::clamp<int>(row.sampling.nodeCount, 100, 5000)};
        QString name = row.def.name;
        if (req.partner >= 0)
            name += QStringLiteral(", ") + m.doc.fn[std::size_t(req.partner)].def.name;
        for (int j = 0; j <= members; ++j) {
            QString who = name;
            if (family) {
                const double value = base + j * m.doc.settings.familyStep;
                ev_.evSetVariable(m.doc.params[std::size_t(fp)].paramHandle, value);
                who += QStringLiteral(" (%1 = %2)").arg(m.doc.params[std::size_t(fp)].paramName, numberText(value, decimals));
            }
            std::vector<analysis::FoundPoint> found;
            switch (req.question) {
            case Question::Zeros:
                found = analysis::zeros(f, range);
                break;
            case Question::Extrema:
                found = analysis::extrema(f, range);
                break;
            case Question::Turning:
                found = analysis::turningPoints(f, range);
                break;
            case Question::Intersections:
                found = analysis::intersections(f, g, range);
                break;
            case Question::AreaAxis:
            case Question::AreaBetween: {
                const analysis::Area a = analysis::area(f, hg > 0 ? &g : nullptr, req.from, req.to,
                                                        std::clamp<int>(row.sampling.nodeCount, 100, 5000));
                areas_.push_back({int(q), j, a});
                const QString bounds = QStringLiteral(" von %1 bis %2")
                                           .arg(numberText(std::min(req.from, req.to), decimals),
                                                numberText(std::max(req.from, req.to), decimals));
                if (!a.ok)
                    lines << who + bounds + QStringLiteral(": keine Fläche (nicht überall definiert)");
                else
                    lines << who + bounds +
                                 QStringLiteral(": A = %1 (oberhalb %2, unterhalb %3, Summe der Beträge %4)")
                                     .arg(numberText(a.signedValue, decimals), numberText(a.above, decimals),
                                          numberText(a.below, decimals), numberText(a.absolute, decimals));
                break;
            }
            }
            // Numbered when there are several of a letter.
            int count[5] = {0, 0, 0, 0, 0}, index[5] = {0, 0, 0, 0, 0};
            for (const analysis::FoundPoint &p : found)
                ++count[int(p.kind)];
            QStringList labels;
            for (const analysis::FoundPoint &p : found) {
                const int k = int(p.kind);
                Mark mark;
                mark.kind = p.kind;
                mark.request = int(q);
                mark.member = j;
                mark.x = p.x;
                mark.y = p.kind == PointKind::Zero ? 0 : p.y;
                mark.label = letterOf(p.kind) + (count[k] > 1 ? subscript(++index[k]) : QString()) +
                             QLatin1Char('(') + numberText(mark.x, decimals) + sep + numberText(mark.y, decimals) +
                             QLatin1Char(')');
                labels << mark.label;
                marks_.push_back(mark);
            }
            if (req.question != Question::AreaAxis && req.question != Question::AreaBetween) {
                static const char *const what[] = {"Nullstellen", "Extrempunkte", "Wendepunkte", "Schnittpunkte"};
                lines << who + QStringLiteral(" – ") + QString::fromUtf8(what[int(req.question)]) +
                             QStringLiteral(": ") + (labels.isEmpty() ? QStringLiteral("keine") : labels.join(QStringLiteral("  ")));
            }
        }
        if (family)
            ev_.evSetVariable(m.doc.params[std::size_t(fp)].paramHandle, base);
    }
    if (lines != lines_) {
        lines_ = lines;
        emit changed();
    }
}

QStringList Ergebnisse::lines() const
{
    return lines_;
}

void Ergebnisse::draw(Canvas &dc, const graphform &graph)
{
    update();
    PlotModel &m = model_;
    if (marks_.empty() && areas_.empty())
        return;
    const double tx = m.session.twipsPerPixelX;
    const double ty = m.session.twipsPerPixelY;
    const double widthPx = graph.picWidth / tx, heightPx = graph.picHeight / ty;
    const auto toPx = [&](double x, double y) {
        return CanvasPoint{(x - m.doc.xMin) * graph.xmu / tx, (graph.picHeight - (y - m.doc.yMin) * graph.ymu) / ty};
    };
    const auto colourOf = [&](int request) {
        const FunctionRow &r = m.doc.fn[std::size_t(requests_[std::size_t(request)].row)];
        return m.doc.colourTable[std::size_t(std::clamp<int>(r.appearance.colourSlot, 0, kRowCount - 1))] & 0xFFFFFF;
    };
    // The areas first, under the points.
    ParsedTerms terms(ev_);
    const int fp = m.doc.familyParam;
    for (const AreaMark &a : areas_) {
        if (!a.area.ok)
            continue;
        const Request &req = requests_[std::size_t(a.request)];
        const Evaluator::Handle hf = terms.parse(req.term);
        const Evaluator::Handle hg = req.partner >= 0 ? terms.parse(req.partnerTerm) : 0;
        clearError(ev_);
        if (hf <= 0)
            continue;
        const double base = fp >= 0 && fp < kSlotCount ? m.doc.params[std::size_t(fp)].paramValue : 0;
        if (a.member > 0)
            ev_.evSetVariable(m.doc.params[std::size_t(fp)].paramHandle, base + a.member * m.doc.settings.familyStep);
        const double lo = std::max(std::min(req.from, req.to), m.doc.xMin);
        const double hi = std::min(std::max(req.from, req.to), m.doc.xMax);
        if (lo < hi) {
            std::vector<double> xs(kAreaSteps + 1), fy(kAreaSteps + 1), gy(kAreaSteps + 1, 0.0);
            for (int i = 0; i <= kAreaSteps; ++i)
                xs[std::size_t(i)] = lo + (hi - lo) * i / kAreaSteps;
            ev_.evEvaluateBlock(hf, m.derived.varX, xs.data(), fy.data(), kAreaSteps + 1);
            if (hg > 0)
                ev_.evEvaluateBlock(hg, m.derived.varX, xs.data(), gy.data(), kAreaSteps + 1);
            clearError(ev_);
            std::vector<CanvasPoint> poly;
            const auto clampPx = [&](CanvasPoint p) {
                p.y = std::clamp(p.y, -heightPx, 2 * heightPx);
                return p;
            };
            for (int i = 0; i <= kAreaSteps; ++i)
                poly.push_back(clampPx(toPx(xs[std::size_t(i)], fy[std::size_t(i)])));
            for (int i = kAreaSteps; i >= 0; --i)
                poly.push_back(clampPx(toPx(xs[std::size_t(i)], gy[std::size_t(i)])));
            const std::uint32_t colour = colourOf(a.request);
            dc.setPen(PenParams{1, colour, PenStyle::Solid, false});
            dc.polygon(poly, lighter(colour));
            if (a.member == 0) {
                const CanvasPoint c = toPx(0.5 * (lo + hi), 0.25 * (fy[kAreaSteps / 2] + gy[kAreaSteps / 2]) * 2);
                const QString text = QStringLiteral("A = ") + numberText(a.area.signedValue, m.doc.calcDecimals);
                dc.setTextColour(colour);
                const TextSize size = dc.textExtent(text);
                if (fitsPixel(c.x) && fitsPixel(c.y))
                    dc.textOut(int(std::lround(c.x - size.width / 2.0)), int(std::lround(c.y - size.height / 2.0)), text);
            }
        }
        if (a.member > 0)
            ev_.evSetVariable(m.doc.params[std::size_t(fp)].paramHandle, base);
    }
    const DrawObject &font = graph.drawObject(kPointNameFont);
    dc.setFont(font.kind == DrawObject::Kind::Font ? font.font
                                                   : FontParams{QStringLiteral("Arial"), 700, m.doc.pointNameSize});
    const int r = std::max(2, std::abs(int(m.doc.pointRadius)));
    for (const Mark &mark : marks_) {
        // Listed but not drawn outside the view.
        if (mark.x < m.doc.xMin || mark.x > m.doc.xMax || mark.y < m.doc.yMin || mark.y > m.doc.yMax)
            continue;
        const CanvasPoint p = toPx(mark.x, mark.y);
        if (!fitsPixel(p.x) || !fitsPixel(p.y) || p.x < 0 || p.y < 0 || p.x > widthPx || p.y > heightPx)
            continue;
        const std::uint32_t colour = colourOf(mark.request);
        const int px = int(std::lround(p.x)), py = int(std::lround(p.y));
        dc.fillEllipse(px - r, py - r, px + r + 1, py + r + 1, colour);
        if (mark.member != 0)
            continue; // a family's members show their points only
        dc.setTextColour(colour);
        const TextSize size = dc.textExtent(mark.label);
        dc.textOut(px + r + 2, py - r - size.height, mark.label);
    }
}

void Ergebnisse::Command_Copy()
{
    host_.setClipboardText(text());
}

void Ergebnisse::Command_Clear()
{
    clear();
    emit redrawWanted();
}

void Ergebnisse::Command_Close()
{
    window.visible = false;
    emit changed();
}

void Ergebnisse::showWindow()
{
    window.visible = true;
    ++window.raiseCount;
    emit changed();
}

} // namespace lorimund
