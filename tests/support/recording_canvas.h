/*
 * Stands in for a drawing surface: each drawing call becomes an Op in one list, in call order,
 * with the pen and font in force at that moment copied into it. Setting a pen, font or text colour
 * leaves no entry and only changes what later entries carry. Moves and lines pass through the
 * floating-point versions, which carry the current point along, so a line's entry knows its start.
 * A test draws first and then searches the list by kind, stroke colour or text.
 */
#pragma once

#include "core/graph/canvas.h"
#include "core/graph/scale.h"

#include <cmath>
#include <vector>

namespace lorimund::testing {

// A canvas that keeps every call, for asserting what was drawn where. Text metrics
// are a fixed function of the font height, so placements can be computed by hand:
// a character is 0.55 heights wide, a cell 1.15 heights high.
class RecordingCanvas : public Canvas {
public:
    enum class Kind { Clear, Move, Line, Polygon, FillEllipse, FrameEllipse, Text, Snapshot, Restore };
    struct Op {
        Kind kind = Kind::Clear;
        int x = 0, y = 0;   // start, or top-left
        int x2 = 0, y2 = 0; // end, or bottom-right
        // Moves and lines: the exact places; x .. y2 are these rounded to pixels.
        double fx = 0, fy = 0, fx2 = 0, fy2 = 0;
        std::uint32_t colour = 0;
        PenParams pen;
        FontParams font;
        QString text;
        std::vector<CanvasPoint> points;
        FillStyle fill = FillStyle::Solid; // polygons
    };

    RecordingCanvas(int width, int height) : width_(width), height_(height) {}

    std::vector<Op> ops;
    // Set to false to play a canvas that cannot hold a picture: takeSnapshot is still recorded,
    // but restoreSnapshot then returns false and records nothing.
    bool keepsSnapshots = true;

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    void clear(std::uint32_t colour) override { ops.push_back(op(Kind::Clear, 0, 0, width_, height_, colour)); }
    void setPen(const PenParams &pen) override { pen_ = pen; }
    void setFont(const FontParams &font) override { font_ = font; }
    void setTextColour(std::uint32_t colour) override { text_ = colour; }
    void moveTo(int x, int y) override { moveToF(x, y); }
    void lineTo(int x, int y) override { lineToF(x, y); }
    void moveToF(double x, double y) override
    {
        ops.push_back(path(Kind::Move, x, y, x, y));
        cx_ = x;
        cy_ = y;
    }
    void lineToF(double x, double y) override
    {
        // The start is wherever the last move or line ended, or 0,0 if there was none.
        ops.push_back(path(Kind::Line, cx_, cy_, x, y));
        cx_ = x;
        cy_ = y;
    }
    void polygon(const std::vector<CanvasPoint> &points, std::uint32_t fill,
                 FillStyle style = FillStyle::Solid) override
    {
        // A polygon's corner fields stay 0; its places are in points alone.
        Op o = op(Kind::Polygon, 0, 0, 0, 0, fill);
        o.points = points;
        o.fill = style;
        ops.push_back(o);
    }
    void fillEllipse(int l, int t, int r, int b, std::uint32_t colour) override
    {
        ops.push_back(op(Kind::FillEllipse, l, t, r, b, colour));
    }
    void frameEllipse(int l, int t, int r, int b, std::uint32_t colour, int) override
    {
        ops.push_back(op(Kind::FrameEllipse, l, t, r, b, colour));
    }
    void textOut(int x, int y, const QString &text) override
    {
        // The box depends on the font set last: at a pixel height of 20, three characters measure
        // 33 x 23.
        const TextSize s = textExtent(text);
        Op o = op(Kind::Text, x, y, x + s.width, y + s.height, text_);
        o.text = text;
        ops.push_back(o);
    }
    TextSize textExtent(const QString &text) override
    {
        return TextSize{int(std::lround(text.size() * font_.pixelHeight * 0.55)),
                        int(std::lround(font_.pixelHeight * 1.15))};
    }
    void takeSnapshot() override
    {
        ops.push_back(op(Kind::Snapshot, 0, 0, 0, 0, 0));
        snapshot_ = keepsSnapshots;
    }
    bool restoreSnapshot() override
    {
        // Restoring keeps the snapshot, so it can be restored again until discardSnapshot.
        if (!snapshot_)
            return false;
        ops.push_back(op(Kind::Restore, 0, 0, 0, 0, 0));
        return true;
    }
    void discardSnapshot() override { snapshot_ = false; }

    // Empties the list only: pen, font, text colour, current point and snapshot carry over into
    // the next drawing.
    void reset() { ops.clear(); }

    std::vector<Op> of(Kind kind) const
    {
        std::vector<Op> out;
        for (const Op &o : ops)
            if (o.kind == kind)
                out.push_back(o);
        return out;
    }
    // Lines and moves drawn with a pen of this colour, in order.
    std::vector<Op> strokesOf(std::uint32_t colour) const
    {
        std::vector<Op> out;
        for (const Op &o : ops)
            if ((o.kind == Kind::Line || o.kind == Kind::Move) && o.colour == colour)
                out.push_back(o);
        return out;
    }
    // The first text drawn with exactly these characters, or null. The pointer leads into ops, so
    // a later drawing call or reset can invalidate it.
    const Op *text(const QString &t) const
    {
        for (const Op &o : ops)
            if (o.kind == Kind::Text && o.text == t)
                return &o;
        return nullptr;
    }

private:
    Op path(Kind kind, double x, double y, double x2, double y2) const
    {
        // Taking the pen's colour here is what lets strokesOf find moves as well as lines by
        // colour.
        Op o = op(kind, toPixel(x), toPixel(y), toPixel(x2), toPixel(y2), pen_.colour);
        o.fx = x;
        o.fy = y;
        o.fx2 = x2;
        o.fy2 = y2;
        return o;
    }
    Op op(Kind kind, int x, int y, int x2, int y2, std::uint32_t colour) const
    {
        Op o;
        o.kind = kind;
        o.x = x;
        o.y = y;
        o.x2 = x2;
        o.y2 = y2;
        o.colour = colour;
        // Every kind of entry gets the pen and font, even one that draws with neither.
        o.pen = pen_;
        o.font = font_;
        return o;
    }

    int width_;
    int height_;
    PenParams pen_;
    FontParams font_;
    std::uint32_t text_ = 0;
    double cx_ = 0, cy_ = 0;
    bool snapshot_ = false;
};

} // namespace lorimund::testing
