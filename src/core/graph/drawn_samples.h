#pragma once

#include "core/model/plot_model.h"

#include <array>
#include <vector>

namespace lorimund {

// A function row's samples as a drawing pass took them, in world units: the row itself
// and then each family member in the order drawn, with the family parameter's value it
// was drawn with (NaN without a family parameter).
struct DrawnSamples {
    struct Member {
        double familyValue = 0;
        std::vector<double> x, y;
    };
    std::vector<Member> members;
};
using DrawnRows = std::array<DrawnSamples, kRowCount>;

} // namespace lorimund
