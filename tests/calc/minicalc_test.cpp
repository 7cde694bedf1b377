/*
 * Drives the small calculator through its event methods, without real widgets: text goes in
 * through the Change methods, Enter, LostFocus or a button triggers the work, and the result is
 * read from Label1. The number of decimals lives in the document, so the tests set or check it
 * there as well as in the Text2 box. Further tests cover refused input, recomputation after
 * parameter or formula changes, and closing and clearing the window.
 */
#include "core/calc/minicalc.h"
#include "core/params/para.h"
#include "terms/terms_fixture.h"

#include <gtest/gtest.h>

namespace lorimund::testing {
namespace {

using CalcTest = TermsFixture;

struct CalcCase {
    const char *formula;
    int decimals;
    const char *shown;
};

// One calculator serves all rows, so a result may not depend on the formula before it. With 22
// decimals 1/3 still shows just 15 digits.
TEST_F(CalcTest, ShowsTheRoundedValueOrTheError)
{
    // German locale (set by the fixture): the decimal comma of the result becomes a point.
    const CalcCase cases[] = {
        {"1,5*2", 3, "3"},
        {"2/3", 3, "0.667"},
        {"-2/3", 2, "-0.67"},
        {"0.5", 0, "0"}, // halves go to the even neighbour
        {"1.5", 0, "2"},
        {"2,5", 0, "2"},
        {"1/3", 22, "0.333333333333333"},
        {"1e300", 22, "1E+300"}, // too large to scale: shown unrounded, not left out
        {"2*pi", 4, "6.2832"},
        {"2pi", 4, "6.2832"}, // school notation: the product sign left out
        {"3(1+2)(2-1)", 3, "9"},
        {"wurzel(16)", 3, "4"},
        {"wenn(1<2; 7; 8)", 3, "7"},
        {"unbekannt", 3, "Error: Syntax"},
        {"1/0", 3, "Error: Division durch 0"},
        {"(1+2", 3, "Error: Fehlerhafte Klammersetzung"},
        {"", 3, ""},
        {"   ", 3, ""},
    };
    minicalc &calc = app->calculator();
    for (const auto &c : cases) {
        model().doc.calcDecimals = std::int16_t(c.decimals);
        // A leftover text makes sure that the result really gets written: a label that stayed
        // untouched would still read "alt".
        calc.Label1 = QStringLiteral("alt");
        calc.Text1_Change(QString::fromUtf8(c.formula));
        calc.Text1_Enter();
        EXPECT_EQ(calc.Label1, QString::fromUtf8(c.shown)) << c.formula << " with " << c.decimals;
    }
}

TEST_F(CalcTest, AnErrorDoesNotStickToTheNextFormula)
{
    minicalc &calc = app->calculator();
    calc.Text1_Change(QStringLiteral("1/0"));
    calc.docalc();
    calc.Text1_Change(QStringLiteral("6*7"));
    calc.docalc();
    EXPECT_EQ(calc.Label1, QStringLiteral("42"));
}

struct DecimalsCase {
    const char *typed;
    bool accepted;
    int decimals; // in effect afterwards
};

// The box takes a formula as well as a number: "1+1" gives 2, and "2,4" is brought to the whole
// number 2. 23 and -1 lie just outside the range.
TEST_F(CalcTest, TakesZeroToTwentyTwoDecimalsAndRefusesOthers)
{
    const DecimalsCase cases[] = {
        {"22", true, 22}, {"0", true, 0},   {"2,4", true, 2},   {"1+1", true, 2},
        {"23", false, 3}, {"-1", false, 3}, {"abc(", false, 3}, {"1e400", false, 3},
    };
    minicalc &calc = app->calculator();
    for (const auto &c : cases) {
        // Starting from 3 shows that a refusal keeps the old value.
        model().doc.calcDecimals = 3;
        // Emptied per row, so that the count below belongs to this input alone.
        host.messages.clear();
        calc.Text1_Change(QStringLiteral("2/3"));
        calc.Text2_Change(QString::fromUtf8(c.typed));
        calc.Text2_Enter();
        EXPECT_EQ(model().doc.calcDecimals, c.decimals) << c.typed;
        // The box is rewritten with the number in effect: "2,4" turns into "2", and a refused "23"
        // goes back to "3".
        EXPECT_EQ(calc.Text2, QString::number(c.decimals)) << c.typed;
        // The result follows at once, refused or not.
        EXPECT_EQ(calc.Label1, minicalc::resultText(2.0 / 3.0, c.decimals)) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(host.messages.empty()) << c.typed;
        } else {
            // Must stop the test on a wrong count, since the next lines access the first message.
            ASSERT_EQ(host.messages.size(), 1u) << c.typed;
            EXPECT_EQ(host.messages[0].text, QStringLiteral("Ungültige Stellenzahl!"));
            EXPECT_EQ(host.messages[0].title, QStringLiteral("Stellen nach dem Komma:"));
            EXPECT_EQ(host.messages[0].icon, Host::Icon::Critical);
        }
    }
}

// Enter refuses 30 with one message, and the loss of focus that follows must not add a second.
// Newly typed text counts again: leaving the box with 1 takes it over without Enter.
TEST_F(CalcTest, LeavingTheDecimalsBoxAfterARefusalAsksNoMore)
{
    minicalc &calc = app->calculator();
    calc.Text2_Change(QStringLiteral("30"));
    calc.Text2_Enter();
    calc.Text2_LostFocus(); // the message box took the focus
    EXPECT_EQ(host.messages.size(), 1u);
    calc.Text2_Change(QStringLiteral("1"));
    calc.Text2_LostFocus();
    EXPECT_EQ(model().doc.calcDecimals, 1);
}

TEST_F(CalcTest, FollowsTheParametersAndEveryInterpreterRun)
{
    minicalc &calc = app->calculator();
    typeRows({QStringLiteral("f(x) = a*x")});
    const int slot = model().findParam(QStringLiteral("a"));
    // The parameter exists because the typed row uses it; a negative slot would mean it was not
    // found.
    ASSERT_GE(slot, 0);
    para &a = app->paraWindow(slot);
    // The range is set first, so that the values used below all lie inside it.
    a.setparb(-10, 10);
    a.setpar(2);
    // With f(1) = a this is a^2 + a, which gives 6 for 2, 12 for 3, 20 for 4 and 0 for -1.
    calc.Text1_Change(QStringLiteral("a^2 + f(1)"));
    calc.docalc();
    EXPECT_EQ(calc.Label1, QStringLiteral("6"));

    // Every way of changing the parameter reaches the result without "=".
    a.setpar(3);
    EXPECT_EQ(calc.Label1, QStringLiteral("12")) << "setpar";
    a.Text3_Change(QStringLiteral("4"));
    a.Text3_LostFocus();
    EXPECT_EQ(calc.Label1, QStringLiteral("20")) << "value box";
    a.changepar(); // the slider: setpar from the slider position (4 on -10..10)
    EXPECT_EQ(calc.Label1, QStringLiteral("20")) << "slider";
    a.setpar(-1);
    EXPECT_EQ(calc.Label1, QStringLiteral("0")) << "setpar again";

    // A new formula row is interpreted; the calculator recomputes by itself.
    typeRows({QStringLiteral("f(x) = a*x"), QStringLiteral("g(x) = 10*x")});
    calc.Text1_Change(QStringLiteral("g(2)"));
    // No docalc() follows: interpreting the changed row has to trigger it. 200 proves that the new
    // g was used, as the old one would give 20.
    typeRows({QStringLiteral("f(x) = a*x"), QStringLiteral("g(x) = 100*x")});
    EXPECT_EQ(calc.Label1, QStringLiteral("200"));
}

TEST_F(CalcTest, ClearEmptiesFormulaAndResultAndCloseOnlyHides)
{
    minicalc &calc = app->calculator();
    calc.showWindow();
    EXPECT_TRUE(calc.window.visible);
    EXPECT_EQ(calc.Text2, QStringLiteral("3"));
    calc.Text1_Change(QStringLiteral("1+1"));
    calc.Command1_Click();
    EXPECT_EQ(calc.Label1, QStringLiteral("2"));
    // Closing hides the window but keeps formula and result; clearing afterwards works on the
    // hidden window too.
    calc.Command2_Click();
    EXPECT_FALSE(calc.window.visible);
    EXPECT_EQ(calc.Label1, QStringLiteral("2"));
    calc.Command3_Click();
    EXPECT_TRUE(calc.Text1.isEmpty());
    EXPECT_TRUE(calc.Label1.isEmpty());
}

} // namespace
} // namespace lorimund::testing
