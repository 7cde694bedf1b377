/*
 * Runs the lines window against a recording canvas and counting peers, and checks its list, the
 * document text and the strokes. A typed equation becomes a row of List1 with a character in
 * lineTypes, and the rows are written to linesSource as colour, equation and type. In the other
 * direction text2list fills the rows from linesSource, and takeit puts the translated equations
 * into linesText for the interpreter. Drawing happens inside the graph's redraw through its
 * interprete callback. Faults found there are posted, so a test must call runPosted before it
 * looks at the messages.
 */
#include "core/expr/evaluator_setup.h"
#include "core/graph/asymptoten.h"
#include "core/model/row_terms.h"
#include "graph/overlay_fixture.h"

#include <gtest/gtest.h>

using namespace lorimund;
using lorimund::testing::CountingPeers;
using lorimund::testing::GraphFixture;
using lorimund::testing::RecordingCanvas;
using lorimund::testing::runPosted;

namespace {

// A graph window of 400 x 400 pixels over -10..10 with the lines window drawing into it.
struct LinesFixture : GraphFixture {
    // Hides the fixture's member of the same name: the lines window talks to these peers, the
    // graph to GraphFixture::peers, which therefore has to be written out in full. Declared before
    // lines because members are built in this order and lines receives it.
    CountingPeers peers;
    Asymptoten lines{model, ev, host, peers};

    LinesFixture()
    {
        // Connects the window to the graph's redraw. Without it draw() would leave the lines out.
        GraphFixture::peers.on.interprete = [this] { lines.interprete(*graph->drawDC(), *graph); };
        // Slot 14 holds the standard colour of new lines. 0x112233 is 1122867 in decimal, the
        // number found in linesSource.
        model.doc.colourTable[14] = 0x112233;
        // Anything posted during set-up runs here, before a test starts to look at messages.
        runPosted();
    }
    // Types an equation into the input line and presses Enter.
    void enter(const QString &text)
    {
        lines.Text4_Change(text);
        lines.Text4_KeyUp(Key::Enter);
    }
    void select(const std::vector<int> &rows)
    {
        // setSelected adds to a multiple selection, so the rows chosen earlier must be cleared
        // first.
        lines.List1.clearSelection();
        for (int r : rows)
            lines.setSelected(r, true);
        // The current row is kept apart from the selection and has to be set as well. With no rows
        // it stays where it was.
        if (!rows.empty())
            lines.setListIndex(rows.front());
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto &item : lines.List1.items)
            out << item.text;
        return out;
    }
    // Sets linesSource and takes it over as the collection does after reading an entry.
    void load(const QString &source)
    {
        model.doc.linesSource = source;
        // Turns the source text into rows with their colours and types; takeit afterwards produces
        // linesText and runs the interpreter.
        lines.text2list();
        lines.takeit();
    }
    std::vector<RecordingCanvas::Op> linesOfColour(std::uint32_t colour)
    {
        // Each drawing starts the recording anew, so the strokes returned belong to the present
        // state and do not add up over several calls.
        draw();
        return rec().strokesOf(colour);
    }
};

struct EntryStep {
    const char *name;
    std::vector<const char *> before; // lines typed first
    std::vector<int> selected;
    const char *typed;
    std::vector<const char *> after;
    int changedRow; // the row that holds the typed line
    // True where the typed line replaces a row, which then keeps its own colour and type. An
    // appended line gets the standard colour and a blank type.
    bool keepsColourAndType;
};

} // namespace

TEST(LinesWindow, EnterAddsOrReplacesInPlace)
{
    // A row is replaced when its equation equals the typed one apart from blanks, or when exactly
    // one row is selected; otherwise the line is appended. Blanks at the ends are dropped, those
    // inside are kept. Upper and lower case differ, so y=X does not replace y=x.
    const EntryStep steps[] = {
        {"plain term gets y=", {}, {}, "2*x+1", {"y=2*x+1"}, 0, false},
        {"equal line without blanks replaces it", {"2*x+1", "x=3"}, {}, " y = 2*x+1 ", {"y = 2*x+1", "x=3"}, 0, true},
        {"one selected line is replaced", {"y=1", "y=2", "y=3"}, {1}, "y=x", {"y=1", "y=x", "y=3"}, 1, true},
        {"two selected: appended", {"y=1", "y=2"}, {0, 1}, "y=x", {"y=1", "y=2", "y=x"}, 2, false},
        {"none selected: appended", {"y=1"}, {}, "x=-2", {"y=1", "x=-2"}, 1, false},
        {"case counts", {"y=x"}, {}, "y=X", {"y=x", "y=X"}, 1, false},
    };
    for (const EntryStep &s : steps) {
        SCOPED_TRACE(s.name);
        LinesFixture f;
        for (const char *t : s.before)
            f.enter(QString::fromUtf8(t));
        // Give every existing line its own colour and type.
        for (int i = 0; i < f.lines.List1.ListCount(); ++i) {
            // Colours and types that differ from row to row and from the standard ones show
            // afterwards whether a row kept its own or was made new: row 1 gets 0x020202 and type
            // 2.
            f.lines.List1.setItemData(i, 0x010101 * (i + 1));
            f.lines.lineTypes[i] = QChar('1' + i);
        }
        f.select(s.selected);
        const int nimmsBefore = f.peers.redraws;
        f.enter(QString::fromUtf8(s.typed));
        QStringList want;
        for (const char *t : s.after)
            want << QString::fromUtf8(t);
        ASSERT_EQ(f.texts(), want);
        // lineTypes holds one character for each row, at the row's index. Every change of the list
        // has to keep the two in step.
        ASSERT_EQ(f.lines.lineTypes.size(), want.size());
        EXPECT_EQ(f.lines.List1.ListIndex, s.changedRow);
        EXPECT_TRUE(f.lines.Text4.isEmpty());
        EXPECT_EQ(f.peers.redraws, nimmsBefore + 1);
        const auto colour = std::uint32_t(f.lines.List1.ItemData(s.changedRow));
        const QChar type = f.lines.lineTypes[s.changedRow];
        if (s.keepsColourAndType) {
            EXPECT_EQ(colour, 0x010101u * std::uint32_t(s.changedRow + 1));
            EXPECT_EQ(type, QChar('1' + s.changedRow));
        } else {
            EXPECT_EQ(colour, 0x112233u);
            EXPECT_EQ(type, QLatin1Char(' '));
        }
    }
}

TEST(LinesWindow, EmptyInputAndOtherKeysChangeNothing)
{
    LinesFixture f;
    // Blanks alone count as no input, so no row with an empty equation arises.
    f.enter(QStringLiteral("   "));
    f.lines.Text4_Change(QStringLiteral("y=x"));
    // The text waits in the input line until Enter; another key leaves the list alone.
    f.lines.Text4_KeyUp(Key::X);
    EXPECT_EQ(f.lines.List1.ListCount(), 0);
    EXPECT_EQ(f.peers.interpreted, 0);
}

TEST(LinesWindow, DeletesEverySelectedLineWithItsType)
{
    LinesFixture f;
    for (const char *t : {"y=1", "y=2", "y=3", "y=4"})
        f.enter(QString::fromLatin1(t));
    // Set after the entries, since entering a line writes its type too. Each digit equals its row
    // index, which shows below which types went.
    f.lines.lineTypes = QStringLiteral("0123");
    f.select({1, 2});
    f.lines.List1_KeyUp(Key::Delete);
    // The selected rows are neighbours: once y=2 is gone, y=3 moves into its place and must still
    // be removed.
    EXPECT_EQ(f.texts(), (QStringList{"y=1", "y=4"}));
    EXPECT_EQ(f.lines.lineTypes, QStringLiteral("03"));
    // An entry is the colour, the equation and the type parted by colons, and entries are parted
    // by CR LF. The first and last lines keep the types 0 and 3 they had before.
    EXPECT_EQ(f.model.doc.linesSource, QStringLiteral("c=1122867:y=1:0\r\nc=1122867:y=4:3"));
    // Nothing selected: nothing happens.
    const int before = f.peers.interpreted;
    f.lines.List1.clearSelection();
    f.lines.Command5_Click();
    EXPECT_EQ(f.lines.List1.ListCount(), 2);
    EXPECT_EQ(f.peers.interpreted, before);
}

TEST(LinesWindow, ListTextRoundTrip)
{
    // The round trip must give back the same text: a line without a type gets no trailing colon, a
    // decimal comma stays a comma, and an empty source stays empty.
    const char *sources[] = {
        "c=255:y=0.5*x+1:1\r\nc=0:x=3",
        "c=16711680:y=a*x",
        "c=0:y=x:5\r\nc=1:y=-x:6\r\nc=2:x=-1,5",
        "",
    };
    for (const char *source : sources) {
        SCOPED_TRACE(source);
        LinesFixture f;
        f.model.doc.linesSource = QString::fromUtf8(source);
        f.lines.text2list();
        // Overwritten so that readlist has to rebuild the text from the rows; otherwise the
        // untouched source would pass the comparison.
        f.model.doc.linesSource = QStringLiteral("garbage");
        f.lines.readlist();
        EXPECT_EQ(f.model.doc.linesSource, QString::fromUtf8(source));
        EXPECT_EQ(f.lines.List2.size(), f.lines.List1.ListCount());
    }
}

TEST(LinesWindow, ReadsColoursAndTypesOfAnEntry)
{
    LinesFixture f;
    // The colour formula 2*128 gives 256, and 1e300 fits no colour. The last entry has an empty
    // equation but still counts as a row.
    f.model.doc.linesSource = QStringLiteral("c=2*128:y=x:\r\ny=2\r\nc=1e300:y=3:4\r\nc=\r\n");
    f.lines.text2list();
    EXPECT_EQ(f.texts(), (QStringList{"y=x", "y=2", "y=3", ""}));
    // A formula is a colour; a line without "c=" or with no usable colour gets the
    // standard colour; a ":" with nothing after it is the default type.
    EXPECT_EQ(f.lines.List1.ItemData(0), 256);
    EXPECT_EQ(f.lines.List1.ItemData(1), 0x112233);
    EXPECT_EQ(f.lines.List1.ItemData(2), 0x112233);
    // A blank stands for the default type. Here just the third line names one, 4, so its character
    // sits at index 2 between blanks.
    EXPECT_EQ(f.lines.lineTypes, QStringLiteral("  4 "));
    // The type boxes of the visible rows show the types.
    EXPECT_TRUE(f.lines.Text1[2].Visible);
    EXPECT_EQ(f.lines.Text1[2].Text, QStringLiteral("4"));
    // A blank type is shown as an empty box, not as a space.
    EXPECT_EQ(f.lines.Text1[0].Text, QString());
    // Four lines fill boxes 0 to 3, and a box without a line is hidden.
    EXPECT_FALSE(f.lines.Text1[4].Visible);
    EXPECT_EQ(f.lines.Command4[0].BackColor, 256u);
}

TEST(LinesWindow, TakeitTranslatesForTheInterpreter)
{
    LinesFixture f;
    // Besides the variable, the decimal comma becomes a point. x0 is a longer name of its own and
    // must not turn into _x0.
    f.load(QStringLiteral("c=255:y=0,5*x+m:1\r\nc=0:x=3*x0"));
    // The left side x= stays, every other stand-alone x is the internal variable.
    EXPECT_EQ(f.model.doc.linesText, QStringLiteral("c=255:y=0.5*_x+m:1\r\nc=0:x=3*x0"));
    EXPECT_EQ(f.peers.interpreted, 1);
    // The names are set after the text was loaded, so usesParamSlot has to compare with the names
    // as they are when it is called.
    f.model.derived.params[26].paramName = QStringLiteral("m");
    f.model.derived.params[27].paramName = QStringLiteral("x0");
    f.model.derived.params[28].paramName = QStringLiteral("t");
    EXPECT_TRUE(f.lines.usesParamSlot(26));
    EXPECT_TRUE(f.lines.usesParamSlot(27));
    EXPECT_FALSE(f.lines.usesParamSlot(28));
    // An index outside the slots is answered with false.
    EXPECT_FALSE(f.lines.usesParamSlot(-1));
    f.load(QString());
    EXPECT_TRUE(f.model.doc.linesText.isEmpty());
    EXPECT_FALSE(f.lines.usesParamSlot(26));
}

TEST(LinesWindow, UsesAParameterThroughACalledFunction)
{
    LinesFixture f;
    f.model.doc.fn[0].def.name = QStringLiteral("f");
    // The line itself names only f. Slot 26 counts as used because the term of f contains k, so a
    // change of k moves the line.
    f.model.derived.fn[0].fTerm = QStringLiteral("k*_x");
    f.model.derived.params[26].paramName = QStringLiteral("k");
    f.load(QStringLiteral("c=0:y=f(1)*x"));
    EXPECT_TRUE(f.lines.usesParamSlot(26));
    // Names are compared whole: ff is not a call of f, so the way to k is gone.
    f.load(QStringLiteral("c=0:y=ff*x"));
    EXPECT_FALSE(f.lines.usesParamSlot(26));
}

TEST(LinesWindow, TypeBoxKeepsOneCharacterFromZeroToSix)
{
    const struct {
        const char *typed;
        // The character stored for the row. A blank, the default type, replaces 7, the two
        // characters of 12 and an empty box; blanks around a digit are dropped, so " 6 " is kept
        // as 6.
        QChar kept;
    } cases[] = {{"3", '3'}, {" 6 ", '6'}, {"7", ' '}, {"12", ' '}, {"", ' '}, {"a", 'a'}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        LinesFixture f;
        f.enter(QStringLiteral("y=1"));
        f.lines.lineTypes = QStringLiteral("1");
        f.lines.Text1_Change(0, QString::fromLatin1(c.typed));
        f.lines.Text1_Commit(0);
        EXPECT_EQ(f.lines.lineTypes, QString(c.kept));
        EXPECT_EQ(f.lines.Text1[0].Text, QString(c.kept).trimmed());
    }
}

TEST(LinesWindow, DefaultTypeRefusesValuesOutsideZeroToSix)
{
    LinesFixture f;
    // One value above the range, one below it and one that cannot be evaluated.
    for (const char *bad : {"7", "-1", "x+"}) {
        f.lines.Text2_Change(QString::fromLatin1(bad));
        f.lines.Text2_Commit();
    }
    ASSERT_EQ(f.host.messages.size(), 3u);
    EXPECT_EQ(f.host.messages[0].text, QStringLiteral("Unerlaubter Wert für die Linienart!"));
    EXPECT_EQ(f.host.messages[0].title, QStringLiteral("Fehler:"));
    EXPECT_EQ(f.host.messages[0].icon, Host::Icon::Critical);
    // The refused entries leave the old value 2 in place.
    EXPECT_EQ(f.model.doc.defaultLineType, 2);
    f.lines.Text2_Change(QStringLiteral("3"));
    f.lines.Text2_Commit();
    EXPECT_EQ(f.model.doc.defaultLineType, 3);
    // Exactly one save and one refresh, both from the accepted 3; the three refused entries caused
    // neither.
    EXPECT_EQ(f.peers.saved, 1);
    EXPECT_EQ(f.peers.refreshes, 1);
}

TEST(LinesWindow, ColourButtonsUseTheChooser)
{
    LinesFixture f;
    f.enter(QStringLiteral("y=1"));
    f.enter(QStringLiteral("y=2"));
    // The answers of the colour chooser in turn: the first click is cancelled, the second returns
    // green, 65280 in decimal.
    f.host.colours = {std::nullopt, 0x00FF00u};
    f.lines.Command4_Click(1); // cancelled
    EXPECT_EQ(f.lines.List1.ItemData(1), 0x112233);
    const int before = f.peers.interpreted;
    f.lines.Command4_Click(1);
    EXPECT_EQ(f.lines.List1.ItemData(1), 0x00FF00);
    EXPECT_EQ(f.lines.Command4[1].BackColor, 0x00FF00u);
    EXPECT_EQ(f.peers.interpreted, before + 1);
    EXPECT_TRUE(f.model.doc.linesSource.contains(QStringLiteral("c=65280:y=2")));
    // The standard colour goes through the colour-slot setter.
    f.host.colours = {0x0000FFu};
    f.lines.Command3_Click();
    ASSERT_EQ(f.peers.colourSlots.size(), 1u);
    // The standard colour is passed on to the peers with its slot number, 14, the slot the fixture
    // filled at the start.
    EXPECT_EQ(f.peers.colourSlots[0], std::make_pair(14, std::uint32_t(0x0000FF)));
}

namespace {
struct ClipCase {
    const char *equation;
    bool drawn;
    // End points in pixels: x goes to (x + 10) * 20 and y to (10 - y) * 20. For y=100*x the view's
    // edges y = -10 and y = 10 are met at x = -0.1 and x = 0.1, which are pixels 198 and 202. The
    // values are not looked at when drawn is false.
    int x1, y1, x2, y2;
};
} // namespace

TEST(LinesDrawing, LinesAreClippedToTheView)
{
    // 400 x 400 pixels over -10..10 in both directions.
    const ClipCase cases[] = {
        {"y=x", true, 0, 400, 400, 0},       {"y=-x", true, 0, 0, 400, 400},
        {"y=100*x", true, 198, 400, 202, 0}, {"y=x+5", true, 0, 300, 300, 0},
        {"y=-x-5", true, 0, 100, 300, 400},  {"y=0.5*x+20", false, 0, 0, 0, 0}, // crosses the top edge left of the view
        {"y=5", true, 0, 100, 400, 100},     {"y=-10", true, 0, 400, 400, 400},
        {"y=50", false, 0, 0, 0, 0},         {"x=3", true, 260, 400, 260, 0},
        {"x=-10", true, 0, 400, 0, 0},       {"x=30", false, 0, 0, 0, 0},
        {"y=x^2/10", true, 0, 0, 400, 0}, // through its values at the edges
    };
    for (const ClipCase &c : cases) {
        SCOPED_TRACE(c.equation);
        LinesFixture f;
        // The equations carry no type of their own, so the default type decides the pen.
        f.model.doc.defaultLineType = 0;
        f.load(QStringLiteral("c=255:") + QString::fromLatin1(c.equation));
        const auto drawn = f.linesOfColour(255);
        // strokesOf returns more than the line segment for one equation, so the segments are
        // picked out by kind before they are counted.
        const auto segs = [&] {
            std::vector<RecordingCanvas::Op> out;
            for (const auto &o : drawn)
                if (o.kind == RecordingCanvas::Kind::Line)
                    out.push_back(o);
            return out;
        }();
        if (!c.drawn) {
            EXPECT_TRUE(segs.empty());
            continue;
        }
        ASSERT_EQ(segs.size(), 1u);
        EXPECT_EQ(segs[0].x, c.x1);
        EXPECT_EQ(segs[0].y, c.y1);
        EXPECT_EQ(segs[0].x2, c.x2);
        EXPECT_EQ(segs[0].y2, c.y2);
        EXPECT_EQ(segs[0].pen.width, 1);
        // Messages are posted, so checking for none means nothing until the posted work has run.
        runPosted();
        EXPECT_TRUE(f.host.messages.empty());
    }
}

TEST(LinesDrawing, EachLineHasItsColourAndType)
{
    LinesFixture f;
    f.model.doc.defaultLineType = 2;
    // 33554432 is 0x2000000, whose low 24 bits are 0. The third line is therefore looked up under
    // colour 0.
    f.load(QStringLiteral("c=255:y=1:1\r\nc=65280:y=2\r\nc=33554432:y=3:5"));
    f.draw();
    const auto red = f.rec().strokesOf(255);
    const auto green = f.rec().strokesOf(65280);
    ASSERT_EQ(red.size(), 2u);
    ASSERT_EQ(green.size(), 2u);
    EXPECT_EQ(red[1].pen.style, PenStyle::Dash);
    EXPECT_EQ(green[1].pen.style, PenStyle::Dot); // the default type
    // Only the low 24 bits are the colour; type 5 draws with the null pen.
    const auto invisible = f.rec().strokesOf(0);
    bool nullPen = false;
    // Other parts of the picture may be drawn in colour 0 as well, so a single stroke with the
    // null pen is enough.
    for (const auto &o : invisible)
        nullPen = nullPen || o.pen.style == PenStyle::Null;
    EXPECT_TRUE(nullPen);
}

TEST(LinesDrawing, HiddenLinesAreKeptButNotDrawn)
{
    LinesFixture f;
    f.load(QStringLiteral("c=255:y=1"));
    // The switch affects drawing alone: the row stays in the list, and showing the lines again
    // needs no new input.
    f.model.doc.linesVisible = false;
    EXPECT_TRUE(f.linesOfColour(255).empty());
    EXPECT_EQ(f.lines.List1.ListCount(), 1);
    f.model.doc.linesVisible = true;
    EXPECT_FALSE(f.linesOfColour(255).empty());
}

TEST(LinesDrawing, SyntaxErrorsAreShownOnceAfterTheRedraw)
{
    LinesFixture f;
    f.load(QStringLiteral("c=255:y=2*x+\r\nc=65280:y=1\r\nc=0:y=(1:5"));
    bool boxDuringRedraw = false;
    // Called by the graph within the redraw, which makes it a probe for a message box that opens
    // too early. Hooked to the graph's peers, not to those of the lines window.
    f.GraphFixture::peers.on.drawpoints = [&] { boxDuringRedraw = boxDuringRedraw || !f.host.messages.empty(); };
    f.draw();
    EXPECT_FALSE(boxDuringRedraw);
    EXPECT_TRUE(f.host.messages.empty());
    // The good line is drawn, the faulty ones are skipped.
    EXPECT_EQ(f.rec().strokesOf(65280).size(), 2u);
    // Five more redraws before the posted work runs must not queue a box each.
    for (int i = 0; i < 5; ++i)
        f.draw();
    runPosted();
    ASSERT_EQ(f.host.messages.size(), 1u);
    const auto &box = f.host.messages[0];
    EXPECT_EQ(box.title, QStringLiteral("Geradenfenster:"));
    EXPECT_EQ(box.icon, Host::Icon::Critical);
    // One line per faulty line, the invisible one included, with the translated equation.
    const QStringList parts = box.text.split(QStringLiteral("\r\n"));
    // The two faulty lines share one box, with a text line for each. The type 5 of the last one
    // hides its stroke but not its fault.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts[0].endsWith(QStringLiteral(": y=2*_x+"))) << parts[0].toStdString();
    EXPECT_TRUE(parts[1].endsWith(QStringLiteral(": y=(1"))) << parts[1].toStdString();
    EXPECT_TRUE(parts[1].startsWith(errorText(f.ev, everr::Brackets))) << parts[1].toStdString();
    // Redraws with the same lines say nothing more; a new fault is shown again.
    f.draw();
    runPosted();
    EXPECT_EQ(f.host.messages.size(), 1u);
    // Loading other text makes the fault a new one, although it is the same kind of error.
    f.load(QStringLiteral("c=0:y=x+"));
    f.draw();
    runPosted();
    EXPECT_EQ(f.host.messages.size(), 2u);
}

TEST(LinesDrawing, ValuesThatFitNoPixelDrawNothingAndAreReportedOncePerView)
{
    LinesFixture f;
    // Four lines without a usable pixel: a value too large for y, a root of a negative number, a
    // value too large for x and a division by zero. The fifth is sound and must still be drawn.
    f.load(QStringLiteral("c=255:y=1e300\r\nc=255:y=sqrt(-1)\r\nc=255:x=1e300\r\nc=255:x=1/0\r\nc=65280:y=1"));
    for (int i = 0; i < 3; ++i)
        f.draw();
    EXPECT_TRUE(f.rec().strokesOf(255).empty());
    EXPECT_EQ(f.rec().strokesOf(65280).size(), 2u);
    runPosted();
    // Three redraws of the same view end in one box that lists the four faults.
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].title, QStringLiteral("Aufgetretene Fehler bei Asymptoten:"));
    EXPECT_EQ(f.host.messages[0].text.split(QStringLiteral("\r\n")).size(), 4);
    EXPECT_TRUE(f.host.messages[0].text.startsWith(QStringLiteral("Überlauf: y=1e300")));
    // Another view reports again.
    f.view(-5, 5, -5, 5);
    f.draw();
    runPosted();
    EXPECT_EQ(f.host.messages.size(), 2u);
}

TEST(LinesDrawing, ALineFollowsItsParameter)
{
    LinesFixture f;
    f.model.derived.params[26].paramHandle = f.ev.evDefineVariable("a");
    // Slope 1 takes the line from the lower left to the upper right: at x = -10 the pixel row is
    // 400, at x = 10 it is 0.
    f.ev.evSetVariable(f.model.derived.params[26].paramHandle, 1);
    f.load(QStringLiteral("c=255:y=a*x"));
    f.draw();
    ASSERT_EQ(f.rec().strokesOf(255).size(), 2u);
    EXPECT_EQ(f.rec().strokesOf(255)[1].y, 400);
    EXPECT_EQ(f.rec().strokesOf(255)[1].y2, 0);
    // A parameter change only redraws: the parsed line reads the new value.
    f.ev.evSetVariable(f.model.derived.params[26].paramHandle, 0);
    f.draw();
    ASSERT_EQ(f.rec().strokesOf(255).size(), 2u);
    // With slope 0 the line lies on y = 0, pixel row 200 at both ends.
    EXPECT_EQ(f.rec().strokesOf(255)[1].y, 200);
    EXPECT_EQ(f.rec().strokesOf(255)[1].y2, 200);
    // A new evaluator (the interpreter ran) is noticed: the line is parsed again.
    resetEvaluatorState(f.ev, f.model);
    // The reset did away with the old variable, so a is defined again and set through the new
    // handle. Slope -1 then swaps the rows to 0 and 400.
    const auto a = f.ev.evDefineVariable("a");
    f.ev.evSetVariable(a, -1);
    f.draw();
    ASSERT_EQ(f.rec().strokesOf(255).size(), 2u);
    EXPECT_EQ(f.rec().strokesOf(255)[1].y, 0);
    EXPECT_EQ(f.rec().strokesOf(255)[1].y2, 400);
    runPosted();
    EXPECT_TRUE(f.host.messages.empty());
}

TEST(LinesWindow, TheListScrollsToTheLineTypedAndTheButtonsFollow)
{
    LinesFixture f;
    // Two more lines than the ten rows shown, so the list has to scroll to reveal the last one.
    for (int i = 0; i < 12; ++i)
        f.enter(QStringLiteral("y=%1").arg(i));
    f.lines.List1.setItemData(11, 0xABCDEF);
    f.lines.lineTypes[11] = QLatin1Char('4');
    // The colour and type were written straight into the data; activate brings the buttons and
    // boxes up to date.
    f.lines.activate();
    // The twelfth line is in the last of the ten rows.
    EXPECT_EQ(f.lines.List1.TopIndex, 2);
    EXPECT_EQ(f.lines.Command4[9].BackColor, 0xABCDEFu);
    EXPECT_EQ(f.lines.Text1[9].Text, QStringLiteral("4"));
    // The colour button and type box of a row act on the line shown there.
    f.host.colours = {0x000080u};
    f.lines.Command4_Click(9);
    EXPECT_EQ(f.lines.List1.ItemData(11), 0x000080);
    f.lines.Text1_Change(0, QStringLiteral("3"));
    f.lines.Text1_Commit(0);
    EXPECT_EQ(f.lines.lineTypes[2], QLatin1Char('3'));
    // Scrolled back up, row 0 is line 0 again; no row beyond the list is shown.
    f.lines.List1_Scroll(0);
    EXPECT_EQ(f.lines.Text1[0].Text, QString());
    // A position past the end is held at 12 - 10 = 2, the last one at which the ten rows are still
    // filled.
    f.lines.List1_Scroll(50);
    EXPECT_EQ(f.lines.List1.TopIndex, 2);
    f.lines.setSelected(0, true);
    f.lines.setSelected(1, true);
    // Removing two of twelve lines leaves ten, which fit without scrolling, so TopIndex must fall
    // back to 0 or the last rows would be empty.
    f.lines.remove();
    EXPECT_EQ(f.lines.List1.TopIndex, 0);
    EXPECT_TRUE(f.lines.Command4[9].Visible);
    EXPECT_EQ(f.lines.Command4[9].BackColor, 0x000080u);
}
