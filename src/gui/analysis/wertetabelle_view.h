#pragma once

#include "gui/base/sub_window_state.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QTableWidget;

namespace lorimund {

class Wertetabelle;

// The value table on screen: the boxes for the functions, start, step and number of
// lines, the table, and "Kopieren", "Als CSV speichern…" and "Schließen".
class WertetabelleView : public QWidget {
    Q_OBJECT
public:
    WertetabelleView(Wertetabelle &core, QMdiArea &area);

    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Wertetabelle &core_;
    QMdiArea &area_;
    QMdiSubWindow *window_ = nullptr;
    QLineEdit *boxes_[4];
    QLabel *Label1_;
    QTableWidget *table_;
    SubWindowSeen seen_;
};

} // namespace lorimund
