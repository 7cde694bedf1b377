/*
 * Renders the graph as PNG, SVG or PDF bytes and writes them to a file. exportPicture first works
 * out a layout, then has pictureBytes pick the format, and touches the file once there are bytes
 * to write. The format functions differ in the device and scale they set up and meet in
 * paintPicture, which draws through a DeviceCanvas. That canvas begins its painter on first use
 * and reports through finish() whether it worked. Failure travels upwards as false, then as an
 * empty byte array, then as a German message.
 */
#include "render/picture_export.h"

#include "core/collection/collection_file.h"
#include "core/export/picture.h"
#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "render/export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace lorimund {

// Sizes are rounded up to whole pixels and kept at 1 or more, so a width of 793.7 gives 794. A
// scale that is zero, negative or NaN becomes 1.
DeviceCanvas::DeviceCanvas(QPaintDevice &device, double width, double height, double scale, QPointF offset)
    : device_(device), width_(std::max(1, int(std::ceil(width)))), height_(std::max(1, int(std::ceil(height)))),
      scale_(scale > 0 ? scale : 1), offset_(offset)
{
    setCrisp(false);
}

DeviceCanvas::~DeviceCanvas()
{
    // Covers a canvas dropped without finish(): the painter has to end while the device it paints
    // on still exists.
    if (painter_.isActive())
        painter_.end();
}

QPainter &DeviceCanvas::painter()
{
    // failed_ makes a failed begin final, so later calls do not try the device again.
    if (!painter_.isActive() && !failed_) {
        if (painter_.begin(&device_)) {
            // Translating before scaling keeps the offset in device units: a logical x lands at
            // offset + scale * x.
            painter_.translate(offset_);
            painter_.scale(scale_, scale_);
        } else {
            failed_ = true;
        }
    }
    return painter_;
}

bool DeviceCanvas::finish()
{
    // Must come before the check, since painting the stroke still being collected may be what
    // begins the painter.
    flush();
    const bool ok = painter_.isActive() && !failed_;
    if (painter_.isActive())
        painter_.end();
    return ok;
}

bool paintPicture(QPaintDevice &device, double scale, QPointF offset, graphform &graph, const PlotModel &model,
                  const ExportOptions &options, const PictureLayout &layout)
{
    DeviceCanvas canvas(device, layout.width, layout.height, scale, offset);
    drawPicture(canvas, graph, model, options, layout);
    return canvas.finish();
}

QByteArray picturePng(graphform &graph, const PlotModel &model, const ExportOptions &options,
                      const PictureLayout &layout)
{
    const int dpi = options.dpi > 0 ? options.dpi : 300;
    QImage image(layout.imageWidth(dpi), layout.imageHeight(dpi), QImage::Format_RGB32);
    if (image.isNull())
        return QByteArray();
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::white);
    // 300 dpi gives 300 / 0.0254 = 11811.02, stored as 11811.
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    if (!paintPicture(image, dpi / PictureLayout::kPixelsPerInch, QPointF(), graph, model, options, layout))
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    return writer.write(image) ? bytes : QByteArray();
}

QByteArray pictureSvg(graphform &graph, const PlotModel &model, const ExportOptions &options,
                      const PictureLayout &layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    // The buffer is not opened here because QSvgGenerator opens its device itself when painting
    // begins.
    generator.setOutputDevice(&buffer);
    // The size takes whole pixels; the view box keeps the exact fractions, so the drawing is not
    // stretched.
    generator.setSize(QSize(int(std::ceil(layout.width)), int(std::ceil(layout.height))));
    generator.setViewBox(QRectF(0, 0, layout.width, layout.height));
    generator.setResolution(int(PictureLayout::kPixelsPerInch));
    generator.setTitle(options.title && !options.titleText.isEmpty() ? options.titleText : QStringLiteral("Lorimund"));
    if (!paintPicture(generator, 1, QPointF(), graph, model, options, layout))
        return QByteArray();
    return svgWithSizeMm(bytes, layout.widthMm(), layout.heightMm());
}

QByteArray picturePdf(graphform &graph, const PlotModel &model, const ExportOptions &options,
                      const PictureLayout &layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before bytes is returned.
        QPdfWriter writer(&buffer);
        constexpr int kResolution = 1200;
        writer.setResolution(kResolution);
        writer.setPageSize(QPageSize(QSizeF(layout.widthMm(), layout.heightMm()), QPageSize::Millimeter));
        // Without margins the painter's origin is the page corner, which a picture as large as the
        // page needs.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(options.title && !options.titleText.isEmpty() ? options.titleText : QStringLiteral("Lorimund"));
        writer.setCreator(QStringLiteral("Lorimund"));
        // At 96 pixels per inch this is 1200 / 96 = 12.5 device units per pixel.
        if (!paintPicture(writer, kResolution / PictureLayout::kPixelsPerInch, QPointF(), graph, model, options,
                          layout))
            return QByteArray();
    }
    return bytes;
}

QByteArray pictureBytes(graphform &graph, const PlotModel &model, const ExportOptions &options,
                        const PictureLayout &layout)
{
    switch (options.format) {
    case ExportOptions::Format::Png:
        return picturePng(graph, model, options, layout);
    case ExportOptions::Format::Svg:
        return pictureSvg(graph, model, options, layout);
    case ExportOptions::Format::Pdf:
        return picturePdf(graph, model, options, layout);
    }
    // Reached for a value outside the enumeration; exportPicture reports the empty result as a
    // failure.
    return QByteArray();
}

QString pictureLayout(const graphform &graph, const PlotModel &model, const ExportOptions &options,
                      PictureLayout &layout)
{
    const int lines = options.legend ? int(legendEntries(model).size()) : 0;
    // The window's size is held in twips, 15 to a pixel of 1/96 inch: 6000 twips are 400 pixels.
    return layoutPicture(options, graph.picWidth / PictureLayout::kTwipsPerPixel,
                         graph.picHeight / PictureLayout::kTwipsPerPixel, model.doc.xMax - model.doc.xMin,
                         model.doc.yMax - model.doc.yMin, lines, layout);
}

QString exportPicture(graphform &graph, const PlotModel &model, const ExportOptions &options, const QString &path)
{
    PictureLayout layout;
    const QString problem = pictureLayout(graph, model, options, layout);
    if (!problem.isEmpty())
        return problem;
    const QByteArray bytes = pictureBytes(graph, model, options, layout);
    if (bytes.isEmpty())
        return QStringLiteral("Die Graphik konnte nicht erzeugt werden.");
    // A picture that could not be made has returned above, leaving an existing file at path as it
    // was.
    const QString error = writeFileAtomically(path, bytes);
    if (!error.isEmpty())
        return QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2")
            .arg(QFileInfo(path).fileName(), error);
    return QString();
}

} // namespace lorimund
