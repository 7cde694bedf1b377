#include "gui/graph/graphform_view.h"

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
    p.drawImage(QPoint(0, 0), canvas_->image());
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
    graph_.Form_Resize(width() * tx, height() * ty, vScroll_->sizeHint().width() * tx, hScroll_->sizeHint().height() * ty);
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
    const int w = int(std::lround(graph_.picWidth / graph_.twipsPerPixelX()));
    const int h = int(std::lround(graph_.picHeight / graph_.twipsPerPixelY()));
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
    const double tx = graph_.twipsPerPixelX(), ty = graph_.twipsPerPixelY();
    auto place = [&](QWidget *w, const ControlRect &r) {
        w->setGeometry(int(std::lround(r.left / tx)), int(std::lround(r.top / ty)), int(std::lround(r.width / tx)),
                       int(std::lround(r.height / ty)));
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

QMdiSubWindow *createGraphWindow(App &app, QMdiArea *area)
{
    graphform &graph = app.graph();
    auto *view = new graphformView(graph);
    QMdiSubWindow *sub = area->addSubWindow(view);
    sub->setObjectName(QStringLiteral("graphformWindow"));
    sub->setWindowTitle(graphform::caption());
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->show();
    // The inner area starts square; the frame keeps what the platform gives it.
    const int inner = 600;
    const QSize frame = sub->size() - view->size();
    sub->resize(inner + frame.width(), inner + frame.height());
    const double outer = graphform::Form_Load(sub->height(), view->width(), view->height());
    sub->resize(sub->width(), int(std::lround(outer)));
    // Beside the term editor.
    sub->move(420, 0);
    return sub;
}

} // namespace lorimund
