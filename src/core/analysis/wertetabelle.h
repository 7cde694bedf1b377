#pragma once

#include "core/base/window_state.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace lorimund {

class Evaluator;
class Host;
class PlotModel;

// The value table "Wertetabelle": the chosen rows' values from a start x in steps, one
// column per row, "–" where a row is undefined. Start and step are typed as formulas
// with the decimal comma; the values follow the parameters (the table is worked out
// anew at every drawing of the graph window while it is shown).
class Wertetabelle : public QObject {
    Q_OBJECT
public:
    Wertetabelle(PlotModel &model, Evaluator &evaluator, Host &host);

    static QString caption() { return QStringLiteral("Wertetabelle"); }
    static constexpr int kMaxLines = 1000;

    WindowState window;
    QString Text1 = QStringLiteral("f");  // "Funktionen:" the rows' names, separated by ","
    QString Text2 = QStringLiteral("-5"); // "Start:"
    QString Text3 = QStringLiteral("1");  // "Schrittweite:"
    QString Text4 = QStringLiteral("11"); // "Anzahl:"
    QString Label1;                       // the reason when there is no table
    bool used = false;                    // shown once: its boxes are kept in the entry

    // The table: the header (x and the rows' names) and the lines, the numbers as
    // texts with the decimal comma.
    QStringList header;
    std::vector<QStringList> cells;

    // Works the table out from the boxes; false (with Label1 saying why) when a box
    // holds no usable value or no function is named.
    bool update();
    // The table as tab-separated text with decimal commas ("Kopieren").
    QString text() const;
    // The table as CSV: ";" between the fields, decimal commas.
    QString csv() const;

    void showWindow();
    void Command1_Click(); // "Kopieren"
    void Command2_Click(); // "Als CSV speichern…"
    void Command3_Click(); // "Schließen"
    // A box was left or Enter pressed in it.
    void Text_Commit();

signals:
    void changed();

private:
    PlotModel &model_;
    Evaluator &ev_;
    Host &host_;
};

} // namespace lorimund
