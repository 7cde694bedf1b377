/*
 * Puts the graph window on screen in three layers: a picture widget that paints the image and
 * takes input, a view that lays out the controls and owns the image, and an MDI frame around them.
 * The graph object reckons in twips and the widgets in pixels, so values are converted wherever
 * they cross. A resize goes to the graph through formResize, and its surfaceResized signal brings
 * makeSurface, which places the controls and replaces the image if size or pixel ratio changed.
 * The graph only borrows that image. The frame reports moves and sizes to the graph and applies
 * the graph's state in return, with a flag to stop echoes.
 */
#include "gui/graph/graphform_view.h"

#include "core/base/menu_names.h"
#include "gui/base/input_codes.h"
#include "gui/base/twips.h"
#include "gui/base/wheel_hook.h"

#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "core/base/menu.h"
#include "render/export.h"
#include "render/painter_canvas.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <cmath>

namespace lorimund {

namespace {
// The zoom icon: a magnifying glass.
QPixmap magnifier(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = size * 0.3;
    const QPointF centre(size * 0.4, size * 0.4);
    p.setPen(QPen(QColor(40, 40, 40), size / 10.0));
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(centre, r, r);
    p.setPen(QPen(QColor(40, 40, 40), size / 6.0, Qt::SolidLine, Qt::RoundCap));
    // The handle starts 0.75 r right and 0.75 r down from the centre, about 1.06 r away, so just
    // outside the ring. At size 16, r is 4.8 and the handle runs from 10.0 to 14.72 on both axes.
    p.drawLine(centre + QPointF(r * 0.75, r * 0.75), QPointF(size * 0.92, size * 0.92));
    return pixmap;
}
} // namespace

graphPicture::graphPicture(graphform &graph, QWidget *parent) : QWidget(parent), graph_(graph)
{
    setObjectName(QStringLiteral("Picture1"));
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true); // the read-out follows the pointer
}

double graphPicture::twipsX(double pixels) const
{
    return pixels * graph_.twipsPerPixelX();
}

double graphPicture::twipsY(double pixels) const
{
    return pixels * graph_.twipsPerPixelY();
}

void graphPicture::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    graph_.Picture1_MouseDown(mouseButtonCode(event->button()), shiftCode(event->modifiers()),
                              twipsX(event->position().x()), twipsY(event->position().y()));
    event->accept();
}

void graphPicture::mouseMoveEvent(QMouseEvent *event)
{
    // A move event names no single button, so the set of buttons held down is passed here, where
    // press and release pass the one that changed.
    graph_.Picture1_MouseMove(mouseButtonCode(event->buttons()), shiftCode(event->modifiers()),
                              twipsX(event->position().x()), twipsY(event->position().y()));
    event->accept();
}

void graphPicture::mouseReleaseEvent(QMouseEvent *event)
{
    graph_.Picture1_MouseUp(mouseButtonCode(event->button()), shiftCode(event->modifiers()),
                            twipsX(event->position().x()), twipsY(event->position().y()));
    event->accept();
}

// Shared by the picture and the window frame. The event's position is relative to the widget that
// got it, so a place is passed on only when that widget is the picture.
void graphWheel(graphform &graph, QWheelEvent *event, const graphPicture *over)
{
    const QPoint angle = event->angleDelta();
    // A sideways turn has no vertical part; its horizontal distance is used instead.
    const int distance = angle.y() != 0 ? angle.y() : angle.x();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Shift counts 4 and Ctrl 8, so both together give 12.
    const int keys = (mods & Qt::ShiftModifier ? 4 : 0) | (mods & Qt::ControlModifier ? 8 : 0);
    if (over)
        graph.MouseWheel(distance, keys, over->twipsX(event->position().x()), over->twipsY(event->position().y()));
    else
        graph.MouseWheel(distance, keys);
    event->accept();
}

void graphPicture::wheelEvent(QWheelEvent *event)
{
    graphWheel(graph_, event, this);
}

void graphPicture::keyPressEvent(QKeyEvent *event)
{
    const Key key = coreKey(event->key(), event->modifiers());
    // Tested before takesKey, so Escape ends the presentation whether or not the graph takes that
    // key otherwise.
    if (key == Key::Escape && graph_.presentation()) {
        graph_.leavePresentation();
        event->accept();
        return;
    }
    // The base class ignores keys it has no use for, which lets Qt offer them to the parent
    // widget.
    if (!graphform::takesKey(key)) {
        QWidget::keyPressEvent(event);
        return;
    }
    graph_.Picture1_KeyDown(key, shiftCode(event->modifiers()));
    event->accept();
}

// The pointer is borrowed from graphformView, which must hand over a new image before it frees the
// old one.
void graphPicture::setCanvas(ImageCanvas *canvas)
{
    canvas_ = canvas;
    update();
}

void graphPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!canvas_) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    // The image may be smaller than the widget until a new one is made; the white fill covers the
    // rest.
    p.fillRect(rect(), Qt::white);
    const QImage &image = canvas_->image();
    p.drawImage(QPoint(0, 0), image);
    if (graph_.frameVisible) {
        const ControlRect &f = graph_.frame;
        const double tx = graph_.twipsPerPixelX(), ty = graph_.twipsPerPixelY();
        // Pen width 0 is a cosmetic pen, one pixel wide at any scale. The frame is divided down
        // from twips: at 15 twips to the pixel, a left edge of 300 is drawn at 20.
        p.setPen(QPen(Qt::black, 0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(f.left / tx, f.top / ty, f.width / tx, f.height / ty));
    }
    // Found while painting, so the old image is still shown this once and the signal asks for a
    // better one.
    if (!qFuzzyCompare(image.devicePixelRatio(), devicePixelRatioF()))
        emit ratioChanged();
}

graphformView::graphformView(graphform &graph, QWidget *parent)
    : QWidget(parent), graph_(graph), picture_(new graphPicture(graph, this)),
      hScroll_(new QScrollBar(Qt::Horizontal, this)), vScroll_(new QScrollBar(Qt::Vertical, this)),
      label1_(new QLabel(this)), image1_(new QLabel(this)), label2_(new QLabel(this))
{
    setObjectName(QStringLiteral("graphform"));
    hScroll_->setObjectName(QStringLiteral("HScroll1"));
    vScroll_->setObjectName(QStringLiteral("VScroll1"));
    label1_->setObjectName(QStringLiteral("Label1"));
    // Both bars rest at 0 in the middle and return there after each step, so there is room to
    // nudge either way.
    hScroll_->setRange(-10, 10);
    vScroll_->setRange(-10, 10); // shown top to bottom; the window's own values run 10..-10
    hScroll_->setValue(0);
    vScroll_->setValue(0);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setToolTip(QStringLiteral("Links oder rechts klicken für Zoom"));
    image1_->setPixmap(magnifier(16));
    image1_->setAlignment(Qt::AlignCenter);
    // A QLabel has no click signal, so the releases over this label and the 1:1 label are caught
    // in eventFilter.
    image1_->installEventFilter(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setText(QStringLiteral("1:1"));
    label2_->setToolTip(QStringLiteral("Links oder rechts anklicken für Skalierungsverhältnis 1:1"));
    // Without this the label would not paint the Window colour set below.
    label2_->setAutoFillBackground(true);
    label2_->setAlignment(Qt::AlignCenter);
    QPalette pink = label2_->palette();
    pink.setColor(QPalette::Window, QColor(255, 192, 192));
    label2_->setPalette(pink);
    label2_->installEventFilter(this);
    setMinimumSize(120, 120);
    connect(hScroll_, &QScrollBar::valueChanged, this, &graphformView::hScrolled);
    connect(vScroll_, &QScrollBar::valueChanged, this, &graphformView::vScrolled);
    connect(&graph_, &graphform::surfaceResized, this, &graphformView::makeSurface);
    connect(&graph_, &graphform::imageChanged, picture_, qOverload<>(&QWidget::update));
    connect(&graph_, &graphform::changed, this, &graphformView::showState);
    // Queued, because the signal comes from inside paintEvent: a direct call could replace the
    // image while it is still being painted.
    connect(picture_, &graphPicture::ratioChanged, this, &graphformView::formResize, Qt::QueuedConnection);
}

// The image dies with the view while the graph may live on, so the graph must let go of it first.
// A surface set by someone else is left alone.
graphformView::~graphformView()
{
    if (graph_.surface() == canvas_.get())
        graph_.setSurface(nullptr);
}

bool graphformView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == image1_ || watched == label2_)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int button = mouseButtonCode(mouse->button());
        if (watched == image1_)
            graph_.Image1_MouseUp(button, shiftCode(mouse->modifiers()));
        else
            graph_.Label2_MouseUp(button);
        // The release counts as handled and does not reach the label.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Treats the bar as a pair of nudge buttons: a click on the right arrow gives 1, the graph is told
// 1, and the bar goes back to 0. The blocker keeps that reset from calling this slot again.
void graphformView::hScrolled(int value)
{
    if (value == 0)
        return;
    graph_.HScroll1_Change(value);
    const QSignalBlocker block(hScroll_);
    hScroll_->setValue(0);
}

void graphformView::vScrolled(int value)
{
    if (value == 0)
        return;
    // Qt counts downwards, the graph upwards: the upper arrow gives -1 here and 1 there.
    graph_.VScroll1_Change(-value);
    const QSignalBlocker block(vScroll_);
    vScroll_->setValue(0);
}

// Gives the graph the inner size and the natural thickness of the scroll bars, all in twips. The
// size hints are used because the bars' actual geometry is itself set from the graph's values in
// placeControls.
void graphformView::formResize()
{
    const double tx = graph_.twipsPerPixelX(), ty = graph_.twipsPerPixelY();
    graph_.Form_Resize(width() * tx, height() * ty, vScroll_->sizeHint().width() * tx,
                       hScroll_->sizeHint().height() * ty);
}

void graphformView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    formResize();
}

void graphformView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The pixel ratio may have changed while the view was hidden. Without an image there is
    // nothing to renew.
    if (canvas_ && !qFuzzyCompare(canvas_->image().devicePixelRatio(), devicePixelRatioF()))
        formResize();
}

bool graphformView::event(QEvent *event)
{
    // Moved to a screen of another pixel ratio: draw again at the new resolution.
    if (event->type() == QEvent::ScreenChangeInternal && canvas_ &&
        !qFuzzyCompare(canvas_->image().devicePixelRatio(), devicePixelRatioF()))
        formResize();
    return QWidget::event(event);
}

// Runs on surfaceResized. The controls are placed every time, but the image is kept if its pixel
// size and ratio still fit, so its content survives a mere change of layout.
void graphformView::makeSurface()
{
    placeControls();
    const int w = pixelsOf(graph_.picWidth, graph_.twipsPerPixelX());
    const int h = pixelsOf(graph_.picHeight, graph_.twipsPerPixelY());
    const qreal dpr = devicePixelRatioF();
    if (!canvas_ || canvas_->pixelWidth() != w || canvas_->pixelHeight() != h ||
        !qFuzzyCompare(canvas_->image().devicePixelRatio(), dpr)) {
        // The order matters: graph and picture both get the new image before the assignment to
        // canvas_ destroys the old one, so neither is left with a dangling pointer.
        auto next = std::make_unique<ImageCanvas>(w, h, dpr);
        graph_.setSurface(next.get());
        picture_->setCanvas(next.get());
        canvas_ = std::move(next);
    }
}

void graphformView::placeControls()
{
    auto place = [this](QWidget *w, const ControlRect &r) {
        w->setGeometry(pixelsOf(r.left, graph_.twipsPerPixelX()), pixelsOf(r.top, graph_.twipsPerPixelY()),
                       pixelsOf(r.width, graph_.twipsPerPixelX()), pixelsOf(r.height, graph_.twipsPerPixelY()));
    };
    place(picture_, graph_.Picture1);
    place(hScroll_, graph_.HScroll1);
    place(vScroll_, graph_.VScroll1);
    place(label1_, graph_.Label1);
    place(image1_, graph_.Image1);
    place(label2_, graph_.Label2);
}

void graphformView::showState()
{
    if (label1_->text() != graph_.Label1Text)
        label1_->setText(graph_.Label1Text);
    // A hidden frame becomes an empty rectangle, so showing, moving and hiding it all count as a
    // difference and cause one repaint; other changes leave the picture alone.
    const QRectF frame = graph_.frameVisible
                             ? QRectF(graph_.frame.left, graph_.frame.top, graph_.frame.width, graph_.frame.height)
                             : QRectF();
    if (frame != shownFrame_) {
        shownFrame_ = frame;
        picture_->update();
    }
}

graphformWindow::graphformWindow(graphform &graph, QWidget *parent)
    : QMdiSubWindow(parent), graph_(graph), view_(new graphformView(graph))
{
    setObjectName(QStringLiteral("graphformWindow"));
    setWidget(view_);
    setWindowTitle(graph.state.caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Starts from the present count, so only raises requested from now on bring the window
    // forward.
    raiseCount_ = graph.state.raiseCount;
    view_->installEventFilter(this);
    // The wheel over the frame, the scroll bars and the status line acts as over the picture.
    new WheelHook(this, [this](QWheelEvent *event) { graphWheel(graph_, event, nullptr); });
    connect(&graph_, &graphform::placed, this, &graphformWindow::applyState);
}

bool graphformWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Load: once the frame has laid out the view, make its inner area square.
    if (watched == view_ && event->type() == QEvent::Resize && !loaded_ && isVisible() && view_->width() > 0) {
        // Set before the resize, since that resizes the view again and would lead back here.
        loaded_ = true;
        resize(width(), int(std::lround(graphform::Form_Load(height(), view_->width(), view_->height()))));
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

int graphformWindow::toPixelsX(double twips) const
{
    return pixelsOf(twips, graph_.twipsPerPixelX());
}

int graphformWindow::toPixelsY(double twips) const
{
    return pixelsOf(twips, graph_.twipsPerPixelY());
}

// Carries the core's place, visibility and raise requests over to the frame. While applying_ is
// set, moveEvent and resizeEvent do not report back; otherwise pixel-rounded values would
// overwrite the core's twips. The rollback clears the flag on every way out.
void graphformWindow::applyState()
{
    const QScopedValueRollback applying(applying_, true);
    const WindowState &w = graph_.state;
    const QRect outer(toPixelsX(w.left), toPixelsY(w.top), toPixelsX(w.width), toPixelsY(w.height));
    // An empty size is not applied; the frame then keeps its geometry, but visibility and raising
    // are still handled.
    if (outer.width() > 0 && outer.height() > 0 && geometry() != outer)
        setGeometry(outer);
    if (w.visible != isVisible())
        setVisible(w.visible);
    if (w.raiseCount != raiseCount_) {
        // The count is taken over even when the window is hidden, so a raise requested then is not
        // made up for later.
        raiseCount_ = w.raiseCount;
        if (w.visible)
            raise();
    }
}

void graphformWindow::moveEvent(QMoveEvent *event)
{
    QMdiSubWindow::moveEvent(event);
    // x() and y() are relative to the MDI area, not to the screen.
    if (!applying_)
        graph_.Form_Move(x() * double(graph_.twipsPerPixelX()), y() * double(graph_.twipsPerPixelY()));
}

void graphformWindow::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    if (!applying_)
        graph_.Form_Size(width() * double(graph_.twipsPerPixelX()), height() * double(graph_.twipsPerPixelY()));
}

void graphformWindow::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    // Reported without looking at applying_, so the core also learns of it when Qt shows the
    // window by another way than applyState.
    graph_.Form_Visible(true);
}

void graphformWindow::hideEvent(QHideEvent *event)
{
    QMdiSubWindow::hideEvent(event);
    graph_.Form_Visible(false);
}

void graphformWindow::closeEvent(QCloseEvent *event)
{
    // Closing only hides; "&Graphische Darstellung" brings the window back.
    event->ignore();
    // The hiding goes through the core, so that its state and the menu agree with what is on
    // screen.
    graph_.hide();
}

graphformWindow *createGraphWindow(graphform &graph, Host &host, const PlotModel &model, MenuTree &menu, MenuTree &popup,
                                   QMdiArea *area)
{
    auto *sub = new graphformWindow(graph);
    area->addSubWindow(sub);
    // About 600 pixels wide inside; the first layout of the frame makes the inner area square.
    sub->resize(620, 660);
    // Beside the term editor.
    sub->move(420, 0);
    // The layout reads the window's place before the main window is first shown.
    graph.Form_Move(sub->x() * double(graph.twipsPerPixelX()), sub->y() * double(graph.twipsPerPixelY()));
    // Qt holds back move and resize events while a widget is hidden, so the frame's own handlers
    // have not reported these values yet.
    graph.Form_Size(sub->width() * double(graph.twipsPerPixelX()), sub->height() * double(graph.twipsPerPixelY()));
    sub->show();
    installExport(graph, host, model, menu, popup, sub->view());
    return sub;
}

// Takes the widget's own screen, or the primary one if it has none. With no screen at all the
// default metrics are returned.
ScreenMetrics screenMetrics(const QWidget *widget)
{
    ScreenMetrics metrics;
    const QScreen *screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return metrics;
    metrics.widthMm = screen->physicalSize().width();
    metrics.heightMm = screen->physicalSize().height();
    // Qt gives the geometry in device-independent pixels, so the pixel ratio has to travel along
    // with it.
    metrics.widthPixels = screen->geometry().width();
    metrics.heightPixels = screen->geometry().height();
    metrics.devicePixelRatio = widget->devicePixelRatioF();
    return metrics;
}

// The actions hold graph, host and model by reference, so these must outlive both menus. The view
// is held through a QPointer, and once it is gone the actions do nothing.
void installExport(graphform &graph, Host &host, const PlotModel &model, MenuTree &menu, MenuTree &popup,
                   graphformView *view)
{
    const QPointer<graphformView> guard(view);
    const auto bitmap = [&host, guard] {
        // There is no image until makeSurface has run for the first time.
        if (guard && guard->canvas())
            copybitmap(host, *guard->canvas());
    };
    const auto vector = [&graph, &host, &model, guard] {
        if (!guard)
            return;
        // The path is read when the item is chosen, so it follows a later change of the session's
        // collection path.
        emfstart(graph, host, model.session.tempCollectionPath + QStringLiteral(".svg"), screenMetrics(guard));
    };
    menu.setAction(QLatin1String(menu::mn_copytoclip), bitmap);
    popup.setAction(QStringLiteral("mnp(26)"), bitmap);
    menu.setAction(QLatin1String(menu::mn_emf), vector);
    popup.setAction(QStringLiteral("mnp(27)"), vector);
}

} // namespace lorimund
