#include "core/model/interpreter.h"

#include "core/graph/graphform.h"
#include "core/model/integral.h"
#include "core/params/para.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/interform.h"
#include "core/terms/termform.h"
#include "evaluator/evaluator.h"
#include "support/scripted_host.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

using namespace lorimund;

namespace {

std::string s(const QString &q)
{
    return q.toStdString();
}

// A started application whose term editor gets the rows of a test.
class Interpret : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so host and folder exist before app takes
    // them, and m and ev refer into a finished app. startup() runs last, when the references are
    // bound.
    Interpret() : app(host, folder.path()), m(app.model()), ev(app.evaluator()) { app.startup(); }

    bool run(std::initializer_list<const char *> rows)
    {
        QStringList list;
        for (const char *r : rows)
            list << QString::fromUtf8(r);
        return run(list);
    }
    bool run(const QStringList &rows)
    {
        termform &editor = app.termEditor();
        // Rows that are no longer shown lose their name, as deleting a row does.
        for (int i = 0; i < kRowCount; ++i) {
            editor.fnam[i] = i < rows.size() ? rows[i] : QString();
            if (i >= rows.size())
                m.doc.fn[i].def.name.clear();
        }
        m.doc.rowCount = std::int16_t(rows.size());
        m.doc.lastRow = std::int16_t(rows.size() - 1);
        return app.interpretAll();
    }

    // Value of an expression in the evaluator as the interpretation left it.
    double value(const char *expression)
    {
        // The error code is fetched before the empty expression is evaluated, so lastError belongs
        // to the expression passed in. A test that expects a failure calls value() for its side
        // effect and then compares lastError.
        const double v = ev.evEval(expression);
        lastError = ev.evGetError();
        ev.evEval("");
        return v;
    }

    std::string status() { return s(app.termEditor().Label9); }
    bool slotUsed(int slot) const { return m.derived.params[slot].inUse(); }

    // folder and host must stay declared before app: app is constructed from them, and destruction
    // in reverse order ends it while both still exist.
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    App app;
    PlotModel &m;
    Evaluator &ev;
    int lastError = 0;
};

// Numbered names starting at 1: names("p", 3) gives p1, p2, p3.
QStringList names(const char *prefix, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QString::fromLatin1(prefix) + QString::number(i);
    return out;
}

} // namespace

TEST_F(Interpret, NewParametersTakeTheFirstFamilySlots)
{
    ASSERT_TRUE(run({"f(x) = a*x + b"}));
    EXPECT_EQ(status(), "Ok.");
    EXPECT_EQ(app.termEditor().Label9Colour, termform::kButtonFace);
    EXPECT_EQ(m.session.busy, 0);
    EXPECT_EQ(s(m.derived.fn[0].fTerm), "a*_x+b");
    const struct {
        int slot;
        const char *name;
    } expected[] = {{26, "a"}, {27, "b"}};
    for (const auto &e : expected) {
        EXPECT_TRUE(slotUsed(e.slot)) << e.name;
        EXPECT_EQ(s(m.derived.params[e.slot].paramName), e.name);
        EXPECT_EQ(m.findParam(QString::fromLatin1(e.name)), e.slot);
        EXPECT_EQ(m.doc.params[e.slot].paramValue, 1.0);
        EXPECT_EQ(m.doc.params[e.slot].paramMin, -10.0);
        EXPECT_EQ(m.doc.params[e.slot].paramMax, 10.0);
        EXPECT_EQ(s(app.paraWindow(e.slot).window.caption), std::string("Parameter: ") + e.name);
        EXPECT_EQ(app.paraWindow(e.slot).Text3.BackColor, 0xC0FFFFu);
    }
    EXPECT_FALSE(slotUsed(28));
    EXPECT_EQ(value("f(2)"), 3.0);
}

TEST_F(Interpret, NewParametersShowTheirSlidersClosedOnesStayClosed)
{
    const auto shown = [this](const char *name) {
        const int slot = m.findParam(QString::fromLatin1(name));
        return slot >= 0 && app.paraWindow(slot).window.visible;
    };
    ASSERT_TRUE(run({"f(x) = a*x^2+b"}));
    EXPECT_TRUE(shown("a"));
    EXPECT_TRUE(shown("b"));
    app.paraWindow(m.findParam(QStringLiteral("a"))).hide(); // the user closes a's window
    ASSERT_TRUE(run({"f(x) = a*x^2+b", "g(x) = c*x"}));
    EXPECT_FALSE(shown("a")) << "a existed before: its window stays closed";
    EXPECT_TRUE(shown("b"));
    EXPECT_TRUE(shown("c")) << "c is new";
    ASSERT_TRUE(run({"g(x) = c*x"}));
    ASSERT_TRUE(run({"f(x) = a*x", "g(x) = c*x"}));
    EXPECT_TRUE(shown("a")) << "a is new again";

    // Inside a batch (start-up, loading an entry) nothing appears.
    ASSERT_TRUE(run({"f(x) = a*x"}));
    m.session.busy = 1;
    ASSERT_TRUE(run({"f(x) = a*x+d"}));
    m.session.busy = 0;
    EXPECT_FALSE(shown("d"));
}

// Terms are stored with _x in place of the typed variable, so a message has to quote the head of
// the row as it was typed: f(t), not f(x) or f(_x).
TEST_F(Interpret, MessagesNameTheRowsOwnVariable)
{
    struct Case {
        const char *row;
        const char *status;
    } cases[] = {
        {"f(t) = (t+1", "f(t): Fehlerhafte Klammersetzung"},
        {"g(x) = (x+1", "g(x): Fehlerhafte Klammersetzung"},
        {"h(u_x) = (u_x+1", "h(u_x): Fehlerhafte Klammersetzung"},
    };
    for (const Case &c : cases) {
        run({c.row});
        EXPECT_EQ(s(app.termEditor().Label9), c.status) << c.row;
    }
}

TEST_F(Interpret, KeptParameterKeepsSlotValueAndRange)
{
    ASSERT_TRUE(run({"f(x) = a*x + b"}));
    para &a = app.paraWindow(26);
    a.setparb(-5, 5);
    a.setpar(3);
    a.show();
    app.paraWindow(27).show();

    ASSERT_TRUE(run({"f(x) = a*x"}));
    EXPECT_EQ(s(m.derived.params[26].paramName), "a");
    EXPECT_EQ(m.doc.params[26].paramValue, 3.0);
    EXPECT_EQ(m.doc.params[26].paramMin, -5.0);
    EXPECT_EQ(m.doc.params[26].paramMax, 5.0);
    EXPECT_EQ(value("f(2)"), 6.0) << "the evaluator sees the kept value";
    EXPECT_TRUE(a.window.visible);
    EXPECT_EQ(s(a.window.caption), "Parameter: a");
    EXPECT_EQ(a.HScroll1.Value, 800);
    EXPECT_FALSE(slotUsed(27));
    EXPECT_EQ(s(m.derived.params[27].paramName), "");
    EXPECT_FALSE(app.paraWindow(27).window.visible);
    EXPECT_EQ(m.findParam(QStringLiteral("b")), -1);

    ASSERT_TRUE(run({"f(x) = a*x + c"}));
    EXPECT_EQ(s(m.derived.params[27].paramName), "c");
    EXPECT_EQ(m.doc.params[27].paramValue, 1.0);
    EXPECT_EQ(m.doc.params[26].paramValue, 3.0);
}

TEST_F(Interpret, SpecialParameterNames)
{
    ASSERT_TRUE(run({"f(x) = k_int*x", "g(x) = fill"}));
    const int k = m.findParam(QStringLiteral("k_int"));
    ASSERT_GE(k, 26);
    EXPECT_TRUE(app.paraWindow(k).state() & para::WholeNumbers);
    const int d = m.findParam(QStringLiteral("dichte"));
    ASSERT_GE(d, 26);
    EXPECT_FALSE(app.paraWindow(d).state() & para::WholeNumbers);
    EXPECT_EQ(m.doc.params[d].paramValue, 1.0);
    EXPECT_EQ(m.doc.params[d].paramMin, 1.0);
    EXPECT_EQ(m.doc.params[d].paramMax, 1001.0);
    EXPECT_EQ(s(app.paraWindow(d).window.caption), "dichte");
    EXPECT_EQ(app.paraWindow(d).Text3.BackColor, 0xFFC0C0u);
}

TEST_F(Interpret, NamesAreFoldedToLowerCaseLikeTheEvaluatorDoes)
{
    // Every spelling of one name is one parameter, umlauts and Greek letters included.
    const char *terms[] = {"A*x + a", "Äpfel + äPFEL*x", "ÖL + öl", "Übel*ÜBEL", "Δt + δT", "MAß + maß"};
    for (const char *term : terms) {
        const QString row = QStringLiteral("f(x) = ") + QString::fromUtf8(term);
        ASSERT_TRUE(run({row.toUtf8().constData()})) << term;
        EXPECT_EQ(status(), "Ok.") << term;
        int used = 0;
        for (int slot = 26; slot <= 60; ++slot)
            used += slotUsed(slot);
        EXPECT_EQ(used, 1) << term;
        EXPECT_EQ(m.derived.params[26].paramName, m.derived.params[26].paramName.toLower()) << term;
    }
}

TEST_F(Interpret, EveryLetterOfANameFoldsLikeTheEvaluators)
{
    // One name written with every letter the evaluator accepts in names, both cases:
    // if lower-casing it gave another name than the evaluator's folding, the name
    // would be reported unknown again after its definition.
    QString name;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        name += QChar(c);
        name += QChar(char16_t(c + 32));
    }
    for (char16_t c = 0xC0; c <= 0xFF; ++c)
        if (c != 0xD7 && c != 0xF7)
            name += QChar(c);
    name += QChar(0xB5); // µ
    name += QChar(0x178);
    name += QChar(0x1E9E);
    for (char16_t c = 0x391; c <= 0x3C9; ++c)
        if (c != 0x3A2 && (c <= 0x3A9 || c >= 0x3B1))
            name += QChar(c);
    const QString row = QStringLiteral("f(x) = 2*") + name;
    ASSERT_TRUE(run({row.toUtf8().constData()}));
    EXPECT_EQ(status(), "Ok.");
    EXPECT_EQ(m.derived.params[26].paramName, name.toLower());
    EXPECT_FALSE(slotUsed(27));
    EXPECT_EQ(value("f(0)"), 2.0);
}

TEST_F(Interpret, DetectionEndsWhenTheEvaluatorRunsOutOfVariables)
{
    // More names than the evaluator can hold: the run must end, with an error, not loop.
    const QString term = QStringLiteral("f(x) = ") + names("v", 1100).join(QLatin1Char('+'));
    EXPECT_FALSE(run({term.toUtf8().constData()}));
    EXPECT_EQ(m.session.busy, 0);
}

TEST_F(Interpret, ThirtyFiveParametersFitTheThirtySixthIsRefused)
{
    const QString fits = QStringLiteral("f(x) = ") + names("p", 35).join(QLatin1Char('+'));
    ASSERT_TRUE(run({fits.toUtf8().constData()}));
    EXPECT_TRUE(host.messages.empty());
    for (int slot = 26; slot <= 60; ++slot)
        EXPECT_TRUE(slotUsed(slot)) << slot;
    EXPECT_EQ(value("f(0)"), 35.0);

    const QString tooMany = fits + QStringLiteral("+p36");
    EXPECT_FALSE(run({tooMany.toUtf8().constData()}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(s(host.messages[0].text), "Fehler: mehr als 60 Parameter!");
    EXPECT_EQ(host.messages[0].icon, Host::Icon::Critical);
    EXPECT_EQ(m.session.busy, 0);
    // The auxiliary slots stay free although the family slots are full.
    EXPECT_FALSE(slotUsed(0));
}

TEST_F(Interpret, ParametersOfTheOtherWindowsAreDetected)
{
    // The lines text as the lines window translates it, a point and an interval bound.
    m.doc.linesText = QStringLiteral("c=255:y=m*_x+t:1\r\nc=0:x=s");
    m.doc.pointsText = QStringLiteral("px+1+py");
    m.doc.intervalFormulaText = QStringLiteral("(-r)(r+1)");
    ASSERT_TRUE(run({"f(x) = x"}));
    EXPECT_EQ(status(), "Ok.");
    for (const char *name : {"m", "t", "s", "px", "py", "r"})
        EXPECT_GE(m.findParam(QString::fromLatin1(name)), 26) << name;
    EXPECT_EQ(m.findParam(QStringLiteral("c")), -1);
}

TEST_F(Interpret, SyntaxErrorsAreReported)
{
    const struct {
        std::initializer_list<const char *> rows;
        const char *lines;
        const char *status;
    } cases[] = {
        {{"f(x) = x+"}, "", "f(x): Ungültiger Term"},
        {{"f(x) = h(x)"}, "", "f(x): Nicht definierte Funktion: h"},
        {{"f(x) = x", "g(x) = (x"}, "", "g(x): Fehlerhafte Klammersetzung"},
        {{"f(x) = x"}, "c=0:y=(m", "Geradenfenster: Fehlerhafte Klammersetzung"},
    };
    for (const auto &c : cases) {
        m.doc.linesText = QString::fromUtf8(c.lines);
        run(c.rows);
        EXPECT_EQ(status().substr(0, std::string(c.status).size()), c.status);
        EXPECT_EQ(app.termEditor().Label9Colour, termform::kStatusErrorColour);
    }
}

TEST_F(Interpret, FunctionsAreDefinedAfterTheFunctionsTheyCall)
{
    ASSERT_TRUE(run({"g(x) = f(x) + 1", "f(x) = x^2"}));
    EXPECT_EQ(status(), "Ok.");
    EXPECT_EQ(value("g(3)"), 10.0);
    EXPECT_EQ(lastError, 0);
    EXPECT_EQ(s(m.derived.fn[0].calledTerms), "+_x^2");

    run({"f(x) = g(x)", "g(x) = f(x)"});
    EXPECT_EQ(status(), "Nicht definierte Funktion: g; Nicht definierte Funktion: f; ");
    EXPECT_EQ(s(m.derived.fn[0].fTerm), "");
    EXPECT_EQ(s(m.derived.fn[1].fTerm), "");
    value("f(1)");
    EXPECT_NE(lastError, 0);
}

TEST_F(Interpret, CallsOfUpperCaseNamesAreNoted)
{
    ASSERT_TRUE(run({"Gä(x) = a*x", "h(x) = gÄ(x) + 1"}));
    EXPECT_EQ(status(), "Ok.");
    EXPECT_EQ(s(m.derived.fn[1].calledTerms), "+a*_x");
    m.doc.familyParam = 26;
    app.interpreter().markFamilyRows();
    EXPECT_TRUE(m.derived.fn[1].usesFamilyParam);
}

TEST_F(Interpret, ChainsInAnyOrderAreDefined)
{
    ASSERT_TRUE(run({"h(x) = g(x)*2", "g(x) = f(x) + a", "f(x) = x - 1"}));
    EXPECT_EQ(status(), "Ok.");
    EXPECT_EQ(value("h(4)"), 8.0);
    // h calls g directly and f through g.
    EXPECT_EQ(s(m.derived.fn[0].calledTerms), "+f(_x)+a+_x-1");
}

TEST_F(Interpret, IntegralFunctionsAreRecognised)
{
    const struct {
        const char *term;
        const char *integrand;
    } cases[] = {
        {"F(x)", "(f(_x))"}, {"F(x)+1", "(f(_x)+1)"}, {"integral(x^2)", "(_x^2)"}, {"2*F(x)", ""}, {"f(x)", ""},
    };
    for (const auto &c : cases) {
        const QString row = QStringLiteral("g(x) = ") + QString::fromUtf8(c.term);
        ASSERT_TRUE(run({"f(x) = x", row.toUtf8().constData()}));
        EXPECT_EQ(s(m.derived.fn[1].intTerm), c.integrand) << c.term;
        EXPECT_EQ(slotUsed(1), *c.integrand != 0) << c.term;
        // The translated term keeps the upper-case call.
        if (QString::fromUtf8(c.term).startsWith(QLatin1Char('F'))) {
            EXPECT_TRUE(m.derived.fn[1].fTerm.startsWith(QLatin1Char('F'))) << c.term;
        }
    }
}

TEST_F(Interpret, AuxiliarySlotsOfEveryNamedRow)
{
    ASSERT_TRUE(run({"f(x) = x", "g(x) = F(x)"}));
    EXPECT_FALSE(slotUsed(0));
    EXPECT_EQ(s(m.derived.params[0].paramName), "");
    EXPECT_TRUE(slotUsed(1));
    EXPECT_EQ(s(m.derived.params[1].paramName), "ug");
    EXPECT_EQ(m.findParam(QStringLiteral("ug")), 1);
    EXPECT_EQ(s(app.paraWindow(1).window.caption), "ug = untere Grenze für Integralfunktion in g");
    EXPECT_TRUE(app.paraWindow(1).state() & para::IntegralWindow);
    EXPECT_EQ(app.paraWindow(1).wer(), 1);
    EXPECT_EQ(app.paraWindow(1).Text3.BackColor, 0x80C0FFu);
    EXPECT_EQ(app.paraWindow(1).BackColor, m.doc.colourTable[m.doc.fn[1].appearance.colourSlot]);

    const struct {
        int slot;
        const char *name;
        const char *caption;
    } nodes[] = {{13, "anzf", "Stützstellenanzahl für f"}, {14, "anzg", "Stützstellenanzahl für g"}};
    for (const auto &n : nodes) {
        EXPECT_TRUE(slotUsed(n.slot)) << n.name;
        EXPECT_EQ(s(m.derived.params[n.slot].paramName), n.name);
        EXPECT_EQ(m.findParam(QString::fromLatin1(n.name)), n.slot);
        EXPECT_EQ(s(app.paraWindow(n.slot).window.caption), n.caption);
        EXPECT_TRUE(app.paraWindow(n.slot).state() & para::NodeCountWindow);
        EXPECT_EQ(m.doc.params[n.slot].paramValue, 500.0);
        EXPECT_EQ(m.doc.params[n.slot].paramMin, 2.0);
        EXPECT_EQ(m.doc.params[n.slot].paramMax, 1002.0);
        EXPECT_EQ(app.paraWindow(n.slot).Text3.BackColor, 0xC0FFC0u);
    }
    // A free row leaves both of its slots free.
    EXPECT_FALSE(slotUsed(2));
    EXPECT_FALSE(slotUsed(15));
    // The auxiliary variables are known to formulas: no family parameter for them.
    ASSERT_TRUE(run({"f(x) = anzf*x + ug", "g(x) = F(x)"}));
    EXPECT_EQ(status(), "Ok.");
    EXPECT_FALSE(slotUsed(26));
    EXPECT_EQ(value("anzf"), 500.0);
}

TEST_F(Interpret, AuxiliaryWindowsWriteBackIntoTheirRow)
{
    ASSERT_TRUE(run({"f(x) = x", "g(x) = F(x)"}));
    // The lower limit is clamped into the x-range -10..10.
    app.paraWindow(1).setpar(-20);
    EXPECT_EQ(m.doc.fn[1].def.integralFrom, -10.0);
    EXPECT_EQ(app.paraWindow(1).HScroll1.Value, 0);
    EXPECT_EQ(value("ug"), -10.0);
    // Sample counts stay within 2..20000.
    const struct {
        double typed;
        int nodeCount;
    } counts[] = {{1, 1}, {30000, 19999}, {2.7, 1}, {-40, 39}};
    for (const auto &c : counts) {
        app.paraWindow(13).setpar(c.typed);
        EXPECT_EQ(m.doc.fn[0].sampling.nodeCount, c.nodeCount) << c.typed;
        EXPECT_EQ(value("anzf"), c.nodeCount + 1.0) << c.typed;
    }
    // The next run starts the windows from what they wrote back.
    ASSERT_TRUE(run({"f(x) = x", "g(x) = F(x)"}));
    EXPECT_EQ(m.doc.params[13].paramValue, 40.0);
    EXPECT_EQ(m.doc.params[1].paramValue, -10.0);
}

// With mn_autoint checked, the run itself opens the limit window of an integral row; f is no
// integral and gets none. When g turns into 2*F(x) its limit has no use any more, so the slot is
// released and the window closed.
TEST_F(Interpret, LowerLimitWindowsFollowTheIntegralRecognitionSwitch)
{
    app.mainWindow().menu.setChecked(QStringLiteral("mn_autoint"), true);
    ASSERT_TRUE(run({"f(x) = x", "g(x) = F(x)"}));
    EXPECT_FALSE(app.paraWindow(0).window.visible);
    EXPECT_TRUE(app.paraWindow(1).window.visible);
    // Without the switch a row that stops being an integral loses its shown window.
    app.mainWindow().menu.setChecked(QStringLiteral("mn_autoint"), false);
    ASSERT_TRUE(run({"f(x) = x", "g(x) = 2*F(x)"}));
    EXPECT_FALSE(app.paraWindow(1).window.visible);
    EXPECT_FALSE(slotUsed(1));
}

TEST_F(Interpret, ALowerLimitWindowTheUserClosedStaysClosed)
{
    MenuTree &menu = app.mainWindow().menu;
    menu.setChecked(QStringLiteral("mn_autoint"), true);
    para &bound = app.paraWindow(1);
    ASSERT_TRUE(run({"f(x) = x^2/4-2", "g(x) = F(x)"}));
    ASSERT_TRUE(bound.window.visible);
    bound.Command1_Click(); // its X
    // Applying the rows again (leaving a row, another row changed) keeps it closed.
    ASSERT_TRUE(run({"f(x) = x^2/4-2", "g(x) = F(x)"}));
    EXPECT_FALSE(bound.window.visible);
    ASSERT_TRUE(run({"f(x) = x^2/4-1", "g(x) = F(x)+1"}));
    EXPECT_FALSE(bound.window.visible);
    // No longer an integral, then one again: a new integral row shows its window.
    ASSERT_TRUE(run({"f(x) = x", "g(x) = 2*x"}));
    ASSERT_TRUE(run({"f(x) = x", "g(x) = F(x)"}));
    EXPECT_TRUE(bound.window.visible);
    // Switching the recognition on (F9) shows every integral row's window again.
    bound.Command1_Click();
    menu.setChecked(QStringLiteral("mn_autoint"), false);
    menu.find(QStringLiteral("mn_autoint"))->action();
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_autoint")));
    EXPECT_TRUE(bound.window.visible);
}

TEST_F(Interpret, SliderDrivesTheEvaluatorAfterInterpretation)
{
    ASSERT_TRUE(run({"f(x) = a*x", "g(x) = f(x) + b"}));
    m.doc.familyParam = 26; // usesParam re-defines a's variable on the next run
    ASSERT_TRUE(run({"f(x) = a*x", "g(x) = f(x) + b"}));
    EXPECT_EQ(m.doc.familyParam, 26);
    EXPECT_TRUE(m.derived.fn[0].usesFamilyParam);
    EXPECT_TRUE(m.derived.fn[1].usesFamilyParam) << "g calls f";

    const Evaluator::Handle parsed = ev.evParse("g(2)");
    ASSERT_GT(parsed, 0);
    para &a = app.paraWindow(26);
    a.HScroll1.Value = 750;
    a.changepar();
    EXPECT_EQ(m.doc.params[26].paramValue, 5.0);
    EXPECT_EQ(value("f(2)"), 10.0);
    EXPECT_EQ(ev.evEvaluate(parsed), 11.0);
    ev.evReleaseExpr(1);
}

TEST_F(Interpret, FamilyRowsAndUsesParam)
{
    ASSERT_TRUE(run({"f(x) = a*x", "g(x) = b", "h(x) = f(x) + 1"}));
    Interpreter &interp = app.interpreter();
    EXPECT_TRUE(interp.usesParam(m.derived.fn[0].fTerm, 26));
    EXPECT_FALSE(interp.usesParam(m.derived.fn[1].fTerm, 26));
    EXPECT_FALSE(interp.usesParam(m.derived.fn[0].fTerm, 40)) << "a free slot";
    m.doc.familyParam = 27;
    interp.markFamilyRows();
    EXPECT_FALSE(m.derived.fn[0].usesFamilyParam);
    EXPECT_TRUE(m.derived.fn[1].usesFamilyParam);
    EXPECT_FALSE(m.derived.fn[2].usesFamilyParam);
    // usesParam left b's variable working with its value.
    app.paraWindow(27).setpar(4);
    EXPECT_EQ(value("g(0)"), 4.0);

    // The family parameter disappears from the formulas: no family is drawn.
    ASSERT_TRUE(run({"f(x) = a*x"}));
    EXPECT_EQ(m.doc.familyParam, -1);
    EXPECT_FALSE(m.derived.fn[0].usesFamilyParam);

    // The node-count slot of a row that went away is free, whatever name it kept.
    app.paraWindow(14).show();
    ASSERT_TRUE(run({"f(x) = a*x"}));
    EXPECT_FALSE(slotUsed(14));
    EXPECT_EQ(s(m.derived.params[14].paramName), "anzg");
    EXPECT_FALSE(app.paraWindow(14).window.visible);
    EXPECT_FALSE(interp.usesParam(QStringLiteral("anzg"), 14));
    EXPECT_FALSE(slotUsed(14));
}

TEST_F(Interpret, ResultIsIndependentOfThePreviousRun)
{
    ASSERT_TRUE(run({"f(x) = a*x", "g(x) = x^2"}));
    ASSERT_TRUE(run({"g(x) = x^3"}));
    EXPECT_EQ(value("g(2)"), 8.0);
    value("f(1)");
    EXPECT_EQ(lastError, 11) << "f is gone";
    EXPECT_FALSE(slotUsed(13 + 1));
    EXPECT_EQ(s(m.derived.fn[1].fTerm), "");

    // No rows at all: nothing is defined and every slot is free.
    ASSERT_TRUE(run(QStringList()));
    EXPECT_EQ(status(), "Ok.");
    for (int slot = 0; slot <= 60; ++slot)
        EXPECT_FALSE(slotUsed(slot)) << slot;
    value("g(1)");
    EXPECT_EQ(lastError, 11);
}

TEST_F(Interpret, StripePatternSamplesFourTimesPerPixel)
{
    app.graph().picWidth = 400.0 * m.session.twipsPerPixelX;
    ASSERT_TRUE(run({"f(x) = fill*x", "g(x) = x"}));
    EXPECT_EQ(m.doc.fn[0].sampling.nodeCount, 1600);
    EXPECT_EQ(m.doc.params[13].paramValue, 1601.0);
    EXPECT_EQ(m.doc.fn[1].sampling.nodeCount, 499);
}

TEST_F(Interpret, IntervalFormulasAreParsedWithTheirParameters)
{
    interform &ranges = app.intervalWindow();
    ranges.von[0] = QStringLiteral("-a");
    ranges.bis[0] = QStringLiteral("a");
    ranges.von[1] = QStringLiteral("(");
    m.doc.intervalFormulaText = QStringLiteral("(-a)(a)");
    ASSERT_TRUE(run({"f(x) = x"}));
    const int a = m.findParam(QStringLiteral("a"));
    ASSERT_GE(a, 26);
    EXPECT_GT(m.derived.intervalExpr[0], 0);
    EXPECT_GT(m.derived.intervalExprAlt[0], 0);
    EXPECT_EQ(m.derived.intervalExpr[1], 0) << "a formula that does not parse";
    EXPECT_EQ(m.derived.intervalExprAlt[1], -1) << "an empty box";
    EXPECT_TRUE(app.paraWindow(a).state() & para::InXBounds);
    EXPECT_FALSE(app.paraWindow(a).state() & para::InYBounds);
}

TEST_F(Interpret, AnyTypedTextEndsARun)
{
    // Pieces of everything the notation knows, put together at random: every run must
    // end, leave busy as it was and leave no evaluator error behind.
    const char *pieces[] = {"x", "a",  "b",   "F",  "f",     "g",    "(",         ")",  "[",  "]",    "{", "}",
                            ",", ";",  ":",   "'",  "''",    "²",    "³",         "=",  "+",  "-",    "*", "/",
                            "^", "1",  ".",   " ",  "und",   "oder", "fill",      "ä",  "Ä",  "_int", "°", "$",
                            "§", "g(", "f'(", "F(", "wenn(", "max(", "integral(", "x1", "y1", "\"",   "#", "e"};
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 300; ++round) {
        QStringList rows;
        const int count = 1 + int(next(3));
        for (int r = 0; r < count; ++r) {
            QString row = next(2) ? QStringLiteral("f%1(x) = ").arg(r) : QString();
            const int length = 1 + int(next(12));
            for (int k = 0; k < length; ++k)
                row += QString::fromUtf8(pieces[next(std::size(pieces))]);
            rows << row;
        }
        run(rows);
        ASSERT_EQ(m.session.busy, 0) << s(rows.join(QStringLiteral(" | ")));
        ASSERT_EQ(ev.evGetError(), 0) << s(rows.join(QStringLiteral(" | ")));
    }
}

TEST_F(Interpret, DerivativeMarksBecomeWorkingDifferenceQuotients)
{
    // During interpretation the step sw is 1: f'(1) = f(2) - f(1), f''(1) = f(2) - 2 f(1) + f(0).
    ASSERT_TRUE(run({"f(x) = x^3", "g(x) = f'(x)", "h(x) = f''(x) + g'(x)"}));
    EXPECT_EQ(status(), "Ok.");
    // With f = x^3, g(1) = 8 - 1 = 7. For h(1), f''(1) = 8 - 2*1 + 0 = 6, and g'(1) = g(2) - g(1),
    // where g(2) = 27 - 8 = 19.
    EXPECT_EQ(value("g(1)"), 7.0);
    EXPECT_EQ(value("h(1)"), 6.0 + (19.0 - 7.0));
    EXPECT_EQ(lastError, 0);
}

TEST_F(Interpret, FamilyParameterIsSeenThroughAnyDepthOfCalls)
{
    // h uses a; f calls h, g calls f, k calls g: all depend on a, in either row order.
    for (const auto &rows : {QStringList{"h(x) = a*x", "f(x) = h(x)", "g(x) = f(x)", "k(x) = g(x)+1", "p(x) = x"},
                             QStringList{"k(x) = g(x)+1", "g(x) = f(x)", "f(x) = h(x)", "h(x) = a*x", "p(x) = x"}}) {
        ASSERT_TRUE(run(rows));
        ASSERT_EQ(status(), "Ok.");
        m.doc.familyParam = std::int16_t(m.findParam(QStringLiteral("a")));
        ASSERT_GE(m.doc.familyParam, 0);
        app.interpreter().markFamilyRows();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(m.derived.fn[i].usesFamilyParam, m.doc.fn[i].def.name != QLatin1String("p")) << s(rows[i]);
    }
    // Rows calling each other in a cycle end the closure too.
    ASSERT_TRUE(run({"f(x) = g(x)", "g(x) = f(x)*b"}));
    EXPECT_NE(status(), "Ok.");
}

TEST_F(Interpret, DefinitionsTheEvaluatorRefusesAreReportedForTheirRow)
{
    // Every row calls the one before three times; the inlined bodies triple per row.
    QStringList rows = {QStringLiteral("f0(x) = x+1")};
    // Each row contains three copies of the one before, so row k holds 3^k copies of f0; for k =
    // 12 that would be 531441. The evaluator runs out of room somewhere on the way, and run()
    // still returns true.
    for (int k = 1; k < kRowCount; ++k) {
        const QString call = QStringLiteral("f%1(x)").arg(k - 1);
        rows << QStringLiteral("f%1(x) = %2*%2+%2").arg(k).arg(call);
    }
    ASSERT_TRUE(run(rows));
    // The first row beyond the limit names itself; the rows calling it follow.
    const std::string st = status();
    const std::size_t own = st.find("(x): Speicher für Definitionen ist voll");
    ASSERT_NE(own, std::string::npos) << st;
    // The full memory has to be named before the missing functions that follow from it, so the
    // reader meets the cause first. No message about callers at all is accepted too.
    const std::size_t callers = st.find("Nicht definierte Funktion: ");
    EXPECT_TRUE(callers == std::string::npos || own < callers) << st;
    // Rows below the limit stay defined.
    EXPECT_EQ(value("f2(0)"), 6.0); // f1(0) = 2, f2(0) = 2*2+2
    EXPECT_EQ(lastError, 0);
}

TEST_F(Interpret, RowsTheUserCannotMeanAreRefusedWithAReason)
{
    const struct {
        const char *row;
        const char *status;
    } cases[] = {
        {"f(x) = x'", "f(x): Ein ' steht nur als Ableitungsstrich direkt nach dem Namen einer definierten Funktion: "
                      "f'(x) oder f''(x)"},
        {"m(x,y) = x+y", "Nur eine Variable erlaubt: m(x,y)!"},
        {"m(x;y) = x+y", "Nur eine Variable erlaubt: m(x;y)!"},
        {"m(2) = x", "Ungültiger Variablenname in m(2)!"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(run({"g(x) = x^3", c.row}));
        EXPECT_EQ(status(), c.status) << c.row;
        EXPECT_TRUE(m.derived.fn[1].fTerm.isEmpty()) << c.row;
        // Nothing of the refused row became a parameter.
        EXPECT_EQ(m.findParam(QStringLiteral("y")), -1) << c.row;
        EXPECT_EQ(m.findParam(QStringLiteral("x")), -1) << c.row;
    }
    ASSERT_TRUE(run({"g(x) = x^3", "h(x) = g'''(x)"}));
    EXPECT_EQ(status(), "h(x): Höchstens zwei Ableitungsstriche: f'(x) oder f''(x)");
}

// The value of an integral row's function is its integrand, so an integral of it would
// silently integrate the wrong function: such a row is refused with its reason.
TEST_F(Interpret, IntegralOfAnIntegralFunctionIsRefused)
{
    const char *refused = "h(x): Die Integralfunktion einer Integralfunktion (g) kann nicht gezeichnet werden";
    const struct {
        std::initializer_list<const char *> rows;
        const char *status;
    } cases[] = {
        {{"f(x) = 1", "g(x) = F(x)", "h(x) = G(x)"}, refused},
        {{"f(x) = 1", "g(x) = F(x)", "h(x) = integral(g(x)*2)"}, refused},
        // Reached through a row that calls the integral row.
        {{"f(x) = 1", "g(x) = F(x)", "k(x) = g(x)+1", "h(x) = K(x)"}, refused},
        {{"f(x) = 1", "g(x) = x", "h(x) = G(x)"}, "Ok."},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(run(c.rows));
        EXPECT_EQ(status(), c.status) << *(c.rows.end() - 1);
        const int h = int(c.rows.size()) - 1;
        EXPECT_EQ(m.derived.fn[h].fTerm.isEmpty(), *c.status != 'O');
        EXPECT_FALSE(m.derived.fn[1].fTerm.isEmpty()) << "g itself stays";
    }
}

// More names than family slots: the failure is said in the status line, the message box
// comes once per change of the formulas, and the rows that need no refused parameter are
// still defined, an integral function among them.
TEST_F(Interpret, ParameterOverflowKeepsTheRowsThatFit)
{
    const QString tooMany = QStringLiteral("f(x) = ") + names("p", 36).join(QLatin1Char('+'));
    const QStringList rows = {QStringLiteral("g(x) = p1*x"), tooMany, QStringLiteral("h(x) = G(x)"),
                              QStringLiteral("k(x) = f(x)+1")};
    EXPECT_FALSE(run(rows));
    EXPECT_EQ(status(), "Fehler: mehr als 60 Parameter!");
    EXPECT_EQ(app.termEditor().Label9Colour, termform::kStatusErrorColour);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(value("g(2)"), 2.0) << "g needs only p1, which has a slot";
    EXPECT_EQ(lastError, 0);
    EXPECT_TRUE(m.derived.fn[2].isIntegral());
    EXPECT_TRUE(m.derived.fn[1].fTerm.isEmpty()) << "f needs p36, which has none";
    EXPECT_TRUE(m.derived.fn[3].fTerm.isEmpty()) << "k calls f";
    EXPECT_EQ(m.findParam(QStringLiteral("p36")), -1);

    // The same formulas again (a click into another row): no second box.
    EXPECT_FALSE(run(rows));
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(status(), "Fehler: mehr als 60 Parameter!");
    // Changed formulas that still overflow: the box once more; mended: none.
    QStringList changed = rows;
    changed[0] = QStringLiteral("g(x) = p1*x^2");
    EXPECT_FALSE(run(changed));
    EXPECT_EQ(host.messages.size(), 2u);
    changed[1] = QStringLiteral("f(x) = p2");
    EXPECT_TRUE(run(changed));
    EXPECT_EQ(status(), "Ok.");
    EXPECT_EQ(host.messages.size(), 2u);
}
