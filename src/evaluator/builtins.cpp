/*
 * Supplies the numeric functions behind the evaluator's named built-ins and binary operators, and
 * the tables that lead to them. A caller finds a BuiltinInfo by name or id, or a function pointer
 * by operator, and then calls through that pointer. A domain failure writes an everr code into the
 * error argument and returns NaN; success leaves the argument untouched, so it must be zero before
 * the call. The tables are indexed by enum value, which makes their row order part of the
 * contract.
 */
#include "evaluator/builtins.h"

#include "evaluator/evaluator.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace lorimund::ev {

namespace {

// Returned together with an error code. A NaN can also pass through from the input without a code,
// so the code tells a domain error, not the value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

// Degrees and grads: reduce exactly to one turn, so quarter turns give exact
// values (sin 180° = 0, cos 90° = 0) and cot, sec, csc fail where they should.
double turn(int mode)
{
    // The callers come here with mode 2 or 3, so whatever is not 2 counts as grads.
    return mode == 2 ? 360.0 : 400.0;
}

// Maps x into [0, full). fmod keeps the sign of x, so -90 with full = 360 gives -90 and becomes
// 270.
double reduceTurn(double x, double full)
{
    double r = std::fmod(x, full);
    if (r < 0) {
        r += full;
        // A tiny negative remainder such as -1e-20 rounds up to full when full is added. Without
        // this step the result would leave the half-open range and miss the r == 0 tests.
        if (r >= full)
            r = 0;
    }
    return r;
}

// In degrees and grads the quarter turns are answered from the reduced angle, and other angles go
// to std::sin. Exact comparison works because fmod has no rounding error and 90, 180 and 270 (or
// 100, 200 and 300) are exact doubles.
double sinA(double x, const MathContext &c)
{
    if (c.angleMode != 2 && c.angleMode != 3)
        return std::sin(x);
    const double full = turn(c.angleMode), q = full / 4;
    const double r = reduceTurn(x, full);
    if (r == 0 || r == 2 * q)
        return 0.0;
    if (r == q)
        return 1.0;
    if (r == 3 * q)
        return -1.0;
    // Converting after the reduction keeps the rounding of pi from growing with the number of
    // turns in x.
    return std::sin(r * (2 * kPi / full));
}

// Mirrors sinA with the zeros at the odd quarter turns: 450 degrees reduces to 90 and gives
// exactly 0, which is what fSec tests for.
double cosA(double x, const MathContext &c)
{
    if (c.angleMode != 2 && c.angleMode != 3)
        return std::cos(x);
    const double full = turn(c.angleMode), q = full / 4;
    const double r = reduceTurn(x, full);
    if (r == q || r == 3 * q)
        return 0.0;
    if (r == 0)
        return 1.0;
    if (r == 2 * q)
        return -1.0;
    return std::cos(r * (2 * kPi / full));
}

// Radians to the current angle unit, for the inverse functions.
double fromRad(double r, const MathContext &c)
{
    if (c.angleMode == 2)
        return r * (180.0 / kPi);
    if (c.angleMode == 3)
        return r * (200.0 / kPi);
    return r;
}

double fSin(double x, const MathContext &c, int &)
{
    return sinA(x, c);
}
double fCos(double x, const MathContext &c, int &)
{
    return cosA(x, c);
}
double fTan(double x, const MathContext &c, int &)
{
    if (c.angleMode != 2 && c.angleMode != 3)
        return std::tan(x);
    // The quotient reuses the exact quarter-turn values, which std::tan on a converted angle would
    // not give.
    return sinA(x, c) / cosA(x, c);
}
double fCot(double x, const MathContext &c, int &e)
{
    const double s = sinA(x, c);
    // An exact test is enough in degrees and grads, because sinA returns a true 0 at half turns.
    if (s == 0) {
        e = everr::Cot;
        return kNaN;
    }
    return cosA(x, c) / s;
}
double fSec(double x, const MathContext &c, int &e)
{
    const double v = cosA(x, c);
    if (v == 0) {
        e = everr::Sec;
        return kNaN;
    }
    return 1.0 / v;
}
double fCsc(double x, const MathContext &c, int &e)
{
    const double v = sinA(x, c);
    if (v == 0) {
        e = everr::Csc;
        return kNaN;
    }
    return 1.0 / v;
}
double fAsin(double x, const MathContext &c, int &e)
{
    // A NaN fails both comparisons, so it runs on through asin and comes back as NaN with e
    // unchanged. The other range tests written this way behave alike.
    if (x < -1 || x > 1) {
        e = everr::Asin;
        return kNaN;
    }
    return fromRad(std::asin(x), c);
}
double fAcos(double x, const MathContext &c, int &e)
{
    if (x < -1 || x > 1) {
        e = everr::Acos;
        return kNaN;
    }
    return fromRad(std::acos(x), c);
}
double fAtan(double x, const MathContext &c, int &)
{
    return fromRad(std::atan(x), c);
}
// Subtracting from pi/2 gives one continuous branch between 0 and pi, so acot(-1) is 135 degrees.
// Using atan(1/x) instead would jump at x = 0.
double fAcot(double x, const MathContext &c, int &)
{
    return fromRad(kPi / 2 - std::atan(x), c);
}
double fAsec(double x, const MathContext &c, int &e)
{
    // asec(x) is acos(1/x). The range test on t also covers x = 0, where t is infinite, and x =
    // 0.5 gives t = 2 and fails. The error code is the one acos uses.
    const double t = 1.0 / x;
    if (t < -1 || t > 1) {
        e = everr::Acos;
        return kNaN;
    }
    return fromRad(std::acos(t), c);
}
double fAcsc(double x, const MathContext &c, int &e)
{
    // The same scheme as fAsec, through asin and with its error code.
    const double t = 1.0 / x;
    if (t < -1 || t > 1) {
        e = everr::Asin;
        return kNaN;
    }
    return fromRad(std::asin(t), c);
}

double fSinh(double x, const MathContext &, int &)
{
    return std::sinh(x);
}
double fCosh(double x, const MathContext &, int &)
{
    return std::cosh(x);
}
double fTanh(double x, const MathContext &, int &)
{
    return std::tanh(x);
}
double fCoth(double x, const MathContext &, int &e)
{
    if (x == 0) {
        e = everr::Coth;
        return kNaN;
    }
    return 1.0 / std::tanh(x);
}
double fSech(double x, const MathContext &, int &)
{
    return 1.0 / std::cosh(x);
}
double fCsch(double x, const MathContext &, int &e)
{
    if (x == 0) {
        e = everr::Csch;
        return kNaN;
    }
    return 1.0 / std::sinh(x);
}
double fAsinh(double x, const MathContext &, int &)
{
    return std::asinh(x);
}
double fAcosh(double x, const MathContext &, int &e)
{
    if (x < 1) {
        e = everr::Acosh;
        return kNaN;
    }
    return std::acosh(x);
}
double fAtanh(double x, const MathContext &, int &e)
{
    // The end points are excluded as well, since the function is infinite there.
    if (x <= -1 || x >= 1) {
        e = everr::Atanh;
        return kNaN;
    }
    return std::atanh(x);
}
double fAcoth(double x, const MathContext &, int &e)
{
    // Rejecting [-1, 1] first keeps 1/x strictly inside the domain of atanh and rules out a
    // division by zero: x = 2 becomes atanh(0.5).
    if (x >= -1 && x <= 1) {
        e = everr::Acoth;
        return kNaN;
    }
    return std::atanh(1.0 / x);
}
double fAsech(double x, const MathContext &, int &e)
{
    // For x in (0, 1] the reciprocal is at least 1, as acosh needs: x = 0.5 becomes acosh(2).
    if (x <= 0 || x > 1) {
        e = everr::Asech;
        return kNaN;
    }
    return std::acosh(1.0 / x);
}
double fAcsch(double x, const MathContext &, int &e)
{
    if (x == 0) {
        e = everr::Acsch;
        return kNaN;
    }
    return std::asinh(1.0 / x);
}

double fExp(double x, const MathContext &, int &)
{
    return std::exp(x);
}
double fExp2(double x, const MathContext &, int &)
{
    return std::exp2(x);
}
double fLn(double x, const MathContext &, int &e)
{
    if (x <= 0) {
        e = everr::Ln;
        return kNaN;
    }
    return std::log(x);
}
double fLog2(double x, const MathContext &, int &e)
{
    if (x <= 0) {
        e = everr::Log2;
        return kNaN;
    }
    return std::log2(x);
}
double fLog10(double x, const MathContext &, int &e)
{
    if (x <= 0) {
        e = everr::Log10;
        return kNaN;
    }
    return std::log10(x);
}
double fSqrt(double x, const MathContext &, int &e)
{
    if (x < 0) {
        e = everr::Sqrt;
        return kNaN;
    }
    return std::sqrt(x);
}
double fAbs(double x, const MathContext &, int &)
{
    return std::fabs(x);
}
double fSgn(double x, const MathContext &, int &)
{
    if (x > 0)
        return 1.0;
    if (x < 0)
        return -1.0;
    // Reached for zero and NaN. Negative zero becomes plain 0, and NaN is passed on.
    return x == 0 ? 0.0 : x;
}
// Serves both "int" and "floor" in the table, so int(-1.25) is -2 and not -1.
double fFloor(double x, const MathContext &, int &)
{
    return std::floor(x);
}
double fFrac(double x, const MathContext &, int &)
{
    // The result is not negative for finite x: frac(-1.25) = -1.25 - (-2) = 0.75.
    return x - std::floor(x);
}
double fCeil(double x, const MathContext &, int &)
{
    return std::ceil(x);
}
double fRound(double x, const MathContext &, int &)
{
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::round(x);
}
double fNot(double x, const MathContext &, int &)
{
    // Truth means "not equal to zero", so a NaN counts as true and gives 0 here.
    return x == 0 ? 1.0 : 0.0;
}
double fNeg(double x, const MathContext &, int &)
{
    return -x;
}

// 170! is the largest factorial that is finite in a double; 171! overflows.
constexpr int kMaxFactorial = 170;

std::array<double, kMaxFactorial + 1> makeFactorials()
{
    std::array<double, kMaxFactorial + 1> t{};
    t[0] = 1.0;
    for (int i = 1; i <= kMaxFactorial; ++i)
        t[std::size_t(i)] = t[std::size_t(i - 1)] * i;
    return t;
}

double fFact(double x, const MathContext &, int &e)
{
    // Built once, on the first call, and read-only afterwards.
    static const std::array<double, kMaxFactorial + 1> table = makeFactorials();
    // The negated range test also rejects NaN, and it has to hold before x is used as an index. A
    // fraction such as 3.5 fails the floor comparison.
    if (!(x >= 0 && x <= kMaxFactorial) || x != std::floor(x)) {
        e = everr::Factorial;
        return kNaN;
    }
    return table[std::size_t(x)];
}

// Binary operators.
double bAdd(double a, double b, int &)
{
    return a + b;
}
double bSub(double a, double b, int &)
{
    return a - b;
}
double bMul(double a, double b, int &)
{
    return a * b;
}
double bDiv(double a, double b, int &e)
{
    if (b == 0) {
        e = everr::DivByZero;
        return kNaN;
    }
    return a / b;
}
double bIntDiv(double a, double b, int &e)
{
    if (b == 0) {
        e = everr::IntDivByZero;
        return kNaN;
    }
    // Truncates toward zero, unlike the built-in int: -7 and 2 give -3.
    return std::trunc(a / b);
}
double bMod(double a, double b, int &e)
{
    if (b == 0) {
        e = everr::IntDivByZero;
        return kNaN;
    }
    // The remainder takes the sign of a and so matches bIntDiv: -7 mod 2 is -1, and 2 * -3 + -1 =
    // -7.
    return std::fmod(a, b);
}
double bPow(double a, double b, int &e)
{
    // Whole exponents from -64 to 64 use powInt, which handles negative bases too. The bound also
    // makes the cast to int exact.
    if (b == std::trunc(b) && std::fabs(b) <= kPowIntLimit) {
        if (a == 0 && b < 0) {
            e = everr::Power;
            return kNaN;
        }
        return powInt(a, int(b));
    }
    // Reached for fractional or large exponents. A negative base with a fractional exponent has no
    // real result here, so (-8)^(1/3) is an error, while (-2)^65 goes on to std::pow.
    if ((a == 0 && b < 0) || (a < 0 && b != std::floor(b))) {
        e = everr::Power;
        return kNaN;
    }
    return std::pow(a, b);
}
double truth(bool v)
{
    return v ? 1.0 : 0.0;
}
double bEq(double a, double b, int &)
{
    return truth(a == b);
}
double bNe(double a, double b, int &)
{
    return truth(a != b);
}
double bLt(double a, double b, int &)
{
    return truth(a < b);
}
double bGt(double a, double b, int &)
{
    return truth(a > b);
}
double bLe(double a, double b, int &)
{
    return truth(a <= b);
}
double bGe(double a, double b, int &)
{
    return truth(a >= b);
}
double bAnd(double a, double b, int &)
{
    return truth(a != 0 && b != 0);
}
double bOr(double a, double b, int &)
{
    return truth(a != 0 || b != 0);
}
double bXor(double a, double b, int &)
{
    return truth((a != 0) != (b != 0));
}
double bEqv(double a, double b, int &)
{
    return truth((a != 0) == (b != 0));
}
double bImp(double a, double b, int &)
{
    // Implication: false only for a true a with a false b.
    return truth(a == 0 || b != 0);
}
double bMin(double a, double b, int &)
{
    // A comparison with NaN is false, so the first operand is returned whenever either one is NaN.
    // bMax does the same.
    return b < a ? b : a;
}
double bMax(double a, double b, int &)
{
    return b > a ? b : a;
}

// Indexed by the value of BinOp, so the order has to follow that enum. A swapped pair would still
// compile and run the wrong operator.
constexpr BinaryFn kBinary[] = {
    bAdd, bSub, bMul, bDiv, bIntDiv, bMod, bPow, bEq, bNe, bLt, bGt, bLe, bGe, bAnd, bOr, bXor, bEqv, bImp, bMin, bMax,
};

// Same order as Builtin.
constexpr BuiltinInfo kBuiltins[] = {
    {"sin", Builtin::Sin, 1, fSin, true},        {"cos", Builtin::Cos, 1, fCos, true},
    {"tan", Builtin::Tan, 1, fTan, true},        {"cot", Builtin::Cot, 1, fCot, true},
    {"sec", Builtin::Sec, 1, fSec, true},        {"csc", Builtin::Csc, 1, fCsc, true},
    {"asin", Builtin::Asin, 1, fAsin, true},     {"acos", Builtin::Acos, 1, fAcos, true},
    {"atan", Builtin::Atan, 1, fAtan, true},     {"acot", Builtin::Acot, 1, fAcot, true},
    {"asec", Builtin::Asec, 1, fAsec, true},     {"acsc", Builtin::Acsc, 1, fAcsc, true},
    {"sinh", Builtin::Sinh, 1, fSinh, false},    {"cosh", Builtin::Cosh, 1, fCosh, false},
    {"tanh", Builtin::Tanh, 1, fTanh, false},    {"coth", Builtin::Coth, 1, fCoth, false},
    {"sech", Builtin::Sech, 1, fSech, false},    {"csch", Builtin::Csch, 1, fCsch, false},
    {"asinh", Builtin::Asinh, 1, fAsinh, false}, {"acosh", Builtin::Acosh, 1, fAcosh, false},
    {"atanh", Builtin::Atanh, 1, fAtanh, false}, {"acoth", Builtin::Acoth, 1, fAcoth, false},
    {"asech", Builtin::Asech, 1, fAsech, false}, {"acsch", Builtin::Acsch, 1, fAcsch, false},
    {"exp", Builtin::Exp, 1, fExp, false},       {"exp2", Builtin::Exp2, 1, fExp2, false},
    {"ln", Builtin::Ln, 1, fLn, false},          {"log2", Builtin::Log2, 1, fLog2, false},
    {"log10", Builtin::Log10, 1, fLog10, false}, {"sqrt", Builtin::Sqrt, 1, fSqrt, false},
    {"abs", Builtin::Abs, 1, fAbs, false},       {"sgn", Builtin::Sgn, 1, fSgn, false},
    {"int", Builtin::Int, 1, fFloor, false},     {"frac", Builtin::Frac, 1, fFrac, false},
    {"ceil", Builtin::Ceil, 1, fCeil, false},    {"floor", Builtin::Floor, 1, fFloor, false},
    {"round", Builtin::Round, 1, fRound, false}, {"not", Builtin::Not, 1, fNot, false},
    {"fact", Builtin::Fact, 1, fFact, false},    {"", Builtin::Neg, 1, fNeg, false},
    {"min", Builtin::Min, -2, nullptr, false},   {"max", Builtin::Max, -2, nullptr, false},
    {"iif", Builtin::Iif, 3, nullptr, false},
};
// Catches a missing or surplus row, but not two rows in the wrong order.
static_assert(std::size(kBuiltins) == std::size_t(Builtin::Count));

// A second name for ln. It stays outside kBuiltins because that table has one row per id.
constexpr BuiltinInfo kLog{"log", Builtin::Ln, 1, fLn, false};

} // namespace

// Walks the bits of n from the lowest. For n = 5 (binary 101), r takes x, base becomes x^2 and
// then x^4, and r ends as x^5. A zero n gives 1 for any x, and a negative n takes the reciprocal
// at the end, so 2^-3 is 1/8.
double powInt(double x, int n)
{
    unsigned e = n < 0 ? unsigned(-n) : unsigned(n);
    double r = 1.0, base = x;
    while (e) {
        if (e & 1u)
            r *= base;
        e >>= 1;
        // Skips the squaring after the last bit, whose result would go unused.
        if (e)
            base *= base;
    }
    return n < 0 ? 1.0 / r : r;
}

BinaryFn binaryFunction(BinOp op)
{
    return kBinary[std::size_t(op)];
}

bool isCommutative(BinOp op)
{
    switch (op) {
    case BinOp::Add:
    case BinOp::Mul:
    case BinOp::Eq:
    case BinOp::Ne:
    case BinOp::And:
    case BinOp::Or:
    case BinOp::Xor:
    case BinOp::Eqv:
        return true;
    // Min and Max land here too; with a NaN operand their result depends on the operand order.
    default:
        return false;
    }
}

// The result points into constant tables that live as long as the program, so the caller can keep
// it and must not free it.
const BuiltinInfo *findBuiltin(std::string_view name)
{
    if (name == "log")
        return &kLog;
    if (name.empty())
        return nullptr;
    for (const BuiltinInfo &b : kBuiltins)
        if (b.name == name)
            return &b;
    return nullptr;
}

// Indexes without a check, so id has to be below Builtin::Count.
const BuiltinInfo &builtinInfo(Builtin id)
{
    return kBuiltins[std::size_t(id)];
}

} // namespace lorimund::ev
