/*
 * Tests the points window and the drawing of its points, from a typed line to pixels on a
 * recording canvas. An entered line is split into parallel lists, its terms are gathered in the
 * document's pointsText, and a redraw of the graph calls back into the window to draw discs, rings
 * and labels. Most tests use a fixture with a graph and counting peers; the tests of several
 * windows together start a whole App in a temporary folder. Rows of the lists belong together by
 * index, with the label offsets kept as item data of the two term lists.
 */
#include "core/graph/asymptoten.h"
#include "core/points/punkte.h"
#include "core/shell/app.h"
#include "core/terms/termform.h"
#include "graph/overlay_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lorimund;
using lorimund::testing::CountingPeers;
using lorimund::testing::GraphFixture;
using lorimund::testing::RecordingCanvas;

namespace {

// A graph window of 400 x 400 pixels over -10..10 with the points window drawing into it.
struct PointsFixture : GraphFixture {
    // Hides the base fixture's member of the same name. The window reports to this one, so f.peers
    // counts the window's calls, while the graph's hooks are set on GraphFixture::peers. It is
    // declared before points, which is constructed with it.
    CountingPeers peers;
    Punkte points{model, ev, host, peers};

    PointsFixture()
    {
        // The graph asks for points through its own peers, so without these two hooks a redraw
        // would not reach the window.
        GraphFixture::peers.on.drawpoints = [this] { points.drawpoints(*graph->drawDC(), *graph); };
        GraphFixture::peers.on.pointsUse = [this](int slot) { return points.usesParamSlot(slot); };
        points.Form_Load();
    }
    void enter(const QString &text)
    {
        // The key event carries no text, so the line has to be handed over before Enter.
        points.Text4_Change(text);
        points.Text4_KeyUp(Key::Enter);
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto &item : points.List1.items)
            out << item.text;
        return out;
    }
    // Everything the last redraw drew after the rows: ellipses and texts.
    std::vector<RecordingCanvas::Op> drawn()
    {
        // A redraw also records axes and rows. Labels are told from other texts by the point name
        // height and weight 700, so a test that changes pointNameSize must also get the font
        // remade, or its labels drop out here.
        draw();
        std::vector<RecordingCanvas::Op> out;
        for (const auto &o : rec().ops)
            if (o.kind == RecordingCanvas::Kind::FillEllipse || o.kind == RecordingCanvas::Kind::FrameEllipse ||
                (o.kind == RecordingCanvas::Kind::Text && o.font.pixelHeight == model.doc.pointNameSize &&
                 o.font.weight == 700))
                out.push_back(o);
        return out;
    }
};

} // namespace

// A name may hold brackets itself: "f(2)$" ends only where the bracket around both terms opens.
// Decimal commas become points, and a ";" inside a function call becomes ",". A line without a
// closing bracket or separator keeps its row with empty terms, so the lists stay the same length.
TEST(PointsWindow, LinesAreTakenApartIntoNameAndTerms)
{
    const struct {
        const char *line;
        const char *name, *x, *y;
    } cases[] = {
        {"P(1;2)", "P", "1", "2"},
        {"(1;2)", "", "1", "2"},
        {"A(1,5|2)", "A", "1.5", "2"},
        {"!Q(0;0)", "!Q", "0", "0"},
        {"°R(1;1)", "°R", "1", "1"},
        {"P(a;a^2)", "P", "a", "a^2"},
        {"x_1^2(-3; 4)", "x_1^2", "-3", "4"},
        {"f(2)$(3;wurzel(4))", "f(2)$", "3", "wurzel(4)"},
        {"S(max(1;2)|0)", "S", "max(1,2)", "0"}, // the later separator counts
        {"P(1;2", "P", "", ""},
        {"P(1)", "P", "", ""},
        {"P(1;)", "P", "1", ""},
        {"ohne Klammer", "ohne Klammer", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        PointsFixture f;
        f.enter(QString::fromUtf8(c.line));
        ASSERT_EQ(f.points.List1.ListCount(), 1);
        EXPECT_EQ(f.points.List2.List(0), QString::fromUtf8(c.name));
        EXPECT_EQ(f.points.List3.List(0), QString::fromUtf8(c.x));
        EXPECT_EQ(f.points.List4.List(0), QString::fromUtf8(c.y));
        // A new point starts with its label 0 pixels to the right and 30 above.
        EXPECT_EQ(f.points.List3.ItemData(0), 0);
        EXPECT_EQ(f.points.List4.ItemData(0), 30);
    }
}

// Each proper line adds its two terms in brackets, so P(a;b+1) gives (a)+(b+1). The broken line
// adds no term, yet it still counts as one of the three interpreter runs.
TEST(PointsWindow, TermsGoToTheInterpreterOnlyFromProperLines)
{
    PointsFixture f;
    for (const char *t : {"P(a;b+1)", "kaputt(1", "(c;2)"})
        f.enter(QString::fromUtf8(t));
    EXPECT_EQ(f.model.doc.pointsText, QStringLiteral("(a)+(b+1)+(c)+(2)"));
    EXPECT_EQ(f.peers.interpreted, 3);
    // Slot 30 counts as used because b occurs in a term; d occurs in none.
    f.model.derived.params[30].paramName = QStringLiteral("b");
    f.model.derived.params[31].paramName = QStringLiteral("d");
    EXPECT_TRUE(f.points.usesParamSlot(30));
    EXPECT_FALSE(f.points.usesParamSlot(31));
}

TEST(PointsWindow, EnterKeepsOrReplacesLikeTheLinesWindow)
{
    PointsFixture f;
    f.enter(QStringLiteral("P(1;2)"));
    f.enter(QStringLiteral("Q(3;4)"));
    f.enter(QStringLiteral("R(5;6)"));
    ASSERT_EQ(f.texts(), (QStringList{"P(1;2)", "Q(3;4)", "R(5;6)"}));
    // Values other than the defaults, so that a row that was rebuilt instead of kept would show.
    f.points.List1.setItemData(0, 255);
    f.points.List3.setItemData(0, 7);
    // The same line again keeps colour and offsets.
    f.enter(QStringLiteral("  P(1;2) "));
    EXPECT_EQ(f.texts(), (QStringList{"P(1;2)", "Q(3;4)", "R(5;6)"}));
    EXPECT_EQ(f.points.List1.ItemData(0), 255);
    EXPECT_EQ(f.points.List3.ItemData(0), 7);
    // One selected line is replaced and keeps its colour and offsets.
    f.points.setSelected(0, true);
    f.enter(QStringLiteral("S(0;0)"));
    EXPECT_EQ(f.texts(), (QStringList{"S(0;0)", "Q(3;4)", "R(5;6)"}));
    EXPECT_EQ(f.points.List1.ItemData(0), 255);
    EXPECT_EQ(f.points.List3.ItemData(0), 7);
    EXPECT_EQ(f.points.List2.List(0), QStringLiteral("S"));
    // The replacement also clears the selection, so a following Enter does not overwrite the same
    // row again.
    EXPECT_EQ(f.points.List1.SelCount(), 0);
    // Two selected: appended; then both deleted together.
    f.points.setSelected(1, true);
    f.points.setSelected(2, true);
    f.enter(QStringLiteral("T(1;1)"));
    EXPECT_EQ(f.texts(), (QStringList{"S(0;0)", "Q(3;4)", "R(5;6)", "T(1;1)"}));
    // Selected again so that the deletion does not depend on what Enter did to the selection.
    f.points.setSelected(1, true);
    f.points.setSelected(2, true);
    f.points.Command5_Click();
    EXPECT_EQ(f.texts(), (QStringList{"S(0;0)", "T(1;1)"}));
    // The lists run in parallel, so a deletion must take the same rows out of each one, and
    // pointsText must lose the terms of Q and R.
    EXPECT_EQ(f.points.List2.List(1), QStringLiteral("T"));
    EXPECT_EQ(f.points.List3.ListCount(), 2);
    EXPECT_EQ(f.model.doc.pointsText, QStringLiteral("(0)+(0)+(1)+(1)"));
}

// A row is written as line:colour:x offset:y offset, joined by CR LF, with the colour in decimal:
// 0xFF8000 becomes 16744448. The ":" typed in T(6:2;1) must not be taken for the start of these
// fields.
TEST(PointsWindow, ListTextRoundTrip)
{
    PointsFixture f;
    f.enter(QStringLiteral("P(1;2)"));
    f.enter(QStringLiteral("°R(a; a^2)"));
    f.enter(QStringLiteral("T(6:2;1)")); // a ":" in the typed line
    f.points.List1.setItemData(1, 0xFF8000);
    f.points.List3.setItemData(1, -12);
    f.points.List4.setItemData(2, 0);
    const QString text = f.points.getliste();
    EXPECT_EQ(text, QStringLiteral("P(1;2):0:0:30\r\n°R(a; a^2):16744448:-12:30\r\nT(6:2;1):0:0:0"));
    // A second fixture, so that nothing left over from typing can stand in for what the text
    // restores.
    PointsFixture g;
    g.points.makeliste(text);
    EXPECT_EQ(g.texts(), f.texts());
    EXPECT_EQ(g.points.getliste(), text);
    EXPECT_EQ(g.points.List2.List(1), QStringLiteral("°R"));
    EXPECT_EQ(g.points.List4.List(1), QStringLiteral("a^2"));
    EXPECT_EQ(g.model.doc.pointsText, f.model.doc.pointsText);
    // Three rows were read, so the colour buttons 0 to 2 belong to lines and button 3 stays
    // hidden.
    EXPECT_TRUE(g.points.Command4[1].Visible);
    EXPECT_EQ(g.points.Command4[1].BackColor, 0xFF8000u);
    EXPECT_FALSE(g.points.Command4[3].Visible);
}

// Row Q has one bad field of each kind: "abc" gives colour 0, "2,6" is rounded to 3, and 1e300
// does not fit, so the offset stays at 30. Missing fields take the defaults too. A bare LF
// separates rows as CR LF does, and the one at the end adds no row.
TEST(PointsWindow, ReadsListTextsWithMissingOrBadNumbers)
{
    PointsFixture f;
    f.points.makeliste(QStringLiteral("  P(1;2):255\nQ(0;0):abc:2,6:1e300\r\nR(1;1)\r\n"));
    EXPECT_EQ(f.texts(), (QStringList{"P(1;2)", "Q(0;0)", "R(1;1)"}));
    EXPECT_EQ(f.points.List1.ItemData(0), 255);
    EXPECT_EQ(f.points.List4.ItemData(0), 30);
    EXPECT_EQ(f.points.List1.ItemData(1), 0);
    EXPECT_EQ(f.points.List3.ItemData(1), 3);
    EXPECT_EQ(f.points.List4.ItemData(1), 30);
    f.points.makeliste(QString());
    EXPECT_EQ(f.points.List1.ListCount(), 0);
    EXPECT_TRUE(f.model.doc.pointsText.isEmpty());
}

// The font size decides for both boxes: with 4 or 31 a valid radius of 6 is refused as well, and
// 15 and 4 stay. Both boxes take expressions, so "2*15" gives 30. A radius of -6 counts as 6,
// while an unreadable or huge one leaves the old radius and still lets the font size through.
TEST(PointsWindow, SizesAreTakenOnlyWithAFontSizeFromFiveToThirty)
{
    const struct {
        const char *font, *radius;
        int size, r;
    } cases[] = {
        {"20", "-6", 20, 6}, {"4", "6", 15, 4}, {"31", "6", 15, 4}, {"5", "x+", 5, 4}, {"2*15", "1e9", 30, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.font);
        PointsFixture f;
        f.points.Text2_Change(QString::fromLatin1(c.font));
        f.points.Text1_Change(QString::fromLatin1(c.radius));
        f.points.Text1_Commit();
        EXPECT_EQ(f.model.doc.pointNameSize, c.size);
        EXPECT_EQ(f.model.doc.pointRadius, c.r);
        // None of the accepted sizes is 15, so 15 marks a refused entry, for which the pens must
        // not be made again.
        EXPECT_EQ(f.peers.pens, c.size == 15 ? 0 : 1);
    }
}

// Operations come in row order, the mark before its label: disc and text for P, text for Q, ring
// and text for R, and a disc for the nameless point, six in all.
TEST(PointsDrawing, PointsRingsAndLabels)
{
    PointsFixture f;
    f.model.doc.pointRadius = 4;
    // 20 pixels per unit; (1;2) is at pixel (220, 160).
    f.enter(QStringLiteral("P(1;2)"));
    f.enter(QStringLiteral("!Q(0;0)"));
    f.enter(QStringLiteral("°R(-1;-1)"));
    f.enter(QStringLiteral("(5;5)"));
    f.points.List1.setItemData(0, 0x01FF0000); // only the low 24 bits count
    f.points.List3.setItemData(0, 5);
    const auto ops = f.drawn();
    ASSERT_EQ(ops.size(), 6u);
    using K = RecordingCanvas::Kind;
    EXPECT_EQ(ops[0].kind, K::FillEllipse);
    // Radius 4 around (220, 160) gives 216 to 225 and 156 to 165; the right and lower edges lie
    // one pixel further out.
    EXPECT_EQ(std::tie(ops[0].x, ops[0].y, ops[0].x2, ops[0].y2), std::make_tuple(216, 156, 225, 165));
    EXPECT_EQ(ops[0].colour, 0xFF0000u);
    EXPECT_EQ(ops[1].kind, K::Text);
    EXPECT_EQ(ops[1].text, QStringLiteral("P"));
    // The label starts at 220 + 5 and 160 - 30: the x offset counts to the right, the y offset
    // upwards.
    EXPECT_EQ(std::tie(ops[1].x, ops[1].y), std::make_tuple(225, 130));
    EXPECT_EQ(ops[1].colour, 0xFF0000u);
    // Only the label, without the mark.
    EXPECT_EQ(ops[2].kind, K::Text);
    EXPECT_EQ(ops[2].text, QStringLiteral("Q"));
    EXPECT_EQ(std::tie(ops[2].x, ops[2].y), std::make_tuple(200, 170));
    // A ring one pixel larger.
    EXPECT_EQ(ops[3].kind, K::FrameEllipse);
    // (-1;-1) is at pixel (180, 220), and the ring's radius is 4 + 1 = 5, which gives 175 to 186
    // and 215 to 226.
    EXPECT_EQ(std::tie(ops[3].x, ops[3].y, ops[3].x2, ops[3].y2), std::make_tuple(175, 215, 186, 226));
    EXPECT_EQ(ops[4].text, QStringLiteral("R"));
    // A point without a name has no label.
    EXPECT_EQ(ops[5].kind, K::FillEllipse);
    EXPECT_EQ(ops[0].font.weight, 700);
}

// "_" lowers and "^" raises by h from the height reached so far, not from the base line. So the 2
// in x_1^2 comes back to 170, while the 2 in P_1_2 goes down twice to 190. The marks themselves
// are not drawn and take up no width.
TEST(PointsDrawing, LoweredAndRaisedPartsOfALabel)
{
    PointsFixture f;
    f.model.doc.pointNameSize = 20;
    // Follows the new size, because drawn() only finds texts whose font has exactly that height.
    f.graph->makepens(2);
    // The leading "!" leaves out the discs, so each of the six operations is a piece of text.
    f.enter(QStringLiteral("!x_1^2(0;0)"));
    f.enter(QStringLiteral("!P_1_2(0;0)"));
    const auto ops = f.drawn();
    ASSERT_EQ(ops.size(), 6u);
    // Recording metrics: a character is 11 pixels wide at height 20; h = 10.
    const int y0 = 200 - 30;
    const std::tuple<const char *, int, int> want[] = {
        {"x", 200, y0}, {"1", 211, y0 + 10}, {"2", 222, y0}, {"P", 200, y0}, {"1", 211, y0 + 10}, {"2", 222, y0 + 20},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ops[i].text, QString::fromLatin1(std::get<0>(want[i])));
        EXPECT_EQ(ops[i].x, std::get<1>(want[i]));
        EXPECT_EQ(ops[i].y, std::get<2>(want[i]));
        EXPECT_EQ(ops[i].font.pixelHeight, 20);
    }
}

// Covers coordinates too large for a pixel, undefined results, places outside the view, an unknown
// name and a broken line. F at 10.5 is just above the view and is dropped; K lies exactly on the
// corner at pixel (400, 400) and is drawn. None of them may raise a message, since this runs at
// each redraw.
TEST(PointsDrawing, PointsWithoutAPlaceOnTheSurfaceAreSkipped)
{
    PointsFixture f;
    for (const char *t : {"A(1e300;0)", "B(0;-1e300)", "C(wurzel(-1);0)", "D(1/0;0)", "E(20;0)", "F(0;10,5)",
                          "G(unbekannt;0)", "H(1;", "K(10;-10)"})
        f.enter(QString::fromLatin1(t));
    const auto ops = f.drawn();
    // Only K, in the corner, and its name.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[1].text, QStringLiteral("K"));
    EXPECT_TRUE(f.host.messages.empty());
}

// In pointsFlags, 1 stands for the marks and 2 for the labels. Switching Check1 off therefore
// leaves 2, and switching Check2 off leaves 1.
TEST(PointsDrawing, CheckBoxesChooseWhatIsDrawn)
{
    PointsFixture f;
    f.enter(QStringLiteral("P(1;2)"));
    f.points.Check1_Click(false);
    EXPECT_EQ(f.model.doc.pointsFlags, 2);
    auto ops = f.drawn();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, RecordingCanvas::Kind::Text);
    f.points.Check1_Click(true);
    f.points.Check2_Click(false);
    EXPECT_EQ(f.model.doc.pointsFlags, 1);
    ops = f.drawn();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, RecordingCanvas::Kind::FillEllipse);
    f.points.setVisible(false);
    EXPECT_EQ(f.model.doc.pointsFlags, 0);
    EXPECT_TRUE(f.drawn().empty());
    // Showing the points again switches both parts on, although only the marks were on before they
    // were hidden.
    f.points.setVisible(true);
    EXPECT_EQ(f.model.doc.pointsFlags, 3);
    EXPECT_TRUE(f.points.Check1 && f.points.Check2);
}

// The line is entered once; only the variable changes, so each redraw has to evaluate the terms
// anew. With a = 1 the point is at pixel (220, 180), with a = 2 at (240, 120), and the disc starts
// 4 pixels to the left and above.
TEST(PointsDrawing, APointFollowsItsParameterAndItsLabelMoves)
{
    PointsFixture f;
    const auto a = f.ev.evDefineVariable("a");
    f.ev.evSetVariable(a, 1);
    f.enter(QStringLiteral("P(a;a^2)"));
    auto ops = f.drawn();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].x, 216);
    EXPECT_EQ(ops[0].y, 176);
    f.ev.evSetVariable(a, 2);
    ops = f.drawn();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].x, 236);
    EXPECT_EQ(ops[0].y, 116);
    // The keypad moves the selected point's label.
    f.points.setListIndex(-1);
    // Without a current row there is no label to move, and the result says so.
    EXPECT_FALSE(f.points.moveLabel(1, 0));
    f.points.setListIndex(0);
    EXPECT_TRUE(f.points.moveLabel(-1, 1));
    ops = f.drawn();
    // From the offsets 0 and 30 the move gives -1 and 31, so the label stands at 240 - 1 and 120 -
    // 31.
    EXPECT_EQ(ops[1].x, 239);
    EXPECT_EQ(ops[1].y, 89);
}

// The scripted host hands out its answers in order, first a cancelled choice and then a green.
// Only a colour actually chosen runs the interpreter again; a cancelled choice and a button
// without a line leave the count alone.
TEST(PointsWindow, ColourButtonsUseTheChooser)
{
    PointsFixture f;
    f.enter(QStringLiteral("P(1;2)"));
    f.host.colours = {std::nullopt, 0x00FF00u};
    const int before = f.peers.interpreted;
    f.points.Command4_Click(0); // cancelled
    EXPECT_EQ(f.points.List1.ItemData(0), 0);
    EXPECT_EQ(f.peers.interpreted, before);
    f.points.Command4_Click(0);
    EXPECT_EQ(f.points.List1.ItemData(0), 0x00FF00);
    EXPECT_EQ(f.points.Command4[0].BackColor, 0x00FF00u);
    EXPECT_EQ(f.peers.interpreted, before + 1);
    f.points.Command4_Click(5); // no line there
    EXPECT_EQ(f.peers.interpreted, before + 1);
}

// The parameter m exists only because a line and a point use it. Clearing must empty the lists and
// the texts gathered from them, since a leftover term would keep m alive.
TEST(OverlayWindows, DeletingAllEntriesEmptiesBothLists)
{
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    App app(host, folder.path());
    app.startup();
    Asymptoten &lines = app.linesWindow();
    Punkte &points = app.pointsWindow();
    lines.Text4_Change(QStringLiteral("y=m*x"));
    lines.Text4_KeyUp(Key::Enter);
    points.Text4_Change(QStringLiteral("P(m;1)"));
    points.Text4_KeyUp(Key::Enter);
    EXPECT_GE(app.model().findParam(QStringLiteral("m")), kFirstFamilySlot);
    app.termEditor().clrall();
    EXPECT_EQ(lines.List1.ListCount(), 0);
    EXPECT_EQ(points.List1.ListCount(), 0);
    EXPECT_TRUE(app.model().doc.linesSource.isEmpty());
    EXPECT_TRUE(app.model().doc.linesText.isEmpty());
    EXPECT_TRUE(app.model().doc.pointsText.isEmpty());
    EXPECT_TRUE(points.getliste().isEmpty());
    // The parameter that only the lines and points used is gone with them.
    EXPECT_EQ(app.model().findParam(QStringLiteral("m")), -1);
}

TEST(PointsDrawing, ALabelMovedWhileAParameterMovesIsDrawnAtItsNewPlace)
{
    PointsFixture f;
    // Peers here normally only count. Passing the calls on to the real graph lets moveLabel draw
    // at once, without a redraw by the test.
    f.peers.onRedraw = [&] { f.graph->redraw(); };
    f.peers.onRefresh = [&] { f.graph->refresh(); };
    // A row that uses the moving parameter, a point that does not.
    f.model.derived.params[26].paramName = QStringLiteral("a");
    f.model.derived.params[26].paramHandle = f.ev.evDefineVariable("a");
    f.function(0, QStringLiteral("a*_x"));
    f.enter(QStringLiteral("P(1;1)"));
    // The document and the evaluator each hold the value, so both are set before the redraw.
    const auto step = [&](double a) {
        f.model.doc.params[26].paramValue = a;
        f.ev.evSetVariable(f.model.derived.params[26].paramHandle, a);
        f.rec().reset();
        f.graph->redraw();
    };
    step(1);
    step(2); // the picture without the moving row is kept from here on
    f.points.setListIndex(0);
    // The value changes without a redraw, so the label is moved while the parameter is still in
    // motion and a kept picture could be reused with the old label in it.
    f.model.doc.params[26].paramValue = 3;
    // Clears the record so that the label found below can only come from moveLabel.
    f.rec().reset();
    ASSERT_TRUE(f.points.moveLabel(7, 0));
    const auto *label = f.rec().text(QStringLiteral("P"));
    ASSERT_NE(label, nullptr);
    // x = 1 is at pixel (1 + 10) * 20 = 220, and the new offset adds 7.
    EXPECT_EQ(label->x, 220 + 7);
}

TEST(OverlayWindows, KeypadMovesTheLabelOfTheCurrentPointWhileTheWindowIsShown)
{
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    App app(host, folder.path());
    app.startup();
    Punkte &points = app.pointsWindow();
    points.Text4_Change(QStringLiteral("P(1;2)"));
    points.Text4_KeyUp(Key::Enter);
    // Enter makes the new row current, which the keypad needs to know whose label to move.
    ASSERT_EQ(points.List1.ListIndex, 0);
    app.graph().Picture1_KeyDown(Key::Keypad6, 0); // the window is hidden: nothing
    EXPECT_EQ(points.List3.ItemData(0), 0);
    points.showWindow();
    // The offsets are running totals after each key, starting from 0 and 30: 6 and 4 change x by
    // one pixel, 8 and 2 raise and lower y.
    const struct {
        Key key;
        int dx, dy;
    } keys[] = {{Key::Keypad6, 1, 30}, {Key::Keypad6, 2, 30}, {Key::Keypad4, 1, 30},
                {Key::Keypad8, 1, 31}, {Key::Keypad2, 1, 30}, {Key::Keypad2, 1, 29}};
    for (const auto &k : keys) {
        app.graph().Picture1_KeyDown(k.key, 0);
        EXPECT_EQ(points.List3.ItemData(0), k.dx);
        EXPECT_EQ(points.List4.ItemData(0), k.dy);
    }
    // The moved offsets are part of the list text, so they are kept with the point.
    EXPECT_EQ(points.getliste(), QStringLiteral("P(1;2):0:1:29"));
}
