/*
 * Pins down how the evaluator is set up for the program: its German function names, the variables
 * shared with the model, the error texts and the angle mode. resetEvaluatorState prepares an
 * evaluator and model pair before each test, and the tests then evaluate short texts and look at
 * the value and the pending error. That error stays in the evaluator until another evaluation
 * replaces it, so the order of evaluating, reading the error and clearing it matters throughout.
 * Evaluating an empty text is the way to clear it.
 */
#include "core/expr/evaluator_setup.h"
#include "core/model/plot_model.h"
#include "core/model/row_terms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lorimund {
namespace {

class EvaluatorSetupTest : public ::testing::Test {
protected:
    // The reset stores handles issued by ev in model.derived, so the two members belong together
    // and are prepared as a pair.
    void SetUp() override { resetEvaluatorState(ev, model); }

    // Leaves an error pending for errorCode, errorData and errorText, whereas evaluate() takes the
    // error out and returns it with the value.
    double eval(const char *text) { return ev.evEval(text); }

    Evaluator ev;
    PlotModel model;
};

TEST_F(EvaluatorSetupTest, NoPendingErrorGivesNoText)
{
    ev.evEval("");
    EXPECT_EQ(errorText(ev, 0), QString());
    // 33 lies just past the highest code with a text, 32; -1 asks for the pending error, of which
    // there is none here.
    EXPECT_EQ(errorText(ev, 33), QString());
    EXPECT_EQ(errorText(ev, -1), QString());
    EXPECT_EQ(errorText(ev, -7), QString());
}

TEST_F(EvaluatorSetupTest, EvaluateReturnsValueCodeAndDataAndClearsTheError)
{
    struct Row {
        const char *text;
        int code;
        const char *data; // compared when the code is not 0
    } rows[] = {
        {"wurzel(16)+1", everr::None, ""},
        {"2*blub+1", everr::UnknownVariable, "blub"},
        {"nix(2)", everr::UnknownFunction, "nix"},
        {"1/0", everr::DivByZero, ""},
        {"(1+2", everr::Brackets, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        const Evaluation e = evaluate(ev, QString::fromLatin1(r.text));
        EXPECT_EQ(e.code, r.code);
        EXPECT_EQ(e.ok(), r.code == everr::None);
        if (r.code == everr::None) {
            // The single row without an error is wurzel(16)+1, so the expected value is 4 + 1 = 5.
            EXPECT_DOUBLE_EQ(e.value, 5);
        } else if (*r.data) {
            // Compared in lower case, so the test does not depend on the case in which the
            // evaluator reports a name.
            EXPECT_EQ(e.data.toLower(), QString::fromLatin1(r.data));
        }
        // Nothing is left for the next reader.
        EXPECT_EQ(errorCode(ev), everr::None);
    }
}

// The syntax errors are exactly those of texts the evaluator cannot parse.
TEST_F(EvaluatorSetupTest, SyntaxErrorsAreTheCodesOfUnparsableTexts)
{
    for (const char *text : {"(1+2", "2*blub", "&B102", "&O9", "&HG", "\"a\"", "1+*2", "nix(1)", "sin(1,2)", "3!",
                             "1/0", "wurzel(-1)", "ln(0)", "2^0.5"}) {
        SCOPED_TRACE(text);
        const Evaluator::Handle h = ev.evParse(text);
        // The code must be read before the empty evaluation below clears it.
        const int code = errorCode(ev);
        ev.evEval("");
        // Handle 0 means the text did not parse. A text that parses may still fail when evaluated,
        // but then its code must not count as a syntax error.
        if (h == 0)
            EXPECT_TRUE(everr::isSyntaxError(code)) << code;
        else
            EXPECT_FALSE(everr::isSyntaxError(evaluate(ev, QString::fromLatin1(text)).code));
    }
}

TEST_F(EvaluatorSetupTest, BuiltinsInGermanAndMathematicalNotation)
{
    // In the forms with two arguments the second is the base: log(8, 2) is 3 and exp(2, 3) is 3^2
    // = 9. log with one argument is the natural logarithm. WENN(0, 1/0, 7) must give 7 without an
    // error, so the branch not taken may not report its division by zero.
    struct Row {
        const char *text;
        double value;
    } rows[] = {
        {"wurzel(9)", 3},
        {"log(8, 2)", 3},
        {"betrag(-2)", 2},
        {"wenn(1, 2, 3)", 2},
        {"pi", 3.14159265358979323846},
        {"e", std::exp(1.0)},
        {"exp(2, 3)", 9},
        {"integral(5)", 0},
        {"nicht(0)", 1},
        {"arcsin(1)", 3.14159265358979323846 / 2},
        {"arccos(1)", 0},
        {"arctan(1)", 3.14159265358979323846 / 4},
        {"sinhyp(1)", std::sinh(1.0)},
        {"coshyp(1)", std::cosh(1.0)},
        {"tanhyp(1)", std::tanh(1.0)},
        {"Wurzel(16)", 4},
        {"WENN(0, 1/0, 7)", 7},
        {"log(100)", std::log(100.0)},
        {"_x + qq + sw + xmu + xmi + ymu + ymi", 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        const double v = eval(r.text);
        EXPECT_EQ(errorCode(ev), 0) << errorText(ev, -1).toStdString();
        EXPECT_NEAR(v, r.value, 1e-12);
    }
}

TEST_F(EvaluatorSetupTest, ProgramVariablesGoToTheModel)
{
    // Handles and names are listed in the same order, since the loop pairs them by index.
    const std::int32_t handles[] = {model.derived.varX,   model.derived.varQq,  model.derived.varSw,
                                    model.derived.varXmu, model.derived.varXmi, model.derived.varYmu,
                                    model.derived.varYmi};
    const char *const names[] = {"_x", "qq", "sw", "xmu", "xmi", "ymu", "ymi"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_GT(handles[i], 0);
        // Written through the handle and read back by name. The values 10 to 16 all differ, so two
        // swapped handles would be noticed.
        ev.evSetVariable(handles[i], 10 + i);
        EXPECT_EQ(eval(names[i]), 10 + i);
    }
    // A second run starts from scratch.
    defineVariable(ev, QStringLiteral("k=4"));
    resetEvaluatorState(ev, model);
    eval("k");
    // Code 3 is the undefined variable: k did not survive the reset.
    EXPECT_EQ(errorCode(ev), 3);
    // _x was set to 10 in the loop above and is back at 0.
    EXPECT_EQ(eval("_x"), 0);
    EXPECT_EQ(eval("wurzel(4)"), 2);
}

TEST_F(EvaluatorSetupTest, EveryCodesGermanText)
{
    // Codes 3, 11, 12 and 13 put the error's data into their text, and code 1 yields the data
    // alone.
    struct Row {
        int code;
        const char *text;
    } rows[] = {
        {2, "Fehlerhafte Klammersetzung"},
        {3, "Undefined variable: Höhe"},
        {4, "Ungültige Binärzahl"},
        {5, "Ungültige Oktalzahl"},
        {6, "Ungültige Hexadezimalzahl"},
        {7, "Faktorieller Überlauf"},
        {8, "Falschplatzierte Anführungsstriche"},
        {9, "Ungültiger Term"},
        {10, "Speicher für Definitionen ist voll"},
        {11, "Nicht definierte Funktion: Höhe"},
        {12, "Ungültige Anzahl von Argumenten in Höhe"},
        {13, "Ungültiger Argumenttyp in Höhe"},
        {14, "Division durch 0"},
        {15, "Ganzzahldivision durch 0 (mit \\ oder DIV) "},
        {16, "Ungültiger Wert im Exponenten"},
        {17, "Ungültiger Wert unter der Wurzel"},
        {18, "Ungültiger Wert für LOG2"},
        {19, "Ungültiger Wert für LOG10"},
        {20, "Ungültiger Wert für LOG oder LN"},
        {21, "Ungültiger Wert für ARCSIN"},
        {22, "Ungültiger Wert für ARCCOS"},
        {23, "Ungültiger Wert für SEC"},
        {24, "Ungültiger Wert für CSC"},
        {25, "Ungültiger Wert für COT"},
        {26, "Ungültiger Wert für COTH"},
        {27, "Ungültiger Wert für CSCH"},
        {28, "Ungültiger Wert für ACOSH"},
        {29, "Ungültiger Wert für ATANH"},
        {30, "Ungültiger Wert für ACOTH"},
        {31, "Ungültiger Wert für ASECH"},
        {32, "Ungültiger Wert für ACSCH"},
        {1, "Höhe"},
    };
    // errorText takes the code from its argument but the data from the pending error, so this
    // evaluation has to come before the loop and nothing may be evaluated in between.
    eval("Höhe + 1"); // leaves "Höhe" as the error's data
    ASSERT_EQ(errorData(ev), QStringLiteral("Höhe"));
    for (const Row &r : rows)
        EXPECT_EQ(errorText(ev, r.code), QString::fromUtf8(r.text)) << r.code;
}

// The evaluator's own codes arrive at the right texts through errorText(-1).
TEST_F(EvaluatorSetupTest, PendingErrorsBecomeTheirTexts)
{
    // Different terms can share a text: ln(-1) and log(0, 2) both end in the one for LOG or LN.
    struct Row {
        const char *term;
        const char *text;
    } rows[] = {
        {"(1+2", "Fehlerhafte Klammersetzung"},
        {"a+1", "Undefined variable: a"},
        {"&B12", "Ungültige Binärzahl"},
        {"&O9", "Ungültige Oktalzahl"},
        {"&HZ", "Ungültige Hexadezimalzahl"},
        {"0.5!", "Faktorieller Überlauf"},
        {"\"x\"", "Falschplatzierte Anführungsstriche"},
        {"1+*2", "Ungültiger Term"},
        {"F(1)", "Nicht definierte Funktion: F"},
        {"wurzel(1, 2)", "Ungültige Anzahl von Argumenten in wurzel"},
        {"1/0", "Division durch 0"},
        {"1 mod 0", "Ganzzahldivision durch 0 (mit \\ oder DIV) "},
        {"0^-2", "Ungültiger Wert im Exponenten"},
        {"wurzel(-1)", "Ungültiger Wert unter der Wurzel"},
        {"log2(0)", "Ungültiger Wert für LOG2"},
        {"log10(0)", "Ungültiger Wert für LOG10"},
        {"ln(-1)", "Ungültiger Wert für LOG oder LN"},
        {"log(0, 2)", "Ungültiger Wert für LOG oder LN"},
        {"arcsin(2)", "Ungültiger Wert für ARCSIN"},
        {"arccos(2)", "Ungültiger Wert für ARCCOS"},
        {"csc(0)", "Ungültiger Wert für CSC"},
        {"cot(0)", "Ungültiger Wert für COT"},
        {"coth(0)", "Ungültiger Wert für COTH"},
        {"csch(0)", "Ungültiger Wert für CSCH"},
        {"acosh(0)", "Ungültiger Wert für ACOSH"},
        {"atanh(2)", "Ungültiger Wert für ATANH"},
        {"acoth(0)", "Ungültiger Wert für ACOTH"},
        {"asech(3)", "Ungültiger Wert für ASECH"},
        {"acsch(0)", "Ungültiger Wert für ACSCH"},
    };
    for (const Row &r : rows) {
        eval(r.term);
        EXPECT_EQ(errorText(ev, -1), QString::fromUtf8(r.text)) << r.term;
        // Clears the error so that the next term cannot pass on the text of this one.
        eval("");
        EXPECT_EQ(errorText(ev, -1), QString());
    }
    // In degrees the cosine of 90 is exactly 0, which sec needs in order to fail; in radians pi/2
    // can only be approximated.
    setAngleMode(ev, model, 2);
    eval("sec(90)");
    EXPECT_EQ(errorText(ev, -1), QStringLiteral("Ungültiger Wert für SEC"));
}

TEST_F(EvaluatorSetupTest, AngleModeFollowsTheModelAndSurvivesTheReset)
{
    setAngleMode(ev, model, 2);
    EXPECT_EQ(model.doc.settings.angleMode, 2);
    // The reset takes the mode from the model's settings, so degrees stay in force and pi is
    // defined anew as 180.
    resetEvaluatorState(ev, model);
    EXPECT_EQ(eval("sin(90)"), 1);
    EXPECT_EQ(eval("pi"), 180); // computed in the mode of the moment
    setAngleMode(ev, model, 1);
    EXPECT_EQ(model.doc.settings.angleMode, 1);
    // Changing the mode leaves pi at the 180 it got in the reset, so this is the sine of 180/2 =
    // 90, now read as radians.
    EXPECT_NEAR(eval("sin(pi/2)"), std::sin(90.0), 1e-12);
}

TEST_F(EvaluatorSetupTest, WrappersPassTextsThrough)
{
    const std::int32_t h = defineVariable(ev, QStringLiteral("Größe=2"));
    EXPECT_GT(h, 0);
    // Names match regardless of case, umlauts included, but ß is not the same as SS: GRÖSSE is
    // unknown, while GRÖßE below finds Größe.
    defineFunction(ev, QStringLiteral("fläche(m)=m*GRÖSSE"));
    EXPECT_EQ(errorCode(ev), 3);
    EXPECT_EQ(errorData(ev), QStringLiteral("GRÖSSE"));
    defineFunction(ev, QStringLiteral("fläche(m)=m*GRÖßE"));
    EXPECT_EQ(errorCode(ev), 0);
    // 3 * 2, with the 2 coming from Größe.
    EXPECT_EQ(eval("FLÄCHE(3)"), 6);
    // Drops the most recent definition, so the call to fläche below ends in code 11, an undefined
    // function.
    releaseItems(ev, 1);
    EXPECT_EQ(errorCode(ev), 0);
    eval("fläche(3)");
    EXPECT_EQ(errorCode(ev), 11);
    releaseItems(ev, 1); // the failed definition
    // Variables go with this reset too: größe is undefined afterwards.
    resetEvaluator(ev, QStringLiteral("35000,1000,1000,4000,300"));
    eval("größe");
    EXPECT_EQ(errorCode(ev), 3);
}

} // namespace
} // namespace lorimund
