// The mouse on Picture1: dragging the coordinate system, the zoom frame, clicks that
// zoom, the context menu and the read-out of coordinates and function values.
#include "core/graph/graphform.h"

#include "core/expr/translate.h"
#include "core/graph/parsed_terms.h"
#include "core/graph/scale.h"
#include "core/model/number_text.h"
#include "core/model/plot_model.h"

#include <cmath>

namespace lorimund {

namespace {
// A zoom frame smaller than this (20 pixels) in either direction is ignored.
constexpr double kMinFrame = 300;
// The read-out names a graph that passes within 8 pixels of the pointer vertically.
constexpr double kHoverDistance = 120;
} // namespace

void graphform::Picture1_MouseDown(int button, int shift, double X, double Y)
{
    PlotModel &m = model_;
    if (button == 2 && shift == 0) {
        if (!hoverNames.isEmpty()) {
            const QString name = hoverNames.section(QLatin1Char(','), 0, 0);
            int row = 0;
            const int last = std::min<int>(m.doc.lastRow, kRowCount - 1);
            while (row <= last && m.doc.fn[std::size_t(row)].def.name != name)
                ++row;
            m.session.currentRow = std::int16_t(std::min(row, kRowCount - 1));
            peers_.popchange(true, false, true);
        } else {
            peers_.popchange(true, false, false);
        }
        return;
    }
    if (button != 1)
        return;
    if (!statusText.isEmpty() && Label1Text != statusText) {
        Label1Text = statusText;
        emit changed();
    }
    if (shift != 0 || dragState != 0)
        return;
    if (m.session.mouseMode & 4) {
        m.pushZoomHistory();
        dragX0_ = X;
        dragY0_ = Y;
        dragView_ = currentView();
        dragState = 1;
    } else if (m.session.mouseMode & 8) {
        frameX0_ = frameX1_ = X;
        frameY0_ = frameY1_ = Y;
        dragState = 2;
        frame = {X, Y, 0, 0};
        frameVisible = true;
        emit changed();
    }
}

void graphform::Picture1_MouseMove(int button, int shift, double X, double Y)
{
    PlotModel &m = model_;
    hoverNames.clear();
    if (dragState == 1) {
        // The view follows the mouse; drawn once per frame with the latest position.
        const View before = currentView();
        const double dx = (X - dragX0_) / xmu;
        const double dy = (Y - dragY0_) / ymu;
        m.doc.xMax = dragView_.xMax - dx;
        m.doc.xMin = dragView_.xMin - dx;
        m.doc.yMax = dragView_.yMax + dy;
        m.doc.yMin = dragView_.yMin + dy;
        if (!keepIfFinite(before))
            return;
        viewUpdated(true, true);
        requestRedraw();
        return;
    }
    const double xw = X / xmu + m.doc.xMin;
    const double yw = (picHeight - Y) / ymu + m.doc.yMin;
    if (button == 1 && shift == 0 && (m.session.mouseMode & 64)) {
        parkop(X, Y, -1);
    } else if ((m.session.mouseMode & 8) && dragState > 1) {
        frameX1_ = X;
        frameY1_ = Y;
        frame = {X > frameX0_ ? frameX0_ : X, Y > frameY0_ ? frameY0_ : Y, std::abs(X - frameX0_),
                 std::abs(Y - frameY0_)};
        emit changed();
    }
    readout(X, Y, xw, yw);
    if (traceRow >= 0 && dragState == 0)
        traceTo(xw);
}

void graphform::startTrace(int row)
{
    const PlotModel &m = model_;
    if (row < 0 || row >= kRowCount || m.derived.fn[std::size_t(row)].fTerm.isEmpty() ||
        !m.doc.fn[std::size_t(row)].def.isFunction())
        return;
    traceRow = row;
    traceTo(traceRow == row && traceX >= m.doc.xMin && traceX <= m.doc.xMax ? traceX : (m.doc.xMin + m.doc.xMax) / 2);
}

void graphform::stopTrace()
{
    if (traceRow < 0)
        return;
    traceRow = -1;
    Label1Text.clear();
    emit changed();
    requestRedraw();
}

void graphform::traceTo(double x)
{
    PlotModel &m = model_;
    if (traceRow < 0 || traceRow >= kRowCount || m.derived.fn[std::size_t(traceRow)].fTerm.isEmpty()) {
        stopTrace();
        return;
    }
    const double pixel = m.session.twipsPerPixelX / xmu; // one pixel in x
    traceX = std::clamp(peers_.snapTrace(traceRow, x, 6 * pixel), m.doc.xMin, m.doc.xMax);
    const FunctionRow &r = m.doc.fn[std::size_t(traceRow)];
    ParsedTerms parsed(ev_);
    const Evaluator::Handle h = parsed.parse(m.derived.fn[std::size_t(traceRow)].fTerm);
    const auto at = [&](double x) {
        setX(x);
        const double v = h > 0 ? ev_.evEvaluate(h) : std::nan("");
        evalError();
        return v;
    };
    // The derivative by a five-point central difference.
    const double d = std::max(1e-4 * (m.doc.xMax - m.doc.xMin), 1e-12 * std::fabs(traceX));
    const double y = at(traceX);
    const double slope = (at(traceX - 2 * d) - 8 * at(traceX - d) + 8 * at(traceX + d) - at(traceX + 2 * d)) / (12 * d);
    const auto text = [&](double v, const QString &format) {
        return std::isfinite(v) ? fmtnum(v, format) : QStringLiteral("–");
    };
    Label1Text = QStringLiteral("Graph verfolgen: %1    x = %2    %1(x) = %3    %1'(x) = %4")
                     .arg(r.def.name, text(traceX, m.doc.xLabelFormat), text(y, m.doc.yLabelFormat),
                          text(slope, m.doc.yLabelFormat));
    emit changed();
    requestRedraw();
}

void graphform::readout(double /*X*/, double Y, double xw, double yw)
{
    PlotModel &m = model_;
    statusText.clear();
    const int last = std::min<int>(m.doc.lastRow, kRowCount - 1);
    for (int j = 0; j <= last; ++j) {
        const FunctionRow &r = m.doc.fn[std::size_t(j)];
        const RowNodes &nodes = m.cache.fn[std::size_t(j)];
        const RowTerms &t = m.derived.fn[std::size_t(j)];
        if (t.fTerm.isEmpty() || !r.appearance.visible || t.isIntegral() || !r.def.isFunction())
            continue;
        if (!(xw >= nodes.nodeFromX && xw <= nodes.nodeToX))
            continue;
        double ty = 0;
        {
            ParsedTerms parsed(ev_);
            const Evaluator::Handle h = parsed.parse(makemy(t.fTerm));
            setX(xw);
            ty = h ? ev_.evEvaluate(h) : 0;
            if (h == 0 || ev_.evGetError() != 0) {
                evalError();
                continue;
            }
        }
        if (!(std::abs(Y - (picHeight - ty)) < kHoverDistance))
            continue;
        hoverNames += (hoverNames.isEmpty() ? QString() : QStringLiteral(", ")) + r.def.name;
        // The value at the x that the read-out shows.
        setX(evaluateNumber(ev_, fmtnum(xw, m.doc.xLabelFormat)).value);
        ParsedTerms parsed(ev_);
        const Evaluator::Handle hf = parsed.parse(t.fTerm);
        const double value = hf ? ev_.evEvaluate(hf) : 0;
        if (hf == 0 || ev_.evGetError() != 0) {
            evalError();
            continue;
        }
        statusText =
            (statusText.isEmpty() ? QStringLiteral("x=") + fmtnum(xw, m.doc.xLabelFormat) + QStringLiteral(";  ")
                                  : statusText + QStringLiteral(";  ")) +
            r.def.name + QStringLiteral("(x)=") + fmtnum(value, m.doc.yLabelFormat);
    }
    QString text;
    if (statusText.isEmpty()) {
        if (!hoverNames.isEmpty())
            text = QStringLiteral("Graph von ") + hoverNames + QStringLiteral(",     ");
        text += QStringLiteral("Koordinaten:   x = ") + fmtnum(xw, m.doc.xLabelFormat) +
                QStringLiteral("        y = ") + fmtnum(yw, m.doc.yLabelFormat);
    } else {
        text = statusText;
    }
    if (text != Label1Text) {
        Label1Text = text;
        emit changed();
    }
}

void graphform::Picture1_MouseUp(int button, int shift, double X, double Y)
{
    PlotModel &m = model_;
    if ((m.session.mouseMode & 8) && dragState >= 2) {
        frameVisible = false;
        emit changed();
        if (frame.width >= kMinFrame && frame.height >= kMinFrame) {
            const View before = currentView();
            m.pushZoomHistory();
            m.doc.yMax = (picHeight - frame.top) / ymu + m.doc.yMin;
            m.doc.yMin = m.doc.yMax - frame.height / ymu;
            m.doc.xMin = m.doc.xMin + frame.left / xmu;
            m.doc.xMax = frame.width / xmu + m.doc.xMin;
            rescale();
            if (!viewPrecise()) {
                setView(before);
                rescale();
            }
            viewUpdated(true, true);
            redraw();
            // After one frame zoom the left button moves the coordinate system again.
            m.session.mouseMode = std::uint8_t((m.session.mouseMode & 240) | 4);
            peers_.frameZoomDone();
        }
    } else {
        // The end of a drag: its latest view is drawn now, not a frame later.
        flushRedraw();
        zoom(button, shift, X, Y);
    }
    dragState = 0;
}

} // namespace lorimund
