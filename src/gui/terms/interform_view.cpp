/*
 * Shows three ranges with their current bounds and a pair of formula boxes each, and hands what
 * the user does to a core object that holds the state. Typed text and clicks call the core
 * directly; its changed signal runs refresh, which copies texts and the status colour back into
 * the widgets. The view keeps no values of its own, so refresh can run at any time once the
 * constructor has created the widgets. The 1:1 button takes another path, an event filter, because
 * its mouse buttons mean different things.
 */
#include "gui/terms/interform_view.h"

#include "core/terms/interform.h"
#include "gui/base/colours.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lorimund {

namespace {
// The parent owns the label. The minimum width keeps the column from collapsing while a bound is
// still empty.
QLabel *numberLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(80);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// setText would move the caret to the end and drop selection and undo history, so a box that
// already holds the text is left alone. That matters when a refresh follows the user's own typing.
// The blocker holds back textChanged; textEdited is not emitted by setText in the first place.
void setTextIfDifferent(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text) {
        const QSignalBlocker block(edit);
        edit->setText(text);
    }
}
} // namespace

// Keeps a reference to the core, which must outlive the view because the handlers below call it.
// All widgets are children of the view and go with it.
interformView::interformView(interform &core, QWidget *parent) : QWidget(parent), core_(core)
{
    setObjectName(QStringLiteral("interform"));
    setWindowTitle(interform::caption());

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    auto *label1 = new QLabel(QStringLiteral("untere Grenze"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto *label2 = new QLabel(QStringLiteral("obere Grenze"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto *label3 = new QLabel(QStringLiteral("Standard"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    // Grid columns are 0 range title, 1 lower bound, 2 semicolon, 3 upper bound, 4 standard
    // button; row 0 holds these headings.
    grid->addWidget(label1, 0, 1, Qt::AlignHCenter);
    grid->addWidget(label2, 0, 3, Qt::AlignHCenter);
    // Lower and upper bound columns equally wide, the ";" between them.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->addWidget(label3, 0, 4, Qt::AlignHCenter);

    for (int k = 0; k < 3; ++k) {
        // Each range takes two grid rows below the headings: k = 0 uses rows 1 and 2, k = 2 uses 5
        // and 6. The bounds stand in the first, the formula boxes in the second.
        const int line = 1 + 2 * k;
        // Breaks the title after its hyphen, on a copy so that the core's text stays as it is.
        // Titles and button captions are read here once; refresh does not update them.
        label4_[k] = new QLabel(QString(core_.Label4[k]).replace(QStringLiteral("- "), QStringLiteral("-\n")), this);
        label4_[k]->setObjectName(QStringLiteral("Label4(%1)").arg(k));
        grid->addWidget(label4_[k], line, 0, 2, 1);

        nvon_[k] = numberLabel(QStringLiteral("nvon(%1)").arg(k), this);
        nbis_[k] = numberLabel(QStringLiteral("nbis(%1)").arg(k), this);
        grid->addWidget(nvon_[k], line, 1);
        grid->addWidget(nbis_[k], line, 3);

        command1_[k] = new QPushButton(core_.Command1[k], this);
        command1_[k]->setObjectName(QStringLiteral("Command1(%1)").arg(k));
        command1_[k]->setAutoDefault(false);
        grid->addWidget(command1_[k], line, 4);
        connect(command1_[k], &QPushButton::clicked, this, [this, k] { core_.Command1_Click(k); });

        von_[k] = new QLineEdit(this);
        von_[k]->setObjectName(QStringLiteral("von(%1)").arg(k));
        bis_[k] = new QLineEdit(this);
        bis_[k]->setObjectName(QStringLiteral("bis(%1)").arg(k));
        auto *semicolon = new QLabel(QStringLiteral(";"), this);
        grid->addWidget(von_[k], line + 1, 1);
        grid->addWidget(semicolon, line + 1, 2, Qt::AlignHCenter);
        grid->addWidget(bis_[k], line + 1, 3);
        // textEdited reports typing but not setText, so a refresh cannot echo back into the core.
        // k is captured by value because the handler outlives the loop.
        connect(von_[k], &QLineEdit::textEdited, this, [this, k](const QString &text) { core_.setVon(k, text); });
        connect(bis_[k], &QLineEdit::textEdited, this, [this, k](const QString &text) { core_.setBis(k, text); });
        // Enter in a formula box takes the formulas over, as the default button would.
        connect(von_[k], &QLineEdit::returnPressed, this, [this] { core_.Command2_Click(); });
        connect(bis_[k], &QLineEdit::returnPressed, this, [this] { core_.Command2_Click(); });
    }

    command2_ = new QPushButton(QStringLiteral("&Übernehmen"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command3_ = new QPushButton(QStringLiteral("1:1"), this);
    command3_->setObjectName(QStringLiteral("Command3"));
    command3_->setToolTip(QStringLiteral("Links oder rechts anklicken für Skalierungsverhältnis 1:1"));
    // clicked would report the left button but not the right one, so the filter handles the mouse
    // release itself.
    command3_->installEventFilter(this);
    command6_ = new QPushButton(QStringLiteral("&Schließen"), this);
    command6_->setObjectName(QStringLiteral("Command6"));
    connect(command2_, &QPushButton::clicked, this, [this] { core_.Command2_Click(); });
    connect(command6_, &QPushButton::clicked, this, [this] { core_.Command6_Click(); });

    label4_[3] = new QLabel(core_.Label4[3], this);
    label4_[3]->setObjectName(QStringLiteral("Label4(3)"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(label4_[3]);
    buttons->addWidget(command2_);
    buttons->addStretch(1);
    buttons->addWidget(command3_);
    buttons->addWidget(command6_);

    label11_ = new QLabel(this);
    label11_->setObjectName(QStringLiteral("Label11"));
    label11_->setFrameShape(QFrame::Panel);
    label11_->setFrameShadow(QFrame::Sunken);
    label11_->setMinimumHeight(20);

    // Installing the outer layout on the view also gives the nested layouts, created without a
    // parent, their owner.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    outer->addWidget(label11_);

    // The formula boxes first, row by row: opening the window puts the caret into the
    // x-range's lower bound, not on a standard button.
    QWidget *previous = von_[0];
    // Links w behind the widget added last and then moves on to it; previous is captured by
    // reference so that the chain continues across calls.
    const auto next = [&previous](QWidget *w) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    };
    for (int k = 0; k < 3; ++k) {
        // The first lower-bound box is already the start of the chain and must not be linked to
        // itself.
        if (k > 0)
            next(von_[k]);
        next(bis_[k]);
    }
    for (QWidget *w : {static_cast<QWidget *>(command2_), static_cast<QWidget *>(command3_),
                       static_cast<QWidget *>(command6_), static_cast<QWidget *>(command1_[0]),
                       static_cast<QWidget *>(command1_[1]), static_cast<QWidget *>(command1_[2])})
        next(w);

    // Must come after all widgets exist, since refresh uses their pointers unchecked.
    connect(&core_, &interform::changed, this, &interformView::refresh);
    refresh();
}

bool interformView::eventFilter(QObject *watched, QEvent *event)
{
    // "1:1" answers both buttons: left adapts y, right adapts x.
    if (watched == command3_ && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A release outside the button cancels the click. The position is relative to the button,
        // as its rect is.
        if (command3_->rect().contains(mouse->position().toPoint())) {
            if (mouse->button() == Qt::LeftButton)
                core_.Command3_Click(1);
            else if (mouse->button() == Qt::RightButton)
                core_.Command3_Click(2);
        }
        // The button saw the press but will not see this release, so it has to be raised by hand
        // or it would stay drawn as pressed.
        command3_->setDown(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Runs on each change in the core, also in the middle of typing, hence the compare before writing
// to the formula boxes.
void interformView::refresh()
{
    for (int k = 0; k < 3; ++k) {
        nvon_[k]->setText(core_.nvon[k]);
        nbis_[k]->setText(core_.nbis[k]);
        setTextIfDifferent(von_[k], core_.von[k]);
        setTextIfDifferent(bis_[k], core_.bis[k]);
    }
    label11_->setText(core_.Label11);
    // The text colour follows the background: 128 is a dark red of lightness 64, below 110, and
    // gets white text; 255 is full red of lightness 127 and gets black.
    paintBack(label11_, core_.Label11Colour);
}

} // namespace lorimund
