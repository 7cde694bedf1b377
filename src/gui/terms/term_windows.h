#pragma once

#include <QObject>
#include <QPoint>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;

namespace lorimund {

class interform;
class MenuTree;
class PlotModel;
class termform;
class interformView;
class termformView;

// The term editor and the interval window as child windows of the main window, and the
// function context menu they open.
class TermWindows : public QObject {
    Q_OBJECT
public:
    TermWindows(termform &editor, interform &intervals, const PlotModel &model, MenuTree &popupMenu, QMdiArea &area,
                QWidget *menuParent);

    termformView *termView() const { return termView_; }
    interformView *intervalView() const { return intervalView_; }
    QMdiSubWindow *termWindow() const { return termWindow_; }
    QMdiSubWindow *intervalWindow() const { return intervalWindow_; }

    // Builds mn_pop1 from the main window's popup state (after popchange) and shows it.
    // Returns the menu while it is open (tests close it), nullptr when nothing is shown.
    void showFunctionPopup(QPoint globalPos);
    // The main window asks for mn_pop1: at the clicked colour field, below the row typed
    // in, or where the mouse is.
    void showPopup();
    QMenu *openPopup() const { return popup_; }

    // Applies the cores' window states (visibility, raise requests, size limits).
    void syncTermWindow();
    void syncIntervalWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    termform &editor_;
    interform &intervals_;
    const PlotModel &model_;
    MenuTree &popupMenu_;
    QMdiArea &area_;
    QWidget *menuParent_;
    termformView *termView_ = nullptr;
    interformView *intervalView_ = nullptr;
    QMdiSubWindow *termWindow_ = nullptr;
    QMdiSubWindow *intervalWindow_ = nullptr;
    QMenu *popup_ = nullptr;
    int termRaised_ = 0;
    int intervalRaised_ = 0;
    bool intervalPlaced_ = false;
};

} // namespace lorimund
