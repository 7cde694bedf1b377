// The members of a family sampled on several threads at once are drawn as when each is
// sampled as it is drawn.
#include "graph/graph_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace lorimund;
using lorimund::testing::GraphFixture;
using lorimund::testing::RecordingCanvas;

namespace {

// The first call that differs, "" when the calls are the same.
std::string firstDifference(const std::vector<RecordingCanvas::Op> &got, const std::vector<RecordingCanvas::Op> &want)
{
    // Compares call by call up to the shorter list, so a differing call is reported before a
    // differing count.
    const std::size_t n = std::min(got.size(), want.size());
    for (std::size_t i = 0; i < n; ++i) {
        const RecordingCanvas::Op &g = got[i], &w = want[i];
        // The coordinates are compared exactly, with no tolerance for rounding between threads.
        if (g.kind != w.kind || g.fx != w.fx || g.fy != w.fy || g.fx2 != w.fx2 || g.fy2 != w.fy2 ||
            g.x != w.x || g.y != w.y || g.x2 != w.x2 || g.y2 != w.y2 || g.colour != w.colour || !(g.pen == w.pen))
            return "call " + std::to_string(i) + " differs: (" + std::to_string(g.fx) + "," + std::to_string(g.fy) +
                   ") against (" + std::to_string(w.fx) + "," + std::to_string(w.fy) + ")";
    }
    if (got.size() != want.size())
        return std::to_string(got.size()) + " calls against " + std::to_string(want.size());
    return {};
}

struct Case {
    const char *what;
    const char *term;
    bool smooth;
    double from, to; // display interval, or the view when equal
    int count;
    double step;
};

// Draws the case on a fixture of its own and returns a copy of the calls, so nothing carries over
// from an earlier run and the thread count is what two results can differ by.
std::vector<RecordingCanvas::Op> drawn(const Case &c, int threads)
{
    GraphFixture f(500, 400);
    PlotModel &m = f.model;
    f.setChecked("mn_smooth", c.smooth);
    m.derived.params[26].paramName = QStringLiteral("k");
    m.derived.params[26].paramHandle = f.ev.evDefineVariable("k");
    // The value goes to both the model and the evaluator, because setting one doesn't change the
    // other outside wert().
    m.doc.params[26].paramValue = -1;
    f.ev.evSetVariable(m.derived.params[26].paramHandle, -1);
    m.doc.familyParam = 26;
    m.doc.settings.familyCount = std::int16_t(c.count);
    m.doc.settings.familyStep = c.step;
    f.function(0, QString::fromLatin1(c.term));
    // Set by hand, since the fixture takes terms in evaluator form and doesn't interpret rows, the
    // step that derives this flag in the program.
    m.derived.fn[0].usesFamilyParam = true;
    m.doc.fn[0].def.familyAllowed = true;
    f.function(1, QStringLiteral("k*_x/3")); // not a family row: drawn as it always was
    if (c.from != c.to)
        f.interval(c.from, c.to);
    f.graph->setSamplingThreads(threads);
    f.view(-5, 5, -4, 4);
    f.draw();
    return f.rec().ops;
}

} // namespace

TEST(FamilySampling, MembersSampledAtOnceAreDrawnAsEachSampledAlone)
{
    // The terms put trouble inside the view -5..5: at k = -1 the root ends at +-2.83, and
    // 1/(_x-k)+ln(_x+k) fails for _x up to 1.
    const Case cases[] = {
        {"a parabola family, smooth", "k*_x^2/4-1", true, 0, 0, 10, 0.3},
        {"poles of tan", "tan(k*_x)", true, 0, 0, 8, 0.25},
        {"domain edges", "sqrt(9+k-_x^2)", true, 0, 0, 6, 1},
        {"not smooth", "sin(k*_x*3)*2", false, 0, 0, 10, 0.5},
        {"a display interval", "k*sin(_x*4)", true, -2.3, 3.1, 5, 1},
        {"errors at some places", "1/(_x-k)+ln(_x+k)", true, 0, 0, 7, 0.5},
        {"twenty members", "sin(_x+k)*k", true, 0, 0, 20, 0.2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto alone = drawn(c, 1);
        // Two empty drawings would be equal too; this makes sure there is something to compare.
        ASSERT_GT(alone.size(), 20u);
        for (int threads : {2, 4})
            EXPECT_EQ(firstDifference(drawn(c, threads), alone), "") << threads << " threads";
    }
}
