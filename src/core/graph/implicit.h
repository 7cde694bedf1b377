#pragma once

#include <array>
#include <functional>
#include <vector>

namespace lorimund {

// The points where F(x, y) = 0 on a grid of cells, joined into polylines (marching
// squares). Node (i, j) lies at (x0 + i dx, y0 + j dy), i = 0..nx, j = 0..ny.
struct ImplicitGrid {
    int nx = 0, ny = 0;
    double x0 = 0, y0 = 0, dx = 1, dy = 1;
};

using ImplicitPoint = std::array<double, 2>;
using ImplicitPolyline = std::vector<ImplicitPoint>;

// values holds F at the nodes, row after row ((nx + 1) * (ny + 1), index j (nx + 1) + i);
// f evaluates F at one place (NaN where it has no value). A crossing on a cell edge is
// found by bracketing between the edge's nodes; an edge whose sign change is a pole or a
// jump of F, and a cell with a node without a value, add no line. The ambiguous cells
// (signs alternating round the cell) are decided by F at the cell's centre.
std::vector<ImplicitPolyline> traceImplicit(const ImplicitGrid &grid, const std::vector<double> &values,
                                            const std::function<double(double x, double y)> &f);

} // namespace lorimund
