/*
 * Drives the whole application through a scripted host and a recording canvas, and checks what its
 * analysis shows. A test starts the application with some rows, sets parameters, asks questions
 * through the menu actions, and then reads the result lines, the recorded drawing or the
 * clipboard. Answers to input dialogs have to be queued in the host before the action that asks
 * for them. Drawing checks clear the recorded operations, redraw, and compare pixel positions with
 * ones worked out from the view. The last test checks number formatting on its own.
 */
#include "core/analysis/ergebnisse.h"
#include "core/analysis/wertetabelle.h"
#include "core/collection/collection_file.h"
#include "core/collection/sammlung.h"
#include "core/export/picture.h"
#include "core/graph/graphform.h"
#include "core/params/para.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/termform.h"
#include "support/recording_canvas.h"
#include "support/scripted_host.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace lorimund;
using lorimund::testing::RecordingCanvas;

namespace {

// The application with a 400 x 400 recording surface and the given rows interpreted.
class ResultsTest : public ::testing::Test {
protected:
    // The folder and the host are declared before app and so are destroyed after it; app is given
    // a reference to the one and the path of the other.
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    std::unique_ptr<App> app;
    // Declared after app and therefore destroyed first, which is why the destructor detaches it.
    RecordingCanvas surface{400, 400};

    // Needs at least one row, since lastRow becomes the count less one. Row i of the list becomes
    // row i of the plot.
    void start(const QStringList &rows)
    {
        app = std::make_unique<App>(host, folder.path());
        app->startup();
        app->graph().setSurface(&surface);
        // The 400 * 15 in each direction are the picture's 400 pixels in twips, matching the
        // recording surface.
        app->graph().Form_Resize(400 * 15 + 50 + 255, 400 * 15 + 450 + 255, 255, 255);
        for (int i = 0; i < rows.size(); ++i)
            app->termEditor().fnam[std::size_t(i)] = rows[i];
        // The texts went into the editor; the row count and the last row are set in the model by
        // hand before interpreting.
        app->model().doc.rowCount = std::int16_t(rows.size());
        app->model().doc.lastRow = std::int16_t(rows.size() - 1);
        // A failure here returns from start() alone, so a test goes on after it.
        ASSERT_TRUE(app->interpretAll());
    }
    ~ResultsTest() override
    {
        // app is null when a test ends before start() has created it.
        if (app)
            app->graph().setSurface(nullptr);
    }
    // Runs the menu action for a row. Of the items used here, 0 asks for zeros, 1 for extrema, 4
    // for the area with the axis and 5 for the area between two rows; the last two read their
    // input from the host.
    void ask(int row, int item)
    {
        // The action works on the current row, so this has to be set first.
        app->model().session.currentRow = std::int16_t(row);
        app->mainWindow().menu.find(QStringLiteral("mn_unters(%1)").arg(item))->action();
    }
    // The centres of the filled circles in pixels, from the last drawing.
    std::vector<std::pair<double, double>> circles(std::uint32_t colour)
    {
        // Drops everything recorded earlier, so the circles returned belong to this redraw.
        surface.ops.clear();
        app->graph().redraw();
        // Right and bottom edges are exclusive: a circle from 98 to 103 covers pixels 98 to 102,
        // and (98 + 103 - 1) / 2 gives its centre 100.
        std::vector<std::pair<double, double>> out;
        for (const RecordingCanvas::Op &o : surface.ops)
            if (o.kind == RecordingCanvas::Kind::FillEllipse && o.colour == colour)
                out.emplace_back((o.x + o.x2 - 1) / 2.0, (o.y + o.y2 - 1) / 2.0);
        return out;
    }
    double pixelX(double x) const
    {
        // xmu is in twips per unit of x. With 300 twips per unit and 15 per pixel, a place 2 units
        // right of xMin is at pixel 40.
        const PlotModel &m = app->model();
        return (x - m.doc.xMin) * app->graph().xmu / m.session.twipsPerPixelX;
    }
    double pixelY(double y) const
    {
        // Pixel rows count downwards while y grows upwards, hence the subtraction from the
        // picture's height.
        const PlotModel &m = app->model();
        return (app->graph().picHeight - (y - m.doc.yMin) * app->graph().ymu) / m.session.twipsPerPixelY;
    }
    std::uint32_t colourOfRow(int row) const
    {
        // The mask leaves the three colour bytes, which is the form compared with recorded
        // colours.
        const PlotModel &m = app->model();
        return m.doc.colourTable[std::size_t(m.doc.fn[std::size_t(row)].appearance.colourSlot)] & 0xFFFFFF;
    }
    // The slot of the parameter named `name`.
    int slotOf(const QString &name) const
    {
        // Compares names without regard to case. Gives -1 when no slot has the name, which callers
        // assert against before using it as an index.
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (app->model().derived.params[std::size_t(slot)].paramName.compare(name, Qt::CaseInsensitive) == 0)
                return slot;
        return -1;
    }
};

} // namespace

TEST_F(ResultsTest, MarkedZerosFollowTheSlider)
{
    start({QStringLiteral("f(x)=x^2-a")});
    const int a = slotOf(QStringLiteral("a"));
    ASSERT_GE(a, 0);
    // Sets the parameter's range to 0..10 before its value.
    app->paraWindow(a).setparb(0, 10);
    app->paraWindow(a).setpar(1);
    ask(0, 0);
    Ergebnisse &results = app->analysisResults();
    EXPECT_TRUE(results.window.visible);
    ASSERT_EQ(results.lines().size(), 1);
    // Compares the end of the line, so the text before the points is left open. The minus is the
    // typographic sign, not a hyphen.
    EXPECT_TRUE(results.lines()[0].endsWith(QStringLiteral("N₁(−1|0)  N₂(1|0)"))) << results.lines()[0].toStdString();
    const std::uint32_t colour = colourOfRow(0);
    auto at = circles(colour);
    // Stops the test before at[1] is read if a mark is missing.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0].first, pixelX(-1), 1);
    EXPECT_NEAR(at[1].first, pixelX(1), 1);
    EXPECT_NEAR(at[1].second, pixelY(0), 1);

    // Nothing is asked again here: the question stays in force and is answered anew when the
    // parameter moves, now with zeros at -2 and 2.
    app->paraWindow(a).setpar(4);
    EXPECT_TRUE(results.lines()[0].endsWith(QStringLiteral("N₁(−2|0)  N₂(2|0)"))) << results.lines()[0].toStdString();
    at = circles(colour);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0].first, pixelX(-2), 1);
    EXPECT_NEAR(at[1].first, pixelX(2), 1);

    // The vertex below the view: listed, not drawn.
    ask(0, 1);
    // The range is widened first because 144 lies beyond the 10 set above. The zeros move to -12
    // and 12, so they too are expected outside the view and no circle remains.
    app->paraWindow(a).setparb(0, 1000);
    app->paraWindow(a).setpar(144);
    ASSERT_EQ(results.lines().size(), 2);
    EXPECT_TRUE(results.lines()[1].endsWith(QStringLiteral("T(0|−144)"))) << results.lines()[1].toStdString();
    EXPECT_TRUE(circles(colour).empty());

    results.Command_Copy();
    // Lines are joined by a line feed, with none after the last.
    EXPECT_EQ(host.clipboardText, results.lines().join(QLatin1Char('\n')));

    // A new formula drops the question.
    app->termEditor().fnam[0] = QStringLiteral("f(x)=x^3");
    // The changed text counts once it is interpreted; then both the marks and the lines have to be
    // gone.
    ASSERT_TRUE(app->interpretAll());
    EXPECT_TRUE(circles(colour).empty());
    EXPECT_TRUE(results.lines().isEmpty());
}

TEST_F(ResultsTest, AFamilyShowsEveryMembersVertex)
{
    // The vertices of (x-k)^2 + k for k = 0, 1, 2, ... lie on y = x.
    start({QStringLiteral("f(x)=(x-k)^2+k")});
    const int k = slotOf(QStringLiteral("k"));
    ASSERT_GE(k, 0);
    PlotModel &m = app->model();
    // A row shows a family when the parameter's slot is chosen and the row allows it; interpreting
    // again then sets usesFamilyParam.
    m.doc.familyParam = std::int16_t(k);
    m.doc.fn[0].def.familyAllowed = true;
    // Three steps beyond the parameter's own value make four members: k = 0, 1, 2, 3.
    m.doc.settings.familyCount = 3;
    m.doc.settings.familyStep = 1;
    ASSERT_TRUE(app->interpretAll());
    ASSERT_TRUE(m.derived.fn[0].usesFamilyParam);
    app->paraWindow(k).setpar(0);
    ask(0, 1);
    const auto at = circles(colourOfRow(0));
    ASSERT_EQ(at.size(), 4u);
    // The marks come in the order of the members, so mark j has to lie at (j|j).
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(at[std::size_t(j)].first, pixelX(j), 1) << j;
        EXPECT_NEAR(at[std::size_t(j)].second, pixelY(j), 1) << j;
    }
    EXPECT_EQ(app->analysisResults().lines().size(), 4);
    // Working out the members must not leave the parameter at the last member's value.
    EXPECT_EQ(app->paraWindow(k).wert(), 0) << "the family parameter is back at its value";
}

// After a parameter change the answers come from the samples the drawing kept, where
// they are the places the analysis takes: the same answers as worked out afresh. A row
// drawn only on its display interval is searched over the whole view all the same.
TEST_F(ResultsTest, AnswersFromTheDrawingAreThoseWorkedOutAfresh)
{
    start({QStringLiteral("f(x)=a*sin(x)+x/4"), QStringLiteral("g(x)=x^3/20-x+a"), QStringLiteral("h(x)=x^2-a")});
    PlotModel &m = app->model();
    const int a = slotOf(QStringLiteral("a"));
    ASSERT_GE(a, 0);
    m.doc.familyParam = std::int16_t(a);
    m.doc.fn[0].def.familyAllowed = true;
    m.doc.settings.familyCount = 3;
    m.doc.settings.familyStep = 0.5;
    // Ten decimals make the comparison of texts below a sharp one; with few decimals small
    // differences would vanish in rounding.
    m.doc.calcDecimals = 10;
    // h is drawn on 0..5 alone, so its zero at -2 lies where the drawing has no samples of it.
    m.doc.fn[2].sampling.lowerBound = QStringLiteral("0");
    m.doc.fn[2].sampling.upperBound = QStringLiteral("5");
    ASSERT_TRUE(app->interpretAll());
    ASSERT_TRUE(m.derived.fn[0].usesFamilyParam);
    app->paraWindow(a).setparb(0, 10);
    app->paraWindow(a).setpar(1);
    // All nine questions are asked while a is 1; the change to 4 below makes them be answered
    // again.
    for (int row = 0; row < 3; ++row)
        for (int item = 0; item < 3; ++item)
            ask(row, item);
    Ergebnisse &results = app->analysisResults();
    app->paraWindow(a).setpar(4);
    const DrawnRows &drawn = app->graph().drawnSamples();
    // Row 0 keeps samples for its value and three family steps, row 1 for a single curve.
    ASSERT_EQ(drawn[0].members.size(), 4u) << "the family's samples kept";
    ASSERT_EQ(drawn[1].members.size(), 1u);
    EXPECT_TRUE(drawn[3].members.empty()) << "none of a row not asked about";

    // Shares the model and the evaluator but is asked directly, after the parameter has reached 4.
    Ergebnisse fresh(m, app->evaluator(), host);
    for (const Ergebnisse::Request &r : results.requests())
        ASSERT_TRUE(fresh.ask(r));
    // Row 0 has four members with three questions each, the other rows three lines each, 18 in
    // all. The lines follow the order of asking, so the first one of h is number 12 + 3 = 15.
    ASSERT_EQ(results.lines().size(), 4 * 3 + 3 + 3);
    EXPECT_EQ(results.lines(), fresh.lines());
    // x^2 - 4 beyond its display interval too.
    EXPECT_TRUE(results.lines()[15].endsWith(QStringLiteral("N₁(−2|0)  N₂(2|0)"))) << results.lines()[15].toStdString();
}

TEST_F(ResultsTest, AreasWithTheAxisAndBetweenRows)
{
    start({QStringLiteral("f(x)=x^2"), QStringLiteral("g(x)=x+2")});
    host.inputs.push_back(QStringLiteral("0; 2"));
    ask(0, 4);
    // The area between rows asks for the partner's name first and for the bounds second.
    host.inputs.push_back(QStringLiteral("g"));
    host.inputs.push_back(QStringLiteral("-1; 2"));
    ask(0, 5);
    // Bounds are typed with a decimal comma, which is why a semicolon separates them.
    host.inputs.push_back(QStringLiteral("-1,5; 0"));
    ask(1, 4);
    const QStringList lines = app->analysisResults().lines();
    ASSERT_EQ(lines.size(), 3);
    // 8/3 is shown rounded to three decimals.
    EXPECT_EQ(lines[0], QStringLiteral("f von 0 bis 2: A = 2,667 (oberhalb 2,667, unterhalb 0, Summe der Beträge 2,667)"));
    // The row asked about comes first in the difference: x^2 - (x + 2) from -1 to 2 is -4.5, all
    // of it below.
    EXPECT_EQ(lines[1],
              QStringLiteral("f, g von −1 bis 2: A = −4,5 (oberhalb 0, unterhalb −4,5, Summe der Beträge 4,5)"));
    // x+2 is positive on -1.5..0: 2 - 1.125.
    EXPECT_EQ(lines[2], QStringLiteral("g von −1,5 bis 0: A = 1,875 (oberhalb 1,875, unterhalb 0, Summe der Beträge 1,875)"));
    surface.ops.clear();
    app->graph().redraw();
    int polygons = 0;
    for (const RecordingCanvas::Op &o : surface.ops)
        polygons += o.kind == RecordingCanvas::Kind::Polygon;
    // The count is exact: one polygon per area and no others in this drawing.
    EXPECT_EQ(polygons, 3);
    // The shading lies under the graphs: drawn before their lines.
    std::size_t firstPolygon = surface.ops.size(), lastLine = 0;
    // firstPolygon starts at the number of operations and lastLine at 0, so the comparison below
    // fails if either kind is missing.
    for (std::size_t i = 0; i < surface.ops.size(); ++i) {
        if (surface.ops[i].kind == RecordingCanvas::Kind::Polygon)
            firstPolygon = std::min(firstPolygon, i);
        if (surface.ops[i].kind == RecordingCanvas::Kind::Line && surface.ops[i].pen.colour == colourOfRow(0))
            lastLine = i;
    }
    EXPECT_LT(firstPolygon, lastLine);

    // Bad bounds: a message and nothing asked.
    host.inputs.push_back(QStringLiteral("1; 1"));
    // Equal bounds enclose nothing; the three earlier questions have to survive the refusal.
    ask(0, 4);
    EXPECT_EQ(app->analysisResults().requests().size(), 3u);
    EXPECT_FALSE(host.messages.empty());
}

TEST_F(ResultsTest, AreasAreHatchedInBlackAndWhite)
{
    // The area is asked for once; both pictures are drawn from that same question.
    start({QStringLiteral("f(x)=x^2")});
    host.inputs.push_back(QStringLiteral("0; 2"));
    ask(0, 4);
    for (const bool blackWhite : {false, true}) {
        RecordingCanvas picture(400, 400);
        ExportOptions o;
        o.blackWhite = blackWhite;
        PictureLayout layout;
        // An empty message means that layout has been set. The numbers are the size in pixels, the
        // spans in x and y, and one line of legend.
        ASSERT_TRUE(layoutPicture(o, 400, 400, 20, 20, 1, layout).isEmpty());
        drawPicture(picture, app->graph(), app->model(), o, layout, false);
        // The area is the polygon with more corners than an arrow head.
        std::vector<RecordingCanvas::Op> areas;
        for (const RecordingCanvas::Op &op : picture.of(RecordingCanvas::Kind::Polygon))
            if (op.points.size() > 4)
                areas.push_back(op);
        ASSERT_EQ(areas.size(), 1u) << blackWhite;
        if (blackWhite) {
            // In black and white the hatching and its outline are both pure black, colour 0.
            EXPECT_EQ(areas[0].fill, FillStyle::Hatched);
            EXPECT_EQ(areas[0].colour, 0u);
            EXPECT_EQ(areas[0].pen.colour, 0u);
        } else {
            EXPECT_EQ(areas[0].fill, FillStyle::Solid);
            // The fill must be neither the graph's colour nor white, so the curve stands out on it
            // and the shading is still visible.
            EXPECT_NE(areas[0].colour, colourOfRow(0)) << "lighter than the graph";
            EXPECT_NE(areas[0].colour, 0xFFFFFFu);
            EXPECT_EQ(areas[0].pen.colour, colourOfRow(0));
        }
    }
}

TEST_F(ResultsTest, TracingFollowsTheGraphAndSnapsToMarkedPoints)
{
    start({QStringLiteral("f(x)=x^2-1")});
    // Puts the mark at the vertex that the cursor is to snap to.
    ask(0, 1);
    graphform &graph = app->graph();
    // The width of one pixel in units of x; the steps below are counted in it.
    const double pixel = app->model().session.twipsPerPixelX / graph.xmu;
    const double xMin = app->model().doc.xMin;
    // Outside tracing, Right moves the view.
    graph.Picture1_KeyDown(Key::Right, 0);
    EXPECT_NE(app->model().doc.xMin, xMin);
    // Taken after the view has moved, as the reference for the checks that it stays put while
    // tracing.
    const double viewMin = app->model().doc.xMin;

    // The item is a switch: this action starts tracing the current row, and the same action
    // further down ends it with traceRow at -1.
    app->mainWindow().menu.find(QStringLiteral("mn_unters(10)"))->action();
    ASSERT_EQ(graph.traceRow, 0);
    EXPECT_TRUE(app->mainWindow().menu.isChecked(QStringLiteral("mn_unters(10)")));
    // Near the vertex (0|-1) the cursor snaps to it.
    graph.traceTo(2 * pixel);
    EXPECT_NEAR(graph.traceX, 0, 1e-12);
    // Exact equality: the cursor takes over the mark's own x, not a value close to it.
    EXPECT_EQ(graph.traceX, app->analysisResults().marks()[0].x);
    EXPECT_TRUE(graph.Label1Text.startsWith(QStringLiteral("Graph verfolgen: f"))) << graph.Label1Text.toStdString();
    // The keys step away from a marked point, and stop on one they pass.
    graph.Picture1_KeyDown(Key::Right, 0);
    // One pixel is within the distance at which the pointer snaps, so a key step must not be
    // pulled back to the mark it leaves.
    EXPECT_NEAR(graph.traceX, pixel, 1e-12);
    // The second argument 1 is Shift. Five pixels left of +1 would be -4, but the cursor stops at
    // the mark it passes.
    graph.Picture1_KeyDown(Key::Left, 1);
    EXPECT_EQ(graph.traceX, app->analysisResults().marks()[0].x) << "five pixels to the left pass the vertex";
    graph.Picture1_KeyDown(Key::Left, 0);
    EXPECT_NEAR(graph.traceX, -pixel, 1e-12);
    // Left and Right move it along the graph, not the view.
    graph.traceTo(20 * pixel);
    graph.Picture1_KeyDown(Key::Right, 0);
    EXPECT_NEAR(graph.traceX, 21 * pixel, 1e-12);
    EXPECT_EQ(app->model().doc.xMin, viewMin);
    // The cursor: a ring on the graph at the traced x.
    surface.ops.clear();
    graph.redraw();
    bool ring = false;
    for (const RecordingCanvas::Op &o : surface.ops)
        if (o.kind == RecordingCanvas::Kind::FrameEllipse) {
            ring = true;
            // The ring's edges are exclusive like those of the filled circles, hence the same
            // centre formula.
            EXPECT_NEAR((o.x + o.x2 - 1) / 2.0, pixelX(graph.traceX), 1);
            EXPECT_NEAR((o.y + o.y2 - 1) / 2.0, pixelY(graph.traceX * graph.traceX - 1), 1);
        }
    EXPECT_TRUE(ring);

    app->mainWindow().menu.find(QStringLiteral("mn_unters(10)"))->action();
    EXPECT_EQ(graph.traceRow, -1);
    graph.Picture1_KeyDown(Key::Right, 0);
    EXPECT_NE(app->model().doc.xMin, viewMin) << "the arrows move the view again";
}

TEST_F(ResultsTest, TracingACurveFollowsThePointerInT)
{
    // Rows 1 and 2 form one curve, rows 3 and 4 another, and row 5 is a curve by itself in polar
    // form.
    start({QStringLiteral("f(x)=x^2-4"), QStringLiteral("x1(t)=2*cos(t)"), QStringLiteral("y1(t)=2*sin(t)"),
           QStringLiteral("x2(t)=3*sin(2*t)"), QStringLiteral("y2(t)=2*sin(3*t)"),
           QStringLiteral("polar: r(φ) = 2+cos(φ)")});
    PlotModel &m = app->model();
    // The interval of t is set on the x-row of each pair.
    for (const int row : {1, 3}) {
        m.doc.fn[std::size_t(row)].sampling.lowerBound = QStringLiteral("0");
        m.doc.fn[std::size_t(row)].sampling.upperBound = QStringLiteral("2*pi");
    }
    ASSERT_TRUE(app->interpretAll());
    app->graph().redraw();
    graphform &graph = app->graph();
    // The cases move the pointer along the curve's normal, which is at right angles on the screen
    // too only with equal scales.
    ASSERT_DOUBLE_EQ(graph.xmu / m.session.twipsPerPixelX, graph.ymu / m.session.twipsPerPixelY)
        << "world offsets are pixel offsets alike in x and y";
    // The exact curves by row, against which the cursor is compared.
    const auto pointAt = [](int row, double t) {
        return row == 1   ? std::pair{2 * std::cos(t), 2 * std::sin(t)}
               : row == 3 ? std::pair{3 * std::sin(2 * t), 2 * std::sin(3 * t)}
                          : std::pair{(2 + std::cos(t)) * std::cos(t), (2 + std::cos(t)) * std::sin(t)};
    };
    // Turns a place in the plane into the twips a mouse event carries, with y counted from the
    // top.
    const auto moveTo = [&](double x, double y) {
        graph.Picture1_MouseMove(0, 0, (x - m.doc.xMin) * graph.xmu, graph.picHeight - (y - m.doc.yMin) * graph.ymu);
    };
    const double pi = std::acos(-1.0);
    // The pointer off the curve by `off` world units along the normal at t: the cursor
    // goes to t. Started from either row of the curve.
    const struct {
        const char *name;
        int askedRow, curveRow;
        double t, off;
        const char *head, *slope; // the status line's start; its dy/dx when fixed
    } cases[] = {
        {"circle, outside", 1, 1, 0.7, 1.5, "Graph verfolgen: x1, y1    t = ", nullptr},
        {"circle, inside, from the y-part", 2, 1, 4, -0.8, "Graph verfolgen: x1, y1    t = ", nullptr},
        {"circle, vertical tangent", 1, 1, pi, 0.5, "Graph verfolgen: x1, y1    t = ", "dy/dx = –"},
        {"circle, horizontal tangent", 1, 1, pi / 2, 0.5, "Graph verfolgen: x1, y1    t = ", "dy/dx = 0"},
        {"polar row in its angle", 5, 5, 2.5, 0.3, "Graph verfolgen: r(φ)    φ = ", nullptr},
        {"Lissajous figure", 3, 3, 0.4, 0.1, "Graph verfolgen: x2, y2    t = ", nullptr},
        {"Lissajous figure, far side", 4, 3, 3.9, -0.1, "Graph verfolgen: x2, y2    t = ", nullptr},
    };
    for (const auto &c : cases) {
        // Ends the tracing left over from the previous case; otherwise the action below would
        // switch it off instead of starting it on the new row.
        if (graph.traceRow >= 0)
            app->mainWindow().menu.find(QStringLiteral("mn_unters(10)"))->action();
        m.session.currentRow = std::int16_t(c.askedRow);
        app->mainWindow().menu.find(QStringLiteral("mn_unters(10)"))->action();
        // A curve is traced under its x-row even if its y-row was asked: row 2 leads to 1 and row
        // 4 to 3.
        ASSERT_EQ(graph.traceRow, c.curveRow) << c.name;
        const auto [x, y] = pointAt(c.curveRow, c.t);
        // The tangent comes from a central difference, and turning it by 90 degrees gives the
        // normal. At t = 0 on the circle the tangent is (0|1), so an off of 0.5 would move the
        // pointer by -0.5 in x.
        const double h = 1e-6;
        const auto [xa, ya] = pointAt(c.curveRow, c.t - h);
        const auto [xb, yb] = pointAt(c.curveRow, c.t + h);
        const double len = std::hypot(xb - xa, yb - ya);
        moveTo(x - c.off * (yb - ya) / len, y + c.off * (xb - xa) / len);
        // The tolerance is far below a pixel, so the cursor has to find the foot of the
        // perpendicular itself and not the nearest sample.
        EXPECT_NEAR(graph.traceT, c.t, 1e-6) << c.name;
        EXPECT_NEAR(graph.traceX, x, 1e-6) << c.name;
        EXPECT_TRUE(graph.Label1Text.startsWith(QString::fromUtf8(c.head))) << c.name << ": " << graph.Label1Text.toStdString();
        // The two special tangents have fixed texts: a dash where dy/dx does not exist and 0 where
        // the curve is level.
        if (c.slope) {
            EXPECT_TRUE(graph.Label1Text.endsWith(QString::fromUtf8(c.slope))) << c.name << ": " << graph.Label1Text.toStdString();
        }
        // The ring on the curve at t.
        surface.ops.clear();
        graph.redraw();
        const auto rings = surface.of(RecordingCanvas::Kind::FrameEllipse);
        ASSERT_EQ(rings.size(), 1u) << c.name;
        EXPECT_NEAR((rings[0].x + rings[0].x2 - 1) / 2.0, pixelX(x), 1) << c.name;
        EXPECT_NEAR((rings[0].y + rings[0].y2 - 1) / 2.0, pixelY(y), 1) << c.name;
    }

    // The keys step t by the sampling step (Shift: five), within the interval.
    const double step = 2 * pi / m.doc.fn[3].sampling.nodeCount;
    const double t0 = graph.traceT;
    graph.Picture1_KeyDown(Key::Right, 0);
    EXPECT_NEAR(graph.traceT, t0 + step, 1e-12);
    graph.Picture1_KeyDown(Key::Left, 1);
    // One step right and then five left make four to the left of t0.
    EXPECT_NEAR(graph.traceT, t0 - 4 * step, 1e-12);
    EXPECT_NEAR(graph.traceX, 3 * std::sin(2 * graph.traceT), 1e-12);
    const double viewMin = m.doc.xMin;
    // Once the end is reached, further presses have to hold t at 2 pi without wrapping round to 0.
    for (int k = 0; k < 400; ++k)
        graph.Picture1_KeyDown(Key::Right, 1);
    EXPECT_DOUBLE_EQ(graph.traceT, 2 * pi) << "stops at the end of the interval";
    EXPECT_EQ(m.doc.xMin, viewMin) << "the view stays";

    // The zeros of f at (-2|0) and (2|0) lie on the circle: the cursor snaps to them.
    ask(0, 0);
    // Ends the tracing of row 3. The row is chosen next, since ask() has left row 0 as the current
    // one, and the second action starts tracing the circle.
    app->mainWindow().menu.find(QStringLiteral("mn_unters(10)"))->action();
    m.session.currentRow = 1;
    app->mainWindow().menu.find(QStringLiteral("mn_unters(10)"))->action();
    ASSERT_EQ(graph.traceRow, 1);
    moveTo(-2.2, 0.15); // the curve's nearest point is 3 pixels from the zero
    // Snapped: t = pi is where the circle passes through (-2|0).
    EXPECT_NEAR(graph.traceT, pi, 1e-6);
    moveTo(-2.2, 0.5); // 10 pixels: no snapping
    // Without snapping t is the pointer's angle seen from the centre, pi - 0.223 or about 2.918.
    EXPECT_NEAR(graph.traceT, pi - std::atan2(0.5, 2.2), 1e-6);
}

TEST_F(ResultsTest, ValueTableFollowsTheParametersAndCopiesAsText)
{
    start({QStringLiteral("f(x)=a*x"), QStringLiteral("g(x)=1/x")});
    const int a = slotOf(QStringLiteral("a"));
    ASSERT_GE(a, 0);
    app->paraWindow(a).setparb(0, 10);
    app->paraWindow(a).setpar(2);
    Wertetabelle &table = app->valueTable();
    app->mainWindow().menu.find(QStringLiteral("mn_werte"))->action();
    EXPECT_TRUE(table.window.visible);
    // The boxes hold the functions, the first x, the step and the number of rows, so x runs over
    // -1, -0.5, 0 and 0.5. The step may be an expression such as 1/2.
    table.Text1 = QStringLiteral("f, g");
    table.Text2 = QStringLiteral("-1");
    table.Text3 = QStringLiteral("1/2");
    table.Text4 = QStringLiteral("4");
    table.Command1_Click();
    // With a = 2 the row for -0.5 reads -1 and -2. At x = 0 the value of 1/x is shown as a dash.
    // The copied text uses a plain hyphen as its minus sign.
    EXPECT_EQ(host.clipboardText, QStringLiteral("x\tf(x)\tg(x)\n-1\t-2\t-1\n-0,5\t-1\t-2\n0\t0\t–\n0,5\t1\t2"));
    // A slider moves the values.
    app->paraWindow(a).setpar(3);
    EXPECT_EQ(table.cells[3][1], QStringLiteral("1,5"));
    EXPECT_EQ(table.csv().section(QStringLiteral("\r\n"), 4, 4), QStringLiteral("0,5;1,5;2"));
    // Bad boxes say why and leave the clipboard alone.
    host.clipboardText.clear();
    // A step of 0 is refused, with the reason in Label1.
    table.Text3 = QStringLiteral("0");
    table.Command1_Click();
    EXPECT_TRUE(host.clipboardText.isEmpty());
    EXPECT_FALSE(table.Label1.isEmpty());
    // The step is made valid again so that the unknown function is the one thing wrong.
    table.Text3 = QStringLiteral("1");
    table.Text1 = QStringLiteral("h");
    EXPECT_FALSE(table.update());
    EXPECT_EQ(table.Label1, QStringLiteral("Eine Funktion \"h\" gibt es nicht."));
}

TEST_F(ResultsTest, TheQuestionsAndTheTableAreKeptInTheEntry)
{
    start({QStringLiteral("f(x)=x^2-1"), QStringLiteral("g(x)=x")});
    Ergebnisse &results = app->analysisResults();
    Wertetabelle &table = app->valueTable();
    EXPECT_TRUE(results.entryText(table).isEmpty()) << "nothing asked: nothing stored";
    ask(0, 0);
    // The partner's name and then the bounds, in the order in which the area between rows asks for
    // them.
    host.inputs.push_back(QStringLiteral("g"));
    host.inputs.push_back(QStringLiteral("-1; 0,5"));
    ask(0, 5);
    app->mainWindow().menu.find(QStringLiteral("mn_werte"))->action();
    table.Text3 = QStringLiteral("1/2");
    const QString stored = results.entryText(table);
    // One line per question and one for the table. Numbers are stored with a decimal point, unlike
    // the comma typed in, while the table's boxes are stored as typed: 1/2 stays 1/2.
    EXPECT_EQ(stored, QStringLiteral("N f\r\nZ f g -1 0.5\r\nT f;-5;1/2;11"));

    // Through the collection file and back.
    EntryFields fields;
    fields[ShortField] = QStringLiteral("Eintrag");
    fields[FunctionsField] = QStringLiteral("f(x)=x^2-1");
    fields[AnalysisField] = stored;
    const QString file = composeCollection(EntryFields{}, {CollectionEntry{fields, false}});
    // A field of several lines is written with its key repeated before each of them.
    EXPECT_TRUE(file.contains(QStringLiteral("(]Untersuchen=N f\r\n(]Untersuchen=Z f g -1 0.5")))
        << file.toStdString();
    const CollectionRead read = readCollection(file);
    // Guards the use of entries[1]; the composed entry comes after the current data.
    ASSERT_EQ(read.entries.size(), 2u) << "the current data and the entry";
    EXPECT_EQ(read.entries[1].field[AnalysisField], stored);
    EXPECT_EQ(read.entries[1].field[FunctionsField], fields[FunctionsField]) << "the other fields as before";

    // Taken over: asked again once the rows have terms.
    results.clear();
    // Together with clear() this removes the earlier state, so what is found below can come from
    // the stored text alone.
    table.Text3 = QStringLiteral("1");
    results.setEntryText(stored, table);
    // The questions are looked at after update(), when the names in the text can be matched to
    // rows.
    results.update();
    ASSERT_EQ(results.requests().size(), 2u);
    EXPECT_EQ(results.requests()[1].question, Ergebnisse::Question::AreaBetween);
    // The partner is kept as a row index: g is row 1.
    EXPECT_EQ(results.requests()[1].partner, 1);
    EXPECT_EQ(results.requests()[1].to, 0.5);
    EXPECT_EQ(table.Text3, QStringLiteral("1/2"));
    // Writing what was read gives the same text again, so repeated saving does not change an
    // entry.
    EXPECT_EQ(results.entryText(table), stored);
    // The current plot's entry carries the lines.
    app->collection().aktpuff();
    EXPECT_EQ(app->model().session.entryBuffer[AnalysisField], stored);
}

TEST(ResultsNumbers, DecimalCommaMinusSignAndNoTrailingZeros)
{
    // Trailing zeros go only after the comma, so 100 stays whole. Halves round away from zero: 0.5
    // gives 1, where rounding to even would give 0. A negative number that rounds to nothing loses
    // its sign, and NaN is shown as a dash.
    struct Case {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {-1.41421356, 2, "−1,41"}, {2.5, 4, "2,5"},  {100, 3, "100"},     {100, 0, "100"}, {-0.0001, 2, "0"},
        {0.5, 0, "1"},             {1.5, 0, "2"},    {-2.666666, 3, "−2,667"}, {1e-20, 15, "0"},
        {std::nan(""), 3, "–"},    {-12.0, 5, "−12"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Ergebnisse::numberText(c.value, c.decimals), QString::fromUtf8(c.text)) << c.value << " " << c.decimals;
}
