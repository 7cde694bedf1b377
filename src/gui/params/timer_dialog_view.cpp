/*
 * Shows the core's dialog as a modal Qt dialog with a text box, a combo box and two buttons. Input
 * and clicks only call the core; its changed signal brings refresh(), its showRequested signal
 * starts the modal loop in showModal(), and its closed signal ends that loop.
 */
#include "gui/params/timer_dialog_view.h"

#include "gui/base/on_screen.h"

#include "core/params/timer_dialog.h"
#include "gui/base/twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>

namespace lorimund {

DialogView::DialogView(Dialog &core, QMdiArea *area, int twipsPerPixelX, int twipsPerPixelY, QWidget *parent)
    : QDialog(parent), core_(core), area_(area), tppX_(twipsPerPixelX), tppY_(twipsPerPixelY),
      Label2_(new QLabel(this)), Text1_(new QLineEdit(this)), Label1_(new QLabel(this)), Combo1_(new QComboBox(this)),
      OKButton_(new QPushButton(this)), CancelButton_(new QPushButton(this))
{
    setObjectName(QStringLiteral("Dialog"));
    setModal(true);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Text1_->setObjectName(QStringLiteral("Text1"));
    Label1_->setObjectName(QStringLiteral("Label1"));
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    OKButton_->setObjectName(QStringLiteral("OKButton"));
    CancelButton_->setObjectName(QStringLiteral("CancelButton"));
    OKButton_->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label2_, 0, 0);
    grid->addWidget(Text1_, 1, 0);
    grid->addWidget(Label1_, 2, 0);
    grid->addWidget(Combo1_, 3, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(OKButton_);
    buttons->addWidget(CancelButton_);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1, 4, 1);

    connect(Text1_, &QLineEdit::textEdited, this, [this](const QString &t) { core_.Text1_Change(t); });
    connect(Combo1_, &QComboBox::activated, this, [this](int index) { core_.Combo1_Click(index); });
    connect(OKButton_, &QPushButton::clicked, this, [this] { core_.OKButton_Click(); });
    connect(CancelButton_, &QPushButton::clicked, this, [this] { core_.CancelButton_Click(); });
    connect(&core_, &Dialog::changed, this, &DialogView::refresh);
    // Both buttons end here through the core, so the dialog's result code does not tell OK from
    // Cancel, and showModal() does not read it.
    connect(&core_, &Dialog::closed, this, [this] {
        if (isVisible())
            accept();
    });
    connect(&core_, &Dialog::showRequested, this, &DialogView::showModal);
    refresh();
}

void DialogView::refresh()
{
    setWindowTitle(core_.window.caption);
    Label2_->setText(core_.Label2);
    Label1_->setText(core_.Label1);
    // This also runs while the user types, and writing equal text again would move the cursor.
    if (Text1_->text() != core_.Text1)
        Text1_->setText(core_.Text1);
    {
        const QSignalBlocker block(Combo1_);
        if (Combo1_->count() != core_.Combo1.items.size()) {
            Combo1_->clear();
            Combo1_->addItems(core_.Combo1.items);
        }
        Combo1_->setCurrentIndex(core_.Combo1.ListIndex);
    }
    OKButton_->setText(core_.OKButton);
    CancelButton_->setText(core_.CancelButton);
}

// Returns only when the dialog is closed. The contents and the size are settled first, because the
// place on the screen depends on the frame's size.
void DialogView::showModal()
{
    refresh();
    adjustSize();
    const QPoint inArea(pixelsOf(core_.window.left, tppX_), pixelsOf(core_.window.top, tppY_));
    // The core counts from the viewport's corner: 3000 twips at 15 per pixel are 200 pixels, and a
    // viewport at screen x = 100 gives 300. Without an area the point is taken as a screen
    // position.
    QPoint global = area_ ? area_->viewport()->mapToGlobal(inArea) : inArea;
    // The frame's top-left corner goes there, but the whole dialog stays on the screen.
    global = keptOnScreen(global, frameGeometry().size(), this);
    move(global);
    Text1_->setFocus();
    Text1_->selectAll();
    exec();
}

void DialogView::reject()
{
    // Esc and the window's close button cancel.
    if (core_.window.visible)
        core_.CancelButton_Click();
    QDialog::reject();
}

} // namespace lorimund
