#include "core/expr/translate.h"

#include "core/expr/evaluator_setup.h"
#include "core/model/plot_model.h"
#include "core/model/row_terms.h"
#include "evaluator/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lorimund;

namespace {

// Prints QStrings readably in failure messages.
std::string s(const QString &q)
{
    return q.toStdString();
}

struct TextCase {
    const char *input;
    const char *expected;
};

// A model with row 0 named f, as the definition check leaves it.
class TranslateTest : public ::testing::Test {
protected:
    TranslateTest()
    {
        model.doc.rowCount = 2;
        model.doc.lastRow = 1;
        model.doc.fn[0].def.name = QStringLiteral("f");
        model.doc.fn[0].def.variable = QStringLiteral("x");
    }

    // The row's term as the user typed it, through the variable marker of the
    // definition check and the translation of the row.
    QString translateTyped(const QString &typed, int row = 1)
    {
        model.derived.fn[row].evalTerm = replaceName(typed, QStringLiteral("x"), QStringLiteral(" !_x! "), 3);
        lastError = translateRow(model, ev, row);
        return model.derived.fn[row].fTerm;
    }

    PlotModel model;
    Evaluator ev;
    QString lastError;
};

} // namespace

TEST_F(TranslateTest, TypedTermsBecomeEvaluatorTerms)
{
    resetEvaluatorState(ev, model);
    const TextCase cases[] = {
        {"x²", "_x^2"},
        {"x³²", "_x^32"},
        {"x²³", "_x^23"},
        {"(x+1)²*x³", "(_x+1)^2*_x^3"},
        {"a und b", "a and b"},
        {"a oder b", "a or b"},
        {"a xor b", "a xor b"},
        {"aundb", "aundb"},
        {"a UND b", "aUNDb"},
        {"1,5*x", "1.5*_x"},
        {"max(1,5;2)", "max(1.5,2)"},
        {"min(max(1,5;2);x)", "min(max(1.5,2),_x)"},
        {"max(1,5;2)*2,5", "max(1.5,2)*2.5"},
        {"wenn(x<0;-x;x)", "wenn(_x<0,-_x,_x)"},
        {"iif(x<1,5; 1; 2)", "iif(_x<1.5,1,2)"},
        {"log(8;2)+exp(2;3)", "log(8,2)+exp(2,3)"},
        {"[x+1]*{2-x}", "(_x+1)*(2-_x)"},
        {"x:2", "_x/2"},
        {"2 * x ° + 1 # ~ $ § ´ `", "2*_x+1"},
        {"sin(x) + xx + x2", "sin(_x)+xx+x2"},
        {"fill", "(abs(ceil(Sin(pi/dichte*_x/sw))))"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(s(translateTyped(QString::fromUtf8(c.input))), c.expected) << c.input;
        EXPECT_EQ(s(lastError), "") << c.input;
    }
}

TEST_F(TranslateTest, SchoolNotationLeavesProductSignsOut)
{
    resetEvaluatorState(ev, model);
    const TextCase cases[] = {
        // Products written without "*".
        {"2x", "2*_x"},
        {"0,5x²", "0.5*_x^2"},
        {"3(x+1)", "3*(_x+1)"},
        {"2sin(x)", "2*sin(_x)"},
        {"2pi", "2*pi"},
        {"(x+1)(x-1)", "(_x+1)*(_x-1)"},
        {"(x+1)x", "(_x+1)*_x"},
        {"x²(x+1)", "_x^2*(_x+1)"},
        {"2a+3b", "2*a+3*b"},
        {"a^2b", "a^2*b"},
        {".5x", ".5*_x"},
        {"2f(x)+2f'(x)", "2*f(_x)+2*((f((_x)+sw)-f((_x)))/sw)"},
        {"max(2x;1,5x)", "max(2*_x,1.5*_x)"},
        {"2e", "2*e"},
        {"1E-10x", "1E-10*_x"},
        // What stays as it is: names, calls, numbers in their own forms, written products.
        {"ax", "ax"},
        {"x2", "x2"},
        {"f(x)", "f(_x)"},
        {"sin(x)", "sin(_x)"},
        {"2e3", "2e3"},
        {"1E-10", "1E-10"},
        {"2,5E+3*x", "2.5E+3*_x"},
        {"&H1F", "&H1F"},
        {"2*x", "2*_x"},
        {"a und b", "a and b"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(s(translateTyped(QString::fromUtf8(c.input))), c.expected) << c.input;
        EXPECT_EQ(s(lastError), "") << c.input;
    }
    // The typed text is kept as typed; only the evaluator form changes.
    translateTyped(QStringLiteral("2x"));
    EXPECT_EQ(s(model.derived.fn[1].evalTerm), "2 !_x!");

    // Still refused, with a hint where a "*" may be missing.
    const TextCase refused[] = {
        {"a(x+1)", "Nicht definierte Funktion: a (fehlt ein * ?)"},
        {"(x+1)2", " (fehlt ein * ?)"},
        {"2x+", "Ungültiger Term"},
    };
    for (const auto &c : refused) {
        translateTyped(QString::fromUtf8(c.input));
        EXPECT_NE(s(lastError), "") << c.input;
        EXPECT_TRUE(lastError.contains(QString::fromUtf8(c.expected))) << c.input << ": " << s(lastError);
    }
    translateTyped(QStringLiteral("2x+"));
    EXPECT_FALSE(lastError.contains(QLatin1Char('*'))) << "no hint where none helps";
}

TEST_F(TranslateTest, DerivativesOfNamedRowsExpandToDifferenceQuotients)
{
    EXPECT_EQ(s(translate(model, QStringLiteral("f'(!_x!)"), false)), "((f((_x)+sw)-f((_x)))/sw)");
    EXPECT_EQ(s(translate(model, QStringLiteral("f''(!_x!)"), false)), "((f((_x)+sw)-2*f((_x))+f((_x)-sw))/sw^2)");
    // Every identical call is replaced; the argument may be any group.
    EXPECT_EQ(s(translate(model, QStringLiteral("f'(2*!_x!)+f'(2*!_x!)"), false)),
              "((f((2*_x)+sw)-f((2*_x)))/sw)+((f((2*_x)+sw)-f((2*_x)))/sw)");
    // The check form keeps the marks (the caller removes apostrophes before checking).
    EXPECT_EQ(s(translate(model, QStringLiteral("f(!_x!)"), true)), "f(_x)");
}

TEST_F(TranslateTest, DerivativeMarksMatchWholeNamesOnly)
{
    // Rows f and ff: the mark of ff must not be read as f's mark inside the longer name.
    model.doc.rowCount = 3;
    model.doc.fn[1].def.name = QStringLiteral("ff");
    model.doc.fn[1].def.variable = QStringLiteral("x");
    const TextCase cases[] = {
        {"ff'(!_x!)", "((ff((_x)+sw)-ff((_x)))/sw)"},
        {"ff''(!_x!)", "((ff((_x)+sw)-2*ff((_x))+ff((_x)-sw))/sw^2)"},
        {"f'(!_x!)+ff'(1)", "((f((_x)+sw)-f((_x)))/sw)+((ff((1)+sw)-ff((1)))/sw)"},
        {"(ff'(2))", "(((ff((2)+sw)-ff((2)))/sw))"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(s(translate(model, QString::fromUtf8(c.input), false)), c.expected) << c.input;
}

TEST_F(TranslateTest, LeftoverApostropheEmptiesTheTerm)
{
    // g is no row, the call is unclosed, or the mark stands alone.
    for (const char *term : {"g'(!_x!)", "f'(!_x!", "!_x!'", "f'''(!_x!)"})
        EXPECT_EQ(s(translate(model, QString::fromUtf8(term), false)), "") << term;
}

TEST_F(TranslateTest, NestedDerivativesStayBounded)
{
    // Each level triples the text; the expansion gives up instead of exhausting memory.
    QString term = QStringLiteral("!_x!");
    for (int i = 0; i < 30; ++i)
        term = QStringLiteral("f''(") + term + QLatin1Char(')');
    EXPECT_EQ(s(translate(model, term, false)), "");
}

TEST_F(TranslateTest, LeftoverApostropheIsReportedForTheRow)
{
    resetEvaluatorState(ev, model);
    const QString stray = QStringLiteral(
        "Ein ' steht nur als Ableitungsstrich direkt nach dem Namen einer definierten Funktion: f'(x) oder f''(x)");
    const QString tooMany = QStringLiteral("Höchstens zwei Ableitungsstriche: f'(x) oder f''(x)");
    QString nested = QStringLiteral("x");
    for (int i = 0; i < 8; ++i)
        nested = QStringLiteral("f''(") + nested + QLatin1Char(')');
    const struct {
        QString typed;
        QString error;
    } cases[] = {
        {QStringLiteral("x'"), stray},
        {QStringLiteral("(x)'+1"), stray},
        {QStringLiteral("g'(x)"), QStringLiteral("Nicht definierte Funktion: g")}, // g is no row
        {QStringLiteral("f'''(x)"), tooMany},
        {QStringLiteral("f''''(x)+1"), tooMany},
        {nested, QStringLiteral("Ableitungen zu tief verschachtelt: der Term wird zu lang")},
        // A syntax error of the term is the first thing to mend.
        {QStringLiteral("(1'"), QStringLiteral("Fehlerhafte Klammersetzung")},
        {QStringLiteral("f'(x)+f''(x)"), QString()},
    };
    for (const auto &c : cases) {
        const QString term = translateTyped(c.typed);
        EXPECT_EQ(s(lastError), s(c.error)) << s(c.typed);
        EXPECT_EQ(term.isEmpty(), !c.error.isEmpty()) << s(c.typed);
    }
}

TEST_F(TranslateTest, NestedDerivativesExpandInsideOut)
{
    model.doc.fn[1].def.name = QStringLiteral("g");
    // Marks inside the argument of a mark, also of another row, are expanded too.
    EXPECT_EQ(s(translate(model, QStringLiteral("f'(f'(!_x!))"), false)),
              "((f((((f((_x)+sw)-f((_x)))/sw))+sw)-f((((f((_x)+sw)-f((_x)))/sw))))/sw)");
    EXPECT_EQ(s(translate(model, QStringLiteral("g'(f''(1))"), false)),
              "((g((((f((1)+sw)-2*f((1))+f((1)-sw))/sw^2))+sw)-g((((f((1)+sw)-2*f((1))+f((1)-sw))/sw^2))))/sw)");
}

TEST_F(TranslateTest, ArgumentListsOfNestedAndUnclosedCalls)
{
    const TextCase cases[] = {
        {"max(min(1,5;2);wenn(x<0;1,5;2))+2,5", "max(min(1.5,2),wenn(_x<0,1.5,2))+2.5"},
        // ";" outside an argument list stays and fails the check later.
        {"max(1;2)+(3;4)", "max(1,2)+(3;4)"},
        // An unclosed list is no list.
        {"max(1;2", "max(1;2"},
        {"sin(max(x;1))", "sin(max(_x,1))"},
    };
    for (const auto &c : cases) {
        const QString marked =
            replaceName(QString::fromUtf8(c.input), QStringLiteral("x"), QStringLiteral(" !_x! "), 3);
        EXPECT_EQ(s(translate(model, marked, false)), c.expected) << c.input;
    }
}

TEST_F(TranslateTest, RowsLongerThanTheEvaluatorAcceptsAreRefusedUntranslated)
{
    resetEvaluatorState(ev, model);
    const QString limit = QStringLiteral("Speicher für Definitionen ist voll");
    const struct {
        QString typed;
        bool refused;
    } cases[] = {
        {QStringLiteral("min(").repeated(40000), true},
        {QStringLiteral("max(x;").repeated(40000), true},
        {QStringLiteral("x+").repeated(20000) + QLatin1Char('x'), true}, // 60001 characters for the evaluator
        // The variable's marker counts as the variable: 15001 characters.
        {QStringLiteral("x+").repeated(5000) + QLatin1Char('x'), false},
    };
    for (const auto &c : cases) {
        const QString term = translateTyped(c.typed);
        EXPECT_EQ(lastError == limit, c.refused) << s(c.typed.left(20)) << ": " << s(lastError);
        EXPECT_EQ(term.isEmpty(), c.refused) << s(c.typed.left(20));
    }
}

TEST_F(TranslateTest, EmptyAfterCleaningGivesEmpty)
{
    EXPECT_EQ(s(translate(model, QStringLiteral(" ° # "), false)), "");
    EXPECT_EQ(s(translate(model, QString(), true)), "");
}

TEST_F(TranslateTest, RowCheckReportsSyntaxErrorsButNotParameters)
{
    resetEvaluatorState(ev, model);
    // An unknown name is a family parameter, no error.
    translateTyped(QStringLiteral("a*x+b"));
    EXPECT_EQ(s(lastError), "");
    // A term that begins with a superscript cannot be read.
    EXPECT_EQ(s(translateTyped(QString::fromUtf8("²x"))), "//");
    EXPECT_NE(s(lastError), "");
    // Calling the row f works through its placeholder; an unknown function does not.
    translateTyped(QStringLiteral("f(x)+1"));
    EXPECT_EQ(s(lastError), "");
    translateTyped(QStringLiteral("h(x)+1"));
    EXPECT_EQ(s(lastError), "Nicht definierte Funktion: h (fehlt ein * ?)");
    // ";" separates arguments only in the functions that take several.
    translateTyped(QStringLiteral("sin(x;2)"));
    EXPECT_FALSE(lastError.isEmpty());
    translateTyped(QStringLiteral("(x+1"));
    EXPECT_EQ(s(lastError), "Fehlerhafte Klammersetzung");
    EXPECT_EQ(ev.evGetError(), everr::None);
    // The check released what it defined: f is unknown again.
    ev.evEval("f(1)");
    EXPECT_EQ(ev.evGetError(), everr::UnknownFunction);
}

TEST(BracketGroup, FindsTheMatchingBracket)
{
    struct Case {
        const char *text;
        int start;
        const char *expected;
    } cases[] = {
        {"f(a(b)c)d", 0, "(a(b)c)"},
        {"integral(f(x)+1)", 8, "(f(x)+1)"},
        {"(a)(b)", 1, "(b)"},
        {"((a)", 0, ""},
        {"abc", 0, ""},
        {"x(", 0, ""},
        {"a)(b)", 0, "(b)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(s(bracketGroup(QString::fromUtf8(c.text), c.start)), c.expected) << c.text;
}

TEST(ReplaceName, ReplacesOnlyNamesThatStandAlone)
{
    struct Case {
        const char *text;
        const char *name;
        const char *replacement;
        int mask;
        const char *expected;
    } cases[] = {
        {"x+max(x;xx)+x2+ax", "x", "y", 3, "y+max(y;xx)+x2+ax"},
        {"2x+a2x+x'+x(1)", "x", "y", 3, "2y+a2x+x'+x(1)"},
        {"ax+x(1)", "x", "y", 2, "ay+x(1)"},
        {"ax+x(1)", "x", "y", 1, "ax+y(1)"},
        {"  t^2+t  ", "t", " !_x! ", 3, "!_x! ^2+ !_x!"},
        // The replacement may contain the name itself.
        {"x*x", "x", "_x", 3, "_x*_x"},
        // Umlauts and "_" belong to names as the evaluator reads them.
        {"k_t+t+öt+tä", "t", "u", 3, "k_t+u+öt+tä"},
        {"a+b", "", "z", 3, "a+b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(s(replaceName(QString::fromUtf8(c.text), QString::fromUtf8(c.name), QString::fromUtf8(c.replacement),
                                c.mask)),
                  c.expected)
            << c.text << " / " << c.name << " / mask " << c.mask;
}

TEST(NameContext, DigitsAfterALetterBelongToTheName)
{
    const QString s = QStringLiteral(" a12x 12x (x ");
    EXPECT_EQ(nameContext(4, s, 1), kNameBefore); // x of a12x
    EXPECT_EQ(nameContext(8, s, 1), 0);           // x of 12x
    EXPECT_EQ(nameContext(11, s, 1), 0);          // x of (x
    EXPECT_EQ(nameContext(1, s, 1), kNameAfter);  // a followed by 1
}

TEST(LogicalOps, ProtectsOnlyLowerCaseWordsBetweenBlanks)
{
    EXPECT_EQ(s(logicalOps(QStringLiteral("a und b oder c"), 1)), "a:und:b:oder:c");
    EXPECT_EQ(s(logicalOps(QStringLiteral("a:und:b:oder:c"), 2)), "a and b or c");
    EXPECT_EQ(s(logicalOps(QStringLiteral("a Und b"), 1)), "a Und b");
}

TEST(EvaluateNumber, ReadsFormulasWithDecimalCommaAndClearsTheError)
{
    PlotModel model;
    Evaluator ev;
    resetEvaluatorState(ev, model);
    const Evaluation half = evaluateNumber(ev, QStringLiteral("1,5"));
    EXPECT_DOUBLE_EQ(half.value, 1.5);
    EXPECT_TRUE(half.ok());
    EXPECT_NEAR(evaluateNumber(ev, QStringLiteral("2*pi")).value, 2 * M_PI, 1e-12);
    EXPECT_DOUBLE_EQ(evaluateNumber(ev, QStringLiteral("wurzel(2,25)")).value, 1.5);
    EXPECT_EQ(evaluateNumber(ev, QString()).value, 0.0);
    const Evaluation division = evaluateNumber(ev, QStringLiteral("1/0"));
    EXPECT_EQ(division.code, everr::DivByZero);
    EXPECT_EQ(ev.evGetError(), everr::None);
    // The message of an evaluation, its data included, is the evaluator's before the clearing.
    ev.evEval("unbekannt");
    const QString direct = errorText(ev, -1);
    ev.evEval("");
    EXPECT_TRUE(direct.contains(QStringLiteral("unbekannt"))) << direct.toStdString();
    EXPECT_EQ(errorText(evaluateNumber(ev, QStringLiteral("unbekannt"))), direct);
    EXPECT_EQ(errorText(half), QString());

    EXPECT_EQ(finiteNumberOf(ev, QStringLiteral("2,5")), 2.5);
    for (const char *bad : {"1/0", "1E400", "abc", "(", "sqrt(-1)"}) {
        EXPECT_FALSE(finiteNumberOf(ev, QString::fromUtf8(bad)).has_value()) << bad;
        EXPECT_EQ(ev.evGetError(), everr::None) << bad;
    }
}
