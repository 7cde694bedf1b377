#include "gui/params/para_view.h"

#include "gui/base/input_codes.h"
#include "gui/base/quiet_show.h"
#include "gui/base/twips.h"
#include "gui/base/wheel_hook.h"
#include "gui/base/wheel_notches.h"

#include "core/model/plot_model.h"
#include "core/params/para.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace lorimund {

namespace {

QColor colourOf(std::uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Whole pixels of a length in twips; lengths no screen has are cut off before the conversion.
// Rewriting the same text would move the caret of a user who is typing. A text set by
// the program reads from its start, also where it is longer than the box.
void setTextIfDifferent(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text) {
        edit->setText(text);
        if (!edit->hasFocus())
            edit->setCursorPosition(0);
    }
}

// The timer switch's picture: a small stopwatch.
QPixmap stopwatch(int size)
{
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = size * 0.34;
    const QPointF c(size / 2.0, size / 2.0 + size * 0.06);
    p.setPen(QPen(QColor(40, 40, 40), std::max(1.0, size / 12.0)));
    p.setBrush(QColor(250, 250, 235));
    p.drawEllipse(c, r, r);
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() - r - size * 0.1));
    p.drawLine(c, QPointF(c.x(), c.y() - r * 0.75));
    p.drawLine(c, QPointF(c.x() + r * 0.55, c.y()));
    return pix;
}

} // namespace

paraView::paraView(const PlotModel &model, para &window, QWidget *parent)
    : QMdiSubWindow(parent), model_(model), core_(window), content_(new QWidget(this)),
      HScroll1_(new QScrollBar(Qt::Horizontal, content_)), Text1_(new QLineEdit(content_)),
      Text2_(new QLineEdit(content_)), Text3_(new QLineEdit(content_)), Command1_(new QPushButton(content_)),
      Image1_(new QLabel(content_))
{
    setObjectName(QStringLiteral("para(%1)").arg(window.Index()));
    content_->setObjectName(QStringLiteral("paraContent"));
    HScroll1_->setObjectName(QStringLiteral("HScroll1"));
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text2_->setObjectName(QStringLiteral("Text2"));
    Text3_->setObjectName(QStringLiteral("Text3"));
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setFocusPolicy(Qt::TabFocus);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setAlignment(Qt::AlignCenter);
    // Like the bound boxes the slider takes the focus, so clicking it applies an edited box
    // and the arrow and page keys step it.
    HScroll1_->setFocusPolicy(Qt::StrongFocus);
    // A scroll bar inverts its keys by default, so that the right arrow would lower the value.
    HScroll1_->setInvertedControls(false);
    // "X" hides the window; the frame offers only its title.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWidget(content_);
    setMinimumSize(toPixelsX(para::kMinWidth), toPixelsY(para::kHeight));
    setMaximumHeight(toPixelsY(para::kHeight));

    for (QWidget *w : {static_cast<QWidget *>(content_), static_cast<QWidget *>(HScroll1_),
                       static_cast<QWidget *>(Text1_), static_cast<QWidget *>(Text2_), static_cast<QWidget *>(Text3_),
                       static_cast<QWidget *>(Command1_), static_cast<QWidget *>(Image1_)})
        w->installEventFilter(this);
    // The wheel over any part of the window, its frame included, steps the slider by the
    // window's own rule instead of the slider's native scrolling.
    new WheelHook(this, [this](QWheelEvent *event) {
        wheelNotches(event, wheelRest_, [this](int delta, bool ctrl) { core_.Msg_Before(delta, ctrl); });
    });

    connect(HScroll1_, &QScrollBar::valueChanged, this, [this](int value) { core_.HScroll1_Change(value); });
    connect(Text1_, &QLineEdit::textEdited, this, [this](const QString &t) { core_.Text1_Change(t); });
    connect(Text2_, &QLineEdit::textEdited, this, [this](const QString &t) { core_.Text2_Change(t); });
    connect(Text3_, &QLineEdit::textEdited, this, [this](const QString &t) { core_.Text3_Change(t); });
    connect(Command1_, &QPushButton::clicked, this, [this] { core_.Command1_Click(); });
    connect(&core_, &para::changed, this, &paraView::refresh);
    connect(&core_, &para::raised, this, [this] {
        if (!isHidden())
            raise();
    });
    refresh();
}

int paraView::toPixelsX(double twips) const
{
    return pixelsOf(twips, model_.session.twipsPerPixelX);
}

int paraView::toPixelsY(double twips) const
{
    return pixelsOf(twips, model_.session.twipsPerPixelY);
}

void paraView::refresh()
{
    const QScopedValueRollback applying(applying_, true);
    const WindowState &w = core_.window;
    if (windowTitle() != w.caption)
        setWindowTitle(w.caption);
    const QRect outer(toPixelsX(w.left), toPixelsY(w.top), toPixelsX(w.width), toPixelsY(w.height));
    if (geometry() != outer)
        setGeometry(outer);

    const auto place = [this](QWidget *widget, double left, double top, double width, double height) {
        const QRect r(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
        if (widget->geometry() != r)
            widget->setGeometry(r);
    };
    const auto applyBox = [&place](QLineEdit *edit, const para::TextBox &box) {
        setTextIfDifferent(edit, box.Text);
        edit->setToolTip(box.ToolTipText);
        edit->setEnabled(box.Enabled);
        edit->setReadOnly(box.Locked);
        if (edit->palette().color(QPalette::Base) != colourOf(box.BackColor)) {
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, colourOf(box.BackColor));
            edit->setPalette(p);
        }
        place(edit, box.Left, box.Top, box.Width, box.Height);
    };
    applyBox(Text1_, core_.Text1);
    applyBox(Text2_, core_.Text2);
    applyBox(Text3_, core_.Text3);

    {
        const QSignalBlocker block(HScroll1_);
        const para::ScrollBar &s = core_.HScroll1;
        HScroll1_->setRange(s.Min, s.Max);
        HScroll1_->setSingleStep(s.SmallChange);
        HScroll1_->setPageStep(s.LargeChange);
        HScroll1_->setValue(s.Value);
        place(HScroll1_, s.Left, s.Top, s.Width, s.Height);
    }
    {
        const para::Image &img = core_.Image1;
        Image1_->setToolTip(img.ToolTipText);
        place(Image1_, img.Left, img.Top, img.Width, img.Height);
        const int side = std::max(8, std::min(Image1_->width(), Image1_->height()) - 4);
        if (Image1_->pixmap().width() != side)
            Image1_->setPixmap(stopwatch(side));
        // The border shows that the parameter's timer runs.
        Image1_->setFrameShape(img.BorderStyle ? QFrame::Box : QFrame::NoFrame);
        Image1_->setLineWidth(img.BorderStyle ? 2 : 0);
        Image1_->setProperty("timerRuns", img.BorderStyle);
    }
    Command1_->setText(core_.Command1.Caption);
    place(Command1_, core_.Command1.Left, core_.Command1.Top, core_.Command1.Width, core_.Command1.Height);

    if (core_.BackColor && content_->palette().color(QPalette::Window) != colourOf(*core_.BackColor)) {
        QPalette p = content_->palette();
        p.setColor(QPalette::Window, colourOf(*core_.BackColor));
        content_->setPalette(p);
        content_->setAutoFillBackground(true);
    }

    // The program shows these windows by itself (after an interpretation, on F9): the
    // place where the user types keeps the focus.
    if (w.visible == isHidden())
        setVisibleKeepingFocus(this, w.visible);
}

bool paraView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == Image1_) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
                core_.Image1_MouseDown(mouse->button() == Qt::LeftButton ? 1 : 2);
                return true;
            }
        }
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (coreKey(key->key(), key->modifiers()) != Key::Enter)
            break;
        if (watched == Text1_)
            return core_.Text1_KeyPress(Key::Enter);
        if (watched == Text2_)
            return core_.Text2_KeyPress(Key::Enter);
        if (watched == Text3_)
            return core_.Text3_KeyPress(Key::Enter);
        break;
    }
    case QEvent::FocusOut: {
        // A context menu or another application taking the focus is no leaving of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (watched == Text1_)
            core_.Text1_LostFocus();
        else if (watched == Text2_)
            core_.Text2_LostFocus();
        else if (watched == Text3_)
            core_.Text3_LostFocus();
        break;
    }
    default:
        break;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void paraView::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    if (!applying_)
        core_.Form_Resize(width() * double(model_.session.twipsPerPixelX),
                          height() * double(model_.session.twipsPerPixelY));
}

void paraView::moveEvent(QMoveEvent *event)
{
    QMdiSubWindow::moveEvent(event);
    if (!applying_)
        core_.Form_Move(x() * double(model_.session.twipsPerPixelX), y() * double(model_.session.twipsPerPixelY));
}

void paraView::closeEvent(QCloseEvent *event)
{
    // Closing only hides: the slot stays in use and the window lives for the whole run.
    event->ignore();
    core_.Command1_Click();
}

} // namespace lorimund
