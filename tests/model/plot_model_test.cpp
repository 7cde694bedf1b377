/*
 * Checks PlotModel on its own, with no application around it: the start values of rows and slots,
 * the default colours, the text index that leads from a parameter name to its slot, and the
 * history of zoom views. Each case works on a fresh model and reads its state directly.
 * addParamIndex writes the index that findParam searches, while the zoom tests set the four view
 * bounds in doc, push them and step back through them.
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
        EXPECT_EQ(m.doc.fn[i].def.curvePartner, -2);
        EXPECT_TRUE(m.doc.fn[i].appearance.visible);
        EXPECT_EQ(m.doc.fn[i].appearance.colourSlot, i);
        EXPECT_EQ(m.doc.fn[i].sampling.nodeCount, 499);
        EXPECT_EQ(m.doc.fn[i].sampling.intervalText, QStringLiteral("-oo; +oo"));
    }
    for (int s = 0; s < kSlotCount; ++s)
        EXPECT_EQ(m.derived.params[s].paramHandle, -1) << s;
    EXPECT_EQ(m.doc.fn.size(), 13u);
    EXPECT_EQ(m.doc.params.size(), 61u);
    // An index without entries is still one colon, because the first name needs a separator before
    // it: adding a at 26 turns ":" into ":a,26:".
    EXPECT_EQ(m.derived.paramIndex, QStringLiteral(":"));
}

TEST(PlotModel, ResetFunctionTableClearsEditedRows)
{
    PlotModel m;
    m.doc.fn[3].def.name = QStringLiteral("h");
    m.doc.fn[3].def.term = QStringLiteral("x^2");
    m.doc.fn[3].def.curvePartner = 4;
    m.doc.fn[3].appearance.colourSlot = 7;
    m.doc.fn[3].appearance.visible = false;
    m.doc.fn[3].def.familyAllowed = true;
    // The reset has to reach beyond doc.fn: the derived term and the line width are stored
    // elsewhere and would otherwise survive from the old function.
    m.derived.fn[3].fTerm = QStringLiteral("_x^2");
    m.doc.slotLineWidth[3] = 5;
    m.resetFunctionTable();
    EXPECT_TRUE(m.doc.fn[3].def.name.isEmpty());
    EXPECT_TRUE(m.doc.fn[3].def.term.isEmpty());
    EXPECT_TRUE(m.derived.fn[3].fTerm.isEmpty());
    EXPECT_EQ(m.doc.fn[3].def.curvePartner, -2);
    EXPECT_EQ(m.doc.fn[3].appearance.colourSlot, 3);
    EXPECT_TRUE(m.doc.fn[3].appearance.visible);
    EXPECT_FALSE(m.doc.fn[3].def.familyAllowed);
    EXPECT_EQ(m.doc.slotLineWidth[3], 0);
}

TEST(PlotModel, DefaultColoursInOrder)
{
    PlotModel m;
    // The order is part of the check. Too few entries here would leave zeros at the end and fail
    // there, and too many would not compile.
    const std::uint32_t expected[kDefaultColourCount] = {
        rgb(0, 0, 255),   rgb(0, 160, 0),   rgb(255, 0, 0),    rgb(255, 128, 0),   rgb(128, 0, 128),
        rgb(255, 0, 255), rgb(128, 64, 0),  rgb(0, 128, 255),  rgb(255, 128, 128), rgb(128, 128, 128),
        rgb(200, 200, 0), rgb(0, 200, 200), rgb(64, 128, 128), rgb(80, 0, 80)};
    for (int s = 0; s < kDefaultColourCount; ++s)
        EXPECT_EQ(m.doc.defaultColours[s], expected[s]) << s;
    // Red is the low byte.
    EXPECT_EQ(rgb(255, 0, 0), 0xFFu);
    EXPECT_EQ(rgb(0, 0, 255), 0xFF0000u);
    for (int s = 0; s < kRowCount; ++s) {
        EXPECT_EQ(m.doc.slotLineWidth[s], 0);
        EXPECT_EQ(m.doc.slotWidthOverride[s], -1);
    }
}

TEST(PlotModel, FindParam)
{
    struct Case {
        const char *index;
        const char *name;
        int slot;
    };
    // A name counts only as a whole, between a colon and a comma. In ":ab,26:" neither ":a," nor
    // ":b," occurs, so both give -1; in ":ab,26:a,30:" the search has to pass over ab to reach 30.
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
        PlotModel m;
        m.derived.paramIndex = QString::fromUtf8(c.index);
        EXPECT_EQ(m.findParam(QString::fromUtf8(c.name)), c.slot) << c.index << " " << c.name;
    }
}

TEST(PlotModel, AddParamIndexIsFoundAgain)
{
    PlotModel m;
    m.addParamIndex(QStringLiteral("a"), 26);
    m.addParamIndex(QStringLiteral("höhe"), 27);
    EXPECT_EQ(m.derived.paramIndex, QStringLiteral(":a,26:höhe,27:"));
    EXPECT_EQ(m.findParam(QStringLiteral("höhe")), 27);
}

// Runs the zoom tests with German as the default locale, where numbers are written with a decimal
// comma, though the expected views are plain doubles. The default locale belongs to the whole
// process, so TearDown puts C back for later tests.
class ZoomHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    // All four bounds change with k, so a view restored from the wrong place is noticed: k = 2
    // gives x from -2.5 to 2.25 and y from -4 to 7.
    void setView(PlotModel &m, int k)
    {
        m.doc.xMin = -k - 0.5;
        m.doc.xMax = k + 0.25;
        m.doc.yMin = -2.0 * k;
        m.doc.yMax = 3.0 * k + 1;
    }
};

TEST_F(ZoomHistoryTest, StoresTheViewAsItWas)
{
    PlotModel m;
    m.doc.xMin = -10.5;
    m.doc.yMin = -2;
    m.doc.xMax = 1.25;
    m.doc.yMax = 1e20;
    EXPECT_TRUE(m.pushZoomHistory());
    ASSERT_EQ(m.session.zoomHistory.size(), 1);
    EXPECT_EQ(m.session.zoomHistory.at(0), (ViewRect{-10.5, -2, 1.25, 1e20}));
}

TEST_F(ZoomHistoryTest, SameViewIsNotStoredTwice)
{
    PlotModel m;
    EXPECT_TRUE(m.pushZoomHistory());
    EXPECT_FALSE(m.pushZoomHistory());
    EXPECT_EQ(m.session.zoomHistory.size(), 1);
    // One changed bound is enough to make the view a new one.
    m.doc.xMax = 11;
    EXPECT_TRUE(m.pushZoomHistory());
    EXPECT_EQ(m.session.zoomHistory.size(), 2);
}

TEST_F(ZoomHistoryTest, KeepsTheFiftyNewestAndRestoresThemNewestFirst)
{
    PlotModel m;
    for (int k = 1; k <= 51; ++k) {
        setView(m, k);
        m.pushZoomHistory();
    }
    EXPECT_EQ(m.session.zoomHistory.size(), 50);
    for (int k = 51; k >= 2; --k) {
        // Each call takes the newest entry off the history. View 51, still the present one, comes
        // back first and view 2 last; view 1 was dropped by the 51st push, so one further call
        // finds nothing and returns false.
        ASSERT_TRUE(m.zoomBack()) << k;
        PlotModel expected;
        setView(expected, k);
        EXPECT_DOUBLE_EQ(m.doc.xMin, expected.doc.xMin) << k;
        EXPECT_DOUBLE_EQ(m.doc.xMax, expected.doc.xMax) << k;
        EXPECT_DOUBLE_EQ(m.doc.yMin, expected.doc.yMin) << k;
        EXPECT_DOUBLE_EQ(m.doc.yMax, expected.doc.yMax) << k;
    }
    EXPECT_EQ(m.session.zoomHistory.size(), 0);
    EXPECT_TRUE(m.session.zoomHistory.empty());
    EXPECT_FALSE(m.zoomBack());
}

TEST_F(ZoomHistoryTest, ClearEmptiesIt)
{
    PlotModel m;
    m.pushZoomHistory();
    m.clearZoomHistory();
    EXPECT_EQ(m.session.zoomHistory.size(), 0);
    EXPECT_TRUE(m.session.zoomHistory.empty());
}
