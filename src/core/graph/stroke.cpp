#include "core/graph/stroke.h"

#include "core/graph/scale.h"

#include <cmath>

namespace lorimund {

Stroke::Stroke(Canvas &dc, const StrokeFrame &frame, int pointStyle, std::uint32_t colour)
    : dc_(dc), frame_(frame), pointStyle_(pointStyle), colour_(colour)
{
    reset();
}

void Stroke::reset(Rule rule, double lastOutY)
{
    rule_ = rule;
    penUp_ = true;
    newStroke_ = true;
    y_ = Axis{lastOutY, std::nan(""), std::nan("")};
    x_ = Axis{0, std::nan(""), std::nan("")};
}

void Stroke::gap()
{
    penUp_ = true;
    newStroke_ = true;
    x_.prev = x_.prev2 = y_.prev = y_.prev2 = std::nan("");
}

void Stroke::drawpoint(double x, double y)
{
    const double r = pointStyle_;
    dc_.fillEllipse(toPixel(x - r), toPixel(y - r), toPixel(x + r), toPixel(y + r), colour_);
}

} // namespace lorimund
