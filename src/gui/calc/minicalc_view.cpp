/*
 * Lays out a small calculator in an MDI sub-window: formula, result, precision and three buttons.
 * Typing, Return and clicks go to the core, whose changed signal runs refresh. That copies the
 * texts back, applies the window state and then widens the window if the result does not fit. The
 * width also flows the other way, as resizing a visible window stores its new width in the core.
 */
#include "gui/calc/minicalc_view.h"

#include "core/calc/minicalc.h"
#include "gui/base/twips.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>

namespace lorimund {

namespace {
constexpr int kTwipsPerPixel = 15;

int px(double twips)
{
    return pixelsOf(twips, kTwipsPerPixel);
}

// Leaves an equal text alone, since setText would move the cursor to the end while the user is
// typing.
void setTextIfDifferent(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}
} // namespace

minicalcView::minicalcView(minicalc &core, QMdiArea &area)
    : core_(core), area_(area), Text1_(new QLineEdit(this)), Label1_(new QLabel(this)), Text2_(new QLineEdit(this)),
      Command1_(new QPushButton(QStringLiteral("="), this)),
      Command2_(new QPushButton(QStringLiteral("Schließen"), this)),
      Command3_(new QPushButton(QStringLiteral("&Löschen"), this))
{
    setObjectName(QStringLiteral("minicalc"));
    Text1_->setObjectName(QStringLiteral("Text1"));
    Label1_->setObjectName(QStringLiteral("Label1"));
    Text2_->setObjectName(QStringLiteral("Text2"));
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command2_->setObjectName(QStringLiteral("Command2"));
    Command3_->setObjectName(QStringLiteral("Command3"));
    Text1_->setPlaceholderText(QStringLiteral("z. B. 2*sin(pi/4)"));
    Command1_->setToolTip(QStringLiteral("Berechnen (Eingabetaste)"));
    // The result can be selected and copied.
    Label1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Label1_->setFrameShape(QFrame::StyledPanel);
    Label1_->setMinimumHeight(Text1_->sizeHint().height());
    // Room for a formula of some length, whatever the desktop's font.
    Text1_->setMinimumWidth(Text1_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
    Text2_->setMaximumWidth(Text2_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    Command1_->setMaximumWidth(Command1_->fontMetrics().horizontalAdvance(QStringLiteral("==")) + 24);
    auto *caption = new QLabel(QStringLiteral("Genauigkeit:"), this);
    caption->setBuddy(Text2_);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(4);
    grid->addWidget(Text1_, 0, 0);
    grid->addWidget(Command1_, 0, 1);
    grid->addWidget(caption, 0, 2);
    grid->addWidget(Text2_, 0, 3);
    grid->addWidget(Label1_, 1, 0);
    grid->addWidget(Command3_, 1, 1);
    grid->addWidget(Command2_, 1, 2, 1, 2);
    grid->setColumnStretch(0, 1);

    window_ = area_.addSubWindow(this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                           Qt::WindowCloseButtonHint);
    window_->setObjectName(QStringLiteral("minicalcWindow"));
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->setWindowTitle(minicalc::caption());
    window_->installEventFilter(this);
    // The box itself is watched as well, because its loss of focus has to reach the core.
    Text2_->installEventFilter(this);
    window_->hide();

    // textEdited stays silent when refresh sets the text, so the core is not called back with its
    // own value.
    connect(Text1_, &QLineEdit::textEdited, this, [this](const QString &t) { core_.Text1_Change(t); });
    connect(Text2_, &QLineEdit::textEdited, this, [this](const QString &t) { core_.Text2_Change(t); });
    connect(Text1_, &QLineEdit::returnPressed, this, [this] { core_.Text1_Enter(); });
    connect(Text2_, &QLineEdit::returnPressed, this, [this] { core_.Text2_Enter(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { core_.Command1_Click(); });
    connect(Command2_, &QPushButton::clicked, this, [this] { core_.Command2_Click(); });
    connect(Command3_, &QPushButton::clicked, this, [this] { core_.Command3_Click(); });
    connect(&core_, &minicalc::changed, this, &minicalcView::refresh);
    // The focus is moved only in a visible window; the request is otherwise dropped, not kept for
    // later.
    connect(&core_, &minicalc::focusFormula, this, [this] {
        if (window_->isVisible())
            Text1_->setFocus();
    });
    refresh();
}

void minicalcView::refresh()
{
    setTextIfDifferent(Text1_, core_.Text1);
    setTextIfDifferent(Text2_, core_.Text2);
    if (Label1_->text() != core_.Label1)
        Label1_->setText(core_.Label1);
    // The window state comes before the fitting: fitResult does nothing in a hidden window, so a
    // result that arrives together with the showing is measured only after it.
    applyWindowState();
    fitResult();
}

void minicalcView::fitResult()
{
    if (!window_->isVisible())
        return;
    // An error text such as "Error: Division durch 0" is read in full: the window grows
    // by what the box lacks (a framed label indents its text by half an "x").
    const QFontMetrics metrics = Label1_->fontMetrics();
    // A negative indent means that QLabel chooses it itself, so its rule is repeated here: half an
    // "x" with a frame, otherwise nothing.
    const int indent = Label1_->indent() >= 0 ? Label1_->indent()
                       : Label1_->frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2
                                                   : 0;
    // With a text of 240 pixels, an indent of 4, no margin and 200 pixels of room, 44 are missing,
    // and a window of 300 grows to 344. A shorter result later does not make it narrower again.
    const int missing =
        metrics.horizontalAdvance(Label1_->text()) + indent + Label1_->margin() * 2 - Label1_->contentsRect().width();
    if (missing > 0)
        window_->resize(window_->width() + missing, window_->height());
}

void minicalcView::applyWindowState()
{
    const WindowState &w = core_.window;
    // The height is fixed; it holds the two rows even with a large desktop font.
    const int height = std::max(px(minicalc::kHeight), window_->sizeHint().height());
    // Equal minimum and maximum heights leave only the width to the user. The limits are set
    // before the state is applied, because the first placing reads minimumWidth.
    window_->setMinimumSize(std::max(px(minicalc::kMinWidth), window_->minimumSizeHint().width()), height);
    window_->setMaximumHeight(height);
    applySubWindowState(window_, area_, w, seen_, [&] {
        // First shown in the term editor's column, halfway down: below the term editor
        // and above the parameter windows, which stand in columns from the bottom.
        const int top = std::max(0, (area_.viewport()->height() - height) / 2);
        // In a viewport 800 pixels high, a window of 100 gets top = 350. The stored width counts
        // only if it is at least the minimum.
        window_->setGeometry(0, top, std::max(px(w.width), window_->minimumWidth()), height);
    });
}

bool minicalcView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Close) {
        // Closing only hides the window; formula and result stay.
        event->ignore();
        core_.Command2_Click();
        return true;
    }
    // Covers the user's resizing and the widening in fitResult alike: 300 pixels are stored as
    // 4500 twips. Resizes of a window that is not visible are passed over, so they do not replace
    // the core's width.
    if (watched == window_ && event->type() == QEvent::Resize && window_->isVisible())
        core_.window.width = window_->width() * double(kTwipsPerPixel);
    // Does not return here, so the box still handles its own loss of focus.
    if (watched == Text2_ && event->type() == QEvent::FocusOut)
        core_.Text2_LostFocus();
    return QWidget::eventFilter(watched, event);
}

// area must not be null, as it is dereferenced at once. The view becomes the inner widget of a
// sub-window that belongs to area, so the caller must not delete it as its own.
minicalcView *createCalcWindow(minicalc &core, QMdiArea *area)
{
    return new minicalcView(core, *area);
}

} // namespace lorimund
