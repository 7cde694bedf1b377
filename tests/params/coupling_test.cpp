/*
 * Checks how parameters are listed, coupled to the mouse and drawn as a family of curves, by
 * driving the windows' handlers directly and reading back the model, the menus and the recorded
 * drawing. Interpreted rows supply the parameter slots. The list window picks a slot, stores its
 * coupling mode or makes it the family parameter, and a redraw then shows the effect. With the
 * coupling switch on, graph positions passed to parkop become parameter values. Drags are redrawn
 * later from the event loop, so those tests have to let it run before they count pictures.
 */
#include "anim_fixture.h"

#include "core/calc/minicalc.h"
#include "core/collection/settings.h"
#include "core/graph/graphform.h"
#include "core/params/coupling.h"
#include "core/params/para.h"
#include "core/params/parameter_list.h"
#include "core/shell/mother.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace lorimund;
using lorimund::testing::AnimFixture;

namespace {

// The angle runs from 0 up to a full turn and does not go negative as atan2 does: (-1,-1) gives
// 5π/4, not -3π/4. The third argument picks the unit, with a half turn being π for 1, 180 for 2
// and 200 for 3. The origin, which has no direction, gives 0.
TEST(PolarAngle, QuadrantsAxesAndAngleUnits)
{
    const double pi = M_PI;
    struct Case {
        double wx, wy;
        double radians;
    };
    const Case cases[] = {
        {1, 0, 0},           {1, 1, pi / 4},      {0, 2, pi / 2},
        {-1, 1, 3 * pi / 4}, {-1, 0, pi},         {-1, -1, 5 * pi / 4},
        {0, -2, 3 * pi / 2}, {1, -1, 7 * pi / 4}, {0, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(polarAngle(c.wx, c.wy, 1, pi), c.radians, 1e-12) << c.wx << "," << c.wy;
        EXPECT_NEAR(polarAngle(c.wx, c.wy, 2, pi), c.radians * 180 / pi, 1e-10) << c.wx << "," << c.wy;
        EXPECT_NEAR(polarAngle(c.wx, c.wy, 3, pi), c.radians * 200 / pi, 1e-10) << c.wx << "," << c.wy;
    }
    // The half turn is held to a much tighter tolerance than in the loop, so the unit conversion
    // may not leave a visible remainder on 180 or 200.
    EXPECT_DOUBLE_EQ(polarAngle(-1, 0, 2, pi), 180);
    EXPECT_DOUBLE_EQ(polarAngle(-1, 0, 3, pi), 200);
}

// Rows with a family parameter a, a parameter b, the curve density and an integral
// function, as the interpreter sets them up.
class ParamListTest : public AnimFixture {
protected:
    // The rows are chosen so that each kind of slot occurs: a and b from f, dichte from g, and the
    // lower limit of the integral from h, which is row 2. The check is an EXPECT because
    // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor.
    ParamListTest()
    {
        app.mainWindow().menu.setChecked(QStringLiteral("mn_autoint"), true);
        EXPECT_TRUE(interpret(
            {QStringLiteral("f(x)=a*x+b"), QStringLiteral("g(x)=dichte*x"), QStringLiteral("h(x)=integral(f(x))")}));
    }
    Parameter &list() { return app.paramList(); }
    ParamCoupling &coupling() { return app.coupling(); }
    // Slots of named parameters are handed out during interpretation, so the tests look them up by
    // name instead of relying on fixed numbers.
    int slotOf(const char *name) { return app.model().findParam(QString::fromLatin1(name)); }
    QStringList comboNames() { return list().Combo1.items; }
};

TEST_F(ParamListTest, ListsEveryParameterInUseAndOffersOnlyFamilyParametersInTheComboBox)
{
    Parameter &l = list();
    ASSERT_TRUE(app.mainWindow().menu.isChecked(QStringLiteral("mn_spal")));
    EXPECT_TRUE(l.window.visible); // the interpreter rebuilt and showed it
    const int a = slotOf("a"), b = slotOf("b"), dichte = slotOf("dichte");
    ASSERT_GE(a, kFirstFamilySlot);
    ASSERT_GE(dichte, kFirstFamilySlot);
    // A lower integral limit sits in the slot with the same number as its row, so h in row 2 owns
    // slot 2.
    const int integralSlot = 2; // the lower limit of h
    ASSERT_EQ(app.model().derived.params[integralSlot].paramName, QStringLiteral("uh"));
    // A handle of 0 or more marks a slot as in use. Without this precondition the missing sample
    // counts in the list below would prove nothing, as they might simply not exist.
    ASSERT_GE(app.model().derived.params[kFirstNodeSlot].paramHandle, 0); // sample counts are in use too

    const QStringList lines = l.List1.items;
    EXPECT_TRUE(lines.contains(QStringLiteral("uh = untere Grenze für Integralfunktion in h")));
    EXPECT_TRUE(lines.contains(QStringLiteral("a")));
    EXPECT_TRUE(lines.contains(QStringLiteral("dichte")));
    for (const QString &line : lines)
        EXPECT_FALSE(line.startsWith(QLatin1String("anz"))) << line.toStdString();
    // The data behind each line is its slot number. Checking the slots as well as the texts
    // catches a sample count that is listed under another caption.
    for (int slot : l.List1.itemData)
        EXPECT_FALSE(slot >= kFirstNodeSlot && slot < kFirstFamilySlot) << slot;
    // Both lists run in parallel: line n of List2 shows the coupling of the parameter in line n of
    // List1, so their lengths must agree.
    EXPECT_EQ(l.List2.items.size(), lines.size());
    for (const QString &coupling : l.List2.items)
        EXPECT_EQ(coupling, QStringLiteral("ohne"));

    // The family choice never offers the density, integral limits or sample counts.
    EXPECT_EQ(comboNames(), (QStringList{QStringLiteral("KEINER"), QStringLiteral("a"), QStringLiteral("b")}));
    // The entry for no family carries -1, the same value familyParam has when no family is chosen;
    // the other entries carry slots.
    EXPECT_EQ(l.Combo1.itemData, (std::vector<int>{-1, a, b}));
    EXPECT_EQ(l.Combo1.ListIndex, 0);
    EXPECT_EQ(l.Label2[0], QStringLiteral("Scharparameter:"));
    EXPECT_EQ(l.Check1Caption, QStringLiteral("Mauskopplung"));
}

TEST_F(ParamListTest, ChoosingAFamilyParameterDrawsItsFamily)
{
    app.model().doc.fn[0].def.familyAllowed = true; // "Als Scharfunktion zulassen"
    const int a = slotOf("a");
    // The canvas keeps collecting operations, so it is emptied before each measured redraw. What
    // is counted next is the size of one picture with a single curve for f.
    canvas.ops.clear();
    app.redraw();
    const std::size_t single = canvas.ops.size();

    list().Combo1_Click(1);
    EXPECT_EQ(app.model().doc.familyParam, a);
    EXPECT_TRUE(app.model().derived.fn[0].usesFamilyParam);
    // Row 1 is g(x)=dichte*x, which does not contain a, so the choice of a must leave it a single
    // curve.
    EXPECT_FALSE(app.model().derived.fn[1].usesFamilyParam);
    // One redraw with the row drawn for a and familyCount further values.
    canvas.ops.clear();
    app.redraw();
    // A lower bound, not an exact count, since other parts of the picture are drawn once. With 400
    // operations in the single picture, more than 400 + 5 * 100 = 900 are required.
    EXPECT_GT(canvas.ops.size(), single + 5 * (single / 4));
    // Drawing the family runs the parameter through other values. If the first value were not
    // restored, each redraw would shift the curves and the parameter window.
    EXPECT_EQ(app.paraWindow(a).wert(), 1); // the base value is back

    // Rebuilt, the list keeps the choice; "KEINER" ends it.
    list().refpar();
    EXPECT_EQ(list().Combo1.ListIndex, 1);
    list().Combo1_Click(0);
    EXPECT_EQ(app.model().doc.familyParam, -1);
    EXPECT_FALSE(app.model().derived.fn[0].usesFamilyParam);
}

// The coupling is a number in the parameter window: -1 for none, 0 for x, 1 for y and 2 for the
// angle. Double clicks step through these in a ring, while the popup sets one directly, and List2
// has to show the same state after either.
TEST_F(ParamListTest, CouplingCyclesByDoubleClickAndByThePopup)
{
    Parameter &l = list();
    const int line = int(l.List1.items.indexOf(QStringLiteral("a")));
    const int a = slotOf("a");
    // The double-click handler takes no line, so it works on the selection made here. The click
    // also moves the second list to the same line.
    l.List1_Click(line);
    EXPECT_EQ(app.model().session.selectedParam, a);
    EXPECT_EQ(l.List2.ListIndex, line);

    const char *cycle[] = {"X-Koordinate", "Y-Koordinate", "Winkel", "ohne"};
    for (const char *text : cycle) {
        l.List2_DblClick();
        EXPECT_EQ(l.List2.items[line], QString::fromLatin1(text));
    }
    EXPECT_EQ(app.paraWindow(a).mk(), -1);

    // The popup is announced by a signal after its items are set up, so the test can read the
    // items and run their actions without a real menu on screen.
    QSignalSpy shown(&app.mainWindow(), &mother::pop2Requested);
    l.List_RightButton(line);
    ASSERT_EQ(shown.count(), 1);
    MenuTree &pop = app.mainWindow().pop2Menu;
    EXPECT_TRUE(pop.find(QStringLiteral("mp2(6)"))->visible);
    EXPECT_FALSE(pop.isChecked(QStringLiteral("mp2(1)")));
    pop.find(QStringLiteral("mp2(1)"))->action();
    EXPECT_EQ(app.paraWindow(a).mk(), 1);
    EXPECT_EQ(l.List2.items[line], QStringLiteral("Y-Koordinate"));
    // Chosen twice, the coupling is undone.
    l.List_RightButton(line);
    EXPECT_TRUE(pop.isChecked(QStringLiteral("mp2(1)")));
    pop.find(QStringLiteral("mp2(1)"))->action();
    EXPECT_EQ(app.paraWindow(a).mk(), -1);

    // "Als Scharparameter festlegen" toggles the family parameter.
    l.List_RightButton(line);
    pop.find(QStringLiteral("mp2(6)"))->action();
    EXPECT_EQ(app.model().doc.familyParam, a);
    EXPECT_EQ(l.Combo1.items[l.Combo1.ListIndex], QStringLiteral("a"));
    l.List_RightButton(line);
    EXPECT_TRUE(pop.isChecked(QStringLiteral("mp2(6)")));
    pop.find(QStringLiteral("mp2(6)"))->action();
    EXPECT_EQ(app.model().doc.familyParam, -1);

    // No family item for the integral limit or the density.
    for (const QString &name :
         {QStringLiteral("uh = untere Grenze für Integralfunktion in h"), QStringLiteral("dichte")}) {
        // The line of an integral limit carries a descriptive text instead of the bare name uh, so
        // it has to be searched by that full text.
        l.List_RightButton(int(l.List1.items.indexOf(name)));
        EXPECT_FALSE(pop.find(QStringLiteral("mp2(6)"))->visible) << name.toStdString();
        EXPECT_FALSE(pop.find(QStringLiteral("mp2(5)"))->visible);
    }

    // "alle zurücksetzen" uncouples every listed parameter.
    app.paraWindow(a).setMk(0);
    // Slot 2 is the lower limit of h, whose coupling is kept in the row's integralFlag. Resetting
    // must reach that field too, which is checked separately below.
    app.paraWindow(2).setMk(2);
    // The couplings were set on the windows directly, so the list is rebuilt before the popup
    // works on it.
    l.refpar();
    l.List_RightButton(line);
    pop.find(QStringLiteral("mp2(4)"))->action();
    EXPECT_EQ(app.paraWindow(a).mk(), -1);
    EXPECT_EQ(app.paraWindow(2).mk(), -1);
    EXPECT_EQ(app.model().doc.fn[2].def.integralFlag, -1);
    for (const QString &text : l.List2.items)
        EXPECT_EQ(text, QStringLiteral("ohne"));
}

// With -1 as the selected line and slot, the handlers have nothing to index by. They must return
// without a popup and without changing a coupling.
TEST_F(ParamListTest, NothingHappensWithoutASelection)
{
    QSignalSpy shown(&app.mainWindow(), &mother::pop2Requested);
    // The selection is held twice, as a slot in the session and as a line in the list, so both are
    // cleared.
    app.model().session.selectedParam = -1;
    list().List1.ListIndex = -1;
    list().List_RightButton(-1);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(list().getclick(), -1);
    list().List1_DblClick();
    list().List2_DblClick();
    for (int slot : list().List1.itemData)
        EXPECT_EQ(app.paraWindow(slot).mk(), -1);
}

TEST_F(ParamListTest, ShowAllAndDoubleClickToggleTheWindows)
{
    Parameter &l = list();
    for (int slot : l.List1.itemData)
        app.paraWindow(slot).hide();
    // The windows were hidden behind the list's back; schalt() brings the button caption in line
    // with what is visible, and the caption tells what the next click will do.
    l.schalt();
    EXPECT_EQ(l.Command1, QStringLiteral("&Alle anzeigen"));
    l.Command1_Click();
    for (int slot : l.List1.itemData)
        EXPECT_TRUE(app.paraWindow(slot).window.visible) << slot;
    EXPECT_EQ(l.Command1, QStringLiteral("&Keinen anzeigen"));
    l.Command1_Click();
    for (int slot : l.List1.itemData)
        EXPECT_FALSE(app.paraWindow(slot).window.visible) << slot;

    const int line = int(l.List1.items.indexOf(QStringLiteral("b")));
    // A single click comes first because the double click toggles the window of the selected
    // parameter.
    l.List1_Click(line);
    l.List1_DblClick();
    EXPECT_TRUE(app.paraWindow(slotOf("b")).window.visible);
    l.List1_DblClick();
    EXPECT_FALSE(app.paraWindow(slotOf("b")).window.visible);
}

// The switch is shown in three places, the main menu, the graph popup and the list's check box,
// and takes effect through the session's mouse mode. Whichever of them is used, the others must
// follow: 64 stands for coupling and 4 for moving the view.
TEST_F(ParamListTest, CouplingSwitchAndItsMenus)
{
    MenuTree &menu = app.mainWindow().menu;
    MenuTree &popup = app.mainWindow().popupMenu;
    EXPECT_EQ(app.model().session.mouseMode, 4);
    menu.find(QStringLiteral("mnka"))->action();
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mnka")));
    EXPECT_TRUE(popup.isChecked(QStringLiteral("mnga")));
    EXPECT_TRUE(list().Check1);
    EXPECT_EQ(app.model().session.mouseMode, 64);

    // Unchecked in the graph popup, the left button moves the view again.
    popup.find(QStringLiteral("mnga"))->action();
    EXPECT_FALSE(popup.isChecked(QStringLiteral("mnga")));
    EXPECT_FALSE(list().Check1);
    EXPECT_TRUE(popup.isChecked(QStringLiteral("mng_move")));
    EXPECT_EQ(app.model().session.mouseMode, 4);

    list().Check1_Click(true);
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mnka")));
    // Tests bit 64 by itself, so other bits of the mode may be set beside it.
    EXPECT_EQ(app.model().session.mouseMode & 64, 64);
    // Setting the check box from code must leave the busy marker at 0, as a remaining value would
    // keep later updates held back.
    EXPECT_EQ(app.model().session.busy, 0);
    list().Check1_Click(false);
    EXPECT_EQ(app.model().session.mouseMode, 4);

    // The coupling menus need a row in the term editor.
    EXPECT_TRUE(menu.find(QStringLiteral("mnk1"))->enabled);
    ASSERT_TRUE(interpret({}));
    EXPECT_FALSE(menu.find(QStringLiteral("mnk1"))->enabled);
    EXPECT_FALSE(popup.find(QStringLiteral("mnga"))->enabled);
    EXPECT_FALSE(popup.find(QStringLiteral("mngc"))->enabled);
}

class ParkopTest : public ParamListTest {
protected:
    ParkopTest()
    {
        // The first argument is the coupling switch, as the last test of this class shows by
        // passing false. The narrow range -2..2 for a lets a drag go past the bounds.
        app.coupling().mgk(true, false, false);
        app.paraWindow(slotOf("a")).setparb(-2, 2);
    }
    // The surface point of a world point.
    double px(double wx) { return (wx - app.model().doc.xMin) * app.graph().xmu; }
    // Surface y runs downwards while world y runs upwards, so the distance from yMin is taken off
    // the picture height: wy = yMin lands on the bottom edge.
    double py(double wy) { return app.graph().picHeight - (wy - app.model().doc.yMin) * app.graph().ymu; }
};

// The last argument of parkop tells a drag (-1) from a click (0). During a drag values and text
// change at once, while the slider stays and the redraw is put off; a click updates the slider and
// redraws before it returns.
TEST_F(ParkopTest, ADragSetsTheValuesBeyondTheBoundsAndRedrawsOncePerFrame)
{
    para &a = app.paraWindow(slotOf("a"));
    para &b = app.paraWindow(slotOf("b"));
    a.setMk(0);
    b.setMk(1);
    a.setpar(1);
    // With a = 1 on -2..2 the slider stands at (1 + 2) * 1000 / 4 = 750.
    const int slider = a.HScroll1.Value;
    minicalc &calc = app.calculator();
    calc.Text1_Change(QStringLiteral("a*b"));
    calc.docalc();
    QSignalSpy drawn(&app.graph(), &graphform::imageChanged);
    for (double x : {3.0, 4.5, 6.0})
        app.graph().parkop(px(x), py(-x), -1);
    EXPECT_NEAR(a.wert(), 6, 1e-9); // beyond the upper bound 2
    EXPECT_NEAR(b.wert(), -6, 1e-9);
    // The points lie on y = -x, so a = 6 and b = -6, and f(1) = a + b = 0. This goes through the
    // evaluator and shows that the functions already use the dragged values.
    EXPECT_NEAR(seen("f(1)"), 0, 1e-9);
    EXPECT_EQ(a.HScroll1.Value, slider); // the slider stays during the drag
    EXPECT_EQ(a.Text3.Text, QStringLiteral("6"));
    EXPECT_EQ(drawn.count(), 0);
    // The drag's redraw comes with the next frame (the limit only catches a lost one);
    // a few frames more bring no second one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn.count() > 0; }, 30000));
    // Waiting several frames after the first picture gives a surplus redraw time to arrive, which
    // an immediate count would miss.
    QTest::qWait(3 * ParamCoupling::kFrameMs);
    EXPECT_EQ(drawn.count(), 1);
    EXPECT_EQ(calc.Label1, QStringLiteral("-36")) << "the calculator follows the drag with the picture";

    // A click moves the slider too, with one redraw.
    drawn.clear();
    app.graph().parkop(px(1), py(0.5), 0);
    EXPECT_NEAR(a.wert(), 1, 1e-9);
    EXPECT_EQ(a.HScroll1.Value, 750);
    EXPECT_EQ(drawn.count(), 1);
}

// The point (-1, 0) lies half a turn round, so one position gives π, 180 or 200 depending on the
// angle mode set before the move.
TEST_F(ParkopTest, AngleCouplingInEveryAngleMode)
{
    para &a = app.paraWindow(slotOf("a"));
    a.setMk(2);
    struct Case {
        int mode;
        double expected;
    };
    for (const Case c : {Case{1, M_PI}, Case{2, 180}, Case{3, 200}}) {
        app.mainWindow().winkelmas(c.mode);
        app.graph().parkop(px(-1), py(0), -1);
        EXPECT_NEAR(a.wert(), c.expected, 1e-6) << c.mode;
    }
}

// Both conditions are tested apart: first the switch is on but a has no coupling, then a is
// coupled but the switch is off.
TEST_F(ParkopTest, NothingFollowsWithoutTheCouplingSwitchOrACoupledParameter)
{
    para &a = app.paraWindow(slotOf("a"));
    a.setpar(1);
    app.graph().parkop(px(5), py(5), 0); // nothing coupled
    EXPECT_EQ(a.wert(), 1);
    a.setMk(0);
    app.coupling().mgk(false, true, false);
    app.graph().parkop(px(5), py(5), 0);
    EXPECT_EQ(a.wert(), 1);
}

} // namespace

namespace {
// Builds on the plain fixture, as the family tests need their own rows and start from an empty
// term editor.
class FamilyFieldsTest : public lorimund::testing::AnimFixture {
protected:
    Parameter &list() { return app.paramList(); }
    int comboIndexOf(const char *name) { return int(list().Combo1.items.indexOf(QLatin1String(name))); }
    // The strokes of row 0's colour in one redraw: one per family member.
    int membersDrawn()
    {
        canvas.ops.clear();
        app.redraw();
        // The top byte is masked off so that the table entry compares equal to the 24-bit colour
        // recorded with each drawing operation.
        const std::uint32_t colour = app.model().doc.colourTable[0] & 0xFFFFFF;
        // A stroke begins with one move, so counting the moves in the row's colour counts the
        // curves. This works here because f(x)=a*x is a line without gaps.
        int moves = 0;
        for (const auto &o : canvas.ops)
            moves += o.kind == lorimund::testing::RecordingCanvas::Kind::Move && o.colour == colour;
        return moves;
    }
    QString iniText()
    {
        QFile file(app.settings().iniPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
};
} // namespace

// The family set up in the parameter list: choosing a parameter that one row uses
// admits that row, "von", "Anzahl" and "Schritt" write the parameter's value and the
// settings (into the settings file), "bis" follows, the family is drawn from them,
// the centring button centres it on 0, and a value beyond the limits is not taken.
TEST_F(FamilyFieldsTest, FieldsWriteTheSettingsAndTheFamilyIsDrawnFromThem)
{
    ASSERT_TRUE(interpret({QStringLiteral("f(x)=a*x"), QStringLiteral("g(x)=b*x^2"), QStringLiteral("k(x)=b+1")}));
    Parameter &l = list();
    const int a = app.model().findParam(QStringLiteral("a"));
    l.Combo1_Click(comboIndexOf("b"));
    EXPECT_FALSE(app.model().doc.fn[1].def.familyAllowed) << "b is used by two rows: none is chosen for it";
    EXPECT_FALSE(app.model().doc.fn[2].def.familyAllowed);
    EXPECT_FALSE(app.model().doc.fn[0].def.familyAllowed);
    l.Combo1_Click(comboIndexOf("a"));
    EXPECT_EQ(app.model().doc.familyParam, a);
    EXPECT_TRUE(app.model().doc.fn[0].def.familyAllowed) << "the one row that uses a";
    EXPECT_TRUE(l.familyEnabled);

    const QString before = iniText();
    l.setFamilyField(0, QStringLiteral("-2"));
    // The fields take formulas and a decimal comma; the text is replaced by the result, so 2*2
    // becomes 4.
    l.setFamilyField(1, QStringLiteral("2*2"));
    l.setFamilyField(2, QStringLiteral("0,5"));
    EXPECT_EQ(app.paraWindow(a).wert(), -2);
    EXPECT_EQ(app.model().doc.settings.familyCount, 4);
    EXPECT_EQ(app.model().doc.settings.familyStep, 0.5);
    EXPECT_EQ(l.familyText, (std::array<QString, 3>{QStringLiteral("-2"), QStringLiteral("4"), QStringLiteral("0,5")}));
    // The last value is start + count * step, here -2 + 4 * 0,5 = 0. The count leaves out the
    // first member, which is why five curves are drawn below.
    EXPECT_EQ(l.familyTo, QStringLiteral("0"));
    EXPECT_NE(iniText(), before) << "count and step reach the settings file";
    EXPECT_EQ(membersDrawn(), 5);

    // The span 4 * 0,5 = 2 is laid evenly around 0, so the start moves to -1 and the end to 1;
    // count and step stay.
    l.centreFamily();
    EXPECT_EQ(app.paraWindow(a).wert(), -1);
    EXPECT_EQ(l.familyTo, QStringLiteral("1"));

    // The slider moves the first member: "von" and "bis" follow it.
    app.paraWindow(a).setpar(1.5);
    EXPECT_EQ(l.familyText[0], QStringLiteral("1,5"));
    EXPECT_EQ(l.familyTo, QStringLiteral("3,5"));
    l.centreFamily();

    // Fields are 0 for the start, 1 for the count and 2 for the step. A count of 22 or -1, a step
    // that is zero or negative, and an incomplete formula each give a message and leave the three
    // stored values alone.
    const struct {
        int field;
        const char *text;
    } refused[] = {{1, "22"}, {1, "-1"}, {2, "0"}, {2, "-0,5"}, {0, "x+"}};
    for (const auto &r : refused) {
        l.setFamilyField(r.field, QLatin1String(r.text));
        EXPECT_FALSE(l.familyMessage.isEmpty()) << r.text;
        EXPECT_EQ(app.model().doc.settings.familyCount, 4) << r.text;
        EXPECT_EQ(app.model().doc.settings.familyStep, 0.5) << r.text;
        EXPECT_EQ(app.paraWindow(a).wert(), -1) << r.text;
    }
    EXPECT_EQ(membersDrawn(), 5);
}
