#pragma once

#include "core/model/plot_change.h"

#include "core/base/window_state.h"
#include "core/model/param_sliders.h"
#include "core/model/plot_model.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <limits>

namespace lorimund {

class Evaluator;
class PlotModel;

// What the interval window needs from the other windows.
struct IntervalPeers : virtual ParamSliders {
    // The graph window's drawing surface (twips).
    virtual double graphPicWidth() const = 0;
    virtual double graphPicHeight() const = 0;
    // The graph window's node steps of the rows for the current view.
    virtual void setsteps() = 0;
    virtual void rescale() = 0;
    virtual void redraw() = 0;
    // The plot on screen changed: the current entry of the collection is marked changed.
    virtual void entryChanged(const PlotChange &change) = 0;
    // The entry interpreter on the current formulas; false when it stopped.
    virtual bool interpretAll() = 0;
    // Whether term depends on the parameter of slot (the interpreter's test).
    virtual bool usesParam(const QString &term, int slot) = 0;

protected:
    ~IntervalPeers() = default;
};

// The interval window "Dargestellter Bereich": the x-, y- and t-range of the plot, each
// with its current bounds and two formula boxes that may use parameters. It also turns
// the display intervals of the function rows into sample ranges before they are drawn.
class interform : public QObject {
    Q_OBJECT
public:
    interform(PlotModel &model, Evaluator &evaluator, IntervalPeers &peers);

    static QString caption() { return QStringLiteral("Dargestellter Bereich"); }

    // Status line colours: the button face of the desktop, or the dark red of a refusal.
    static constexpr std::uint32_t kButtonFace = 0x8000000F;
    static constexpr std::uint32_t kErrorColour = 0x000096; // RGB(150,0,0)

    WindowState window;
    // Row titles "x-Bereich", "y-Bereich", "Kurven- parameter- bereich"; [3] is the caption near Command2.
    std::array<QString, 4> Label4;
    std::array<QString, 3> nvon;     // current lower bound as a number
    std::array<QString, 3> nbis;     // current upper bound as a number
    std::array<QString, 3> von;      // lower bound formula
    std::array<QString, 3> bis;      // upper bound formula
    std::array<QString, 3> Command1; // standard range buttons
    QString Label11;                 // status line
    std::uint32_t Label11Colour = kButtonFace;

    // The current x-, y- or t-range shown as numbers (nvon/nbis).
    void updatex();
    void updatey();
    void updatet();
    // Every integral function's lower-limit window gets its range (updateLimitWindow).
    void updatestamm();
    // The lower-limit window of row's integral function: its range and its value in it.
    void updateLimitWindow(int row);
    // Empties the formula boxes (von/bis).
    void clrvb();
    // Takes the formulas over: mode 0 evaluates them, 1 takes the numbers shown.
    void vonbis(int mode);
    // Marks in the parameter windows which range rows use them.
    void checkp();
    // Gathers the range formulas into intervalFormulaText for the parameter detection.
    void makedtxt();
    // Sample index range of a plain function's display interval (called by the redraw).
    void checkdef(int row);
    // Equal scales; mode 1 adapts the y-range, 2 the x-range.
    void einszueins(int mode);
    // Applies range row k (0 x, 1 y, 2 t): mode 0 evaluates its formulas, 1 takes the numbers.
    void vonenter(int k, int mode);
    // Status line text and colour.
    void showerror(const QString &text, std::uint32_t colour);
    // updatex, updatey and updatet together.
    void updateall();
    // Curve parameter range and step of a curve's x-part (called by the redraw).
    void checkdef2(int row);

    // Parses the six formula boxes into the model's interval expressions and marks the
    // parameters they use; the entry interpreter calls it at the end of every run.
    void parseFormulas();

    // Buttons.
    void Command1_Click(int k);      // "[ - 5 ; 5 ]" / "[ 0 ; 10 ]"
    void Command2_Click();           // "&Übernehmen"
    void Command3_Click(int button); // "1:1", 1 left, 2 right
    void Command6_Click();           // "&Schließen"

    // Shows the window, refreshes its numbers and brings it to the front ("&Intervalle").
    void showWindow();
    // Writes the standard bounds into all three rows and applies them ("Standardbereich verwenden").
    void standardRange();

    // Box edits from the view.
    void setVon(int k, const QString &text);
    void setBis(int k, const QString &text);

signals:
    void changed();

private:
    // A box's formula in evaluator notation.
    QString evaluatorForm(const QString &box) const;
    double boundValue(const QString &bound, bool *ok);
    void setStatus(const QString &text, std::uint32_t colour);
    void showBounds(int k, double lo, double hi);
    // Number of distinct sample positions the row's range must resolve.
    double columnsOf(int k) const;

    PlotModel &model_;
    Evaluator &ev_;
    IntervalPeers &peers_;
    // The curve range each x-part's lower-limit windows were last given.
    struct ShownRange {
        double lo = std::numeric_limits<double>::quiet_NaN();
        double hi = std::numeric_limits<double>::quiet_NaN();
    };
    std::array<ShownRange, kRowCount> limitRangeShown_{};
    bool inBatch_ = false;     // the rows are taken over together (vonbis)
    bool batchFailed_ = false; // a row of that batch has shown a message
};

} // namespace lorimund
