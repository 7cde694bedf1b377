#pragma once

#include "core/graph/canvas.h"
#include "core/graph/scale.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace lorimund {

// The surface a stroke is drawn onto, in twips: its size, the clip band (samples
// beyond it are held at its edge) and the twips per pixel.
struct StrokeFrame {
    double width = 0;
    double height = 0;
    double xClip = 0;
    double yClip = 0;
    double twipsX = 15;
    double twipsY = 15;
    double yZero = 0; // the value 0 in twips above the bottom
};

// The one pen of every graph, curve and integral function: the drawing loops are
// point sources, and this decides which samples are joined, where a new piece
// starts and where the pen stays up.
//   reset   a new row or walk direction: pen up, no history
//   clamp   the clip rule for one sample (twips above the bottom, from the left)
//   add     the sample's place in pixels: a disc for the point styles, else a move
//           or a line from the last sample
// Between two graph samples on opposite sides of y = 0 with a steep chord, the pole
// rule looks for a pole (a place without a value or beyond the band); at one, each
// side is drawn to the band edge it heads for and the sides are not joined.
// With refinement, a line between two samples inside the band whose chord departs
// from the curve by more than a quarter pixel at its middle is drawn through more
// places of the curve, to a bounded depth and within a budget of extra places.
class Stroke {
public:
    // The curve at parameter s in pixels; false where it has no value or lies beyond
    // the clip band.
    using Place = std::function<bool(double s, double &x, double &y)>;
    // A graph's value in twips above the bottom at x pixels (NaN where it has none).
    using Probe = std::function<double(double x)>;
    // A sample's parameter and the curve's place at the middle of the interval
    // before it (midOk false where that has no value or lies beyond the band).
    struct Knot {
        double s = 0;
        double midX = 0;
        double midY = 0;
        bool midOk = false;
    };
    // Quarter-pixel rule: how far a chord may depart at its middle, and how often an
    // interval is halved at most.
    static constexpr double kTolerance = 0.25;
    static constexpr int kMaxDepth = 10;
    // Departure in pixels that, left after all the halving, means the curve jumps.
    static constexpr double kJump = 1;
    // Pole rule: a chord across y = 0 taller than this (pixels) is looked into, by
    // halving at most this often.
    static constexpr double kSteep = 2;
    static constexpr int kPoleDepth = 60;

    // Graph samples follow the pole rule (a jump across the view breaks the stroke
    // at a pole, a steep line is drawn through); the integral walk does not.
    enum class Rule { Graph, Walk };

    Stroke(Canvas &dc, const StrokeFrame &frame, int pointStyle, std::uint32_t colour);

    void reset(Rule rule = Rule::Graph, double lastOutY = 0);
    // A sample without a value (evaluation error, overflow): the pen goes up.
    void gap();
    // The clip rule for a graph sample; returns ty held inside the band.
    double clamp(double ty);
    // The clip rule for both coordinates of a curve sample.
    void clamp(double &tx, double &ty);
    // The pen goes up until a sample inside the band puts it down again.
    void lift() { penUp_ = true; }
    void add(double x, double y, const Knot *knot = nullptr);
    // Refinement through place, taking extra places from *budget; off by default.
    void refineWith(Place place, int *budget);
    // The graph's values for the pole rule; without them only the samples are known.
    void probeWith(Probe probe) { probe_ = std::move(probe); }

    // Compositions for the sampling loops: gap, clamp and add in one.
    void sample(double x, double ty, const Knot *knot = nullptr);    // x in pixels, ty in twips above the bottom
    void sampleXY(double tx, double ty, const Knot *knot = nullptr); // both in twips

    double toPixelY(double ty) const { return (frame_.height - ty) / frame_.twipsY; }

private:
    struct Axis {
        double lastOut = 0; // the first value beyond the band since the pen went down, 0 inside
        double prev = 0;    // the previous two samples before clamping, NaN after a gap
        double prev2 = 0;
    };
    struct Vertex {
        double s = 0, x = 0, y = 0;
    };
    double clampAxis(Axis &a, double v, double size, double clip, bool &outside);
    void drawpoint(double x, double y);
    // Pole rule between the previous sample (xa, ya) and this one (xb, yb), values in
    // twips; true with the pole's place xp when one lies between them.
    bool findPole(double xa, double ya, double xb, double yb, double &xp) const;
    // Draws the side before a pole found at xp up to its band edge and starts the
    // side after it from its own edge (or leaves that to a new stroke).
    void breakAtPole(double xp, double ya, double yb);
    // Lines towards b through the curve's places between a and b, m at the middle.
    void refine(const Vertex &a, const Vertex &b, const Vertex &m, int depth);
    // A line to v, or a move where refinement broke the stroke.
    void lineTo(const Vertex &v)
    {
        if (broken_)
            dc_.moveToF(v.x, v.y);
        else
            dc_.lineToF(v.x, v.y);
        broken_ = false;
    }

    Canvas &dc_;
    StrokeFrame frame_;
    int pointStyle_ = 0;
    std::uint32_t colour_ = 0;
    Rule rule_ = Rule::Graph;
    bool penUp_ = true;
    bool newStroke_ = true;
    Axis x_, y_;
    bool exact_ = false;       // the last clamped sample lies on the curve (inside the band)
    bool lastEmitted_ = false; // the previous sample was drawn
    bool lastExact_ = false;
    Vertex last_;
    bool broken_ = false; // refinement found a jump: the next place starts a new piece
    Place place_;
    int *budget_ = nullptr;
    Probe probe_;
    double prevX_ = 0; // the previous graph sample's x in pixels
};

// Inline: the sampling loops call these for every sample.

namespace stroke_detail {
enum class Crossing { None, Pole, Steep };

// A sample and its predecessor lie beyond opposite edges of the surface, so the
// segment joining them would cross the whole view. At a pole the graph heads for one
// side and comes back from the other: joining the branches would draw a false
// vertical line (1/x with an even node count). A steep line keeps its direction and
// must be drawn through the view. The step before the predecessor tells which.
inline Crossing crossing(double before, double previous, double now, double size)
{
    const bool across = (previous < 0 && now > size) || (previous > size && now < 0);
    const double trend = previous - before;
    if (!across || !(std::fabs(trend) > 0))
        return Crossing::None; // unknown (NaN after a reset or gap) or flat trend: the plain band rules decide
    return (trend > 0) == (now > previous) ? Crossing::Steep : Crossing::Pole;
}
} // namespace stroke_detail

inline double Stroke::clampAxis(Axis &a, double v, double size, double clip, bool &outside)
{
    const stroke_detail::Crossing c =
        rule_ == Rule::Graph ? stroke_detail::crossing(a.prev2, a.prev, v, size) : stroke_detail::Crossing::None;
    if (rule_ == Rule::Graph) {
        a.prev2 = a.prev;
        a.prev = v;
    }
    if (std::fabs(v) > clip) {
        // The first sample beyond the band is drawn at its edge, and so is a steep
        // line through the view; further ones only end the piece.
        if (a.lastOut == 0 || c == stroke_detail::Crossing::Steep) {
            penUp_ = false;
            a.lastOut = v;
        } else {
            newStroke_ = true;
        }
        v = std::copysign(clip, v);
        outside = true;
    }
    if (c == stroke_detail::Crossing::Pole)
        newStroke_ = true;
    return v;
}

inline double Stroke::clamp(double ty)
{
    bool outside = false;
    ty = clampAxis(y_, ty, frame_.height, frame_.yClip, outside);
    if (!outside) {
        penUp_ = false;
        y_.lastOut = 0;
    }
    exact_ = !outside;
    return ty;
}

inline void Stroke::clamp(double &tx, double &ty)
{
    bool outside = false;
    ty = clampAxis(y_, ty, frame_.height, frame_.yClip, outside);
    tx = clampAxis(x_, tx, frame_.width, frame_.xClip, outside);
    if (!outside) {
        penUp_ = false;
        y_.lastOut = 0;
        x_.lastOut = 0;
    }
    exact_ = !outside;
}

inline void Stroke::add(double x, double y, const Knot *knot)
{
    const bool joined = lastEmitted_;
    lastEmitted_ = false;
    if (penUp_)
        return;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        newStroke_ = true;
        return;
    }
    if (pointStyle_ > 0) {
        drawpoint(x + 1, y + 1);
    } else if (newStroke_) {
        dc_.moveToF(x, y);
    } else {
        if (knot && knot->midOk && place_ && joined && lastExact_ && exact_)
            refine(last_, Vertex{knot->s, x, y}, Vertex{(last_.s + knot->s) / 2, knot->midX, knot->midY}, kMaxDepth);
        lineTo(Vertex{0, x, y});
    }
    newStroke_ = false;
    lastEmitted_ = true;
    lastExact_ = exact_;
    last_ = Vertex{knot ? knot->s : 0, x, y};
}

inline void Stroke::sample(double x, double ty, const Knot *knot)
{
    if (!std::isfinite(ty)) {
        // Overflow or NaN: like an evaluation error.
        gap();
        return;
    }
    const double before = y_.prev, xa = prevX_;
    prevX_ = x;
    ty = clamp(ty);
    double xp = 0;
    if (probe_ && pointStyle_ == 0 && rule_ == Rule::Graph && std::isfinite(before) &&
        (before - frame_.yZero) * (ty - frame_.yZero) < 0 && findPole(xa, before, x, y_.prev, xp))
        breakAtPole(xp, before, y_.prev);
    add(x, toPixelY(ty), knot);
}

inline void Stroke::sampleXY(double tx, double ty, const Knot *knot)
{
    if (!std::isfinite(tx) || !std::isfinite(ty)) {
        gap();
        return;
    }
    clamp(tx, ty);
    add(tx / frame_.twipsX, toPixelY(ty), knot);
}

} // namespace lorimund
