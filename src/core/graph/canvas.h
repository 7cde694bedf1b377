#pragma once

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace lorimund {

// Pen styles of the platform's standard pens; the lines window uses all of them.
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5, InsideFrame = 6 };

struct PenParams {
    int width = 1;            // pixels; 0 and 1 both give the thinnest line
    std::uint32_t colour = 0; // red + 256 green + 65536 blue
    PenStyle style = PenStyle::Solid;
    bool smooth = false; // graph strokes may be anti-aliased; grid and axes stay crisp
    bool operator==(const PenParams &) const = default;
};

struct FontParams {
    QString face = QStringLiteral("Arial");
    int weight = 400;     // 400 normal, 700 bold
    int pixelHeight = 12; // character height, not cell height
    bool operator==(const FontParams &) const = default;
};

struct TextSize {
    int width = 0;
    int height = 0; // cell height of the font
};

struct CanvasPoint {
    double x = 0;
    double y = 0;
};

// How a polygon's inside is painted: wholly in the fill colour, or with thin diagonal
// lines in it (a hatched area stays readable in black and white; what lies under it
// shows between the lines).
enum class FillStyle { Solid = 0, Hatched = 1 };
inline constexpr double kHatchSpacing = 6; // pixels between hatch lines

// The hatch lines of a polygon (alternate rule) as pairs of end points: lines rising to
// the right, spacing pixels apart, on a raster fixed to the canvas origin so that
// neighbouring areas and redraws line up.
std::vector<std::pair<CanvasPoint, CanvasPoint>> hatchLines(const std::vector<CanvasPoint> &points,
                                                            double spacing = kHatchSpacing);

// The drawing surface of the graph window, in logical pixels with the origin at the
// top-left corner. Implemented on QPainter (screen image, PNG, SVG) and by a
// recording canvas in the tests.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;

    // Fills the whole surface.
    virtual void clear(std::uint32_t colour) = 0;
    virtual void setPen(const PenParams &pen) = 0;
    virtual void setFont(const FontParams &font) = 0;
    virtual void setTextColour(std::uint32_t colour) = 0;

    virtual void moveTo(int x, int y) = 0;
    // Line from the current position; the end becomes the current position.
    virtual void lineTo(int x, int y) = 0;
    // The sub-pixel path of graphs, curves and integral functions: exact places in
    // logical pixels, a whole number being a pixel centre as for moveTo and lineTo.
    virtual void moveToF(double x, double y) = 0;
    virtual void lineToF(double x, double y) = 0;
    // Closed polygon outlined with the current pen and filled (alternate rule) in the
    // given style.
    virtual void polygon(const std::vector<CanvasPoint> &points, std::uint32_t fillColour,
                         FillStyle style = FillStyle::Solid) = 0;
    // Elliptic region with the bounding box left, top .. right, bottom (right and
    // bottom excluded), painted without outline.
    virtual void fillEllipse(int left, int top, int right, int bottom, std::uint32_t colour) = 0;
    // The same region's outline, thickness pixels wide.
    virtual void frameEllipse(int left, int top, int right, int bottom, std::uint32_t colour, int thickness) = 0;
    // Text with the top-left corner of its cell at x, y, in the current font and text colour.
    virtual void textOut(int x, int y, const QString &text) = 0;
    virtual TextSize textExtent(const QString &text) = 0;

    // The background cache: a copy of everything drawn so far, and putting it back.
    // A canvas that cannot keep one returns false from restoreSnapshot.
    virtual void takeSnapshot() = 0;
    virtual bool restoreSnapshot() = 0;
    virtual void discardSnapshot() = 0;

    // The drawing pass is complete (the screen canvas shows it now).
    virtual void flush() {}
};

} // namespace lorimund
