/*
 * Shows the list of asymptotes with its input line, line type and colour, and passes the user's
 * actions on to an Asymptoten object. That object holds the state: widgets call its handlers, it
 * signals changed, and refresh() copies its fields back into the widgets. The view decides nothing
 * itself, so a new control needs both a path to the core and a line in refresh().
 */
#include "gui/graph/asymptoten_view.h"

#include "core/graph/asymptoten.h"
#include "gui/graph/list_swatches.h"
#include "gui/base/colours.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lorimund {

// Keeps a reference to the core, which must outlive the view.
asymptotenView::asymptotenView(Asymptoten &core, QMdiArea &area) : core_(core)
{
    setObjectName(QStringLiteral("Asymptoten"));
    auto *label2 = new QLabel(QStringLiteral("Eingabezeile:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    Text4_ = new QLineEdit(this);
    Text4_->setObjectName(QStringLiteral("Text4"));
    auto *command1 = overlayButton("Command1", QStringLiteral("&Übernehmen"), this);
    command1->setToolTip(QStringLiteral("Gleichungen der Gestalt x=a oder y=m*x+t"));
    list_ = new ListSwatches(QStringLiteral("List1"), true, this);
    auto *command5 = overlayButton("Command5", QStringLiteral("Zeile löschen"), this);
    auto *label1 = new QLabel(QStringLiteral("Linienart:     ( 0 - 6 )"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    Text2_ = new QLineEdit(this);
    Text2_->setObjectName(QStringLiteral("Text2"));
    Text2_->setFixedWidth(40);
    auto *command3 = overlayButton("Command3", QStringLiteral("&Standardfarbe"), this);
    Picture1_ = new QLabel(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setFixedSize(28, 22);
    Picture1_->setFrameShape(QFrame::Box);
    auto *command2 = overlayButton("Command2", QStringLiteral("&Schließen"), this);

    auto *input = new QHBoxLayout;
    input->addWidget(label2);
    input->addWidget(Text4_, 1);
    input->addWidget(command1);
    auto *type = new QHBoxLayout;
    type->addWidget(command5);
    type->addStretch(1);
    type->addWidget(label1);
    type->addWidget(Text2_);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(command3);
    bottom->addWidget(Picture1_);
    bottom->addStretch(1);
    bottom->addWidget(command2);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addLayout(input);
    outer->addWidget(list_);
    outer->addLayout(type);
    outer->addLayout(bottom);

    // The widgets handed over must already exist. The standard colour button and the line type
    // field are not among them and are connected by hand below. sync_ has to be set before the
    // first refresh(), which uses it.
    sync_ = bindOverlay(core_, {Text4_, command1, list_, command5, command2}, this, area,
                        QStringLiteral("AsymptotenWindow"), 0);
    connect(command3, &QPushButton::clicked, this, [this] { core_.Command3_Click(); });
    // textEdited reports typing but not setText(), so refresh() can write the field without
    // calling the core again. Keystrokes go to Text2_Change; Enter or leaving the field commits.
    connect(Text2_, &QLineEdit::textEdited, this, [this](const QString &t) { core_.Text2_Change(t); });
    connect(Text2_, &QLineEdit::editingFinished, this, [this] { core_.Text2_Commit(); });
    // The list reports through callbacks that carry the row number, split like the line type field
    // into edits and a final commit.
    list_->boxEdited = [this](int r, const QString &t) { core_.Text1_Change(r, t); };
    list_->boxDone = [this](int r) { core_.Text1_Commit(r); };
    connect(&core_, &Asymptoten::changed, this, &asymptotenView::refresh);
    // The signal tells of later changes only, so the present state is fetched once here.
    refresh();
}

// Copies the whole state on each change, whichever part of it changed; it can run while the user
// is typing.
void asymptotenView::refresh()
{
    // setText() puts the cursor at the end, so writing an identical text back would make it jump
    // during typing in the middle of an equation. The blocker keeps the write from being signalled
    // as a change.
    if (Text4_->text() != core_.Text4) {
        const QSignalBlocker block(Text4_);
        Text4_->setText(core_.Text4);
    }
    setTextIfDifferent(Text2_, core_.Text2);
    list_->show(core_.List1);
    // Covers all kRows rows, including invisible ones, so that a row whose entry was removed is
    // updated as well.
    for (int r = 0; r < Asymptoten::kRows; ++r)
        list_->showRow(r, core_.Command4[r].Visible, core_.Command4[r].BackColor, &core_.Text1[r].Text);
    paintBack(Picture1_, core_.Picture1);
    sync_->apply();
}

} // namespace lorimund
