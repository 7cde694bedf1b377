#pragma once

#include "gui/base/sub_window_state.h"

#include <QWidget>

class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;

namespace lorimund {

class Ergebnisse;

// The window "Ergebnisse" on screen: the answers as selectable text and the buttons
// "Kopieren", "Alle löschen" and "Schließen".
class ErgebnisseView : public QWidget {
    Q_OBJECT
public:
    ErgebnisseView(Ergebnisse &core, QMdiArea &area);

    QMdiSubWindow *subWindow() const { return window_; }
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ergebnisse &core_;
    QMdiArea &area_;
    QMdiSubWindow *window_ = nullptr;
    QPlainTextEdit *List_;
    SubWindowSeen seen_;
};

} // namespace lorimund
