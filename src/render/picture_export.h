#pragma once

#include "core/export/export_options.h"
#include "render/painter_canvas.h"

#include <QByteArray>
#include <QPaintDevice>
#include <QPointF>

namespace lorimund {

class graphform;
class PlotModel;

// A canvas of width x height pixels (1/96 inch) on any paint device: the painter maps
// them by scale device units per pixel, shifted by offset device units. Lines and text
// stay vectors where the device keeps vectors (SVG, PDF, a printer). Keeps no snapshot.
class DeviceCanvas : public PainterCanvas {
public:
    DeviceCanvas(QPaintDevice &device, double width, double height, double scale, QPointF offset = QPointF());
    ~DeviceCanvas() override;

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    void takeSnapshot() override {}
    bool restoreSnapshot() override { return false; }
    void discardSnapshot() override {}
    // Ends the painter; false when it could not be begun on the device.
    bool finish();

protected:
    QPainter &painter() override;
    void endPainting() override {}

private:
    QPaintDevice &device_;
    int width_;
    int height_;
    double scale_;
    QPointF offset_;
    QPainter painter_;
    bool failed_ = false;
};

// The picture the options ask for, drawn anew through the graph window's drawing code
// at the layout's size: white, the title line, the graph, the legend. The screen is
// drawn again afterwards.
bool paintPicture(QPaintDevice &device, double scale, QPointF offset, graphform &graph, const PlotModel &model,
                  const ExportOptions &options, const PictureLayout &layout);
// The picture as a PNG at options.dpi (its resolution stored in the file), an SVG
// document sized in millimetres, or a PDF page of the picture's size.
QByteArray picturePng(graphform &graph, const PlotModel &model, const ExportOptions &options,
                      const PictureLayout &layout);
QByteArray pictureSvg(graphform &graph, const PlotModel &model, const ExportOptions &options,
                      const PictureLayout &layout);
QByteArray picturePdf(graphform &graph, const PlotModel &model, const ExportOptions &options,
                      const PictureLayout &layout);
QByteArray pictureBytes(graphform &graph, const PlotModel &model, const ExportOptions &options,
                        const PictureLayout &layout);

// The graph window's picture for the options: its layout from the window's size and the
// view. Returns a German message when it cannot be made, empty when layout is set.
QString pictureLayout(const graphform &graph, const PlotModel &model, const ExportOptions &options,
                      PictureLayout &layout);
// Writes the picture into path (replaced whole, never half-written). Returns a German
// message, empty on success.
QString exportPicture(graphform &graph, const PlotModel &model, const ExportOptions &options, const QString &path);

} // namespace lorimund
