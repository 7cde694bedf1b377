#include "core/analysis/analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

namespace lorimund::analysis {

namespace {
constexpr double kEps = std::numeric_limits<double>::epsilon();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using Scalar = std::function<double(double)>;

// Brent's method on lo..hi with g(lo), g(hi) of opposite signs: a place within a few
// units in the last place of a change of sign, or within `width` times hi - lo; gRoot
// is g there. NaN when g is undefined on the way.
double brent(const Scalar &g, double lo, double hi, double glo, double ghi, double width, double &gRoot)
{
    double a = lo, b = hi, fa = glo, fb = ghi;
    gRoot = kNaN;
    const double absTol = width * std::fabs(hi - lo) + 1e-300;
    double c = a, fc = fa, d = b - a, e = d;
    for (int iter = 0; iter < 200; ++iter) {
        if ((fb > 0) == (fc > 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol = 2 * kEps * std::fabs(b) + absTol;
        const double m = 0.5 * (c - b);
        if (std::fabs(m) <= tol || fb == 0) {
            gRoot = fb;
            return b;
        }
        if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
            double p, q, r;
            const double s = fb / fa;
            if (a == c) {
                p = 2 * m * s;
                q = 1 - s;
            } else {
                q = fa / fc;
                r = fb / fc;
                p = s * (2 * m * q * (q - r) - (b - a) * (r - 1));
                q = (q - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            else
                p = -p;
            if (2 * p < std::min(3 * m * q - std::fabs(tol * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = m;
                e = m;
            }
        } else {
            d = m;
            e = m;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol ? d : (m > 0 ? tol : -tol);
        fb = g(b);
        if (!std::isfinite(fb))
            return kNaN;
    }
    gRoot = fb;
    return b;
}

Samples sampleAt(const BlockFunction &f, const Range &r)
{
    Samples s;
    const int n = std::max(r.samples, 2);
    s.step = (r.b - r.a) / n;
    s.x.resize(n + 1);
    for (int i = 0; i <= n; ++i)
        s.x[i] = i == n ? r.b : r.a + (r.b - r.a) * i / n;
    s.y.resize(n + 1);
    f(s.x.data(), s.y.data(), n + 1);
    return s;
}

// The stencil steps of the first and second derivative for a sampling step.
double firstStep(double step)
{
    return step * 0.05;
}
double secondStep(double step)
{
    return step * 0.25;
}

int signOf(double v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// A refined change of sign: the place (NaN when none is kept) and g a quarter step to
// its left.
struct Refined {
    double x = kNaN;
    double left = kNaN;
};

// A change of sign of g between lo and hi (g(lo) = glo, g(hi) = ghi of opposite signs)
// refined by Brent's method to `width` times hi - lo. Kept when g is small there, far
// below both ends or within `noise` of 0 (a pole or a jump leaves it large), and when g
// has opposite signs a quarter step to either side (where `agrees` confirms each of
// them: a difference quotient with a finer step has the same sign).
template <typename Noise, typename Agrees>
Refined refine(const Scalar &g, double lo, double hi, double glo, double ghi, double step, double width,
               const Noise &noise, const Agrees &agrees)
{
    double gr = kNaN;
    const double r = brent(g, lo, hi, glo, ghi, width, gr);
    if (!std::isfinite(r))
        return {};
    const double a = std::fabs(glo), b = std::fabs(ghi);
    // The rounding of g and of the place itself: a few units in the last place of g and
    // of x times the slope.
    const double rounding = 4 * kEps * (std::max(a, b) + std::fabs(r) * std::fabs(ghi - glo) / (hi - lo));
    const double nz = noise(r);
    const double small = std::max({1e-3 * std::min(a, b), nz, rounding});
    if (!std::isfinite(gr) || std::fabs(gr) > small)
        return {};
    const double d = 0.25 * step;
    const double left = g(r - d), right = g(r + d);
    const bool confirmed = std::isfinite(left) && std::isfinite(right) && signOf(left) * signOf(right) < 0 &&
                           std::fabs(left) > nz && std::fabs(right) > nz && agrees(r - d, left) && agrees(r + d, right);
    return confirmed ? Refined{r, left} : Refined{};
}

// Brent's tolerance on the bracket: for the function itself down to rounding; for the
// difference quotients, whose rounding noise leaves the place uncertain in about the
// tenth digit anyway, to 1e-12 of the bracket.
constexpr double kValueWidth = 1e-14;
constexpr double kDerivativeWidth = 1e-12;

// Signs of a sequence as codes: 1 and -1, 0 for one skipped over, kGap where it is not
// finite.
constexpr signed char kGap = 2;

// Calls change(last, i) for each code i whose sign differs from that of the last
// non-zero code before it, with no gap between them. Runs of the same sign, the common
// case, are passed over eight codes at a time.
template <typename Change>
void eachSignChange(const std::vector<signed char> &codes, const Change &change)
{
    const std::size_t n = codes.size();
    std::size_t last = 0;
    signed char lastCode = 0; // 0: none since the start or the last gap
    std::size_t i = 0;
    while (i < n) {
        if (lastCode != 0) {
            std::uint64_t run;
            std::memset(&run, lastCode, sizeof run);
            for (std::uint64_t w; i + 8 <= n; i += 8) {
                std::memcpy(&w, &codes[i], sizeof w);
                if (w != run)
                    break;
                last = i + 7;
            }
            if (i >= n)
                break;
        }
        const signed char c = codes[i];
        if (c == kGap) {
            lastCode = 0;
        } else if (c != 0) {
            if (lastCode != 0 && c != lastCode)
                change(last, i);
            last = i;
            lastCode = c;
        }
        ++i;
    }
}

// The places where the sampled function changes its sign between finite samples
// (exact zeros skipped over; none across a gap), refined.
std::vector<double> signChanges(const Scalar &g, const Samples &s)
{
    std::vector<double> found;
    const auto none = [](double) { return 0.0; };
    const auto yes = [](double, double) { return true; };
    std::vector<signed char> codes(s.y.size());
    for (std::size_t i = 0; i < s.y.size(); ++i) {
        const double v = s.y[i];
        const signed char sign = static_cast<signed char>(int(v > 0) - int(v < 0));
        codes[i] = std::isfinite(v) ? sign : kGap;
    }
    eachSignChange(codes, [&](std::size_t last, std::size_t i) {
        const double r = refine(g, s.x[last], s.x[i], s.y[last], s.y[i], s.step, kValueWidth, none, yes).x;
        if (std::isfinite(r))
            found.push_back(r);
    });
    return found;
}

// The changes of sign of a derivative g of the sampled function. The samples' own
// differences of that order point out where to look: a change of their sign (those
// within rounding of 0 skipped over) brackets one; g itself is evaluated only there,
// and the bracket widened by a step to either side when g has the same sign at its ends.
template <typename Noise, typename Agrees, typename Wanted>
std::vector<Refined> derivativeSignChanges(const Scalar &g, const Samples &s, int order, const Noise &noise,
                                           const Agrees &agrees, const Wanted &wanted)
{
    const std::size_t n = s.y.size();
    std::vector<Refined> found;
    // Differences of the order: code i belongs to samples i .. i + order.
    std::vector<signed char> codes(n > std::size_t(order) ? n - std::size_t(order) : 0);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const double *y = &s.y[i];
        const double d = order == 1 ? y[1] - y[0] : y[2] - 2 * y[1] + y[0];
        const double size = order == 1 ? std::max(std::fabs(y[0]), std::fabs(y[1]))
                                       : std::max({std::fabs(y[0]), std::fabs(y[1]), std::fabs(y[2])});
        const double small = 16 * kEps * size;
        // Without branches: NaN compares false both ways.
        const signed char sign = static_cast<signed char>(int(d > small) - int(d < -small));
        codes[i] = std::isfinite(d) ? sign : kGap;
    }
    eachSignChange(codes, [&](std::size_t lastIndex, std::size_t i) {
        const int last = int(lastIndex);
        if (!wanted(lastIndex + 1))
            return;
        // The bracket: from the middle of the last difference to the middle of this one.
        for (int widen = 0; widen < 2; ++widen) {
            const int a = std::max(0, last + (order == 1 ? 0 : 1) - widen);
            const int b = std::min(int(n) - 1, int(i) + 1 + widen);
            const double ga = g(s.x[std::size_t(a)]), gb = g(s.x[std::size_t(b)]);
            if (!std::isfinite(ga) || !std::isfinite(gb))
                break;
            if (signOf(ga) * signOf(gb) < 0) {
                const Refined r =
                    refine(g, s.x[std::size_t(a)], s.x[std::size_t(b)], ga, gb, s.step, kDerivativeWidth, noise, agrees);
                if (std::isfinite(r.x))
                    found.push_back(r);
                break;
            }
        }
    });
    return found;
}

Scalar scalarOf(const BlockFunction &f)
{
    return [&f](double x) { return valueAt(f, x); };
}

// The largest |f| of x - d, x and x + d.
double sizeAround(const BlockFunction &f, double x, double d)
{
    double at[3] = {x - d, x, x + d}, v[3];
    f(at, v, 3);
    return std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
}

// The size of f near x: the larger |f| ten steps to either side.
double sizeNear(const BlockFunction &f, double x, double step)
{
    double at[2] = {x - 10 * step, x + 10 * step}, v[2];
    f(at, v, 2);
    double size = 0;
    for (double w : v)
        if (std::isfinite(w))
            size = std::max(size, std::fabs(w));
    return size;
}

// The last place before the domain ends between a finite sample at `in` and an
// undefined one at `out`, by bisection down to neighbouring doubles.
double domainEdge(const BlockFunction &f, double in, double out)
{
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (in + out);
        if (mid == in || mid == out)
            break;
        (std::isfinite(valueAt(f, mid)) ? in : out) = mid;
    }
    return in;
}

void sortUnique(std::vector<FoundPoint> &points, double step)
{
    std::sort(points.begin(), points.end(), [](const FoundPoint &p, const FoundPoint &q) { return p.x < q.x; });
    std::vector<FoundPoint> kept;
    for (const FoundPoint &p : points)
        if (kept.empty() || std::fabs(p.x - kept.back().x) > std::max(1e-9 * std::fabs(p.x), 1e-6 * step))
            kept.push_back(p);
    points = std::move(kept);
}

// The extrema among the samples' changes of direction; only those at samples i for
// which wanted(i) holds.
template <typename Wanted>
std::vector<FoundPoint> extremaOn(const BlockFunction &f, const Samples &s, const Wanted &wanted)
{
    const double h = firstStep(s.step);
    const Scalar d1 = [&](double x) { return derivative(f, x, h); };
    // Rounding in the differences: a few units of f's last place over h.
    const auto noise = [&](double x) { return 64 * kEps * sizeAround(f, x, 2 * h) / h; };
    const auto agrees = [&](double x, double v) { return signOf(derivative(f, x, h / 4)) == signOf(v); };
    std::vector<FoundPoint> out;
    for (const Refined &r : derivativeSignChanges(d1, s, 1, noise, agrees, wanted)) {
        const double y = valueAt(f, r.x);
        if (!std::isfinite(y))
            continue;
        // Rising a quarter step to the left: a maximum.
        out.push_back({r.left > 0 ? PointKind::Maximum : PointKind::Minimum, r.x, y});
    }
    sortUnique(out, s.step);
    return out;
}

std::vector<FoundPoint> zerosOf(const BlockFunction &f, const Samples &s, PointKind kind)
{
    const Scalar g = scalarOf(f);
    std::vector<FoundPoint> out;
    for (double x : signChanges(g, s))
        out.push_back({kind, x, 0});
    for (std::size_t i = 0; i < s.y.size(); ++i) {
        // A sample on the axis is a zero when its neighbours are not: where f is 0 on
        // a stretch there are no single zeros to name.
        if (s.y[i] == 0 && (i == 0 || s.y[i - 1] != 0) && (i + 1 == s.y.size() || s.y[i + 1] != 0))
            out.push_back({kind, s.x[i], 0});
        // The domain ends between two samples: a zero when f tends to 0 there.
        if (i > 0 && std::isfinite(s.y[i]) != std::isfinite(s.y[i - 1])) {
            const bool leftIn = std::isfinite(s.y[i - 1]);
            const double edge = domainEdge(f, leftIn ? s.x[i - 1] : s.x[i], leftIn ? s.x[i] : s.x[i - 1]);
            if (std::fabs(valueAt(f, edge)) <= 1e-6 * sizeNear(f, edge, s.step))
                out.push_back({kind, edge, 0});
        }
    }
    // Touching zeros: an extremum on the axis.
    // Only where a sample lies close to the axis against its neighbours ten steps away.
    const auto nearAxis = [&](std::size_t i) {
        const std::size_t n = s.y.size();
        const double around = std::max(std::fabs(s.y[i >= 10 ? i - 10 : 0]), std::fabs(s.y[std::min(n - 1, i + 10)]));
        return !(std::fabs(s.y[i]) > 0.1 * around);
    };
    for (const FoundPoint &e : extremaOn(f, s, nearAxis))
        if (std::fabs(e.y) <= 1e-8 * sizeNear(f, e.x, s.step))
            out.push_back({kind, e.x, 0});
    sortUnique(out, s.step);
    return out;
}
} // namespace

double valueAt(const BlockFunction &f, double x)
{
    double v = kNaN;
    f(&x, &v, 1);
    return v;
}

double derivative(const BlockFunction &f, double x, double h)
{
    double at[4] = {x - 2 * h, x - h, x + h, x + 2 * h}, v[4];
    f(at, v, 4);
    return (v[0] - 8 * v[1] + 8 * v[2] - v[3]) / (12 * h);
}

double secondDerivative(const BlockFunction &f, double x, double h)
{
    double at[5] = {x - 2 * h, x - h, x, x + h, x + 2 * h}, v[5];
    f(at, v, 5);
    return (-v[0] + 16 * v[1] - 30 * v[2] + 16 * v[3] - v[4]) / (12 * h * h);
}

Samples sample(const BlockFunction &f, const Range &range)
{
    return sampleAt(f, range);
}

std::vector<FoundPoint> zeros(const BlockFunction &f, const Range &range)
{
    return zeros(f, sample(f, range));
}

std::vector<FoundPoint> zeros(const BlockFunction &f, const Samples &s)
{
    return zerosOf(f, s, PointKind::Zero);
}

std::vector<FoundPoint> extrema(const BlockFunction &f, const Range &range)
{
    return extrema(f, sample(f, range));
}

std::vector<FoundPoint> extrema(const BlockFunction &f, const Samples &s)
{
    return extremaOn(f, s, [](std::size_t) { return true; });
}

std::vector<FoundPoint> turningPoints(const BlockFunction &f, const Range &range)
{
    return turningPoints(f, sample(f, range));
}

std::vector<FoundPoint> turningPoints(const BlockFunction &f, const Samples &s)
{
    const double h = secondStep(s.step);
    const Scalar d2 = [&](double x) { return secondDerivative(f, x, h); };
    const auto noise = [&](double x) { return 256 * kEps * sizeAround(f, x, 2 * h) / (h * h); };
    const auto agrees = [&](double x, double v) { return signOf(secondDerivative(f, x, h / 4)) == signOf(v); };
    std::vector<FoundPoint> out;
    for (const Refined &r : derivativeSignChanges(d2, s, 2, noise, agrees, [](std::size_t) { return true; })) {
        const double y = valueAt(f, r.x);
        if (std::isfinite(y))
            out.push_back({PointKind::Turning, r.x, y});
    }
    sortUnique(out, s.step);
    return out;
}

namespace {
BlockFunction difference(const BlockFunction &f, const BlockFunction *g)
{
    if (!g)
        return f;
    return [&f, g](const double *x, double *out, int n) {
        std::vector<double> w(n);
        f(x, out, n);
        (*g)(x, w.data(), n);
        for (int i = 0; i < n; ++i)
            out[i] -= w[i];
    };
}
} // namespace

std::vector<FoundPoint> intersections(const BlockFunction &f, const BlockFunction &g, const Range &range)
{
    const BlockFunction h = difference(f, &g);
    std::vector<FoundPoint> out = zerosOf(h, sampleAt(h, range), PointKind::Intersection);
    std::vector<FoundPoint> kept;
    for (FoundPoint &p : out) {
        p.y = valueAt(f, p.x);
        if (std::isfinite(p.y) && std::isfinite(valueAt(g, p.x)))
            kept.push_back(p);
    }
    return kept;
}

Area area(const BlockFunction &f, const BlockFunction *g, double a, double b, int samples)
{
    Area result;
    if (!std::isfinite(a) || !std::isfinite(b) || a == b)
        return result;
    if (a > b)
        std::swap(a, b);
    const BlockFunction h = difference(f, g);
    const Samples s = sample(h, {a, b, samples});
    double size = 0;
    for (double v : s.y) {
        if (!std::isfinite(v))
            return result; // undefined somewhere on a..b
        size = std::max(size, std::fabs(v));
    }
    std::vector<double> bounds{a};
    for (const FoundPoint &z : zerosOf(h, s, PointKind::Zero))
        if (z.x > a && z.x < b) {
            bounds.push_back(z.x);
            result.cuts.push_back(z.x);
        }
    bounds.push_back(b);
    const double tol = std::max(1e-13 * size * (b - a), 1e-300);
    for (std::size_t i = 1; i < bounds.size(); ++i) {
        if (!(bounds[i - 1] < bounds[i]))
            continue;
        const std::vector<QuadraturePiece> pieces = integratePieces(h, bounds[i - 1], bounds[i], tol, 1 << 18);
        if (pieces.empty())
            return Area{};
        double part = 0;
        for (const QuadraturePiece &p : pieces)
            part += p.value;
        (part >= 0 ? result.above : result.below) += part;
        result.signedValue += part;
        result.errorBound += tol;
    }
    result.absolute = result.above - result.below;
    result.ok = true;
    return result;
}

} // namespace lorimund::analysis
