#pragma once

#include "core/graph/canvas.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace lorimund {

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
// background snapshot.
class ImageCanvas : public PainterCanvas {
public:
    ImageCanvas(int width, int height, qreal devicePixelRatio = 1.0);
    ~ImageCanvas() override;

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

private:
    int width_;
    int height_;
    QImage image_;
    QImage snapshot_;
    QPainter painter_;
};

} // namespace lorimund
