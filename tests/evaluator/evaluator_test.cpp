/*
 * Checks an evaluator of formula texts by running the same text along several paths and comparing
 * value, error code and error data. A text is either evaluated at once with evEval, or compiled
 * with evParse into a handle that is then evaluated singly or over a block of x values, with
 * constant folding on or off. The fixture resets one evaluator, defines the variables the tables
 * use and keeps x at 3 between rows. Error state, variables and the stack of compiled items belong
 * to that evaluator, so the order of calls matters: an error has to be read before the next
 * evaluation, and items are released from the newest back. Later tests cover definitions, aliases,
 * limits, random texts and evaluation from several threads.
 */
#include "evaluator/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace lorimund {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;
// As the limit tests below show, the second and third numbers cap variables and functions, the
// fourth caps the items on the stack and the fifth the nesting depth.
constexpr char kConfig[] = "35000,1000,1000,4000,300";

// Demands the identical value, with two NaNs counting as equal because a failed evaluation yields
// NaN. 0.0 and -0.0 also compare equal.
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Compares with a value computed elsewhere, so it allows rounding: 1e-12 absolute up to a
// magnitude of 1 and relative above it, which makes 2e-12 the tolerance at 2.
bool near(double v, double expected)
{
    if (std::isnan(expected) || std::isnan(v))
        return std::isnan(expected) && std::isnan(v);
    // Subtracting two infinities gives NaN, which would fail the comparison below, so infinity is
    // compared directly.
    if (std::isinf(expected))
        return v == expected;
    return std::fabs(v - expected) <= 1e-12 * std::max(1.0, std::fabs(expected));
}

// x is the variable the rows vary; a = 1.5, b = -2 as in the benchmark.
class EvaluatorTest : public ::testing::Test {
protected:
    // The reset must come first, since it removes the variables. The value after an equals sign is
    // itself a formula, as in the line for pi, and a definition that succeeds returns a positive
    // handle.
    void SetUp() override
    {
        ev.evReset(kConfig);
        x = ev.evDefineVariable("x");
        ev.evSetVariable(x, 3);
        ASSERT_GT(ev.evDefineVariable("a=1.5"), 0);
        ASSERT_GT(ev.evDefineVariable("b=-2"), 0);
        ASSERT_GT(ev.evDefineVariable("pi=2*asin(1)"), 0);
        // These three names contain letters outside ASCII, for the test of names that ignore case.
        ASSERT_GT(ev.evDefineVariable("höhe=7"), 0);
        ASSERT_GT(ev.evDefineVariable("straße=5"), 0);
        ASSERT_GT(ev.evDefineVariable("µ=4"), 0);
    }

    // Result of one evaluation along any path: the value (NaN on failure), the error code (0 for
    // none) and the text the error refers to.
    struct Outcome {
        double value;
        int error;
        std::string data;
    };

    Outcome eval(const std::string &text)
    {
        // Evaluated before the error is read, since the error state describes the latest
        // evaluation.
        const double v = ev.evEval(text);
        return {v, ev.evGetError(), ev.evGetErrorData()};
    }

    // The same text by evParse + evEvaluate; the item is released again.
    Outcome parsed(const std::string &text)
    {
        const Evaluator::Handle h = ev.evParse(text);
        // When parsing fails there is nothing to evaluate, so the value stays NaN and the error is
        // the one from parsing.
        Outcome o{kNaN, ev.evGetError(), ev.evGetErrorData()};
        if (h > 0) {
            o.value = ev.evEvaluate(h);
            o.error = ev.evGetError();
            o.data = ev.evGetErrorData();
        }
        // Released even when parsing failed, because a failed parse leaves an item on the stack as
        // well.
        ev.evReleaseExpr(1);
        return o;
    }

    // Every value of the sweep through evEvaluateBlock equals evEvaluate with
    // that value set.
    void checkBlock(const std::string &text)
    {
        // Picks out signed zeros, whole and half numbers, NaN, and 170 and 171 on either side of
        // the largest factorial a double can hold. The loop adds 301 values from -3 to 3, which
        // makes 316 in all.
        std::vector<double> xs = {-5, -2.5, -1, -0.5, -0.0, 0, 0.5, 1, 2, 2.5, 3, 5, 170, 171, kNaN};
        for (int i = 0; i <= 300; ++i)
            xs.push_back(-3 + 0.02 * i);
        const Evaluator::Handle h = ev.evParse(text);
        // A failure here leaves only this helper, not the test that called it. Callers therefore
        // pass texts that parse, even if their evaluation fails.
        ASSERT_GT(h, 0) << text;
        // Filled with a number no row expects, so a place the block evaluation did not write shows
        // up as a difference.
        std::vector<double> out(xs.size(), 12345.0);
        ev.evEvaluateBlock(h, x, xs.data(), out.data(), int(xs.size()));
        for (std::size_t i = 0; i < xs.size(); ++i) {
            ev.evSetVariable(x, xs[i]);
            const double v = ev.evEvaluate(h);
            // A block has no room for an error per value; a value that fails is expected as NaN,
            // whatever evEvaluate returned.
            const double expected = ev.evGetError() ? kNaN : v;
            EXPECT_TRUE(same(out[i], expected))
                << text << " at x = " << xs[i] << ": block " << out[i] << ", single " << expected;
        }
        ev.evReleaseExpr(1);
        // The rows that follow count on x being 3 again.
        ev.evSetVariable(x, 3);
    }

    Evaluator ev;
    Evaluator::Handle x = 0;
};

struct ValueRow {
    const char *text;
    double value;
};

struct ErrorRow {
    const char *text;
    int error;
    const char *data; // null: not checked
};

// Value rows, each checked four ways: evEval, evParse + evEvaluate, the same
// with constant folding off, and evEvaluateBlock against evEvaluate.
class ValueRowsTest : public EvaluatorTest {
protected:
    // Only the first comparison allows rounding, since the expected value was computed in C++. The
    // paths among each other have to agree exactly, so folding a constant while compiling must
    // give the same value as computing it at run time.
    void check(const std::vector<ValueRow> &rows)
    {
        for (const ValueRow &r : rows) {
            SCOPED_TRACE(r.text);
            const Outcome e = eval(r.text);
            EXPECT_EQ(e.error, 0) << e.data;
            EXPECT_TRUE(near(e.value, r.value)) << e.value << " expected " << r.value;
            const Outcome p = parsed(r.text);
            EXPECT_EQ(p.error, 0);
            EXPECT_TRUE(same(p.value, e.value)) << p.value;
            ev.setConstantFolding(false);
            const Outcome u = parsed(r.text);
            const Outcome ue = eval(r.text);
            // Switched back before the checks, as the block check that follows is meant to run
            // with folding on and then again with it off.
            ev.setConstantFolding(true);
            EXPECT_EQ(u.error, 0);
            EXPECT_TRUE(same(u.value, e.value)) << "without folding " << u.value;
            EXPECT_TRUE(same(ue.value, e.value)) << "without folding " << ue.value;
            checkBlock(r.text);
            ev.setConstantFolding(false);
            checkBlock(r.text);
            ev.setConstantFolding(true);
        }
    }

    void checkErrors(const std::vector<ErrorRow> &rows)
    {
        for (const ErrorRow &r : rows) {
            SCOPED_TRACE(r.text);
            const Outcome e = eval(r.text);
            EXPECT_EQ(e.error, r.error);
            EXPECT_TRUE(std::isnan(e.value));
            // A null pointer means that the row leaves the error data open; the comparison of the
            // paths below still applies to it.
            if (r.data) {
                EXPECT_EQ(e.data, r.data);
            }
            // The error must not depend on folding: a constant part that fails has to report the
            // same code and data whether it is met while compiling or while evaluating.
            for (bool fold : {true, false}) {
                ev.setConstantFolding(fold);
                const Outcome p = parsed(r.text);
                EXPECT_EQ(p.error, e.error) << "folding " << fold;
                EXPECT_EQ(p.data, e.data) << "folding " << fold;
                EXPECT_TRUE(std::isnan(p.value));
            }
            ev.setConstantFolding(true);
        }
    }
};

TEST_F(ValueRowsTest, Numbers)
{
    // A decimal literal outside the range of a double is no error: 1e400 reads as infinity and
    // 1e-400 as zero, both with error code 0.
    check({
        {"12", 12},
        {"1.5", 1.5},
        {".5", 0.5},
        {"1E-10", 1e-10},
        {"2.5e+3", 2500},
        {"3e2", 300},
        {"1.", 1},
        {"&H1F", 31},
        {"&hff", 255},
        {"&O17", 15},
        {"&B101", 5},
        {"&b0", 0},
        {"1e400", std::numeric_limits<double>::infinity()},
        {"1e-400", 0},
    });
}

// Literals beyond the range of a double: the value decides whether they are too large
// (infinity) or too small (zero), not whether the text has a negative exponent.
TEST_F(ValueRowsTest, OutOfRangeLiteralsFollowTheirValue)
{
    // Long runs of zeros move the value far from what the exponent alone suggests. A 1 followed by
    // 400 zeros and e-1 is 1e399, too large in spite of its negative exponent.
    const std::string zeros330(330, '0');
    const std::string zeros400(400, '0');
    const std::string texts[] = {
        "0." + zeros330 + "1",     // 1e-331
        "1" + zeros400 + "e-1",    // 1e399
        "1" + zeros400,            // 1e400
        "." + zeros400 + "5e+100", // 5e-301: in range once the exponent is applied
        "0." + zeros400 + "1e500", // 1e99
        "1e-99999999999999999999", // an exponent beyond any integer type
        "1e99999999999999999999",
        "0." + zeros400 + "e999", // zero stays zero
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0, inf, inf, 5e-301, 1e99, 0, inf, 0};
    std::vector<ValueRow> rows;
    // The rows keep only pointers into the strings, so texts has to outlive the check.
    for (std::size_t i = 0; i < std::size(texts); ++i)
        rows.push_back({texts[i].c_str(), values[i]});
    check(rows);
}

// Powers group from the right, so 2^3^2 is 2^9 = 512, while minus and division group from the
// left. A leading minus binds more weakly than a power, giving -2^2 = -4, and the factorial binds
// more tightly, giving 2^3! = 2^6 = 64. Integer division cuts towards zero: -7\2 is -3.
TEST_F(ValueRowsTest, OperatorsAndPrecedence)
{
    // The logical operators work on truth values, not bits, so "2 and 3" is 1. "not" stands
    // between comparisons and "and": "not 2 = 3" negates the comparison and gives 1, "not 1 and 0"
    // negates only the 1 and gives 0. Followed by a bracket it takes just the bracket, so not(0)+1
    // is 2. "0 imp 1 eqv 0" gives 1 because the right-hand part, 1 eqv 0, is worked out first.
    check({
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"10-4-3", 3},
        {"48/4/2", 6},
        {"2^3^2", 512},
        {"-2^2", -4},
        {"-x^2", -9},
        {"2^-1", 0.5},
        {"-2^-2", -0.25},
        {"(-2)^2", 4},
        {"(-2)^3", -8},
        {"0^0", 1},
        {"2^0.5", std::sqrt(2.0)},
        {"x^2.5", std::pow(3.0, 2.5)},
        {"2*-3", -6},
        {"+3", 3},
        {"--3", 3},
        {"1--1", 2},
        {"7\\2", 3},
        {"-7\\2", -3},
        {"7 div 2", 3},
        {"7.5 DIV 2", 3},
        {"7 mod 3", 1},
        {"-7 mod 3", -1},
        {"5.5 mod 2", 1.5},
        {"2*7 mod 4", 2},
        {"3!", 6},
        {"0!", 1},
        {"3!!", 720},
        {"2^3!", 64},
        {"-3!", -6},
        {"x!", 6},
        {"1=1", 1},
        {"1<>1", 0},
        {"1<2", 1},
        {"2>1", 1},
        {"2<=2", 1},
        {"3>=4", 0},
        {"1+2<4", 1},
        {"1 and 0", 0},
        {"2 and 3", 1},
        {"0 or 0.5", 1},
        {"1 xor 1", 0},
        {"1 eqv 0", 0},
        {"0 imp 0", 1},
        {"1 imp 0", 0},
        {"not 0", 1},
        {"not 2", 0},
        {"NOT 0", 1},
        {"0 and 0 or 1", 1},
        {"1 or 0 xor 1", 0},
        {"0 imp 1 eqv 0", 1},
        {"not 1 or 1", 1},
        {"not 2 = 3", 1},
        {"not 1 and 0", 0},
        {"1 + not 0", 2},
        {"not(0)+1", 2},
        {"not(x) or 1", 1},
        {"x<0 or x>2", 1},
        {"x>=0 and x<1", 0},
    });
}

// Some names have a meaning worth checking before use: log is the natural logarithm, int rounds
// down (int(-1.5) is -2), frac is the distance from there (frac(-1.25) is 0.75), and round takes
// halves away from zero. An overflowing exp gives infinity without an error.
TEST_F(ValueRowsTest, Functions)
{
    // iif evaluates only the branch it takes, so iif(0, 1/0, 5) gives 5 and no error. With x = 3
    // the nested row passes over both ln(x-1) and 1/(x-1) and ends at sqrt(1) = 1.
    check({
        {"sin(0)", 0},
        {"cos(0)", 1},
        {"tan(1)", std::tan(1.0)},
        {"cot(1)", std::cos(1.0) / std::sin(1.0)},
        {"sec(1)", 1 / std::cos(1.0)},
        {"csc(1)", 1 / std::sin(1.0)},
        {"asin(1)", kPi / 2},
        {"acos(1)", 0},
        {"atan(1)", kPi / 4},
        {"acot(1)", kPi / 4},
        {"acot(0)", kPi / 2},
        {"asec(2)", std::acos(0.5)},
        {"acsc(2)", std::asin(0.5)},
        {"sinh(1)", std::sinh(1.0)},
        {"cosh(1)", std::cosh(1.0)},
        {"tanh(1)", std::tanh(1.0)},
        {"coth(1)", 1 / std::tanh(1.0)},
        {"sech(1)", 1 / std::cosh(1.0)},
        {"csch(1)", 1 / std::sinh(1.0)},
        {"asinh(1)", std::asinh(1.0)},
        {"acosh(2)", std::acosh(2.0)},
        {"atanh(0.5)", std::atanh(0.5)},
        {"acoth(2)", std::atanh(0.5)},
        {"asech(0.5)", std::acosh(2.0)},
        {"acsch(2)", std::asinh(0.5)},
        {"exp(1)", std::exp(1.0)},
        {"exp2(3)", 8},
        {"ln(x)", std::log(3.0)},
        {"log(100)", std::log(100.0)},
        {"log2(8)", 3},
        {"log10(1000)", 3},
        {"sqrt(16)", 4},
        {"abs(-2)", 2},
        {"sgn(-3)", -1},
        {"sgn(0)", 0},
        {"sgn(2)", 1},
        {"int(-1.5)", -2},
        {"frac(-1.25)", 0.75},
        {"ceil(1.2)", 2},
        {"floor(-1.2)", -2},
        {"round(2.5)", 3},
        {"round(-2.5)", -3},
        {"min(3,1,2)", 1},
        {"max(1,5,2)", 5},
        {"min(4,x)", 3},
        {"max(x,-x,2*x,1)", 6},
        {"iif(1,2,3)", 2},
        {"iif(0,2,3)", 3},
        {"iif(x>2, 10, 20)", 10},
        {"iif(x<0, sqrt(-x), sqrt(x))", std::sqrt(3.0)},
        {"iif(0, 1/0, 5)", 5},
        {"iif(1, 5, sqrt(-1))", 5},
        {"iif(x<1, ln(x-1), iif(x<2, 1/(x-1), sqrt(x-2)))", 1},
        {"iif(iif(x, 0, 1), 2, 3)", 3},
        {"2*iif(x, x, 1) + iif(x-3, 1/0, 4)", 10},
        {"not(3)", 0},
        {"fact(5)", 120},
        {"fact(170)", 7.257415615307994e306},
        {"a*x^2+b", 11.5},
        {"sin(x)*exp(-x/5)", std::sin(3.0) * std::exp(-0.6)},
        {"(x^3-2*x)/(x^2+1)", 2.1},
        {"sqrt(abs(x))+cos(2*x)^2", std::sqrt(3.0) + std::pow(std::cos(6.0), 2)},
        {"exp(1000)", std::numeric_limits<double>::infinity()},
    });
}

// The variables were defined in lower case and the functions are known in lower case; each must be
// found in any spelling, including Ö for ö. ß has no separate capital here and stays as it is.
TEST_F(ValueRowsTest, NamesIgnoreCaseForEveryLetter)
{
    check({
        {"X", 3},
        {"HÖHE", 7},
        {"Höhe", 7},
        {"STRAßE", 5},
        {"2*µ", 8},
        {"SIN(0)+Cos(0)", 1},
        {"Sqrt(x^2)", 3},
        {"MAX(1,2)", 2},
        {"IIF(1,2,3)", 2},
        {"x MOD 2", 1},
    });
}

// The first failure in the order of evaluation decides the code. In "1 + sqrt(-x) * (1/0)" the
// root fails first and gives 17, although 1/0 is constant and could be noticed earlier while
// compiling.
TEST_F(ValueRowsTest, ValueErrorsStopTheEvaluation)
{
    const std::vector<ErrorRow> rows = {
        {"1/0", 14, ""},
        {"0/0", 14, ""},
        {"1/(x-3)", 14, ""},
        {"5\\0", 15, ""},
        {"5 div 0", 15, ""},
        {"5 mod 0", 15, ""},
        {"0^-1", 16, ""},
        {"(-8)^(1/3)", 16, ""},
        {"0^(-0.5)", 16, ""},
        {"sqrt(-1)", 17, ""},
        {"log2(0)", 18, ""},
        {"log10(-1)", 19, ""},
        {"ln(0)", 20, ""},
        {"log(-1)", 20, ""},
        {"asin(2)", 21, ""},
        {"acos(-1.5)", 22, ""},
        {"acsc(0.5)", 21, ""},
        {"asec(0.5)", 22, ""},
        {"csc(0)", 24, ""},
        {"cot(0)", 25, ""},
        {"coth(0)", 26, ""},
        {"csch(0)", 27, ""},
        {"acosh(0.5)", 28, ""},
        {"atanh(1)", 29, ""},
        {"acoth(0.5)", 30, ""},
        {"asech(0)", 31, ""},
        {"asech(2)", 31, ""},
        {"acsch(0)", 32, ""},
        {"2.5!", 7, ""},
        {"(-1)!", 7, ""},
        {"171!", 7, ""},
        {"fact(0.5)", 7, ""},
        {"1 + sqrt(-x) * (1/0)", 17, ""},
        {"iif(1/0, 1, 2)", 14, ""},
        {"iif(x, sqrt(-1), 1)", 17, ""},
    };
    checkErrors(rows);
    // checkBlock insists on a valid handle, so each of these texts must compile even where it is
    // wholly constant, as 1/0 is. Value errors appear only on evaluation. A row such as 1/(x-3)
    // then fails at x = 3 and has ordinary values elsewhere in the sweep.
    for (const ErrorRow &r : rows)
        checkBlock(r.text);
}

// The data is the offending piece as the text spells it, capitals included. Reading goes from left
// to right, so "y + foo(1)" complains about y. The name of a function is looked up before its
// arguments are, so "foo(y)" complains about foo and "Foo(sin(1,2))" does not get as far as the
// wrong count for sin.
TEST_F(ValueRowsTest, SyntaxErrorsWithTheirData)
{
    // A piece that cannot continue a number starts the next one: "2e" is the number 2 followed by
    // e, because no digits follow, and "1.5.5" is 1.5 followed by .5. Codes 11 and 12 tell an
    // unknown function name from a known one with the wrong number of arguments.
    checkErrors({
        {"(1+2", 2, nullptr},
        {"1+2)", 2, ")"},
        {"((1)", 2, nullptr},
        {"sin(1", 2, nullptr},
        {"y+1", 3, "y"},
        {"Y1+y2", 3, "Y1"},
        {"ÜBER+1", 3, "ÜBER"},
        {"x+sin", 3, "sin"},
        {"&H1G", 6, "&H1G"},
        {"&H", 6, "&H"},
        {"&O8", 5, "&O8"},
        {"&B102", 4, "&B102"},
        {"\"1\"", 8, nullptr},
        {"1+\"", 8, nullptr},
        {"()", 9, nullptr},
        {"1+", 9, nullptr},
        {"1 2", 9, "2"},
        {"2x", 9, "x"},
        {"2e", 9, "e"},
        {"1.5.5", 9, ".5"},
        {"1 # 2", 9, "#"},
        {"1,5", 9, ","},
        {"mod 3", 9, "mod"},
        {"&X1", 9, nullptr},
        {"1 ** 2", 9, "*"},
        {"\xff", 9, nullptr},
        {"x =< 1", 9, "<"},
        {"foo(1)", 11, "foo"},
        {"Foo(sin(1,2))", 11, "Foo"},
        {"x(1)", 11, "x"},
        {"sin(1,2)", 12, "sin"},
        {"min(1)", 12, "min"},
        {"IIF(1,2)", 12, "IIF"},
        {"sqrt()", 12, "sqrt"},
        {"y + foo(1)", 3, "y"},
        {"foo(y)", 11, "foo"},
    });
}

// Shapes that the compiler turns into combined instructions (a constant times a
// variable on either side of every operator, comparisons that branch, squares
// and cubes of variables, locals of inlined functions), against the same
// formula written in C++, over a sweep of x.
TEST_F(EvaluatorTest, CombinedInstructionsKeepTheirMeaning)
{
    // Both are used in the rows below, which puts arguments of inlined functions next to ordinary
    // variables. lin(m) comes to 1.25*m, written out so that several products share one parameter.
    ev.evDefineFunction("id(m)=m");
    ev.evDefineFunction("lin(m)=3*m-m*2+m/4");
    struct Row {
        const char *text;
        double (*value)(double x);
    } rows[] = {
        {"x^3-2*x", [](double x) { return x * x * x - 2 * x; }},
        {"2*x-x^3", [](double x) { return 2 * x - x * x * x; }},
        {"x*3+x^2", [](double x) { return x * 3 + x * x; }},
        {"(2*x)*(x+1)", [](double x) { return 2 * x * (x + 1); }},
        {"(x+1)*(2*x)", [](double x) { return (x + 1) * (2 * x); }},
        {"(x+1)/(2*x)", [](double x) { return (x + 1) / (2 * x); }},
        {"(2*x)/(x+1)", [](double x) { return 2 * x / (x + 1); }},
        {"(2*x)^(x-x+2)", [](double x) { return 2 * x * (2 * x); }},
        {"(2*x) - (3*x)", [](double x) { return 2 * x - 3 * x; }},
        {"(2*x) + 3*a", [](double x) { return 2 * x + 3 * 1.5; }},
        {"min(2*x, x+1)", [](double x) { return (x + 1) < 2 * x ? x + 1 : 2 * x; }},
        {"max(x+1, 2*x)", [](double x) { return 2 * x > x + 1 ? 2 * x : x + 1; }},
        {"a*x^2+b", [](double x) { return 1.5 * x * x - 2; }},
        {"x*2+1", [](double x) { return x * 2 + 1; }},
        {"-x+x^2*-x", [](double x) { return -x + x * x * -x; }},
        {"1+(-x)", [](double x) { return 1 - x; }},
        {"id(x+1)*2*id(x)+lin(x)", [](double x) { return (x + 1) * 2 * x + (3 * x - x * 2 + x / 4); }},
        {"id(2*x)-id(x^2)", [](double x) { return 2 * x - x * x; }},
        {"iif(x<0.5, 1, 2)", [](double x) { return x < 0.5 ? 1.0 : 2.0; }},
        {"iif(x<=0.5, 1, 2)", [](double x) { return x <= 0.5 ? 1.0 : 2.0; }},
        {"iif(x>0.5, 1, 2)", [](double x) { return x > 0.5 ? 1.0 : 2.0; }},
        {"iif(x>=0.5, 1, 2)", [](double x) { return x >= 0.5 ? 1.0 : 2.0; }},
        {"iif(x=0.5, 1, 2)", [](double x) { return x == 0.5 ? 1.0 : 2.0; }},
        {"iif(x<>0.5, 1, 2)", [](double x) { return x != 0.5 ? 1.0 : 2.0; }},
        {"iif(0.5<x, 1, 2)", [](double x) { return 0.5 < x ? 1.0 : 2.0; }},
        {"iif(0.5>=x, x, -x)", [](double x) { return 0.5 >= x ? x : -x; }},
        {"(x<1) + (x>=1)*2 + (x=2)*4", [](double x) { return (x < 1) + (x >= 1) * 2.0 + (x == 2) * 4.0; }},
        {"iif(x<0, -x, x^2)", [](double x) { return x < 0 ? -x : x * x; }},
        {"ymu*(a*x^2+b-ymi)", [](double x) { return 37.5 * (1.5 * x * x - 2 + 10); }},
        {"x mod 0.75 + x \\ 0.5", [](double x) { return std::fmod(x, 0.75) + std::trunc(x / 0.5); }},
        {"(x+1) mod (2*x+4)", [](double x) { return std::fmod(x + 1, 2 * x + 4); }},
        {"(2*x+4) - (x+1) mod (2*x+5)", [](double x) { return (2 * x + 4) - std::fmod(x + 1, 2 * x + 5); }},
    };
    // Needed by the ymu row and defined before the loop parses it, as an unknown name would make
    // evParse fail.
    ev.evDefineVariable("ymu=37.5");
    ev.evDefineVariable("ymi=-10");
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        for (bool fold : {true, false}) {
            ev.setConstantFolding(fold);
            const Evaluator::Handle h = ev.evParse(r.text);
            ASSERT_GT(h, 0) << ev.evGetError() << " " << ev.evGetErrorData();
            // Steps of 0.25 are exact in binary, so v meets 0, 0.5, 1 and 2 exactly. The rows that
            // test for equality or for the edge of a comparison depend on that.
            for (double v = -2.75; v <= 2.75; v += 0.25) {
                ev.evSetVariable(x, v);
                const double got = ev.evEvaluate(h);
                const double want = r.value(v);
                // C++ gives infinity or NaN where the evaluator reports an error, for example
                // (x+1)/(2*x) at 0. Those points are left to checkBlock, which compares the
                // evaluator with itself.
                if (std::isinf(want) || std::isnan(want))
                    continue;
                EXPECT_TRUE(near(got, want)) << "x = " << v << ": " << got << " expected " << want;
            }
            ev.evReleaseExpr(1);
            checkBlock(r.text);
        }
    }
    ev.setConstantFolding(true);
}

// Empty text and text of blanks alone evaluate to 0 and count as success, which removes both the
// code and the data of an earlier error.
TEST_F(EvaluatorTest, EmptyTextClearsTheError)
{
    EXPECT_TRUE(std::isnan(ev.evEval("1/0")));
    EXPECT_EQ(ev.evGetError(), 14);
    EXPECT_EQ(ev.evEval(""), 0);
    EXPECT_EQ(ev.evGetError(), 0);
    ev.evEval("y");
    EXPECT_EQ(ev.evGetErrorData(), "y");
    EXPECT_EQ(ev.evEval("  "), 0);
    EXPECT_EQ(ev.evGetError(), 0);
    EXPECT_EQ(ev.evGetErrorData(), "");
}

TEST_F(EvaluatorTest, AngleModeIsReadAtEvaluationAndSurvivesReset)
{
    // Compiled before the mode is changed and evaluated after it. Although sin(90) is constant,
    // folding must not settle it here, or the value of the old mode would remain.
    const Evaluator::Handle h = ev.evParse("sin(90)");
    const Evaluator::Handle inv = ev.evParse("asin(1)");
    ev.evSetTrigMode(2);
    EXPECT_EQ(ev.evEvaluate(h), 1);
    EXPECT_EQ(ev.evEvaluate(inv), 90);
    struct Row {
        int mode;
        const char *text;
        double value;
        int error;
    };
    // Mode 1 works in radians, 2 in degrees and 3 in grads. At multiples of a right angle the
    // results have to be exact: sec(90) is an error only if cos(90) comes out as a true zero and
    // not as a tiny remainder.
    const Row rows[] = {
        {2, "sin(180)", 0, 0},
        {2, "cos(90)", 0, 0},
        {2, "cos(-180)", -1, 0},
        {2, "sin(-90)", -1, 0},
        {2, "tan(45)", 1, 0},
        {2, "atan(1)", 45, 0},
        {2, "acot(0)", 90, 0},
        {2, "sin(30)", 0.5, 0},
        {2, "sec(90)", kNaN, 23},
        {2, "sec(270)", kNaN, 23},
        {2, "csc(360)", kNaN, 24},
        {2, "cot(180)", kNaN, 25},
        {2, "sinh(0)", 0, 0},
        {3, "sin(100)", 1, 0},
        {3, "asin(1)", 100, 0},
        {3, "cos(200)", -1, 0},
        {1, "sin(90)", std::sin(90.0), 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        ev.evSetTrigMode(r.mode);
        for (bool fold : {true, false}) {
            ev.setConstantFolding(fold);
            const double v = ev.evEval(r.text);
            EXPECT_EQ(ev.evGetError(), r.error);
            // The first half is false for NaN, so the rows that expect an error are matched by the
            // second half.
            EXPECT_TRUE(std::fabs(v - r.value) < 1e-12 || same(v, r.value)) << v;
        }
    }
    ev.setConstantFolding(true);
    ev.evSetTrigMode(2);
    // The mode must outlive the reset: sin(90) is still 1 afterwards, without setting degrees
    // again.
    ev.evReset(kConfig);
    EXPECT_EQ(ev.evEval("sin(90)"), 1);
    // A definition's value is computed once, in the mode of that moment.
    EXPECT_GT(ev.evDefineVariable("p=2*asin(1)"), 0);
    ev.evSetTrigMode(1);
    // p took the value 2*90 in degrees and keeps 180 although the mode is now radians; only the
    // text of a formula is subject to the current mode, not a stored number.
    EXPECT_EQ(ev.evEval("p"), 180);
    ev.evSetTrigMode(7); // ignored
    EXPECT_NEAR(ev.evEval("asin(1)"), kPi / 2, 1e-15);
}

TEST_F(EvaluatorTest, EveryParseAndDefinitionPushesOneItem)
{
    // Items form a stack, and evReleaseExpr(n) takes the n newest away. Here the valid parse, the
    // failed parse and the failed definition make three, so releasing two leaves first usable: x +
    // 1 = 4.
    const Evaluator::Handle first = ev.evParse("x+1");
    ASSERT_GT(first, 0);
    EXPECT_EQ(ev.evParse("x+"), 0); // a failed parse is an item too
    ev.evDefineFunction("f(m)=zz"); // so is a failed definition
    EXPECT_EQ(ev.evGetError(), 3);
    ev.evReleaseExpr(2);
    EXPECT_EQ(ev.evEvaluate(first), 4);
    ev.evReleaseExpr(1);
    EXPECT_TRUE(std::isnan(ev.evEvaluate(first)));
    EXPECT_NE(ev.evGetError(), 0);
    EXPECT_TRUE(std::isnan(ev.evEvaluate(0)));
    EXPECT_NE(ev.evGetError(), 0);
    // A new expression at the same place gets a different handle.
    const Evaluator::Handle second = ev.evParse("x+2");
    EXPECT_NE(second, first);
    EXPECT_TRUE(std::isnan(ev.evEvaluate(first)));
    EXPECT_EQ(ev.evEvaluate(second), 5);
    // evEval pushes nothing.
    ev.evEval("x*2");
    // Takes away second and not a leftover of evEval, which the next line confirms.
    ev.evReleaseExpr(1);
    EXPECT_TRUE(std::isnan(ev.evEvaluate(second)));
    ev.evReleaseExpr(5); // more than there are: no harm
}

TEST_F(EvaluatorTest, ReleasingLeavesTheErrorAlone)
{
    ev.evParse("q + 1");
    ev.evDefineFunction("g(m)=m");
    ev.evEval("unknownname");
    // Removes the failed parse and the definition of g. Neither this nor the two items being gone
    // may touch the error that evEval left.
    ev.evReleaseExpr(2);
    EXPECT_EQ(ev.evGetError(), 3);
    EXPECT_EQ(ev.evGetErrorData(), "unknownname");
    ev.evSetVariable(x, 1);
    ev.evReleaseVariable(ev.evDefineVariable("tmp"));
    // Raises an error afresh, as the definition of tmp may have changed the state. Changing the
    // mode and releasing from an empty stack must then both leave code 14 in place.
    ev.evEval("1/0");
    ev.evSetTrigMode(2);
    ev.evReleaseExpr(1);
    EXPECT_EQ(ev.evGetError(), 14);
}

// A definition with two parameters stands beside the built-in log with one and does not replace
// it: log(8, 2) is 3 and log(1) is still 0. Code 12 means that the name exists with some other
// number of parameters, and an empty parameter list is a count of its own.
TEST_F(EvaluatorTest, FunctionsAreKeyedByNameAndArity)
{
    ev.evDefineFunction("log(m, n)=ln(m)/ln(n)");
    ASSERT_EQ(ev.evGetError(), 0);
    EXPECT_NEAR(ev.evEval("log(8, 2)"), 3, 1e-15);
    EXPECT_EQ(ev.evEval("log(1)"), 0); // the built-in one still
    ev.evEval("log(1, 2, 3)");
    EXPECT_EQ(ev.evGetError(), 12);
    EXPECT_EQ(ev.evGetErrorData(), "log");
    ev.evDefineFunction("F(u)=u*2");
    EXPECT_EQ(ev.evEval("f(4)"), 8);
    ev.evEval("f(1,2)");
    EXPECT_EQ(ev.evGetError(), 12);
    ev.evDefineFunction("k()=a+1");
    EXPECT_EQ(ev.evEval("k()"), 2.5);
}

// Definitions of the same name and count are stacked, and the newest one alive is used by texts
// compiled from then on. The stack here holds f = 1, the parsed text, f = 2 and sqrt; taking them
// off one by one brings back the built-in sqrt, then the first f, and finally leaves f unknown
// with code 11.
TEST_F(EvaluatorTest, ReleasingADefinitionBringsBackTheOlderOne)
{
    ev.evDefineFunction("f(m)=1");
    const Evaluator::Handle old = ev.evParse("f(0)");
    ev.evDefineFunction("f(m)=2");
    ev.evDefineFunction("sqrt(m)=-m"); // shadows the built-in
    EXPECT_EQ(ev.evEval("f(0)"), 2);
    EXPECT_EQ(ev.evEval("sqrt(4)"), -4);
    EXPECT_EQ(ev.evEvaluate(old), 1); // compiled with the first definition
    ev.evReleaseExpr(1);
    EXPECT_EQ(ev.evEval("sqrt(4)"), 2);
    ev.evReleaseExpr(1);
    EXPECT_EQ(ev.evEval("f(0)"), 1);
    ev.evReleaseExpr(2);
    ev.evEval("f(0)");
    EXPECT_EQ(ev.evGetError(), 11);
    EXPECT_EQ(ev.evGetErrorData(), "f");
}

// The names in a body are looked up when the function is defined, not when it is called. A missing
// variable or function is therefore reported by evDefineFunction itself, and a body that uses its
// own name can only reach an earlier definition: with r(m)=m in place, the second r(5) is 5 + 1 =
// 6.
TEST_F(EvaluatorTest, BodiesBindTheirNamesWhenDefined)
{
    ev.evDefineFunction("g(m)=m+c");
    EXPECT_EQ(ev.evGetError(), 3);
    EXPECT_EQ(ev.evGetErrorData(), "c");
    ev.evDefineFunction("g(m)=h(m)");
    EXPECT_EQ(ev.evGetError(), 11);
    EXPECT_EQ(ev.evGetErrorData(), "h");
    ev.evDefineFunction("r(m)=r(m)+1"); // never itself
    EXPECT_EQ(ev.evGetError(), 11);
    ev.evDefineFunction("r(m)=m");
    ev.evDefineFunction("r(m)=r(m)+1"); // calls the older r
    EXPECT_EQ(ev.evGetError(), 0);
    EXPECT_EQ(ev.evEval("r(5)"), 6);
    // Parameters shadow variables; free variables read their storage.
    ev.evDefineFunction("s(x)=x*a");
    EXPECT_EQ(ev.evEval("s(2)"), 3);
    const Evaluator::Handle h = ev.evParse("s(x)");
    // Defining a again without a value just returns its handle, through which the shared storage
    // is changed. The compiled s(x) sees it: 3 * 10 = 30.
    ev.evSetVariable(ev.evDefineVariable("a"), 10);
    EXPECT_EQ(ev.evEvaluate(h), 30);
    // Two parameters of the same name and a text without an equals sign are both refused as
    // malformed, with code 9.
    ev.evDefineFunction("bad(m, m)=m");
    EXPECT_EQ(ev.evGetError(), 9);
    ev.evDefineFunction("nothing");
    EXPECT_EQ(ev.evGetError(), 9);
}

// With a = 1.5 and b = -2, g(1) is 1.5 - 2 + 1 = 0.5, so f(g(1)) is 1.5 * 0.25 - 2. In h(g(0),
// g(x)) the arguments are -1 and 12.5; the first is smaller, so the result is twice(-1) = -2.
TEST_F(EvaluatorTest, UserFunctionChains)
{
    ev.evDefineFunction("f(x)=a*x^2+b");
    ev.evDefineFunction("g(x)=f(x)+1");
    ev.evDefineFunction("twice(m)=m+m");
    ev.evDefineFunction("h(p, q)=iif(p<q, twice(p), q)");
    ev.evDefineFunction("u(m)=m");
    struct Row {
        const char *text;
        double value;
    } rows[] = {
        {"g(x)", 12.5},
        {"g(2)", 5},
        {"f(g(1))", 1.5 * 0.25 - 2},
        {"twice(x+1)", 8},
        {"h(1, 2)", 2},
        {"h(x, 2)", 2},
        {"h(g(0), g(x))", -2},
        {"u(u(u(x)))+u(1+x)*u(x)", 15},
        {"twice(twice(twice(x)))", 24},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_TRUE(near(ev.evEval(r.text), r.value));
        for (bool fold : {true, false}) {
            ev.setConstantFolding(fold);
            const Evaluator::Handle hh = ev.evParse(r.text);
            EXPECT_TRUE(near(ev.evEvaluate(hh), r.value));
            ev.evReleaseExpr(1);
            checkBlock(r.text);
        }
        ev.setConstantFolding(true);
    }
    // Arguments are evaluated once, before the body.
    ev.evDefineFunction("ignore(m)=1");
    // The body never uses m, yet the failing argument must stop the evaluation, so an unused
    // argument may not be dropped by the compiler.
    EXPECT_TRUE(std::isnan(ev.evEval("ignore(sqrt(-1))")));
    EXPECT_EQ(ev.evGetError(), 17);
}

// Releasing a variable removes its name but not its storage. New texts and new function bodies no
// longer find p, while what was compiled before goes on reading the old value: 2 * 3 = 6.
TEST_F(EvaluatorTest, ReleasedVariableKeepsItsStorageForCompiledTerms)
{
    const Evaluator::Handle p = ev.evDefineVariable("p");
    ev.evSetVariable(p, 2);
    const Evaluator::Handle h = ev.evParse("p*x");
    ev.evDefineFunction("fp(m)=m*p");
    const Evaluator::Handle hf = ev.evParse("fp(1)");
    ev.evReleaseVariable(p);
    ev.evEval("p+1");
    EXPECT_EQ(ev.evGetError(), 3);
    EXPECT_EQ(ev.evGetErrorData(), "p");
    ev.evDefineFunction("fq(m)=P");
    EXPECT_EQ(ev.evGetError(), 3);
    EXPECT_EQ(ev.evEvaluate(h), 6);
    // Defining the name again, in any spelling, has to return the same handle, so that terms
    // compiled earlier and new ones share one storage. After it is set to 5, p*x gives 15 and
    // fp(1) gives 5.
    const Evaluator::Handle again = ev.evDefineVariable("P");
    EXPECT_EQ(again, p);
    ev.evSetVariable(again, 5);
    EXPECT_EQ(ev.evEvaluate(h), 15);
    EXPECT_EQ(ev.evEvaluate(hf), 5);
    EXPECT_EQ(ev.evEval("p"), 5);
    // Defining a live name again returns it and keeps its value unless given one.
    EXPECT_EQ(ev.evDefineVariable("p"), p);
    EXPECT_EQ(ev.evEval("p"), 5);
    EXPECT_EQ(ev.evDefineVariable("p = 8"), p);
    EXPECT_EQ(ev.evEvaluate(h), 24);
    // A failed definition returns 0, whether the name is malformed, the value fails to evaluate or
    // the name is a word of the language.
    EXPECT_EQ(ev.evDefineVariable("2p"), 0);
    EXPECT_EQ(ev.evGetError(), 9);
    EXPECT_EQ(ev.evDefineVariable("q=1/0"), 0);
    EXPECT_EQ(ev.evGetError(), 14);
    EXPECT_EQ(ev.evDefineVariable("and"), 0);
}

// An alias replaces a name, whatever stands behind it: a built-in, a user function of any
// parameter count, or a variable. The count is matched afterwards, so gg(2) and gg(2,3) reach
// different functions, and a wrong count gives code 12 just as it would for the original name.
TEST_F(EvaluatorTest, AliasActsForEveryArity)
{
    ev.evAlias("wenn", "iif");
    ev.evAlias("nicht", "not");
    ev.evAlias("betrag", "abs");
    ev.evDefineFunction("g(m)=m");
    ev.evDefineFunction("g(m,n)=m+n");
    ev.evAlias("gg", "g");
    ev.evAlias("later", "k2"); // resolved when used
    ev.evDefineFunction("k2(m)=m*10");
    ev.evAlias("xx", "x");
    struct Row {
        const char *text;
        double value;
    } rows[] = {
        {"wenn(x<0, sqrt(-x), sqrt(x))", std::sqrt(3.0)},
        {"WENN(1, 2, 3)", 2},
        {"nicht(0)", 1},
        {"betrag(-2)", 2},
        {"gg(2)", 2},
        {"gg(2,3)", 5},
        {"later(x)", 30},
        {"xx+1", 4},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_TRUE(near(ev.evEval(r.text), r.value));
        checkBlock(r.text);
    }
    ev.evEval("gg(1,2,3)");
    EXPECT_EQ(ev.evGetError(), 12);
    ev.evEval("wenn(1,2)");
    EXPECT_EQ(ev.evGetError(), 12);
}

TEST_F(EvaluatorTest, ResetRemovesEverythingButTheAngleMode)
{
    ev.evDefineFunction("f(m)=m");
    const Evaluator::Handle h = ev.evParse("x+1");
    ev.evAlias("wenn", "iif");
    ev.evSetTrigMode(3);
    ev.evReset(kConfig);
    ev.evEval("x");
    EXPECT_EQ(ev.evGetError(), 3);
    ev.evEval("f(1)");
    EXPECT_EQ(ev.evGetError(), 11);
    ev.evEval("wenn(1,2,3)");
    EXPECT_EQ(ev.evGetError(), 11);
    EXPECT_TRUE(std::isnan(ev.evEvaluate(h)));
    ev.evSetVariable(x, 1); // a stale handle is ignored
    // y is the first variable after the reset and may occupy the place x had. The write through
    // the old handle of x must not reach it, so y keeps its starting value 0.
    const Evaluator::Handle y = ev.evDefineVariable("y");
    ev.evSetVariable(x, 4);
    EXPECT_EQ(ev.evEval("y"), 0);
    ev.evSetVariable(y, 2);
    EXPECT_EQ(ev.evEval("sin(y*50)"), 1); // grads
}

TEST_F(EvaluatorTest, BlockEvaluation)
{
    // Chosen so that the values fail in different ways. 0 divides by zero (14), 2 asks for ln(0)
    // (20), and 1 succeeds because the branch with the logarithm is not taken. 3 gives 1/3 +
    // ln(1), and 4 gives 0.25 + ln(2).
    const Evaluator::Handle h = ev.evParse("1/x + iif(x > 1, ln(x - 2), 0)");
    const double xs[] = {1, 0, 3, 2, 4};
    double out[5];
    ev.evEvaluateBlock(h, x, xs, out, 5);
    EXPECT_EQ(out[0], 1);
    EXPECT_TRUE(std::isnan(out[1]));
    EXPECT_NEAR(out[2], 1.0 / 3, 1e-15);
    EXPECT_TRUE(std::isnan(out[3]));
    EXPECT_NEAR(out[4], 0.25 + std::log(2.0), 1e-15);
    EXPECT_EQ(ev.evGetError(), 14); // the first failing value
    EXPECT_EQ(ev.evEval("x"), 4);   // the variable holds the last value
    const double fine[] = {5, 6};
    // A block in which no value fails clears the error of the previous block.
    ev.evEvaluateBlock(h, x, fine, out, 2);
    EXPECT_EQ(ev.evGetError(), 0);
    // The output may be the input itself.
    const Evaluator::Handle twice = ev.evParse("x*2 + x/(x-1)");
    std::vector<double> buffer(300);
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = 0.5 * double(i) - 20;
    // A copy is needed for the comparison, since the block overwrites its own input. The values
    // run from -20 to 129.5 and include 1, where the division fails.
    const std::vector<double> input = buffer;
    ev.evEvaluateBlock(twice, x, buffer.data(), buffer.data(), int(buffer.size()));
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        ev.evSetVariable(x, input[i]);
        const double v = ev.evEvaluate(twice);
        EXPECT_TRUE(same(buffer[i], ev.evGetError() ? kNaN : v)) << input[i];
    }
    // An expression without the variable, and a dead handle.
    const Evaluator::Handle c = ev.evParse("a*2");
    // A formula without x still has to fill every place, here with 1.5 * 2 = 3.
    ev.evEvaluateBlock(c, x, xs, out, 5);
    for (double v : out)
        EXPECT_EQ(v, 3);
    ev.evReleaseExpr(1);
    // A released handle must give NaN in the output and an error, not leave the earlier threes
    // standing.
    ev.evEvaluateBlock(c, x, xs, out, 5);
    EXPECT_NE(ev.evGetError(), 0);
    EXPECT_TRUE(std::isnan(out[0]));
}

TEST_F(EvaluatorTest, LimitsGiveCodeTenInsteadOfCrashing)
{
    // Builds x inside n pairs of brackets. The depth limit in kConfig is 300, so 300 pairs pass
    // and 301 give code 10.
    const auto nested = [](int n) { return std::string(std::size_t(n), '(') + "x" + std::string(std::size_t(n), ')'); };
    EXPECT_EQ(ev.evEval(nested(300)), 3);
    EXPECT_EQ(ev.evGetError(), 0);
    ev.evEval(nested(301));
    EXPECT_EQ(ev.evGetError(), 10);
    // Signs without any bracket count towards the depth too; 400 of them exceed the limit.
    ev.evEval(std::string(400, '-') + "1");
    EXPECT_EQ(ev.evGetError(), 10);
    ev.evEval("2" + std::string(400, '^') + "1");
    EXPECT_NE(ev.evGetError(), 0);
    std::string megabyte(1 << 20, '1');
    ev.evEval(megabyte);
    EXPECT_EQ(ev.evGetError(), 10);
    EXPECT_EQ(ev.evParse(megabyte), 0);
    EXPECT_EQ(ev.evGetError(), 10);

    // With generous limits, deep and long texts are still handled safely.
    ev.evReset("100000000,1000,1000,4000,100000");
    ev.evEval(nested(100000));
    EXPECT_EQ(ev.evGetError(), 10); // depth stays capped at 1000
    std::string chain = "1";
    for (int i = 0; i < 300000; ++i)
        chain += "+1";
    // A chain of additions grows in length but not in depth, so 300000 of them pass: 1 + 300000 =
    // 300001.
    EXPECT_EQ(ev.evEval(chain), 300001);
    std::string wide = "0";
    for (int i = 0; i < 2000; ++i)
        wide += "+(1+(2*(3+4)))*(5-(6/(7+8)))";
    EXPECT_GT(ev.evParse(wide), 0);
}

// Calls are expanded into the body of the caller. As each function calls the previous one twice,
// the size roughly doubles per level, and a few dozen short definitions would need an enormous
// program. The definition that crosses the limit must fail with code 10; the loop stops there,
// which keeps that error readable.
TEST_F(EvaluatorTest, InliningBlowUpHitsTheLimit)
{
    ev.evDefineFunction("f0(m)=m*m+m");
    int failedAt = -1;
    for (int i = 1; i < 40 && failedAt < 0; ++i) {
        const std::string n = std::to_string(i), prev = std::to_string(i - 1);
        ev.evDefineFunction(
            std::string("f").append(n).append("(m)=f").append(prev).append("(m)+f").append(prev).append("(m+1)"));
        if (ev.evGetError())
            failedAt = i;
    }
    EXPECT_GT(failedAt, 5);
    EXPECT_EQ(ev.evGetError(), 10);
    // A branch that a constant condition rules out is not compiled at all.
    ev.evReset(kConfig);
    // Each body doubles its predecessor only in the branch behind the constant 0. With folding
    // that branch vanishes and every function is just m, so all 59 definitions fit and d59(5) is
    // 5.
    ev.evDefineFunction("d0(m)=m+1");
    for (int i = 1; i < 60; ++i) {
        const std::string n = std::to_string(i), prev = std::to_string(i - 1);
        ev.evDefineFunction(std::string("d")
                                .append(n)
                                .append("(m)=iif(0, d")
                                .append(prev)
                                .append("(m)+d")
                                .append(prev)
                                .append("(m), m)"));
        ASSERT_EQ(ev.evGetError(), 0) << i;
    }
    EXPECT_EQ(ev.evEval("d59(5)"), 5);
    ev.setConstantFolding(false); // then every branch is compiled, and the limit holds
    ev.evEval("d59(5)");
    EXPECT_EQ(ev.evGetError(), 10);
}

TEST_F(EvaluatorTest, ConfiguredCountLimits)
{
    // Room for two variables, two functions and three items. The refused third function still
    // takes the third item, so evParse("u") is refused as well until two items have been released;
    // f and g stay defined throughout.
    ev.evReset("35000,2,2,3,300");
    EXPECT_GT(ev.evDefineVariable("u"), 0);
    EXPECT_GT(ev.evDefineVariable("v"), 0);
    EXPECT_EQ(ev.evDefineVariable("w"), 0);
    EXPECT_EQ(ev.evGetError(), 10);
    ev.evDefineFunction("f(m)=m");
    ev.evDefineFunction("g(m)=m");
    ev.evDefineFunction("h(m)=m"); // third function
    EXPECT_EQ(ev.evGetError(), 10);
    EXPECT_EQ(ev.evParse("u"), 0); // fourth item
    EXPECT_EQ(ev.evGetError(), 10);
    ev.evReleaseExpr(2); // the failed parse and the failed definition
    EXPECT_GT(ev.evParse("u"), 0);
    EXPECT_EQ(ev.evEval("g(2)"), 2);
}

// Random texts from the language's alphabet: every path agrees and nothing breaks.
TEST_F(EvaluatorTest, RandomTextsAgreeOnEveryPath)
{
    static const char *const pieces[] = {
        "x",    "a",    "b",    "1",     "0",     "2.5",  "(",      ")",    ",",  "+", "-",    "*",     "/",
        "^",    "!",    "\\",   " mod ", " and ", " or ", " not ",  "<",    ">=", "=", "sin(", "sqrt(", "ln(",
        "iif(", "min(", "max(", "fact(", "&H1F",  "1e3",  "acosh(", "cot(", "y",  "ö", "\"",
    };
    // The seed is fixed, so each run sees the same 3000 texts of 1 to 12 pieces, and a failure can
    // be repeated from the text shown in the trace.
    std::mt19937 rng(12345);
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        const int len = 1 + int(rng() % 12);
        for (int i = 0; i < len; ++i)
            text += pieces[rng() % std::size(pieces)];
        SCOPED_TRACE(text);
        const Outcome e = eval(text);
        const Outcome p = parsed(text);
        ev.setConstantFolding(false);
        const Outcome u = parsed(text);
        ev.setConstantFolding(true);
        EXPECT_EQ(e.error, p.error);
        EXPECT_EQ(e.data, p.data);
        EXPECT_EQ(u.error, p.error);
        EXPECT_TRUE(same(e.value, p.value));
        EXPECT_TRUE(same(u.value, p.value));
        // Codes 0, 7 and those from 14 up come from texts that compile, possibly to fail for some
        // values. The other codes are reported by evParse, which then gives no handle for
        // checkBlock to use.
        if (p.error == 0 || p.error == 7 || p.error >= 14)
            checkBlock(text);
    }
}

// A block with one variable read as a value of its own (a family member's parameter)
// gives what setting that variable gives, changes nothing of the evaluator, and
// several threads may evaluate at once: the variable read directly, through a user
// function, in fused operations, in iif branches, and where values fail.
TEST_F(EvaluatorTest, BlockWithAFixedVariableEqualsSettingIt)
{
    ev.evDefineFunction("g(t)=t*a+sin(a*t)");
    const Evaluator::Handle a = ev.evDefineVariable("a");
    const char *texts[] = {"a*x^2/10+b", "a*x+a", "g(x)-a", "iif(x > a, sqrt(x - a), 1/(x - a))", "ln(a*x)",
                           "a/(x-1)+x*x*a"};
    std::vector<double> xs;
    for (int i = 0; i <= 400; ++i)
        xs.push_back(-4 + 0.02 * i);
    const double values[] = {-2, 0, 0.5, 3};
    for (const char *text : texts) {
        const Evaluator::Handle h = ev.evParse(text);
        ASSERT_GT(h, 0) << text;
        for (double v : values) {
            // The reference result: the variable really set to v and an ordinary block evaluated.
            // wantError is the code of the first value that failed.
            ev.evSetVariable(a, v);
            std::vector<double> want(xs.size());
            ev.evEvaluateBlock(h, x, xs.data(), want.data(), int(xs.size()));
            const int wantError = ev.evGetError();
            // Another value set, an error state left: the fixed evaluation reads neither.
            ev.evSetVariable(a, 1.5);
            ev.evSetVariable(x, 3);
            ev.evEval("1/0");
            const int errorBefore = ev.evGetError();
            std::vector<std::vector<double>> got(4, std::vector<double>(xs.size(), 12345.0));
            int errors[4] = {};
            std::vector<std::thread> threads;
            for (int t = 0; t < 4; ++t)
                threads.emplace_back([&, t] {
                    // Each thread has buffers, an output and an error slot of its own and shares
                    // just the evaluator. The error comes back as the return value, because a
                    // single error state in the evaluator could not serve four threads.
                    Evaluator::BlockBuffers buffers;
                    errors[t] = ev.evEvaluateBlockFixing(h, x, xs.data(), got[std::size_t(t)].data(), int(xs.size()),
                                                         a, v, buffers);
                });
            // The outputs and errors are compared only after all four threads have ended.
            for (std::thread &t : threads)
                t.join();
            for (int t = 0; t < 4; ++t) {
                EXPECT_EQ(errors[t], wantError) << text << " a = " << v;
                for (std::size_t i = 0; i < xs.size(); ++i)
                    ASSERT_TRUE(same(got[std::size_t(t)][i], want[i]))
                        << text << " a = " << v << " x = " << xs[i] << ": " << got[std::size_t(t)][i] << " against "
                        << want[i];
            }
            EXPECT_EQ(ev.evEval("a"), 1.5) << "the variable keeps its value";
            EXPECT_EQ(ev.evEval("x"), 3);
            ev.evEval("1/0");
            EXPECT_EQ(ev.evGetError(), errorBefore);
        }
        ev.evReleaseExpr(1);
    }
    Evaluator::BlockBuffers buffers;
    double out[2] = {1, 1};
    // Handle 0 never belongs to an item. The call returns code 9 and still overwrites the output
    // with NaN, replacing the ones put there before.
    EXPECT_EQ(ev.evEvaluateBlockFixing(0, x, xs.data(), out, 2, a, 1, buffers), 9) << "a handle that is not alive";
    EXPECT_TRUE(std::isnan(out[0]));
}

} // namespace
} // namespace lorimund
