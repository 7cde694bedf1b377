#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QToolButton;

namespace lorimund {

class MenuTree;
class sammlung;

// The collection window "Sammlung" and the detailed-description window on screen. They
// forward the user's actions to the core window and re-read its state.
class sammlungView : public QWidget {
    Q_OBJECT
public:
    sammlungView(sammlung &core, MenuTree &menu, QMdiArea &area);

    QMdiSubWindow *subWindow() const { return window_; }
    QMdiSubWindow *detailWindow() const { return detailWindow_; }
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyWindows();
    // The list, boxes and labels from the core; their own signals are not the user's.
    void refreshControls();
    void showContextMenu(const QPoint &at);

    sammlung &core_;
    MenuTree &menu_;
    QMdiArea &area_;
    QMdiSubWindow *window_ = nullptr;
    QMdiSubWindow *detailWindow_ = nullptr;
    QListWidget *List1_;
    std::array<QPlainTextEdit *, 6> txt_{}; // txt(1)..txt(5)
    std::array<QLabel *, 6> captions_{};
    QLabel *Label7_;
    QLabel *Label9_;
    QCheckBox *Check1_;
    QCheckBox *Check2_;
    QCheckBox *Check3_;
    std::array<QToolButton *, 6> Command_{}; // Command1..Command5
    QHBoxLayout *topLayout_ = nullptr;
    QLabel *Label3_;
    QPlainTextEdit *detailText_;
    int raised_ = 0;
    bool refreshing_ = false;
    bool placed_ = false;
    bool placing_ = false; // geometry written from the core state is no user move
};

sammlungView *createCollectionWindows(sammlung &core, MenuTree &menu, QMdiArea *area);

} // namespace lorimund
