/*
 * Declares the single object that stands behind the peer interfaces of the parameter windows, the
 * interval window, the term editor, the interpreter and the graph window. Each of them calls its
 * own interface and needs to know neither the application nor the other windows. An operation that
 * several interfaces declare with the same signature is answered by one override, so a change to
 * it reaches all their callers. The object owns none of the windows; it holds a reference to the
 * application and a flag for a layout still to come.
 */
#pragma once

#include "core/model/plot_change.h"

#include "core/graph/graphform.h"
#include "core/model/interpreter.h"
#include "core/params/para.h"
#include "core/terms/interform.h"
#include "core/terms/termform.h"

namespace lorimund {

// The declaration is enough here, because the class merely stores a reference; the calls that need
// the full type are in the implementation.
class App;

// The windows' peers, wired by the application object: each operation is passed on to
// the window that owns it.
class AppWindowPeers final : public ParaWindows,
                          public ParaPeers,
                          public IntervalPeers,
                          public TermPeers,
                          public InterpreterPeers,
                          public GraphPeers {
public:
    // Stores the reference without using it, so the application can create its peers while it is
    // still being built itself. The application must outlive this object.
    explicit AppWindowPeers(App &app) : app_(app) {}

    // Several windows.
    para &paraWindow(int slot) override;
    void initSlider(int slot, const SliderSetup &setup) override;
    void reinitSlider(int slot) override;
    void showSlider(int slot, bool shown) override;
    // Visibility alone; whether the user closed the window is a separate question, answered by
    // sliderClosedByUser().
    bool sliderShown(int slot) const override;
    bool sliderClosedByUser(int slot) const override;
    void forgetSliderClosed(int slot) override;
    int sliderOwner(int slot) const override;
    void setSliderColour(int slot, std::uint32_t colour) override;
    void setSliderRange(int slot, double value, double min, double max) override;
    int sliderState(int slot) const override;
    // Replaces all the bits at once, so read sliderState() first to keep those of others.
    void setSliderState(int slot, int bits) override;
    void redraw() override;
    void entryChanged(const PlotChange &change) override;
    void rescale() override;
    bool interpretAll() override;
    void arrangeParamWindows() override;
    void makepens(int flags) override;
    double graphPicWidth() const override;

    // Parameter windows.
    double graphXRange() const override;
    void vonenter(int k, int mode) override;
    bool switchTimer(int slot, bool on) override;
    void openTimerDialog(int slot, double left, double top) override;

    // Interval window.
    double graphPicHeight() const override;
    // checkdef2() calls this after it has written a row's parameter range and before it divides by
    // the node count. That order has to stay.
    void setsteps() override;
    bool usesParam(const QString &term, int slot) override;

    // Term editor.
    void clrvb() override;
    void makedtxt() override;
    void swvis() override;
    void popchange(bool general, bool rowMenu, bool functionMenu) override;
    void menuChanged() override;
    void linesText2list() override;
    void pointsMakeliste(const QString &text) override;
    void setupAuxSlots() override;
    void termHeightChanged() override;

    // Entry interpreter.
    QString checknames() override;
    // failed selects the colour of the message, not its text.
    void showTermStatus(const QString &text, bool failed) override;
    void refpar() override;
    void parseFormulas() override;
    void docalc() override;
    void valueChanged(int slot) override;
    void stopAllTimers() override;

    // Graph window.
    void checkdef(int row) override;
    void checkdef2(int row) override;
    void interprete() override;
    void drawpoints() override;
    void drawMarks() override;
    void drawAreas() override;
    double snapTrace(int row, double x, double radius) override;
    // Gives the marks of member 0 only, as copies.
    std::vector<CanvasPoint> markedPoints() override;
    bool keepSamples(int row) override;
    bool linesUse(int slot) override;
    bool pointsUse(int slot) override;
    void updatex() override;
    void updatey() override;
    void updatet() override;
    void wert(int slot, double value) override;
    void setpar(int slot, double value) override;
    // Returns before anything is laid out; the work follows from the event loop, once for any
    // number of calls made until then.
    void relayout() override;
    void einszueins(int mode) override;
    void showIntervals() override;
    void zoomOptions() override;
    void frameZoomDone() override;
    void parkop(double x, double y, int mode) override;
    // The answer is false whether or not a label moved: the caller has nothing to redraw.
    bool nudgePointLabel(int dx, int dy) override;

private:
    App &app_;
    // True from the first relayout() until the queued layout begins. It has no lock, so relayout()
    // belongs on the application's own thread.
    bool relayoutPending_ = false;
};

} // namespace lorimund
