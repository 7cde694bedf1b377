// Every part of a plot survives the entry text: composed from the real windows,
// interpreted back, composed again; and a restart of the program.

#include "core/collection/sammlung.h"
#include "core/collection/settings.h"
#include "core/graph/asymptoten.h"
#include "core/graph/graphform.h"
#include "core/params/animation.h"
#include "core/params/para.h"
#include "core/params/parameter_list.h"
#include "core/points/punkte.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/interform.h"
#include "core/terms/termform.h"
#include "support/qstring_print.h"
#include "support/scripted_host.h"
#include "support/type_rows.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace lorimund;

namespace {

using lorimund::testing::typeRows;

// Finds the slot of a parameter by its UTF-8 name. A missing name is recorded as a failure, but
// the test goes on and the caller gets the negative number, as a gtest assertion that returns at
// once needs a void function.
int slotOf(App &app, const char *name)
{
    const int p = app.model().findParam(QString::fromUtf8(name));
    EXPECT_GE(p, 0) << name;
    return p;
}

// One part of a plot: how the user makes it, and what of the model it is.
struct Part {
    const char *name;
    // Gets the host as well, because some cases must queue the colour it will hand out before they
    // click.
    std::function<void(App &, lorimund::testing::ScriptedHost &)> build;
    // Turns the part of the plot under test into one string. It has to differ between the built
    // plot and a cleared one, or the comparison after reading back would prove nothing.
    std::function<QString(App &)> state;
};

// Describes the rows from 0 to lastRow, which is an index and not a count. The bounds go in as
// their texts, so 0,5 and pi must come back as typed and not as some equal number.
QString rowsState(App &app)
{
    QString s;
    const PlotModel &m = app.model();
    for (int i = 0; i <= m.doc.lastRow; ++i) {
        const FunctionRow &r = m.doc.fn[std::size_t(i)];
        s += QStringLiteral("%1(%2)=%3 vis=%4 fam=%5 D[%6;%7]|")
                 .arg(r.def.name, r.def.variable, r.def.term)
                 .arg(r.appearance.visible)
                 .arg(r.def.familyAllowed)
                 .arg(r.sampling.lowerBound, r.sampling.upperBound);
    }
    return s;
}

// A missing parameter gives a text instead of a failure, because the state is also taken after
// clearing, when the parameter may be gone. The coupling is read from the parameter window, the
// rest from the model.
QString paramState(App &app, const char *name)
{
    const int p = app.model().findParam(QString::fromUtf8(name));
    if (p < 0)
        return QStringLiteral("%1 missing").arg(QString::fromUtf8(name));
    const ParamSlot &s = app.model().doc.params[std::size_t(p)];
    return QStringLiteral("%1=%2 [%3;%4] step=%5 mode=%6 mk=%7 family=%8")
        .arg(QString::fromUtf8(name))
        .arg(s.paramValue)
        .arg(s.paramMin)
        .arg(s.paramMax)
        .arg(s.paramTimerStep)
        .arg(s.paramTimerMode)
        .arg(app.paraWindow(p).mk())
        .arg(app.model().doc.familyParam == p);
}

// Looks each colour up through the row's slot in the colour table, so what is compared is the
// colour itself and not the slot number.
QString appearanceState(App &app)
{
    QString s;
    const PlotModel &m = app.model();
    for (int i = 0; i <= m.doc.lastRow; ++i) {
        const FunctionRow &r = m.doc.fn[std::size_t(i)];
        s += QStringLiteral("%1 colour=%2 width=%3 style=%4|")
                 .arg(r.def.name)
                 .arg(m.doc.colourTable[std::size_t(r.appearance.colourSlot)])
                 .arg(r.appearance.lineWidth)
                 .arg(r.appearance.lineStyle);
    }
    return s;
}

QString listState(const ListBox &list)
{
    QString s;
    for (int j = 0; j < list.ListCount(); ++j)
        s += list.List(j) + QStringLiteral(" c=%1|").arg(list.ItemData(j));
    return s;
}

// The cases, built on the first call and shared from then on. The suite size, the test names and
// the test bodies all use an index into this one table, so a case added here is run without
// further changes.
const std::vector<Part> &parts()
{
    static const std::vector<Part> table = {
        {"functions with the off and family markers and display intervals",
         [](App &app, auto &) {
             // Each row gets a different mark: f the family marker and a lower bound, g the off
             // marker, h an upper bound and its own variable. A mark that lands on the wrong row
             // therefore changes the state.
             typeRows(app, {QStringLiteral("f(x)=x^2-1"), QStringLiteral("g(x)=sin(x)"), QStringLiteral("h(z)=z*0,5")});
             app.model().doc.fn[1].appearance.visible = false;
             app.model().doc.fn[0].def.familyAllowed = true;
             app.model().doc.fn[0].sampling.lowerBound = QStringLiteral("0,5");
             app.model().doc.fn[2].sampling.upperBound = QStringLiteral("pi");
         },
         rowsState},
        {"equation and polar rows with a parameter, the family marker, an angle interval and appearance",
         [](App &app, auto &) {
             typeRows(app, {QStringLiteral("x² + y² = a"), QStringLiteral("f(x) = x"),
                            QStringLiteral("polar: r(φ) = 0,5φ"), QStringLiteral("sin(x) = cos(y)")});
             PlotModel &m = app.model();
             m.doc.fn[0].def.familyAllowed = true;
             m.doc.fn[2].sampling.upperBound = QStringLiteral("4pi");
             m.doc.fn[0].appearance.lineWidth = 3;
             m.doc.fn[3].appearance.lineStyle = 2;
         },
         [](App &app) {
             // rowsState does not contain the curve partner, so it is added here for the four
             // rows.
             QString kinds;
             for (int i = 0; i < 4; ++i)
                 kinds += QString::number(app.model().doc.fn[std::size_t(i)].def.curvePartner) + QLatin1Char(' ');
             return rowsState(app) + kinds + appearanceState(app) + paramState(app, "a");
         }},
        {"parameters with values, bounds, timer steps, couplings and the family parameter",
         [](App &app, auto &) {
             typeRows(app, {QStringLiteral("f(x)=a*x^2+b"), QStringLiteral("g(x)=c*x+d")});
             PlotModel &m = app.model();
             // The slots can be looked up only now, as the parameters come into being with the
             // rows that use them. Below, the bounds are set before the value, so 42 arrives when
             // the range is already 0 to 100.
             const int a = slotOf(app, "a"), b = slotOf(app, "b"), c = slotOf(app, "c"), d = slotOf(app, "d");
             app.paraWindow(a).setparb(-5, 5);
             app.paraWindow(a).setpar(1.5);
             m.doc.params[std::size_t(a)].paramTimerStep = 0.1;
             m.doc.params[std::size_t(a)].paramTimerMode = 1;
             m.doc.familyParam = std::int16_t(a);
             app.paraWindow(b).setMk(1);
             // A negative step, so that the sign has to survive the text as well.
             m.doc.params[std::size_t(b)].paramTimerStep = -2;
             app.paraWindow(c).setMk(2);
             app.paraWindow(c).setparb(0, 100);
             app.paraWindow(c).setpar(42);
             app.paraWindow(d).setMk(0);
         },
         [](App &app) {
             return paramState(app, "a") + QLatin1Char('|') + paramState(app, "b") + QLatin1Char('|') +
                    paramState(app, "c") + QLatin1Char('|') + paramState(app, "d");
         }},
        {"integral lower limit and sample counts",
         [](App &app, auto &) {
             // F(x) makes g an integral function of f, which brings the parameters ug and anzf.
             // The state also records the limit stored in row g and the sample count anzg, which
             // is left alone here: the 200 set for f must not turn up there.
             typeRows(app, {QStringLiteral("f(x)=x^2/4-2"), QStringLiteral("g(x)=F(x)")});
             const int ug = slotOf(app, "ug");
             app.paraWindow(ug).setpar(-3);
             const int anzf = slotOf(app, "anzf");
             app.paraWindow(anzf).setpar(200);
         },
         [](App &app) {
             return rowsState(app) + paramState(app, "ug") +
                    QStringLiteral(" from=%1|").arg(app.model().doc.fn[1].def.integralFrom) + paramState(app, "anzf") +
                    QLatin1Char('|') + paramState(app, "anzg");
         }},
        {"colours, widths and line types",
         [](App &app, auto &) {
             typeRows(app, {QStringLiteral("f(x)=x"), QStringLiteral("g(x)=-x")});
             PlotModel &m = app.model();
             m.doc.colourTable[std::size_t(m.doc.fn[0].appearance.colourSlot)] = 0x00FF00;
             // The three bytes differ, so a swap of red and blue on the way through the text would
             // show as 0x563412.
             m.doc.colourTable[std::size_t(m.doc.fn[1].appearance.colourSlot)] = 0x123456;
             m.doc.fn[0].appearance.lineWidth = 3;
             m.doc.fn[1].appearance.lineStyle = 2;
         },
         appearanceState},
        {"ranges as typed and as numbers, with a curve's t range",
         [](App &app, auto &) {
             typeRows(app, {QStringLiteral("x1(t)=3*cos(t)"), QStringLiteral("y1(t)=2*sin(t)")});
             interform &w = app.intervalWindow();
             w.setVon(0, QStringLiteral("-2*pi"));
             w.setBis(0, QStringLiteral("2*pi"));
             w.setVon(1, QStringLiteral("-4"));
             w.setBis(1, QStringLiteral("4,5"));
             w.setVon(2, QStringLiteral("0"));
             w.setBis(2, QStringLiteral("pi"));
             w.Command2_Click();
         },
         [](App &app) {
             // Holds the interval texts next to the numbers computed from them. If just the
             // numbers were stored, 2*pi would come back as a decimal fraction and the texts would
             // differ.
             const PlotModel &m = app.model();
             const interform &w = app.intervalWindow();
             QString s = rowsState(app);
             s += QStringLiteral("x[%1;%2] y[%3;%4] t[%5;%6]")
                      .arg(m.doc.xMin)
                      .arg(m.doc.xMax)
                      .arg(m.doc.yMin)
                      .arg(m.doc.yMax)
                      .arg(m.doc.tMin)
                      .arg(m.doc.tMax);
             for (int k = 0; k < 3; ++k)
                 s += QStringLiteral(" %1;%2").arg(w.von[std::size_t(k)], w.bis[std::size_t(k)]);
             return s;
         }},
        {"the attribute string",
         [](App &app, auto &) {
             typeRows(app, {QStringLiteral("f(x)=x")});
             app.model().doc.settings.familyCount = 4;
             app.model().doc.settings.familyStep = 0.5;
             app.model().doc.settings.yAxisName = QStringLiteral("Weg");
             app.model().doc.settings.gridStepX = 2;
         },
         [](App &app) { return app.settings().getattribs(); }},
        {"extra lines with colour and line type",
         [](App &app, auto &host) {
             // The second line contains braces, which also delimit blocks in the collection text,
             // so it checks that they do not disturb the entry.
             typeRows(app, {QStringLiteral("f(x)=x^2")});
             Asymptoten &lines = app.linesWindow();
             for (const char *text : {"y=2*x+m", "y=2*{x-m}", "x=3"}) {
                 lines.Text4_Change(QString::fromLatin1(text));
                 lines.Text4_KeyUp(Key::Enter);
             }
             // The answer must be queued before the click, which asks the host for a colour.
             host.colours = {0x0000FF};
             lines.Command4_Click(2);
             lines.Text1_Change(0, QStringLiteral("3"));
             lines.Text1_Commit(0);
             // m occurs in the extra lines and not in f(x)=x^2, so its slot exists only after the
             // lines have been entered.
             const int m = slotOf(app, "m");
             app.paraWindow(m).setpar(2);
         },
         [](App &app) {
             return listState(app.linesWindow().List1) + app.linesWindow().lineTypes + QLatin1Char('|') +
                    app.model().doc.linesText + QLatin1Char('|') + paramState(app, "m");
         }},
        {"a parameter name without a Windows-1252 form",
         [](App &app, auto &) {
             // The alpha has no Windows-1252 form while the a with umlaut has one. Both stand in
             // one plot, so the restart case needs a file encoding that keeps the two.
             typeRows(app, {QStringLiteral("f(x)=\u03B1*x^2+\u00E4")});
             app.paraWindow(slotOf(app, "\u03B1")).setparb(-2, 8);
             app.paraWindow(slotOf(app, "\u03B1")).setpar(2.5);
             app.paraWindow(slotOf(app, "\u00E4")).setpar(-1);
         },
         [](App &app) {
             return rowsState(app) + paramState(app, "\u03B1") + QLatin1Char('|') + paramState(app, "\u00E4");
         }},
        {"points with a colour and a moved label",
         [](App &app, auto &host) {
             typeRows(app, {QStringLiteral("f(x)=2*sin(x)")});
             Punkte &points = app.pointsWindow();
             for (const char *text : {"A(u;f(u))", "B(1;2)"}) {
                 points.Text4_Change(QString::fromLatin1(text));
                 points.Text4_KeyUp(Key::Enter);
             }
             host.colours = {0x00FF00};
             points.Command4_Click(0);
             // The window is shown and B, at index 1, is selected before the keys are sent,
             // because the key presses in the graph move the label of the selected point.
             points.showWindow();
             points.setListIndex(1);
             app.graph().Picture1_KeyDown(Key::Keypad6, 0);
             app.graph().Picture1_KeyDown(Key::Keypad2, 0);
             app.paraWindow(slotOf(app, "u")).setpar(1.25);
         },
         [](App &app) {
             return listState(app.pointsWindow().List1) + app.pointsWindow().getliste() + QLatin1Char('|') +
                    app.model().doc.pointsText + QLatin1Char('|') + paramState(app, "u");
         }},
    };
    return table;
}

// Runs each test once per case, with the index as parameter; part() fetches the case from the
// table.
class EntryRoundTrip : public ::testing::TestWithParam<std::size_t> {
protected:
    // The rows and bounds are typed with a decimal comma, such as 0,5, so the German locale is set
    // before an App exists. The default locale belongs to the whole process and is set again for
    // each test.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    const Part &part() const { return parts()[GetParam()]; }
};

// Makes a test name from the case name, since gtest accepts only letters, digits and underscores:
// "the attribute string" becomes the_attribute_string. The cast keeps isalnum defined for bytes
// above 127.
std::string partName(const ::testing::TestParamInfo<std::size_t> &info)
{
    std::string s;
    for (const char *c = parts()[info.param].name; *c; ++c)
        s += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return s;
}

} // namespace

TEST_P(EntryRoundTrip, ComposedInterpretedAndComposedAgainIsTheSame)
{
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    App app(host, folder.path());
    app.startup();
    part().build(app, host);
    // Composes the plot on screen into the session's entry buffer. The copy is needed because the
    // second call further down writes to the same buffer.
    app.collection().aktpuff();
    const EntryFields first = app.model().session.entryBuffer;
    const QString state = part().state(app);

    app.termEditor().clrall();
    // Put back to the defaults explicitly, so that the attribute case too starts from something
    // other than what it built.
    app.model().doc.settings = GraphSettings{};
    ASSERT_NE(part().state(app), state) << "clearing must change what the case looks at";
    // The buffer is restored after the clearing, so that tmpakt interprets exactly the text
    // composed above, whatever clearing did to it.
    app.model().session.entryBuffer = first;
    app.collection().tmpakt();
    EXPECT_EQ(app.collection().Label9, QStringLiteral("O.k."));
    EXPECT_EQ(part().state(app), state);
    app.collection().aktpuff();
    for (int k = 2; k < kFieldCount; ++k)
        EXPECT_EQ(app.model().session.entryBuffer[std::size_t(k)], first[std::size_t(k)]) << "field " << k;
}

TEST_P(EntryRoundTrip, ARestartShowsTheSamePlot)
{
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    EntryFields first;
    QString state;
    {
        // The scope ends the first App before the second one opens the same folder, so the plot
        // can reach the second run through the folder alone. The state is taken before the
        // shutdown, the buffer after it.
        App app(host, folder.path());
        app.startup();
        part().build(app, host);
        state = part().state(app);
        app.shutdown(0);
        first = app.model().session.entryBuffer;
    }
    App again(host, folder.path());
    again.startup();
    EXPECT_EQ(part().state(again), state);
    again.collection().aktpuff();
    for (int k = 2; k < kFieldCount; ++k)
        EXPECT_EQ(again.model().session.entryBuffer[std::size_t(k)], first[std::size_t(k)]) << "field " << k;
    // The host serves both runs, so this also covers the shutdown of the first: neither may have
    // asked or reported anything.
    EXPECT_TRUE(host.messages.empty()) << host.messageTexts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Parts, EntryRoundTrip, ::testing::Range<std::size_t>(0, parts().size()), partName);

// The parameter list, when shown, lists what the entry just drawn brings: its
// parameters, their couplings and its family parameter, not the plot before.
TEST(EntryRoundTripWindows, TheShownParameterListFollowsEachDrawnEntry)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    App app(host, folder.path());
    app.startup();
    // The menu action is run just when the list is not shown yet; the assertion then holds
    // whatever state the program started in.
    if (!app.mainWindow().menu.isChecked(QStringLiteral("mn_spal")))
        app.mainWindow().menu.find(QStringLiteral("mn_spal"))->action();
    ASSERT_TRUE(app.mainWindow().menu.isChecked(QStringLiteral("mn_spal")));
    sammlung &coll = app.collection();
    coll.entries.resize(2);
    coll.entries[0].field[0] = QStringLiteral("Eins");
    coll.entries[0].field[2] = QStringLiteral("f(x)=a*x^2+b");
    coll.entries[0].field[3] = QStringLiteral("a=1 [5]\r\nb=2 [2]");
    coll.entries[1].field[0] = QStringLiteral("Zwei");
    coll.entries[1].field[2] = QStringLiteral("g(x)=sin(x)");
    // Joins the names, their couplings and the family choice into one string. value(j) gives an
    // empty text if the second list is shorter than the first, where at(j) would be out of range.
    const auto shown = [&] {
        const Parameter &list = app.paramList();
        QString s;
        for (qsizetype j = 0; j < list.List1.items.size(); ++j)
            s += list.List1.items.at(j) + QLatin1Char('/') + list.List2.items.value(j) + QLatin1Char('|');
        const auto &family = list.Combo1;
        return s + (family.ListIndex >= 0 ? family.items.at(family.ListIndex) : QStringLiteral("-"));
    };
    coll.select(0);
    const QString first = shown();
    // The couplings written as [5] and [2] in field 3 must appear in the list as these two names.
    EXPECT_TRUE(first.contains(QStringLiteral("/X-Koordinate|"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("/Y-Koordinate|"))) << first.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral("a"))) << first.toStdString();
    coll.select(1);
    // The second entry has no parameters, so no list line may be left over from the first and the
    // family choice reads KEINER.
    EXPECT_EQ(shown(), QStringLiteral("KEINER"));
    coll.select(0);
    EXPECT_EQ(shown(), first);
}

// With "Daten bei Änderung sofort in Auswahl übernehmen" on, what the user changes in
// the parameter, lines and points windows goes into the selected entry and the
// temporary collection at once, and a restart finds it there.
TEST(EntryRoundTripWindows, ChangesInEveryWindowGoIntoTheSelectedEntry)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    {
        App app(host, folder.path());
        app.startup();
        typeRows(app, {QStringLiteral("f(x)=a*x")});
        sammlung &coll = app.collection();
        // Stores the plot as an entry and selects it before the immediate update is switched on,
        // so that the changes below have an entry to go into.
        coll.addcol();
        coll.select(0);
        coll.Check2_Click(true);
        para &a = app.paraWindow(slotOf(app, "a"));
        a.Text3_Change(QStringLiteral("3"));
        a.Text3_KeyPress(Key::Enter);
        app.linesWindow().Text4_Change(QStringLiteral("y=a"));
        app.linesWindow().Text4_KeyUp(Key::Enter);
        app.pointsWindow().Text4_Change(QStringLiteral("Q(a;1)"));
        app.pointsWindow().Text4_KeyUp(Key::Enter);
        const EntryFields &e = coll.entries[0].field;
        EXPECT_TRUE(e[3].contains(QStringLiteral("a=3"))) << e[3].toStdString();
        EXPECT_TRUE(e[11].contains(QStringLiteral(":y=a"))) << e[11].toStdString();
        EXPECT_TRUE(e[12].startsWith(QStringLiteral("Q(a;1)"))) << e[12].toStdString();
        EXPECT_DOUBLE_EQ(app.model().doc.params[std::size_t(slotOf(app, "a"))].paramValue, 3);
        // Exactly one line and one point: writing the entry back while the windows are open must
        // not enter them a second time.
        EXPECT_EQ(app.linesWindow().List1.ListCount(), 1);
        EXPECT_EQ(app.pointsWindow().List1.ListCount(), 1);
        // Shutting down asks one question about the changed collection, and the answer has to be
        // waiting. The messages are cleared afterwards so that the check at the end sees the
        // second run alone.
        host.answers = {Host::Answer::No}; // the collection changed: not saved to a file
        app.shutdown(0);
        EXPECT_EQ(host.messages.size(), 1u);
        host.messages.clear();
    }
    App again(host, folder.path());
    again.startup();
    // The entry is back although saving was declined, because it came from the temporary
    // collection.
    ASSERT_EQ(again.collection().entries.size(), 1u);
    const EntryFields &e = again.collection().entries[0].field;
    EXPECT_TRUE(e[3].contains(QStringLiteral("a=3"))) << e[3].toStdString();
    EXPECT_TRUE(e[11].contains(QStringLiteral(":y=a"))) << e[11].toStdString();
    EXPECT_TRUE(e[12].startsWith(QStringLiteral("Q(a;1)"))) << e[12].toStdString();
    EXPECT_DOUBLE_EQ(again.model().doc.params[std::size_t(slotOf(again, "a"))].paramValue, 3);
    EXPECT_EQ(again.linesWindow().List1.ListCount(), 1);
    EXPECT_EQ(again.pointsWindow().List1.ListCount(), 1);
    EXPECT_TRUE(host.messages.empty()) << host.messageTexts().join(QLatin1Char('|')).toStdString();
}

// With the immediate update on, a parameter moved by hand while another one is
// animated goes into the selected entry, and the animation keeps running.
TEST(EntryRoundTripWindows, AnImmediateUpdateLeavesTheRunningTimers)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    App app(host, folder.path());
    app.startup();
    typeRows(app, {QStringLiteral("f(x)=a*x+b")});
    sammlung &coll = app.collection();
    // The step is set before addcol, so the stored entry already contains it; it appears there as
    // (z1) behind the value.
    app.model().doc.params[std::size_t(slotOf(app, "a"))].paramTimerStep = 1;
    coll.addcol();
    coll.select(0);
    coll.Check2_Click(true);
    app.mainWindow().menu.find(QStringLiteral("mn_timergo"))->action();
    const SlotSet running = app.model().session.runningTimers;
    // Two empty sets would also be equal, so the comparison below means something only if a timer
    // runs.
    ASSERT_TRUE(running.any());
    para &b = app.paraWindow(slotOf(app, "b"));
    b.Text3_Change(QStringLiteral("3"));
    b.Text3_KeyPress(Key::Enter);
    EXPECT_EQ(app.model().session.runningTimers, running);
    const double before = app.model().doc.params[std::size_t(slotOf(app, "a"))].paramValue;
    // Calls the tick directly instead of waiting for real time. One tick must move a by its step
    // of 1, which shows that the animation still works and is not just marked as running.
    app.animation().Timer1_Timer();
    EXPECT_DOUBLE_EQ(app.model().doc.params[std::size_t(slotOf(app, "a"))].paramValue, before + 1);
    EXPECT_TRUE(coll.entries[0].field[3].contains(QStringLiteral("b=3"))) << coll.entries[0].field[3].toStdString();
    EXPECT_TRUE(coll.entries[0].field[3].contains(QStringLiteral(" (z1)")));
    QFile tmp(app.model().session.tempCollectionPath);
    ASSERT_TRUE(tmp.open(QIODevice::ReadOnly));
    // The line ends on both sides make sure that the whole line is b=3, without a step or coupling
    // behind it.
    EXPECT_TRUE(tmp.readAll().contains("\r\nb=3\r\n"));
    app.mainWindow().menu.find(QStringLiteral("mn_timergo"))->action();
}

// After a restart the parameter windows of the plot on screen are shown as they were
// when the program ended: a shown one again, one the user closed not.
TEST(EntryRoundTripWindows, ARestartShowsTheParameterWindowsAsTheyWere)
{
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    // Hides the function of the same name above: it compares the derived names slot by slot and
    // returns -1 without recording a failure.
    const auto slotOf = [](App &app, const char *name) {
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (app.model().derived.params[std::size_t(slot)].paramName == QLatin1String(name))
                return slot;
        return -1;
    };
    int a = -1, b = -1;
    {
        App app(host, folder.path());
        app.startup();
        app.termEditor().fnam[0] = QStringLiteral("f(x)=a*x+b");
        // The text was put into the row directly and not typed, so the count and the last index
        // are set by hand before the rows are interpreted: one row, last index 0.
        app.model().doc.rowCount = 1;
        app.model().doc.lastRow = 0;
        ASSERT_TRUE(app.interpretAll());
        a = slotOf(app, "a");
        b = slotOf(app, "b");
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        ASSERT_TRUE(app.paraWindow(a).window.visible);
        app.paraWindow(b).hide();
        app.shutdown(0);
    }
    App again(host, folder.path());
    again.startup();
    // The slot numbers come from the first run. They can be used for the windows of the second
    // only if the parameter sits in the same slot again.
    ASSERT_EQ(slotOf(again, "a"), a);
    EXPECT_TRUE(again.paraWindow(a).window.visible);
    EXPECT_FALSE(again.paraWindow(b).window.visible);
}

// "Öffnen" draws the plot stored in the file with the windows of its parameters on
// screen, the lower limit of an integral function among them, whether or not a
// parameter of the same name was shown for the plot before.
TEST(EntryRoundTripWindows, OpeningACollectionShowsTheParameterWindowsOfItsPlot)
{
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    App app(host, folder.path());
    app.startup();
    ASSERT_FALSE(app.mainWindow().menu.isChecked(QStringLiteral("mn_autoint")));
    typeRows(app, {QStringLiteral("f(x)=a*x+c")});
    app.paraWindow(slotOf(app, "a")).hide(); // closed by the user
    const QString file = folder.filePath(QStringLiteral("stunde.txt"));
    {
        // The scope closes the file, so its content is written out before opencoll reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("[Funktionenplotter]\r\n{short:__tmp__\r\nlong:\\end\\\r\nf(x)=a*x+b\r\ng(x)=F(x)\r\n"
                  "a=2\r\nb=-1\r\nug=1\r\n}\r\n");
    }
    // Both answers are queued before opencoll runs: No for the question it asks first, and the
    // path for the file choice.
    host.answers = {Host::Answer::No};
    host.fileNames = {file};
    app.collection().opencoll(0);
    ASSERT_EQ(app.model().doc.fn[1].def.term, QStringLiteral("F(x)"));
    ASSERT_FALSE(app.model().derived.fn[1].intTerm.isEmpty());
    // Checks that the sample count exists at all; otherwise its window would be hidden for the
    // wrong reason and the last case below would pass without testing anything.
    ASSERT_TRUE(app.model().derived.params[kFirstNodeSlot].inUse());
    const struct {
        const char *what;
        int slot;
        bool visible;
    } cases[] = {
        {"a, hidden for the plot before", slotOf(app, "a"), true},
        {"b, new", slotOf(app, "b"), true},
        {"the lower limit of g", 1, true},
        {"the sample count of f, not asked for", kFirstNodeSlot, false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // A name that was not found gives a negative slot, which must stop the test before it is
        // used to pick a window.
        ASSERT_GE(k.slot, 0);
        EXPECT_EQ(app.paraWindow(k.slot).window.visible, k.visible);
    }
}
