/*
 * Draws the whole exported picture, title, graph and legend, onto one canvas. The legend texts
 * come from the plot model's rows; the drawing itself runs through stacked canvas filters, where a
 * part shifts coordinates to its place and, for black and white, a monochrome filter beneath it
 * replaces colours. Title, graph and legend therefore draw from their own origin in their usual
 * colours. The white clearing has to come first, because the parts are painted on top of it.
 */
#include "core/export/picture.h"

#include "core/graph/graphform.h"
#include "core/model/plot_model.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace lorimund {

namespace {
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0;
const FontParams kTitleFont{QStringLiteral("Arial"), 700, 16};
const FontParams kLegendFont{QStringLiteral("Arial"), 400, 13};
constexpr int kSampleLength = 36; // the line before each legend text

// Squares and cubes as on the blackboard: x^2 is written x².
QString schoolText(QString term)
{
    // The lookahead leaves longer exponents alone: x^23 and x^2.5 stay as typed, while x^2+1
    // becomes x²+1.
    static const QRegularExpression power(QStringLiteral("\\^([23])(?![0-9.,])"));
    QRegularExpressionMatch m;
    qsizetype from = 0;
    while ((m = power.match(term, from)).hasMatch()) {
        term.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1) == QLatin1String("2") ? u'²' : u'³'));
        // The two matched characters shrank to one, so the search goes on right behind the new
        // superscript.
        from = m.capturedStart() + 1;
    }
    return term;
}

QString rowText(const FunctionRow &r)
{
    // An implicit row is shown by its term alone, without a name and argument in front.
    if (r.def.isImplicit())
        return schoolText(r.def.term);
    const QString variable = r.def.variable.isEmpty() ? QStringLiteral("x") : r.def.variable;
    return r.def.name + QLatin1Char('(') + variable + QStringLiteral(") = ") + schoolText(r.def.term);
}

int rowPenWidth(const PlotModel &m, int slot)
{
    const auto s = std::size_t(slot);
    // A negative override means that none is set and the slot's own width counts; an override of 0
    // is still taken and then raised to 1.
    const int w = m.doc.slotWidthOverride[s] >= 0 ? m.doc.slotWidthOverride[s] : m.doc.slotLineWidth[s];
    return std::max(1, w);
}
} // namespace

std::vector<LegendEntry> legendEntries(const PlotModel &m)
{
    std::vector<LegendEntry> out;
    const QLocale locale;
    const auto number = [&locale](double v) {
        QString t = locale.toString(v, 'g', 6);
        return t;
    };
    // lastRow is an index, so the loop includes it; a negative one gives an empty legend.
    const int last = std::min<int>(m.doc.lastRow, kRowCount - 1);
    for (int i = 0; i <= last; ++i) {
        const FunctionRow &r = m.doc.fn[std::size_t(i)];
        const RowTerms &t = m.derived.fn[std::size_t(i)];
        // A y part gets no line of its own, since its text is joined to the line of its x part
        // below.
        if (t.fTerm.isEmpty() || !r.appearance.visible || r.def.isYPart())
            continue;
        QString text = rowText(r);
        bool family = t.usesFamilyParam && r.def.familyAllowed;
        if (r.def.isXPart()) {
            // An x part without a usable partner row, or with an empty y term, is left out
            // altogether, so half a curve is never listed.
            if (r.def.yPartRow() >= kRowCount)
                continue;
            const FunctionRow &y = m.doc.fn[std::size_t(r.def.yPartRow())];
            const RowTerms &yt = m.derived.fn[std::size_t(r.def.yPartRow())];
            if (yt.fTerm.isEmpty())
                continue;
            text += QStringLiteral("; ") + rowText(y);
            // The curve is a family as soon as one of its two parts uses the parameter and allows
            // it.
            family = family || (yt.usesFamilyParam && y.def.familyAllowed);
        }
        const int fp = m.doc.familyParam;
        if (family && fp >= 0 && fp < kSlotCount && !m.derived.params[std::size_t(fp)].paramName.isEmpty()) {
            const double base = m.doc.params[std::size_t(fp)].paramValue;
            // Start -2 with count 8 and step 0.5 ends at 2 and reads "-2 … 2". A negative step
            // puts the end below the start, which is why min and max order the two numbers.
            const double end = base + m.doc.settings.familyCount * m.doc.settings.familyStep;
            text += QStringLiteral(", ") + m.derived.params[std::size_t(fp)].paramName + QStringLiteral(" = ") +
                    number(std::min(base, end)) + QStringLiteral(" … ") + number(std::max(base, end));
        }
        // The clamp keeps a slot outside the table from indexing past the colours and widths.
        const int slot = std::clamp<int>(r.appearance.colourSlot, 0, kRowCount - 1);
        out.push_back(LegendEntry{text, m.doc.colourTable[std::size_t(slot)] & 0xFFFFFF, rowPenWidth(m, slot),
                                  r.appearance.lineStyle, slot});
    }
    return out;
}

PenParams monochromePen(int colourSlot, int width)
{
    static const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot,
                                      PenStyle::DashDotDot};
    const int slot = std::max(0, colourSlot);
    // The line type repeats every five slots and the width grows by one each time: slot 7 with
    // width 2 gives the dotted style (7 % 5 = 2) at width 3.
    return PenParams{std::max(1, width) + slot / 5, kBlack, styles[slot % 5], true};
}

MonochromeCanvas::MonochromeCanvas(Canvas &target, const PlotModel &model) : ForwardingCanvas(target)
{
    // The colours are copied here, so a later change to the model's colour table does not reach
    // this canvas.
    for (int i = 0; i < kRowCount; ++i)
        rowColours_[std::size_t(i)] = model.doc.colourTable[std::size_t(i)] & 0xFFFFFF;
    grid_ = model.doc.colourTable[13] & 0xFFFFFF;
}

void MonochromeCanvas::setPen(const PenParams &pen)
{
    if (pen.smooth) {
        // A graph's pen: the first slot of its colour gives the line type.
        const auto at = std::find(rowColours_.begin(), rowColours_.end(), pen.colour);
        // Matching goes by colour, so slots that share a colour also share the line type of the
        // first one. The legend's samples are smooth and solid too and thus get the same type as
        // their graphs.
        if (at != rowColours_.end() && pen.style == PenStyle::Solid) {
            target_.setPen(monochromePen(int(at - rowColours_.begin()), pen.width));
            return;
        }
    }
    PenParams p = pen;
    // Light grey is for thin, unsmoothed pens in the grid colour. If the grid itself is black it
    // stays black, as the test could not tell it from other black lines.
    p.colour = !pen.smooth && pen.colour == grid_ && grid_ != kBlack ? kMonochromeGrid : mapped(pen.colour);
    target_.setPen(p);
}

void MonochromeCanvas::polygon(const std::vector<CanvasPoint> &points, std::uint32_t fill, FillStyle style)
{
    const std::uint32_t colour = fill & 0xFFFFFF;
    // The style is chosen from the original colour, because after mapping a coloured area could
    // not be told from a black one.
    if (colour != kBlack && colour != kWhite)
        style = FillStyle::Hatched;
    target_.polygon(points, mapped(colour), style);
}

void PartCanvas::clear(std::uint32_t colour)
{
    // pen_ holds the last pen as the caller gave it, before any monochrome mapping, so restoring
    // it through the target maps it afresh.
    const PenParams before = pen_;
    target_.setPen(PenParams{1, colour, PenStyle::Null, false});
    const double l = left_, t = top_, r = left_ + width_, b = top_ + height_;
    // The corners already include the offset, so they go to the target directly; this class's own
    // polygon() would shift them twice.
    target_.polygon({{l, t}, {r, t}, {r, b}, {l, b}}, colour);
    target_.setPen(before);
}

void PartCanvas::polygon(const std::vector<CanvasPoint> &points, std::uint32_t fill, FillStyle style)
{
    std::vector<CanvasPoint> moved = points;
    for (CanvasPoint &p : moved) {
        p.x += left_;
        p.y += top_;
    }
    target_.polygon(moved, fill, style);
}

namespace {
void drawTitle(Canvas &dc, const QString &text, int width, int height)
{
    dc.setFont(kTitleFont);
    dc.setTextColour(kBlack);
    const TextSize s = dc.textExtent(text);
    // A text wider or higher than its area starts at 0 instead of at a negative position.
    dc.textOut(std::max(0, (width - s.width) / 2), std::max(0, (height - s.height) / 2), text);
}

void drawLegend(Canvas &dc, const std::vector<LegendEntry> &entries)
{
    dc.setFont(kLegendFont);
    int y = kLegendPadding;
    for (const LegendEntry &e : entries) {
        const double middle = y + kLegendLineHeight / 2.0;
        const int left = kLegendPadding;
        if (e.pointStyle > 0) {
            for (int k = 0; k < 3; ++k) {
                // The three dots are centred at x = 14, 26 and 38, within the line sample's span
                // of 8 to 44; the cap at radius 4 keeps neighbours from touching.
                const int cx = left + 6 + k * 12, r = std::min(e.pointStyle, 4);
                dc.fillEllipse(cx - r, int(middle) - r, cx + r, int(middle) + r, e.colour);
            }
        } else {
            dc.setPen(PenParams{e.width, e.colour, PenStyle::Solid, true});
            dc.moveToF(left, middle);
            dc.lineToF(left + kSampleLength, middle);
        }
        dc.setTextColour(e.colour);
        const TextSize s = dc.textExtent(e.text);
        dc.textOut(left + kSampleLength + 10, int(std::lround(middle - s.height / 2.0)), e.text);
        y += kLegendLineHeight;
    }
    dc.flush();
}
} // namespace

void drawPicture(Canvas &target, graphform &graph, const PlotModel &model, const ExportOptions &options,
                 const PictureLayout &layout, bool redrawScreen)
{
    MonochromeCanvas mono(target, model);
    // The parts are built on dc, not on target, so that their output passes through the monochrome
    // filter when it is wanted.
    Canvas &dc = options.blackWhite ? static_cast<Canvas &>(mono) : target;
    const int width = int(std::ceil(layout.width));
    dc.clear(kWhite);
    if (layout.titleHeight > 0) {
        PartCanvas title(dc, 0, 0, width, layout.titleHeight);
        drawTitle(title, options.titleText, width, layout.titleHeight);
    }
    // Rounding up keeps a fractional last pixel inside the part: a graph 640.2 wide gets 641
    // pixels.
    PartCanvas part(dc, 0, layout.titleHeight, int(std::ceil(layout.graphWidth)), int(std::ceil(layout.graphHeight)));
    // The graph takes its size in twips and unrounded, so 640 pixels are passed as 9600.
    graph.drawOnto(part, layout.graphWidth * PictureLayout::kTwipsPerPixel,
                   layout.graphHeight * PictureLayout::kTwipsPerPixel, redrawScreen);
    if (layout.legendHeight > 0) {
        PartCanvas legend(dc, 0, int(std::lround(layout.legendTop())), width, layout.legendHeight);
        drawLegend(legend, legendEntries(model));
    }
    dc.flush();
}

} // namespace lorimund
