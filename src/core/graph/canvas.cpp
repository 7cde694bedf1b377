#include "core/graph/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lorimund {

std::vector<std::pair<CanvasPoint, CanvasPoint>> hatchLines(const std::vector<CanvasPoint> &points, double spacing)
{
    std::vector<std::pair<CanvasPoint, CanvasPoint>> out;
    if (points.size() < 3 || !(spacing > 0))
        return out;
    // A line rising to the right keeps x + y constant (y grows downwards); the lines
    // lie at x + y = k * step, step the spacing measured along the diagonal.
    const double step = spacing * std::sqrt(2.0);
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const CanvasPoint &p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return out;
        lo = std::min(lo, p.x + p.y);
        hi = std::max(hi, p.x + p.y);
    }
    // Far more lines than a picture can hold means a degenerate polygon: nothing.
    if ((hi - lo) / step > 1e6)
        return out;
    std::vector<double> xs;
    for (double k = std::ceil(lo / step); k * step <= hi; ++k) {
        const double c = k * step;
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const CanvasPoint &a = points[i];
            const CanvasPoint &b = points[(i + 1) % points.size()];
            const double sa = a.x + a.y - c, sb = b.x + b.y - c;
            // Half-open in the sum, so a vertex on the line counts once.
            if ((sa < 0) == (sb < 0))
                continue;
            const double t = sa / (sa - sb);
            xs.push_back(a.x + t * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t j = 0; j + 1 < xs.size(); j += 2)
            if (xs[j + 1] > xs[j])
                out.push_back({CanvasPoint{xs[j], c - xs[j]}, CanvasPoint{xs[j + 1], c - xs[j + 1]}});
    }
    return out;
}

} // namespace lorimund
