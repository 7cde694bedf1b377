#pragma once

#include "core/base/keys.h"
#include "core/base/window_state.h"
#include "core/model/param_sliders.h"
#include "core/model/plot_change.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace lorimund {

class Evaluator;
class Host;
class PlotModel;
class para;

// The parameter windows by slot (0..60); all 61 exist for the whole run.
struct ParaWindows {
    virtual para &paraWindow(int slot) = 0;

protected:
    ~ParaWindows() = default;
};

// What a parameter window needs from the other windows.
struct ParaPeers {
    // Width of the x-range as the graph window's last rescale computed it.
    virtual double graphXRange() const = 0;
    // The interval window evaluates range row k's bound formulas again (mode 0).
    virtual void vonenter(int k, int mode) = 0;
    virtual void redraw() = 0;
    // The pocket calculator recomputes its result: its formula may use parameters.
    virtual void docalc() = 0;
    // The slot's value changed: the parameter list's family fields show it when it is
    // the family parameter.
    virtual void valueChanged(int slot) = 0;
    // The plot on screen changed: the current entry of the collection is marked changed.
    virtual void entryChanged(const PlotChange &change) = 0;
    // Starts or stops the slot's timer; returns whether it runs.
    virtual bool switchTimer(int slot, bool on) = 0;
    // Opens the timer dialog of the slot at (left, top), twips in the main window.
    virtual void openTimerDialog(int slot, double left, double top) = 0;

protected:
    ~ParaPeers() = default;
};

// The slider window of one parameter slot. All 61 exist for the whole run, one per
// slot; the entry interpreter and the auxiliary-slot set-up give them their meaning
// with init(). Every value change ends in the wert setter, the one path by which a
// parameter's value reaches the plot model and the evaluator.
class para : public QObject {
    Q_OBJECT
public:
    // Bits of state().
    enum : int {
        InXBounds = SliderKind::InXBounds,
        InYBounds = SliderKind::InYBounds,
        InTBounds = SliderKind::InTBounds,
        NodeCountWindow = SliderKind::NodeCountWindow,
        IntegralWindow = SliderKind::IntegralWindow,
        WholeNumbers = SliderKind::WholeNumbers,
    };

    // Lengths in twips.
    static constexpr double kHeight = 1085; // every parameter window, outer height
    static constexpr double kMinWidth = 4000;
    static constexpr int kSliderSteps = 1000;

    struct TextBox {
        QString Text;
        QString ToolTipText;
        bool Enabled = true;
        bool Locked = false;                // read-only
        std::uint32_t BackColor = 0xFFFFFF; // red + 256 green + 65536 blue
        double Left = 0, Top = 0, Width = 0, Height = 0;
    };
    struct ScrollBar {
        int Min = 0;
        int Max = kSliderSteps;
        int LargeChange = 10;
        int SmallChange = 1;
        int Value = 0;
        double Left = 0, Top = 0, Width = 0, Height = 0;
    };
    struct Image {
        QString ToolTipText;
        bool BorderStyle = false; // the border is shown while the parameter's timer runs
        double Left = 0, Top = 0, Width = 0, Height = 0;
    };
    struct CommandButton {
        QString Caption;
        QString ToolTipText;
        double Left = 0, Top = 0, Width = 0, Height = 0;
    };

    // Arguments of init(); a missing one leaves the current setting.
    using InitArgs = SliderSetup;

    para(PlotModel &model, Evaluator &evaluator, Host &host, ParaPeers &peers, int index);

    // Mouse coupling: -1 none, 0 x, 1 y, 2 angle. An integral window also stores it in
    // its row's integralFlag.
    int mk() const { return mk_; }
    void setMk(int mode);
    int state() const { return state_; }
    void setState(int bits);
    // The function row the window belongs to (integral and node-count windows).
    int wer() const { return wer_; }
    void setWer(int row);
    // The value: paramValue of the slot. Setting it stores the value and sets the
    // slot's evaluator variable; nothing else follows (no slider, no redraw).
    // A value that is not finite is refused.
    double wert() const;
    void setWert(double value);
    int Index() const { return index_; }
    void setIndex(int slot) { index_ = slot; }

    void init(const InitArgs &args);
    void init(); // re-initialises with every setting kept
    // Reads the slider: value = min + (max - min) * position / 1000, then setpar.
    void changepar();
    // The central operation: limits the value as the window's kind asks, moves the
    // slider, sets wert, redraws and shows the value. A value that is not finite
    // changes nothing (the current value is shown again); returns false then.
    bool setpar(double value, bool fromSlider = false);
    // Takes the bounds typed into Text1 and Text2 (with the messages for bad bounds).
    void chpari();
    // Sets the slider bounds, shows them and re-applies the current value.
    void setparb(double min, double max);
    // A mouse-wheel turn over the window: delta > 0 away from the user. Returns true:
    // the message is consumed.
    bool Msg_Before(int delta, bool ctrl);

    // Events from the view.
    // The slider was moved by the user (drag, arrows, page). Moves are coalesced: the
    // value follows once control returns to the event loop, the latest position wins.
    void HScroll1_Change(int position);
    // Keys in the text boxes: Enter applies the box and is swallowed (returns true).
    bool Text1_KeyPress(Key key);
    bool Text2_KeyPress(Key key);
    bool Text3_KeyPress(Key key);
    // Leaving a box applies what the user typed into it.
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Text3_LostFocus();
    // The text as the user edits it.
    void Text1_Change(const QString &text) { Text1.Text = text; }
    void Text2_Change(const QString &text) { Text2.Text = text; }
    void Text3_Change(const QString &text) { Text3.Text = text; }
    // "X": hides the window; the slot stays in use.
    void Command1_Click();
    // The timer switch: the left button (1) switches the parameter's timer on or off when
    // it has a step; the right button (2), or the left one without a step, opens the
    // timer dialog below the window.
    void Image1_MouseDown(int button);
    // Shows the timer as running or stopped: the switch's border, and the three text
    // boxes, which take no typing while the timer runs.
    void setTimerShown(bool running);
    // The value box shows a value the mouse coupling set, in an axis label format.
    // Leaving the box afterwards does not read the rounded text back.
    void showCoupledValue(const QString &text);
    // The user resized or moved the window (outer geometry, twips).
    void Form_Resize(double width, double height);
    void Form_Move(double left, double top);

    void show();
    void hide();
    // Closed by the user (its X or its close button) and not shown since: the program
    // does not bring it back by itself while the slot keeps its meaning.
    bool closedByUser() const { return closedByUser_; }
    void forgetClosed() { closedByUser_ = false; }
    void raise();
    void move(double left, double top);
    void setBackColor(std::uint32_t colour);

    // Controls.
    ScrollBar HScroll1;                     // the slider, 0..1000 between paramMin and paramMax
    TextBox Text1;                          // lower bound
    TextBox Text2;                          // upper bound
    TextBox Text3;                          // current value
    CommandButton Command1;                 // "X"
    Image Image1;                           // timer switch
    WindowState window;                     // outer geometry, visibility, caption
    std::optional<std::uint32_t> BackColor; // window background; empty = the desktop's default
    bool sliderLock = false;                // set while setpar runs; slider events are ignored then

signals:
    // State changed; the view re-reads it.
    void changed();
    // Someone asked the window to come to the front (after changed()).
    void raised();

private:
    bool closedByUser_ = false;
    void layout();
    void applyPendingSlider();
    void applyValueBox();
    void showBounds();
    void showValue();

    PlotModel &model_;
    Evaluator &ev_;
    Host &host_;
    ParaPeers &peers_;
    int index_;
    int wer_ = 0;
    int state_ = 0;
    int mk_ = -1;
    bool sliderPending_ = false;
    bool inChpari_ = false;
    // What the program last wrote into the boxes; leaving an unedited box does nothing.
    QString shown1_, shown2_, shown3_;
};

} // namespace lorimund
