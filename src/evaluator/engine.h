#pragma once

// Internal structures of the formula engine shared by parser, compiler and VM.
//
// A text goes through three stages. The parser (parser.cpp) reads it with
// bounded recursion and emits postfix tokens with every name bound: variables
// to their storage, calls to the user function definition of that moment. The
// compiler (compiler.cpp) turns the tokens into code for an accumulator machine,
// folding constants, inlining user functions and fusing common instruction pairs.
// Evaluator::evEvaluate runs that code once (threaded code); runBlock (vm.cpp)
// runs it over kBlock values at a time, with per-value error states and masks
// for the branches of iif.

#include "evaluator/builtins.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lorimund::ev {

struct FunctionDef;

// The parser's output: postfix tokens with every name already bound.
enum class IrKind : std::uint8_t {
    Const,  // k
    Var,    // p: a variable's storage
    Param,  // n: argument n of the function being defined
    Unary,  // fn (op: the Builtin id)
    Binary, // op: BinOp
    Call,   // def, n arguments
    IfThen, // after the condition of iif
    IfElse, // after its second argument
    IfEnd,  // after its third argument
};

struct IrToken {
    IrKind kind;
    std::uint8_t op = 0;
    std::int32_t n = 0;
    double k = 0;
    const double *p = nullptr;
    UnaryFn fn = nullptr;
    const FunctionDef *def = nullptr;
};

struct FunctionDef {
    std::string key; // folded name
    int arity = 0;
    std::vector<IrToken> body;
    // Functions the body calls; keeps them alive while this one is.
    std::vector<std::shared_ptr<const FunctionDef>> uses;
};

// Compiled form: an accumulator machine with a value stack. Suffixes: S the
// left operand comes from the stack, K a constant, V a variable (p), R the
// operands are reversed (constant or variable on the left).
#define LORIMUND_EV_OPS(X)                                                                                             \
    X(LoadK)                                                                                                           \
    X(LoadV) X(Push) X(Pop) X(StoreLocal) X(PushLoadK) X(PushLoadV) X(SqrV) X(PushSqrV) X(MulVAddV) X(MulKAddK)        \
        X(AddS) X(AddK) X(AddV) X(SubS) X(SubK) X(SubV) X(SubRK) X(SubRV) X(MulS) X(MulK) X(MulV) X(DivS) X(DivK)      \
            X(DivV) X(DivRK) X(DivRV) X(DivSR) X(AddMulKV) X(SubMulKV) X(RSubMulKV) /* acc +- k * *p, k * *p - acc */  \
        X(LtK) X(LeK) X(GtK) X(GeK) X(EqK) X(NeK) X(BinS) X(BinK) X(BinV) X(BinRK) X(BinRV)                            \
            X(BinSR)                                                           /* any operator through bin */          \
        X(Neg) X(NegV) X(Sqr) X(Cube) X(CubeV) X(PowI) X(Sqrt) X(Abs) X(Call1) /* Call1 through un */                  \
        X(If) X(Else) X(EndIf)                                                 /* n: jump target (see compiler) */     \
        X(IfLtK) X(IfLeK) X(IfGtK) X(IfGeK) X(IfEqK) X(IfNeK)                  /* If on acc compared with k */         \
        X(Ret)

enum class Op : std::uint8_t {
#define LORIMUND_EV_OP_ENUM(name) name,
    LORIMUND_EV_OPS(LORIMUND_EV_OP_ENUM)
#undef LORIMUND_EV_OP_ENUM
};

struct Instr {
    Op op;
    std::int16_t local = -1; // >= 0: the operand p is this expression's local slot
    std::int32_t n = 0;      // PowI exponent, jump target
    union {
        double k;
        const double *p;
    };
    union {
        BinaryFn bin;
        UnaryFn un;
        const double *p2; // MulVAddV: the added variable
        double k2;        // MulKAddK: the added constant; AddMulKV and kin: the factor
    };
    const void *handler = nullptr; // threaded code: where the scalar machine runs op
    Instr() : k(0), bin(nullptr) {}
};

struct Compiled {
    std::vector<Instr> code;
    std::vector<double> locals; // argument values of inlined user functions
    int maxStack = 0;
    int maxIfDepth = 0;
};

// Block evaluation handles this many values per pass over the code.
inline constexpr int kBlock = 128;

} // namespace lorimund::ev
