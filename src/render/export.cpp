#include "render/export.h"

#include "core/graph/graphform.h"

#include <cmath>

namespace lorimund {

SvgCanvas::SvgCanvas(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height))
{
    buffer_.setBuffer(&bytes_);
    generator_.setOutputDevice(&buffer_);
    generator_.setSize(QSize(width_, height_));
    generator_.setViewBox(QRect(0, 0, width_, height_));
    generator_.setResolution(96);
    generator_.setTitle(QStringLiteral("Lorimund"));
}

SvgCanvas::~SvgCanvas()
{
    if (painter_.isActive())
        painter_.end();
}

QPainter &SvgCanvas::painter()
{
    if (!painter_.isActive())
        painter_.begin(&generator_);
    return painter_;
}

QByteArray SvgCanvas::finish()
{
    flush();
    painter(); // an empty drawing still makes a document
    painter_.end();
    return bytes_;
}

namespace {
int surfacePixels(double twips, int twipsPerPixel)
{
    return int(std::lround(twips / std::max(1, twipsPerPixel)));
}
} // namespace

QByteArray graphSvg(graphform &graph)
{
    SvgCanvas canvas(surfacePixels(graph.picWidth, graph.twipsPerPixelX()),
                     surfacePixels(graph.picHeight, graph.twipsPerPixelY()));
    graph.drawOnto(canvas);
    return canvas.finish();
}

QByteArray graphPng(graphform &graph, qreal devicePixelRatio)
{
    ImageCanvas canvas(surfacePixels(graph.picWidth, graph.twipsPerPixelX()),
                       surfacePixels(graph.picHeight, graph.twipsPerPixelY()), devicePixelRatio);
    graph.drawOnto(canvas);
    return canvas.png();
}

} // namespace lorimund
