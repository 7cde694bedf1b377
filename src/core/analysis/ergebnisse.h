#pragma once

#include "core/analysis/analysis.h"
#include "core/base/window_state.h"
#include "core/graph/canvas.h"
#include "core/graph/drawn_samples.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace lorimund {

class Evaluator;
class Host;
class PlotModel;
class Wertetabelle;
class graphform;

// The questions asked of the graphs ("Untersuchen") and the window "Ergebnisse" that
// lists their answers. The answers are worked out anew at every drawing of the graph
// window, so they follow parameters, sliders, animation and the view; a question
// about a row whose formula has changed since it was asked is dropped.
class Ergebnisse : public QObject {
    Q_OBJECT
public:
    Ergebnisse(PlotModel &model, Evaluator &evaluator, Host &host);

    static QString caption() { return QStringLiteral("Ergebnisse"); }

    enum class Question { Zeros, Extrema, Turning, Intersections, AreaAxis, AreaBetween };
    struct Request {
        Question question = Question::Zeros;
        int row = 0;
        int partner = -1; // the other row of an intersection or an area between two rows
        double from = 0;  // the bounds of an area
        double to = 0;
        QString term;        // the rows' formulas when asked
        QString partnerTerm;
    };

    struct Mark {
        analysis::PointKind kind = analysis::PointKind::Zero;
        int request = 0;
        int member = 0; // the family member, 0 the row itself
        double x = 0;
        double y = 0;
        QString label; // "N₁(−1,41|0)"
    };
    struct AreaMark {
        int request = 0;
        int member = 0;
        analysis::Area area;
    };

    WindowState window;

    // Asks a question; false (nothing asked) when the rows are no functions with a term.
    bool ask(const Request &request);
    // Forgets every question.
    void clear();
    const std::vector<Request> &requests() const { return requests_; }

    // Works the answers out for the current view and parameter values. `drawn`: the
    // graph window's samples of its last drawing, taken where they fit (nothing may
    // have changed since).
    void update(const DrawnRows *drawn = nullptr);
    // Whether the answers use the samples of row (its zeros, extrema or turning points
    // are asked).
    bool wantsSamples(int row) const;
    const std::vector<Mark> &marks() const { return marks_; }
    const std::vector<AreaMark> &areas() const { return areas_; }
    // The list as shown in the window and copied as text, one answer a line.
    QStringList lines() const;
    QString text() const { return lines().join(QLatin1Char('\n')); }

    // Works the areas out and shades them in the row's colour onto dc in the graph
    // window's mapping, before the graphs are drawn over them.
    void drawAreas(Canvas &dc, const graphform &graph);
    // Works the other answers out from the graphs just drawn and draws the points inside
    // the view with their names, after the graphs, and the tracing cursor.
    void draw(Canvas &dc, const graphform &graph);

    // Numbers as the lists show them: `decimals` places (trailing zeros dropped),
    // decimal comma, "−" for minus.
    static QString numberText(double value, int decimals);

    // The x of the marked point of row (its family's base member) nearest to x within
    // radius, else x.
    double snap(int row, double x, double radius) const;

    void showWindow();
    // The entry's lines of the questions ("N f", "E f", "W f", "S f g", "A f from to",
    // "Z f g from to", numbers with the decimal point) and of the value table's boxes
    // once it was shown ("T functions;start;step;count"); "" when nothing was asked.
    QString entryText(const Wertetabelle &table) const;
    // Takes such lines over (a new plot forgets the old questions); the questions are
    // asked as soon as their rows have terms.
    void setEntryText(const QString &text, Wertetabelle &table);
    // "Kopieren": the list as text onto the clipboard.
    void Command_Copy();
    // "Alle löschen": forgets every question and redraws.
    void Command_Clear();
    // "Schließen".
    void Command_Close();

signals:
    void changed();
    // The graph window draws anew (after the questions changed).
    void redrawWanted();

private:
    // Whether row is a function row with a term that can be asked about.
    bool askable(int row) const;
    // Whether row is drawn as a family; whether one of the request's rows is.
    bool isFamily(int row) const;
    bool familyRequest(const Request &request) const;
    // The tracing cursor: a ring on the traced graph.
    void drawTrace(Canvas &dc, const graphform &graph);
    void dropChanged();
    // update() and, with areasOnly, the areas alone (the other answers as far as they
    // are known already).
    void work(const DrawnRows *drawn, bool areasOnly);
    void updateAreas();
    // Asks the questions read from an entry whose rows have terms now.
    void askPending();
    // What the answers to request q depend on besides its formulas: the view, the row's
    // samples, the decimals, the family and the values of the parameters the rows use.
    struct SlotValues;
    std::vector<double> dependencies(std::size_t q, SlotValues &values);

    PlotModel &model_;
    Evaluator &ev_;
    Host &host_;
    std::vector<Request> requests_;
    std::vector<Mark> marks_;
    std::vector<AreaMark> areas_;
    QStringList lines_;
    // Questions read from an entry, asked once their rows have terms.
    QStringList pending_;
    // The answers of each request as last worked out, taken again while nothing they
    // depend on has changed (a parameter that only other rows use, say).
    struct Answers {
        std::vector<double> key; // empty: not worked out
        QString called; // the rows' calledTerms when usedSlots was found
        std::vector<int> usedSlots;
        std::vector<Mark> marks;
        std::vector<AreaMark> areas;
        QStringList lines;
    };
    std::vector<Answers> answers_;
};

} // namespace lorimund
