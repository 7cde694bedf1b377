/*
 * Parses an SVG document in one pass into flat lists of polylines and texts, with inherited stroke
 * colours resolved and group matrices already multiplied in, so that tests can compare coordinates
 * directly. readSvg builds the SvgContent; straightLine and polylineYAt search one that the caller
 * already holds, while polylinePoints parses the bytes itself on every call. straightLine returns
 * a pointer into the content it was given, so that content has to outlive the pointer.
 */
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QXmlStreamReader>

#include <vector>

namespace lorimund::testing {

// One polyline of an SVG document: its stroke colour and its points in document
// coordinates (the groups' matrices applied).
struct SvgPolyline {
    QString stroke;
    std::vector<QPointF> points;
};

// A text element: its content and its place in document coordinates.
struct SvgText {
    QString text;
    QPointF at;
};

struct SvgContent {
    QByteArray raw;
    std::vector<SvgPolyline> polylines;
    std::vector<SvgText> texts;
    QRectF viewBox;
    // Stays -1 when there is no root element, and is set to -1 when the attribute is missing or
    // has another unit.
    double widthMm = -1;  // the root's size when given in millimetres
    double heightMm = -1;
};

inline SvgContent readSvg(const QByteArray &svg)
{
    SvgContent out;
    out.raw = svg;
    QXmlStreamReader xml(svg);
    struct Group {
        QString stroke;
        QTransform transform;
    };
    // The bottom entry has no stroke and the identity matrix, so the root element has a parent to
    // copy from and back() is valid from the start.
    std::vector<Group> stack{{QString(), QTransform()}};
    const auto mm = [](const QStringView v) {
        return v.endsWith(QLatin1String("mm")) ? v.chopped(2).toDouble() : -1.0;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // A copy of the parent's entry: stroke and matrix are inherited, and what this element
            // changes does not reach its siblings.
            Group g = stack.back();
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("svg")) {
                out.widthMm = mm(a.value(QLatin1String("width")));
                out.heightMm = mm(a.value(QLatin1String("height")));
                const QStringList v =
                    a.value(QLatin1String("viewBox")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (v.size() == 4)
                    out.viewBox = QRectF(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble());
            }
            if (a.hasAttribute(QLatin1String("stroke")))
                g.stroke = a.value(QLatin1String("stroke")).toString();
            const QString t = a.value(QLatin1String("transform")).toString();
            // Only the matrix form is read; with another transform the parent's matrix stays in
            // force. For "matrix(1,0,0,1,0.5,0.5)", 23 characters long, mid(7, 15) leaves the six
            // numbers.
            if (t.startsWith(QLatin1String("matrix("))) {
                const QStringList v = t.mid(7, t.size() - 8).split(QLatin1Char(','));
                // Qt multiplies points from the left, so the element's own matrix must stand
                // before the parent's. A scaling by 2 inside a shift by 10 takes x = 3 to 16, not
                // to 26.
                if (v.size() == 6)
                    g.transform = QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(),
                                             v[4].toDouble(), v[5].toDouble()) *
                                  g.transform;
            }
            if (xml.name() == QLatin1String("polyline")) {
                SvgPolyline line{g.stroke, {}};
                const QStringList pts =
                    a.value(QLatin1String("points")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                for (const QString &p : pts) {
                    const QStringList xy = p.split(QLatin1Char(','));
                    if (xy.size() == 2)
                        line.points.push_back(g.transform.map(QPointF(xy[0].toDouble(), xy[1].toDouble())));
                }
                out.polylines.push_back(line);
            }
            if (xml.name() == QLatin1String("text")) {
                const QPointF at = g.transform.map(
                    QPointF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble()));
                // readElementText reads past the element's end tag, so the loop never sees that
                // end. The entry is therefore popped here, and continue skips the common push;
                // otherwise the stack would grow by one for each text.
                stack.push_back(g);
                out.texts.push_back(SvgText{xml.readElementText(QXmlStreamReader::IncludeChildElements), at});
                stack.pop_back();
                continue;
            }
            stack.push_back(g);
        } else if (xml.isEndElement()) {
            stack.pop_back();
        }
    }
    return out;
}

// Every polyline point drawn in the given stroke colour.
inline std::vector<QPointF> polylinePoints(const QByteArray &svg, const QString &stroke)
{
    std::vector<QPointF> out;
    // Points of separate polylines follow one another in document order, with nothing to mark
    // where one ends.
    for (const SvgPolyline &l : readSvg(svg).polylines)
        if (l.stroke == stroke)
            out.insert(out.end(), l.points.begin(), l.points.end());
    return out;
}

// The longest straight horizontal (or vertical) polyline of a colour: an axis or a grid line.
inline const SvgPolyline *straightLine(const SvgContent &svg, const QString &stroke, bool horizontal, double near,
                                       double within = 3)
{
    const SvgPolyline *best = nullptr;
    double bestLength = 0;
    for (const SvgPolyline &l : svg.polylines) {
        // Only polylines with exactly two points count, which keeps sampled curves of the same
        // colour out. The stroke is compared as text, so the caller must give it as the document
        // writes it.
        if (l.stroke != stroke || l.points.size() != 2)
            continue;
        const QPointF a = l.points[0], b = l.points[1];
        const double across = horizontal ? a.y() - b.y() : a.x() - b.x();
        const double along = horizontal ? std::abs(a.x() - b.x()) : std::abs(a.y() - b.y());
        const double at = horizontal ? a.y() : a.x();
        // Of equally long candidates the first one wins; without a candidate the result is null.
        if (std::abs(across) < 1e-9 && std::abs(at - near) <= within && along > bestLength) {
            best = &l;
            bestLength = along;
        }
    }
    return best;
}

// The y of a polyline of a colour at x, by linear interpolation between its vertices; NaN when none passes.
inline double polylineYAt(const SvgContent &svg, const QString &stroke, double x)
{
    for (const SvgPolyline &l : svg.polylines) {
        if (l.stroke != stroke)
            continue;
        for (std::size_t i = 1; i < l.points.size(); ++i) {
            const QPointF a = l.points[i - 1], b = l.points[i];
            // The product is zero or negative when x lies between the two ends or on one of them;
            // the second test keeps vertical segments out of the division. From (0; 10) to (4; 2),
            // x = 1 gives 10 - 8 * 1 / 4 = 8. The first segment that fits decides.
            if ((a.x() - x) * (b.x() - x) <= 0 && a.x() != b.x())
                return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
        }
    }
    // A NaN fails EXPECT_NEAR, so a missing line cannot pass for a match.
    return std::nan("");
}

} // namespace lorimund::testing
