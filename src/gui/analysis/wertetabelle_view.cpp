/*
 * Binds four input boxes, a message label and a table to the core object, inside an MDI
 * sub-window. Typing writes straight into the core's strings, and finishing a box calls
 * Text_Commit. The way back is the changed signal, which runs refresh to copy boxes, label, table
 * and window state from the core. The buttons and the title bar's close both end in click handlers
 * of the core.
 */
#include "gui/analysis/wertetabelle_view.h"

#include "core/analysis/wertetabelle.h"
#include "gui/base/twips.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lorimund {

namespace {
constexpr int kTwipsPerPixel = 15;
}

WertetabelleView::WertetabelleView(Wertetabelle &core, QMdiArea &area)
    : core_(core), area_(area), Label1_(new QLabel(this)), table_(new QTableWidget(this))
{
    setObjectName(QStringLiteral("Wertetabelle"));
    const char *captions[] = {"&Funktionen:", "&Start:", "Sch&rittweite:", "&Anzahl:"};
    // Pointers to members, in the same order as captions and boxes_, let one loop bind the boxes:
    // k = 1 ties "&Start:" to Text2. A new order here needs the same order in refresh.
    QString Wertetabelle::*texts[] = {&Wertetabelle::Text1, &Wertetabelle::Text2, &Wertetabelle::Text3,
                                      &Wertetabelle::Text4};
    auto *form = new QFormLayout;
    for (int k = 0; k < 4; ++k) {
        boxes_[k] = new QLineEdit(this);
        boxes_[k]->setObjectName(QStringLiteral("Text%1").arg(k + 1));
        form->addRow(QString::fromUtf8(captions[k]), boxes_[k]);
        const auto member = texts[k];
        // textEdited reports only the user's typing, not setText, so refresh can fill the boxes
        // without writing back into the core.
        connect(boxes_[k], &QLineEdit::textEdited, this, [this, member](const QString &t) { core_.*member = t; });
        connect(boxes_[k], &QLineEdit::editingFinished, this, [this] { core_.Text_Commit(); });
    }
    boxes_[0]->setToolTip(QStringLiteral("Namen der Funktionen, durch Komma getrennt"));
    Label1_->setObjectName(QStringLiteral("Label1"));
    table_->setObjectName(QStringLiteral("Table1"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    auto *copy = new QPushButton(QStringLiteral("&Kopieren"), this);
    auto *save = new QPushButton(QStringLiteral("Als &CSV speichern…"), this);
    auto *close = new QPushButton(QStringLiteral("Schließen"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(form);
    layout->addWidget(Label1_);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    window_ = area_.addSubWindow(this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                           Qt::WindowCloseButtonHint);
    window_->setObjectName(QStringLiteral("WertetabelleWindow"));
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->setWindowTitle(Wertetabelle::caption());
    window_->installEventFilter(this);
    window_->hide();

    connect(copy, &QPushButton::clicked, this, [this] { core_.Command1_Click(); });
    connect(save, &QPushButton::clicked, this, [this] { core_.Command2_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { core_.Command3_Click(); });
    connect(&core_, &Wertetabelle::changed, this, &WertetabelleView::refresh);
    // Fills the widgets once at the start, since the signal only tells of later changes.
    refresh();
}

void WertetabelleView::refresh()
{
    const QString texts[] = {core_.Text1, core_.Text2, core_.Text3, core_.Text4};
    // setText moves the cursor to the end, so a box that already agrees with the core is not
    // touched while the user types in it.
    for (int k = 0; k < 4; ++k)
        if (boxes_[k]->text() != texts[k])
            boxes_[k]->setText(texts[k]);
    Label1_->setText(core_.Label1);
    Label1_->setVisible(!core_.Label1.isEmpty());
    // The columns must exist before the labels are set, because labels are given only to existing
    // columns. Shrinking either count deletes the items that fall outside.
    table_->setColumnCount(int(core_.header.size()));
    table_->setHorizontalHeaderLabels(core_.header);
    table_->setRowCount(int(core_.cells.size()));
    for (int i = 0; i < int(core_.cells.size()); ++i)
        for (int k = 0; k < int(core_.cells[std::size_t(i)].size()); ++k) {
            // Items are kept from one refresh to the next and made only for cells that have none
            // yet, so a repeated refresh costs little more than comparing texts.
            QTableWidgetItem *item = table_->item(i, k);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                table_->setItem(i, k, item);
            }
            if (item->text() != core_.cells[std::size_t(i)][k])
                item->setText(core_.cells[std::size_t(i)][k]);
        }
    const WindowState &w = core_.window;
    // First placed at the bottom right: in a viewport of 1000 by 600, a window of 400 by 250
    // stands at 600, 350. Neither coordinate goes below 0.
    applySubWindowState(window_, area_, w, seen_, [&] {
        const int width = pixelsOf(w.width, kTwipsPerPixel), height = pixelsOf(w.height, kTwipsPerPixel);
        window_->setGeometry(std::max(0, area_.viewport()->width() - width),
                             std::max(0, area_.viewport()->height() - height), width, height);
    });
}

bool WertetabelleView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Close) {
        // Ignoring the event and returning true keeps Qt from closing the window; it is hidden
        // when the core's state says so.
        event->ignore();
        core_.Command3_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lorimund
