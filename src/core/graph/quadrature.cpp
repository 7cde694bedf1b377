/*
 * Integrates a function by cutting the stretch into equal pieces and halving those whose error
 * estimate is too large. Each round samples all pending pieces in one call of f, compares a
 * 15-point with a 7-point sum per piece, and either accepts the piece or queues its halves for the
 * next round. An empty result means failure; partial results are never returned.
 */
#include "core/graph/quadrature.h"

#include <algorithm>
#include <cmath>

namespace lorimund {

namespace {
// Kronrod nodes on -1..1 (positive half, the centre last) and their weights; the
// Gauss nodes are the odd ones.
constexpr double kNode[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                             0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                             0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                             0.207784955007898467600689403773245, 0.0};
constexpr double kKronrod[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                                0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                                0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                                0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double kGauss[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                              0.381830050505118944950369775488975, 0.417959183673469387755102040816327};
constexpr int kPoints = 15;
// Pieces to start with: fine enough not to step over features of a long stretch.
constexpr int kFirstPieces = 1024;
} // namespace

std::vector<QuadraturePiece> integratePieces(const BlockFunction &f, double a, double b, double absTol,
                                             int maxEvaluations)
{
    // The negated comparison also turns away NaN bounds. Two finite bounds can still have an
    // infinite distance, as -1e308 and 1e308 do.
    if (!(a < b) || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(b - a))
        return {};
    const double length = b - a;
    std::vector<QuadraturePiece> pending, done;
    // The first round takes at most a quarter of a budget of 60 or more, leaving the rest for
    // halving: 6000 evaluations give 100 pieces, which use 1500.
    const int first = std::clamp(maxEvaluations / (4 * kPoints), 1, kFirstPieces);
    for (int i = 0; i < first; ++i) {
        const double lo = a + length * i / first;
        // Neighbours compute their common border by the same expression, so no gap arises; the
        // last piece takes b itself, free of rounding.
        const double hi = i + 1 == first ? b : a + length * (i + 1) / first;
        pending.push_back({lo, hi, 0});
    }
    std::vector<double> xs, ys;
    int evaluations = 0;
    double tol = absTol;
    bool firstLevel = true;
    while (!pending.empty()) {
        const int n = int(pending.size()) * kPoints;
        if (evaluations + n > maxEvaluations)
            return {};
        evaluations += n;
        xs.resize(std::size_t(n));
        ys.resize(std::size_t(n));
        for (std::size_t p = 0; p < pending.size(); ++p) {
            const double c = 0.5 * (pending[p].a + pending[p].b), r = 0.5 * (pending[p].b - pending[p].a);
            double *x = xs.data() + p * kPoints;
            for (int j = 0; j < 7; ++j) {
                // Mirrored nodes lie side by side, at 2j and 2j + 1, with the centre at 14; the
                // summing loop below relies on this order.
                x[2 * j] = c - r * kNode[j];
                x[2 * j + 1] = c + r * kNode[j];
            }
            x[14] = c;
        }
        f(xs.data(), ys.data(), n);
        std::vector<double> kronrod(pending.size()), error(pending.size());
        double absIntegral = 0;
        for (std::size_t p = 0; p < pending.size(); ++p) {
            const double *y = ys.data() + p * kPoints;
            const double r = 0.5 * (pending[p].b - pending[p].a);
            // Both sums share the same 15 values: the pairs j = 1, 3, 5 take Gauss weights 0, 1, 2
            // and the centre takes weight 3.
            double k = kKronrod[7] * y[14], g = kGauss[3] * y[14], absK = kKronrod[7] * std::fabs(y[14]);
            for (int j = 0; j < 7; ++j) {
                const double s = y[2 * j] + y[2 * j + 1];
                k += kKronrod[j] * s;
                absK += kKronrod[j] * (std::fabs(y[2 * j]) + std::fabs(y[2 * j + 1]));
                if (j % 2 == 1)
                    g += kGauss[j / 2] * s;
            }
            // One NaN or infinite value at a node carries through the sum, so this single test
            // covers the whole piece.
            if (!std::isfinite(k) || !std::isfinite(g))
                return {};
            kronrod[p] = r * k;
            error[p] = std::fabs(r * (k - g));
            absIntegral += r * absK;
        }
        // Only the first round covers all of a..b; later ones see just the unfinished pieces,
        // whose absIntegral would be too small a measure.
        if (firstLevel) {
            // Below this, the differences are rounding noise and cannot shrink.
            tol = std::max(tol, 1e-13 * absIntegral);
            firstLevel = false;
        }
        std::vector<QuadraturePiece> next;
        for (std::size_t p = 0; p < pending.size(); ++p) {
            const QuadraturePiece &q = pending[p];
            // Each piece may use the share of the tolerance that matches its width, so the
            // accepted estimates together stay within tol. A quarter of the stretch gets a quarter
            // of tol.
            if (error[p] <= tol * (q.b - q.a) / length) {
                done.push_back({q.a, q.b, kronrod[p]});
                continue;
            }
            const double mid = 0.5 * (q.a + q.b);
            // Between neighbouring doubles the midpoint falls on an end, and halving would only
            // give the same piece again.
            if (!(q.a < mid && mid < q.b))
                return {};
            next.push_back({q.a, mid, 0});
            next.push_back({mid, q.b, 0});
        }
        pending.swap(next);
    }
    // Pieces are accepted round by round, wide ones before narrow ones, so their order along x has
    // to be restored.
    std::sort(done.begin(), done.end(), [](const QuadraturePiece &l, const QuadraturePiece &r) { return l.a < r.a; });
    return done;
}

} // namespace lorimund
