/*
 * Shows the two settings dialogs, each a QMdiSubWindow bound to its own core object. Typing goes
 * as raw text into the core's public fields, while the buttons call the core's Command methods. In
 * the other direction the core's changed signal runs refresh, which rewrites differing texts, sets
 * the check boxes and leaves visibility and stacking to the shared helper applyWindow. Closing a
 * dialog is turned into a core call, so the windows live on and can be shown again.
 * createOptionsViews builds both and hands them to the MDI area.
 */
#include "gui/collection/options_views.h"

#include "core/collection/options_dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lorimund {

namespace {

// Comparing first protects the box being typed in: setText would put its cursor at the end and
// clear its undo history.
void setTextIfDifferent(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

QLabel *label(const QString &text, QWidget *parent)
{
    // Wrapping lets a long caption grow in height instead of widening its grid column.
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Shows or hides a child window as its core state says, bringing it to the front when asked.
void applyWindow(QMdiSubWindow *w, bool visible, int raiseCount, int &seenRaise)
{
    // isHidden looks at the window's own state. isVisible would also be false while the main
    // window is not shown, and could not tell the two cases apart.
    if (visible && w->isHidden())
        w->show();
    else if (!visible && !w->isHidden())
        w->hide();
    // seenRaise advances just for a visible window, so a request made while it is hidden stays
    // open until it is shown. With raiseCount 3 and seenRaise 2, the window comes forward once and
    // both are then 3.
    if (visible && raiseCount != seenRaise) {
        seenRaise = raiseCount;
        w->raise();
        // There is no area yet when a constructor calls refresh, since addSubWindow follows later.
        if (w->mdiArea())
            w->mdiArea()->setActiveSubWindow(w);
    }
}

} // namespace

optionsgraphView::optionsgraphView(optionsgraph &core, QWidget *parent)
    : QMdiSubWindow(parent), core_(core), Check1_(nullptr), Check2_(nullptr), Check3_(nullptr)
{
    setObjectName(QStringLiteral("optionsgraph"));
    setWindowTitle(optionsgraph::caption());
    // CustomizeWindowHint turns off the default decorations, so the title and the close button
    // have to be named here.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *content = new QWidget(this);
    setWidget(content);
    // Slot 0 stays null so that the index, the object name and the index into core_.Text are the
    // same number. The loop in refresh relies on it.
    for (int i = 1; i <= 19; ++i) {
        Text_[std::size_t(i)] = new QLineEdit(content);
        Text_[std::size_t(i)]->setObjectName(QStringLiteral("Text%1").arg(i));
        // i is captured by value, as the loop variable is gone when the user types. textEdited is
        // not emitted by setText, so refresh does not write back.
        connect(Text_[std::size_t(i)], &QLineEdit::textEdited, this,
                [this, i](const QString &t) { core_.Text[std::size_t(i)] = t; });
    }
    const auto box = [this](int i) { return Text_[std::size_t(i)]; };
    Check1_ = new QCheckBox(QStringLiteral("Anzahl der x-Werte konstant lassen"), content);
    Check2_ = new QCheckBox(QStringLiteral("dickere Linien"), content);
    Check3_ = new QCheckBox(QStringLiteral("anzeigen"), content);
    Check1_->setObjectName(QStringLiteral("Check1"));
    Check2_->setObjectName(QStringLiteral("Check2"));
    Check3_->setObjectName(QStringLiteral("Check3"));
    // clicked, unlike toggled, is not emitted by setChecked, so refresh cannot trigger these
    // handlers. Check1 goes through a core method, the other two just store their state.
    connect(Check1_, &QCheckBox::clicked, this, [this](bool on) { core_.Check1_Click(on); });
    connect(Check2_, &QCheckBox::clicked, this, [this](bool on) { core_.Check2 = on; });
    connect(Check3_, &QCheckBox::clicked, this, [this](bool on) { core_.Check3 = on; });

    // Created without a parent, because outer takes it over below; a widget can have just one top
    // layout.
    auto *grid = new QGridLayout;
    int r = 0;
    grid->addWidget(label(QStringLiteral("x-Hilfslinien"), content), r, 1);
    grid->addWidget(label(QStringLiteral("y-Hilfslinien"), content), r, 2);
    ++r;
    // Places a caption and two boxes, given by their Text_ index, in grid row r and advances r
    // through the reference capture. The first call finds r at 1, puts Text1 in column 1 and Text3
    // in column 2, and leaves r at 2.
    const auto row = [&](const QString &caption, int x, int y) {
        grid->addWidget(label(caption, content), r, 0);
        grid->addWidget(box(x), r, 1);
        grid->addWidget(box(y), r, 2);
        ++r;
    };
    // The arguments are box numbers, not positions. They follow the core's numbering, so
    // rearranging the rows must not renumber them.
    row(QStringLiteral("Startwert:"), 1, 3);
    row(QStringLiteral("Schrittweite:"), 2, 4);
    row(QStringLiteral("minimale Anzahl:"), 5, 7);
    row(QStringLiteral("maximale Anzahl:"), 6, 8);
    grid->addWidget(label(QStringLiteral("x-Werte"), content), r, 1);
    grid->addWidget(label(QStringLiteral("y-Werte"), content), r, 2);
    ++r;
    row(QStringLiteral("Anzahl der angezeigten Stellen hinter dem Komma:"), 9, 10);
    grid->addWidget(label(QStringLiteral("x-Achse"), content), r, 1);
    grid->addWidget(label(QStringLiteral("y-Achse"), content), r, 2);
    ++r;
    row(QStringLiteral("Beschriftung:"), 14, 15);
    grid->addWidget(label(QStringLiteral("der Zahlen:"), content), r, 1);
    grid->addWidget(label(QStringLiteral("von \"x\" / \"y\":"), content), r, 2);
    ++r;
    row(QStringLiteral("Schriftgröße"), 11, 12);
    grid->addWidget(label(QStringLiteral("Hilfslinien-Helligkeit"), content), r, 0);
    grid->addWidget(box(13), r, 1);
    grid->addWidget(Check2_, r, 2);
    ++r;
    grid->addWidget(label(QStringLiteral("numerische Grenze für 1/(1+abs(x)):"), content), r, 0);
    grid->addWidget(box(16), r, 1);
    ++r;
    grid->addWidget(label(QStringLiteral("Einstellungen für Scharfunktionen:"), content), r, 0);
    grid->addWidget(label(QStringLiteral("Schrittanzahl"), content), r, 1);
    grid->addWidget(label(QStringLiteral("Schrittweite"), content), r, 2);
    ++r;
    grid->addWidget(box(17), r, 1);
    grid->addWidget(box(18), r, 2);
    ++r;
    grid->addWidget(label(QStringLiteral("Anzahl zusätzlicher Hilfslinien"), content), r, 0);
    grid->addWidget(box(19), r, 1);
    grid->addWidget(Check3_, r, 2);
    ++r;
    auto *line = new QFrame(content);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    // r++ passes the current row and then advances, so the line and Check1_ fall into successive
    // rows, each spanning the three columns.
    grid->addWidget(line, r++, 0, 1, 3);
    grid->addWidget(Check1_, r++, 0, 1, 3);

    auto *apply = button("Command1", QStringLiteral("&Übernehmen"), content);
    auto *close = button("Command2", QStringLiteral("&Schließen"), content);
    auto *defaults = button("Command3", QStringLiteral("&Voreinstellungen"), content);
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, [this] { core_.Command1_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { core_.Command2_Click(); });
    connect(defaults, &QPushButton::clicked, this, [this] { core_.Command3_Click(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(apply);
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *outer = new QVBoxLayout(content);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    connect(&core_, &optionsgraph::changed, this, &optionsgraphView::refresh);
    // Must come last, since refresh touches all the boxes and check boxes.
    refresh();
}

void optionsgraphView::refresh()
{
    for (int i = 1; i <= 19; ++i)
        setTextIfDifferent(Text_[std::size_t(i)], core_.Text[std::size_t(i)]);
    Check1_->setChecked(core_.Check1);
    Check2_->setChecked(core_.Check2);
    Check3_->setChecked(core_.Check3);
    // Fits the size to the contents just before showing. It has to precede applyWindow, after
    // which isHidden is false; a window already open keeps the size the user gave it.
    if (core_.window.visible && isHidden())
        adjustSize();
    applyWindow(this, core_.window.visible, core_.window.raiseCount, raiseCount_);
}

void optionsgraphView::closeEvent(QCloseEvent *event)
{
    // An accepted close would hide the window behind the core's back. Instead the core is told, by
    // the same call as the close button.
    event->ignore();
    core_.Command2_Click();
}

optionszoomView::optionszoomView(optionszoom &core, QWidget *parent)
    : QMdiSubWindow(parent), core_(core), Text1_(nullptr), Text2_(nullptr)
{
    setObjectName(QStringLiteral("optionszoom"));
    setWindowTitle(optionszoom::caption());
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *content = new QWidget(this);
    setWidget(content);
    Text1_ = new QLineEdit(content);
    Text2_ = new QLineEdit(content);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text2_->setObjectName(QStringLiteral("Text2"));
    connect(Text1_, &QLineEdit::textEdited, this, [this](const QString &t) { core_.Text1 = t; });
    connect(Text2_, &QLineEdit::textEdited, this, [this](const QString &t) { core_.Text2 = t; });
    // Being the layout of content itself, the grid needs no outer layout here, unlike in
    // optionsgraphView.
    auto *grid = new QGridLayout(content);
    grid->addWidget(new QLabel(QStringLiteral("Zoom-Faktor in x-Richtung:"), content), 0, 0);
    grid->addWidget(Text1_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Zoom-Faktor in y-Richtung:"), content), 1, 0);
    grid->addWidget(Text2_, 1, 1);
    auto *apply = button("Command1", QStringLiteral("&Übernehmen"), content);
    auto *close = button("Command2", QStringLiteral("&Schließen"), content);
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, [this] { core_.Command1_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { core_.Command2_Click(); });
    grid->addWidget(apply, 2, 0);
    grid->addWidget(close, 2, 1);
    // From here on core changes reach the boxes; the call below fetches the state that already
    // exists.
    connect(&core_, &optionszoom::changed, this, &optionszoomView::refresh);
    refresh();
}

void optionszoomView::refresh()
{
    setTextIfDifferent(Text1_, core_.Text1);
    setTextIfDifferent(Text2_, core_.Text2);
    // As in the other dialog, this must run while the window still counts as hidden.
    if (core_.window.visible && isHidden())
        adjustSize();
    applyWindow(this, core_.window.visible, core_.window.raiseCount, raiseCount_);
}

void optionszoomView::closeEvent(QCloseEvent *event)
{
    // Refusing the event keeps the window alive; the core decides about its visibility.
    event->ignore();
    core_.Command2_Click();
}

void createOptionsViews(optionsgraph &general, optionszoom &zoom, QMdiArea *area)
{
    // The casts give the list one common element type, which the loop needs to deduce it.
    for (QMdiSubWindow *view : {static_cast<QMdiSubWindow *>(new optionsgraphView(general)),
                                static_cast<QMdiSubWindow *>(new optionszoomView(zoom))}) {
        // The area becomes the parent and so the owner of the view. The hide after it keeps the
        // dialog from opening together with the area; a later refresh with window.visible set
        // shows it.
        area->addSubWindow(view);
        view->hide();
    }
}

} // namespace lorimund
