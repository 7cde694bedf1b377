#pragma once

#include <QMdiSubWindow>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QPushButton;

namespace lorimund {

class MenuTree;
class Parameter;
class PlotModel;
class Parameter;

// The parameter list "Parameter:" on screen; the main window shows its popups.
class ParameterView : public QMdiSubWindow {
    Q_OBJECT
public:
    ParameterView(Parameter &core, const PlotModel &model, MenuTree &menu, QWidget *parent = nullptr);

    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // The names list as wide as its longest name, as far as the window leaves room.
    void fitNamesList();
    const PlotModel &model_;
    MenuTree &menu_;
    Parameter &core_;
    QWidget *content_;
    QLabel *familyLabel_;
    QComboBox *Combo1_;
    QLabel *functionsLabel_;
    QPushButton *Command2_;
    QCheckBox *Check1_;
    QPushButton *Command1_;
    QLabel *hint_;
    QListWidget *List1_;
    QListWidget *List2_;
    // The family: "von", "Anzahl", "Schritt", the "bis" read-out and the centring button.
    std::array<QLineEdit *, 3> familyEdits_{};
    QLabel *familyTo_ = nullptr;
    QPushButton *centre_ = nullptr;
    bool applying_ = false;
    int wheelRest_ = 0;
};

} // namespace lorimund
