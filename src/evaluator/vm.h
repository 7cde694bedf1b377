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

// out[i] = the value with *x replaced by values[i], NaN where that fails.
// Returns the index of the first failing value (-1 if none) and its code in err.
int runBlock(const Compiled &c, const double *x, const double *values, double *out, int n, const BlockScratch &scratch,
             const MathContext &ctx, int &err);

} // namespace lorimund::ev
