#pragma once

#include <QMdiSubWindow>

class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QScrollBar;

namespace lorimund {

class PlotModel;
class para;

// A parameter window on screen: a child window of the main window with the slider, the
// two bound boxes, the value box and "X". It forwards the user's actions to its core
// window and re-reads the state whenever that changes.
class paraView : public QMdiSubWindow {
    Q_OBJECT
public:
    paraView(const PlotModel &model, para &window, QWidget *parent = nullptr);

    para &core() { return core_; }
    // Applies the core state to the widgets.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;

    const PlotModel &model_;
    para &core_;
    QWidget *content_;
    QScrollBar *HScroll1_;
    QLineEdit *Text1_;
    QLineEdit *Text2_;
    QLineEdit *Text3_;
    QPushButton *Command1_;
    QLabel *Image1_;        // timer switch
    bool applying_ = false; // geometry written by refresh() is no user resize
    int wheelRest_ = 0;     // wheel angle not yet turned into a step (fine-grained wheels)
};

// Creates the hidden child windows of all 61 parameter windows in the main window's area.

} // namespace lorimund
