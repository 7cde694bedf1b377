/*
 * Checks the arithmetic behind an animation without any window: which parameter values the frames
 * get, which requests are turned down, and how sizes, labels and file endings are judged. The
 * planning tests run tables of requests through planAnimationFrames, which returns an empty text
 * on success and a message otherwise. Messages and labels depend on the default locale, which is
 * shared by the whole process, so the tests that need German numbers set it and put the C locale
 * back at the end.
 */
#include "core/export/animation_plan.h"
#include "core/model/param_entry_text.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace lorimund;

namespace {
// A count of 0 hands control to the step; with a positive count the tables pass a step of 0. Frame
// rate and picture size keep their defaults.
AnimationRequest plan(double from, double to, int frames, double step, int mode)
{
    AnimationRequest r;
    r.from = from;
    r.to = to;
    r.frames = frames;
    r.step = step;
    r.mode = mode;
    return r;
}
} // namespace

// The values of the frames: a typed count or the timer's step, one pass or there and back.
TEST(AnimationPlan, ValuesPerFrame)
{
    // With a count, a loop divides the range by count - 1: 0 to 2 in 5 frames steps by 0.5. A
    // reversal divides the double way by the count: 0 to 3 in 3 frames steps by 6 / 3 = 2, giving
    // 0, 2 and then 4, which folds back to 2. With a step, values beyond the end are dropped, so
    // 0.3 stops at 0.9. The 0.1 case needs a tolerance, because 0.3 / 0.1 comes out just below 3
    // in floating point.
    const struct {
        const char *what;
        AnimationRequest request;
        std::vector<double> values;
    } cases[] = {
        {"loop, count: both ends", plan(0, 2, 5, 0, kTimerLoop), {0, 0.5, 1, 1.5, 2}},
        {"loop, one frame", plan(3, 7, 1, 0, kTimerLoop), {3}},
        {"loop, downwards", plan(1, -1, 3, 0, kTimerLoop), {1, 0, -1}},
        {"reversal, count: the frame after the last is the first", plan(0, 2, 4, 0, kTimerReverse), {0, 1, 2, 1}},
        {"reversal, odd count", plan(0, 3, 3, 0, kTimerReverse), {0, 2, 2}},
        {"loop, step", plan(0, 1, 0, 0.25, kTimerLoop), {0, 0.25, 0.5, 0.75, 1}},
        {"loop, step not reaching the end", plan(0, 1, 0, 0.3, kTimerLoop), {0, 0.3, 0.6, 0.9}},
        {"loop, step of 0.1 lands on the end", plan(0, 0.3, 0, 0.1, kTimerLoop), {0, 0.1, 0.2, 0.3}},
        {"loop, negative step runs from start to end", plan(0, 1, 0, -0.5, kTimerLoop), {0, 0.5, 1}},
        {"reversal, step: neither end twice", plan(0, 1, 0, 0.25, kTimerReverse), {0, 0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25}},
        {"reversal, step, downwards", plan(2, 0, 0, 1, kTimerReverse), {2, 1, 0, 1}},
        {"step larger than the range", plan(0, 1, 0, 5, kTimerLoop), {0}},
        {"the limit itself", plan(0, 1, kMaxAnimationFrames, 0, kTimerLoop), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> values;
        const QString problem = planAnimationFrames(c.request, values);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        // An empty list marks the limit case, where the number of values is checked instead of
        // each value.
        if (c.values.empty()) {
            EXPECT_EQ(values.size(), std::size_t(kMaxAnimationFrames));
            continue;
        }
        // Has to stop the test on a mismatch, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(values.size(), c.values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.values[i], 1e-12) << "frame " << i;
    }
}

// Plans that cannot be recorded: a German message and no frames.
TEST(AnimationPlan, RefusedPlans)
{
    // A step of 0.0001 over 0 to 1 makes 10000 steps and so 10001 frames. The step of 1/1500 gives
    // 1501 values one way, which would fit, but the 1499 values of the way back bring it to 3000.
    const struct {
        const char *what;
        AnimationRequest request;
        const char *message;
    } cases[] = {
        {"no frame", plan(0, 1, -1, 0, kTimerLoop), "mindestens ein Bild"},
        {"beyond the limit", plan(0, 1, kMaxAnimationFrames + 1, 0, kTimerLoop), "höchstens 2000 Bilder"},
        {"step giving too many frames", plan(0, 1, 0, 0.0001, kTimerLoop), "10.001 Bilder"},
        {"reversal doubling past the limit", plan(0, 1, 0, 1.0 / 1500, kTimerReverse), "höchstens 2000 Bilder"},
        {"no step and no count", plan(0, 1, 0, 0, kTimerLoop), "Bilderzahl angeben"},
        {"start not a number", plan(std::nan(""), 1, 10, 0, kTimerLoop), "Zahlen"},
    };
    // The expected text 10.001 has the German group separator, so the locale must be set before
    // the messages are made.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand, so the check for an empty list proves that a refusal clears old
        // values and does not merely leave the list alone.
        std::vector<double> values{1, 2};
        const QString problem = planAnimationFrames(c.request, values);
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.message))) << problem.toStdString();
        EXPECT_TRUE(values.empty());
    }
    QLocale::setDefault(QLocale::c());
}

// Width and height belong together: both 0 means the size on screen, both set means that size, and
// one alone is refused. The changes to the request build on each other, so the order of the steps
// matters: the rate of 0 is tried only after the size is valid again.
TEST(AnimationPlan, FrameSizeRateAndLabel)
{
    AnimationRequest r;
    EXPECT_TRUE(checkAnimationFrame(r).isEmpty()) << "as on screen, 25 per second";
    r.width = 4096;
    r.height = 16;
    EXPECT_TRUE(checkAnimationFrame(r).isEmpty());
    r.width = 4097;
    EXPECT_TRUE(checkAnimationFrame(r).contains(QStringLiteral("4096")));
    r.width = 800;
    r.height = 0;
    EXPECT_FALSE(checkAnimationFrame(r).isEmpty()) << "one side alone";
    r.height = 600;
    r.fps = 0;
    EXPECT_FALSE(checkAnimationFrame(r).isEmpty());

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(animationValueLabel(QStringLiteral("a"), 1.5), QStringLiteral("a = 1,50"));
    // The value rounds to zero at two decimals, and the sign has to go with it. The next case
    // shows that two decimals are a minimum: 0.00125 keeps its five.
    EXPECT_EQ(animationValueLabel(QStringLiteral("a"), -1e-17), QStringLiteral("a = 0,00")) << "no minus zero";
    EXPECT_EQ(animationValueLabel(QStringLiteral("k"), 0.00125), QStringLiteral("k = 0,00125"));
    QLocale::setDefault(QLocale::c());

    // The ending alone decides, in upper or lower case. After the refused png the content of f is
    // not looked at.
    AnimationRequest::Format f{};
    EXPECT_TRUE(animationFormatForFile(QStringLiteral("/tmp/Film.GIF"), f));
    EXPECT_EQ(f, AnimationRequest::Format::Gif);
    EXPECT_TRUE(animationFormatForFile(QStringLiteral("film.mp4"), f));
    EXPECT_EQ(f, AnimationRequest::Format::Video);
    EXPECT_FALSE(animationFormatForFile(QStringLiteral("film.png"), f));
}
