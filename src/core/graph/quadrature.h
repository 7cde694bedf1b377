#pragma once

#include <functional>
#include <vector>

namespace lorimund {

// Values of a function at n points: out[i] = f(x[i]), NaN where it is undefined.
using BlockFunction = std::function<void(const double *x, double *out, int n)>;

struct QuadraturePiece {
    double a = 0;
    double b = 0;
    double value = 0; // integral of f over a..b
};

// Adaptive Gauss-Kronrod (7/15 points) over a..b, a < b: pieces in ascending order
// whose values add up to the integral within absTol, or within about 1e-13 of the
// integral of |f| where that is larger. Empty when f is not finite at a node, a piece
// would have to be split below the resolution of double, or more than
// maxEvaluations values would be needed.
std::vector<QuadraturePiece> integratePieces(const BlockFunction &f, double a, double b, double absTol,
                                             int maxEvaluations);

} // namespace lorimund
