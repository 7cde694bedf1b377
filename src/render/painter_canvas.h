#pragma once

#include "core/graph/canvas.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <memory>
#include <vector>

namespace lorimund {

class BandPainter;

// The vertical extent of a stretch of a polyline's segments, and whether all its points
// lie well inside the surface.
struct PaintChunk {
    static constexpr int kSegments = 16;
    double top = 0;
    double bottom = 0;
    bool inside = false;
};

// One painting call of a canvas with everything it sets on the painter, so that it can
// be painted at once or kept and painted later, in horizontal bands by several threads.
struct PaintOp {
    // Keep and Restore copy the picture into the snapshot and back (`copy`: the
    // snapshot's pixels, the image's size and format); only bands paint them.
    enum class Kind : std::uint8_t { Fill, Polyline, Lines, Polygon, Ellipse, Text, Keep, Restore };
    Kind kind = Kind::Fill;
    bool antialias = false;
    QPen pen = QPen(Qt::NoPen);
    QBrush brush = QBrush(Qt::NoBrush);
    QPolygonF points; // Polyline, Polygon at exact places; Lines: the ends of each line
    QPolygon pixels;  // Polyline, Polygon on whole pixels (used when points is empty)
    QRectF rect;      // Fill, Ellipse
    QFont font;       // Text, drawn with the pen's colour at `at`
    QPoint at;
    QString text;
    uchar *copy = nullptr;
    // What the call covers vertically in logical pixels, the pen excluded.
    double top = 0;
    double bottom = 0;
    // For painting in bands: the polyline's segments in stretches of kSegments.
    std::vector<PaintChunk> chunks;
};

// A horizontal band of the surface in logical pixels, top included, bottom excluded.
struct PaintBand {
    double top = 0;
    double bottom = 0;
    double width = 0;  // of the whole surface
    double height = 0; // of the whole surface
};

// Paints op on p. With a band, the painter's clip is that band: calls that cannot reach
// it are left out and long anti-aliased lines are cut to the pieces near it, at places
// where the cut changes no pixel of the band, so that the bands together are the
// picture painted whole.
void paintOp(QPainter &p, const PaintOp &op, const PaintBand *band = nullptr);

// Canvas operations on a QPainter. Consecutive line segments are collected into one
// polyline so that wide and anti-aliased strokes join cleanly and cost one call.
class PainterCanvas : public Canvas {
public:
    ~PainterCanvas() override = default;

    void clear(std::uint32_t colour) override;
    void setPen(const PenParams &pen) override;
    void setFont(const FontParams &font) override;
    void setTextColour(std::uint32_t colour) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void moveToF(double x, double y) override;
    void lineToF(double x, double y) override;
    void polygon(const std::vector<CanvasPoint> &points, std::uint32_t fillColour,
                 FillStyle style = FillStyle::Solid) override;
    void fillEllipse(int left, int top, int right, int bottom, std::uint32_t colour) override;
    void frameEllipse(int left, int top, int right, int bottom, std::uint32_t colour, int thickness) override;
    void textOut(int x, int y, const QString &text) override;
    TextSize textExtent(const QString &text) override;
    void flush() override;

    static QColor toColor(std::uint32_t colour);
    static QFont toFont(const FontParams &font);

    const PenParams &currentPen() const { return pen_; }

    // Crisp (the screen): grid, axes and arrow heads fall on the nearest whole pixels,
    // aliased. Otherwise (exports at any scale) every line and polygon lies at its
    // exact place, anti-aliased, in the same mapping as the graphs.
    void setCrisp(bool crisp) { crisp_ = crisp; }
    bool crisp() const { return crisp_; }
    const QFont &currentFont() const { return font_; }

protected:
    // The painter, begun on the target if it is not active.
    virtual QPainter &painter() = 0;
    // Ends the painter (the target may be read or copied afterwards).
    virtual void endPainting() = 0;
    // Every painting call goes through here; painted at once unless a canvas keeps it.
    virtual void paint(PaintOp &&op) { paintOp(painter(), op); }
    void drawStroke();

private:
    QPen qpen() const;
    static QPolygon snapped(const QPolygonF &points);

    PenParams pen_;
    QFont font_ = toFont(FontParams{});
    QColor textColour_ = Qt::black;
    QPointF current_;
    QPolygonF stroke_;
    bool crisp_ = true;
};

// The persistent image of the graph window, drawn at the device pixel ratio of the
// screen so that it stays crisp; coordinates are logical pixels. Keeps the
// background snapshot. With more than one thread the painting calls of a pass are
// kept and painted when the picture is needed, in as many horizontal bands at once;
// the picture is the same pixel for pixel.
class ImageCanvas : public PainterCanvas {
public:
    ImageCanvas(int width, int height, qreal devicePixelRatio = 1.0);
    ~ImageCanvas() override;

    // Threads for painting: 1 paints every call at once on one painter. The default
    // is drawingThreads().
    void setThreads(int threads);
    int threads() const { return threads_; }
    // The threads a new image canvas paints with: drawingThreads() (half the cores,
    // one on a machine with up to three, four at most).
    static int drawingThreads();

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    void takeSnapshot() override;
    bool restoreSnapshot() override;
    void discardSnapshot() override;

    // What has been drawn so far (the painter is ended first).
    const QImage &image();
    // The image as a PNG file.
    QByteArray png();

protected:
    QPainter &painter() override;
    void endPainting() override;
    void paint(PaintOp &&op) override;

private:
    // Waits until the calls handed to the bands are painted.
    void paintKept();
    std::vector<int> bandEdges();
    // Notes where op paints and what lets a band skip the parts of it that are away.
    void prepare(PaintOp &op);
    bool banded() const;
    // In a pass painted in bands: the snapshot taken or put back by the bands, each
    // its own rows, while the drawing goes on.
    bool copyInBands(PaintOp::Kind kind);

    int width_;
    int height_;
    int threads_ = 1;
    QImage image_;
    QImage snapshot_;
    QPainter painter_;
    std::unique_ptr<BandPainter> bands_;
    // Where the calls of the passes so far painted, row by row (a difference array
    // over the logical rows, the older passes weighing less): the bands of the next
    // pass are cut so that each gets about the same share.
    std::vector<double> rowWork_;
};

} // namespace lorimund
