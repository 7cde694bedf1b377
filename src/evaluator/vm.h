#pragma once

#include "evaluator/engine.h"

#include <cstddef>
#include <cstdint>

namespace lorimund::ev {

// Block evaluation; the evaluation of one value is Evaluator::evEvaluate.

// Scratch memory of runBlock, sized by the compiler's figures.
std::size_t blockDoubles(const Compiled &c);
std::size_t blockBytes(const Compiled &c);

struct BlockScratch {
    double *doubles;     // blockDoubles(c)
    std::uint8_t *bytes; // blockBytes(c)
    int *errors;         // kBlock
};

// out[i] = the value with *x replaced by values[i], NaN where that fails; a fixed
// variable (if any) is read as fixedValue instead of *fixed. Reads the code and the
// variables only. Returns the index of the first failing value (-1 if none) and its
// code in err.
int runBlock(const Compiled &c, const double *x, const double *values, double *out, int n, const BlockScratch &scratch,
             const MathContext &ctx, int &err, const double *fixed = nullptr, double fixedValue = 0);

} // namespace lorimund::ev
