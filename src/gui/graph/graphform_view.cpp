#include "gui/graph/graphform_view.h"

#include "gui/shell/twips.h"

#include "core/graph/graphform.h"
#include "core/shell/app.h"
#include "render/painter_canvas.h"

#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>

namespace lorimund {

graphPicture::graphPicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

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
    p.fillRect(rect(), Qt::white);
    const QImage &image = canvas_->image();
    p.drawImage(QPoint(0, 0), image);
    if (!qFuzzyCompare(image.devicePixelRatio(), devicePixelRatioF()))
        emit ratioChanged();
}

graphformView::graphformView(graphform &graph, QWidget *parent)
    : QWidget(parent), graph_(graph), picture_(new graphPicture(this)), hScroll_(new QScrollBar(Qt::Horizontal, this)),
      vScroll_(new QScrollBar(Qt::Vertical, this)), label1_(new QLabel(this))
{
    setObjectName(QStringLiteral("graphform"));
    hScroll_->setObjectName(QStringLiteral("HScroll1"));
    vScroll_->setObjectName(QStringLiteral("VScroll1"));
    label1_->setObjectName(QStringLiteral("Label1"));
    hScroll_->setRange(-10, 10);
    vScroll_->setRange(-10, 10); // shown top to bottom; the window's own values run 10..-10
    hScroll_->setValue(0);
    vScroll_->setValue(0);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMinimumSize(120, 120);
    connect(hScroll_, &QScrollBar::valueChanged, this, &graphformView::hScrolled);
    connect(vScroll_, &QScrollBar::valueChanged, this, &graphformView::vScrolled);
    connect(&graph_, &graphform::surfaceResized, this, &graphformView::makeSurface);
    connect(&graph_, &graphform::imageChanged, picture_, qOverload<>(&QWidget::update));
    connect(&graph_, &graphform::changed, this, &graphformView::showState);
    connect(picture_, &graphPicture::ratioChanged, this, &graphformView::formResize, Qt::QueuedConnection);
}

graphformView::~graphformView()
{
    if (graph_.surface() == canvas_.get())
        graph_.setSurface(nullptr);
}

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
    graph_.VScroll1_Change(-value);
    const QSignalBlocker block(vScroll_);
    vScroll_->setValue(0);
}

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

void graphformView::makeSurface()
{
    placeControls();
    const int w = pixelsOf(graph_.picWidth, graph_.twipsPerPixelX());
    const int h = pixelsOf(graph_.picHeight, graph_.twipsPerPixelY());
    const qreal dpr = devicePixelRatioF();
    if (!canvas_ || canvas_->pixelWidth() != w || canvas_->pixelHeight() != h ||
        !qFuzzyCompare(canvas_->image().devicePixelRatio(), dpr)) {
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
}

void graphformView::showState()
{
    if (label1_->text() != graph_.Label1Text)
        label1_->setText(graph_.Label1Text);
}

graphformWindow::graphformWindow(graphform &graph, QWidget *parent)
    : QMdiSubWindow(parent), graph_(graph), view_(new graphformView(graph))
{
    setObjectName(QStringLiteral("graphformWindow"));
    setWidget(view_);
    setWindowTitle(graph.state.caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    raiseCount_ = graph.state.raiseCount;
    view_->installEventFilter(this);
    connect(&graph_, &graphform::placed, this, &graphformWindow::applyState);
}

bool graphformWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Load: once the frame has laid out the view, make its inner area square.
    if (watched == view_ && event->type() == QEvent::Resize && !loaded_ && isVisible() && view_->width() > 0) {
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

void graphformWindow::applyState()
{
    applying_ = true;
    const WindowState &w = graph_.state;
    const QRect outer(toPixelsX(w.left), toPixelsY(w.top), toPixelsX(w.width), toPixelsY(w.height));
    if (outer.width() > 0 && outer.height() > 0 && geometry() != outer)
        setGeometry(outer);
    if (w.visible != isVisible())
        setVisible(w.visible);
    if (w.raiseCount != raiseCount_) {
        raiseCount_ = w.raiseCount;
        if (w.visible)
            raise();
    }
    applying_ = false;
}

void graphformWindow::moveEvent(QMoveEvent *event)
{
    QMdiSubWindow::moveEvent(event);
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
    graph_.hide();
}

graphformWindow *createGraphWindow(App &app, QMdiArea *area)
{
    auto *sub = new graphformWindow(app.graph());
    area->addSubWindow(sub);
    // About 600 pixels wide inside; the first layout of the frame makes the inner area square.
    sub->resize(620, 660);
    // Beside the term editor.
    sub->move(420, 0);
    // The layout reads the window's place before the main window is first shown.
    graphform &graph = app.graph();
    graph.Form_Move(sub->x() * double(graph.twipsPerPixelX()), sub->y() * double(graph.twipsPerPixelY()));
    graph.Form_Size(sub->width() * double(graph.twipsPerPixelX()), sub->height() * double(graph.twipsPerPixelY()));
    sub->show();
    return sub;
}

} // namespace lorimund
