/*
 * Puts the points window on screen: it lays out the widgets, passes user input to the core object
 * and redraws from the core's fields whenever the core emits changed. The input line, list and
 * push buttons are tied to the core through bindOverlay, while the check boxes and size fields are
 * connected directly. The sync object that bindOverlay returns is applied at the end of each
 * refresh.
 */
#include "gui/points/punkte_view.h"

#include "core/graph/asymptoten.h"
#include "core/points/punkte.h"
#include "gui/graph/asymptoten_view.h"
#include "gui/graph/list_swatches.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lorimund {

namespace {

// Makes a size field with a fixed width of 40 pixels. The parent owns it, and the name becomes its
// object name.
QLineEdit *sizeBox(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(40);
    return e;
}
} // namespace

punkteView::punkteView(Punkte &core, QMdiArea &area) : core_(core)
{
    setObjectName(QStringLiteral("Punkte"));
    auto *hint = new QLabel(QStringLiteral("Punkte der Gestalt P(x0;y0) oder nur (x0;y0)"), this);
    auto *label = new QLabel(QStringLiteral("Eingabezeile:"), this);
    Text4_ = new QLineEdit(this);
    Text4_->setObjectName(QStringLiteral("Text4"));
    auto *command1 = overlayButton("Command1", QStringLiteral("&Übernehmen"), this);
    list_ = new ListSwatches(QStringLiteral("List1"), false, this);
    auto *command5 = overlayButton("Command5", QStringLiteral("Zeile löschen"), this);
    // The group box is the parent of the check boxes and size fields, so they are placed by its
    // own row layout and not by the window's.
    auto *show = new QGroupBox(QStringLiteral("Anzeige"), this);
    Check1_ = new QCheckBox(QStringLiteral("Punkte"), show);
    Check1_->setObjectName(QStringLiteral("Check1"));
    Check2_ = new QCheckBox(QStringLiteral("Namen"), show);
    Check2_->setObjectName(QStringLiteral("Check2"));
    Text1_ = sizeBox("Text1", show);
    Text1_->setToolTip(QStringLiteral("Radius der Punkte in Pixeln"));
    Text2_ = sizeBox("Text2", show);
    Text2_->setToolTip(QStringLiteral("Schriftgröße der Namen (5 - 30)"));
    auto *command2 = overlayButton("Command2", QStringLiteral("&Schließen"), this);

    auto *sizes = new QLabel(QStringLiteral("Größe:"), show);
    auto *showRow = new QHBoxLayout(show);
    showRow->addWidget(Check1_);
    showRow->addWidget(Text1_);
    showRow->addSpacing(12);
    showRow->addWidget(Check2_);
    showRow->addWidget(Text2_);
    showRow->addStretch(1);
    // Inserting at index 0 puts the label in front of the widgets already added, so the row reads
    // label, points switch and radius, then names switch and font size.
    showRow->insertWidget(0, sizes);

    auto *input = new QHBoxLayout;
    input->addWidget(label);
    input->addWidget(Text4_, 1);
    input->addWidget(command1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(command5);
    bottom->addStretch(1);
    bottom->addWidget(command2);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(hint);
    outer->addLayout(input);
    outer->addWidget(list_);
    outer->addWidget(show);
    outer->addLayout(bottom);

    sync_ = bindOverlay(core_, {Text4_, command1, list_, command5, command2}, this, area,
                        QStringLiteral("PunkteWindow"), 1);
    // clicked reports user clicks and, unlike toggled, stays silent when refresh() calls
    // setChecked, so no update loops back into the core.
    connect(Check1_, &QCheckBox::clicked, this, [this](bool on) { core_.Check1_Click(on); });
    connect(Check2_, &QCheckBox::clicked, this, [this](bool on) { core_.Check2_Click(on); });
    // The core gets a size in two steps: each edit goes to the Change handler, and Return or loss
    // of focus goes to the Commit handler. A half-typed number such as the 1 of 12 therefore
    // reaches Change before the entry is finished.
    connect(Text1_, &QLineEdit::textEdited, this, [this](const QString &t) { core_.Text1_Change(t); });
    connect(Text2_, &QLineEdit::textEdited, this, [this](const QString &t) { core_.Text2_Change(t); });
    connect(Text1_, &QLineEdit::editingFinished, this, [this] { core_.Text1_Commit(); });
    connect(Text2_, &QLineEdit::editingFinished, this, [this] { core_.Text2_Commit(); });
    connect(&core_, &Punkte::changed, this, &punkteView::refresh);
    // Has to come after bindOverlay, because refresh() uses sync_.
    refresh();
}

void punkteView::refresh()
{
    // The text is replaced only when it differs, which keeps the cursor in place during typing.
    // The blocker stops the line's own change signals while the core's text is written.
    if (Text4_->text() != core_.Text4) {
        const QSignalBlocker block(Text4_);
        Text4_->setText(core_.Text4);
    }
    setTextIfDifferent(Text1_, core_.Text1);
    setTextIfDifferent(Text2_, core_.Text2);
    Check1_->setChecked(core_.Check1);
    Check2_->setChecked(core_.Check2);
    list_->show(core_.List1);
    // Runs over the full fixed number of rows, not just the filled ones, so a row whose button the
    // core has hidden since the last refresh is updated too.
    for (int k = 0; k < Punkte::kRows; ++k)
        list_->showRow(k, core_.Command4[k].Visible, core_.Command4[k].BackColor, nullptr);
    // Comes last, when the widgets already hold the core's current values.
    sync_->apply();
}

// The pointers are not kept here. The points view passes itself and the area to bindOverlay in its
// constructor, and from then on follows the core's signals.
void createOverlayViews(Asymptoten &lines, Punkte &points, QMdiArea &area)
{
    new asymptotenView(lines, area);
    new punkteView(points, area);
}

} // namespace lorimund
