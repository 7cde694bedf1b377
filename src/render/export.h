#pragma once

#include "render/painter_canvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QSvgGenerator>

namespace lorimund {

class graphform;

// A canvas that records one drawing as an SVG document. It keeps no background
// snapshot, so the whole graph is drawn as vectors.
class SvgCanvas : public PainterCanvas {
public:
    SvgCanvas(int width, int height);
    ~SvgCanvas() override;

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    void takeSnapshot() override {}
    bool restoreSnapshot() override { return false; }
    void discardSnapshot() override {}

    // Ends the drawing and returns the document.
    QByteArray finish();

protected:
    QPainter &painter() override;
    void endPainting() override {}

private:
    int width_;
    int height_;
    QByteArray bytes_;
    QBuffer buffer_;
    QSvgGenerator generator_;
    QPainter painter_;
};

// The graph window's picture drawn anew as an SVG document of the surface's size.
QByteArray graphSvg(graphform &graph);
// The graph window's picture drawn anew into an image of the surface's size, as a
// PNG file.
QByteArray graphPng(graphform &graph, qreal devicePixelRatio = 1.0);

} // namespace lorimund
