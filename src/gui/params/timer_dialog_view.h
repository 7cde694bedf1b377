#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;

namespace lorimund {

class Dialog;

// The timer dialog on screen, shown modally when its core window asks for it.
class DialogView : public QDialog {
    Q_OBJECT
public:
    // area: the main window's child-window area, whose coordinates the core uses.
    DialogView(Dialog &core, QMdiArea *area, int twipsPerPixelX, int twipsPerPixelY, QWidget *parent = nullptr);

    void refresh();

protected:
    void reject() override;

private:
    void showModal();

    Dialog &core_;
    QMdiArea *area_;
    int tppX_;
    int tppY_;
    QLabel *Label2_;
    QLineEdit *Text1_;
    QLabel *Label1_;
    QComboBox *Combo1_;
    QPushButton *OKButton_;
    QPushButton *CancelButton_;
};

} // namespace lorimund
