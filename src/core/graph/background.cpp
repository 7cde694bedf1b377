/*
 * Paints the backdrop in one fixed order, grid first, then axes, then labels, so that later layers
 * lie on top, or puts back the stored snapshot instead. helpline settles piAxis_ and piStep_
 * before anything is drawn, because the grid and the x labels both read them. Positions are worked
 * out in twips with the origin at the lower left and turned into pixels at the moment of drawing.
 * Grid lines and labels take their first index and their limits from gridWalk, which keeps labels
 * on grid values.
 */
#include "core/graph/graphform.h"

#include "core/graph/scale.h"
#include "core/model/plot_model.h"
#include "core/base/menu_names.h"

#include <cmath>

// The background of the graph window: grid, axes with their arrows and names, and
// the tick labels. Drawn once per view and kept as the canvas's snapshot.

namespace lorimund {

namespace {
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0;
// The window font that the x-axis name's width is estimated in (character height 13 px).
const FontParams kWindowFont{QStringLiteral("Arial"), 400, 13};
} // namespace

void graphform::helpline()
{
    Canvas &dc = *drawDC_;
    PlotModel &m = model_;
    // The snapshot may hold the rows that do not use a changing parameter as well.
    if (backImage_ && cacheParams_.none() && emfMode == 0 && dc.restoreSnapshot())
        return;
    // Cleared before drawing starts and set again only after takeSnapshot, so a pass with emfMode
    // other than 0 leaves no snapshot marked as usable and the next screen pass paints afresh.
    backImage_ = false;
    cacheParams_.reset();
    dc.clear(kWhite);
    dc.setTextColour(kBlack);
    const int savedPen = selectedPen_;
    selectObject(kGridPen);

    PiStep pi;
    // piStep_ is replaced only when a pi step was found; otherwise it keeps an older value, so
    // readers have to test piAxis_ first.
    piAxis_ = checked(menu::mn_xpi) &&
              piGridStep(xRange, m.doc.settings.gridStepX, m.doc.settings.minLinesX, m.doc.settings.maxLinesX, pi);
    if (piAxis_)
        piStep_ = pi;
    double gx = piAxis_ ? piStep_.value() : xStep, gy = yStep;
    // Only the local steps are divided, so the additional lines get no labels: with step 1 and
    // extraLines 3, lines come every 0.25 and labels still every 1.
    if (checked(menu::mn_helpdopp)) {
        gx /= (m.doc.settings.extraLines + 1);
        gy /= (m.doc.settings.extraLines + 1);
    }
    if (checked(menu::mn_helpline)) {
        drawGridX(gx);
        drawGridY(gy);
    }

    // Twips from the left and bottom edges to world zero. With xMin = -5 and xmu = 600, ox is
    // 3000. An axis exactly on the far edge counts as not visible.
    const double ox = -m.doc.xMin * xmu;
    const double oy = -m.doc.yMin * ymu;
    const bool yVisible = ox >= 0 && ox < picWidth;
    const bool xVisible = oy >= 0 && oy < picHeight;
    if (checked(menu::mn_axevis))
        drawAxes(ox, oy, xVisible, yVisible);
    if (checked(menu::mn_viewnumb))
        drawXLabels(oy, xVisible);
    if (checked(menu::mn_viewnumby))
        drawYLabels(ox, yVisible);

    selectObject(savedPen);
    if (emfMode == 0) {
        dc.takeSnapshot();
        backImage_ = true;
    }
}

namespace {
// First grid index and how many lines lie in the view; false when the grid cannot be
// walked line by line (non-finite values, a step lost in the magnitude of the index,
// or more lines than the surface has pixels).
bool gridWalk(double from, double to, double start, double step, int pixels, double &k)
{
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(step > 0) || !std::isfinite(step))
        return false;
    // Nearest index, not the next lower one: with start 0 and step 1, from = -4.6 gives -5, while
    // -4.4 gives -4. No line inside the view is lost, since the one before lies at least half a
    // step outside.
    k = roundEven((from - start) / step);
    if (!std::isfinite(k) || k + 1 == k)
        return false;
    // Both ends count: -5 to 5 with step 1 gives 10 / 1 + 1 = 11 lines.
    const double lines = (to - (step * k + start)) / step + 1;
    return std::isfinite(lines) && lines <= pixels + 2.0;
}

// Calls line(v) for every grid value v = start + k * step the walk reaches, from the
// first one at or below min up to the first one at or beyond max.
template <class Line> void walkGrid(double min, double max, double start, double step, int pixels, Line line)
{
    double k = 0;
    if (!gridWalk(min, max, start, step, pixels, k))
        return;
    double v = 0;
    int guard = pixels + 3;
    do {
        // Computed from k each time instead of adding step to v, so rounding errors do not pile up
        // across the view.
        v = step * k + start;
        line(v);
        if (k + 1 == k)
            break;
        k += 1;
    } while (v < max && --guard > 0);
}
} // namespace

double graphform::xGridStart() const
{
    // On a pi axis the walk starts at zero, which makes k the multiple of the pi step that piLabel
    // is given; a shifted start would put wrong texts at the lines.
    return piAxis_ ? 0.0 : model_.doc.settings.gridStartX;
}

void graphform::drawGridX(double step)
{
    PlotModel &m = model_;
    Canvas &dc = *drawDC_;
    const double bottom = pixelY(0);
    walkGrid(m.doc.xMin, m.doc.xMax, xGridStart(), step, dc.pixelWidth(), [&](double xv) {
        const double x = pixelX((xv - m.doc.xMin) * xmu);
        dc.moveToF(x, 0);
        dc.lineToF(x, bottom);
    });
}

void graphform::drawGridY(double step)
{
    PlotModel &m = model_;
    Canvas &dc = *drawDC_;
    const double right = pixelX(picWidth);
    walkGrid(m.doc.yMin, m.doc.yMax, m.doc.settings.gridStartY, step, dc.pixelHeight(), [&](double yv) {
        const double y = pixelY((yv - m.doc.yMin) * ymu);
        dc.moveToF(0, y);
        dc.lineToF(right, y);
    });
}

void graphform::drawAxes(double ox, double oy, bool xVisible, bool yVisible)
{
    PlotModel &m = model_;
    Canvas &dc = *drawDC_;
    const double tx = m.session.twipsPerPixelX, ty = m.session.twipsPerPixelY;
    const std::uint32_t black = kBlack;
    if (yVisible) {
        selectObject(kAxisPen);
        // The shaft starts inside the arrowhead, whose base is at 65 twips. At 15 twips per pixel
        // both round to 4 and the tip to 0, so the filled head covers the end of the line.
        dc.moveToF(pixelX(ox), toPixel(64 / ty));
        dc.lineToF(pixelX(ox), pixelY(0));
        if (checked(menu::mn_axname)) {
            selectObject(kNameFont);
            dc.textOut(toPixel((ox + 120) / tx), -2, m.doc.settings.yAxisName);
        }
        const double oxp = pixelX(ox);
        const double top = roundEven(1 / ty), base = roundEven(65 / ty);
        selectObject(kThinPen);
        dc.polygon({{oxp, top}, {oxp + 4, base}, {oxp - 4, base}, {oxp, top}}, black);
    }
    if (xVisible) {
        selectObject(kAxisPen);
        const double y = pixelY(oy);
        dc.moveToF(0, y);
        dc.lineToF(toPixel((picWidth - 64) / tx), y);
        if (checked(menu::mn_axname)) {
            dc.setFont(kWindowFont);
            // The width measured at 13 pixels is scaled to the name's size: 20 pixels measured,
            // nameFontSize 26 and 15 twips per pixel give 600 twips. kNameFont has to be selected
            // afterwards because setFont replaced the current font.
            const double wname =
                dc.textExtent(m.doc.settings.xAxisName).width * tx * m.doc.settings.nameFontSize / 13.0;
            selectObject(kNameFont);
            const double nx = picWidth - charWidth[0] - wname;
            const double ny = picHeight - oy - charHeight[0] - 60;
            dc.textOut(toPixel(nx / tx), toPixel(ny / ty), m.doc.settings.xAxisName);
        }
        const double x1 = roundEven((picWidth - 21) / tx), x2 = roundEven((picWidth - 82) / tx);
        const double oyp = pixelY(oy);
        selectObject(kThinPen);
        dc.polygon({{x1, oyp}, {x2, oyp - 4}, {x2, oyp + 4}, {x1, oyp}}, black);
    }
}

void graphform::drawXLabels(double oy, bool xVisible)
{
    PlotModel &m = model_;
    Canvas &dc = *drawDC_;
    const double tx = m.session.twipsPerPixelX, ty = m.session.twipsPerPixelY;
    double k = 0;
    const double step = piAxis_ ? piStep_.value() : xStep, start = xGridStart();
    if (!gridWalk(m.doc.xMin, m.doc.xMax, start, step, dc.pixelWidth(), k))
        return;
    double last = 0;
    double pos = xVisible ? oy - 100 : charHeight[1];
    // pos is the label's top edge above the lower border. If less than a character height is left
    // under the axis, the labels move above it: charHeight[1] = 200 and oy = 250 give 150, which
    // becomes 490. Without a visible axis they stand on the lower border.
    if (pos < charHeight[1])
        pos = roundEven(1.2 * charHeight[1] + oy);
    double xv = 0;
    int guard = dc.pixelWidth() + 3;
    do {
        xv = step * k + start;
        const QString text = piAxis_ ? piLabel(k, piStep_) : fmtnum(xv, m.doc.xLabelFormat);
        selectObject(kNumberFont);
        const double w = roundEven(dc.textExtent(text).width * tx);
        const double c = roundEven((xv - m.doc.xMin) * xmu);
        const double left = roundEven(c - w / 2);
        // A label that would come within 80 twips of the previous one, or reach the right edge, is
        // dropped together with its tick. last moves on only for drawn labels, so dense steps thin
        // out instead of overlapping.
        if (left > last + 80 && left + w < picWidth) {
            dc.textOut(toPixel(left / tx), toPixel((picHeight - pos) / ty), text);
            if (xVisible) {
                selectObject(kAxisPen);
                dc.moveToF(pixelX((xv - m.doc.xMin) * xmu), toPixel((picHeight - oy - 60) / ty));
                dc.lineToF(pixelX((xv - m.doc.xMin) * xmu), toPixel((picHeight - oy + 50) / ty));
            }
            last = left + w;
        }
        if (k + 1 == k)
            break;
        k += 1;
    } while (xv < m.doc.xMax && --guard > 0);
}

void graphform::drawYLabels(double ox, bool yVisible)
{
    PlotModel &m = model_;
    Canvas &dc = *drawDC_;
    const double tx = m.session.twipsPerPixelX, ty = m.session.twipsPerPixelY;
    double k = 0;
    if (!gridWalk(m.doc.yMin, m.doc.yMax, m.doc.settings.gridStartY, yStep, dc.pixelHeight(), k))
        return;
    // Starting at one character height keeps the lowest label from being cut off at the bottom.
    // With a height of 200, a label centred at 1000 has top 1100 and sets last to 1300, so the
    // next centre must lie above 1200.
    double last = charHeight[1];
    double yv = 0;
    int guard = dc.pixelHeight() + 3;
    do {
        yv = yStep * k + m.doc.settings.gridStartY;
        const QString text = fmtnum(yv, m.doc.yLabelFormat);
        const double cy = roundEven((yv - m.doc.yMin) * ymu);
        const double top = roundEven(charHeight[1] / 2.0 + cy);
        if (top > last && top < picHeight) {
            selectObject(kNumberFont);
            const double w = roundEven(dc.textExtent(text).width * tx);
            // Right-aligned: the text ends 135 twips left of the axis, or 70 twips from the right
            // edge when no axis is visible. If it would start left of the surface, it goes to the
            // right of the axis instead.
            double lx = roundEven(yVisible ? ox - w - 135 : picWidth - w - 70);
            if (lx < 0)
                lx = roundEven(ox + 120);
            // With the y axis far off the surface ox + 120 is far off too; such a
            // label would not be seen anyway.
            if (lx + w > 0 && lx < picWidth)
                dc.textOut(toPixel(lx / tx), toPixel((picHeight - top) / ty), text);
            if (yVisible) {
                selectObject(kAxisPen);
                const double tick = pixelY((yv - m.doc.yMin) * ymu);
                dc.moveToF(toPixel((ox - 60) / tx), tick);
                dc.lineToF(toPixel((ox + 40) / tx), tick);
            }
            last = top + charHeight[1];
        }
        if (k + 1 == k)
            break;
        k += 1;
    } while (yv < m.doc.yMax && --guard > 0);
}

} // namespace lorimund
