#pragma once

#include "core/graph/quadrature.h"

#include <vector>

namespace lorimund {

// The study of a function on an interval: zeros, extrema, turning points, points of
// intersection and areas. Pure numerics over a function given as values at points
// (NaN where it is undefined); nothing here knows rows, windows or the evaluator.
namespace analysis {

enum class PointKind { Zero, Maximum, Minimum, Turning, Intersection };

struct FoundPoint {
    PointKind kind = PointKind::Zero;
    double x = 0;
    double y = 0;
};

// Where to look: a..b (a < b) cut into `samples` equal steps. Features narrower than a
// step may be missed, as on the drawn graph.
struct Range {
    double a = -10;
    double b = 10;
    int samples = 1000;
};

// The samples of f over a range: x, f(x) (NaN where undefined) and the step.
struct Samples {
    std::vector<double> x, y;
    double step = 0;
};
Samples sample(const BlockFunction &f, const Range &range);

// Zeros by sign changes between samples, refined by Brent's method; plus zeros where a
// sample is exactly 0, zeros at the edges of the domain (the function tends to 0 where
// it stops being defined) and touching zeros (an extremum with |f| below 1e-8 of the
// function's size nearby). A sign change across a pole or a jump is no zero: the
// refined place must have |f| far below both samples. Ascending.
std::vector<FoundPoint> zeros(const BlockFunction &f, const Range &range);
std::vector<FoundPoint> zeros(const BlockFunction &f, const Samples &samples);
// Maxima and minima at the sign changes of the derivative (a five-point central
// difference), refined by Brent's method and confirmed on both sides; a change of
// sign across a pole or gap is none. Ascending.
std::vector<FoundPoint> extrema(const BlockFunction &f, const Range &range);
std::vector<FoundPoint> extrema(const BlockFunction &f, const Samples &samples);
// Turning points at the sign changes of the second derivative, likewise. A flat
// point whose second derivative keeps its sign (x^4 at 0) is none.
std::vector<FoundPoint> turningPoints(const BlockFunction &f, const Range &range);
std::vector<FoundPoint> turningPoints(const BlockFunction &f, const Samples &samples);
// The points where f and g meet: the zeros of f - g, with y = f(x).
std::vector<FoundPoint> intersections(const BlockFunction &f, const BlockFunction &g, const Range &range);

// The area between f and g (g = 0 for the area with the x-axis) over a..b.
struct Area {
    bool ok = false;     // false: the integrand is undefined or not integrable on a..b
    double signedValue = 0; // integral of f - g
    double above = 0;    // the parts where f > g (>= 0): "oberhalb"
    double below = 0;    // the parts where f < g (<= 0): "unterhalb"
    double absolute = 0; // above - below: the total of the absolute values
    double errorBound = 0; // the quadrature's tolerance over all parts
    std::vector<double> cuts; // the places inside a..b where f - g changes sign
};
// Adaptive Gauss-Kronrod on each part between sign changes of f - g.
Area area(const BlockFunction &f, const BlockFunction *g, double a, double b, int samples = 1000);

// The value at one point.
double valueAt(const BlockFunction &f, double x);
// Five-point central differences with step h: f'(x) and f''(x); NaN where a value is missing.
double derivative(const BlockFunction &f, double x, double h);
double secondDerivative(const BlockFunction &f, double x, double h);

} // namespace analysis
} // namespace lorimund
