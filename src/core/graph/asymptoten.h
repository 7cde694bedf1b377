#pragma once

#include "core/graph/canvas.h"
#include "core/graph/overlay_list.h"
#include "evaluator/evaluator.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace lorimund {

class Host;
class PlotModel;
class graphform;
struct OverlayPeers;

// The lines window "Zusätzliche Geraden": extra lines x = a and y = m*x + t drawn over
// the graphs, each with its own colour and line type. The list is the text
// linesSource, field 11 of an entry.
class Asymptoten : public OverlayList {
    Q_OBJECT
public:
    Asymptoten(PlotModel &model, Evaluator &evaluator, Host &host, OverlayPeers &peers);
    ~Asymptoten() override;

    static QString caption() { return QStringLiteral("Zusätzliche Geraden"); }
    struct TypeBox {
        bool Visible = false;
        QString Text;
    };

    // List1: the equations; item data: the line's colour.
    QStringList List2;                // hidden: the translated equations
    QString lineTypes;                // one type character per line, blank = default
    std::array<TypeBox, kRows> Text1; // "Linienart individuell einstellen"
    QString Text2;                    // "Linienart:     ( 0 - 6 )", the default type
    std::uint32_t Picture1 = 0;       // shows the standard colour (colourTable[14])

    // Operations.
    void nimms() override;
    void readlist();
    void takeit(bool noInterpret = false);
    // Draws every line onto dc in the graph window's mapping.
    void interprete(Canvas &dc, const graphform &graph);
    void chdicke();
    void chli(int r);
    void asytaste(Key key);
    int findinlist(const QString &text) const;
    void remove() override;
    void activate() override;
    void text2list();

    // Whether a line depends on the parameter of slot (a redraw limited to what a
    // parameter touches asks).
    bool usesParamSlot(int slot) const;

    // Events.
    void Form_Load();
    void Text4_KeyUp(Key key) override { asytaste(key); }
    void Text1_Change(int r, const QString &text);
    void Text1_Commit(int r) { chli(r); } // Enter or lost focus
    void Text2_Change(const QString &text) { Text2 = text; }
    void Text2_Commit() { chdicke(); } // Enter or lost focus
    void Command3_Click();

    // Picture1 follows colourTable[14].
    void showStandardColour();

private:
    struct Compiled {
        enum class Kind { None, YLine, XLine };
        Kind kind = Kind::None;
        Evaluator::Handle handle = 0;
        QString equation; // translated, blanks removed
    };
    // Parses the lines once per change of their texts or of the evaluator.
    void compile();
    QString compiledKey() const;
    QString viewKey(const graphform &graph) const;
    void postMessages();
    void showMessages();

    PlotModel &model_;
    Evaluator &ev_;
    OverlayPeers &peers_;

    std::vector<Compiled> compiled_;
    QString compiledKey_;
    QString syntaxErrors_;  // of the compiled lines, shown once after the redraw
    QString shownSyntax_;   // what was shown last
    QString runtimeErrors_; // of the last pass
    QString shownRuntimeKey_;
    bool messagePosted_ = false;
    QString pendingSyntax_;
    QString pendingRuntime_;
};

} // namespace lorimund
