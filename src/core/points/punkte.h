#pragma once

#include "core/graph/canvas.h"
#include "core/graph/overlay_list.h"
#include "evaluator/evaluator.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace lorimund {

class Host;
class PlotModel;
class graphform;
struct OverlayPeers;

// The points window: extra points P(x0;y0) drawn over the graphs, each with an
// optional name label and a colour. Its list text is field 12 of an entry.
class Punkte : public OverlayList {
    Q_OBJECT
public:
    Punkte(PlotModel &model, Evaluator &evaluator, Host &host, OverlayPeers &peers);
    ~Punkte() override;

    static QString caption() { return QStringLiteral("Punkte"); }
    static constexpr int kRows = 10; // visible rows of List1

    struct ColourButton {
        bool Visible = false;
        std::uint32_t BackColor = 0;
    };

    // List1: the point lines as typed; item data: the colour.
    ListBox List2;      // hidden: the names
    ListBox List3;      // hidden: the x terms; item data: the label offset dx in pixels
    ListBox List4;      // hidden: the y terms; item data: the label offset dy in pixels
    bool Check1 = true; // "Punkte"
    bool Check2 = true; // "Namen"
    QString Text1;      // point radius in pixels
    QString Text2;      // font size of the names, 5..30

    // Operations.
    void taste(Key key);
    int findinlist(const QString &text) const;
    void makeentry(int index, int dx, int dy);
    void makeplist();
    QString getliste() const;
    void makeliste(const QString &text);
    void remove() override;
    void chsize();
    void activate() override;
    void nimms() override;
    // Draws the points and their names onto dc in the graph window's mapping.
    void drawpoints(Canvas &dc, const graphform &graph);

    // Whether a point depends on the parameter of slot.
    bool usesParamSlot(int slot) const;
    // Moves the label of the current point (keypad 4, 6, 8, 2: dx -1, +1, dy +1, -1)
    // and redraws. False when no point is current.
    bool moveLabel(int ddx, int ddy);

    // Events.
    void Form_Load();
    void Text4_KeyUp(Key key) override { taste(key); }
    void Check1_Click(bool on);
    void Check2_Click(bool on);
    // "zusätzliche &Punkte sichtbar": both boxes at once.
    void setVisible(bool on);
    void Text1_Change(const QString &text) { Text1 = text; }
    void Text2_Change(const QString &text) { Text2 = text; }
    void Text1_Commit() { chsize(); } // Enter or lost focus
    void Text2_Commit() { chsize(); }

    // Text1 shows pointRadius (after the settings were read).
    void showRadius();

private:
    struct Compiled {
        Evaluator::Handle x = 0;
        Evaluator::Handle y = 0;
        bool ok = false;
    };
    void compile();
    QString compiledKey() const;
    void addEmptyLine();
    void removeLine(int i);

    PlotModel &model_;
    Evaluator &ev_;
    OverlayPeers &peers_;
    std::vector<Compiled> compiled_;
    QString compiledKey_;
};

} // namespace lorimund
