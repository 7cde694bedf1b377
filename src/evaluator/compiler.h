#pragma once

#include "evaluator/engine.h"

#include <vector>

namespace lorimund::ev {

struct CompileOptions {
    bool fold = true;
    int maxInstructions = 35000;
    int maxInlineDepth = 1000;
};

// Turns parser output into the compact form. paramCount > 0 compiles a function
// body with its arguments in locals (used to check a definition). Returns 0 or
// an error code (10 when a limit is exceeded).
int compile(const std::vector<IrToken> &ir, int paramCount, const CompileOptions &options, Compiled &out);

} // namespace lorimund::ev
