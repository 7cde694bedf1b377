/*
 * Draws the term editor as a status line and a fixed set of rows, each with a colour field, a text
 * box and a plus button, placed where the core's twip measures say. Keys and mouse events on the
 * rows pass through one event filter, which translates them into core calls and decides what the
 * controls still get to see. The core answers with changed, which runs refresh, or focusRequested,
 * which moves the caret. Width goes from the widget to the core, while positions, texts and
 * colours come back from it.
 */
#include "gui/terms/termform_view.h"

#include "gui/base/input_codes.h"
#include "gui/base/twips.h"

#include "core/terms/termform.h"
#include "gui/base/colours.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

namespace lorimund {

namespace {
// 1440 twips to the inch at 96 pixels to the inch. Multiplying by it turns pixels into the core's
// twips; px goes the other way.
constexpr double kTwipsPerPixel = 15;

int px(double twips)
{
    return pixelsOf(twips, int(kTwipsPerPixel));
}

// The editor's masks are the platform's codes.
static_assert(termform::ShiftMask == 1 && termform::CtrlMask == 2 && termform::AltMask == 4);
// The codes are passed on as plain ints, so a changed constant in the core would still compile
// without these checks. The masks are bits and add up: Shift with Ctrl is 3.
static_assert(termform::LeftButton == 1 && termform::RightButton == 2 && termform::MiddleButton == 4);

int shiftMask(Qt::KeyboardModifiers mods)
{
    return shiftCode(mods);
}

int buttonOf(Qt::MouseButton button)
{
    return mouseButtonCode(button);
}
} // namespace

// Creates all kRows rows at once; refresh later shows or hides them, so a row index stays tied to
// the same widgets for the life of the view. The core must outlive the view.
termformView::termformView(termform &core, QWidget *parent) : QWidget(parent), core_(core)
{
    setObjectName(QStringLiteral("termform"));
    setWindowTitle(core_.window.caption);

    label9_ = new QLabel(this);
    label9_->setObjectName(QStringLiteral("Label9"));
    label9_->setFrameShape(QFrame::Panel);
    label9_->setFrameShadow(QFrame::Sunken);
    label9_->setAutoFillBackground(true);
    btback_ = new QPushButton(core_.btbackCaption, this);
    btback_->setObjectName(QStringLiteral("btback"));
    // Clicking the button leaves the caret in the row being typed in. The plus buttons do the
    // same.
    btback_->setFocusPolicy(Qt::NoFocus);
    connect(btback_, &QPushButton::clicked, this, [this] { core_.btback_Click(); });

    QFont rowFont(QStringLiteral("Arial"));
    QFont plusFont(QStringLiteral("MS Serif"));
    // Picks another serif font where MS Serif is not installed.
    plusFont.setStyleHint(QFont::Serif);
    plusFont.setBold(true);
    for (int i = 0; i < kRows; ++i) {
        auto *colour = new QLabel(this);
        colour->setObjectName(QStringLiteral("fcol(%1)").arg(i));
        colour->setFrameShape(QFrame::Panel);
        colour->setFrameShadow(QFrame::Sunken);
        colour->setAutoFillBackground(true);
        // A label has no click signal, so its mouse presses are caught in eventFilter.
        colour->installEventFilter(this);
        if (i == 0)
            colour->setToolTip(QStringLiteral("Rechte Maustaste: Ändern der Eigenschaften"));
        fcol_[std::size_t(i)] = colour;
        // The same pointer a second time as a plain QWidget, so that rowOf can search all three
        // kinds of control. Both arrays must keep the same index.
        fcolWidgets_[std::size_t(i)] = colour;

        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("fnam(%1)").arg(i));
        edit->setFont(rowFont);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString &text) { core_.fnam_Change(i, text); });
        fnam_[std::size_t(i)] = edit;
        fnamWidgets_[std::size_t(i)] = edit;

        auto *plus = new QPushButton(QStringLiteral("+"), this);
        plus->setObjectName(QStringLiteral("cmplus(%1)").arg(i));
        plus->setFont(plusFont);
        plus->setToolTip(QStringLiteral("Zeile hinzufügen / löschen (mit Umschalttaste)"));
        plus->setFocusPolicy(Qt::NoFocus);
        // clicked carries neither the mouse button nor Shift, and the core needs both, so the
        // filter takes over the mouse.
        plus->installEventFilter(this);
        cmplus_[std::size_t(i)] = plus;
        cmplusWidgets_[std::size_t(i)] = plus;
    }

    connect(&core_, &termform::changed, this, &termformView::refresh);
    connect(&core_, &termform::focusRequested, this, &termformView::focusRow);
    // Needs the complete rows, as refresh goes through all of them.
    refresh();
}

// Takes the height of the window frame in pixels and lets the core fit the window height again: 30
// pixels are stored as 450 twips.
void termformView::setFrameHeight(int pixels)
{
    core_.frameHeight = pixels * kTwipsPerPixel;
    core_.fitheight(1);
}

// Compares addresses only and returns -1 for an object that is not among the controls.
int termformView::rowOf(QObject *watched, const std::array<QWidget *, kRows> &controls) const
{
    for (int i = 0; i < kRows; ++i)
        if (controls[std::size_t(i)] == watched)
            return i;
    return -1;
}

// Refreshes first, so that a row the core has just added is placed and shown before it gets the
// focus. Rows out of range are ignored.
void termformView::focusRow(int row)
{
    if (row < 0 || row >= kRows)
        return;
    refresh();
    QLineEdit *edit = fnam_[std::size_t(row)];
    edit->setFocus(Qt::OtherFocusReason);
    // Puts the caret at the end without selecting, so the next key does not overwrite the term.
    edit->end(false);
}

// Looks the object up among text boxes, plus buttons and colour fields in turn. Returning true
// keeps the event from the control; the base class lets it through.
bool termformView::eventFilter(QObject *watched, QEvent *event)
{
    if (const int row = rowOf(watched, fnamWidgets_); row >= 0) {
        switch (event->type()) {
        case QEvent::FocusIn:
            core_.fnam_GotFocus(row);
            break;
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            // Remembers the row where the key went down. Pressed in row 2 and released in row 3
            // after the focus moved, 2 does not match 3 and the row action is skipped.
            pressedIn_[key->key()] = row;
            core_.Form_KeyDown(coreKey(key->key(), key->modifiers()), shiftMask(key->modifiers()));
            // Keys that belong to the editor, not to the text box: Shift+Del would cut,
            // Page Up/Down, Esc and Insert act on key release.
            switch (key->key()) {
            case Qt::Key_Delete:
                // Plain Del goes on to the text box and deletes there.
                if (key->modifiers() & Qt::ShiftModifier)
                    return true;
                break;
            case Qt::Key_Insert:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Escape:
                return true;
            default:
                break;
            }
            break;
        }
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            // Releases made up by key repeat are passed over, so the remembered row lasts until
            // the key really comes up.
            if (key->isAutoRepeat())
                break;
            const int mask = shiftMask(key->modifiers());
            // A key that went down elsewhere (Enter or Esc closing a message box or a
            // menu) must not act here: the row would apply again and bring the message back.
            const bool pressedHere = pressedIn_.value(key->key(), -1) == row;
            // Forgotten before the core is called and even when the row differs, so an old press
            // cannot match a later release.
            pressedIn_.remove(key->key());
            if (pressedHere)
                core_.fnam_KeyUp(row, coreKey(key->key(), key->modifiers()), mask);
            // Runs for a press from elsewhere too; just the row's own action depends on
            // pressedHere.
            core_.Form_KeyUp(coreKey(key->key(), key->modifiers()), mask);
            if (pressedHere && key->key() == Qt::Key_Escape)
                fnam_[std::size_t(row)]->end(false);
            return true;
        }
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (const int row = rowOf(watched, cmplusWidgets_); row >= 0) {
        // The button does not see the press, so its pressed look is set by hand. A double-click
        // arrives in place of the second press, so two quick clicks still give two releases and
        // two actions.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            cmplus_[std::size_t(row)]->setDown(true);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            QPushButton *plus = cmplus_[std::size_t(row)];
            plus->setDown(false);
            if (plus->rect().contains(mouse->position().toPoint()))
                core_.cmplus_MouseUp(row, buttonOf(mouse->button()), shiftMask(mouse->modifiers()));
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (const int row = rowOf(watched, fcolWidgets_); row >= 0) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // fcol_MouseDown takes no modifiers, so they are reported beforehand as a key event
            // without a key.
            core_.Form_KeyDown(Key::None, shiftMask(mouse->modifiers()));
            // Set just for the duration of the call below: a context menu opened from within it
            // finds the click through takePopupAnchor. Left set, it would draw a later menu to an
            // old position.
            clickedAt_ = mouse->globalPosition().toPoint();
            core_.fcol_MouseDown(row, buttonOf(mouse->button()));
            clickedAt_.reset();
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The first press of the pair has already gone through fcol_MouseDown. Double-clicks
            // with other buttons are swallowed.
            if (mouse->button() == Qt::LeftButton) {
                core_.Form_KeyDown(Key::None, shiftMask(mouse->modifiers()));
                core_.fcol_DblClick(row);
                core_.Form_KeyUp(Key::None, 0);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The click position wins and is used up; otherwise the place is the lower left corner of the
// focused text box. With neither, the caller has to choose, and TermWindows takes the mouse
// position.
std::optional<QPoint> termformView::takePopupAnchor()
{
    if (clickedAt_) {
        // Copied first, because reset destroys the stored point.
        const QPoint at = *clickedAt_;
        clickedAt_.reset();
        return at;
    }
    for (QLineEdit *edit : fnam_)
        if (edit->hasFocus())
            return edit->mapToGlobal(QPoint(0, edit->height()));
    return std::nullopt;
}

// Reports the new width alone, 600 pixels as 9000 twips; the height is the core's own decision.
void termformView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    core_.Form_Resize(width() * kTwipsPerPixel);
}

// Moves child widgets but does not resize the view, so it does not set off resizeEvent again.
void termformView::refresh()
{
    setWindowTitle(core_.window.caption);
    // The parent is the MDI child window that carries the visible title; a view without a parent
    // is allowed.
    if (parentWidget() && parentWidget()->windowTitle() != core_.window.caption)
        parentWidget()->setWindowTitle(core_.window.caption);

    label9_->setGeometry(px(core_.Label9Left), px(core_.Label9Top), px(core_.Label9Width), px(core_.statusHeight));
    // A message longer than the status line ends in "…" and shows whole in its tool tip.
    const int room = label9_->contentsRect().width() - 2 * label9_->margin() - 2 * label9_->indent() - 4;
    const QFontMetrics metrics(label9_->font());
    // A label without usable width yet keeps the full text instead of being cut to nothing. Once a
    // message fits, the tool tip is cleared so that the old one does not linger.
    const bool tooLong = room > 0 && metrics.horizontalAdvance(core_.Label9) > room;
    label9_->setText(tooLong ? metrics.elidedText(core_.Label9, Qt::ElideRight, room) : core_.Label9);
    label9_->setToolTip(tooLong ? core_.Label9 : QString());
    paintBack(label9_, core_.Label9Colour);
    btback_->setGeometry(px(core_.btbackLeft), px(core_.Label9Top), px(core_.btbackWidth), px(core_.statusHeight));
    btback_->setText(core_.btbackCaption);

    QFont rowFont = fnam_[0]->font();
    if (rowFont.pointSizeF() != core_.fontSize)
        rowFont.setPointSizeF(core_.fontSize);
    for (int i = 0; i < kRows; ++i) {
        const auto k = std::size_t(i);
        const bool shown = core_.rowShown[k];
        QLabel *colour = fcol_[k];
        QLineEdit *edit = fnam_[k];
        QPushButton *plus = cmplus_[k];
        // The 8 here and the 12 for the plus button are twips, less than one pixel, so these
        // controls end up at most a pixel lower than the text box.
        colour->setGeometry(px(core_.fcolLeft), px(core_.fcolTop(i)), px(core_.fcolWidth), px(core_.rowHeight - 8));
        edit->setGeometry(px(core_.fnamLeft), px(core_.fnamTop[k]), px(core_.fnamWidth), px(core_.rowHeight));
        plus->setGeometry(px(core_.cmplusLeft), px(core_.cmplusTop(i)), px(core_.cmplusWidth),
                          px(core_.rowHeight - 12));
        if (edit->font() != rowFont)
            edit->setFont(rowFont);
        // While the user types both texts agree and the box is not touched, which keeps caret,
        // selection and undo.
        if (edit->text() != core_.fnam[k]) {
            const QSignalBlocker block(edit);
            edit->setText(core_.fnam[k]);
        }
        paintBack(colour, core_.fcolBackColor[k]);
        // A text box fills itself with the Base colour; for this role paintBack leaves the text
        // colour alone.
        paintBack(edit, core_.fnamBackColor[k], QPalette::Base);
        // A first-time user sees what to type: a grey example in the only, empty row.
        const bool hint = i == 0 && core_.viewState == 0 && !core_.rowShown[1];
        const QString placeholder = hint ? QStringLiteral("z. B. f(x) = x^2") : QString();
        if (edit->placeholderText() != placeholder)
            edit->setPlaceholderText(placeholder);
        // Shown after placing and filling, so a new row does not flash up at its old position.
        colour->setVisible(shown);
        edit->setVisible(shown);
        plus->setVisible(shown);
    }
}

} // namespace lorimund
