#pragma once

#include "gui/base/sub_window_state.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

namespace lorimund {

class minicalc;

// The calculator on screen: formula box, result, number of decimals and three buttons.
// It forwards the user's actions to the core window and re-reads its state.
class minicalcView : public QWidget {
    Q_OBJECT
public:
    minicalcView(minicalc &core, QMdiArea &area);

    QMdiSubWindow *subWindow() const { return window_; }
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyWindowState();
    // Widens the window when the result box is too narrow for its text.
    void fitResult();

    minicalc &core_;
    QMdiArea &area_;
    QMdiSubWindow *window_ = nullptr;
    QLineEdit *Text1_;
    QLabel *Label1_;
    QLineEdit *Text2_;
    QPushButton *Command1_;
    QPushButton *Command2_;
    QPushButton *Command3_;
    SubWindowSeen seen_;
};

// Creates the hidden calculator window in the main window's area.
minicalcView *createCalcWindow(minicalc &core, QMdiArea *area);

} // namespace lorimund
