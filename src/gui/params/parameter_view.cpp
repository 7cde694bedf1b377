/*
 * Shows the core's parameter list in an MDI child window and hands the user's input back to the
 * core. Widget signals call the core's handlers; when the core emits changed, refresh() copies its
 * texts, selections, position and visibility into the widgets. While refresh() runs, applying_ is
 * set and the lists, the combo box and the check box are blocked, so that writing the state is not
 * taken for a user action. The core keeps positions and sizes in twips, the widgets in pixels;
 * they are converted with the session's twips per pixel wherever they cross.
 */
#include "gui/params/parameter_view.h"

#include "core/base/menu.h"
#include "core/base/menu_names.h"
#include "core/model/plot_model.h"
#include "core/params/parameter_list.h"
#include "gui/base/quiet_show.h"
#include "gui/base/twips.h"
#include "gui/base/wheel_hook.h"
#include "gui/base/wheel_notches.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

namespace lorimund {

namespace {

// Rebuilds the list only when its texts differ, so that an unchanged list keeps its items and its
// scroll position. A selected of -1 leaves no current row.
void setItems(QListWidget *list, const QStringList &items, int selected)
{
    // Without the block, clear() and setCurrentRow() would emit currentRowChanged, and a refresh
    // would come back to the core as List1_Click() or List2_Click().
    const QSignalBlocker block(list);
    // The counts are compared first: with 3 rows and 4 items the loop does not run, so item(i) is
    // not asked for a row that is not there.
    bool same = list->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = list->item(i)->text() == items[i];
    if (!same) {
        list->clear();
        list->addItems(items);
    }
    if (list->currentRow() != selected)
        list->setCurrentRow(selected);
}

// Equal text is left alone, because setText() moves the cursor, drops the undo history and clears
// the modified flag. A changed text is shown from its beginning.
void setTextKeepingCursor(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text) {
        edit->setText(text);
        edit->setCursorPosition(0);
    }
}

} // namespace

// Builds and connects the widgets, then fills them with a first refresh(). The core, the model and
// the menu are held by reference and must outlive the window.
ParameterView::ParameterView(Parameter &core, const PlotModel &model, MenuTree &menu, QWidget *parent)
    : QMdiSubWindow(parent), model_(model), menu_(menu), core_(core), content_(new QWidget(this)),
      familyLabel_(new QLabel(content_)), Combo1_(new QComboBox(content_)), functionsLabel_(new QLabel(content_)),
      Command2_(new QPushButton(content_)), Check1_(new QCheckBox(content_)), Command1_(new QPushButton(content_)),
      hint_(new QLabel(content_)), List1_(new QListWidget(content_)), List2_(new QListWidget(content_))
{
    setObjectName(QStringLiteral("Parameter"));
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    Command2_->setObjectName(QStringLiteral("Command2"));
    Check1_->setObjectName(QStringLiteral("Check1"));
    Command1_->setObjectName(QStringLiteral("Command1"));
    List1_->setObjectName(QStringLiteral("List1"));
    List2_->setObjectName(QStringLiteral("List2"));
    familyLabel_->setObjectName(QStringLiteral("Label2(0)"));
    hint_->setObjectName(QStringLiteral("Label2(1)"));
    functionsLabel_->setObjectName(QStringLiteral("Label2(2)"));
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWidget(content_);
    setMinimumHeight(pixelsOf(Parameter::kMinHeight, model_.session.twipsPerPixelY));

    auto *grid = new QGridLayout(content_);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addWidget(familyLabel_, 0, 0);
    grid->addWidget(Combo1_, 0, 1);
    {
        auto *row = new QHBoxLayout;
        const char *names[] = {"familyFrom", "familyCount", "familyStep"};
        // k is also the core's index of the field in familyCaptions, familyText and
        // setFamilyField(). Caption 3 belongs to the read-out that follows the three boxes.
        for (int k = 0; k < 3; ++k) {
            row->addWidget(new QLabel(core_.familyCaptions[std::size_t(k)], content_));
            auto *edit = new QLineEdit(content_);
            edit->setObjectName(QLatin1String(names[k]));
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-00,000")));
            row->addWidget(edit, 1);
            familyEdits_[std::size_t(k)] = edit;
            connect(edit, &QLineEdit::editingFinished, this, [this, k, edit] {
                if (!applying_ && edit->isModified()) {
                    // editingFinished comes on Enter and again when the focus leaves; with the
                    // flag cleared, the same input is sent once. It is cleared before the core is
                    // called because refresh() passes over a focused, modified box: this way the
                    // box takes on the text the core made of the input.
                    edit->setModified(false);
                    core_.setFamilyField(k, edit->text());
                }
            });
        }
        row->addWidget(new QLabel(core_.familyCaptions[3], content_));
        familyTo_ = new QLabel(content_);
        familyTo_->setObjectName(QStringLiteral("familyTo"));
        row->addWidget(familyTo_, 1);
        centre_ = new QPushButton(core_.centreCaption, content_);
        centre_->setObjectName(QStringLiteral("familyCentre"));
        row->addWidget(centre_);
        connect(centre_, &QPushButton::clicked, this, [this] { core_.centreFamily(); });
        grid->addLayout(row, 1, 0, 1, 2);
    }
    grid->addWidget(functionsLabel_, 2, 0);
    grid->addWidget(Command2_, 2, 1);
    grid->addWidget(Check1_, 3, 0);
    grid->addWidget(Command1_, 3, 1);
    grid->addWidget(hint_, 4, 0, 1, 2);
    grid->addWidget(List1_, 5, 0);
    grid->addWidget(List2_, 5, 1);
    grid->setRowStretch(5, 1);

    // Lets the core measure a text in the list's font without knowing any widget. The result is in
    // twips: 40 pixels at 15 twips per pixel give 600.
    core_.textWidth = [this](const QString &text) {
        return double(QFontMetrics(List1_->font()).horizontalAdvance(text)) * model_.session.twipsPerPixelX;
    };
    // A list gets its mouse presses on the viewport, not on the list widget itself, so the filter
    // has to sit there.
    List1_->viewport()->installEventFilter(this);
    List2_->viewport()->installEventFilter(this);
    // The wheel over the parameters, their scroll bar included, moves the selected
    // parameter's slider, not the list.
    new WheelHook(List1_, [this](QWheelEvent *event) {
        wheelNotches(event, wheelRest_, [this](int delta, bool ctrl) { core_.Msg_Before(delta, ctrl); });
    });

    // currentRowChanged also reports rows reached with the arrow keys, so these count as
    // List1_Click() and List2_Click() too.
    connect(List1_, &QListWidget::currentRowChanged, this, [this](int row) { core_.List1_Click(row); });
    connect(List2_, &QListWidget::currentRowChanged, this, [this](int row) { core_.List2_Click(row); });
    connect(List1_, &QListWidget::itemDoubleClicked, this, [this] { core_.List1_DblClick(); });
    connect(List2_, &QListWidget::itemDoubleClicked, this, [this] { core_.List2_DblClick(); });
    // activated and clicked are not emitted by setCurrentIndex() and setChecked(), unlike
    // currentIndexChanged and toggled.
    connect(Combo1_, &QComboBox::activated, this, [this](int index) { core_.Combo1_Click(index); });
    connect(Check1_, &QCheckBox::clicked, this, [this](bool on) { core_.Check1_Click(on); });
    connect(Command1_, &QPushButton::clicked, this, [this] { core_.Command1_Click(); });
    connect(Command2_, &QPushButton::clicked, this, [this] { core_.Command2_Click(); });
    connect(&core_, &Parameter::changed, this, &ParameterView::refresh);
    connect(&core_, &Parameter::sizeDocked, this, [this] {
        // Sized to its place in the term editor's column; its controls stay whole.
        const QSize size(pixelsOf(core_.window.width, model_.session.twipsPerPixelX),
                         pixelsOf(core_.window.height, model_.session.twipsPerPixelY));
        resize(size.expandedTo(minimumSizeHint()));
    });
    connect(&core_, &Parameter::raised, this, [this] {
        if (!isHidden())
            raise();
    });
    refresh();
}

void ParameterView::refresh()
{
    // The rollback restores the former value on leaving, so a refresh nested in another does not
    // clear the flag too early.
    const QScopedValueRollback applying(applying_, true);
    if (windowTitle() != core_.window.caption)
        setWindowTitle(core_.window.caption);
    familyLabel_->setText(core_.Label2[0]);
    hint_->setText(core_.Label2[1]);
    functionsLabel_->setText(core_.Label2[2]);
    Check1_->setText(core_.Check1Caption);
    Command1_->setText(core_.Command1);
    Command2_->setText(core_.Command2);
    Command2_->setEnabled(model_.derived.definedCount > 0);
    {
        const QSignalBlocker block(Check1_);
        Check1_->setChecked(core_.Check1);
    }
    {
        const QSignalBlocker block(Combo1_);
        // The items are replaced only when one differs. clear() also drops the current index, so
        // the index is set afterwards in either case.
        QStringList shown;
        for (int i = 0; i < Combo1_->count(); ++i)
            shown << Combo1_->itemText(i);
        if (shown != core_.Combo1.items) {
            Combo1_->clear();
            Combo1_->addItems(core_.Combo1.items);
        }
        Combo1_->setCurrentIndex(core_.Combo1.ListIndex);
    }
    for (int k = 0; k < 3; ++k) {
        QLineEdit *edit = familyEdits_[std::size_t(k)];
        // Only the first box follows familyEnabled; for k = 1 and k = 2 the condition is true in
        // any case.
        edit->setEnabled(core_.familyEnabled || k > 0);
        // The field being typed in keeps its text.
        if (!edit->hasFocus() || !edit->isModified())
            setTextKeepingCursor(edit, core_.familyText[std::size_t(k)]);
    }
    // A message takes the place of the read-out. The tooltip repeats it for a label too narrow to
    // show it whole; an empty message leaves no tooltip.
    familyTo_->setText(core_.familyMessage.isEmpty() ? core_.familyTo : core_.familyMessage);
    familyTo_->setToolTip(core_.familyMessage);
    centre_->setEnabled(core_.familyEnabled);
    setItems(List1_, core_.List1.items, core_.List1.ListIndex);
    setItems(List2_, core_.List2.items, core_.List2.ListIndex);
    // Has to follow setItems(), whose rows it measures, and to precede the size hints below, which
    // depend on the minimum width it sets.
    fitNamesList();

    // The docked layout shortens the window no further than its controls allow.
    core_.minShownHeight = std::max(Parameter::kMinHeight, minimumSizeHint().height() * double(model_.session.twipsPerPixelY));
    // The window is shown only at the end of this function, so its size is settled before it
    // appears. The condition holds again whenever the core shows a hidden window.
    if (core_.window.visible && isHidden()) {
        // First shown: as large as the core asks, at least as large as the controls.
        const int tx = model_.session.twipsPerPixelX;
        const int ty = model_.session.twipsPerPixelY;
        const QSize want(pixelsOf(core_.window.width, tx), pixelsOf(core_.window.height, ty));
        // expandedTo() takes the larger value in each direction: 200 x 500 wanted and 260 x 300
        // needed give 260 x 500.
        resize(want.expandedTo(sizeHint()));
        // The layout reads the size the window really has.
        core_.window.width = width() * double(tx);
        core_.window.height = height() * double(ty);
    }
    {
        // Where the docked layout puts it (the user's moves are reported back).
        const QPoint at(pixelsOf(core_.window.left, model_.session.twipsPerPixelX),
                        pixelsOf(core_.window.top, model_.session.twipsPerPixelY));
        // applying_ keeps moveEvent() from writing the rounded place back: at 15 twips per pixel,
        // a left of 1007 would return as a multiple of 15.
        if (pos() != at)
            move(at);
    }
    // The list appears after the formulas were applied: the window and the control the
    // user works in keep the focus.
    if (core_.window.visible == isHidden())
        setVisibleKeepingFocus(this, core_.window.visible);
}

// Turns a right press in either list into List_RightButton(). Other events go on to QMdiSubWindow,
// which has a filter of its own.
bool ParameterView::eventFilter(QObject *watched, QEvent *event)
{
    const bool inList1 = watched == List1_->viewport();
    const bool inList2 = watched == List2_->viewport();
    if (!inList1 && !inList2)
        return QMdiSubWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            QListWidget *list = inList1 ? List1_ : List2_;
            // The position is relative to the viewport, as indexAt() expects. Below the last row
            // the index is invalid and its row is -1.
            core_.List_RightButton(list->indexAt(mouse->position().toPoint()).row());
            // Swallowing the press keeps the list from changing its current row by itself.
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

// Records a move in the core's fields directly, without calling a handler: x = 100 at 15 twips per
// pixel becomes 1500.
void ParameterView::moveEvent(QMoveEvent *event)
{
    QMdiSubWindow::moveEvent(event);
    if (!applying_) {
        core_.window.left = x() * double(model_.session.twipsPerPixelX);
        core_.window.top = y() * double(model_.session.twipsPerPixelY);
    }
}

void ParameterView::fitNamesList()
{
    const QFontMetrics metrics(List1_->font());
    int need = 0;
    for (int i = 0; i < List1_->count(); ++i)
        need = std::max(need, metrics.horizontalAdvance(List1_->item(i)->text()));
    // Besides the text, the list needs its frame on both sides, two letters of padding and the
    // scroll bar, which is counted whether or not it shows.
    need += 2 * List1_->frameWidth() + 2 * metrics.averageCharWidth() +
            List1_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The functions list beside it keeps a few letters' width.
    const QMargins margins = content_->layout()->contentsMargins();
    const int room = content_->width() - margins.left() - margins.right() - content_->layout()->spacing() -
                     8 * metrics.averageCharWidth();
    // std::clamp() requires an upper bound not below the lower one, hence the inner max() for a
    // very narrow window. A need of 220 with a room of 180 gives 180; with a room of 300 it gives
    // 220.
    const int width = std::clamp(need, 0, std::max(0, room));
    // A new minimum width makes the layout run again, so it is set only when it differs; this
    // function is called on each resize.
    if (List1_->minimumWidth() != width)
        List1_->setMinimumWidth(width);
}

// The names list is fitted on sizes set by refresh() as well, since its room depends on the width.
// The core is told only of the others.
void ParameterView::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    fitNamesList();
    if (!applying_)
        core_.Form_Resize(width() * double(model_.session.twipsPerPixelX),
                          height() * double(model_.session.twipsPerPixelY));
}

void ParameterView::closeEvent(QCloseEvent *event)
{
    // Closing hides the list, as unchecking "Parameterauswahlliste anzeigen" does.
    event->ignore();
    // The action runs only while the item is checked, so that it unchecks. With no item, no action
    // or no check mark the core is hidden directly.
    if (MenuItem *item = menu_.find(QLatin1String(menu::mn_spal)); item && item->action && item->isChecked())
        item->action();
    else
        core_.hide();
}

} // namespace lorimund
