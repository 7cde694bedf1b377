#include "render/painter_canvas.h"

#include "core/graph/scale.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPolygonF>

#include <algorithm>

namespace lorimund {

QColor PainterCanvas::toColor(std::uint32_t colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

QFont PainterCanvas::toFont(const FontParams &font)
{
    QFont f(font.face);
    f.setPixelSize(std::max(1, font.pixelHeight));
    f.setWeight(QFont::Weight(std::clamp(font.weight, 100, 900)));
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    return f;
}

QPen PainterCanvas::qpen() const
{
    static const Qt::PenStyle styles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
    QPen pen(toColor(pen_.colour));
    pen.setWidth(std::max(1, pen_.width));
    pen.setStyle(styles[std::clamp(int(pen_.style), 0, 6)]);
    if (pen_.smooth) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    } else {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    return pen;
}

void PainterCanvas::drawStroke()
{
    if (stroke_.size() < 2) {
        stroke_.clear();
        return;
    }
    QPainter &p = painter();
    p.setPen(qpen());
    p.setBrush(Qt::NoBrush);
    if (pen_.smooth || !crisp_) {
        // Anti-aliased strokes through their exact places; a whole coordinate is a
        // pixel centre, where aliased lines fall too.
        p.setRenderHint(QPainter::Antialiasing, true);
        stroke_.translate(0.5, 0.5);
        p.drawPolyline(stroke_);
    } else {
        // Grid and axes on screen: crisp, on the nearest whole pixels.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawPolyline(snapped(stroke_));
    }
    stroke_.clear();
}

QPolygon PainterCanvas::snapped(const QPolygonF &points)
{
    QPolygon out;
    out.reserve(points.size());
    for (const QPointF &p : points)
        out << QPoint(toPixel(p.x()), toPixel(p.y()));
    return out;
}

void PainterCanvas::clear(std::uint32_t colour)
{
    stroke_.clear();
    QPainter &p = painter();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(0, 0, pixelWidth(), pixelHeight()), toColor(colour));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void PainterCanvas::setPen(const PenParams &pen)
{
    if (pen == pen_)
        return;
    drawStroke();
    pen_ = pen;
}

void PainterCanvas::setFont(const FontParams &font)
{
    font_ = toFont(font);
}

void PainterCanvas::setTextColour(std::uint32_t colour)
{
    textColour_ = toColor(colour);
}

void PainterCanvas::moveTo(int x, int y)
{
    moveToF(x, y);
}

void PainterCanvas::lineTo(int x, int y)
{
    lineToF(x, y);
}

void PainterCanvas::moveToF(double x, double y)
{
    drawStroke();
    current_ = QPointF(x, y);
    stroke_.reserve(1024);
}

void PainterCanvas::lineToF(double x, double y)
{
    if (stroke_.isEmpty())
        stroke_ << current_;
    current_ = QPointF(x, y);
    stroke_ << current_;
    // Very long strokes are drawn in pieces to keep the polygon small.
    if (stroke_.size() >= 4096) {
        drawStroke();
        stroke_ << current_;
    }
}

void PainterCanvas::polygon(const std::vector<CanvasPoint> &points, std::uint32_t fillColour, FillStyle style)
{
    drawStroke();
    QPolygonF poly;
    for (const CanvasPoint &pt : points)
        poly << QPointF(pt.x, pt.y);
    QPainter &p = painter();
    if (style == FillStyle::Hatched) {
        // Drawn as lines rather than a pattern brush, so that SVG and PDF keep them
        // as lines and every scale gets the same spacing; anti-aliased through pixel
        // centres like the graphs.
        const QPointF half(0.5, 0.5);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPen hatch(toColor(fillColour));
        hatch.setWidthF(1);
        hatch.setCapStyle(Qt::FlatCap);
        p.setPen(hatch);
        for (const auto &[a, b] : hatchLines(points))
            p.drawLine(QPointF(a.x, a.y) + half, QPointF(b.x, b.y) + half);
    }
    p.setRenderHint(QPainter::Antialiasing, !crisp_);
    p.setPen(qpen());
    p.setBrush(style == FillStyle::Hatched ? QBrush(Qt::NoBrush) : QBrush(toColor(fillColour)));
    if (crisp_) {
        p.drawPolygon(snapped(poly), Qt::OddEvenFill);
    } else {
        poly.translate(0.5, 0.5);
        p.drawPolygon(poly, Qt::OddEvenFill);
    }
    p.setBrush(Qt::NoBrush);
}

void PainterCanvas::fillEllipse(int left, int top, int right, int bottom, std::uint32_t colour)
{
    drawStroke();
    QPainter &p = painter();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(toColor(colour));
    p.drawEllipse(QRectF(left, top, right - left, bottom - top));
    p.setBrush(Qt::NoBrush);
}

void PainterCanvas::frameEllipse(int left, int top, int right, int bottom, std::uint32_t colour, int thickness)
{
    drawStroke();
    QPainter &p = painter();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(toColor(colour));
    pen.setWidth(std::max(1, thickness));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double inset = pen.widthF() / 2;
    p.drawEllipse(QRectF(left + inset, top + inset, right - left - 2 * inset, bottom - top - 2 * inset));
}

void PainterCanvas::textOut(int x, int y, const QString &text)
{
    drawStroke();
    QPainter &p = painter();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font_);
    p.setPen(textColour_);
    const QFontMetrics fm(font_);
    p.drawText(QPoint(x, y + fm.ascent()), text);
}

TextSize PainterCanvas::textExtent(const QString &text)
{
    const QFontMetrics fm(font_);
    return TextSize{fm.horizontalAdvance(text), fm.height()};
}

void PainterCanvas::flush()
{
    drawStroke();
    endPainting();
}

// ---------------------------------------------------------------- ImageCanvas

ImageCanvas::ImageCanvas(int width, int height, qreal devicePixelRatio)
    : width_(std::max(1, width)), height_(std::max(1, height))
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    image_ = QImage(qRound(width_ * dpr), qRound(height_ * dpr), QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr);
    image_.fill(Qt::white);
}

ImageCanvas::~ImageCanvas()
{
    endPainting();
}

QPainter &ImageCanvas::painter()
{
    if (!painter_.isActive())
        painter_.begin(&image_);
    return painter_;
}

void ImageCanvas::endPainting()
{
    if (painter_.isActive())
        painter_.end();
}

void ImageCanvas::takeSnapshot()
{
    drawStroke();
    endPainting();
    snapshot_ = image_.copy();
}

bool ImageCanvas::restoreSnapshot()
{
    if (snapshot_.isNull())
        return false;
    drawStroke();
    endPainting();
    image_ = snapshot_.copy();
    return true;
}

void ImageCanvas::discardSnapshot()
{
    snapshot_ = QImage();
}

const QImage &ImageCanvas::image()
{
    flush();
    return image_;
}

QByteArray ImageCanvas::png()
{
    flush();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image_.save(&buffer, "PNG");
    return bytes;
}

} // namespace lorimund
