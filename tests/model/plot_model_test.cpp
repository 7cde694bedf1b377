/*
 * Checks the plot model on its own, without an application: the start values of rows and slots,
 * the default colours, the text index that leads from a parameter name to its slot, and the zoom
 * history. Both the index and the history are kept as delimited text, so the tests look at the
 * exact text as well as at what is read back from it. The history depends on Qt's default locale,
 * which its fixture switches and restores.
 */
#include "core/model/plot_model.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace lorimund;

TEST(PlotModel, StartValuesOfRowsAndSlots)
{
    PlotModel m;
    m.resetFunctionTable();
    for (int i = 0; i < kRowCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.fn[i].def.curvePartner, -2);
        EXPECT_TRUE(m.fn[i].appearance.visible);
        EXPECT_EQ(m.fn[i].appearance.colourSlot, i);
        EXPECT_EQ(m.fn[i].sampling.nodeCount, 499);
        EXPECT_EQ(m.fn[i].sampling.intervalText, QStringLiteral("-oo; +oo"));
    }
    // The tests set this field nowhere: -1 marks a slot without a variable in the evaluator.
    for (int s = 0; s < kSlotCount; ++s)
        EXPECT_EQ(m.params[s].paramHandle, -1) << s;
    EXPECT_EQ(m.fn.size(), 13u);
    EXPECT_EQ(m.params.size(), 61u);
    EXPECT_EQ(m.paramIndex, QStringLiteral(":"));
}

// Each field is first moved away from its start value, so a field that the reset forgets shows up.
// The line width is kept outside the row, by slot, and has to be cleared with it.
TEST(PlotModel, ResetFunctionTableClearsEditedRows)
{
    PlotModel m;
    m.fn[3].def.name = QStringLiteral("h");
    m.fn[3].def.term = QStringLiteral("x^2");
    m.fn[3].def.curvePartner = 4;
    m.fn[3].appearance.colourSlot = 7;
    m.fn[3].appearance.visible = false;
    m.fn[3].def.familyAllowed = true;
    m.fn[3].def.fTerm = QStringLiteral("_x^2");
    m.slotLineWidth[3] = 5;
    m.resetFunctionTable();
    EXPECT_TRUE(m.fn[3].def.name.isEmpty());
    EXPECT_TRUE(m.fn[3].def.term.isEmpty());
    EXPECT_TRUE(m.fn[3].def.fTerm.isEmpty());
    EXPECT_EQ(m.fn[3].def.curvePartner, -2);
    EXPECT_EQ(m.fn[3].appearance.colourSlot, 3);
    EXPECT_TRUE(m.fn[3].appearance.visible);
    EXPECT_FALSE(m.fn[3].def.familyAllowed);
    EXPECT_EQ(m.slotLineWidth[3], 0);
}

TEST(PlotModel, DefaultColoursInOrder)
{
    PlotModel m;
    const std::uint32_t expected[kDefaultColourCount] = {
        rgb(0, 0, 255),   rgb(0, 160, 0),   rgb(255, 0, 0),    rgb(255, 128, 0),   rgb(128, 0, 128),
        rgb(255, 0, 255), rgb(128, 64, 0),  rgb(0, 128, 255),  rgb(255, 128, 128), rgb(128, 128, 128),
        rgb(200, 200, 0), rgb(0, 200, 200), rgb(64, 128, 128), rgb(80, 0, 80)};
    for (int s = 0; s < kDefaultColourCount; ++s)
        EXPECT_EQ(m.defaultColours[s], expected[s]) << s;
    // Red is the low byte.
    EXPECT_EQ(rgb(255, 0, 0), 0xFFu);
    EXPECT_EQ(rgb(0, 0, 255), 0xFF0000u);
    for (int s = 0; s < kRowCount; ++s) {
        EXPECT_EQ(m.slotLineWidth[s], 0);
        EXPECT_EQ(m.slotWidthOverride[s], -1);
    }
}

// The index has the form :name,slot: with entries sharing the colon between them. A name has to
// match from its colon to its comma; otherwise a would be found inside ab, as the sixth case
// shows, where a must be passed over in ab and found at 30.
TEST(PlotModel, FindParam)
{
    struct Case {
        const char *index;
        const char *name;
        int slot;
    };
    const Case cases[] = {
        {":", "a", -1},
        {":b,27:a,26:", "a", 26},
        {":b,27:a,26:", "b", 27},
        {":ab,26:", "a", -1}, // a prefix of a stored name
        {":ab,26:", "b", -1}, // a suffix of a stored name
        {":ab,26:a,30:", "a", 30},
        {":uf,0:anzf,13:", "anzf", 13},
        {":k_int,26:", "k_int", 26},
    };
    for (const auto &c : cases) {
        // A new model for each case, so no index text is left from the case before.
        PlotModel m;
        m.paramIndex = QString::fromUtf8(c.index);
        EXPECT_EQ(m.findParam(QString::fromUtf8(c.name)), c.slot) << c.index << " " << c.name;
    }
}

// An entry is added behind the closing colon of the last one and brings its own: ":" becomes
// ":a,26:" and then ":a,26:höhe,27:".
TEST(PlotModel, AddParamIndexIsFoundAgain)
{
    PlotModel m;
    m.addParamIndex(QStringLiteral("a"), 26);
    m.addParamIndex(QStringLiteral("höhe"), 27);
    EXPECT_EQ(m.paramIndex, QStringLiteral(":a,26:höhe,27:"));
    EXPECT_EQ(m.findParam(QStringLiteral("höhe")), 27);
}

class ZoomHistory : public ::testing::Test {
protected:
    // German number format writes a decimal comma, which is why the entries separate their numbers
    // with semicolons.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // The default locale holds for the whole process, so it is put back for the tests that run
    // later.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    // Gives each k its own view with four different bounds, so swapped or mixed-up numbers are
    // noticed: k = 2 gives x from -2.5 to 2.25 and y from -4 to 7.
    void setView(PlotModel &m, int k)
    {
        m.xMin = -k - 0.5;
        m.xMax = k + 0.25;
        m.yMin = -2.0 * k;
        m.yMax = 3.0 * k + 1;
    }
};

// An entry lists xMin, yMin, xMax, yMax, so the lower corner comes before the upper one, and ends
// with a space. Large numbers are written with an exponent.
TEST_F(ZoomHistory, EntryTextUsesTheLocale)
{
    PlotModel m;
    m.xMin = -10.5;
    m.yMin = -2;
    m.xMax = 1.25;
    m.yMax = 1e20;
    EXPECT_TRUE(m.pushZoomHistory());
    EXPECT_EQ(m.zoomHistory, QStringLiteral("-10,5;-2;1,25;1E+20 "));
    EXPECT_EQ(m.zoomHistoryCount, 1);
}

TEST_F(ZoomHistory, SameViewIsNotStoredTwice)
{
    PlotModel m;
    EXPECT_TRUE(m.pushZoomHistory());
    EXPECT_FALSE(m.pushZoomHistory());
    EXPECT_EQ(m.zoomHistoryCount, 1);
    // One changed bound is enough to make it a different view.
    m.xMax = 11;
    EXPECT_TRUE(m.pushZoomHistory());
    EXPECT_EQ(m.zoomHistoryCount, 2);
}

// 51 views go in and the oldest, k = 1, falls out. Going back returns k = 51 first, which is the
// view still on display, and ends with k = 2. A further step finds nothing and returns false.
TEST_F(ZoomHistory, KeepsTheFiftyNewestAndRestoresThemNewestFirst)
{
    PlotModel m;
    for (int k = 1; k <= 51; ++k) {
        setView(m, k);
        m.pushZoomHistory();
    }
    EXPECT_EQ(m.zoomHistoryCount, 50);
    for (int k = 51; k >= 2; --k) {
        ASSERT_TRUE(m.zoomBack()) << k;
        // The expected bounds come from the same setView(), so the comparison covers the way
        // through the localised text and back.
        PlotModel expected;
        setView(expected, k);
        EXPECT_DOUBLE_EQ(m.xMin, expected.xMin) << k;
        EXPECT_DOUBLE_EQ(m.xMax, expected.xMax) << k;
        EXPECT_DOUBLE_EQ(m.yMin, expected.yMin) << k;
        EXPECT_DOUBLE_EQ(m.yMax, expected.yMax) << k;
    }
    EXPECT_EQ(m.zoomHistoryCount, 0);
    EXPECT_TRUE(m.zoomHistory.isEmpty());
    EXPECT_FALSE(m.zoomBack());
}

// Count and text are two separate fields that describe the same history, so clearing has to reset
// both.
TEST_F(ZoomHistory, ClearEmptiesIt)
{
    PlotModel m;
    m.pushZoomHistory();
    m.clearZoomHistory();
    EXPECT_EQ(m.zoomHistoryCount, 0);
    EXPECT_TRUE(m.zoomHistory.isEmpty());
}
