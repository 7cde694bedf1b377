#pragma once

#include "core/base/window_state.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace lorimund {

class Evaluator;
class Host;
struct PlotDerived;
struct PlotDocument;

// The modal dialog "Timer für …": step per tick and kind of change of one parameter's
// timer. It keeps the slot it was opened for; it never starts a timer.
class Dialog : public QObject {
    Q_OBJECT
public:
    struct ComboBox {
        QStringList items;
        std::vector<int> itemData;
        int ListIndex = -1;
    };

    Dialog(PlotDocument &doc, const PlotDerived &derived, Evaluator &evaluator, Host &host);

    // Remembers the slot and shows its step and mode; the caption names the parameter.
    void init(int slot);
    int slot() const { return slot_; }
    // Asks the view to show the dialog modally at (left, top), twips in the main
    // window's client area; returns when it closed.
    void show(double left, double top);

    // The step typed by the user.
    void Text1_Change(const QString &text) { Text1 = text; }
    void Combo1_Click(int index);
    // Checks the step: one that is no number or larger than the parameter's range is
    // refused with a message and the dialog stays open. Else the mode and step are
    // stored and the dialog closes. Returns whether it closed.
    bool OKButton_Click();
    void CancelButton_Click();

    WindowState window;                                              // caption "Timer für " & name
    const QString Label2 = QStringLiteral("Schrittweite pro Takt:"); // above Text1
    const QString Label1 = QStringLiteral("Art der Veränderung:");   // above Combo1
    QString Text1;                                                   // the step
    ComboBox Combo1;                                                 // "Schleife", "Richtungsumkehr"
    const QString OKButton = QStringLiteral("OK");
    const QString CancelButton = QStringLiteral("Abbrechen");

signals:
    void changed();
    // The view shows the dialog modally; it returns once the dialog closed.
    void showRequested();
    void closed();

private:
    void close();

    PlotDocument &doc_;          // the timer settings of the slots
    const PlotDerived &derived_; // the slots' names
    Evaluator &ev_;
    Host &host_;
    int slot_ = -1;
};

} // namespace lorimund
