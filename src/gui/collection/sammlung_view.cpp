/*
 * Builds two child windows of the main window, one for the collection and one for the detailed
 * description, and keeps them in step with a core object that holds their state. User actions go
 * to the core's handlers; the core's changed signal comes back to refresh(), which rewrites first
 * the controls and then the windows. Two flags, refreshing_ and placing_, mark these writes so
 * that they are not sent back as user input. Window geometry travels both ways, with 15 core units
 * to a pixel: place() applies the core's values, and report() stores what the user did.
 */
#include "gui/collection/sammlung_view.h"

#include "core/base/window_limits.h"
#include "core/base/menu_names.h"
#include "gui/base/input_codes.h"
#include "gui/base/twips.h"

#include "core/collection/sammlung.h"
#include "core/base/menu.h"
#include "gui/base/menu_builder.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace lorimund {

namespace {

// Texts in the core use CR LF between lines, the text boxes a plain line feed.
QString toBox(const QString &text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// All kinds of line break are first brought down to a plain line feed and only then widened to CR
// LF. Without the middle step a CR LF already in the text would end up as CR CR LF. Example: "a
// CRLF b LF c" becomes "a LF b LF c", then "a CRLF b CRLF c".
QString fromBox(const QString &text)
{
    QString t = text;
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Writes only when the text really differs, because setPlainText() puts the cursor back to the
// start and drops the undo history. A refresh that arrives while the user is typing would
// otherwise disturb the input.
void setBoxText(QPlainTextEdit *box, const QString &coreText)
{
    const QString shown = toBox(coreText);
    if (box->toPlainText() != shown)
        box->setPlainText(shown);
}

} // namespace

// The widget wraps itself in a QMdiSubWindow through addSubWindow(), so the area owns it from then
// on. Label3_ and detailText_ start without a parent and get one when the layout of the
// description window takes them in. The closing refresh() fills everything from the core, as no
// changed signal has come yet.
sammlungView::sammlungView(sammlung &core, MenuTree &menu, QMdiArea &area)
    : core_(core), menu_(menu), area_(area), List1_(new QListWidget(this)),
      Label7_(new QLabel(QStringLiteral("(geschützter Eintrag!)"), this)), Label9_(new QLabel(this)),
      Check1_(new QCheckBox(QStringLiteral("Erweiterte Ansicht"), this)),
      Check2_(new QCheckBox(QStringLiteral("Daten bei Änderung sofort in Auswahl übernehmen"), this)),
      Check3_(new QCheckBox(QStringLiteral("Detaillierte Beschreibung"), this)), Label3_(new QLabel),
      detailText_(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("sammlung"));
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setContextMenuPolicy(Qt::CustomContextMenu);
    Label7_->setObjectName(QStringLiteral("Label7"));
    Label7_->setStyleSheet(QStringLiteral("color: rgb(150,0,0)"));
    Label9_->setObjectName(QStringLiteral("Label9"));
    Label9_->setAutoFillBackground(true);
    Check1_->setObjectName(QStringLiteral("Check1"));
    Check2_->setObjectName(QStringLiteral("Check2"));
    Check3_->setObjectName(QStringLiteral("Check3"));

    // Entry 0 stays empty so that the index equals the number in Command1 to Command5. The order
    // must match the clicked connections further down.
    static const char *const tips[] = {"",
                                       "Auswahl zeichnen",
                                       "Sammlungsfenster schließen",
                                       "Neuen leeren Eintrag anhängen",
                                       "Aktuelle Daten anhängen",
                                       "Momentan angewählten Eintrag mit aktuellen Daten überschreiben"};
    static const char *const faces[] = {"", "Zeichnen", "Schließen", "Neu", "Anhängen", "Überschreiben"};
    auto *buttons = new QHBoxLayout;
    for (int k = 1; k <= 5; ++k) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Command%1").arg(k));
        b->setText(QString::fromUtf8(faces[k]));
        b->setToolTip(QString::fromUtf8(tips[k]));
        Command_[std::size_t(k)] = b;
        buttons->addWidget(b);
    }
    buttons->addStretch(1);

    static const char *const labels[] = {
        "", "Funktionsterme:", "Parameter:", "Parameter-Grenzen:", "Intervalle:", "Untere Integrationsgrenze:"};
    auto *boxes = new QGridLayout;
    for (int s = 1; s <= 5; ++s) {
        auto *caption = new QLabel(QString::fromUtf8(labels[s]), this);
        auto *box = new QPlainTextEdit(this);
        box->setObjectName(QStringLiteral("txt%1").arg(s));
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Mouse events of a text box arrive at its viewport, not at the box itself. eventFilter()
        // compares with the same viewport.
        box->viewport()->installEventFilter(this);
        captions_[std::size_t(s)] = caption;
        txt_[std::size_t(s)] = box;
        // A caption and its box take two grid rows, and two pairs stand side by side. So s = 1
        // goes to row 0, column 0, s = 2 to row 0, column 1, and s = 5 to row 4, column 0.
        const int row = (s - 1) / 2 * 2;
        const int col = (s - 1) % 2;
        boxes->addWidget(caption, row, col);
        boxes->addWidget(box, row + 1, col);
        connect(box, &QPlainTextEdit::textChanged, this, [this, s, box] {
            // textChanged also fires when refreshControls() fills the box, and that must not reach
            // the core as typing.
            if (!refreshing_)
                core_.txt_Change(s, fromBox(box->toPlainText()));
        });
    }

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Auswahl:"), this));
    left->addWidget(List1_, 1);
    auto *top = new QHBoxLayout;
    // Kept because refreshControls() shifts the stretch between item 0, the list column, and item
    // 1, the boxes. The two addLayout() calls must stay in this order.
    topLayout_ = top;
    top->addLayout(left, 0);
    top->addLayout(boxes, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addLayout(top, 1);
    root->addWidget(Label7_);
    root->addWidget(Label9_);
    root->addWidget(Check1_);
    root->addWidget(Check2_);
    root->addWidget(Check3_);
    root->addLayout(buttons);

    window_ = area_.addSubWindow(this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                           Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    window_->setObjectName(QStringLiteral("sammlungWindow"));
    // addSubWindow() sets delete-on-close on the frame it creates. Left on, closing could destroy
    // this view together with its frame, while the core expects to show it again.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    // Move, resize and close events go to the frame, not to this inner widget, so the frame is
    // what has to be watched.
    window_->installEventFilter(this);
    window_->hide();

    // The detailed-description window.
    auto *detail = new QWidget;
    detail->setObjectName(QStringLiteral("sammtext"));
    Label3_->setObjectName(QStringLiteral("Label3"));
    detailText_->setObjectName(QStringLiteral("txt"));
    detailText_->viewport()->installEventFilter(this);
    auto *detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(4, 4, 4, 4);
    detailLayout->addWidget(Label3_);
    detailLayout->addWidget(detailText_, 1);
    detailWindow_ = area_.addSubWindow(detail, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                   Qt::WindowCloseButtonHint);
    detailWindow_->setObjectName(QStringLiteral("sammtextWindow"));
    detailWindow_->setWindowTitle(QStringLiteral("Beschreibung"));
    detailWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
    detailWindow_->installEventFilter(this);
    detailWindow_->hide();

    // An entry is drawn when the user selects it (click, arrow key). The list also makes its
    // first entry current, unselected, when it gets the focus without a current one: that
    // draws nothing.
    connect(List1_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> chosen = List1_->selectedItems();
        const int row = chosen.isEmpty() ? -1 : List1_->row(chosen.first());
        // The comparison with core_.selected keeps a row the core already has from being reported
        // again.
        if (!refreshing_ && row >= 0 && row != core_.selected)
            core_.List1_Click(row);
    });
    // A click on the row that is already selected changes no selection, so the handler above stays
    // silent. This one passes such a click on while core_.selectionPending is set.
    connect(List1_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = List1_->row(item);
        if (!refreshing_ && (row != core_.selected || core_.selectionPending))
            core_.List1_Click(row);
    });
    List1_->installEventFilter(this);
    connect(List1_, &QWidget::customContextMenuRequested, this, &sammlungView::showContextMenu);
    connect(Check1_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            core_.Check1_Click(on);
    });
    connect(Check2_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            core_.Check2_Click(on);
    });
    connect(Check3_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            core_.Check3_Click(on);
    });
    connect(Command_[1], &QToolButton::clicked, this, [this] { core_.Command1_Click(); });
    connect(Command_[2], &QToolButton::clicked, this, [this] { core_.Command2_Click(); });
    connect(Command_[3], &QToolButton::clicked, this, [this] { core_.Command3_Click(); });
    connect(Command_[4], &QToolButton::clicked, this, [this] { core_.Command4_Click(); });
    connect(Command_[5], &QToolButton::clicked, this, [this] { core_.Command5_Click(); });
    connect(detailText_, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_)
            core_.detail_Change(fromBox(detailText_->toPlainText()));
    });
    connect(&core_, &sammlung::changed, this, &sammlungView::refresh);
    refresh();
}

// The entries are built anew for each request, so the popup follows the menu tree as it is now.
// The position comes in viewport coordinates, hence the mapping through the viewport. Without the
// menu in the tree nothing opens.
void sammlungView::showContextMenu(const QPoint &at)
{
    const MenuItem *samml = menu_.find(QLatin1String(menu::mn_samml));
    if (!samml)
        return;
    QMenu popup;
    fillMenu(&popup, samml->children, menu_, &popup);
    popup.exec(List1_->viewport()->mapToGlobal(at));
}

void sammlungView::refresh()
{
    // The list stays silent for both steps, not just while its rows are rewritten: showing a
    // window can hand it the focus, and it then picks a current row by itself.
    const QSignalBlocker blockList(List1_);
    refreshControls();
    applyWindows();
}

void sammlungView::refreshControls()
{
    // The rollback restores the previous value, so a refresh nested in another one leaves the flag
    // set until the outer one is done.
    const QScopedValueRollback refreshing(refreshing_, true);
    const int n = int(core_.entries.size());
    // The rows are adjusted in place instead of cleared and refilled, which spares the scroll
    // position and the current row. Surplus rows go from the end, and takeItem() hands over
    // ownership, so they must be deleted here. With 5 rows and 3 entries, rows 4 and 3 go.
    while (List1_->count() > n)
        delete List1_->takeItem(List1_->count() - 1);
    for (int i = 0; i < n; ++i) {
        const QString &name = core_.entries[std::size_t(i)].field[0];
        if (i < List1_->count()) {
            if (List1_->item(i)->text() != name)
                List1_->item(i)->setText(name);
        } else {
            List1_->addItem(name);
        }
    }
    if (List1_->currentRow() != core_.selected)
        List1_->setCurrentRow(core_.selected);
    for (int s = 1; s <= 5; ++s) {
        setBoxText(txt_[std::size_t(s)], core_.txt[std::size_t(s)]);
        txt_[std::size_t(s)]->setVisible(core_.Check1);
        captions_[std::size_t(s)]->setVisible(core_.Check1);
    }
    Label7_->setVisible(core_.Label7);
    Label9_->setVisible(core_.Check1);
    Label9_->setText(core_.Label9);
    QPalette palette = Label9_->palette();
    // kButtonFace is a marker for the system's button colours, not a colour value to be split into
    // bytes.
    if (core_.Label9Colour == sammlung::kButtonFace) {
        palette.setColor(QPalette::Window, QPalette().color(QPalette::Button));
        palette.setColor(QPalette::WindowText, QPalette().color(QPalette::ButtonText));
    } else {
        // Red is in the lowest byte and blue in the third: 0x0A1496 gives red 150, green 20, blue
        // 10.
        const std::uint32_t c = core_.Label9Colour;
        palette.setColor(QPalette::Window, QColor(int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255)));
        palette.setColor(QPalette::WindowText, Qt::white);
    }
    Label9_->setPalette(palette);
    Check1_->setChecked(core_.Check1);
    Check2_->setChecked(core_.Check2);
    Check3_->setChecked(core_.Check3);
    // The extended view gives the list its narrow width beside the boxes; else it fills the window.
    if (core_.Check1) {
        List1_->setFixedWidth(int(core_.List1Width / 15));
    } else {
        // setFixedWidth() sets minimum and maximum alike, so both must be released or the list
        // would keep its narrow width.
        List1_->setMinimumWidth(0);
        List1_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    topLayout_->setStretch(0, core_.Check1 ? 0 : 1);
    topLayout_->setStretch(1, core_.Check1 ? 1 : 0);
    Label3_->setText(core_.detail.Label3);
    setBoxText(detailText_, core_.detail.txt);
    QFont f = detailText_->font();
    if (f.pointSizeF() != core_.detail.fontSize && core_.detail.fontSize > 0) {
        f.setPointSizeF(core_.detail.fontSize);
        detailText_->setFont(f);
    }
}

namespace {
// The factor 15 must agree with the one in report(); otherwise a window would shift or change size
// on each round trip through the core.
int twipsToPx(double twips)
{
    return pixelsOf(twips, 15);
}

// The size limits of the two windows; the extended view fixes the collection window's size.
void applyLimits(QMdiSubWindow *collection, bool extended, QMdiSubWindow *description)
{
    if (extended) {
        collection->setFixedSize(twipsToPx(kExtendedCollectionWidth), twipsToPx(kExtendedCollectionHeight));
    } else {
        // The fixed size of the extended view has set both limits, so the maximum must be lifted
        // here as well.
        collection->setMinimumSize(twipsToPx(kMinCollectionWidth), twipsToPx(kMinCollectionHeight));
        collection->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    description->setMinimumSize(twipsToPx(kMinDescriptionWidth), twipsToPx(kMinDescriptionHeight));
}

// Puts a window where the core state says, once the layout has given it a place.
void place(QMdiSubWindow *window, const WindowState &state)
{
    // A width of zero or less means the core has no place for the window yet, so it stays where it
    // is. A missing height alone keeps the present one.
    if (state.width <= 0)
        return;
    const int height = state.height > 0 ? twipsToPx(state.height) : window->height();
    const QRect want(twipsToPx(state.left), twipsToPx(state.top), twipsToPx(state.width), height);
    if (window->geometry() != want)
        window->setGeometry(want);
}

// What the user did to a window, for the layout to read.
void report(const QMdiSubWindow *window, WindowState &state)
{
    state.left = window->x() * 15.0;
    state.top = window->y() * 15.0;
    state.width = window->width() * 15.0;
    state.height = window->height() * 15.0;
}
} // namespace

void sammlungView::applyWindows()
{
    {
        // Changing limits or geometry sends move and resize events at once on a visible window.
        // Without the flag, a resize caused by applyLimits() would be reported into the core state
        // before place() has read it. The limits come first because setGeometry() is bound by
        // them.
        const QScopedValueRollback placing(placing_, true);
        applyLimits(window_, core_.Check1, detailWindow_);
        place(window_, core_.window);
        place(detailWindow_, core_.detail.window);
    }
    window_->setWindowTitle(core_.window.caption);
    if (core_.window.visible != window_->isVisible()) {
        if (core_.window.visible) {
            if (!placed_ && (core_.window.width <= 0 || core_.window.height <= 0)) {
                // No place given yet: the upper right of the main window.
                placed_ = true;
                // Half the area's width, at most 640 pixels, flush with the right edge: an area
                // 1600 wide gives w = 640 at x = 960, one 1000 wide gives 500 at x = 500.
                const int w = std::min(area_.viewport()->width() / 2, 640);
                window_->setGeometry(area_.viewport()->width() - w, 0, w, std::min(area_.viewport()->height(), 420));
            }
            window_->show();
            // The layout reads the size it first got.
            if (core_.window.height <= 0)
                report(window_, core_.window);
        } else {
            window_->hide();
        }
    }
    if (core_.detail.window.visible != detailWindow_->isVisible()) {
        if (core_.detail.window.visible) {
            if (core_.detail.window.height <= 0)
                detailWindow_->resize(360, 240);
            detailWindow_->show();
            if (core_.detail.window.height <= 0)
                report(detailWindow_, core_.detail.window);
        } else {
            detailWindow_->hide();
        }
    }
    // raiseCount works as a request counter: a value not yet seen brings the window to the front
    // once, and later refreshes with the same value leave the user's active window alone. This
    // comes after the show step so that a window just made visible can be activated.
    if (raised_ != core_.window.raiseCount) {
        raised_ = core_.window.raiseCount;
        area_.setActiveSubWindow(window_);
        window_->raise();
    }
}

bool sammlungView::eventFilter(QObject *watched, QEvent *event)
{
    // Geometry of a hidden window is not the user's doing, so it is left out just like the changes
    // made under placing_.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && !placing_) {
        if (watched == window_ && window_->isVisible())
            report(window_, core_.window);
        if (watched == detailWindow_ && detailWindow_->isVisible())
            report(detailWindow_, core_.detail.window);
    }
    // The frame never closes by itself. The core is told instead, and applyWindows() hides the
    // window once core_.window.visible is false.
    if (watched == window_ && event->type() == QEvent::Close) {
        event->ignore();
        core_.Form_Unload();
        core_.Command2_Click();
        return true;
    }
    // Closing the description takes the same way as unticking Check3, so the box and the window
    // cannot disagree.
    if (watched == detailWindow_ && event->type() == QEvent::Close) {
        event->ignore();
        core_.Check3_Click(false);
        return true;
    }
    // On release the list has already handled the key press, so its current row is up to date. The
    // event is not consumed.
    if (watched == List1_ && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        core_.List1_KeyUp(coreKey(key->key(), key->modifiers()));
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == detailText_->viewport())
            core_.txtclick(0);
        // Index 0 means the description box in txtclick(). txt_[0] is never filled, so the loop
        // must start at 1.
        for (int s = 1; s <= 5; ++s)
            if (watched == txt_[std::size_t(s)]->viewport())
                core_.txtclick(s);
    }
    return QWidget::eventFilter(watched, event);
}

// The area must not be null. It owns the returned view through the frame, so the caller must not
// delete it, and core and menu are held by reference and must outlive it.
sammlungView *createCollectionWindows(sammlung &core, MenuTree &menu, QMdiArea *area)
{
    return new sammlungView(core, menu, *area);
}

} // namespace lorimund
