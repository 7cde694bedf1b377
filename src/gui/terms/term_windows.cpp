#include "gui/terms/term_windows.h"

#include "gui/base/on_screen.h"

#include "gui/base/menu_builder.h"
#include "gui/base/twips.h"

#include "core/model/plot_model.h"
#include "core/base/menu.h"
#include "core/terms/interform.h"
#include "core/terms/termform.h"
#include "gui/terms/interform_view.h"
#include "gui/terms/termform_view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <functional>

namespace lorimund {

namespace {
constexpr double kTwipsPerPixel = 15;
int px(double twips)
{
    return pixelsOf(twips, int(kTwipsPerPixel));
}

} // namespace

TermWindows::TermWindows(termform &editor, interform &intervals, const PlotModel &model, MenuTree &popupMenu, QMdiArea &area,
                         QWidget *menuParent)
    : QObject(&area), editor_(editor), intervals_(intervals), model_(model), popupMenu_(popupMenu), area_(area),
      menuParent_(menuParent)
{
    termView_ = new termformView(editor);
    termWindow_ = area_.addSubWindow(termView_, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                    Qt::WindowCloseButtonHint);
    termWindow_->setObjectName(QStringLiteral("termformWindow"));
    termWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
    termWindow_->installEventFilter(this);
    termWindow_->setMinimumWidth(px(termform::kMinWidth));
    // The frame is known before the first show: the first height already holds the rows.
    if (const QMargins frame = termWindow_->contentsMargins(); frame.top() + frame.bottom() > 0)
        termView_->setFrameHeight(frame.top() + frame.bottom());

    intervalView_ = new interformView(intervals);
    intervalWindow_ = area_.addSubWindow(intervalView_, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                            Qt::WindowCloseButtonHint);
    intervalWindow_->setObjectName(QStringLiteral("interformWindow"));
    intervalWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
    intervalWindow_->installEventFilter(this);
    intervalWindow_->hide();

    connect(&editor, &termform::changed, this, &TermWindows::syncTermWindow);
    connect(&editor, &termform::placed, this, [this] {
        const termform &e = editor_;
        termWindow_->setGeometry(px(e.window.left), px(e.window.top), px(e.window.width), termWindow_->height());
    });
    connect(&intervals, &interform::changed, this, &TermWindows::syncIntervalWindow);
    // Leaving the editor for another window of the program applies the edit; a message
    // box or dialog (of the check itself, say) is no such window.
    connect(&area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *now) {
        if (now && now != termWindow_ && !QApplication::activeModalWidget())
            editor_.Form_Deactivate();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old && now && termWindow_->isAncestorOf(old) && !termWindow_->isAncestorOf(now) &&
            !QApplication::activeModalWidget() && now->window() == termWindow_->window())
            editor_.Form_Deactivate();
    });
    syncTermWindow();
    syncIntervalWindow();
}

void TermWindows::showPopup()
{
    showFunctionPopup(termView_->takePopupAnchor().value_or(QCursor::pos()));
}

bool TermWindows::eventFilter(QObject *watched, QEvent *event)
{
    // Closing either window only hides it; its state lives on in the core.
    if (event->type() == QEvent::Close && (watched == termWindow_ || watched == intervalWindow_)) {
        event->ignore();
        if (watched == intervalWindow_) {
            intervals_.Command6_Click();
        } else {
            editor_.window.visible = false;
            syncTermWindow();
        }
        return true;
    }
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched == termWindow_ &&
        termWindow_->isVisible()) {
        // The layout reads where the user left the window.
        WindowState &w = editor_.window;
        w.left = termWindow_->x() * double(model_.session.twipsPerPixelX);
        w.top = termWindow_->y() * double(model_.session.twipsPerPixelY);
        w.width = termWindow_->width() * double(model_.session.twipsPerPixelX);
    }
    if (event->type() == QEvent::Resize && watched == termWindow_) {
        // A new frame (style, title font) changes the height. Not from inside this event:
        // a resize issued while Qt delivers a pending one is dropped, and the rows stay
        // squashed in the old height.
        const int frame = termWindow_->height() - termView_->height();
        if (frame > 0 && px(editor_.frameHeight) != frame)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const int now = termWindow_->height() - termView_->height();
                    if (now > 0 && px(editor_.frameHeight) != now)
                        termView_->setFrameHeight(now);
                },
                Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void TermWindows::syncTermWindow()
{
    termform &editor = editor_;
    const int height = px(editor.window.height);
    if (height > 0 && (termWindow_->minimumHeight() != height || termWindow_->maximumHeight() != height)) {
        termWindow_->setMinimumHeight(height);
        termWindow_->setMaximumHeight(height);
    }
    if (termWindow_->windowTitle() != editor.window.caption)
        termWindow_->setWindowTitle(editor.window.caption);
    if (editor.window.visible != termWindow_->isVisible()) {
        if (editor.window.visible) {
            termWindow_->setGeometry(px(editor.window.left), px(editor.window.top), px(editor.window.width), height);
            // Shown again: back to the row typed in last, caret at its end. Left to the
            // sub-window, the first row would get the focus with its text selected whole.
            // Set before showing, the sub-window hands the focus to that row.
            if (editor.lastFocusRow() >= 0)
                editor.focusRow(std::clamp<int>(editor.lastFocusRow(), 0, model_.doc.lastRow));
            termWindow_->show();
        } else {
            // Let go of the focus first: hiding hands it on to the first row, which
            // then counts as the row typed in last.
            if (QWidget *focus = QApplication::focusWidget(); focus && termWindow_->isAncestorOf(focus))
                focus->clearFocus();
            termWindow_->hide();
        }
    }
    if (termRaised_ != editor.window.raiseCount) {
        termRaised_ = editor.window.raiseCount;
        area_.setActiveSubWindow(termWindow_);
        termWindow_->raise();
    }
}

void TermWindows::syncIntervalWindow()
{
    interform &intervals = intervals_;
    if (intervals.window.visible != intervalWindow_->isVisible()) {
        if (intervals.window.visible) {
            intervalWindow_->adjustSize();
            if (!intervalPlaced_) {
                // First shown below the term editor, not over its rows; later where the
                // user left it.
                intervalPlaced_ = true;
                const int below = termWindow_->isVisible() ? termWindow_->geometry().bottom() + 1 : 0;
                const int room = area_.viewport()->height() - intervalWindow_->height();
                intervalWindow_->move(termWindow_->isVisible() ? termWindow_->x() : 0,
                                      std::max(0, std::min(below, room)));
            }
            intervalWindow_->show();
        } else {
            intervalWindow_->hide();
        }
    }
    if (intervalRaised_ != intervals.window.raiseCount) {
        intervalRaised_ = intervals.window.raiseCount;
        area_.setActiveSubWindow(intervalWindow_);
        intervalWindow_->raise();
    }
}

void TermWindows::showFunctionPopup(QPoint globalPos)
{
    if (popup_) {
        popup_->close();
        popup_->deleteLater();
    }
    popup_ = new QMenu(menuParent_);
    popup_->setObjectName(QStringLiteral("mn_pop1"));
    popup_->setAttribute(Qt::WA_DeleteOnClose, false);

    fillMenu(popup_, popupMenu_.items, popupMenu_, this);
    if (popup_->isEmpty())
        return;
    popup_->popup(keptOnScreen(globalPos, popup_->sizeHint(), popup_));
}

} // namespace lorimund
