/*
 * Checks how settings travel between the model, the menus, the windows and the settings file.
 * getattribs composes a string of 39 fields separated by colons, and setattribs applies such a
 * string, with a mode that decides how far it may reach: 0 as for an entry of the collection, 1
 * for everything. saveini, readini and applyIni carry that string, the lists of colours, line
 * widths and line styles, and some separate check items through the file. FakePeers stands in for
 * the windows and records what they are told. Most expectations depend on the German locale the
 * fixture sets, with its decimal comma.
 */
#include "core/base/menu.h"
#include "core/collection/collection_file.h"
#include "core/collection/ini_file.h"
#include "core/collection/settings.h"
#include "core/model/plot_model.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <set>

#include <gtest/gtest.h>

#include "support/qstring_print.h"

using namespace lorimund;

namespace {

// Keeps font sizes and placement as plain values that are both read and written, so what
// setattribs stores here is what the next getattribs composes. The calls without a value to keep
// are counted or listed, for checks of number and order.
struct FakePeers : SettingsPeers {
    double termFont = 10;
    double descriptionFont = 12;
    // These four numbers reappear as fields 29 to 32 of kDefaults and have to be changed together
    // with them.
    Placement where{5175, 7230, 2580, 0};
    int angleCalls = 0;
    int applied = 0;
    std::vector<int> pens;
    std::vector<int> colours;

    double termFontSize() const override { return termFont; }
    void resizeTermRows(double size) override { termFont = size; }
    double descriptionFontSize() const override { return descriptionFont; }
    void setDescriptionFontSize(double size) override { descriptionFont = size; }
    std::optional<Placement> placement() const override { return where; }
    void place(const Placement &p) override { where = p; }
    void applyAngleMode() override { ++angleCalls; }
    void settingsApplied() override { ++applied; }
    void makepens(int flags) override { pens.push_back(flags); }
    void colourChanged(int slot) override { colours.push_back(slot); }
    // A failure is collected instead of shown, so a test can tell a repeated message from one that
    // was held back.
    void showWriteFailure(const QString &message) override { failures.push_back(message); }
    std::vector<QString> failures;
};

// Ticks the items as a fresh program has them. The states must agree with kDefaults, where -1
// stands for a ticked item and 0 for one that is not. The three angle items share one field
// instead: mn_rad ticked is the 1 in field 21.
MenuTree menuWithDefaults()
{
    MenuTree menu;
    const std::pair<const char *, bool> items[] = {
        {"mn_axname", true},    {"mn_helpline", true},  {"mn_viewnumb", true}, {"mn_axevis", true},
        {"mn_asyvis", true},    {"mn_puvis", true},     {"mn_ivar", false},    {"mn_gri", false},
        {"mn_viewnumby", true}, {"mn_helpdopp", false}, {"mn_rad", true},      {"mn_deg", false},
        {"mn_grad", false},     {"mn_smooth", true},    {"mn_trapez", true},   {"mn_xpi", false},
        {"mn_wheelzoom", false}, {"mn_famshade", false}};
    for (const auto &[name, on] : items) {
        MenuItem item;
        item.name = QLatin1String(name);
        item.checkable = true;
        item.setChecked(on);
        menu.items.push_back(item);
    }
    return menu;
}

class SettingsTest : public ::testing::Test {
protected:
    // Fields with fractions are written with the separator of the default locale. The members
    // below are built before SetUp runs, so the locale holds from the test body on; TearDown puts
    // the neutral one back for other tests.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    PlotModel model;
    MenuTree menu = menuWithDefaults();
    // Only the item that the attribute string carries is needed here; its state is field 26.
    MenuTree popup = [] {
        MenuTree p;
        MenuItem item;
        item.name = QStringLiteral("mnp(19)");
        p.items.push_back(item);
        return p;
    }();
    FakePeers peers;
    QTemporaryDir dir;
    // Declared last because it refers to the members above and takes its path from dir: they must
    // exist before it is built and outlive it.
    Settings settings{model, menu, popup, peers, dir.filePath(QStringLiteral("Lorimund.ini"))};
};

// The string of an untouched program: 39 fields counted from 0, beginning with the axis names.
// Tests change single fields by index, so a field inserted here shifts the numbers they use.
const QString kDefaults = QStringLiteral(
    "x:y:16:12:-1:210:0:0:0,5:0,5:10:10:20:20:2:2:-1:-1:-1:-1:-1:1:10:12:1:0:0:4:0:5175:7230:2580:0:10:1:2:-1:1:0");

} // namespace

TEST_F(SettingsTest, DefaultsStringOnAGermanSystem)
{
    EXPECT_EQ(settings.getattribs(), kDefaults);
    // Only the decimal separator follows the locale, in fields 8 and 9, the grid steps. The whole
    // numbers and the colons stay as they are.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(settings.getattribs(), QString(kDefaults).replace(QStringLiteral("0,5"), QStringLiteral("0.5")));
}

// The switches of the attribute string live in the stored part of the model: an entry's
// string sets them there, the menus show them, and a menu toggle is what the next
// composed string carries.
TEST_F(SettingsTest, SwitchesAreKeptInTheStoredPartAndShownByTheMenus)
{
    // at() throws for a missing key, so these two lines also show that building Settings is enough
    // to bring the marks of both menus into the model.
    EXPECT_TRUE(model.doc.checkMarks.at(QStringLiteral("mn_axname")));
    EXPECT_FALSE(model.doc.checkMarks.at(QStringLiteral("mnp(19)")));
    QStringList f = kDefaults.split(QLatin1Char(':'));
    // Field 4 belongs to mn_axname; field 21 is the angle mode, where 2 means degrees.
    f[4] = QStringLiteral("0");
    f[21] = QStringLiteral("2");
    ASSERT_TRUE(settings.setattribs(f.join(QLatin1Char(':')), 0));
    EXPECT_FALSE(model.doc.checkMarks.at(QStringLiteral("mn_axname")));
    EXPECT_FALSE(menu.isChecked(QStringLiteral("mn_axname")));
    EXPECT_TRUE(model.doc.checkMarks.at(QStringLiteral("mn_deg")));
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_deg")));
    // The angle items exclude one another: setting degrees has to take the mark from mn_rad,
    // although no field names that item.
    EXPECT_FALSE(menu.isChecked(QStringLiteral("mn_rad")));

    // One mark is changed through the tree and one through the item itself. Both ways must reach
    // the model, or the next composed string would carry the old state.
    popup.setChecked(QStringLiteral("mnp(19)"), true);
    menu.find(QStringLiteral("mn_helpline"))->setChecked(false);
    EXPECT_TRUE(model.doc.checkMarks.at(QStringLiteral("mnp(19)")));
    const QStringList composed = settings.getattribs().split(QLatin1Char(':'));
    // Field 16 is mn_helpline and field 26 the item of the popup menu.
    EXPECT_EQ(composed[16], QStringLiteral("0"));
    EXPECT_EQ(composed[26], QStringLiteral("-1"));
    // Items outside the attribute string keep their own mark.
    EXPECT_EQ(model.doc.checkMarks.count(QStringLiteral("mn_smooth")), 0u);
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_smooth")));
}

TEST_F(SettingsTest, EveryFieldReadsBack)
{
    // Differs from the defaults in nearly every place, so a field applied to the wrong member is
    // noticed. It is read in mode 1, which also reaches fonts, windows and the user's own
    // switches.
    const QString text = QStringLiteral("Zeit:Weg:20:9:0:100:0,25:-1:2,5:0,125:3:4:30:40:1:3:0:0:0:0:0:2:14:9:1:-1:-1:"
                                        "-7:-1:4000:5000:100:200:5:0,5:3:0:4:-1");
    EXPECT_TRUE(settings.setattribs(text, 1));
    const PlotModel &m = model;
    EXPECT_EQ(m.doc.settings.xAxisName, QStringLiteral("Zeit"));
    EXPECT_EQ(m.doc.settings.yAxisName, QStringLiteral("Weg"));
    EXPECT_EQ(m.doc.settings.nameFontSize, 20);
    EXPECT_EQ(m.doc.settings.numberFontSize, 9);
    EXPECT_FALSE(menu.isChecked(QStringLiteral("mn_axname")));
    EXPECT_EQ(m.doc.settings.gridBrightness, 100);
    // The brightness is a single number but is drawn as a colour: 100 becomes the grey of three
    // equal parts in slot 13 of the table.
    EXPECT_EQ(m.doc.colourTable[13], rgb(100, 100, 100));
    EXPECT_DOUBLE_EQ(m.doc.settings.gridStartX, 0.25);
    EXPECT_DOUBLE_EQ(m.doc.settings.gridStartY, -1);
    EXPECT_DOUBLE_EQ(m.doc.settings.gridStepX, 2.5);
    EXPECT_DOUBLE_EQ(m.doc.settings.gridStepY, 0.125);
    EXPECT_EQ(m.doc.settings.minLinesX, 3);
    EXPECT_EQ(m.doc.settings.minLinesY, 4);
    EXPECT_EQ(m.doc.settings.maxLinesX, 30);
    EXPECT_EQ(m.doc.settings.maxLinesY, 40);
    EXPECT_EQ(m.doc.settings.xDecimals, 1);
    EXPECT_EQ(m.doc.settings.yDecimals, 3);
    EXPECT_FALSE(menu.isChecked(QStringLiteral("mn_helpline")));
    EXPECT_FALSE(menu.isChecked(QStringLiteral("mn_viewnumb")));
    EXPECT_FALSE(menu.isChecked(QStringLiteral("mn_axevis")));
    // Fields 19 and 20 are never applied.
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_asyvis")));
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_puvis")));
    EXPECT_EQ(m.doc.settings.angleMode, 2.0f);
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_deg")));
    EXPECT_FALSE(menu.isChecked(QStringLiteral("mn_rad")));
    EXPECT_FALSE(menu.isChecked(QStringLiteral("mn_grad")));
    // Told once, after the mode has changed, although three menu items are involved.
    EXPECT_EQ(peers.angleCalls, 1);
    EXPECT_EQ(peers.termFont, 14);
    EXPECT_EQ(peers.descriptionFont, 9);
    // Comes from field 24. Reading leaves it set even for a 0 there, which is why a later test
    // leaves that field out.
    EXPECT_TRUE(m.doc.keepNodeCount);
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_ivar")));
    EXPECT_TRUE(popup.isChecked(QStringLiteral("mnp(19)")));
    // The field says -7, but a radius is stored without its sign. It is therefore written back as
    // 7.
    EXPECT_EQ(m.doc.pointRadius, 7);
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_gri")));
    EXPECT_EQ(peers.where.graphInnerHeight, 4000);
    EXPECT_EQ(peers.where.graphInnerWidth, 5000);
    EXPECT_EQ(peers.where.graphLeft, 100);
    EXPECT_EQ(peers.where.termLeft, 200);
    EXPECT_EQ(m.doc.settings.familyCount, 5);
    EXPECT_DOUBLE_EQ(m.doc.settings.familyStep, 0.5);
    EXPECT_EQ(m.doc.settings.axisWidth, 3);
    EXPECT_FALSE(menu.isChecked(QStringLiteral("mn_viewnumby")));
    // Field 37 holds the 4. The derived number comes to 5 here, with mn_helpdopp ticked by field
    // 38.
    EXPECT_EQ(m.doc.settings.extraLines, 4);
    EXPECT_EQ(m.doc.settings.extraLinesDerived, 5);
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_helpdopp")));
    EXPECT_EQ(peers.applied, 1);
    // The pens are made once at the end of the reading, not again for each field.
    EXPECT_EQ(peers.pens, std::vector<int>({2}));
    // The string composed from them is the one read, but for the absolute radius and
    // the visibility of lines and points, which stayed as they were.
    QStringList expected = text.split(QLatin1Char(':'));
    expected[19] = expected[20] = QStringLiteral("-1");
    expected[27] = QStringLiteral("7");
    EXPECT_EQ(settings.getattribs().toStdString(), expected.join(QLatin1Char(':')).toStdString());
}

// Each field on its own, set to a value other than its default, comes back in its own
// place and moves no other field: reading and writing agree on every index.
TEST_F(SettingsTest, EachFieldComesBackInItsOwnPlace)
{
    const QStringList defaults = kDefaults.split(QLatin1Char(':'));
    // Stops at once if the count changes, since the loop below indexes both lists up to 38.
    ASSERT_EQ(defaults.size(), 39);
    const QStringList other = QStringLiteral("Zeit:Weg:20:9:0:100:0,25:-1:2,5:0,125:3:4:30:40:1:3:0:0:0:0:0:2:14:9:0:"
                                             "-1:-1:7:-1:4000:5000:100:200:5:0,5:3:0:4:-1")
                                  .split(QLatin1Char(':'));
    ASSERT_EQ(other.size(), 39);
    // Fields 19 and 20 are never applied, and field 24 is ticked again by every reading.
    const std::set<int> neverApplied = {19, 20, 24};
    for (int i = 0; i < 39; ++i) {
        // A sample equal to the default would pass even if its field were ignored.
        ASSERT_NE(defaults[i], other[i]) << "field " << i;
        // Model, menus and peers all take part in the string, so all of them go back to their
        // starting state; otherwise a field set in one round would show up in the next.
        model = PlotModel();
        menu = menuWithDefaults();
        popup.items[0].setChecked(false);
        // The marks live in the model, and both model and menu have just been replaced. They have
        // to be brought together again before a string can be composed.
        settings.keepCheckMarksInDocument();
        peers = FakePeers();
        // Proves that the reset is complete before one field is changed, so a difference
        // afterwards comes from that field.
        ASSERT_EQ(settings.getattribs(), kDefaults);
        QStringList f = defaults;
        f[i] = other[i];
        // Mode 1, because in mode 0 the fonts, the placement and the user's switches would not be
        // taken and their fields could not come back.
        settings.setattribs(f.join(QLatin1Char(':')), 1);
        QStringList expected = defaults;
        if (!neverApplied.count(i))
            expected[i] = other[i];
        EXPECT_EQ(settings.getattribs().toStdString(), expected.join(QLatin1Char(':')).toStdString()) << "field " << i;
    }
}

TEST_F(SettingsTest, ShortAndDamagedStringsKeepWhatTheyCannotSay)
{
    // Moves the three newest settings away from their defaults first. Without that, leaving them
    // alone and setting them to the default would look the same.
    menu.setChecked(QStringLiteral("mn_viewnumby"), false);
    menu.setChecked(QStringLiteral("mn_helpdopp"), true);
    model.doc.settings.extraLines = 5;
    // 36 fields: the three newest take their defaults.
    QStringList fields = kDefaults.split(QLatin1Char(':')).mid(0, 36);
    settings.setattribs(fields.join(QLatin1Char(':')), 0);
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_viewnumby")));
    EXPECT_EQ(model.doc.settings.extraLines, 1);
    EXPECT_FALSE(menu.isChecked(QStringLiteral("mn_helpdopp")));

    struct Case {
        int field;
        QString value;
        // Returns double for whole numbers and fractions alike, so one comparison serves all
        // cases.
        std::function<double(const PlotModel &)> read;
        double expected;
    };
    // Whole numbers are rounded: "17,5" gives 18 and "7,4" gives 7. Text without a number, and
    // numbers too large such as "99999", leave the value as it was. Fractions use the number at
    // the front, so "1,5abc" is 1.5, and a decimal point works beside the comma. An angle mode of
    // 9 is ignored, while the family count is brought into its range instead.
    const Case cases[] = {
        {2, "abc", [](const PlotModel &m) { return m.doc.settings.nameFontSize; }, 16},
        {2, "99999", [](const PlotModel &m) { return m.doc.settings.nameFontSize; }, 16},
        {2, "17,5", [](const PlotModel &m) { return m.doc.settings.nameFontSize; }, 18},
        {6, "abc", [](const PlotModel &m) { return m.doc.settings.gridStartX; }, 0},
        {6, "1,5abc", [](const PlotModel &m) { return m.doc.settings.gridStartX; }, 1.5},
        {8, "0.25", [](const PlotModel &m) { return m.doc.settings.gridStepX; }, 0.25},
        {10, "7,5", [](const PlotModel &m) { return m.doc.settings.minLinesX; }, 8},
        {10, "1e9", [](const PlotModel &m) { return m.doc.settings.minLinesX; }, 10},
        {21, "9", [](const PlotModel &m) { return m.doc.settings.angleMode; }, 1},
        {27, "", [](const PlotModel &m) { return m.doc.pointRadius; }, 4},
        {33, "viele", [](const PlotModel &m) { return m.doc.settings.familyCount; }, 10},
        // "Schrittanzahl" takes 1 to 20, from a file as in the dialog.
        {33, "32767", [](const PlotModel &m) { return m.doc.settings.familyCount; }, 20},
        {33, "0", [](const PlotModel &m) { return m.doc.settings.familyCount; }, 1},
        {33, "-4", [](const PlotModel &m) { return m.doc.settings.familyCount; }, 1},
        {33, "7,4", [](const PlotModel &m) { return m.doc.settings.familyCount; }, 7},
        {34, "inf", [](const PlotModel &m) { return m.doc.settings.familyStep; }, 1},
        {37, "x", [](const PlotModel &m) { return m.doc.settings.extraLines; }, 1},
    };
    for (const Case &c : cases) {
        PlotModel fresh;
        // A fresh model for each case, as most refused values are recognised by the default
        // staying in place.
        model = fresh;
        QStringList f = kDefaults.split(QLatin1Char(':'));
        f[c.field] = c.value;
        settings.setattribs(f.join(QLatin1Char(':')), 1);
        EXPECT_DOUBLE_EQ(c.read(model), c.expected) << "field " << c.field << " = " << c.value.toStdString();
    }
    // An empty text and pure garbage apply only the defaults of the newest fields.
    for (const QString &junk : {QString(), QStringLiteral("\x01\x02:::::::::::::::::::::::::::::::::::::::::::::::")}) {
        model = PlotModel();
        settings.setattribs(junk, 1);
        EXPECT_EQ(model.doc.settings.nameFontSize, 16);
        // The empty text has no field 8, so the step stays 0.5. The row of colons does have one,
        // but it is empty, and an empty fraction is read as 0. Field 2 is empty too and keeps 16,
        // since whole numbers are left alone in that case.
        EXPECT_DOUBLE_EQ(model.doc.settings.gridStepX, junk.isEmpty() ? 0.5 : 0.0);
        EXPECT_EQ(model.doc.settings.xAxisName, junk.isEmpty() ? QStringLiteral("x") : QStringLiteral("\x01\x02"));
    }
}

TEST_F(SettingsTest, AxisNamesAreReadAsTheyCome)
{
    settings.setattribs(QStringLiteral("a,b:c:y:16"), 1);
    // A comma in the text is turned into a point, and axis names are not exempt from it.
    EXPECT_EQ(model.doc.settings.xAxisName, QStringLiteral("a.b"));
    EXPECT_EQ(model.doc.settings.yAxisName, QStringLiteral("c"));
    // The surplus colon shifts the fields: "c" becomes the name of the y axis, "y" lands in the
    // font size and 16 in the field after it.
    EXPECT_EQ(model.doc.settings.nameFontSize, 16); // "y" is no number
}

TEST_F(SettingsTest, EntryStringsMoveWindowsOnlyWhenTheUserAllowsIt)
{
    // Fields 22 and 23 are the two font sizes, field 29 the height of the graph window.
    QStringList f = kDefaults.split(QLatin1Char(':'));
    f[22] = QStringLiteral("20");
    f[23] = QStringLiteral("20");
    f[29] = QStringLiteral("3000");
    settings.setattribs(f.join(QLatin1Char(':')), 0);
    // In mode 0 with both switches off, nothing of the user's windows and fonts changes.
    EXPECT_EQ(peers.termFont, 10);
    EXPECT_EQ(peers.descriptionFont, 12);
    EXPECT_EQ(peers.where.graphInnerHeight, 5175);
    menu.setChecked(QStringLiteral("mn_gri"), true);
    menu.setChecked(QStringLiteral("mn_ivar"), true);
    settings.setattribs(f.join(QLatin1Char(':')), 0);
    // The font of the term rows stays even with both switches on, while the description font and
    // the window height now follow the entry.
    EXPECT_EQ(peers.termFont, 10);
    EXPECT_EQ(peers.descriptionFont, 20);
    EXPECT_EQ(peers.where.graphInnerHeight, 3000);
    // The switches themselves belong to the user: mode 0 does not take them.
    f[28] = QStringLiteral("0");
    settings.setattribs(f.join(QLatin1Char(':')), 0);
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_gri")));
}

TEST(IniFileTest, KeepsEverythingItDoesNotWrite)
{
    // Contains what a rewrite could easily lose: a comment, other sections, blank lines, a section
    // name in lower case and a key with blanks around the equals sign.
    const QString text =
        QStringLiteral("; Kommentar\r\n[Andere]\r\nA=1\r\n\r\n[lorimund]\r\nZ=vorne\r\nattribs = alt\r\n"
                       "LArt=1:\r\n\r\n[Letzte]\r\nB=2\r\n");
    IniFile ini(text);
    EXPECT_EQ(ini.text(), text);
    bool present = false;
    // Section and key are found whatever their case, and the blanks around the value are not part
    // of it.
    EXPECT_EQ(ini.value(QStringLiteral("Lorimund"), QStringLiteral("Attribs"), &present), QStringLiteral("alt"));
    EXPECT_TRUE(present);
    // Tells a missing key from one with an empty value, which the returned text alone could not.
    ini.value(QStringLiteral("Lorimund"), QStringLiteral("Coltab"), &present);
    EXPECT_FALSE(present);
    // The three calls cover the three places of a write: an existing key is replaced in its own
    // line, a new key goes behind the last one of its section and before the blank line, and a new
    // section is added at the end of the file.
    ini.setValue(QStringLiteral("Lorimund"), QStringLiteral("Attribs"), QStringLiteral("neu"));
    ini.setValue(QStringLiteral("Lorimund"), QStringLiteral("Coltab"), QStringLiteral("255:"));
    ini.setValue(QStringLiteral("Neu"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(ini.text(),
              QStringLiteral("; Kommentar\r\n[Andere]\r\nA=1\r\n\r\n[lorimund]\r\nZ=vorne\r\nAttribs=neu\r\n"
                             "LArt=1:\r\nColtab=255:\r\n\r\n[Letzte]\r\nB=2\r\n[Neu]\r\nK=v\r\n"));
    // A value is cut to 499 characters, so 600 give 499. The text also shows that lines ending in
    // LF alone are read.
    EXPECT_EQ(IniFile(QString(600, QLatin1Char('x')).prepend(QStringLiteral("[Lorimund]\nAttribs=")))
                  .value(QStringLiteral("Lorimund"), QStringLiteral("Attribs"))
                  .size(),
              499);
}

TEST_F(SettingsTest, SettingsFileRoundTripKeepsForeignKeysAndBytes)
{
    {
        // Puts a foreign section and a foreign key into the file before the first save. The scope
        // closes the file, so its content is on disk when saveini reads it.
        QFile f(settings.iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Fremd]\r\nX=1\r\n[Lorimund]\r\nEigen=ja\r\n");
    }
    // Different positions for colour, width and style, so lists that are mixed up or shifted by
    // one would be noticed.
    model.doc.colourTable[1] = 65280;
    model.doc.slotLineWidth[2] = 3;
    model.doc.fn[3].appearance.lineStyle = 4;
    model.doc.settings.xAxisName = QStringLiteral("α");
    // An empty text means success; otherwise saveini returns the reason.
    EXPECT_EQ(settings.saveini(), QString());
    QFile f(settings.iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();
    // The file begins with the UTF-8 byte order mark, which was not there before, and the new keys
    // follow the foreign one inside the existing section.
    EXPECT_TRUE(first.startsWith("\xEF\xBB\xBF[Fremd]\r\nX=1\r\n[Lorimund]\r\nEigen=ja\r\nAttribs=α:y:"));
    // Both lists have 13 values, each followed by a colon. The 3 for slot 2 and the 4 for row 3
    // stand in the third and fourth place.
    EXPECT_TRUE(first.contains("\r\nLDicke=0:0:3:0:0:0:0:0:0:0:0:0:0:\r\nLArt=0:0:0:4:0:0:0:0:0:0:0:0:0:\r\n"));

    // The model is emptied before reading, so the values checked below can only come from the
    // file.
    PlotModel saved = model;
    model = PlotModel();
    // The menus show their check marks from the model; a fresh model keeps them as the
    // menus had them, as no reading applies the switches of fields 19 and 20.
    model.doc.checkMarks = saved.doc.checkMarks;
    settings.readini();
    EXPECT_EQ(model.doc.colourTable[1], 65280u);
    EXPECT_EQ(model.doc.slotLineWidth[2], 3);
    EXPECT_EQ(model.doc.fn[3].appearance.lineStyle, 4);
    EXPECT_EQ(model.doc.settings.xAxisName, QStringLiteral("α"));
    // A complete reading ends with makepens(3), while a string applied on its own calls it with 2.
    EXPECT_EQ(peers.pens.back(), 3);
    EXPECT_EQ(settings.saveini(), QString());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Saving what was just read must give the same bytes. A difference would mean that a value
    // changes a little with every start of the program.
    EXPECT_EQ(f.readAll(), first);
}

// A settings file that cannot be written (here a folder stands in its place) is reported:
// an automatic write once until a write works again, the user's own save every time.
TEST_F(SettingsTest, AFailedWriteIsShownOnceAndEveryTimeTheUserAsks)
{
    // A folder can't be opened for writing, which makes the save fail without depending on file
    // permissions.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Lorimund.ini")));
    EXPECT_NE(settings.saveini(), QString());
    ASSERT_EQ(peers.failures.size(), 1u);
    // The message names the path, followed by the reason in a line of its own; the wording of the
    // reason is left open.
    EXPECT_TRUE(peers.failures[0].startsWith(QStringLiteral("Die Einstellungen können nicht gespeichert werden:\n") +
                                             settings.iniPath() + QLatin1Char('\n')))
        << peers.failures[0].toStdString();
    model.doc.slotLineWidth[2] = 3; // something new to write
    // The failure is still returned to the caller although it is not shown a second time.
    EXPECT_NE(settings.saveini(), QString());
    EXPECT_EQ(peers.failures.size(), 1u) << "an automatic write says it once";
    // With true the save counts as asked for by the user, who must get an answer even if the same
    // failure was shown before.
    EXPECT_NE(settings.saveini(true), QString());
    EXPECT_EQ(peers.failures.size(), 2u) << "Einstellungen speichern always answers";

    // Once it works again, the next failure is reported anew.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Lorimund.ini")));
    // A successful write ends the silence. The file is then removed, as a folder of the same name
    // could not be created beside it.
    EXPECT_EQ(settings.saveini(), QString());
    ASSERT_TRUE(QFile::remove(settings.iniPath()));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Lorimund.ini")));
    EXPECT_NE(settings.saveini(), QString());
    EXPECT_EQ(peers.failures.size(), 3u);
}

TEST_F(SettingsTest, ReadingListsOfTheSettingsFile)
{
    // The list below has two colours, so slot 2 has to keep what it had.
    const std::uint32_t before = model.doc.colourTable[2];
    settings.applyIni(QStringLiteral("[Lorimund]\r\nColtab=255:65280\r\nLDicke=2.6:70000:\r\n"));
    EXPECT_EQ(model.doc.colourTable[0], 255u);
    EXPECT_EQ(model.doc.colourTable[1], 65280u);
    EXPECT_EQ(model.doc.colourTable[2], before);
    // The width is rounded, 2.6 to 3, and the point is understood under the German locale.
    EXPECT_EQ(model.doc.slotLineWidth[0], 3);
    // In this list a width beyond 16 bits wraps around: 70000 - 65536 = 4464. The width box of the
    // collection refuses the same number as a syntax error.
    EXPECT_EQ(model.doc.slotLineWidth[1], std::int16_t(70000 - 65536));
    // No Attribs key: the newest fields take their defaults.
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_viewnumby")));

    // A colour beyond 32 bits stops the reading before the attribute string.
    model = PlotModel();
    // Forgets the call made by the first reading, so the list below shows this one alone.
    peers.pens.clear();
    // 99999999999 is more than 32 bits can hold. The colour before it is already applied and
    // stays; the one behind it, LArt and Attribs are not reached, although Attribs stands first in
    // the text. The order of reading is the program's and not the file's.
    settings.applyIni(QStringLiteral("[Lorimund]\r\nAttribs=z:w\r\nColtab=1:99999999999:3\r\nLArt=5:\r\n"));
    EXPECT_EQ(model.doc.colourTable[0], 1u);
    EXPECT_NE(model.doc.colourTable[2], 3u);
    EXPECT_EQ(model.doc.fn[0].appearance.lineStyle, 0);
    EXPECT_EQ(model.doc.settings.xAxisName, QStringLiteral("x"));
    // The pens are made even after a reading that stopped early, since a colour may have changed
    // by then.
    EXPECT_EQ(peers.pens, std::vector<int>({2}));
}

TEST_F(SettingsTest, SmoothCurvesBesideTheAttributeString)
{
    EXPECT_EQ(settings.saveini(), QString());
    // Reads the file afresh at each call. A file that can't be opened gives an empty text, and the
    // contains() checks then fail.
    const auto fileText = [this] {
        QFile f(settings.iniPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    EXPECT_TRUE(fileText().contains(QStringLiteral("\r\nGlatteKurven=-1\r\n")));
    menu.setChecked(QStringLiteral("mn_smooth"), false);
    EXPECT_EQ(settings.saveini(), QString());
    EXPECT_TRUE(fileText().contains(QStringLiteral("\r\nGlatteKurven=0\r\n")));

    // Ticks the item again so that it differs from the saved 0; the mark can then only be removed
    // by the reading.
    menu.setChecked(QStringLiteral("mn_smooth"), true);
    settings.readini();
    EXPECT_FALSE(menu.isChecked(QStringLiteral("mn_smooth")));
    // applyIni takes the text directly, so the file on disk, which still says 0, plays no part
    // here.
    settings.applyIni(QStringLiteral("[Lorimund]\r\nGlatteKurven=-1\r\n"));
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_smooth")));
    // A file of an older version has no key: the setting stays as it is.
    settings.applyIni(QStringLiteral("[Lorimund]\r\nLArt=5:\r\n"));
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_smooth")));
}

// The other check items of "Einstellungen" kept beside it: each written, read back and
// left alone by a file without its key; keys the program does not know stay in the file.
TEST_F(SettingsTest, CheckItemsBesideTheAttributeString)
{
    const auto fileText = [this] {
        QFile f(settings.iniPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    {
        QFile f(settings.iniPath());
        // The key is unknown to the program and has to survive the four saves of the loop.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Lorimund]\r\nSpaeterErfunden=7\r\n");
    }
    // Menu item and key in the file. Two items start ticked and two do not, so both directions are
    // covered.
    const std::pair<const char *, const char *> items[] = {{"mn_trapez", "Trapezregel"},
                                                           {"mn_xpi", "xAchseVielfacheVonPi"},
                                                           {"mn_wheelzoom", "MausradZumMauszeiger"},
                                                           {"mn_famshade", "ScharkurvenAbgestuft"}};
    for (const auto &[item, key] : items) {
        const QString name = QLatin1String(item);
        const bool before = menu.isChecked(name);
        menu.setChecked(name, !before);
        EXPECT_EQ(settings.saveini(), QString());
        // For an item that was ticked the file must now say 0, for the others -1. The line breaks
        // on both sides make sure that the whole line is compared.
        EXPECT_TRUE(fileText().contains(QStringLiteral("\r\n%1=%2\r\n").arg(QLatin1String(key), before ? "0" : "-1")))
            << key;
        // Back to the old state, so that readini has something to change; without this the check
        // would pass even if nothing were read.
        menu.setChecked(name, before);
        settings.readini();
        EXPECT_EQ(menu.isChecked(name), !before) << key;
        settings.applyIni(QStringLiteral("[Lorimund]\r\nLArt=5:\r\n"));
        EXPECT_EQ(menu.isChecked(name), !before) << key << ": an older file leaves it";
        // Leaves the item as it was found, so the next save does not carry the change of this
        // round along.
        menu.setChecked(name, before);
    }
    EXPECT_TRUE(fileText().contains(QStringLiteral("\r\nSpaeterErfunden=7\r\n")));
}

TEST_F(SettingsTest, SetcolKeepsTheColourAsDefault)
{
    // Slot 3 is also looked up among the default colours; for slot 14 the check covers the table
    // only. Both changes are passed to the windows, one call for each and in the order they were
    // made.
    settings.setcol(3, 123);
    settings.setcol(14, 456);
    EXPECT_EQ(model.doc.colourTable[3], 123u);
    EXPECT_EQ(model.doc.defaultColours[3], 123u);
    EXPECT_EQ(model.doc.colourTable[14], 456u);
    EXPECT_EQ(peers.colours, std::vector<int>({3, 14}));
}
