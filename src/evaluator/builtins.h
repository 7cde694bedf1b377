#pragma once

#include <cstdint>
#include <string_view>

namespace lorimund::ev {

// What the angle-dependent functions need at evaluation time.
struct MathContext {
    int angleMode = 1; // 1 rad, 2 deg, 3 grad
};

// A one-argument function: sets err (> 0) on a domain error.
using UnaryFn = double (*)(double x, const MathContext &ctx, int &err);
// A two-argument operator: sets err (> 0) on a domain error.
using BinaryFn = double (*)(double a, double b, int &err);

enum class BinOp : std::uint8_t {
    Add,
    Sub,
    Mul,
    Div,
    IntDiv,
    Mod,
    Pow,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
    Min,
    Max,
};

BinaryFn binaryFunction(BinOp op);
bool isCommutative(BinOp op);

// Repeated squaring; x^n for the small integer exponents that powChecked also
// routes here, so x^3 and x^y with y = 3 agree exactly.
double powInt(double x, int n);
inline constexpr int kPowIntLimit = 64;

// Built-in functions callable by name.
enum class Builtin : std::uint8_t {
    Sin,
    Cos,
    Tan,
    Cot,
    Sec,
    Csc,
    Asin,
    Acos,
    Atan,
    Acot,
    Asec,
    Acsc,
    Sinh,
    Cosh,
    Tanh,
    Coth,
    Sech,
    Csch,
    Asinh,
    Acosh,
    Atanh,
    Acoth,
    Asech,
    Acsch,
    Exp,
    Exp2,
    Ln,
    Log2,
    Log10,
    Sqrt,
    Abs,
    Sgn,
    Int,
    Frac,
    Ceil,
    Floor,
    Round,
    Not,
    Fact,
    Neg,
    Min,
    Max,
    Iif, // handled by the parser and compiler, not through a UnaryFn
    Count
};

struct BuiltinInfo {
    std::string_view name; // lower case
    Builtin id;
    int arity;           // -2: two or more
    UnaryFn fn;          // null for min, max, iif
    bool angleDependent; // follows the angle mode, so never folded
};

// Looks up a folded (lower-case) name; null when there is no such built-in.
const BuiltinInfo *findBuiltin(std::string_view foldedName);
const BuiltinInfo &builtinInfo(Builtin id);

} // namespace lorimund::ev
