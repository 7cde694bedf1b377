#pragma once

// Internal structures of the formula engine shared by parser, compiler and VM.

#include "evaluator/builtins.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lorimund::ev {

struct FunctionDef;

// The parser's output: postfix tokens with every name already bound.
enum class IrKind : std::uint8_t {
    Const,   // k
    Var,     // p: a variable's storage
    Param,   // n: argument n of the function being defined
    Unary,   // fn (op: the Builtin id)
    Binary,  // op: BinOp
    Call,    // def, n arguments
    IfThen,  // after the condition of iif
    IfElse,  // after its second argument
    IfEnd,   // after its third argument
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

// Compiled form: an accumulator machine with a value stack.
enum class Op : std::uint8_t {
    LoadK, LoadV, Push, Pop, StoreLocal,
    AddS, AddK, AddV,
    SubS, SubK, SubV, SubRK, SubRV,
    MulS, MulK, MulV,
    DivS, DivK, DivV, DivRK, DivRV,
    BinS, BinK, BinV, BinRK, BinRV, // generic operator through bin
    Neg, PowI, Sqrt, Abs, Call1,   // Call1 through un
    If, Else, EndIf,               // n: jump target (see compiler)
    Ret,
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
    };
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
