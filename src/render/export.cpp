#include "render/export.h"

#include "core/graph/graphform.h"
#include "core/base/host.h"

#include <QFile>
#include <QSaveFile>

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
    setCrisp(false);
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

// The size attributes of the document's root element in millimetres.
QByteArray withSizeMm(QByteArray svg, QSize frame)
{
    const int root = svg.indexOf("<svg");
    const int end = root < 0 ? -1 : svg.indexOf('>', root);
    if (end < 0)
        return svg;
    QByteArray head = svg.mid(root, end - root);
    const auto setAttribute = [&head](const char *name, double mm) {
        const QByteArray key = QByteArray(" ") + name + "=\"";
        const int at = head.indexOf(key);
        if (at < 0)
            return;
        const int close = head.indexOf('"', at + key.size());
        if (close < 0)
            return;
        head.replace(at + key.size(), close - at - key.size(), QByteArray::number(mm, 'f', 2) + "mm");
    };
    setAttribute("width", frame.width() / 100.0);
    setAttribute("height", frame.height() / 100.0);
    svg.replace(root, end - root, head);
    return svg;
}
} // namespace

QSize frameHundredthsMm(int w, int h, const ScreenMetrics &screen)
{
    const auto hundredths = [](int pixels, double mm, double resolution) {
        if (!(mm > 0) || !(resolution > 0))
            return int(std::lround(pixels * 2540.0 / 96)); // 96 pixels per inch
        return int(std::lround(pixels * mm * 100 / resolution));
    };
    return {hundredths(w, screen.widthMm, screen.widthPixels), hundredths(h, screen.heightMm, screen.heightPixels)};
}

QByteArray graphSvg(graphform &graph, QSize frame)
{
    SvgCanvas canvas(surfacePixels(graph.picWidth, graph.twipsPerPixelX()),
                     surfacePixels(graph.picHeight, graph.twipsPerPixelY()));
    graph.drawOnto(canvas);
    const QByteArray svg = canvas.finish();
    return frame.isValid() ? withSizeMm(svg, frame) : svg;
}

QByteArray graphPng(graphform &graph, qreal devicePixelRatio)
{
    ImageCanvas canvas(surfacePixels(graph.picWidth, graph.twipsPerPixelX()),
                       surfacePixels(graph.picHeight, graph.twipsPerPixelY()), devicePixelRatio);
    graph.drawOnto(canvas);
    return canvas.png();
}

void copybitmap(Host &host, ImageCanvas &surface)
{
    host.setClipboardImage(surface.png());
}

void emfstart(graphform &graph, Host &host, const QString &svgPath, const ScreenMetrics &screen)
{
    const int w = surfacePixels(graph.picWidth, graph.twipsPerPixelX());
    const int h = surfacePixels(graph.picHeight, graph.twipsPerPixelY());
    const QSize frame = frameHundredthsMm(w, h, screen);
    if (QFile::exists(svgPath))
        QFile::remove(svgPath);
    // Both drawings end with the screen drawn anew.
    const QByteArray svg = graphSvg(graph, frame);
    QSaveFile file(svgPath);
    if (file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size())
        file.commit();
    const QByteArray png = graphPng(graph, screen.devicePixelRatio);
    host.setClipboardVector(svg, png);
}

} // namespace lorimund
