/*
 * Checks the optional parts that follow a parameter's value in an entry line, the timer in round
 * brackets and the coupling code in square ones, in both directions. The writers are tested alone
 * with plain numbers, the readers on whole lines with an evaluator, and a last test feeds the
 * writers' output to the readers. A reader's empty optional means the line says nothing usable,
 * which differs from a present setting with step 0 or mk -1.
 */
#include "core/model/param_entry_text.h"

#include "core/expr/evaluator_setup.h"
#include "evaluator/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lorimund;

namespace {

TEST(ParamEntryText, TimerStepTextCarriesModeLetterAndSignedStepInLocaleFormat)
{
    struct Case {
        double step;
        int mode;
        const char *text;
    };
    const Case cases[] = {
        {0.1, kTimerReverse, " (h0,1)"},
        {0.1, kTimerLoop, " (z0,1)"},
        {-2.5, kTimerLoop, " (z-2,5)"},
        {3, kTimerReverse, " (h3)"},
        {1e-20, kTimerLoop, " (z1E-20)"},
        {0, kTimerReverse, ""}, // no timer: nothing is written
        {std::numeric_limits<double>::quiet_NaN(), kTimerLoop, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(timerStepText(c.step, c.mode), QString::fromUtf8(c.text)) << c.step << " mode " << c.mode;
}

// Mode 0 for the family parameter gives 0 + 1 + 4 = 5. Mode -1 without the family gives 0, and
// then no code is written.
TEST(ParamEntryText, CouplingCodeIsModePlusOnePlusFourForTheFamilyParameter)
{
    struct Case {
        int mk;
        bool family;
        const char *text;
    };
    const Case cases[] = {
        {-1, false, ""},    {0, false, " [1]"}, {1, false, " [2]"}, {2, false, " [3]"},
        {-1, true, " [4]"}, {0, true, " [5]"},  {2, true, " [7]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(couplingCodeText(c.mk, c.family), QString::fromUtf8(c.text)) << c.mk << " " << c.family;
}

class ParamEntryReadTest : public ::testing::Test {
protected:
    // Steps are read as expressions, 2*pi among them, so the builtins go in before a test body
    // runs.
    ParamEntryReadTest() { installBuiltins(ev); }
    Evaluator ev;
};

TEST_F(ParamEntryReadTest, ReadsTimerPartsAsFilesHoldThem)
{
    // Where present is false, step and mode are placeholders that the loop does not compare.
    struct Case {
        const char *line;
        bool present;
        double step;
        int mode;
    };
    const Case cases[] = {
        {"a=1,5 (h0,1) [5]", true, 0.1, kTimerReverse},
        {"a=1,5 (z-2,5)", true, -2.5, kTimerLoop},
        {"a=1 ( h 0 , 25 )", true, 0.25, kTimerReverse}, // blanks inside are removed
        {"a=1 (x2*pi)", true, 2 * M_PI, kTimerLoop},     // any letter but "h" is a loop
        {"a=1 (h)", true, 0, kTimerReverse},
        {"a=1 (hunsinn+)", true, 0, kTimerReverse}, // an unreadable step is no timer
        {"a=1 [1]", false, 0, kTimerLoop},
        {"a=1 (h0,1", false, 0, kTimerLoop}, // no closing parenthesis
    };
    for (const Case &c : cases) {
        const std::optional<TimerSetting> t = readTimerStep(ev, QString::fromUtf8(c.line));
        ASSERT_EQ(t.has_value(), c.present) << c.line;
        if (!t)
            continue;
        EXPECT_NEAR(t->step, c.step, 1e-12) << c.line;
        EXPECT_EQ(t->mode, c.mode) << c.line;
    }
}

// Reading reverses the sum: code 5 is 4 for the family plus 1, so mk is 0, while code 4 leaves mk
// at -1 with the family set.
TEST_F(ParamEntryReadTest, ReadsCouplingCodes)
{
    struct Case {
        const char *line;
        bool present;
        int mk;
        bool family;
    };
    const Case cases[] = {
        {"a=1,5 (h0,1) [5]", true, 0, true}, {"a=1 [3]", true, 2, false}, {"a=1 [ 2 ]", true, 1, false},
        {"a=1 [4]", true, -1, true},         {"a=1", true, -1, false}, // no "[": uncoupled
        {"a=1 [x]", true, -1, false},                                  // unreadable code counts as 0
        {"a=1 [2", false, -1, false},                                  // "[" without "]" leaves the coupling alone
        {"a=1 [7]", true, 2, true},
    };
    for (const Case &c : cases) {
        const std::optional<CouplingSetting> k = readCouplingCode(ev, QString::fromUtf8(c.line));
        ASSERT_EQ(k.has_value(), c.present) << c.line;
        if (!k)
            continue;
        EXPECT_EQ(k->mk, c.mk) << c.line;
        EXPECT_EQ(k->familyParam, c.family) << c.line;
    }
}

TEST_F(ParamEntryReadTest, WrittenPartsReadBackToTheSameSetting)
{
    for (int mode : {kTimerLoop, kTimerReverse})
        for (double step : {0.1, -0.003, 7.0, 1.25e-7}) {
            const QString line = QStringLiteral("a=1") + timerStepText(step, mode);
            const std::optional<TimerSetting> t = readTimerStep(ev, line);
            ASSERT_TRUE(t) << line.toStdString();
            EXPECT_DOUBLE_EQ(t->step, step) << line.toStdString();
            EXPECT_EQ(t->mode, mode);
        }
    // With mk -1 and no family the writer adds nothing, and the reader must still return a
    // setting, because a line without "[" means uncoupled.
    for (int mk = -1; mk <= 2; ++mk)
        for (bool family : {false, true}) {
            // The timer part stands in front so that the coupling reader has to find its bracket
            // behind another part.
            const QString line = QStringLiteral("a=1") + timerStepText(0.5, kTimerLoop) + couplingCodeText(mk, family);
            const std::optional<CouplingSetting> k = readCouplingCode(ev, line);
            ASSERT_TRUE(k);
            EXPECT_EQ(k->mk, mk);
            EXPECT_EQ(k->familyParam, family);
        }
}

} // namespace
