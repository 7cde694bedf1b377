// The mouse on Picture1: dragging the coordinate system, the zoom frame, clicks that
// zoom, the context menu and the read-out of coordinates and function values.
#include "core/graph/graphform.h"

#include "core/expr/translate.h"
#include "core/graph/parsed_terms.h"
#include "core/graph/scale.h"
#include "core/model/number_text.h"
#include "core/model/plot_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace lorimund {

namespace {
// A zoom frame smaller than this (20 pixels) in either direction is ignored.
constexpr double kMinFrame = 300;
// The read-out names a graph that passes within 8 pixels of the pointer vertically.
constexpr double kHoverDistance = 120;
} // namespace

// Starts a gesture that MouseMove continues and MouseUp ends. dragState is 1 while the coordinate
// system is dragged and 2 while a zoom frame is drawn. The right button opens the menu and touches
// neither.
void graphform::Picture1_MouseDown(int button, int shift, double X, double Y)
{
    PlotModel &m = model_;
    if (button == 2 && shift == 0) {
        if (!hoverNames.isEmpty()) {
            // hoverNames comes from the last mouse move; with several graphs under the pointer,
            // the first one becomes the current row.
            const QString name = hoverNames.section(QLatin1Char(','), 0, 0);
            int row = 0;
            const int last = std::min<int>(m.doc.lastRow, kRowCount - 1);
            while (row <= last && m.doc.fn[std::size_t(row)].def.name != name)
                ++row;
            m.session.currentRow = std::int16_t(std::min(row, kRowCount - 1));
            peers_.popchange(true, false, true);
        } else {
            peers_.popchange(true, false, false);
        }
        return;
    }
    if (button != 1)
        return;
    // A trace overwrites the label after each read-out, so a click brings the function values
    // under the pointer back.
    if (!statusText.isEmpty() && Label1Text != statusText) {
        Label1Text = statusText;
        emit changed();
    }
    // A further press during a gesture is ignored, which keeps its starting point and starting
    // view.
    if (shift != 0 || dragState != 0)
        return;
    if (m.session.mouseMode & 4) {
        // The history entry and dragView_ are taken before the first move, so both hold the view
        // as it was when the button went down.
        m.pushZoomHistory();
        dragX0_ = X;
        dragY0_ = Y;
        dragView_ = currentView();
        dragState = 1;
    } else if (m.session.mouseMode & 8) {
        frameX0_ = frameX1_ = X;
        frameY0_ = frameY1_ = Y;
        dragState = 2;
        frame = {X, Y, 0, 0};
        frameVisible = true;
        emit changed();
    }
}

void graphform::Picture1_MouseMove(int button, int shift, double X, double Y)
{
    PlotModel &m = model_;
    // readout only appends to this list, so it has to be emptied here. During a drag it stays
    // empty, because that branch returns before the read-out.
    hoverNames.clear();
    if (dragState == 1) {
        // The view follows the mouse; drawn once per frame with the latest position.
        const View before = currentView();
        // The whole distance from the press is applied to the starting view, so skipped frames and
        // rounding do not add up. With xmu = 600, moving 1200 twips to the right turns -5 .. 5
        // into -7 .. 3.
        const double dx = (X - dragX0_) / xmu;
        const double dy = (Y - dragY0_) / ymu;
        m.doc.xMax = dragView_.xMax - dx;
        m.doc.xMin = dragView_.xMin - dx;
        // The sign is opposite to x because mouse Y grows downwards while world y grows upwards.
        m.doc.yMax = dragView_.yMax + dy;
        m.doc.yMin = dragView_.yMin + dy;
        if (!keepIfFinite(before))
            return;
        viewUpdated(true, true);
        requestRedraw();
        return;
    }
    const double xw = X / xmu + m.doc.xMin;
    const double yw = (picHeight - Y) / ymu + m.doc.yMin;
    if (button == 1 && shift == 0 && (m.session.mouseMode & 64)) {
        parkop(X, Y, -1);
    } else if ((m.session.mouseMode & 8) && dragState > 1) {
        frameX1_ = X;
        frameY1_ = Y;
        // Left and top are the smaller coordinates, so a frame may be pulled in any direction:
        // from (3000, 2000) to (1800, 2600) gives left 1800, top 2000, width 1200, height 600.
        frame = {X > frameX0_ ? frameX0_ : X, Y > frameY0_ ? frameY0_ : Y, std::abs(X - frameX0_),
                 std::abs(Y - frameY0_)};
        emit changed();
    }
    // Runs before the trace, since both write Label1Text and the trace text is meant to stay.
    readout(X, Y, xw, yw);
    if (traceRow >= 0 && dragState == 0)
        traceToward(xw, yw);
}

// Gives the x and y terms of a parametric pair or a polar row and returns false for anything else.
// The outputs are written only on success, and curveRow, which may be null, receives the row that
// carries the curve.
bool curveTermsOf(const PlotModel &m, int row, QString &xTerm, QString &yTerm, int *curveRow)
{
    if (row < 0 || row >= kRowCount)
        return false;
    int drawn = row;
    if (m.doc.fn[std::size_t(row)].def.isYPart()) {
        drawn = -1;
        // The y part does not know its partner, so the rows are searched for the first x part that
        // refers to it. Asking for either half therefore leads to the same curve.
        for (int k = 0; k < kRowCount && drawn < 0; ++k)
            if (m.doc.fn[std::size_t(k)].def.isXPartOf(row))
                drawn = k;
        if (drawn < 0)
            return false;
    }
    const RowDefinition &d = m.doc.fn[std::size_t(drawn)].def;
    const QString &term = m.derived.fn[std::size_t(drawn)].fTerm;
    if (term.isEmpty())
        return false;
    if (d.isXPart()) {
        if (d.yPartRow() >= kRowCount || m.derived.fn[std::size_t(d.yPartRow())].fTerm.isEmpty())
            return false;
        xTerm = term;
        yTerm = m.derived.fn[std::size_t(d.yPartRow())].fTerm;
    } else if (d.isPolar()) {
        // The brackets keep a sum together: a term 2+v becomes (2+v)*cos(v), where without them
        // only v would be multiplied.
        const QString r = QLatin1Char('(') + term + QLatin1Char(')');
        const QString &phi = m.derived.internalVar;
        xTerm = r + QStringLiteral("*cos(") + phi + QLatin1Char(')');
        yTerm = r + QStringLiteral("*sin(") + phi + QLatin1Char(')');
    } else {
        return false;
    }
    if (curveRow)
        *curveRow = drawn;
    return true;
}

namespace {
// Snapping to a marked point: within 6 pixels of the cursor.
constexpr double kSnapPixels = 6;

// The traced curve evaluated in world units, and where its points lie in pixels.
class TracedCurve {
public:
    // terms_ is declared before hx_ and hy_ and so is constructed first; the handles are parsed
    // through it, which makes the order of these members binding. The interval is sorted because
    // tFrom may be the larger end. Samples are twice the node count within limits: 200 nodes give
    // 1000, 3000 give 6000, 15000 give 20000.
    TracedCurve(Evaluator &ev, const PlotModel &m, int row, const QString &xTerm, const QString &yTerm,
                double xmu, double ymu, double picHeight)
        : ev_(ev), m_(m), terms_(ev), hx_(terms_.parse(xTerm)), hy_(terms_.parse(yTerm)), xmu_(xmu), ymu_(ymu),
          picHeight_(picHeight)
    {
        clearError(ev_);
        const RowSampling &s = m.doc.fn[std::size_t(row)].sampling;
        from = std::min(s.tFrom, s.tTo);
        to = std::max(s.tFrom, s.tTo);
        step = (to - from) / std::max<int>(1, s.nodeCount);
        samples = std::clamp(2 * int(s.nodeCount), 1000, 20000);
    }
    bool ok() const { return hx_ > 0 && hy_ > 0 && std::isfinite(from) && std::isfinite(to); }
    CanvasPoint at(double t)
    {
        // NaN beforehand, so that a value the evaluator does not write counts as undefined.
        double x = std::nan(""), y = std::nan("");
        ev_.evEvaluateBlock(hx_, m_.derived.varX, &t, &x, 1);
        ev_.evEvaluateBlock(hy_, m_.derived.varX, &t, &y, 1);
        clearError(ev_);
        return {x, y};
    }
    CanvasPoint pixel(CanvasPoint world) const
    {
        // Left unrounded, because snapping and the search compare fractions of a pixel.
        return {(world.x - m_.doc.xMin) * xmu_ / m_.session.twipsPerPixelX,
                (picHeight_ - (world.y - m_.doc.yMin) * ymu_) / m_.session.twipsPerPixelY};
    }
    // Squared pixel distance of the curve at t from the pixel p; infinite where undefined.
    double distance2(double t, CanvasPoint p)
    {
        const CanvasPoint q = pixel(at(t));
        const double d = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
        // Infinity instead of NaN keeps the comparisons of the golden section meaningful: an
        // undefined point loses against any defined one.
        return std::isfinite(d) ? d : std::numeric_limits<double>::infinity();
    }
    // The t of the curve's point nearest to the pixel p: the closest of evenly spaced
    // samples over the interval, refined between its neighbours by golden section.
    double nearest(CanvasPoint p, double *distance = nullptr)
    {
        std::vector<double> ts(std::size_t(samples) + 1), xs(ts.size()), ys(ts.size());
        for (std::size_t i = 0; i < ts.size(); ++i)
            ts[i] = from + (to - from) * double(i) / samples;
        ev_.evEvaluateBlock(hx_, m_.derived.varX, ts.data(), xs.data(), int(ts.size()));
        ev_.evEvaluateBlock(hy_, m_.derived.varX, ts.data(), ys.data(), int(ts.size()));
        clearError(ev_);
        std::size_t best = 0;
        double bestD = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < ts.size(); ++i) {
            const CanvasPoint q = pixel({xs[i], ys[i]});
            const double d = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
            // A NaN distance fails this test, so undefined samples drop out by themselves. If none
            // is defined, bestD stays infinite, the search is skipped and the result is the start
            // of the interval.
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        double t = ts[best];
        if (std::isfinite(bestD)) {
            // The bracket reaches one sample to each side and is cut at the ends. For 0 .. 10 with
            // 1000 samples and best = 250 it is 2.49 .. 2.51.
            double a = ts[best == 0 ? 0 : best - 1], b = ts[std::min(best + 1, ts.size() - 1)];
            const double g = (std::sqrt(5.0) - 1) / 2;
            double c = b - g * (b - a), e = a + g * (b - a);
            double dc = distance2(c, p), de = distance2(e, p);
            // Each round shrinks the bracket to about 0.618 of its width and reuses one inner
            // point, so it costs one new evaluation. The limit of 80 ends the loop where the width
            // can no longer fall below the tolerance.
            for (int k = 0; k < 80 && b - a > 1e-15 * std::max(1.0, std::fabs(t)); ++k) {
                if (dc <= de) {
                    b = e;
                    e = c;
                    de = dc;
                    c = b - g * (b - a);
                    dc = distance2(c, p);
                } else {
                    a = c;
                    c = e;
                    dc = de;
                    e = a + g * (b - a);
                    de = distance2(e, p);
                }
            }
            const double m = (a + b) / 2, dm = distance2(m, p);
            // Within the bracket the distance may have more than one dip, so the refined point is
            // taken only if it beats the best sample.
            if (dm < bestD) {
                bestD = dm;
                t = m;
            }
        }
        if (distance)
            *distance = std::sqrt(bestD);
        return t;
    }

    double from = 0, to = 0, step = 0;
    int samples = 1000;

private:
    Evaluator &ev_;
    const PlotModel &m_;
    ParsedTerms terms_;
    Evaluator::Handle hx_, hy_;
    double xmu_, ymu_, picHeight_;
};

QString valueText(double v, const QString &format)
{
    return std::isfinite(v) ? fmtnum(v, format) : QStringLiteral("–");
}
} // namespace

bool graphform::tracingCurve() const
{
    QString xt, yt;
    return traceRow >= 0 && curveTermsOf(model_, traceRow, xt, yt);
}

void graphform::startTrace(int row)
{
    const PlotModel &m = model_;
    if (row < 0 || row >= kRowCount)
        return;
    QString xt, yt;
    int curveRow = row;
    // traceRow becomes curveRow, so starting from a y part traces the pair under its x part, which
    // is where traceToT expects to find yPartRow.
    if (curveTermsOf(m, row, xt, yt, &curveRow)) {
        // The point nearest to the middle of the view.
        traceRow = curveRow;
        traceToward((m.doc.xMin + m.doc.xMax) / 2, (m.doc.yMin + m.doc.yMax) / 2);
        return;
    }
    // A row that cannot be traced leaves a trace that is already running untouched.
    if (m.derived.fn[std::size_t(row)].fTerm.isEmpty() || !m.doc.fn[std::size_t(row)].def.isFunction())
        return;
    // Where the cursor was last, if that is in view.
    traceRow = row;
    // traceX can be NaN after a curve trace ended at an undefined point; the comparisons then fail
    // and the middle of the view is used.
    traceTo(traceX >= m.doc.xMin && traceX <= m.doc.xMax ? traceX : (m.doc.xMin + m.doc.xMax) / 2);
}

void graphform::stopTrace()
{
    // Without a running trace nothing happens, so the label keeps its text and no redraw is
    // requested.
    if (traceRow < 0)
        return;
    traceRow = -1;
    Label1Text.clear();
    emit changed();
    requestRedraw();
}

// For an ordinary function only the x of the pointer counts. A curve can pass the same x several
// times, so there the nearest point in both directions is searched, in pixels, so that different
// axis scales do not distort it.
void graphform::traceToward(double xw, double yw)
{
    PlotModel &m = model_;
    QString xt, yt;
    if (!curveTermsOf(m, traceRow, xt, yt)) {
        traceTo(xw);
        return;
    }
    TracedCurve curve(ev_, m, traceRow, xt, yt, xmu, ymu, picHeight);
    if (!curve.ok()) {
        stopTrace();
        return;
    }
    double t = curve.nearest(curve.pixel({xw, yw}));
    // A marked point that lies on the curve near the cursor takes it.
    const CanvasPoint cursor = curve.pixel(curve.at(t));
    // Shrinks with each mark accepted, so the nearest one wins: after a mark at 3 pixels, one at 5
    // is passed over.
    double closest = kSnapPixels;
    for (const CanvasPoint &mark : peers_.markedPoints()) {
        const CanvasPoint p = curve.pixel(mark);
        const double d = std::hypot(p.x - cursor.x, p.y - cursor.y);
        if (!(d <= closest))
            continue;
        double off = 0;
        const double on = curve.nearest(p, &off);
        // Being near the cursor is not enough; the mark must also lie within half a pixel of the
        // curve, otherwise the cursor would jump to a place beside it. This search comes second
        // because it samples the whole curve.
        if (off <= 0.5) {
            closest = d;
            t = on;
        }
    }
    traceToT(t);
}

void graphform::traceToT(double t)
{
    PlotModel &m = model_;
    QString xt, yt;
    if (!curveTermsOf(m, traceRow, xt, yt)) {
        stopTrace();
        return;
    }
    TracedCurve curve(ev_, m, traceRow, xt, yt, xmu, ymu, picHeight);
    if (!curve.ok()) {
        stopTrace();
        return;
    }
    // Stepping past an end stops there, and a non-finite t goes to the start of the interval.
    traceT = std::isfinite(t) ? std::clamp(t, curve.from, curve.to) : curve.from;
    const CanvasPoint p = curve.at(traceT);
    traceX = p.x;
    // dy/dx = y'(t) / x'(t) by five-point central differences; none where x' vanishes.
    const double d = std::max(1e-4 * (curve.to - curve.from), 1e-12 * std::fabs(traceT));
    // For the part y = t the weights give (-2d + 8d + 8d - 2d) / 12d = 1. At the ends of the
    // interval the terms are also evaluated up to 2d outside it.
    const auto diff = [&](auto part) {
        return (part(curve.at(traceT - 2 * d)) - 8 * part(curve.at(traceT - d)) + 8 * part(curve.at(traceT + d)) -
                part(curve.at(traceT + 2 * d))) /
               (12 * d);
    };
    const double dx = diff([](CanvasPoint q) { return q.x; });
    const double dy = diff([](CanvasPoint q) { return q.y; });
    // The threshold is relative to both derivatives, so it does not depend on the curve's size. A
    // vertical tangent or a point where both vanish gives NaN, which valueText shows as a dash.
    const double slope = std::fabs(dx) > 1e-9 * (std::fabs(dx) + std::fabs(dy)) ? dy / dx : std::nan("");
    const FunctionRow &r = m.doc.fn[std::size_t(traceRow)];
    QString head, t0, xName = QStringLiteral("x"), yName = QStringLiteral("y");
    if (r.def.isPolar()) {
        head = QStringLiteral("r(φ)");
        t0 = QStringLiteral("φ");
    } else {
        const QString var = r.def.variable.isEmpty() ? QStringLiteral("t") : r.def.variable;
        const QString &yRowName = m.doc.fn[std::size_t(r.def.yPartRow())].def.name;
        head = r.def.name + QStringLiteral(", ") + yRowName;
        t0 = var;
        xName = r.def.name + QLatin1Char('(') + var + QLatin1Char(')');
        yName = yRowName + QLatin1Char('(') + var + QLatin1Char(')');
    }
    // One arg call with all the texts replaces the markers in a single pass, so a percent sign
    // with a digit in a row's name is not filled in again.
    Label1Text = QStringLiteral("Graph verfolgen: %1    %2 = %3    %4 = %5    %6 = %7    dy/dx = %8")
                     .arg(head, t0, valueText(traceT, m.doc.xLabelFormat), xName, valueText(p.x, m.doc.xLabelFormat),
                          yName, valueText(p.y, m.doc.yLabelFormat), valueText(slope, m.doc.yLabelFormat));
    emit changed();
    requestRedraw();
}

void graphform::traceTo(double x, bool snap)
{
    PlotModel &m = model_;
    if (traceRow < 0 || traceRow >= kRowCount || m.derived.fn[std::size_t(traceRow)].fTerm.isEmpty()) {
        stopTrace();
        return;
    }
    // With 15 twips per pixel and xmu = 600 this is 0.025, so the snap radius of 6 pixels is 0.15
    // in x. The clamp comes after snapping, so a mark outside the view cannot pull the cursor out
    // of it.
    const double pixel = m.session.twipsPerPixelX / xmu; // one pixel in x
    traceX = std::clamp(snap ? peers_.snapTrace(traceRow, x, kSnapPixels * pixel) : x, m.doc.xMin, m.doc.xMax);
    const FunctionRow &r = m.doc.fn[std::size_t(traceRow)];
    ParsedTerms parsed(ev_);
    const Evaluator::Handle h = parsed.parse(m.derived.fn[std::size_t(traceRow)].fTerm);
    const auto at = [&](double x) {
        setX(x);
        // A term that cannot be parsed gives NaN, so the trace goes on and shows dashes instead of
        // ending.
        const double v = h > 0 ? ev_.evEvaluate(h) : std::nan("");
        evalError();
        return v;
    };
    // The derivative by a five-point central difference.
    const double d = std::max(1e-4 * (m.doc.xMax - m.doc.xMin), 1e-12 * std::fabs(traceX));
    const double y = at(traceX);
    // Apart from rounding this is exact for polynomials up to degree four; for x squared at 3 it
    // gives 6.
    const double slope = (at(traceX - 2 * d) - 8 * at(traceX - d) + 8 * at(traceX + d) - at(traceX + 2 * d)) / (12 * d);
    Label1Text = QStringLiteral("Graph verfolgen: %1    x = %2    %1(x) = %3    %1'(x) = %4")
                     .arg(r.def.name, valueText(traceX, m.doc.xLabelFormat), valueText(y, m.doc.yLabelFormat),
                          valueText(slope, m.doc.yLabelFormat));
    emit changed();
    requestRedraw();
}

void graphform::traceStep(int steps)
{
    const PlotModel &m = model_;
    if (tracingCurve()) {
        const RowSampling &s = m.doc.fn[std::size_t(traceRow)].sampling;
        // One step is one node spacing in t: 0 .. 10 with 500 nodes and steps = 2 moves by 0.04.
        // The absolute value makes positive steps raise t even when tTo is below tFrom.
        traceToT(traceT + steps * std::fabs(s.tTo - s.tFrom) / std::max<int>(1, s.nodeCount));
        return;
    }
    // A marked point within the step takes the cursor, the one it leaves does not.
    const double delta = steps * m.session.twipsPerPixelX / xmu;
    const double target = traceX + delta;
    // The radius is a hair less than the step, so a mark exactly under the cursor lies just
    // outside it and can be left. Snapping is then switched off in traceTo, whose 6 pixel radius
    // would pull the cursor straight back.
    const double snapped = peers_.snapTrace(traceRow, target, std::fabs(delta) * (1 - 1e-9));
    traceTo(snapped, false);
}

void graphform::readout(double /*X*/, double Y, double xw, double yw)
{
    PlotModel &m = model_;
    statusText.clear();
    const int last = std::min<int>(m.doc.lastRow, kRowCount - 1);
    for (int j = 0; j <= last; ++j) {
        const FunctionRow &r = m.doc.fn[std::size_t(j)];
        const RowNodes &nodes = m.cache.fn[std::size_t(j)];
        const RowTerms &t = m.derived.fn[std::size_t(j)];
        if (t.fTerm.isEmpty() || !r.appearance.visible || t.isIntegral() || !r.def.isFunction())
            continue;
        // The negated form also leaves out a row whose node limits are NaN.
        if (!(xw >= nodes.nodeFromX && xw <= nodes.nodeToX))
            continue;
        double ty = 0;
        {
            // This term comes from makemy and gives the height in twips above the lower edge,
            // ready to compare with Y; the plain term is parsed further down only for graphs that
            // pass the distance test.
            ParsedTerms parsed(ev_);
            const Evaluator::Handle h = parsed.parse(makemy(t.fTerm));
            setX(xw);
            ty = h ? ev_.evEvaluate(h) : 0;
            if (h == 0 || ev_.evGetError() != 0) {
                evalError();
                continue;
            }
        }
        if (!(std::abs(Y - (picHeight - ty)) < kHoverDistance))
            continue;
        // Added before the value is known, so a graph whose value then fails is still named in the
        // label and can be picked with the right button.
        hoverNames += (hoverNames.isEmpty() ? QString() : QStringLiteral(", ")) + r.def.name;
        // The value at the x that the read-out shows.
        setX(evaluateNumber(ev_, fmtnum(xw, m.doc.xLabelFormat)).value);
        ParsedTerms parsed(ev_);
        const Evaluator::Handle hf = parsed.parse(t.fTerm);
        // The x is the displayed one, so the numbers shown agree: a pointer at 1.23456 shown as
        // 1.23 gives 1.5129 for x squared, not 1.5241.
        const double value = hf ? ev_.evEvaluate(hf) : 0;
        if (hf == 0 || ev_.evGetError() != 0) {
            evalError();
            continue;
        }
        statusText =
            (statusText.isEmpty() ? QStringLiteral("x=") + fmtnum(xw, m.doc.xLabelFormat) + QStringLiteral(";  ")
                                  : statusText + QStringLiteral(";  ")) +
            r.def.name + QStringLiteral("(x)=") + fmtnum(value, m.doc.yLabelFormat);
    }
    QString text;
    if (statusText.isEmpty()) {
        if (!hoverNames.isEmpty())
            text = QStringLiteral("Graph von ") + hoverNames + QStringLiteral(",     ");
        text += QStringLiteral("Koordinaten:   x = ") + fmtnum(xw, m.doc.xLabelFormat) +
                QStringLiteral("        y = ") + fmtnum(yw, m.doc.yLabelFormat);
    } else {
        text = statusText;
    }
    // Mouse moves come in quick succession, so changed is emitted only when the text differs.
    if (text != Label1Text) {
        Label1Text = text;
        emit changed();
    }
}

void graphform::Picture1_MouseUp(int button, int shift, double X, double Y)
{
    PlotModel &m = model_;
    if ((m.session.mouseMode & 8) && dragState >= 2) {
        // Hidden before the size is tested, so a frame too small to zoom disappears as well.
        frameVisible = false;
        emit changed();
        if (frame.width >= kMinFrame && frame.height >= kMinFrame) {
            const View before = currentView();
            m.pushZoomHistory();
            // The order matters: yMax needs the old yMin, and each second limit builds on the new
            // first one. With xMin = -5, xmu = 600, left 1200 and width 2400, xMin becomes -3 and
            // xMax 1. xmu and ymu must stay those of the old view until rescale.
            m.doc.yMax = (picHeight - frame.top) / ymu + m.doc.yMin;
            m.doc.yMin = m.doc.yMax - frame.height / ymu;
            m.doc.xMin = m.doc.xMin + frame.left / xmu;
            m.doc.xMax = frame.width / xmu + m.doc.xMin;
            rescale();
            // A view too narrow for the number precision is taken back, and the scale is computed
            // again to match the restored limits.
            if (!viewPrecise()) {
                setView(before);
                rescale();
            }
            viewUpdated(true, true);
            redraw();
            // After one frame zoom the left button moves the coordinate system again.
            m.session.mouseMode = std::uint8_t((m.session.mouseMode & 240) | 4);
            peers_.frameZoomDone();
        }
    } else {
        // The end of a drag: its latest view is drawn now, not a frame later.
        flushRedraw();
        // dragState still holds the gesture's value while zoom runs and is cleared only
        // afterwards.
        zoom(button, shift, X, Y);
    }
    dragState = 0;
}

} // namespace lorimund
