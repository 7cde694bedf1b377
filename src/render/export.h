#pragma once

#include "render/painter_canvas.h"

#include <QByteArray>
#include <QSize>

namespace lorimund {

class graphform;

class Host;

// The screen as the vector export measures it: its size in millimetres and in pixels
// (the same unit as the graph surface), and its device pixel ratio.
struct ScreenMetrics {
    double widthMm = 0;
    double heightMm = 0;
    double widthPixels = 0;
    double heightPixels = 0;
    qreal devicePixelRatio = 1;
};

// The document's root element given a size in millimetres.
QByteArray svgWithSizeMm(QByteArray svg, double widthMm, double heightMm);

// The picture's frame in hundredths of a millimetre for a surface of w x h pixels:
// its size in pixels times the screen's millimetres per pixel.
QSize frameHundredthsMm(int w, int h, const ScreenMetrics &screen);

// The graph window's picture drawn anew as an SVG document of the surface's size;
// with a frame (hundredths of a millimetre) the document states that size.
QByteArray graphSvg(graphform &graph, QSize frame = QSize());
// The graph window's picture drawn anew into an image of the surface's size, as a
// PNG file.
QByteArray graphPng(graphform &graph, qreal devicePixelRatio = 1.0);

// "Graphik als Bitmap in Zwischenablage kopieren": the surface's image as it is on
// screen (at the screen's device pixel ratio) on the clipboard as a PNG.
void copybitmap(Host &host, ImageCanvas &surface);
// The vector export: the graph drawn anew as SVG into svgPath (replaced) and onto the
// clipboard with a PNG beside it. A failing step is skipped silently; the screen is
// drawn anew in any case.
void emfstart(graphform &graph, Host &host, const QString &svgPath, const ScreenMetrics &screen);

} // namespace lorimund
