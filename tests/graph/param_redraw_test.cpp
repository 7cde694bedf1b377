// While parameters change, the rows before the first row that uses them come from one
// cached picture, and everything from that row on is drawn on top in its usual order.
#include "graph/graph_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace lorimund;
using lorimund::testing::GraphFixture;
using Kind = lorimund::testing::RecordingCanvas::Kind;
using Op = lorimund::testing::RecordingCanvas::Op;

namespace {

constexpr int kA = 26, kB = 27;
constexpr std::uint32_t kLineColour = 0x123456;

// Rows:  0 a*x             uses a
//        1 sin(x)          -
//        2 f0(x)+1         a through the function f0
//        3 x/2 on [a; oo)  a in its display interval
//        4 integral of cos b; its lower limit is slot 4
//        5, 6 curve (cos t, a*sin t)   a in the y-part
//        7 b*x/3           b
// and an extra line that uses a.
struct Scene : GraphFixture {
    Scene()
    {
        for (int slot : {kA, kB}) {
            model.derived.params[slot].paramName = slot == kA ? QStringLiteral("a") : QStringLiteral("b");
            model.derived.params[slot].paramHandle = ev.evDefineVariable(slot == kA ? "a" : "b");
            set(slot, 1);
        }
        model.derived.params[4].paramName = QStringLiteral("u");
        model.derived.params[4].paramHandle = ev.evDefineVariable("u");
        ev.evDefineFunction("f0(_x)=a*_x");
        function(0, QStringLiteral("a*_x"));
        function(1, QStringLiteral("sin(_x)"));
        function(2, QStringLiteral("f0(_x)+1"));
        function(3, QStringLiteral("_x/2"));
        model.doc.fn[3].sampling.lowerBound = QStringLiteral("a");
        function(4, QStringLiteral("integral(cos(b*_x))"));
        model.derived.fn[4].intTerm = QStringLiteral("(cos(b*_x))");
        curve(5, QStringLiteral("cos(_x)"), QStringLiteral("a*sin(_x)"));
        function(7, QStringLiteral("b*_x/3"));
        model.doc.linesText = QStringLiteral("a");
        peers.on.interprete = [this] {
            graph->drawDC()->setPen(PenParams{1, kLineColour});
            graph->drawDC()->moveTo(0, 0);
            graph->drawDC()->lineTo(10, 10);
        };
        peers.on.linesUse = [](int slot) { return slot == kA; };
        draw();
    }
    void set(int slot, double v)
    {
        model.doc.params[slot].paramValue = v;
        ev.evSetVariable(model.derived.params[slot].paramHandle, v);
    }
    // Redraws after a change and returns the ops.
    std::vector<Op> redrawn()
    {
        rec().reset();
        graph->redraw();
        return rec().ops;
    }
    // The rows (by colour, the line as -1) drawn in ops[from .. to).
    std::set<int> rowsIn(const std::vector<Op> &ops, std::size_t from, std::size_t to) const
    {
        std::set<int> rows;
        for (std::size_t i = from; i < to && i < ops.size(); ++i) {
            const Op &o = ops[i];
            if (o.kind != Kind::Line && o.kind != Kind::Move)
                continue;
            if (o.colour == kLineColour)
                rows.insert(-1);
            for (int r = 0; r < kRowCount; ++r)
                if (o.colour == colourOf(r) && o.pen.smooth)
                    rows.insert(r);
        }
        return rows;
    }
};

std::size_t indexOf(const std::vector<Op> &ops, Kind kind)
{
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (ops[i].kind == kind)
            return i;
    return ops.size();
}

} // namespace

TEST(ParameterRedraw, RowsThatUseTheParameterAreDrawnOnTopOfOnePicture)
{
    // With the rows before it hidden, the row that uses the parameter is the first on top.
    struct Case {
        int slot;
        std::set<int> hidden;
        std::set<int> onTop;
    } cases[] = {
        {kA, {}, {-1, 0, 1, 2, 3, 4, 5, 7}}, // directly
        {kA, {0, 1}, {-1, 2, 3, 4, 5, 7}},   // through f0
        {kA, {0, 1, 2}, {-1, 3, 4, 5, 7}},   // in the display interval
        {kA, {0, 1, 2, 3, 4}, {-1, 5, 7}},   // in a curve's y-part
        {kA, {0, 2, 3, 5}, {-1}},            // only in the line
        {kB, {}, {-1, 4, 5, 7}},             // in an integrand
        {kB, {4}, {-1, 7}},                  // directly, not in the curve
        {4, {}, {-1, 4, 5, 7}},              // the integral function's lower limit
        {kFirstNodeSlot + 1, {}, {-1, 1, 2, 3, 4, 5, 7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.slot << " with " << c.hidden.size() << " rows hidden");
        Scene s;
        std::set<int> all{-1, 0, 1, 2, 3, 4, 5, 7};
        for (int r : c.hidden) {
            s.model.doc.fn[std::size_t(r)].appearance.visible = false;
            all.erase(r);
        }
        s.draw();
        ASSERT_EQ(s.rowsIn(s.rec().ops, 0, s.rec().ops.size()), all);
        std::set<int> rest;
        for (int r : all)
            if (!c.onTop.count(r))
                rest.insert(r);

        // The first change makes the picture of everything else, then draws on top.
        s.set(c.slot, s.model.doc.params[c.slot].paramValue + 0.5);
        std::vector<Op> ops = s.redrawn();
        const std::size_t snapshot = indexOf(ops, Kind::Snapshot);
        ASSERT_LT(snapshot, ops.size());
        EXPECT_EQ(s.rowsIn(ops, 0, snapshot), rest);
        EXPECT_EQ(s.rowsIn(ops, snapshot, ops.size()), c.onTop);

        // Further changes put the picture back and draw only those rows.
        s.set(c.slot, s.model.doc.params[c.slot].paramValue + 0.5);
        ops = s.redrawn();
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.front().kind, Kind::Restore);
        EXPECT_EQ(indexOf(ops, Kind::Snapshot), ops.size());
        EXPECT_EQ(indexOf(ops, Kind::Clear), ops.size());
        EXPECT_EQ(s.rowsIn(ops, 0, ops.size()), c.onTop);
    }
}

// Nothing may come from a picture made for another parameter or before another change.
TEST(ParameterRedraw, AnythingElseDrawsEverything)
{
    struct Case {
        const char *what;
        std::function<void(Scene &)> change;
    } cases[] = {
        {"another parameter starts changing", [](Scene &s) { s.set(kB, 3); }},
        {"a formula", [](Scene &s) { s.model.derived.fn[1].fTerm = QStringLiteral("cos(_x)"); }},
        {"a colour",
         [](Scene &s) {
             s.model.doc.colourTable[1] = 0x00FF00;
             s.graph->makepens(1);
         }},
        {"a line width",
         [](Scene &s) {
             s.model.doc.slotLineWidth[1] = 3;
             s.graph->makepens(1);
         }},
        {"a row hidden", [](Scene &s) { s.model.doc.fn[7].appearance.visible = false; }},
        {"a setting", [](Scene &s) { s.setChecked("mn_smooth", false); }},
        {"the view", [](Scene &s) { s.view(-5, 5, -5, 5); }},
        {"the size", [](Scene &s) { s.resize(300, 300); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.set(kA, 2);
        s.redrawn();
        s.set(kA, 3);
        s.redrawn();
        s.rec().reset();
        c.change(s); // a new size is drawn at once
        if (std::string(c.what) != "another parameter starts changing")
            s.set(kA, 4);
        s.graph->redraw();
        const std::vector<Op> &ops = s.rec().ops;
        EXPECT_EQ(ops.front().kind, Kind::Clear) << "the background is drawn anew";
        std::set<int> want{-1, 0, 1, 2, 3, 4, 5, 7};
        if (!s.model.doc.fn[7].appearance.visible)
            want.erase(7);
        EXPECT_EQ(s.rowsIn(ops, 0, ops.size()), want);
        if (std::string(c.what) == "a colour") {
            EXPECT_FALSE(s.rec().strokesOf(0x00FF00).empty());
        }
    }
}
