/*
 * Turns a graph into SVG or PNG bytes and passes them to the clipboard or to a side file. Each
 * export redraws the graph through graph.drawOnto onto a fresh canvas, except the bitmap copy,
 * which encodes a surface already painted. Sizes start as twips, become whole pixels, and for the
 * vector export also a frame in hundredths of a millimetre that is written into the SVG's root
 * tag.
 */
#include "render/export.h"

#include "core/collection/collection_file.h"
#include "core/graph/graphform.h"
#include "core/base/host.h"
#include "render/picture_export.h"

#include <QBuffer>
#include <QFile>
#include <QSvgGenerator>

#include <cmath>

namespace lorimund {

namespace {
int surfacePixels(double twips, int twipsPerPixel)
{
    // Rounds to nearest: 1000 twips at 15 per pixel give 67. A divisor below 1 counts as 1.
    return int(std::lround(twips / std::max(1, twipsPerPixel)));
}

} // namespace

QByteArray svgWithSizeMm(QByteArray svg, double widthMm, double heightMm)
{
    const int root = svg.indexOf("<svg");
    const int end = root < 0 ? -1 : svg.indexOf('>', root);
    if (end < 0)
        return svg;
    // Only the root tag is edited, so width and height of inner elements stay as they are.
    QByteArray head = svg.mid(root, end - root);
    const auto setAttribute = [&head](const char *name, double mm) {
        // The leading space keeps "width" from matching inside a name such as "stroke-width".
        const QByteArray key = QByteArray(" ") + name + "=\"";
        const int at = head.indexOf(key);
        if (at < 0)
            return;
        const int close = head.indexOf('"', at + key.size());
        if (close < 0)
            return;
        head.replace(at + key.size(), close - at - key.size(), QByteArray::number(mm, 'f', 2) + "mm");
    };
    setAttribute("width", widthMm);
    setAttribute("height", heightMm);
    svg.replace(root, end - root, head);
    return svg;
}

QSize frameHundredthsMm(int w, int h, const ScreenMetrics &screen)
{
    const auto hundredths = [](int pixels, double mm, double resolution) {
        if (!(mm > 0) || !(resolution > 0))
            return int(std::lround(pixels * 2540.0 / 96)); // 96 pixels per inch
        // 800 pixels on a screen 344 mm and 1920 pixels wide give 14333, that is 143.33 mm.
        return int(std::lround(pixels * mm * 100 / resolution));
    };
    return {hundredths(w, screen.widthMm, screen.widthPixels), hundredths(h, screen.heightMm, screen.heightPixels)};
}

QByteArray graphSvg(graphform &graph, QSize frame)
{
    const int w = std::max(1, surfacePixels(graph.picWidth, graph.twipsPerPixelX()));
    const int h = std::max(1, surfacePixels(graph.picHeight, graph.twipsPerPixelY()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(w, h));
    // The view box stays in pixels, so a size in millimetres set later scales the drawing without
    // changing its coordinates.
    generator.setViewBox(QRect(0, 0, w, h));
    generator.setResolution(96);
    generator.setTitle(QStringLiteral("Lorimund"));
    {
        DeviceCanvas canvas(generator, w, h, 1);
        graph.drawOnto(canvas);
        canvas.finish();
    }
    // A default QSize is invalid and leaves the document unchanged.
    return frame.isValid() ? svgWithSizeMm(bytes, frame.width() / 100.0, frame.height() / 100.0) : bytes;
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
    // png() first paints strokes and bands still pending.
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
    // The side file is a courtesy copy: the clipboard gets the picture whether it was written or not.
    writeFileAtomically(svgPath, svg);
    const QByteArray png = graphPng(graph, screen.devicePixelRatio);
    host.setClipboardVector(svg, png);
}

} // namespace lorimund
