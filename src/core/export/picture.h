#pragma once

#include "core/export/export_options.h"
#include "core/graph/canvas.h"

#include <QString>

#include <array>
#include <vector>

namespace lorimund {

class graphform;
class PlotModel;

// One line of the legend: a visible row's name and term ("f(x) = a*x^2"), a family with
// the range of its parameter ("…, a = -2 … 2"), a curve with both parts.
struct LegendEntry {
    QString text;
    std::uint32_t colour = 0;
    int width = 1;
    int pointStyle = 0; // 0 a line, else the radius of the row's points
    int colourSlot = 0;
};
std::vector<LegendEntry> legendEntries(const PlotModel &model);

// The pen a graph of a colour slot gets in a black-and-white picture: told apart by
// line type, and from the sixth slot on by width.
PenParams monochromePen(int colourSlot, int width);
inline constexpr std::uint32_t kMonochromeGrid = 0xDCDCDC;

// A canvas that passes every call on to another one; the filters below change a few.
// It keeps no snapshot of its own.
class ForwardingCanvas : public Canvas {
public:
    explicit ForwardingCanvas(Canvas &target) : target_(target) {}

    int pixelWidth() const override { return target_.pixelWidth(); }
    int pixelHeight() const override { return target_.pixelHeight(); }
    void clear(std::uint32_t colour) override { target_.clear(colour); }
    void setPen(const PenParams &pen) override { target_.setPen(pen); }
    void setFont(const FontParams &font) override { target_.setFont(font); }
    void setTextColour(std::uint32_t colour) override { target_.setTextColour(colour); }
    void moveTo(int x, int y) override { target_.moveTo(x, y); }
    void lineTo(int x, int y) override { target_.lineTo(x, y); }
    void moveToF(double x, double y) override { target_.moveToF(x, y); }
    void lineToF(double x, double y) override { target_.lineToF(x, y); }
    void polygon(const std::vector<CanvasPoint> &points, std::uint32_t fill,
                 FillStyle style = FillStyle::Solid) override
    {
        target_.polygon(points, fill, style);
    }
    void fillEllipse(int l, int t, int r, int b, std::uint32_t colour) override
    {
        target_.fillEllipse(l, t, r, b, colour);
    }
    void frameEllipse(int l, int t, int r, int b, std::uint32_t colour, int thickness) override
    {
        target_.frameEllipse(l, t, r, b, colour, thickness);
    }
    void textOut(int x, int y, const QString &text) override { target_.textOut(x, y, text); }
    TextSize textExtent(const QString &text) override { return target_.textExtent(text); }
    void takeSnapshot() override {}
    bool restoreSnapshot() override { return false; }
    void discardSnapshot() override {}
    void flush() override { target_.flush(); }

protected:
    Canvas &target_;
};

// Everything in black and white: graphs black in the line type of their colour slot,
// the grid light grey, every other colour black. An area filled in a colour (not black,
// not white) is hatched in black instead of becoming a black blot.
class MonochromeCanvas : public ForwardingCanvas {
public:
    MonochromeCanvas(Canvas &target, const PlotModel &model);

    void setPen(const PenParams &pen) override;
    void setTextColour(std::uint32_t colour) override { target_.setTextColour(mapped(colour)); }
    void polygon(const std::vector<CanvasPoint> &points, std::uint32_t fill,
                 FillStyle style = FillStyle::Solid) override;
    void fillEllipse(int l, int t, int r, int b, std::uint32_t colour) override
    {
        target_.fillEllipse(l, t, r, b, mapped(colour));
    }
    void frameEllipse(int l, int t, int r, int b, std::uint32_t colour, int thickness) override
    {
        target_.frameEllipse(l, t, r, b, mapped(colour), thickness);
    }

private:
    static std::uint32_t mapped(std::uint32_t colour) { return colour == 0xFFFFFF ? colour : 0; }

    std::array<std::uint32_t, 13> rowColours_{};
    std::uint32_t grid_ = 0;
};

// A part of a canvas: width x height pixels whose top-left corner lies at (left, top)
// of the target, in whole pixels. Clearing fills only the part.
class PartCanvas : public ForwardingCanvas {
public:
    PartCanvas(Canvas &target, int left, int top, int width, int height)
        : ForwardingCanvas(target), left_(left), top_(top), width_(width), height_(height)
    {
    }

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    void clear(std::uint32_t colour) override;
    void setPen(const PenParams &pen) override
    {
        pen_ = pen;
        target_.setPen(pen);
    }
    void moveTo(int x, int y) override { target_.moveTo(x + left_, y + top_); }
    void lineTo(int x, int y) override { target_.lineTo(x + left_, y + top_); }
    void moveToF(double x, double y) override { target_.moveToF(x + left_, y + top_); }
    void lineToF(double x, double y) override { target_.lineToF(x + left_, y + top_); }
    void polygon(const std::vector<CanvasPoint> &points, std::uint32_t fill,
                 FillStyle style = FillStyle::Solid) override;
    void fillEllipse(int l, int t, int r, int b, std::uint32_t colour) override
    {
        target_.fillEllipse(l + left_, t + top_, r + left_, b + top_, colour);
    }
    void frameEllipse(int l, int t, int r, int b, std::uint32_t colour, int thickness) override
    {
        target_.frameEllipse(l + left_, t + top_, r + left_, b + top_, colour, thickness);
    }
    void textOut(int x, int y, const QString &text) override { target_.textOut(x + left_, y + top_, text); }

private:
    int left_, top_, width_, height_;
    PenParams pen_;
};

// The whole picture onto target (layout.width x layout.height pixels): white, the title
// line, the graph drawn anew at its size, the legend. The screen is drawn again after
// unless redrawScreen is false.
void drawPicture(Canvas &target, graphform &graph, const PlotModel &model, const ExportOptions &options,
                 const PictureLayout &layout, bool redrawScreen = true);

} // namespace lorimund
