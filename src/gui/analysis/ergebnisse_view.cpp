/*
 * Shows the core's text in a read-only box inside an MDI sub-window and passes button clicks on to
 * the core. The widgets decide nothing themselves: a click calls a command on the core, and the
 * core's changed signal runs refresh, which copies text and window state back to the screen. A
 * close from the title bar is caught by the event filter and takes the same way as the close
 * button.
 */
#include "gui/analysis/ergebnisse_view.h"

#include "core/analysis/ergebnisse.h"
#include "gui/base/twips.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lorimund {

namespace {
constexpr int kTwipsPerPixel = 15;
}

ErgebnisseView::ErgebnisseView(Ergebnisse &core, QMdiArea &area)
    : core_(core), area_(area), List_(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("Ergebnisse"));
    List_->setObjectName(QStringLiteral("List1"));
    List_->setReadOnly(true);
    List_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto *copy = new QPushButton(QStringLiteral("&Kopieren"), this);
    auto *clear = new QPushButton(QStringLiteral("&Alle löschen"), this);
    auto *close = new QPushButton(QStringLiteral("Schließen"), this);
    copy->setObjectName(QStringLiteral("Command1"));
    clear->setObjectName(QStringLiteral("Command2"));
    close->setObjectName(QStringLiteral("Command3"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(List_, 1);
    layout->addLayout(buttons);

    window_ = area_.addSubWindow(this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                           Qt::WindowCloseButtonHint);
    window_->setObjectName(QStringLiteral("ErgebnisseWindow"));
    // window_ is used again by later refreshes, so closing must not delete the sub-window.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->setWindowTitle(Ergebnisse::caption());
    window_->installEventFilter(this);
    window_->hide();

    connect(copy, &QPushButton::clicked, this, [this] { core_.Command_Copy(); });
    connect(clear, &QPushButton::clicked, this, [this] { core_.Command_Clear(); });
    connect(close, &QPushButton::clicked, this, [this] { core_.Command_Close(); });
    connect(&core_, &Ergebnisse::changed, this, &ErgebnisseView::refresh);
    refresh();
}

void ErgebnisseView::refresh()
{
    const QString text = core_.text();
    // Setting the text drops the selection and the scroll position, so an unchanged text is left
    // alone when only the window state differs.
    if (List_->toPlainText() != text)
        List_->setPlainText(text);
    const WindowState &w = core_.window;
    // First placed at the top right: in a viewport 1000 pixels wide, 4500 twips give a width of
    // 300 and x = 700. A window wider than the viewport starts at 0.
    applySubWindowState(window_, area_, w, seen_, [&] {
        const int width = pixelsOf(w.width, kTwipsPerPixel), height = pixelsOf(w.height, kTwipsPerPixel);
        window_->setGeometry(std::max(0, area_.viewport()->width() - width), 0, width, height);
    });
}

bool ErgebnisseView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Close) {
        event->ignore();
        core_.Command_Close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lorimund
