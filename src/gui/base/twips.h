#pragma once

#include <algorithm>
#include <cmath>

namespace lorimund {

// Twips to whole pixels, halves to the even neighbour; a length that is no finite
// number gives 0, and far-off ones stay within what a widget can take.
inline int pixelsOf(double twips, int twipsPerPixel)
{
    const double px = twips / std::max(1, twipsPerPixel);
    if (!std::isfinite(px))
        return 0;
    return int(std::nearbyint(std::clamp(px, -1e6, 1e6)));
}

} // namespace lorimund
