#include "core/graph/implicit.h"

#include <cmath>
#include <cstdint>

namespace lorimund {

namespace {

constexpr int kNone = -2;    // the edge has no crossing
constexpr int kUnknown = -1; // not looked at yet

class Tracer {
public:
    Tracer(const ImplicitGrid &g, const std::vector<double> &v, const std::function<double(double, double)> &f)
        : g_(g), v_(v), f_(f), stride_(g.nx + 1), edgePoint_(std::size_t(2 * (g.nx + 1) * (g.ny + 1)), kUnknown)
    {
    }

    std::vector<ImplicitPolyline> run()
    {
        for (int j = 0; j < g_.ny; ++j)
            for (int i = 0; i < g_.nx; ++i)
                cell(i, j);
        return chains();
    }

private:
    double value(int i, int j) const { return v_[std::size_t(j * stride_ + i)]; }
    // Edge ids: the edge from node (i, j) to the right, and the one upwards.
    int horizontal(int i, int j) const { return 2 * (j * stride_ + i); }
    int vertical(int i, int j) const { return 2 * (j * stride_ + i) + 1; }

    // The point of the crossing on an edge, or kNone.
    int crossing(int edge)
    {
        int &known = edgePoint_[std::size_t(edge)];
        if (known != kUnknown)
            return known;
        known = kNone;
        const int node = edge / 2;
        const int i = node % stride_, j = node / stride_;
        const bool up = edge % 2 == 1;
        const double xa = g_.x0 + i * g_.dx, ya = g_.y0 + j * g_.dy;
        const double xb = up ? xa : xa + g_.dx, yb = up ? ya + g_.dy : ya;
        const double va = value(i, j), vb = up ? value(i, j + 1) : value(i + 1, j);
        if ((va > 0) == (vb > 0))
            return known;
        // Regula falsi with the Illinois step on s in [0, 1] from a to b.
        double sa = 0, sb = 1, fa = va, fb = vb;
        int side = 0;
        for (int k = 0; k < 60 && sb - sa > 1e-7 && fa != 0 && fb != 0; ++k) {
            double s = (sa * fb - sb * fa) / (fb - fa);
            if (!(s > sa && s < sb))
                s = (sa + sb) / 2;
            const double fs = f_(xa + s * (xb - xa), ya + s * (yb - ya));
            if (!std::isfinite(fs))
                return known; // a gap of the domain on the edge
            if ((fs > 0) == (fa > 0)) {
                sa = s;
                fa = fs;
                if (side == -1)
                    fb /= 2;
                side = -1;
            } else {
                sb = s;
                fb = fs;
                if (side == 1)
                    fa /= 2;
                side = 1;
            }
        }
        // Restore the halved values: the true ones decide between a root and a jump.
        const double s = std::fabs(fa) <= std::fabs(fb) ? sa : sb;
        const double fs = s == 0 ? va : s == 1 ? vb : f_(xa + s * (xb - xa), ya + s * (yb - ya));
        // Where F changes its sign by a pole or a jump, its value stays large next to it.
        if (!(std::fabs(fs) <= 1e-3 * std::max(std::fabs(va), std::fabs(vb))))
            return known;
        known = int(points_.size());
        points_.push_back({xa + s * (xb - xa), ya + s * (yb - ya)});
        links_.push_back({-1, -1});
        return known;
    }

    void link(int a, int b)
    {
        if (a < 0 || b < 0 || a == b)
            return;
        for (auto [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
            auto &l = links_[std::size_t(p)];
            if (l[0] < 0)
                l[0] = q;
            else if (l[1] < 0)
                l[1] = q;
        }
    }

    void segment(int e1, int e2) { link(crossing(e1), crossing(e2)); }

    void cell(int i, int j)
    {
        const double a = value(i, j), b = value(i + 1, j), c = value(i + 1, j + 1), d = value(i, j + 1);
        if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d))
            return;
        const int code = (a > 0) | (b > 0) << 1 | (c > 0) << 2 | (d > 0) << 3;
        if (code == 0 || code == 15)
            return;
        const int bottom = horizontal(i, j), right = vertical(i + 1, j), top = horizontal(i, j + 1),
                  left = vertical(i, j);
        switch (code) {
        case 1:
        case 14:
            segment(left, bottom);
            break;
        case 2:
        case 13:
            segment(bottom, right);
            break;
        case 4:
        case 11:
            segment(right, top);
            break;
        case 8:
        case 7:
            segment(top, left);
            break;
        case 3:
        case 12:
            segment(left, right);
            break;
        case 6:
        case 9:
            segment(bottom, top);
            break;
        default: {
            // Two corners of each sign facing each other: the centre tells which pair
            // is joined through the cell, the others are cut off.
            const double m = f_(g_.x0 + (i + 0.5) * g_.dx, g_.y0 + (j + 0.5) * g_.dy);
            if (!std::isfinite(m))
                return;
            const bool cutBD = (code == 5) == (m > 0); // the corners b and d are cut off
            if (cutBD) {
                segment(bottom, right);
                segment(top, left);
            } else {
                segment(left, bottom);
                segment(right, top);
            }
            break;
        }
        }
    }

    std::vector<ImplicitPolyline> chains()
    {
        std::vector<ImplicitPolyline> out;
        std::vector<std::uint8_t> used(points_.size(), 0);
        const auto walk = [&](int start) {
            ImplicitPolyline line;
            int prev = -1, at = start;
            while (at >= 0 && !used[std::size_t(at)]) {
                used[std::size_t(at)] = 1;
                line.push_back(points_[std::size_t(at)]);
                const auto &l = links_[std::size_t(at)];
                const int next = l[0] != prev && l[0] >= 0 && !used[std::size_t(l[0])] ? l[0] : l[1];
                prev = at;
                at = next;
            }
            // A closed chain ends where it began.
            const auto &l = links_[std::size_t(start)];
            if (line.size() > 2 && (l[0] == prev || l[1] == prev))
                line.push_back(points_[std::size_t(start)]);
            if (line.size() > 1)
                out.push_back(std::move(line));
        };
        // Open chains from an end, then the closed ones.
        for (std::size_t p = 0; p < points_.size(); ++p)
            if (!used[p] && (links_[p][0] < 0) != (links_[p][1] < 0))
                walk(int(p));
        for (std::size_t p = 0; p < points_.size(); ++p)
            if (!used[p] && links_[p][0] >= 0)
                walk(int(p));
        return out;
    }

    const ImplicitGrid &g_;
    const std::vector<double> &v_;
    const std::function<double(double, double)> &f_;
    int stride_;
    std::vector<int> edgePoint_;
    std::vector<ImplicitPoint> points_;
    std::vector<std::array<int, 2>> links_;
};

} // namespace

std::vector<ImplicitPolyline> traceImplicit(const ImplicitGrid &grid, const std::vector<double> &values,
                                            const std::function<double(double x, double y)> &f)
{
    if (grid.nx < 1 || grid.ny < 1 || values.size() < std::size_t((grid.nx + 1) * (grid.ny + 1)))
        return {};
    return Tracer(grid, values, f).run();
}

} // namespace lorimund
