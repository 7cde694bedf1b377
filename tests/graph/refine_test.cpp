// "Glatte Kurven": graphs and curves are refined between their samples until no drawn
// segment departs from the true curve by more than half a pixel.
#include "graph/graph_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

using namespace lorimund;
using lorimund::testing::GraphFixture;
using Kind = lorimund::testing::RecordingCanvas::Kind;
using Op = lorimund::testing::RecordingCanvas::Op;

namespace {

struct P {
    double x, y;
};

// The true curve as a dense polyline in pixels, looked up by 1-pixel cells.
class TrueCurve {
public:
    // place(s) is the curve at parameter s in pixels (NaN where it has no value).
    TrueCurve(const std::function<P(double)> &place, double s0, double s1, int coarse)
    {
        const double h = (s1 - s0) / coarse;
        for (int i = 0; i < coarse; ++i)
            piece(place, s0 + i * h, place(s0 + i * h), s0 + (i + 1) * h, place(s0 + (i + 1) * h), 0);
    }

    // Distance of p from the curve; anything beyond 1.5 pixels is reported as 1.5.
    double distance(P p) const
    {
        double best = 1.5;
        const long cx = long(std::floor(p.x)), cy = long(std::floor(p.y));
        for (long dx = -1; dx <= 1; ++dx)
            for (long dy = -1; dy <= 1; ++dy) {
                const auto it = cells_.find({cx + dx, cy + dy});
                if (it == cells_.end())
                    continue;
                for (const auto &[a, b] : it->second)
                    best = std::min(best, toSegment(p, a, b));
            }
        return best;
    }

private:
    static double toSegment(P p, P a, P b)
    {
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
    }
    // Halves the parameter interval until its chord is shorter than 0.2 pixels.
    void piece(const std::function<P(double)> &place, double s0, P a, double s1, P b, int depth)
    {
        if (!std::isfinite(a.x + a.y + b.x + b.y))
            return;
        if (std::hypot(b.x - a.x, b.y - a.y) > 0.2 && depth < 40) {
            const double sm = (s0 + s1) / 2;
            const P m = place(sm);
            piece(place, s0, a, sm, m, depth + 1);
            piece(place, sm, m, s1, b, depth + 1);
            return;
        }
        for (const P &q : {a, b})
            cells_[{long(std::floor(q.x)), long(std::floor(q.y))}].push_back({a, b});
    }

    std::map<std::pair<long, long>, std::vector<std::pair<P, P>>> cells_;
};

struct Case {
    const char *name;
    const char *x; // x-part of a curve over t in t0..t1, or null for a function of _x
    const char *y;
    std::function<double(double)> fx, fy; // the same in C++
    double x0, x1, y0, y1;                // view
    double t0, t1;
    double from; // segments starting left of this x are not checked (sqrt's end point)
};

// The largest departure of a drawn segment of row 0 from the true curve, over the
// segments whose ends lie on the curve (inside the clip band) and of which one
// end is visible.
double largestDeparture(GraphFixture &f, const Case &c, int width, const TrueCurve &curve)
{
    const double W = width, H = width;
    const auto onCurve = [&](double x, double y) { return x > -W && x < 2 * W && y > -H && y < 2 * H; };
    const auto visible = [&](double x, double y) { return x >= 0 && x <= W && y >= 0 && y <= H; };
    double worst = 0;
    for (const Op &o : f.rec().strokesOf(f.colourOf(0))) {
        if (o.kind != Kind::Line || !onCurve(o.fx, o.fy) || !onCurve(o.fx2, o.fy2))
            continue;
        if (!visible(o.fx, o.fy) && !visible(o.fx2, o.fy2))
            continue;
        if (std::min(o.fx, o.fx2) < (c.from - c.x0) / (c.x1 - c.x0) * W)
            continue;
        for (int i = 0; i <= 16; ++i) {
            const double t = i / 16.0;
            worst = std::max(worst, curve.distance({o.fx + t * (o.fx2 - o.fx), o.fy + t * (o.fy2 - o.fy)}));
        }
    }
    return worst;
}

} // namespace

TEST(Refinement, NoSegmentDepartsFromTheCurveByMoreThanHalfAPixel)
{
    const auto id = [](double t) { return t; };
    const Case cases[] = {
        {"sin", nullptr, "sin(_x)", id, [](double x) { return std::sin(x); }, -10, 10, -10, 10, -10, 10, -10},
        {"sin zoomed", nullptr, "sin(_x)", id, [](double x) { return std::sin(x); }, -4, 4, -1.5, 1.5, -4, 4, -4},
        {"x^3", nullptr, "_x^3", id, [](double x) { return x * x * x; }, -3, 3, -10, 10, -3, 3, -3},
        {"e^x", nullptr, "exp(_x)", id, [](double x) { return std::exp(x); }, -3, 3, -1, 10, -3, 3, -3},
        {"ellipse", "3*cos(_x)", "2*sin(_x)", [](double t) { return 3 * std::cos(t); },
         [](double t) { return 2 * std::sin(t); }, -4, 4, -4, 4, 0, 2 * M_PI, -4},
        {"sqrt", nullptr, "sqrt(_x)", id, [](double x) { return std::sqrt(x); }, -1, 9, -1, 4, -1, 9, 0.25},
    };
    for (const Case &c : cases)
        for (int width : {400, 2500})
            for (int intervals : {20, 499}) {
                SCOPED_TRACE(::testing::Message() << c.name << " width " << width << " intervals " << intervals);
                GraphFixture f(width, width);
                if (c.x) {
                    f.curve(0, QString::fromLatin1(c.x), QString::fromLatin1(c.y));
                    f.model.doc.tMin = c.t0;
                    f.model.doc.tMax = c.t1;
                } else {
                    f.function(0, QString::fromLatin1(c.y));
                }
                f.model.doc.fn[0].sampling.nodeCount = std::int16_t(intervals);
                f.view(c.x0, c.x1, c.y0, c.y1);
                const auto place = [&](double s) {
                    return P{(c.fx(s) - c.x0) / (c.x1 - c.x0) * width, (c.y1 - c.fy(s)) / (c.y1 - c.y0) * width};
                };
                const TrueCurve curve(place, c.t0, c.t1, 4 * width);

                f.draw();
                EXPECT_LE(largestDeparture(f, c, width, curve), 0.5);
                if (intervals == 20) {
                    // The plain samples alone depart further: this case needs refinement.
                    f.setChecked("mn_smooth", false);
                    f.draw();
                    EXPECT_GT(largestDeparture(f, c, width, curve), 0.5);
                }
            }
}

// Refinement adds places between samples: every sample, a pole's gap and the point
// styles stay as they are without it; at a pole it may break a stroke, never join one.
TEST(Refinement, KeepsSamplesPolesAndPoints)
{
    struct Case {
        const char *term;
        int lineStyle;
        std::vector<double> poles;
    } cases[] = {{"1/_x", 0, {0}},
                 {"tan(_x)", 0, {-3 * M_PI / 2, -M_PI / 2, M_PI / 2, 3 * M_PI / 2}},
                 {"sqrt(_x)", 0, {}},
                 {"_x^2/4", 3, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.term);
        GraphFixture f(400, 400);
        f.function(0, QString::fromLatin1(c.term));
        f.model.doc.fn[0].appearance.lineStyle = std::int16_t(c.lineStyle);
        f.model.doc.fn[0].sampling.nodeCount = 40;
        f.graph->rescale();
        f.setChecked("mn_smooth", false);
        f.draw();
        const std::vector<Op> plain = f.rec().ops;
        f.setChecked("mn_smooth", true);
        f.draw();
        const std::vector<Op> smooth = f.rec().ops;
        // Every plain move and line end is drawn with refinement too, in order.
        std::size_t at = 0;
        std::size_t moves = 0, refinedMoves = 0;
        for (const Op &o : smooth)
            refinedMoves += o.kind == Kind::Move && o.colour == f.colourOf(0);
        for (const Op &o : plain) {
            if ((o.kind != Kind::Move && o.kind != Kind::Line && o.kind != Kind::FillEllipse) ||
                o.colour != f.colourOf(0))
                continue;
            moves += o.kind == Kind::Move;
            const auto drawn = [&o](const Op &r) {
                return (r.kind == o.kind || (o.kind != Kind::FillEllipse && r.kind != Kind::FillEllipse)) &&
                       r.colour == o.colour && r.fx2 == o.fx2 && r.fy2 == o.fy2 && r.x2 == o.x2 && r.y2 == o.y2;
            };
            while (at < smooth.size() && !drawn(smooth[at]))
                ++at;
            ASSERT_LT(at, smooth.size()) << "a plain sample is missing";
            ++at;
        }
        EXPECT_GE(refinedMoves, moves);
        if (c.lineStyle > 0)
            EXPECT_EQ(smooth.size(), plain.size()) << "points are not refined";
        else
            EXPECT_GT(smooth.size(), plain.size()) << "40 intervals are refined";
        // No segment joins the branches of a pole.
        EXPECT_EQ(f.poleJoin(0, c.poles), "");
    }
}
