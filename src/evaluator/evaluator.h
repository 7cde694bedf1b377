#pragma once

#include <cstdint>
#include <memory>
#include <vector>
#include <string>
#include <string_view>

namespace lorimund {

// Error codes of the evaluator (0 = none). Syntax errors make evParse return 0;
// value errors stop an evaluation, which then returns NaN.
namespace everr {
inline constexpr int None = 0;
inline constexpr int Brackets = 2;         // unbalanced ( )
inline constexpr int UnknownVariable = 3;  // data: the name as written
inline constexpr int BadBinary = 4;        // &B literal with a digit outside 0..1
inline constexpr int BadOctal = 5;         // &O literal with a digit outside 0..7
inline constexpr int BadHex = 6;           // &H literal with a digit outside 0..F
inline constexpr int Factorial = 7;        // n! of a non-integer, a negative or n > 170
inline constexpr int Quote = 8;            // a double quote in the text
inline constexpr int BadTerm = 9;          // any other malformed text (data: the offending token)
inline constexpr int Limit = 10;           // a limit of the configuration exceeded
inline constexpr int UnknownFunction = 11; // data: the name as written
inline constexpr int ArgCount = 12;        // data: the function's name as written
inline constexpr int DivByZero = 14;
inline constexpr int IntDivByZero = 15; // \, div or mod by 0
inline constexpr int Power = 16;        // 0^negative, negative^non-integer
inline constexpr int Sqrt = 17;
inline constexpr int Log2 = 18;
inline constexpr int Log10 = 19;
inline constexpr int Ln = 20;
inline constexpr int Asin = 21;
inline constexpr int Acos = 22;
inline constexpr int Sec = 23;
inline constexpr int Csc = 24;
inline constexpr int Cot = 25;
inline constexpr int Coth = 26;
inline constexpr int Csch = 27;
inline constexpr int Acosh = 28;
inline constexpr int Atanh = 29;
inline constexpr int Acoth = 30;
inline constexpr int Asech = 31;
inline constexpr int Acsch = 32;

// Whether a code is one of malformed text, for which evParse returns 0 (1..6, 8..13);
// the others are errors of a value.
constexpr bool isSyntaxError(int code)
{
    return (code >= 1 && code <= 6) || (code >= 8 && code <= 13);
}
} // namespace everr

// The formula engine. One object is one world of variables, user functions,
// aliases and parsed expressions. Texts are UTF-8. It never throws and never
// crashes: every failure is an error code plus data (evGetError, evGetErrorData).
//
// Language: numbers 12, 1.5, .5, 1E-10, &H1F, &O17, &B101; names are a letter or
// "_" followed by letters, digits and "_" (letters: ASCII, the Latin-1 letters
// such as umlauts and ß, basic Greek), matched without regard to case.
// Operators, loosest first: imp, eqv, xor, or, and, not, = <> < > <= >=, + -,
// * / \ mod div, unary + -, ^ (right-associative), postfix !.
// a \ b and a div b are trunc(a / b); a mod b is fmod(a, b); int(x) = floor(x),
// frac(x) = x - floor(x). Comparisons and logical operators give 1 or 0.
// Trigonometric functions follow the angle mode at the time of evaluation.
// iif(c, a, b) evaluates only the branch it takes; "not(" calls the function not.
// Arguments of user functions are evaluated once, before the body.
//
// Configuration text of evReset, "L1,L2,L3,L4,L5" (the program passes
// "35000,1000,1000,4000,300", which are also the defaults); a missing or
// non-positive field keeps its default:
//   L1  longest accepted text in bytes, and most instructions in one compiled
//       expression or function body (user functions are inlined)
//   L2  most variables (released ones included, their storage stays until evReset)
//   L3  most user function definitions alive at once
//   L4  most items (parsed expressions and function definitions) alive at once;
//       at most 4095. Parses and definitions beyond it fail with code 10 but
//       still count as items, so evReleaseExpr keeps its meaning.
//   L5  deepest nesting of brackets, calls, prefix operators and exponents in one
//       text; at most 1000 (keeps the parser's stack use small)
// Exceeding one gives code 10.
class Evaluator {
public:
    using Handle = std::int32_t;

    Evaluator();
    ~Evaluator();
    Evaluator(const Evaluator &) = delete;
    Evaluator &operator=(const Evaluator &) = delete;

    // Removes variables, functions, aliases and expressions; keeps the angle mode.
    void evReset(std::string_view config);

    // "a" (value 0) or "pi=2*asin(1)" (value computed now). A name that exists
    // returns the existing variable; 0 on failure.
    Handle evDefineVariable(std::string_view nameOrDefinition);
    void evSetVariable(Handle variable, double value);
    // The name becomes unknown to later parses; compiled expressions keep reading
    // its storage, and defining the name again revives that storage and handle.
    void evReleaseVariable(Handle variable);

    // "log(m, n)=ln(m)/ln(n)". Keyed by name and number of arguments; pushes one
    // item whether it succeeds or not.
    void evDefineFunction(std::string_view definition);
    // newName acts as existingName for variables and for functions of every arity.
    void evAlias(std::string_view newName, std::string_view existingName);

    // Pushes one item whether it succeeds or not; > 0, or 0 on a syntax error.
    Handle evParse(std::string_view expression);
    // NaN and an error code when the evaluation fails, or code 9 when the handle
    // is not alive (0, released, or from before evReset).
    double evEvaluate(Handle expression);
    // Parse and evaluate, keeps nothing. "" (or blanks) clears code and data, gives 0.
    // Each parse, definition and evaluation sets the error state anew (0 on
    // success); releasing, setting variables and the angle mode leave it alone.
    double evEval(std::string_view expression);
    // Removes the count newest items, newest first. Leaves the error state alone.
    void evReleaseExpr(int count);

    void evSetTrigMode(int mode); // 1 rad, 2 deg, 3 grad; other values are ignored
    int evGetError() const;
    std::string evGetErrorData() const;
    // The longest text (bytes) that evParse, evEval and evDefineFunction accept; a
    // longer one fails with code 10 before it is read.
    int maxTextLength() const;

    // out[i] is what evEvaluate would return with the variable set to values[i],
    // or NaN where evEvaluate would report an error. out may be values itself.
    // Afterwards the variable holds values[n - 1], and the error code is that of
    // the first failing value (0 if none fails).
    void evEvaluateBlock(Handle expression, Handle variable, const double *values, double *out, int n);

    // What one thread needs for evEvaluateBlockFixing.
    struct BlockBuffers {
        std::vector<double> doubles;
        std::vector<std::uint8_t> bytes;
        std::vector<int> errors;
    };
    // As evEvaluateBlock, with the variable fixed read as fixedValue instead of its
    // value, and changing nothing: neither the variable nor the error state. Several
    // threads may call it at once, each with buffers of its own, while no thread
    // changes the evaluator. Returns the code of the first failing value (0 if none;
    // 9 for a handle that is not alive).
    int evEvaluateBlockFixing(Handle expression, Handle variable, const double *values, double *out, int n,
                              Handle fixed, double fixedValue, BlockBuffers &buffers) const;

    // Constant folding of compiled expressions (on by default). Results never
    // depend on it; the switch exists so that tests can compare both paths.
    void setConstantFolding(bool on);
    bool constantFolding() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    // evSetVariable runs once per sample, so it is inline: the storage of each
    // variable by the low 12 bits of its handle, valid for this generation.
    double *const *slots_;
    std::uint32_t slotGeneration_ = 0;
};

inline void Evaluator::evSetVariable(Handle variable, double value)
{
    if ((std::uint32_t(variable) >> 12) == slotGeneration_) {
        if (double *p = slots_[std::uint32_t(variable) & 0xFFFu])
            *p = value;
    }
}

} // namespace lorimund
