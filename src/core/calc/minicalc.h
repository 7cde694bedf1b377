#pragma once

#include "core/base/window_state.h"

#include <QObject>
#include <QString>

namespace lorimund {

class Evaluator;
class Host;
class PlotModel;

// What the calculator needs from the rest of the program.
struct MinicalcPeers {
    virtual ~MinicalcPeers() = default;
    // Writes the settings file (after a new number of decimals).
    virtual void saveini() = 0;
};

// The pocket calculator "Taschenrechner": evaluates one formula in the notation of the
// function terms with the evaluator the plot uses, so the family parameters, the
// defined functions and the built-ins are at hand, and shows the rounded result.
class minicalc : public QObject {
    Q_OBJECT
public:
    minicalc(PlotModel &model, Evaluator &ev, Host &host, MinicalcPeers &peers);

    static QString caption() { return QStringLiteral("Taschenrechner"); }
    static constexpr double kLoadWidth = 4000; // twips
    static constexpr double kHeight = 1590;
    static constexpr double kMinWidth = 3000;
    static constexpr int kMaxDecimals = 22;

    QString Text1;  // the formula
    QString Label1; // the result or the error text
    QString Text2;  // "Genauigkeit:", number of decimals
    WindowState window;

    void Form_Load();
    // Computes Text1 and shows the rounded result or the error in Label1.
    void docalc();
    // Takes a new number of decimals; refuses one outside 0..22 with a message.
    void checkround(const QString &text);

    void Text1_Change(const QString &text) { Text1 = text; }
    void Text2_Change(const QString &text) { Text2 = text; }
    // Enter in the formula box computes (the key is consumed).
    void Text1_Enter() { docalc(); }
    // Enter in, or leaving, the decimals box takes the number typed there.
    void Text2_Enter() { checkround(Text2); }
    void Text2_LostFocus();
    void Command1_Click(); // compute
    void Command2_Click(); // "Schließen"
    void Command3_Click(); // "&Löschen"
    // Fenster -> "&Taschenrechner".
    void showWindow();

    // The value rounded to `decimals` places as the calculator shows it: "." as the
    // decimal mark, "0" before a leading ".".
    static QString resultText(double value, int decimals);

signals:
    void changed();
    // The view puts the caret into the formula box.
    void focusFormula();

private:
    PlotModel &model_;
    Evaluator &ev_;
    Host &host_;
    MinicalcPeers &peers_;
};

} // namespace lorimund
