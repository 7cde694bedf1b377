// What the term editor applies and clears, and what the graph then draws from: clearing
// in either view, the pens and colour fields after a reset, commands on either row of a
// curve, Shift+Enter without room, switching the view and Esc after an apply.

#include "terms/terms_fixture.h"

#include "core/params/para.h"
#include "core/shell/mother.h"

#include <Qt>

#include <cmath>

using namespace lorimund;
using lorimund::testing::TermsFixture;

namespace {
constexpr int kShift = termform::ShiftMask;

// Starts a menu command through the action stored at its item. The ASSERT macros return only from
// this helper, so after an unknown name the calling test still goes on to its next line.
void run(mother &main, MenuTree &tree, const char *name)
{
    MenuItem *item = tree.find(QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(item->action) << name;
    item->action();
    (void)main;
}
} // namespace

TEST_F(TermsFixture, ClearingAllRowsClearsWhatIsDrawnInEitherView)
{
    for (const bool intervalsView : {false, true}) {
        SCOPED_TRACE(intervalsView ? "intervals view" : "terms view");
        typeRows({QStringLiteral("x"), QStringLiteral("x+1")});
        ASSERT_FALSE(model().derived.fn[0].fTerm.isEmpty());
        // Shift+Page Up leaves the terms view, so the second pass clears while the rows show
        // interval texts instead of formulas.
        if (intervalsView)
            editor().fnam_KeyUp(0, Key::PageUp, kShift);
        ASSERT_EQ(editor().viewState, intervalsView ? 1 : 0);
        run(app->mainWindow(), app->mainWindow().menu, "mn_allclr");
        for (int i = 0; i < kRowCount; ++i)
            EXPECT_TRUE(model().derived.fn[std::size_t(i)].fTerm.isEmpty()) << "row " << i;
        EXPECT_EQ(editor().Label9, QStringLiteral("Ok."));
        editor().switchView(0);
    }
}

TEST_F(TermsFixture, PensAndColourFieldsFollowClearAndDefaults)
{
    typeRows({QStringLiteral("x")});
    // Popup commands work on the current row, so it has to be set before run; the number in
    // mnp151(6) is the width that row 0 gets.
    model().session.currentRow = 0;
    run(app->mainWindow(), app->mainWindow().popupMenu, "mnp151(6)");
    ASSERT_EQ(model().cache.penWidthCache[0], 6);
    run(app->mainWindow(), app->mainWindow().menu, "mn_allclr");
    typeRows({QStringLiteral("x")});
    EXPECT_EQ(model().cache.penWidthCache[0], 0) << "the new graph is drawn with the reset width";

    // The answer must be queued before showcd asks the host for a colour; row 0 is still the
    // current row, so its field takes it.
    host.colours.push_back(rgb(10, 20, 30));
    editor().showcd();
    ASSERT_EQ(editor().fcolBackColor[0], rgb(10, 20, 30));
    run(app->mainWindow(), app->mainWindow().menu, "mn_optdef");
    EXPECT_EQ(model().doc.colourTable[0], model().doc.defaultColours[0]);
    EXPECT_EQ(editor().fcolBackColor[0], model().doc.defaultColours[0]) << "the colour field shows the graph's colour";
    run(app->mainWindow(), app->mainWindow().menu, "mn_allclr");
    EXPECT_EQ(editor().fcolBackColor[0], model().doc.defaultColours[0]);
}

TEST_F(TermsFixture, CommandsOnEitherRowOfACurveActOnTheCurve)
{
    // The y-part above its x-part, and the other way round.
    for (const bool yFirst : {true, false}) {
        SCOPED_TRACE(yFirst ? "y-row above" : "x-row above");
        const QString x = QStringLiteral("x1(t) = 4*cos(t)");
        const QString y = QStringLiteral("y1(t) = 4*sin(t)");
        // The two plain functions fill rows 0 and 1, so the curve stands in rows 2 and 3: with
        // yFirst the y-part is row 2 and the x-part row 3, otherwise the reverse.
        typeRows({QStringLiteral("f(x) = x"), QStringLiteral("g(x) = 2"), yFirst ? y : x, yFirst ? x : y});
        const int yRow = yFirst ? 2 : 3;
        const int xRow = yFirst ? 3 : 2;
        ASSERT_TRUE(model().doc.fn[std::size_t(xRow)].def.isXPartOf(yRow));
        // A right click on the y-row makes the x-row current, so that the popup command below
        // changes the visible flag of the x-part.
        editor().fcol_MouseDown(yRow, termform::RightButton);
        EXPECT_EQ(model().session.currentRow, xRow);
        run(app->mainWindow(), app->mainWindow().popupMenu, "mnp(11)"); // verbergen
        EXPECT_FALSE(model().doc.fn[std::size_t(xRow)].appearance.visible);
        editor().swvis(xRow);
    }
}

TEST_F(TermsFixture, ShiftEnterAppliesWhenNoRowCanBeAdded)
{
    QStringList rows;
    for (int i = 0; i < kRowCount; ++i)
        rows << QStringLiteral("x+%1").arg(i);
    typeRows(rows);
    ASSERT_EQ(model().doc.rowCount, kRowCount);
    // Row 12 has no row below it and row 4 has eight; in neither case may the refused insertion
    // swallow the edit.
    for (const int row : {kRowCount - 1, 4}) {
        SCOPED_TRACE(row);
        editor().fnam_GotFocus(row);
        editor().fnam_Change(row, QStringLiteral("x^3"));
        editor().fnam_KeyUp(row, Key::Enter, kShift);
        EXPECT_EQ(model().doc.rowCount, kRowCount);
        EXPECT_EQ(model().doc.fn[std::size_t(row)].def.term, QStringLiteral("x^3"));
    }
}

TEST_F(TermsFixture, SwitchingTheViewAppliesTheEditFirst)
{
    typeRows({QStringLiteral("f(x) = x"), QStringLiteral("g(x) = 3")});
    editor().fnam_GotFocus(1);
    editor().fnam_Change(1, QStringLiteral("g(x) = 5"));
    // Row 1 still holds an unapplied edit here. The switch puts interval texts into the rows, so
    // without applying first the 5 would be lost.
    editor().btback_Click();
    ASSERT_EQ(editor().viewState, 1);
    EXPECT_EQ(model().doc.fn[1].def.term, QStringLiteral("5"));
    editor().btback_Click();
    EXPECT_EQ(editor().fnam[1], QStringLiteral("g(x) = 5"));

    // The same with Shift+Page Up, and back from the intervals view with its edit.
    editor().fnam_Change(1, QStringLiteral("g(x) = 7"));
    editor().fnam_KeyUp(1, Key::PageUp, kShift);
    EXPECT_EQ(model().doc.fn[1].def.term, QStringLiteral("7"));
    // The rows hold interval texts now, so this edits the bounds of g; the next Shift+Page Up
    // reads them and goes back to the terms.
    editor().fnam_Change(1, QStringLiteral("g: ] 0 ; 4 ["));
    editor().fnam_KeyUp(1, Key::PageUp, kShift);
    EXPECT_EQ(editor().viewState, 0);
    EXPECT_EQ(model().doc.fn[1].sampling.upperBound, QStringLiteral("4"));
}

TEST_F(TermsFixture, EscRestoresTheLastAppliedText)
{
    typeRows({QStringLiteral("f(x) = x")});
    editor().fnam_GotFocus(0);
    editor().fnam_Change(0, QStringLiteral("f(x)=x^3"));
    // Enter applies the row and makes its rewritten form, f(x) = x^3 with spaces, the text that
    // Esc returns to, in place of the one from the focus.
    editor().fnam_KeyUp(0, Key::Enter, 0);
    editor().fnam_Change(0, QStringLiteral("f(x) = x^3+1"));
    editor().fnam_KeyUp(0, Key::Escape, 0);
    EXPECT_EQ(editor().fnam[0], QStringLiteral("f(x) = x^3")) << "the text that is drawn";

    // Clearing has to empty the saved text as well as the row, otherwise Esc would put f(x) = x^3
    // back.
    run(app->mainWindow(), app->mainWindow().menu, "mn_allclr");
    editor().fnam_KeyUp(0, Key::Escape, 0);
    EXPECT_EQ(editor().fnam[0], QString()) << "the deleted formula does not come back";
}

// The integral of a curve's y-part: its lower-limit window offers the curve's own
// parameter range, which stands in the x-part's row.
TEST_F(TermsFixture, LowerLimitOfACurvesIntegralLiesInTheCurvesRange)
{
    // Row 2 is the y-part and an integral of f, so its lower limit sits in parameter slot 2, while
    // the range of t is typed in row 1.
    typeRows({QStringLiteral("f(x) = cos(x)"), QStringLiteral("x1(t) = t"), QStringLiteral("y1(t) = F(t)")});
    ASSERT_TRUE(model().derived.fn[2].isIntegral());
    editor().switchView(1);
    editor().fnam_Change(1, QStringLiteral("Param. für x1: ] 0 ; 2*pi ["));
    editor().fnam_KeyUp(1, Key::Enter, 0);
    ASSERT_EQ(model().doc.fn[1].sampling.upperBound, QStringLiteral("2*pi"));
    intervals().checkdef2(1); // as drawing the curve does
    const double twoPi = 2 * std::acos(-1.0);
    para &limit = app->paraWindow(2);
    EXPECT_EQ(model().doc.params[2].paramMin, 0);
    EXPECT_DOUBLE_EQ(model().doc.params[2].paramMax, twoPi);
    // 8 lies above 2*pi, about 6.28, so the window falls back to 6.28 and hands that value to
    // integralFrom of the y-row.
    limit.setpar(8);
    EXPECT_DOUBLE_EQ(limit.wert(), twoPi) << "a limit beyond the curve's range is taken back into it";
    EXPECT_DOUBLE_EQ(model().doc.fn[2].def.integralFrom, twoPi);
}

// Going to another window applies a row only when it was edited since the last apply,
// so clicking about, or a message box of the apply, never starts it again.
TEST_F(TermsFixture, LeavingTheEditorAppliesOnlyAnEdit)
{
    QStringList names;
    // 36 different names are more than the parameter table can take, so applying this row raises a
    // message box; the message count below thus tells whether an apply ran.
    for (int i = 1; i <= 36; ++i)
        names << QStringLiteral("p%1").arg(i);
    typeRows({QStringLiteral("f(x) = ") + names.join(QLatin1Char('+'))});
    editor().fnam_GotFocus(0);
    ASSERT_EQ(host.messages.size(), 1u);
    editor().Form_Deactivate();
    EXPECT_EQ(host.messages.size(), 1u) << "nothing typed: nothing applied";

    typeRows({QStringLiteral("g(x) = 3")});
    editor().fnam_GotFocus(0);
    editor().fnam_Change(0, QStringLiteral("g(x) = 5"));
    editor().Form_Deactivate();
    EXPECT_EQ(model().doc.fn[0].def.term, QStringLiteral("5"));
}
