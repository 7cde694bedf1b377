#include "render/painter_canvas.h"

#include "render/band_painter.h"

#include "core/base/parallel.h"

#include "core/graph/scale.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace lorimund {

QColor PainterCanvas::toColor(std::uint32_t colour)
{
    // The lowest byte is red: 255 gives pure red and 65280 pure green. The top byte is ignored.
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
    // A width of 0 would be a cosmetic pen in Qt, one pixel wide under any scaling.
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

namespace {

void setExtent(PaintOp &op, const QRectF &bounds)
{
    op.top = bounds.top();
    op.bottom = bounds.bottom();
}

// The margin around a call's extent that its pen, its caps and anti-aliasing can paint.
double penMargin(const QPen &pen)
{
    return pen.style() == Qt::NoPen ? 3.0 : pen.widthF() / 2 + 4.0;
}

// Inside the surface by this margin, a point is where the painter draws lines unclipped.
constexpr double kInside = 3;

// A solid anti-aliased polyline through a band: the runs of segments near the band are
// painted as polylines of their own. The painter clips lines to the surface, never to
// the band, and it draws the first and last segment of a polyline a little apart (the
// caps shift them by rounding), so a run begins and ends with a segment that lies away
// from the band, beyond its margin, with both ends well inside the surface: then the
// band's pixels are those of the whole polyline. A thin line on an unscaled surface is
// painted segment by segment; any other is filled as the union of its outline, so its
// runs are painted as one path that covers where they overlap once, as the whole does.
void paintPolylineInBand(QPainter &p, const PaintOp &op, double margin, const PaintBand &band)
{
    const bool thin = op.pen.widthF() <= 1 && p.deviceTransform().type() <= QTransform::TxTranslate;
    QPainterPath runs;
    const double lo = band.top - margin, hi = band.bottom + margin;
    const double inRight = band.width - kInside, inBottom = band.height - kInside;
    const QPointF *pts = op.points.constData();
    const qsizetype segments = op.points.size() - 1;
    const auto inside = [&](const QPointF &q) {
        return q.x() > kInside && q.x() < inRight && q.y() > kInside && q.y() < inBottom;
    };
    // A stretch whose points all lie away from the band and inside the surface.
    const auto away = [&](const PaintChunk &c) { return c.inside && (c.bottom < lo || c.top > hi); };
    // Whether segment i reaches the band's margin or cannot be cut off.
    const auto near = [&](qsizetype i) {
        if (i < 0 || i >= segments)
            return false;
        if (away(op.chunks[std::size_t(i / PaintChunk::kSegments)]))
            return false;
        const double a = pts[i].y(), b = pts[i + 1].y();
        return !((a < lo && b < lo) || (a > hi && b > hi)) || !inside(pts[i]) || !inside(pts[i + 1]);
    };
    // The points from..to (excluded) as a polyline of their own.
    const auto run = [&](qsizetype from, qsizetype to) {
        if (thin) {
            p.drawPolyline(pts + from, int(to - from));
            return;
        }
        runs.moveTo(pts[from]);
        for (qsizetype k = from + 1; k < to; ++k)
            runs.lineTo(pts[k]);
    };
    qsizetype start = -1;
    const auto take = [&](qsizetype i, bool keep) {
        if (keep) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            run(start, i + 1);
            start = -1;
        }
    };
    for (qsizetype c = 0; c < qsizetype(op.chunks.size()); ++c) {
        const qsizetype first = c * PaintChunk::kSegments;
        const qsizetype end = std::min(first + PaintChunk::kSegments, segments);
        if (end - first >= 3 && away(op.chunks[std::size_t(c)])) {
            // Only the stretch's ends can be kept, for a near neighbour outside it.
            take(first, near(first - 1));
            take(first + 1, false);
            take(end - 1, near(end));
            continue;
        }
        for (qsizetype i = first; i < end; ++i)
            take(i, near(i - 1) || near(i) || near(i + 1));
    }
    if (start >= 0)
        run(start, segments + 1);
    if (!runs.isEmpty())
        p.drawPath(runs);
}

} // namespace

void paintOp(QPainter &p, const PaintOp &op, const PaintBand *band)
{
    if (band && op.kind != PaintOp::Kind::Fill) {
        const double margin = penMargin(op.pen);
        if (op.bottom + margin < band->top || op.top - margin > band->bottom)
            return;
    }
    switch (op.kind) {
    case PaintOp::Kind::Fill:
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(op.rect.toRect(), op.brush.color());
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    case PaintOp::Kind::Polyline:
        p.setPen(op.pen);
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, op.antialias);
        if (!op.points.isEmpty()) {
            // A dash pattern runs along the whole line, so a dashed line is never cut.
            if (band && op.pen.style() == Qt::SolidLine && !op.chunks.empty())
                paintPolylineInBand(p, op, penMargin(op.pen), *band);
            else
                p.drawPolyline(op.points);
        } else {
            p.drawPolyline(op.pixels);
        }
        break;
    case PaintOp::Kind::Lines:
        // Each a polyline of two points: the painter draws single lines of wide or
        // scaled pens through a shortcut that clips them to the band, which moves
        // them by rounding; polylines are outlined and filled whatever the clip.
        p.setRenderHint(QPainter::Antialiasing, op.antialias);
        p.setPen(op.pen);
        p.setBrush(Qt::NoBrush);
        for (qsizetype i = 0; i + 1 < op.points.size(); i += 2)
            p.drawPolyline(op.points.constData() + i, 2);
        break;
    case PaintOp::Kind::Polygon:
        p.setRenderHint(QPainter::Antialiasing, op.antialias);
        p.setPen(op.pen);
        p.setBrush(op.brush);
        if (!op.points.isEmpty())
            p.drawPolygon(op.points, Qt::OddEvenFill);
        else
            p.drawPolygon(op.pixels, Qt::OddEvenFill);
        p.setBrush(Qt::NoBrush);
        break;
    case PaintOp::Kind::Ellipse:
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(op.pen);
        p.setBrush(op.brush);
        p.drawEllipse(op.rect);
        p.setBrush(Qt::NoBrush);
        break;
    case PaintOp::Kind::Keep:
    case PaintOp::Kind::Restore:
        break; // copied by the bands
    case PaintOp::Kind::Text:
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(op.font);
        p.setPen(op.pen);
        p.drawText(op.at, op.text);
        break;
    }
}

void PainterCanvas::drawStroke()
{
    if (stroke_.size() < 2) {
        stroke_.clear();
        return;
    }
    PaintOp op;
    op.kind = PaintOp::Kind::Polyline;
    op.pen = qpen();
    if (pen_.smooth || !crisp_) {
        // Anti-aliased strokes through their exact places; a whole coordinate is a
        // pixel centre, where aliased lines fall too.
        // (Its extent is found where it is needed: painting in bands.)
        op.antialias = true;
        stroke_.translate(0.5, 0.5);
        op.points = std::move(stroke_);
    } else {
        // Grid and axes on screen: crisp, on the nearest whole pixels.
        op.pixels = snapped(stroke_);
        setExtent(op, QRectF(op.pixels.boundingRect()));
    }
    stroke_ = QPolygonF();
    paint(std::move(op));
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
    PaintOp op;
    op.kind = PaintOp::Kind::Fill;
    op.rect = QRectF(0, 0, pixelWidth(), pixelHeight());
    op.brush = QBrush(toColor(colour));
    paint(std::move(op));
}

void PainterCanvas::setPen(const PenParams &pen)
{
    // An equal pen leaves the stroke open, so segments on both sides of the call still join. With
    // a different one drawStroke must run before pen_ changes, because it reads pen_.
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
    if (stroke_.capacity() < 1024)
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
        // The next piece starts at the last point drawn, so no gap opens between pieces.
        stroke_ << current_;
    }
}

void PainterCanvas::polygon(const std::vector<CanvasPoint> &points, std::uint32_t fillColour, FillStyle style)
{
    drawStroke();
    QPolygonF poly;
    for (const CanvasPoint &pt : points)
        poly << QPointF(pt.x, pt.y);
    if (style == FillStyle::Hatched) {
        // Drawn as lines rather than a pattern brush, so that SVG and PDF keep them
        // as lines and every scale gets the same spacing; anti-aliased through pixel
        // centres like the graphs.
        PaintOp hatch;
        hatch.kind = PaintOp::Kind::Lines;
        hatch.antialias = true;
        hatch.pen = QPen(toColor(fillColour));
        hatch.pen.setWidthF(1);
        hatch.pen.setCapStyle(Qt::FlatCap);
        const QPointF half(0.5, 0.5);
        for (const auto &[a, b] : hatchLines(points))
            hatch.points << QPointF(a.x, a.y) + half << QPointF(b.x, b.y) + half;
        if (!hatch.points.isEmpty()) {
            setExtent(hatch, hatch.points.boundingRect());
            paint(std::move(hatch));
        }
    }
    PaintOp op;
    op.kind = PaintOp::Kind::Polygon;
    op.antialias = !crisp_;
    op.pen = qpen();
    op.brush = style == FillStyle::Hatched ? QBrush(Qt::NoBrush) : QBrush(toColor(fillColour));
    if (crisp_) {
        op.pixels = snapped(poly);
        setExtent(op, QRectF(op.pixels.boundingRect()));
    } else {
        poly.translate(0.5, 0.5);
        op.points = std::move(poly);
        setExtent(op, op.points.boundingRect());
    }
    paint(std::move(op));
}

void PainterCanvas::fillEllipse(int left, int top, int right, int bottom, std::uint32_t colour)
{
    drawStroke();
    PaintOp op;
    op.kind = PaintOp::Kind::Ellipse;
    op.brush = QBrush(toColor(colour));
    op.rect = QRectF(left, top, right - left, bottom - top);
    setExtent(op, op.rect);
    paint(std::move(op));
}

void PainterCanvas::frameEllipse(int left, int top, int right, int bottom, std::uint32_t colour, int thickness)
{
    drawStroke();
    PaintOp op;
    op.kind = PaintOp::Kind::Ellipse;
    op.pen = QPen(toColor(colour));
    op.pen.setWidth(std::max(1, thickness));
    const double inset = op.pen.widthF() / 2;
    op.rect = QRectF(left + inset, top + inset, right - left - 2 * inset, bottom - top - 2 * inset);
    setExtent(op, op.rect);
    paint(std::move(op));
}

void PainterCanvas::textOut(int x, int y, const QString &text)
{
    drawStroke();
    PaintOp op;
    op.kind = PaintOp::Kind::Text;
    op.font = font_;
    op.pen = QPen(textColour_);
    const QFontMetrics fm(font_);
    op.at = QPoint(x, y + fm.ascent());
    op.text = text;
    // Generous: glyphs may reach beyond the font's ascent and descent.
    op.top = y - fm.height();
    op.bottom = y + 2 * fm.height();
    paint(std::move(op));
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

namespace {
// Bands a painting thread owns.
constexpr int kBandsPerThread = 1;
// What a row costs even where nothing is painted on it (the clear, the clip).
constexpr double kRowWork = 0.5;
} // namespace

ImageCanvas::ImageCanvas(int width, int height, qreal devicePixelRatio)
    : width_(std::max(1, width)), height_(std::max(1, height)), threads_(drawingThreads())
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

int ImageCanvas::drawingThreads()
{
    return lorimund::drawingThreads();
}

void ImageCanvas::setThreads(int threads)
{
    drawStroke();
    paintKept();
    threads_ = std::clamp(threads, 1, 64);
    bands_.reset();
}

bool ImageCanvas::banded() const
{
    // Bands start on whole pixels of both the image and the logical surface.
    const qreal dpr = image_.devicePixelRatio();
    return threads_ > 1 && height_ >= 2 * kBandsPerThread * threads_ && dpr == std::round(dpr);
}

QPainter &ImageCanvas::painter()
{
    paintKept();
    if (!painter_.isActive())
        painter_.begin(&image_);
    return painter_;
}

void ImageCanvas::endPainting()
{
    paintKept();
    if (painter_.isActive())
        painter_.end();
}

void ImageCanvas::paint(PaintOp &&op)
{
    if (!banded()) {
        paintOp(painter(), op);
        return;
    }
    if (!bands_)
        bands_ = std::make_unique<BandPainter>(threads_);
    if (!bands_->active()) {
        if (painter_.isActive())
            painter_.end();
        bands_->begin(image_, width_, height_, bandEdges());
    }
    prepare(op);
    bands_->add(std::move(op));
}

std::vector<int> ImageCanvas::bandEdges()
{
    const int bands = kBandsPerThread * threads_;
    if (rowWork_.size() != std::size_t(height_) + 1)
        rowWork_.assign(std::size_t(height_) + 1, 0.0);
    std::vector<double> work(static_cast<std::size_t>(height_));
    double total = 0, running = 0;
    for (int y = 0; y < height_; ++y) {
        running += rowWork_[std::size_t(y)];
        work[std::size_t(y)] = running + kRowWork;
        total += work[std::size_t(y)];
    }
    // The bands share the work summed over the rows; each has a row at least.
    std::vector<int> edges(std::size_t(bands) + 1, height_);
    edges[0] = 0;
    double sum = 0;
    int band = 1;
    for (int y = 0; y < height_ && band < bands; ++y) {
        sum += work[std::size_t(y)];
        while (band < bands && sum >= total * band / bands) {
            edges[std::size_t(band)] = y + 1;
            ++band;
        }
    }
    for (int b = 1; b < bands; ++b)
        edges[std::size_t(b)] =
            std::clamp(edges[std::size_t(b)], edges[std::size_t(b) - 1] + 1, height_ - (bands - b));
    // The next passes weigh this one half.
    for (double &w : rowWork_)
        w /= 2;
    return edges;
}

void ImageCanvas::prepare(PaintOp &op)
{
    // A pen works out its dash pattern when it is first asked for it: here, before
    // the painting threads share it.
    if (op.pen.style() != Qt::SolidLine && op.pen.style() != Qt::NoPen)
        (void)op.pen.dashPattern();
    if (rowWork_.size() != std::size_t(height_) + 1)
        rowWork_.assign(std::size_t(height_) + 1, 0.0);
    const double last = height_ - 1;
    // A stretch of rows from a to b (in either order) costs `work` on each.
    const auto span = [&](double a, double b, double work) {
        if (a > b)
            std::swap(a, b);
        if (!(b >= 0 && a <= last))
            return;
        rowWork_[std::size_t(std::max(a, 0.0))] += work;
        rowWork_[std::size_t(std::min(b, last)) + 1] -= work;
    };
    switch (op.kind) {
    case PaintOp::Kind::Polyline:
        if (!op.points.isEmpty()) {
            // A line paints about its width on each row it crosses.
            const double w = std::max(1.0, op.pen.widthF());
            const QPointF *pts = op.points.constData();
            const qsizetype segments = op.points.size() - 1;
            const double inRight = width_ - kInside, inBottom = height_ - kInside;
            op.chunks.reserve(std::size_t(segments / PaintChunk::kSegments + 1));
            for (qsizetype first = 0; first < segments; first += PaintChunk::kSegments) {
                const qsizetype end = std::min(first + PaintChunk::kSegments, segments);
                PaintChunk chunk{pts[first].y(), pts[first].y(), true};
                for (qsizetype i = first; i <= end; ++i) {
                    const QPointF &q = pts[i];
                    chunk.top = std::min(chunk.top, q.y());
                    chunk.bottom = std::max(chunk.bottom, q.y());
                    chunk.inside = chunk.inside && q.x() > kInside && q.x() < inRight && q.y() > kInside &&
                                   q.y() < inBottom;
                }
                // The stretch's segments spread over the rows it spans.
                span(chunk.top, chunk.bottom, w * double(end - first) / std::max(1.0, chunk.bottom - chunk.top + 1));
                op.chunks.push_back(chunk);
                op.top = first == 0 ? chunk.top : std::min(op.top, chunk.top);
                op.bottom = first == 0 ? chunk.bottom : std::max(op.bottom, chunk.bottom);
            }
            break;
        }
        span(op.top, op.bottom, 2);
        break;
    case PaintOp::Kind::Fill:
        span(op.top, op.bottom, 1);
        break;
    default:
        span(op.top, op.bottom, 4);
        break;
    }
}

void ImageCanvas::paintKept()
{
    if (bands_ && bands_->active())
        bands_->finish();
}

bool ImageCanvas::copyInBands(PaintOp::Kind kind)
{
    if (!banded())
        return false;
    drawStroke();
    if (kind == PaintOp::Kind::Keep &&
        (snapshot_.size() != image_.size() || snapshot_.format() != image_.format() || !snapshot_.isDetached())) {
        snapshot_ = QImage(image_.size(), image_.format());
        snapshot_.setDevicePixelRatio(image_.devicePixelRatio());
    }
    if (snapshot_.bytesPerLine() != image_.bytesPerLine())
        return false;
    PaintOp op;
    op.kind = kind;
    op.copy = snapshot_.bits();
    op.top = 0;
    op.bottom = height_;
    paint(std::move(op));
    return true;
}

void ImageCanvas::takeSnapshot()
{
    if (copyInBands(PaintOp::Kind::Keep))
        return;
    drawStroke();
    endPainting();
    snapshot_ = image_.copy();
}

bool ImageCanvas::restoreSnapshot()
{
    if (snapshot_.isNull())
        return false;
    if (copyInBands(PaintOp::Kind::Restore))
        return true;
    drawStroke();
    endPainting();
    image_ = snapshot_.copy();
    return true;
}

void ImageCanvas::discardSnapshot()
{
    paintKept();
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
