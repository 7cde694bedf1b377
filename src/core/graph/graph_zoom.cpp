// Moving and zooming the coordinate system: scroll bars, zoom, keyboard, wheel, the
// zoom icon and the 1:1 label, and the redraw that streams of such changes share.
#include "core/graph/graphform.h"

#include "core/model/plot_model.h"
#include "core/base/host.h"
#include "core/base/menu.h"
#include "core/base/menu_names.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

#include <cmath>
#include <cstdlib>

namespace lorimund {

namespace {
// Labels show at most 15 decimals; a finer grid would show equal labels.
constexpr double kFinestStep = 1e-15;

bool finite(double v)
{
    return std::isfinite(v);
}

// Whether the grid index of the view's left or bottom edge keeps its hundredths.
bool indexPrecise(double from, double start, double step)
{
    const double k = std::round((from - start) / step);
    return finite(k) && k + 0.01 != k;
}
} // namespace

// ---------------------------------------------------------------- view bookkeeping

graphform::View graphform::currentView() const
{
    return {model_.doc.xMin, model_.doc.xMax, model_.doc.yMin, model_.doc.yMax};
}

void graphform::setView(const View &v)
{
    model_.doc.xMin = v.xMin;
    model_.doc.xMax = v.xMax;
    model_.doc.yMin = v.yMin;
    model_.doc.yMax = v.yMax;
}

bool graphform::viewFinite() const
{
    const PlotModel &m = model_;
    return finite(m.doc.xMin) && finite(m.doc.xMax) && finite(m.doc.yMin) && finite(m.doc.yMax) &&
           m.doc.xMin < m.doc.xMax && m.doc.yMin < m.doc.yMax && finite(xRange) && finite(yRange) &&
           std::isnormal(xRange) && std::isnormal(yRange) && (picWidth <= 0 || (finite(xmu) && xmu > 0)) &&
           (picHeight <= 0 || (finite(ymu) && ymu > 0));
}

bool graphform::viewPrecise() const
{
    const PlotModel &m = model_;
    return viewFinite() && xStep >= kFinestStep && yStep >= kFinestStep && finite(xStep) && finite(yStep) &&
           indexPrecise(m.doc.xMin, m.doc.settings.gridStartX, xStep) &&
           indexPrecise(m.doc.yMin, m.doc.settings.gridStartY, yStep);
}

void graphform::viewUpdated(bool x, bool y)
{
    if (x)
        peers_.updatex();
    if (y)
        peers_.updatey();
}

void graphform::viewChanged()
{
    if (deferRedraw_)
        requestRedraw();
    else
        redraw();
}

void graphform::requestRedraw()
{
    if (!frameTimer_) {
        frameTimer_ = new QTimer(this);
        frameTimer_->setSingleShot(true);
        connect(frameTimer_, &QTimer::timeout, this, &graphform::redraw);
    }
    if (frameTimer_->isActive())
        return; // the pending redraw will show the latest view
    const qint64 since = sinceRedraw_.isValid() ? sinceRedraw_.elapsed() : kFrameMs;
    frameTimer_->start(int(std::max<qint64>(0, kFrameMs - since)));
}

void graphform::redrawStarted()
{
    if (frameTimer_)
        frameTimer_->stop();
    sinceRedraw_.start();
    ++redrawCount_;
}

bool graphform::redrawPending() const
{
    return frameTimer_ && frameTimer_->isActive();
}

void graphform::flushRedraw()
{
    if (redrawPending())
        redraw();
}

void graphform::holdOneToOne()
{
    holdOneToOne_ = true;
    heldViewSet_ = false;
    applyHeldScale();
    // Without an event loop (no screen) there is no later layout to wait for.
    if (QCoreApplication::instance())
        QTimer::singleShot(0, this, [this] { holdOneToOne_ = false; });
    else
        holdOneToOne_ = false;
}

void graphform::applyHeldScale()
{
    if (!holdOneToOne_)
        return;
    PlotModel &m = model_;
    if (heldViewSet_ && (m.doc.xMin != heldView_.xMin || m.doc.xMax != heldView_.xMax || m.doc.yMin != heldView_.yMin ||
                         m.doc.yMax != heldView_.yMax)) {
        holdOneToOne_ = false; // the view was changed meanwhile: it stays as it is
        return;
    }
    if (picWidth <= 0 || picHeight <= 0)
        return;
    // As "1:1" keeping the x range and the y centre.
    const double oldHeight = m.doc.yMax - m.doc.yMin;
    const double newHeight = picHeight / picWidth * (m.doc.xMax - m.doc.xMin);
    m.doc.yMin += (oldHeight - newHeight) / 2;
    m.doc.yMax = m.doc.yMin + newHeight;
    heldView_ = currentView();
    heldViewSet_ = true;
    rescale();
    viewUpdated(false, true);
}

// ---------------------------------------------------------------- shifts

void graphform::scrlr(int n)
{
    shiftView(n, true);
}

void graphform::scrud(int n)
{
    shiftView(n, false);
}

void graphform::shiftView(int n, bool horizontal)
{
    if (n == 0)
        return;
    const View before = currentView();
    double &from = horizontal ? model_.doc.xMin : model_.doc.yMin;
    double &to = horizontal ? model_.doc.xMax : model_.doc.yMax;
    const double d = n * (horizontal ? xRange : yRange) / 100;
    from += d;
    to += d;
    if (!keepIfFinite(before))
        return;
    viewUpdated(horizontal, !horizontal);
    viewChanged();
}

bool graphform::keepIfFinite(const View &before)
{
    rescale();
    if (viewFinite())
        return true;
    setView(before);
    rescale();
    return false;
}

// ---------------------------------------------------------------- zoom

void graphform::zoom(int button, int shift, double x, double y)
{
    PlotModel &m = model_;
    if (menu_.isChecked(QLatin1String(menu::mn_zoomtoggle)))
        return; // "Zoom sperren"
    if (shift == 0) {
        if (button == 1 && (m.session.mouseMode & 64))
            parkop(x, y, 0);
        return;
    }
    const View before = currentView();
    const double xr = xRange, yr = yRange;
    y = picHeight - y;
    const double xw = x / xmu + m.doc.xMin;
    const double yw = y / ymu + m.doc.yMin;
    if (shift == 1) {
        if (button != 1 && button != 2)
            return; // no change of the view: nothing to store or draw
        m.pushZoomHistory();
        if (button == 2) {
            // The clicked point moves to the centre.
            const double dx = (picWidth / 2 - x) / xmu;
            const double dy = (picHeight / 2 - y) / ymu;
            m.doc.xMin -= dx;
            m.doc.xMax -= dx;
            m.doc.yMin -= dy;
            m.doc.yMax -= dy;
        } else {
            // The clicked point becomes the origin.
            m.doc.xMin -= xw;
            m.doc.xMax = m.doc.xMin + xr;
            m.doc.yMin -= yw;
            m.doc.yMax = m.doc.yMin + yr;
        }
    } else if (shift & (2 | 4)) {
        const double fx = button != 2 ? 1 / m.doc.settings.zoomFactorA : m.doc.settings.zoomFactorA;
        const double fy = button != 2 ? 1 / m.doc.settings.zoomFactorB : m.doc.settings.zoomFactorB;
        m.pushZoomHistory();
        // The point under the mouse keeps its place.
        if (shift & 2) {
            m.doc.xMin = xw - (xw - m.doc.xMin) * fx;
            m.doc.xMax = fx * xr + m.doc.xMin;
        }
        if (shift & 4) {
            m.doc.yMin = yw - (yw - m.doc.yMin) * fy;
            m.doc.yMax = yr * fy + m.doc.yMin;
        }
    }
    rescale();
    // A view that would lose precision or overflow is undone; the stored view stays.
    if (!viewPrecise()) {
        setView(before);
        rescale();
    }
    viewUpdated(true, true);
    viewChanged();
}

void graphform::parkop(double x, double y, int mode)
{
    peers_.parkop(x, y, mode);
}

void graphform::zoomBack()
{
    if (!model_.zoomBack())
        return;
    rescale();
    viewUpdated(true, true);
    viewChanged();
}

// ---------------------------------------------------------------- keyboard and wheel

bool graphform::takesKey(Key key)
{
    switch (key) {
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
    case Key::Keypad2:
    case Key::Keypad4:
    case Key::Keypad6:
    case Key::Keypad8:
    case Key::X:
    case Key::Y:
    case Key::Z:
    case Key::Plus:
    case Key::Minus:
        return true;
    default:
        return false;
    }
}

void graphform::Picture1_KeyDown(Key key, int shift)
{
    host_.processEvents();
    const int step = shift == 1 ? 5 : 1;
    const double cx = picWidth / 2, cy = picHeight / 2;
    const bool ctrl = shift == 2;
    const QScopedValueRollback defer(deferRedraw_, true); // auto-repeat streams like the wheel
    // While tracing, Left and Right move the cursor along the graph.
    if (traceRow >= 0 && !ctrl && (key == Key::Left || key == Key::Right)) {
        traceStep(key == Key::Left ? -step : step);
        return;
    }
    switch (key) {
    case Key::Up:
        ctrl ? zoom(1, 4, cx, cy) : scrud(step);
        break;
    case Key::Down:
        ctrl ? zoom(2, 4, cx, cy) : scrud(-step);
        break;
    case Key::Left:
        ctrl ? zoom(2, 2, cx, cy) : scrlr(-step);
        break;
    case Key::Right:
        ctrl ? zoom(1, 2, cx, cy) : scrlr(step);
        break;
    case Key::Keypad4: // the selected point's label
    case Key::Keypad6:
    case Key::Keypad8:
    case Key::Keypad2: {
        const int dx = key == Key::Keypad4 ? -1 : key == Key::Keypad6 ? 1 : 0;
        const int dy = key == Key::Keypad8 ? 1 : key == Key::Keypad2 ? -1 : 0;
        if (peers_.nudgePointLabel(dx, dy))
            viewChanged();
        break;
    }
    case Key::X:
        peers_.einszueins(1);
        break;
    case Key::Y:
        peers_.einszueins(2);
        break;
    case Key::Minus:
        zoom(2, 6, cx, cy);
        break;
    case Key::Plus:
        zoom(1, 6, cx, cy);
        break;
    case Key::Z: // Ctrl+Z
        if (shift == 2)
            zoomBack();
        break;
    default:
        break;
    }
}

void graphform::MouseWheel(int distance, int keyState, double x, double y)
{
    // "Mausrad zoomt zum Mauszeiger": the plain wheel zooms about the pointer (the
    // centre when the wheel turns over the frame), in when turned away from the user.
    const bool pointerZoom = (keyState & (4 | 8)) == 0 && checked(menu::mn_wheelzoom);
    if (!(x >= 0 && y >= 0)) {
        x = picWidth / 2;
        y = picHeight / 2;
    }
    // One step per notch; a touchpad's small steps are summed until they make one.
    if (distance == 0)
        return;
    if ((wheelSum_ < 0) != (distance < 0))
        wheelSum_ = 0; // turning back starts a new notch
    wheelSum_ += distance;
    const QScopedValueRollback defer(deferRedraw_, true);
    while (std::abs(wheelSum_) >= 120) {
        const bool towardsUser = wheelSum_ < 0;
        wheelSum_ += towardsUser ? 120 : -120;
        if (pointerZoom)
            zoom(towardsUser ? 2 : 1, 6, x, y);
        else if (keyState & 8)
            zoom(towardsUser ? 1 : 2, 6, picWidth / 2, picHeight / 2);
        else if (keyState & 4)
            scrud(towardsUser ? -5 : 5);
        else
            scrud(towardsUser ? -1 : 1);
    }
}

// ---------------------------------------------------------------- zoom icon and 1:1

void graphform::Image1_MouseUp(int button, int shift)
{
    if (shift == 1) {
        peers_.showIntervals();
    } else if (shift == 2) {
        peers_.zoomOptions();
    } else {
        zoom(button, 6, picWidth / 2, picHeight / 2);
    }
}

void graphform::Label2_MouseUp(int button)
{
    peers_.einszueins(button);
}

} // namespace lorimund
