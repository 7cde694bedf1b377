#include "core/graph/stroke.h"

#include "core/graph/scale.h"

#include <algorithm>
#include <cmath>

namespace lorimund {

Stroke::Stroke(Canvas &dc, const StrokeFrame &frame, int pointStyle, std::uint32_t colour)
    : dc_(dc), frame_(frame), pointStyle_(pointStyle), colour_(colour)
{
    reset();
}

void Stroke::reset(Rule rule, double lastOutY)
{
    rule_ = rule;
    penUp_ = true;
    newStroke_ = true;
    lastEmitted_ = false;
    y_ = Axis{lastOutY, std::nan(""), std::nan("")};
    x_ = Axis{0, std::nan(""), std::nan("")};
}

void Stroke::gap()
{
    penUp_ = true;
    newStroke_ = true;
    lastEmitted_ = false;
    x_.prev = x_.prev2 = y_.prev = y_.prev2 = std::nan("");
}

void Stroke::refineWith(Place place, int *budget)
{
    place_ = budget ? std::move(place) : Place();
    budget_ = budget;
}

namespace {
// Square of the distance of m from the segment a..b (compared with squared limits:
// the square root is not needed for the test).
double departure2(double ax, double ay, double bx, double by, double mx, double my)
{
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((mx - ax) * dx + (my - ay) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = mx - (ax + t * dx), ey = my - (ay + t * dy);
    return ex * ex + ey * ey;
}
} // namespace

void Stroke::refine(const Vertex &a, const Vertex &b, const Vertex &m, int depth)
{
    const double off2 = departure2(a.x, a.y, b.x, b.y, m.x, m.y);
    if (!(off2 > kTolerance * kTolerance))
        return;
    if (depth <= 0 || *budget_ < 2) {
        // A smooth curve departs less than a millionth of its first departure after
        // all the halving: one that still departs by a pixel jumps here (a pole or a
        // step), and the stroke breaks instead of joining its sides.
        if (depth <= 0 && off2 > kJump * kJump)
            broken_ = true;
        else
            lineTo(m);
        return;
    }
    *budget_ -= 2;
    Vertex left{(a.s + m.s) / 2}, right{(m.s + b.s) / 2};
    // A half whose middle has no value or lies beyond the band, between two places
    // on the curve, holds a pole or a gap: the stroke breaks there.
    if (place_(left.s, left.x, left.y))
        refine(a, m, left, depth - 1);
    else
        broken_ = true;
    lineTo(m);
    if (place_(right.s, right.x, right.y))
        refine(m, b, right, depth - 1);
    else
        broken_ = true;
}

bool Stroke::findPole(double xa, double ya, double xb, double yb, double &xp) const
{
    const double clip = frame_.yClip, zero = frame_.yZero;
    const auto inBand = [clip](double v) { return std::fabs(v) <= clip; };
    for (int depth = 0; depth < kPoleDepth; ++depth) {
        if (!(std::fabs(yb - ya) > kSteep * frame_.twipsY))
            return false; // a steep zero, not a pole
        const double xm = (xa + xb) / 2;
        const double ym = probe_(xm);
        // No value, or beyond the band outside the range of the ends: the curve
        // heads off between them.
        if (!std::isfinite(ym) || (!inBand(ym) && (ym > std::max(ya, yb) || ym < std::min(ya, yb)))) {
            xp = xm;
            return true;
        }
        if (ym == zero)
            return false;
        if ((ym - zero) * (ya - zero) > 0) {
            xa = xm;
            ya = ym;
        } else {
            xb = xm;
            yb = ym;
        }
    }
    // Still steep after all the halving: a pole where its sides lie beyond the band,
    // a finite jump (joined as a line) otherwise.
    xp = (xa + xb) / 2;
    return !(inBand(ya) && inBand(yb));
}

void Stroke::breakAtPole(double xp, double ya, double yb)
{
    const double edgeA = toPixelY(ya > frame_.yZero ? frame_.yClip : -frame_.yClip);
    const double edgeB = toPixelY(yb > frame_.yZero ? frame_.yClip : -frame_.yClip);
    if (lastEmitted_ && !penUp_)
        dc_.lineToF(xp, edgeA);
    lastEmitted_ = false; // nothing to refine across the pole
    broken_ = false;
    if (exact_) {
        dc_.moveToF(xp, edgeB);
        newStroke_ = false;
    } else {
        newStroke_ = true;
    }
}

void Stroke::drawpoint(double x, double y)
{
    const double r = pointStyle_;
    dc_.fillEllipse(toPixel(x - r), toPixel(y - r), toPixel(x + r), toPixel(y + r), colour_);
}

} // namespace lorimund
