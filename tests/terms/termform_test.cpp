/*
 * Exercises how checknames() turns the editor's row texts into named function definitions. A test
 * hands rows to check() and then reads the returned message, the rewritten row texts, the
 * definitions in the document and the lists derived from them. An empty return means that no row
 * was refused. The fixture is built anew for each test, so names and texts carry over only between
 * check() calls of the same test.
 */
#include "core/terms/termform.h"

#include "core/expr/evaluator_setup.h"
#include "core/model/row_terms.h"
#include "core/shell/app.h"
#include "evaluator/evaluator.h"
#include "support/scripted_host.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

using namespace lorimund;

namespace {

std::string s(const QString &q)
{
    return q.toStdString();
}

// The term editor of a fresh application with a freshly set-up evaluator, as the
// entry interpreter calls the checks.
class CheckNames : public ::testing::Test {
protected:
    CheckNames() : app(host, folder.path()), editor(app.termEditor()), model(app.model())
    {
        resetEvaluatorState(app.evaluator(), model);
    }

    // Fills the rows from index 0 and sets both counters to match: two texts give rowCount 2 and
    // lastRow 1. Names already stored in the document are left alone, so a test can set them
    // beforehand as if an earlier check had assigned them.
    QString check(std::initializer_list<const char *> rows)
    {
        int i = 0;
        for (const char *row : rows)
            editor.fnam[i++] = QString::fromUtf8(row);
        model.doc.rowCount = std::int16_t(i);
        model.doc.lastRow = std::int16_t(i - 1);
        return editor.checknames();
    }

    // The order of these members matters: app is built from host and folder, and the two
    // references are taken from app. Destruction runs backwards, so the folder outlives the
    // application using it.
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    App app;
    termform &editor;
    PlotModel &model;
};

} // namespace

TEST_F(CheckNames, RowsWithoutNameTakeLettersFromThePool)
{
    EXPECT_EQ(s(check({"x^2", "x + 1"})), "");
    EXPECT_EQ(s(editor.fnam[0]), "f(x) = x^2");
    EXPECT_EQ(s(editor.fnam[1]), "g(x) = x + 1");
    EXPECT_EQ(s(model.doc.fn[1].def.name), "g");
    EXPECT_EQ(s(model.doc.fn[1].def.variable), "x");
    EXPECT_EQ(s(model.doc.fn[1].def.term), "x + 1");
    // An entry is the name, a comma and the row index, with colons around and between entries.
    EXPECT_EQ(s(model.derived.functionNameList), ":f,0:g,1:");
    EXPECT_EQ(model.derived.definedCount, 2);
    EXPECT_EQ(s(editor.Label9), "o.k.");
    EXPECT_EQ(editor.Label9Colour, termform::kButtonFace);
}

TEST_F(CheckNames, ARowKeepsItsLetterFromTheLastCheck)
{
    // Row 1 owns f before the check starts, so the nameless row 0 has to skip to g although it
    // comes first.
    model.doc.fn[1].def.name = QStringLiteral("f");
    EXPECT_EQ(s(check({"x^2", "f(x) = x"})), "");
    EXPECT_EQ(s(editor.fnam[0]), "g(x) = x^2");
    EXPECT_EQ(s(model.doc.fn[1].def.name), "f");
}

TEST_F(CheckNames, AnUpperCaseNameAlsoTakesItsLowerCaseLetter)
{
    // F and f are one name for the evaluator, so a row without name must not get f.
    model.doc.fn[0].def.name = QStringLiteral("F");
    EXPECT_EQ(s(check({"F(x) = x", "x^2"})), "");
    EXPECT_EQ(s(editor.fnam[1]), "g(x) = x^2");
}

TEST_F(CheckNames, VariableIsMarkedWhereItStandsAlone)
{
    EXPECT_EQ(s(check({"f(t) = t^2 + sqrt(t) + at"})), "");
    EXPECT_EQ(s(model.doc.fn[0].def.variable), "t");
    EXPECT_EQ(s(model.doc.fn[0].def.term), "t^2 + sqrt(t) + at");
    // Only a t standing alone becomes the marker; the t inside sqrt and at stays.
    EXPECT_EQ(s(model.derived.fn[0].evalTerm), "!_x! ^2 + sqrt( !_x! ) + at");
    EXPECT_EQ(s(editor.fnam[0]), "f(t) = t^2 + sqrt(t) + at");

    // Empty parentheses are accepted and the variable falls back to x.
    EXPECT_EQ(s(check({"f() = 3"})), "");
    EXPECT_EQ(s(model.doc.fn[0].def.variable), "x");
    EXPECT_EQ(s(model.doc.fn[0].def.name), "f");
}

TEST_F(CheckNames, MalformedRowsAreRefused)
{
    const struct {
        const char *row;
        const char *message;
    } cases[] = {
        {"f(x) == 2", "Zu viele Gleichheitszeichen!"},
        {"f(x) = 1 == 2", "Zu viele Gleichheitszeichen!"},
        {"= x", "Funktionsname fehlt!"},
        {"() = x", "Funktionsname fehlt!"},
        {"f(x) =", "Funktionsterm fehlt!"},
        {"f(x) =   ", "Funktionsterm fehlt!"},
        {"sin(x) = x", "Funktionsname sin wird bereits verwendet!"},
        {"wurzel(x) = x", "Funktionsname wurzel wird bereits verwendet!"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(s(check({c.row})), c.message) << c.row;
        EXPECT_EQ(s(editor.fnam[0]), c.row) << "a failed row keeps its text";
        EXPECT_EQ(s(model.doc.fn[0].def.name), "") << c.row;
        EXPECT_EQ(s(editor.Label9), c.message);
        EXPECT_EQ(editor.Label9Colour, termform::kCheckErrorColour);
    }
}

TEST_F(CheckNames, AnInvalidNameReportsTheEvaluatorsError)
{
    const QString err = check({"2f(x) = x"});
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(s(model.doc.fn[0].def.name), "");
}

TEST_F(CheckNames, AfterAFailureLaterRowsDefineNothing)
{
    // Row 2 is valid but stays undefined because row 1 failed before it. Row 3 is still examined,
    // and its message is appended without a separator.
    EXPECT_EQ(s(check({"f(x) = x", "f(x) = 2", "g(x) = 3", "h(x) == 1"})),
              "Funktionsname f wird bereits verwendet!Zu viele Gleichheitszeichen!");
    EXPECT_EQ(s(model.doc.fn[0].def.name), "f");
    EXPECT_EQ(s(model.doc.fn[1].def.name), "");
    EXPECT_EQ(s(model.doc.fn[2].def.name), "");
    EXPECT_EQ(s(editor.fnam[2]), "g(x) = 3");
    EXPECT_EQ(model.derived.definedCount, 1);
}

TEST_F(CheckNames, ReleasesItsPlaceholders)
{
    check({"f(x) = x", "g(x) = 1"});
    Evaluator &ev = app.evaluator();
    // An unknown f shows that names checknames() needs in the evaluator do not outlast the call.
    ev.evEval("f(1)");
    EXPECT_EQ(ev.evGetError(), everr::UnknownFunction);
    ev.evEval("");
}

TEST_F(CheckNames, CurvePartsArePaired)
{
    EXPECT_EQ(s(check({"f(x) = x", "y2(t) = t", "x1(t) = cos(t)", "y1(t) = sin(t)"})), "");
    EXPECT_EQ(s(model.derived.curveXList), ":1,2:");
    // -2 marks a row without a partner, here also y2, which has no x2. The x row stores the index
    // of its y row, and that y row gets -1.
    EXPECT_EQ(model.doc.fn[0].def.curvePartner, -2);
    EXPECT_EQ(model.doc.fn[1].def.curvePartner, -2);
    EXPECT_EQ(model.doc.fn[2].def.curvePartner, 3);
    EXPECT_EQ(model.doc.fn[3].def.curvePartner, -1);
}

TEST_F(CheckNames, DoesNothingInTheIntervalsView)
{
    editor.viewState = 1;
    // An empty result alone would also fit a successful check, so the untouched text and status
    // line are tested too.
    EXPECT_EQ(s(check({"x^2"})), "");
    EXPECT_EQ(s(editor.fnam[0]), "x^2");
    EXPECT_EQ(s(editor.Label9), "");
}
