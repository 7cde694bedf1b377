/*
 * Drives the general settings dialog and the zoom dialog without widgets, through an App whose
 * host records messages. A test writes text into the box members, calls a button handler, then
 * compares the document's settings, the recorded messages and the settings file in a temporary
 * folder. The general dialog checks its boxes first and stores nothing if one fails, while the
 * zoom dialog judges its two factors separately. Expected texts use a decimal comma, so main sets
 * a German default locale before the tests run.
 */
#include "core/collection/options_dialogs.h"
#include "core/collection/settings.h"
#include "core/model/plot_model.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "support/scripted_host.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace lorimund;

namespace {

// Gives each test its own App, started and set to defaults, so nothing a test stores reaches the
// next one.
class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() : app(host, folder.path())
    {
        app.startup();
        app.setDefaults(1);
    }

    optionsgraph &general() { return app.generalSettings(); }
    optionszoom &zoom() { return app.zoomSettings(); }
    // Reads the settings file afresh on each call, so a test sees what is on disk now. A file that
    // can't be opened gives a null string, which makes the contains checks fail instead of
    // stopping the test.
    QString iniText()
    {
        QFile f(app.settings().iniPath());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLatin1(f.readAll());
    }

    // The order of these three matters: members are built from top to bottom and app takes both
    // the host and the folder's path. They are destroyed in reverse, so the folder is removed
    // after app is gone.
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    App app;
};

TEST_F(OptionsTest, ShowsTheSettingsInTheLocaleFormat)
{
    app.setDefaults(1);
    optionsgraph &d = general();
    // The boxes are reached by index: 1 and 2 hold the x grid's start and step, 5 and 6 its
    // minimum and maximum line count, 13 the grid brightness, 14 the x axis name, 16 the numeric
    // limit, 18 and 19 the family step and the extra lines.
    EXPECT_EQ(d.Text[1], QStringLiteral("0"));
    EXPECT_EQ(d.Text[2], QStringLiteral("0,5"));
    EXPECT_EQ(d.Text[5], QStringLiteral("10"));
    EXPECT_EQ(d.Text[6], QStringLiteral("20"));
    EXPECT_EQ(d.Text[13], QStringLiteral("210"));
    EXPECT_EQ(d.Text[14], QStringLiteral("x"));
    EXPECT_EQ(d.Text[16], QStringLiteral("1E-10"));
    EXPECT_EQ(d.Text[18], QStringLiteral("1"));
    EXPECT_EQ(d.Text[19], QStringLiteral("1"));
    EXPECT_TRUE(d.Check1);
    EXPECT_FALSE(d.Check2);
    EXPECT_EQ(zoom().Text1, QStringLiteral("1,5"));
    EXPECT_EQ(optionsgraph::caption(), QStringLiteral("Allgemeine Einstellungen"));
}

// Each case changes some boxes of the dialog as setdef filled it; the first failing
// check of the table wins, and nothing is stored then.
TEST_F(OptionsTest, TheFirstFailingCheckWins)
{
    // A case lists just the boxes that differ from the defaults, so the remaining boxes hold valid
    // values and can't cause the failure.
    struct Case {
        std::map<int, const char *> boxes;
        const char *title; // empty: accepted
        const char *message;
    };
    const char *order = "Unsinnige Reihenfolge bei der Anzahl!";
    const char *font = "Schriftgröße muss zwischen 4 und 31 liegen!";
    // Boxes are evaluated as arithmetic: "1-1" gives 0, which is no valid step, while "1/4" and
    // "2*0,5" pass. The font limits are exclusive, so 5 and 30 pass but 4 and 31 fail. The large
    // numbers are chosen for their low 16 bits: 65746 - 65536 = 210, the default brightness, would
    // pass unnoticed if the value were cut before the check.
    const Case cases[] = {
        {{{2, "0"}}, "Fehler", "Ungültige x-Schrittweite!"},
        {{{2, "0"}, {4, "0"}, {11, "40"}}, "Fehler", "Ungültige x-Schrittweite!"}, // two failures: the first only
        {{{4, "1-1"}}, "Fehler", "Ungültige y-Schrittweite!"},
        {{{5, "20"}}, "x-Schrittweite", order}, // equal to the maximum
        {{{7, "30"}}, "y-Schrittweite", order},
        {{{5, "-1"}}, "x-Hilfslinien", "Minimalzahl muss positiv sein!"},
        {{{7, "-3"}}, "y-Hilfslinien", "Minimalzahl muss positiv sein!"},
        {{{9, "0"}}, "", ""}, // no decimals is allowed, though the message names 1 to 10
        {{{9, "11"}}, "Stellengenauigkeit für x", "Stellenzahl muss zwischen 1 und 10 liegen!"},
        {{{10, "-1"}}, "Stellengenauigkeit für y", "Stellenzahl muss zwischen 1 und 10 liegen!"},
        {{{11, "4"}}, "Schriftgröße der Zahlen", font},
        {{{11, "31"}}, "Schriftgröße der Zahlen", font},
        {{{11, "5"}, {12, "30"}}, "", ""},
        {{{11, "12,5"}}, "", ""}, // rounds to 12
        {{{12, "3"}}, "Schriftgröße der Achsennamen", font},
        {{{13, "256"}}, "Hilfslinien-Helligkeit", "Helligkeit muss zwischen 0 und 255 liegen!"},
        {{{17, "20"}}, "", ""},
        {{{17, "21"}}, "Schrittanzahl", "Schrittanzahl muss zwischen 0 und 21 liegen!"},
        {{{18, "0"}}, "Schrittweite", "Schrittweite muss größer als 0 sein!"},
        {{{19, "2,5"}},
         "Zusätzliche Hilfslinienanzahl",
         "Die Anzahl der zusätzlichen Hilfslinien muss ganzzahlig sein!"},
        {{{19, "0"}},
         "Zusätzliche Hilfslinienanzahl",
         "Die Anzahl der zusätzlichen Hilfslinien muss zwischen 0 und 10 liegen"},
        {{{19, "10"}}, "", ""},
        // Beyond 16 bits: the field's own range message, not a wrapped-around value.
        {{{6, "70000"}}, "x-Schrittweite", order},
        {{{5, "40000"}, {6, "70000"}}, "x-Schrittweite", order},
        {{{5, "-70000"}}, "x-Hilfslinien", "Minimalzahl muss positiv sein!"},
        {{{8, "65556"}}, "y-Schrittweite", order},
        {{{13, "65746"}}, "Hilfslinien-Helligkeit", "Helligkeit muss zwischen 0 und 255 liegen!"},
        {{{11, "1E300"}}, "Schriftgröße der Zahlen", font},
        // Texts that are no number fail where a number is checked.
        {{{2, "abc+"}}, "Fehler", "Ungültige x-Schrittweite!"},
        {{{18, "?"}}, "Schrittweite", "Schrittweite muss größer als 0 sein!"},
        {{{1, "1/0"}}, "Fehler", "Ungültiger x-Startwert!"},
        // A ":" in an axis name would shift every later field of the attribute string.
        {{{14, "Zeit: t"}}, "Beschriftung der x-Achse", "Der Achsenname darf keinen Doppelpunkt enthalten!"},
        {{{15, "y:"}}, "Beschriftung der y-Achse", "Der Achsenname darf keinen Doppelpunkt enthalten!"},
        {{{14, "Zeit in s"}, {1, "1/4"}, {2, "2*0,5"}}, "", ""},
    };
    for (const Case &c : cases) {
        // Accepted cases change the stored settings, so each round starts again from the defaults,
        // which also refill the boxes.
        app.setDefaults(1);
        optionsgraph &d = general();
        // The attribute string holds the settings in one text, so comparing it before and after
        // shows whether a refused click stored anything.
        const QString before = app.settings().getattribs();
        for (const auto &[box, text] : c.boxes)
            d.Text[std::size_t(box)] = QString::fromUtf8(text);
        host.messages.clear();
        const bool applied = d.Command1_Click();
        // Labels a failure with the text of the lowest box index, because std::map iterates in key
        // order.
        const std::string what = c.boxes.begin()->second;
        if (!*c.title) {
            EXPECT_TRUE(applied) << what;
            EXPECT_TRUE(host.messages.empty()) << what;
            continue;
        }
        EXPECT_FALSE(applied) << what;
        // The checks below index the first message, so a wrong count has to end the test here.
        // Exactly one message also proves that checking stops at the first failure.
        ASSERT_EQ(host.messages.size(), 1u) << what;
        EXPECT_EQ(host.messages[0].title, QString::fromUtf8(c.title)) << what;
        EXPECT_EQ(host.messages[0].text, QString::fromUtf8(c.message)) << what;
        EXPECT_EQ(host.messages[0].icon, Host::Icon::Critical);
        EXPECT_EQ(app.settings().getattribs(), before) << what; // nothing stored
        EXPECT_EQ(d.Text[std::size_t(c.boxes.begin()->first)], QString::fromUtf8(c.boxes.begin()->second))
            << "the user's input stays";
    }
}

TEST_F(OptionsTest, ApplyingStoresEverySettingRedrawsAndWritesTheSettingsFile)
{
    optionsgraph &d = general();
    d.Text[1] = QStringLiteral("0,25");
    d.Text[2] = QStringLiteral("1/4");
    d.Text[5] = QStringLiteral("3");
    d.Text[6] = QStringLiteral("7");
    d.Text[9] = QStringLiteral("0");
    d.Text[11] = QStringLiteral("12,5");
    d.Text[13] = QStringLiteral("100");
    d.Text[14] = QStringLiteral("Zeit");
    d.Text[15] = QStringLiteral("Weg");
    d.Text[16] = QStringLiteral("1E-8");
    d.Text[17] = QStringLiteral("5");
    d.Text[18] = QStringLiteral("0,5");
    d.Text[19] = QStringLiteral("3");
    d.Check2 = true;
    d.Check3 = true;
    ASSERT_TRUE(d.Command1_Click());
    // A reference, not a copy: after the second click further down it shows the newly stored
    // values.
    const GraphSettings &s = app.model().doc.settings;
    EXPECT_EQ(s.gridStartX, 0.25);
    // The typed "1/4" is stored as its result, 0.25, unlike the numeric limit, which keeps its
    // text.
    EXPECT_EQ(s.gridStepX, 0.25);
    EXPECT_EQ(s.minLinesX, 3);
    EXPECT_EQ(s.maxLinesX, 7);
    EXPECT_EQ(s.xDecimals, 0);
    EXPECT_EQ(s.numberFontSize, 12); // halves to even
    EXPECT_EQ(s.gridBrightness, 100);
    // Brightness is stored twice, as a number and as a grey in the colour table, and the two must
    // agree.
    EXPECT_EQ(app.model().doc.colourTable[13], rgb(100, 100, 100));
    EXPECT_EQ(s.xAxisName, QStringLiteral("Zeit"));
    EXPECT_EQ(s.yAxisName, QStringLiteral("Weg"));
    EXPECT_EQ(s.epsilonText, QStringLiteral("1E-8")); // the text as typed
    EXPECT_EQ(s.familyCount, 5);
    EXPECT_EQ(s.familyStep, 0.5);
    EXPECT_EQ(s.extraLines, 3);
    // Follows from the 3 entered in box 19 and has to be updated along with it.
    EXPECT_EQ(s.extraLinesDerived, 4);
    EXPECT_EQ(s.axisWidth, 3);
    EXPECT_TRUE(app.mainWindow().menu.isChecked(QStringLiteral("mn_helpdopp")));
    const QString ini = iniText();
    EXPECT_TRUE(ini.contains(app.settings().getattribs())) << ini.toStdString();
    // The axis names are the first two fields, separated by colons.
    EXPECT_TRUE(app.settings().getattribs().startsWith(QStringLiteral("Zeit:Weg:")));

    // A numeric limit outside (0, 1) is silently not taken; the rest is.
    d.Text[16] = QStringLiteral("2");
    // Changed together with the refused limit, to show that the click still stores the other
    // boxes.
    d.Text[13] = QStringLiteral("50");
    host.messages.clear();
    ASSERT_TRUE(d.Command1_Click());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(s.epsilonText, QStringLiteral("1E-8"));
    EXPECT_EQ(s.gridBrightness, 50);
}

TEST_F(OptionsTest, DefaultsComeBackAndAreSaved)
{
    optionsgraph &d = general();
    d.Text[14] = QStringLiteral("Zeit");
    d.Text[2] = QStringLiteral("2");
    ASSERT_TRUE(d.Command1_Click());
    // Needs no apply click afterwards: it resets the settings, refills the boxes and writes the
    // file by itself.
    d.Command3_Click();
    EXPECT_EQ(app.model().doc.settings.xAxisName, QStringLiteral("x"));
    EXPECT_EQ(app.model().doc.settings.gridStepX, 0.5);
    EXPECT_EQ(d.Text[14], QStringLiteral("x"));
    EXPECT_EQ(d.Text[2], QStringLiteral("0,5"));
    EXPECT_TRUE(iniText().contains(app.settings().getattribs()));

    // The main window's "Voreinstellungen aktivieren" does the same.
    d.Text[14] = QStringLiteral("Weg");
    ASSERT_TRUE(d.Command1_Click());
    // Makes sure the file really holds the changed name first, otherwise finding the default below
    // would prove nothing.
    ASSERT_TRUE(iniText().contains(QStringLiteral("Attribs=Weg:")));
    app.mainWindow().menu.find(QStringLiteral("mn_optdef"))->action();
    EXPECT_EQ(app.model().doc.settings.xAxisName, QStringLiteral("x"));
    EXPECT_TRUE(iniText().contains(QStringLiteral("Attribs=x:y:")));
}

TEST_F(OptionsTest, ZoomFactorsAreTakenEachOnItsOwn)
{
    // Here a and b are the factors expected after the click. Both start at 1.5, so a refused input
    // shows up as 1.5 staying in place.
    struct Case {
        const char *x, *y;
        double a, b;
        std::vector<QString> messages;
    };
    const QString badX = QStringLiteral("ungültiger Zoomfaktor in x-Richtung!");
    const QString badY = QStringLiteral("ungültiger Zoomfaktor in y-Richtung!");
    // In the first case 0,5 is refused for x and 2 is still stored for y. A factor of exactly 1 is
    // accepted. 1E400 is larger than a double can hold and is refused too.
    const Case cases[] = {
        {"0,5", "2", 1.5, 2, {badX}},
        {"3", "1", 3, 1, {}},
        {"abc+", "0", 1.5, 1.5, {badX, badY}},
        {"1E400", "2", 1.5, 2, {badX}},
    };
    for (const Case &c : cases) {
        app.model().doc.settings.zoomFactorA = 1.5;
        app.model().doc.settings.zoomFactorB = 1.5;
        // Removed before the click, so that a file found afterwards must have been written by this
        // click.
        QFile::remove(app.settings().iniPath());
        host.messages.clear();
        zoom().Text1 = QString::fromUtf8(c.x);
        zoom().Text2 = QString::fromUtf8(c.y);
        zoom().Command1_Click();
        EXPECT_EQ(app.model().doc.settings.zoomFactorA, c.a) << c.x;
        EXPECT_EQ(app.model().doc.settings.zoomFactorB, c.b) << c.y;
        std::vector<QString> shown;
        for (const auto &m : host.messages) {
            shown.push_back(m.text);
            EXPECT_EQ(m.buttons, Host::Buttons::Ok);
        }
        // Comparing the whole list checks count and order as well: with two bad factors the x
        // message comes first.
        EXPECT_EQ(shown, c.messages) << c.x;
        EXPECT_TRUE(QFile::exists(app.settings().iniPath())) << "written in every case";
    }
}

TEST_F(OptionsTest, AnEntrysAttributeStringRefillsTheDialog)
{
    QString attribs = app.settings().getattribs();
    ASSERT_TRUE(attribs.startsWith(QStringLiteral("x:y:")));
    // Replaces the three characters "x:y" and leaves the colon after them, so "x:y:..." becomes
    // "Zeit:Weg:..." and the later fields keep their positions.
    attribs.replace(0, 3, QStringLiteral("Zeit:Weg"));
    ASSERT_TRUE(app.settings().setattribs(attribs, 0));
    // No button was clicked: setting the attribute string is enough to update the boxes.
    EXPECT_EQ(general().Text[14], QStringLiteral("Zeit"));
    EXPECT_EQ(general().Text[15], QStringLiteral("Weg"));
}

TEST_F(OptionsTest, MenuItemsShowTheDialogs)
{
    MenuTree &menu = app.mainWindow().menu;
    // Set directly in the document, past the dialog, so the box can show 2 only if opening the
    // dialog reads the current factor.
    app.model().doc.settings.zoomFactorA = 2;
    menu.find(QStringLiteral("mn_zoomoptions"))->action();
    EXPECT_TRUE(zoom().window.visible);
    EXPECT_EQ(zoom().Text1, QStringLiteral("2")); // filled before it is shown
    menu.find(QStringLiteral("mn_groptions"))->action();
    EXPECT_TRUE(general().window.visible);
    general().Command2_Click();
    EXPECT_FALSE(general().window.visible);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication qt(argc, argv);
    // Fixes the decimal comma whatever the machine's own locale is; texts such as "0,5" depend on
    // it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
