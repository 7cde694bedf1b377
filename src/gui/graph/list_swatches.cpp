/*
 * Provides the list with colour buttons for the overlay windows and ties such a window to its core
 * object. User actions leave ListSwatches through std::function callbacks, which bindOverlay
 * points at the core; show and showRow bring the core's state back, with showing_ set so that a
 * refresh is not mistaken for user input. SubWindowSync does the same for the child window: apply
 * follows the core's visibility and raise count, and a close request is turned into a call to the
 * core. Core objects are held by reference throughout and must outlive the widgets.
 */
#include "gui/graph/list_swatches.h"

#include "core/graph/overlay_list.h"
#include "core/base/list_box.h"
#include "core/base/window_state.h"
#include "gui/base/colours.h"
#include "gui/base/input_codes.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>

namespace lorimund {

namespace {
// Used for list rows and grid rows alike; the buttons stay level with their lines only while the
// two agree.
constexpr int kRowHeight = 22;
// Integer division gives 72, used as pixels in apply().
constexpr int kParameterRow = 1085 / 15;

} // namespace

ListSwatches::ListSwatches(const QString &listName, bool boxes, QWidget *parent)
    : QWidget(parent), list_(new QListWidget(this))
{
    list_->setObjectName(listName);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setUniformItemSizes(true);
    // Scrolling by item makes the scroll bar's value the index of the first visible row, which
    // show() and scrolled rely on.
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Ten rows of 22 make 220, plus the frame above and below: 222 with a frame of 1.
    list_->setFixedHeight(kRows * kRowHeight + 2 * list_->frameWidth());
    list_->setMinimumWidth(200);
    list_->installEventFilter(this);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(0);
    // The list spans twelve grid rows: one for its top frame, ten for the buttons, and a last one
    // that takes up spare height.
    grid->addWidget(list_, 0, 0, kRows + 2, 1);
    grid->setRowMinimumHeight(0, list_->frameWidth());
    for (int r = 0; r < kRows; ++r) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Command4(%1)").arg(r));
        b->setFixedSize(kRowHeight + 6, kRowHeight - 2);
        b->setAutoDefault(false);
        b->setFlat(true);
        // A flat button with a filled background shows the plain palette colour that showRow sets.
        b->setAutoFillBackground(true);
        b->setToolTip(QStringLiteral("Farbe ändern"));
        buttons_[std::size_t(r)] = b;
        grid->setRowMinimumHeight(r + 1, kRowHeight);
        grid->addWidget(b, r + 1, 1);
        // r is the place on screen, not the list index: with the list scrolled to 5, button 2
        // stands beside entry 7. The callback is tested first because calling an empty
        // std::function throws.
        connect(b, &QPushButton::clicked, this, [this, r] {
            if (buttonClicked)
                buttonClicked(r);
        });
        // Without boxes the array keeps its null pointers, which showRow checks for.
        if (boxes) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("Text1(%1)").arg(r));
            e->setFixedSize(kRowHeight + 4, kRowHeight - 2);
            e->setAlignment(Qt::AlignCenter);
            e->setToolTip(QStringLiteral("Linienart individuell einstellen"));
            boxes_[std::size_t(r)] = e;
            grid->addWidget(e, r + 1, 2);
            // textEdited comes only from typing, not from setText.
            connect(e, &QLineEdit::textEdited, this, [this, r](const QString &t) {
                if (boxEdited)
                    boxEdited(r, t);
            });
            connect(e, &QLineEdit::editingFinished, this, [this, r] {
                if (boxDone)
                    boxDone(r);
            });
        }
    }
    grid->setRowStretch(kRows + 1, 1);

    connect(list_, &QListWidget::itemSelectionChanged, this, &ListSwatches::reportSelection);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_ && current)
            current(row);
    });
    connect(list_, &QListWidget::itemClicked, this, [this] {
        if (clicked)
            clicked();
    });
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int top) {
        if (!showing_ && scrolled)
            scrolled(top);
    });
}

// Qt's signal does not say which rows changed, so the state of every row is sent, selected or not.
void ListSwatches::reportSelection()
{
    if (showing_ || !selected)
        return;
    for (int i = 0; i < list_->count(); ++i)
        selected(i, list_->item(i)->isSelected());
}

void ListSwatches::show(const ListBox &core)
{
    // Both guards are needed: the blocker silences the list widget only, while its scroll bar is
    // an object of its own and is held back by showing_.
    const QScopedValueRollback showing(showing_, true);
    const QSignalBlocker block(list_);
    // The rows are rebuilt only if the count or a text differs; the loop stops at the first
    // difference.
    bool same = list_->count() == core.ListCount();
    for (int i = 0; same && i < core.ListCount(); ++i)
        same = list_->item(i)->text() == core.List(i);
    if (!same) {
        list_->clear();
        for (const auto &item : core.items) {
            auto *row = new QListWidgetItem(item.text, list_);
            row->setSizeHint(QSize(0, kRowHeight));
        }
    }
    for (int i = 0; i < core.ListCount(); ++i)
        list_->item(i)->setSelected(core.items[std::size_t(i)].selected);
    // NoUpdate moves the current line without touching the selection just set.
    if (list_->currentRow() != core.ListIndex)
        list_->setCurrentRow(core.ListIndex, QItemSelectionModel::NoUpdate);
    // Comes last because changing the current line may itself scroll the list.
    list_->verticalScrollBar()->setValue(core.TopIndex);
}

void ListSwatches::showRow(int r, bool visible, std::uint32_t colour, const QString *boxText)
{
    QPushButton *b = buttons_[std::size_t(r)];
    b->setVisible(visible);
    if (visible)
        paintBack(b, colour, QPalette::Button);
    if (QLineEdit *e = boxes_[std::size_t(r)]) {
        e->setVisible(visible);
        // A null boxText leaves the box as it is. Equal text is not set again, since setText would
        // move the cursor while the user types.
        if (visible && boxText && e->text() != *boxText) {
            const QSignalBlocker block(e);
            e->setText(*boxText);
        }
    }
}

bool ListSwatches::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == list_ && event->type() == QEvent::KeyRelease && keyUp) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A held key sends repeated releases; only the real one is reported. The event still goes
        // on to the list.
        if (!key->isAutoRepeat())
            keyUp(coreKey(key->key(), key->modifiers()));
    }
    return QWidget::eventFilter(watched, event);
}

// The keeper is a child of content and is deleted with it. close is called without a test, so it
// must not be empty.
SubWindowSync::SubWindowSync(QMdiArea &area, QWidget *content, const QString &name, WindowState &state, int stackIndex,
                             std::function<void()> close)
    : QObject(content), area_(area), state_(state), close_(std::move(close)), stackIndex_(stackIndex)
{
    window_ = area_.addSubWindow(content, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                              Qt::WindowCloseButtonHint);
    window_->setObjectName(name);
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->setWindowTitle(state_.caption);
    window_->installEventFilter(this);
    // Stays hidden until apply() finds the core's state visible.
    window_->hide();
}

void SubWindowSync::apply()
{
    if (state_.visible != window_->isVisible()) {
        if (state_.visible) {
            // Placed only the first time; afterwards the window reappears where the user left it.
            if (!placed_) {
                placed_ = true;
                window_->adjustSize();
                // Room below for a row of parameter windows, which gather at the bottom edge.
                const int below = kParameterRow + (stackIndex_ == 0 ? 0 : window_->height());
                // With an area 800 high and a window 300 high, index 0 leaves 72 below and lands
                // at 428. Index 1 also leaves its own height for the window beneath and lands at
                // 128. In a low area the top edge stops at 0.
                window_->move(0, std::max(0, area_.viewport()->height() - window_->height() - below));
            }
            window_->show();
        } else {
            window_->hide();
        }
    }
    // A changed count means a raise was requested. As raised_ starts at 0, requests made before
    // the first call count too.
    if (raised_ != state_.raiseCount) {
        raised_ = state_.raiseCount;
        area_.setActiveSubWindow(window_);
        window_->raise();
    }
}

bool SubWindowSync::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Close) {
        // Closing only hides the window; its list lives on.
        event->ignore();
        // Hiding is left to the core, and apply() then follows its state.
        close_();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QPushButton *overlayButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

void setTextIfDifferent(QLineEdit *edit, const QString &text)
{
    // Text is not replaced under the user's cursor, so a field with focus keeps what it shows
    // until a later call.
    if (edit->text() != text && !edit->hasFocus()) {
        const QSignalBlocker block(edit);
        edit->setText(text);
    }
}

// The connections have view as context and end with it. boxEdited and boxDone are not set here; a
// window with type boxes has to set them itself.
SubWindowSync *bindOverlay(OverlayList &core, const OverlayControls &c, QWidget *view, QMdiArea &area,
                           const QString &windowName, int stackIndex)
{
    QObject::connect(c.Text4, &QLineEdit::textEdited, view, [&core](const QString &t) { core.Text4_Change(t); });
    QObject::connect(c.Text4, &QLineEdit::returnPressed, view, [&core] { core.Text4_KeyUp(Key::Enter); });
    QObject::connect(c.Command1, &QPushButton::clicked, view, [&core] { core.Command1_Click(); });
    QObject::connect(c.Command5, &QPushButton::clicked, view, [&core] { core.Command5_Click(); });
    QObject::connect(c.Command2, &QPushButton::clicked, view, [&core] { core.Command2_Click(); });
    ListSwatches *list = c.List1;
    list->selected = [&core](int i, bool on) { core.setSelected(i, on); };
    list->current = [&core](int i) { core.setListIndex(i); };
    list->clicked = [&core] { core.List1_Click(); };
    list->keyUp = [&core](Key key) { core.List1_KeyUp(key); };
    list->scrolled = [&core](int top) { core.List1_Scroll(top); };
    list->buttonClicked = [&core](int r) { core.Command4_Click(r); };
    QLineEdit *input = c.Text4;
    QObject::connect(&core, &OverlayList::focusInput, view, [view, input] {
        // A hidden window must not take the focus.
        if (view->isVisible())
            input->setFocus();
    });
    // The title bar's close button takes the same path as Command2. The result belongs to view, so
    // the caller must not delete it.
    return new SubWindowSync(area, view, windowName, core.window, stackIndex, [&core] { core.Command2_Click(); });
}

} // namespace lorimund
