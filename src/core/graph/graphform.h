#pragma once

#include "core/graph/canvas.h"
#include "core/graph/drawn_samples.h"
#include "core/graph/scale.h"
#include "core/model/plot_model.h"
#include "core/base/keys.h"
#include "core/base/window_state.h"
#include "evaluator/evaluator.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>

namespace lorimund {

class Host;
class MenuTree;
class PlotModel;
class Stroke;

// The plane curve a row draws as terms of the internal variable: a curve's x- and
// y-part (for either of its rows) or a polar row's (r cos phi, r sin phi). False for
// rows that are no curve or whose terms are missing. curveRow is the row that draws it.
bool curveTermsOf(const PlotModel &m, int row, QString &xTerm, QString &yTerm, int *curveRow = nullptr);

// One of the 19 drawing objects of gdiHandles: a pen or a font.
struct DrawObject {
    enum class Kind { None, Pen, Font };
    Kind kind = Kind::None;
    PenParams pen;
    FontParams font;
};

// Indices into the drawing-object table.
inline constexpr int kGridPen = 13;
inline constexpr int kAxisPen = 14;
inline constexpr int kNumberFont = 15;
inline constexpr int kNameFont = 16;
inline constexpr int kPointNameFont = 17;
inline constexpr int kThinPen = 18;

// A control's place inside the window, in twips.
struct ControlRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Operations of other windows that the graph window calls.
struct GraphPeers {
    // The interval window: node range of a plain row (checkdef), parameter range and
    // step of a curve's x-part (checkdef2).
    virtual void checkdef(int row) = 0;
    virtual void checkdef2(int row) = 0;
    // The lines and points windows draw onto drawDC().
    virtual void interprete() = 0;
    virtual void drawpoints() = 0;
    // The points of "Untersuchen" are drawn onto drawDC(), over everything.
    virtual void drawMarks() = 0;
    // The areas of "Untersuchen", before the graphs.
    virtual void drawAreas() = 0;
    // Whether the extra lines or points use a parameter slot.
    virtual bool linesUse(int slot) = 0;
    virtual bool pointsUse(int slot) = 0;
    // The interval window shows the x or y range.
    virtual void updatex() = 0;
    virtual void updatey() = 0;
    // The interval window shows the t range (tMin, tMax) in use.
    virtual void updatet() = 0;
    // A parameter window's value (wert) and its full setter (setpar, node counts on resize).
    virtual void wert(int slot, double value) = 0;
    virtual void setpar(int slot, double value) = 0;
    // The main window lays the docked child windows out again.
    virtual void relayout() = 0;
    // Used by the mouse, wheel and keyboard handling (graph_mouse.cpp, graph_zoom.cpp).
    // The main window's function context menu.
    virtual void popchange(bool general, bool rowMenu, bool functionMenu) = 0;
    // The interval window: equal scales (mode 1 adapts y, 2 x); updateall and show.
    virtual void einszueins(int mode) = 0;
    virtual void showIntervals() = 0;
    // The zoom-factor dialog.
    virtual void zoomOptions() = 0;
    // The left button goes back to moving (mng_move) after a frame zoom.
    virtual void frameZoomDone() = 0;
    // The parameters coupled to the mouse follow it to (x, y) twips; mode as the mouse event.
    virtual void parkop(double x, double y, int mode) = 0;
    // Numeric keypad: moves the label of the point selected in the points window by
    // (dx, dy); true when a point was selected and its label moved.
    virtual bool nudgePointLabel(int dx, int dy) = 0;
    // "Graph verfolgen": the x of a marked point of row within `radius` of x, else x.
    virtual double snapTrace(int row, double x, double radius) = 0;
    // The marked points of "Untersuchen" (x, y) of the rows themselves; a traced curve
    // snaps to those that lie on it.
    virtual std::vector<CanvasPoint> markedPoints() = 0;
    // Whether "Untersuchen" takes the samples of function row `row` from the drawing
    // (drawnSamples) rather than sampling it again.
    virtual bool keepSamples(int row) = 0;

protected:
    ~GraphPeers() = default;
};

// The graph window: coordinate mapping, background, function, curve and integral
// drawing onto a Canvas. The view shows Picture1's canvas and forwards events.
class graphform : public QObject {
    Q_OBJECT
public:
    graphform(PlotModel &model, Evaluator &evaluator, Host &host, const MenuTree &menu, GraphPeers &peers);
    ~graphform() override;

    static QString caption() { return QStringLiteral("Funktionenplotter"); }

    WindowState state;

    // Picture1: the drawing surface; the screen canvas belongs to the view.
    void setSurface(Canvas *surface);
    Canvas *surface() const { return surface_; }
    Canvas *drawDC() const { return drawDC_; }
    ControlRect Picture1;
    ControlRect HScroll1; // nudger, -10..10
    ControlRect VScroll1; // nudger, 10 (top) .. -10 (bottom)
    ControlRect Label1;
    QString Label1Text; // status line

    // Mapping, in twips.
    double picWidth = 0;
    double picHeight = 0;
    double xRange = 20;
    double yRange = 20;
    double xmu = 0;
    double ymu = 0;
    double xClip = 0;
    double yClip = 0;
    double xStep = 1;
    double yStep = 1;
    std::array<int, 2> charHeight{}; // [0] axis-name font, [1] number font, twips
    std::array<int, 2> charWidth{};
    std::uint8_t emfMode = 0; // while set, drawing goes to an export canvas
    bool hasBackImage() const { return backImage_; }
    int twipsPerPixelX() const;
    int twipsPerPixelY() const;
    // The one mapping of everything drawn, from twips to the surface's pixels: x from
    // the left edge, y above the bottom edge (as ymu * (y - yMin) gives it). Graphs,
    // curves, grid lines, axes and ticks all go through it; only the canvas decides
    // whether a line is then put on whole pixels (the screen) or at its exact place.
    double pixelX(double twipsFromLeft) const { return twipsFromLeft / model_.session.twipsPerPixelX; }
    double pixelY(double twipsAboveBottom) const { return (picHeight - twipsAboveBottom) / model_.session.twipsPerPixelY; }

    // The drawing objects made by makepens, index as in gdiHandles.
    const DrawObject &drawObject(int index) const { return objects_[std::size_t(index)]; }

    // The mapping from the world to twips (xmu, xmi, ymu, ymi) for the view and the surface.
    void rescale();
    // The world step between two samples of every plain row for the current x-range.
    void setsteps();
    // Draws the plot. When nothing but parameter values changed since the last
    // redraw (slider, keys, wheel, timer, mouse coupling), the background and what
    // does not use those parameters come from one cached picture, made when they
    // started changing, and only the rows that use them (and the lines and points
    // if they do) are drawn on top. A change of anything else (formulas, appearance,
    // settings), of the view or of the size draws everything.
    void redraw();
    void refresh();
    // Font sizes of the numbers and names from the settings.
    void fosize();
    void makepens(int flags);
    // A term turned into screen twips: xmu * ((t) - xMin) (makemx), ymu * ((t) - yMin) (makemy).
    QString makemx(const QString &t) const;
    QString makemy(const QString &t) const;
    // The background: grid, axes, names and labels (background.cpp), kept as the
    // canvas's snapshot.
    void helpline();
    // The point sources of the rows, each feeding one Stroke: a function's graph,
    // a curve (x-part xterm, y-part the row's partner), an integral function, and
    // an integral function as the y-part of a curve.
    void drawf(int i);
    void drawk(const QString &xterm, const QString &yterm, int i);
    // Draws the equation row i where it holds inside the view; false when it holds nowhere there.
    bool drawImplicit(int i);
    // The stop rule of an integral walk: 0 once the term's value is too large.
    QString ifdl(const QString &term) const;
    // The integral function of row i (stammf), and a curve whose y-part is one (stammk).
    void stammf(int i);
    void stammk(const QString &xterm, int i);
    // Shifts the view by n percent of its width (scrlr, left/right) or height (scrud, up/down).
    void scrlr(int n);
    void scrud(int n);

    // Interaction: moving and zooming by mouse, wheel, keyboard and scroll bars, the
    // zoom frame and the read-out in the status line (graph_zoom.cpp, graph_mouse.cpp).
    // Mouse positions are twips from Picture1's top-left corner; button 1 left, 2 right,
    // 4 middle; shift bits 1 Shift, 2 Ctrl, 4 Alt.
    void zoom(int button, int shift, double x, double y);
    // Parameters coupled to the mouse position (mouseMode bit 64).
    void parkop(double x, double y, int mode);
    // "zurück zoomen": the newest view of the history; nothing when it is empty.
    void zoomBack();
    void Picture1_MouseDown(int button, int shift, double X, double Y);
    void Picture1_MouseMove(int button, int shift, double X, double Y);
    void Picture1_MouseUp(int button, int shift, double X, double Y);
    // key: the platform's virtual key code (37..40 arrows, 88 X, 89 Y, 90 Z, 107/187 plus,
    // 109/189 minus, 98/100/102/104 keypad 2/4/6/8).
    void Picture1_KeyDown(Key key, int shift);
    // The keys Picture1_KeyDown acts on; the view passes the others on.
    static bool takesKey(Key key);
    // The mouse wheel: distance in eighths of a degree (120 a notch), keyState bit 4
    // Shift, bit 8 Ctrl. Small steps of a touchpad are summed up to a notch. (x, y):
    // the pointer in twips from Picture1's top-left corner, negative when the wheel
    // turns elsewhere in the window (the frame, the scroll bars).
    void MouseWheel(int distance, int keyState, double x = -1, double y = -1);
    void Image1_MouseUp(int button, int shift);
    void Label2_MouseUp(int button);

    std::int16_t dragState = 0; // 0 idle, 1 moving, 2 drawing a zoom frame
    ControlRect frame;          // the zoom frame, twips inside Picture1
    bool frameVisible = false;
    QString hoverNames; // names of the graphs under the pointer
    // "Graph verfolgen": the cursor sticks to the graph of traceRow (-1: not tracing) at
    // traceX. The mouse moves it along the graph, and Left and Right a pixel at a time
    // (Shift: five) while tracing; the status line shows x, f(x) and f'(x). On a curve
    // (traceRow the row that draws it) the cursor sits at the parameter traceT: the
    // mouse moves it to the curve's point nearest to the pointer, Left and Right step t
    // by one sampling step (Shift: five); the status line shows t, x(t), y(t) and dy/dx.
    int traceRow = -1;
    double traceX = 0;
    double traceT = 0;
    void startTrace(int row);
    void stopTrace();
    bool tracingCurve() const;
    // Moves the cursor to x, or (snap) to a marked point of the row near it.
    void traceTo(double x, bool snap = true);
    // Left and Right: steps pixels in x, or sampling steps in t on a curve; a marked
    // point within the step stops the cursor.
    void traceStep(int steps);
    // The cursor of a curve at t (clamped to the curve's interval).
    void traceToT(double t);
    // The pointer at (xw, yw) in world units: the cursor follows it.
    void traceToward(double xw, double yw);
    QString statusText; // the value read-out
    // The samples of the function rows the peers keep (keepSamples) as the last drawing
    // pass took them; rows it did not draw have none.
    const DrawnRows &drawnSamples() const { return drawn_; }
    ControlRect Image1; // zoom icon
    ControlRect Label2; // "1:1"

    // The first start's view: one unit in y as long as one in x on the surface the
    // window gets once it is on screen. Held through the resizes of the first layout,
    // until the event loop first runs or something else changes the view.
    void holdOneToOne();

    // Drags and wheel streams redraw at most once per frame, with the latest view.
    static constexpr int kFrameMs = 16;
    bool redrawPending() const;
    // Runs a pending redraw now.
    void flushRedraw();
    // Complete redraws done so far.
    long redrawCount() const { return redrawCount_; }
    // Threads that work out the samples of a family's members at once (1: each member
    // is sampled as it is drawn). The default is drawingThreads().
    void setSamplingThreads(int threads) { samplingThreads_ = std::max(1, threads); }

    // Window events; sizes in twips.
    // New outer height that makes the inner area square.
    static double Form_Load(double outerHeight, double innerWidth, double innerHeight);
    void Form_Resize(double innerWidth, double innerHeight, double vScrollWidth, double hScrollHeight);
    void HScroll1_Change(int value);
    void VScroll1_Change(int value);

    // The window's outer place as the window layout sets it (twips); the view follows.
    void move(double left, double top, double width, double height);
    void show();
    void hide();
    // The window layout wrote state directly; the view follows.
    void statePlaced() { emit placed(); }
    // The user moved, resized, showed or hid the window (outer geometry, twips).
    void Form_Move(double left, double top);
    void Form_Size(double width, double height);
    void Form_Visible(bool visible);

    // "Präsentationsmodus": names and labels 1,5 times, lines twice as large; only the
    // drawing objects change, never the settings.
    bool presentation() const { return presentation_; }
    void setPresentation(bool on);
    // Esc in the graph window while presenting asks to end it (presentationLeft).
    void leavePresentation();

    // The setting "Anzahl der x-Werte konstant lassen".
    bool keepNodeCount() const;

    // One complete drawing onto another canvas (vector or raster export); the screen
    // is drawn again afterwards.
    void drawOnto(Canvas &target);
    // The same onto a surface of another size (twips; the view's ranges stay), with
    // the mapping, grid, labels and samples of that size. Without redrawScreen the
    // screen's image is left as it is (the frames of an animation, drawn one after the
    // other; the caller redraws once at the end).
    void drawOnto(Canvas &target, double widthTwips, double heightTwips, bool redrawScreen = true);

signals:
    // Picture1's image was drawn anew.
    void imageChanged();
    // Control geometry changed; the surface is picWidth x picHeight twips now and
    // the view must give it a canvas of that size before the redraw.
    void surfaceResized();
    // The status line or other control state changed.
    void changed();
    // The window's outer geometry or visibility was set by the program.
    void placed();
    // Esc ended the presentation mode.
    void presentationLeft();

private:
    // After a change of the view: at once, or at the next frame inside a stream.
    void viewChanged();
    void requestRedraw();
    // Called at the start of every redraw.
    void redrawStarted();
    // The current view has finite, ordered bounds and a usable mapping.
    bool viewFinite() const;
    // viewFinite and no grid index so large that its hundredths are lost.
    bool viewPrecise() const;
    struct View {
        double xMin, xMax, yMin, yMax;
    };
    View currentView() const;
    void setView(const View &v);
    // Moves the view by n percent of its range, horizontally or vertically.
    void shiftView(int n, bool horizontal);
    // Rescales; a view that is no longer finite is given up for the one before.
    bool keepIfFinite(const View &before);
    void viewUpdated(bool x, bool y);
    void readout(double X, double Y, double xw, double yw);
    void applyHeldScale();
    void drawPass();
    // Which part of the plot a pass draws: everything, or while a parameter changes,
    // what does not use it (into the cached picture) or what does (on top).
    enum class Layer { All, Unchanged, Changing };
    void drawContent(Layer layer);
    using SlotSet = std::bitset<kSlotCount>;
    // Row i draws differently when a value of these slots changes.
    bool rowUsesParams(int i, const SlotSet &set) const;
    // A hash of what the drawing depends on besides the view and parameter values.
    std::size_t contentPrint() const;
    // The slots whose values changed since the last pass, none when anything else changed.
    SlotSet changedParams();
    int drawRow(int i);
    void drawRowAgain(int i, int kind);
    // The pen of family member j (0 the current value) of shadeCount_ + 1 members.
    void shadeMember(int j);
    // A family member's values at the samples of its row and, with smoothing, at the
    // middles the chord test needs (NaN for the others).
    struct MemberSamples {
        std::vector<double> ty, mid;
        std::vector<double> world; // the values in world units, for a row whose samples are kept
    };
    // Where the middles lie and when they are needed (see drawf).
    struct MiddlePlaces {
        double bendLimit = 0; // twips
        double xMin = 0;
        double step = 0;
    };
    MiddlePlaces midPlaces() const;
    // Which middles of one block of samples (node positions ks, values ty) the chord
    // test needs: their indexes and places go to at and places, the others' middles
    // are NaN; before1 and before2 carry the block's last two values to the next.
    // Returns how many are needed.
    static int middlesWanted(const double *ty, const double *ks, int n, double &before1, double &before2,
                             const MiddlePlaces &where, int *at, double *places, double *mid);
    // The samples of the members 1 .. familyCount of the plain function row i, worked
    // out on several threads at once; empty where they cannot be.
    std::vector<MemberSamples> sampleMembers(int i, int familyParam, double base);
    int shadeCount_ = 0;
    bool presentation_ = false;
    void plainRange(int i);
    void curveRange(int i);
    void selectObject(int index);
    void measureCells();
    void setWert(int slot, double value);
    // The pen of the row being drawn (its colour and point style).
    Stroke rowStroke() const;
    // "Glatte Kurven": graphs and curves drawn as lines are refined between samples.
    bool refining() const;
    // The x grid starts at gridStartX, or at 0 in multiples of pi (piAxis_).
    double xGridStart() const;
    void drawGridX(double step);
    void drawGridY(double step);
    void drawAxes(double ox, double oy, bool xVisible, bool yVisible);
    void drawXLabels(double oy, bool xVisible);
    void drawYLabels(double ox, bool yVisible);
    bool checked(const char *item) const;
    void evalError();
    // hc: the stop rule as the walk meets it; trapezoid: the walk's rule.
    bool leapToNodeRange(Evaluator::Handle hf, Evaluator::Handle hc, double x0, int dir, double steps, bool trapezoid,
                         double &F);
    // "Genauere Integralfunktionen (Trapezregel)": integral functions step with the
    // trapezoid rule instead of the rectangle rule.
    bool trapezoidRule() const;
    // "Glatte Kurven": between node position a, where the graph h has the value tyA
    // (twips), and b, where it has none, the last place with a value by bisection:
    // its node position s and value ty. False when the refinement budget is spent or
    // the edge lies at a itself.
    bool domainEdge(Evaluator::Handle h, double a, double tyA, double b, double &s, double &ty);
    void queueMessage(const QString &text);
    void showQueuedMessage();
    QString messageKey() const;
    void setX(double x);

    PlotModel &model_;
    Evaluator &ev_;
    Host &host_;
    const MenuTree &menu_;
    GraphPeers &peers_;
    Canvas *surface_ = nullptr;
    Canvas *drawDC_ = nullptr;
    bool backImage_ = false;
    // The snapshot holds what does not use these slots too; none: the background only.
    std::bitset<kSlotCount> cacheParams_;
    std::size_t lastPrint_ = 0;
    std::array<double, kSlotCount> lastValues_{};
    std::array<bool, kRowCount> onTop_{};
    bool linesOnTop_ = false;
    bool pointsOnTop_ = false;
    std::array<DrawObject, 19> objects_{};
    std::int64_t nextHandle_ = 1;
    int selectedPen_ = -1;

    // The row being drawn.
    double curStep = 0;
    int curPointStyle = 0;
    std::uint32_t curColour = 0;
    int refineBudget_ = 0; // extra places refinement may still take in this redraw
    DrawnRows drawn_;
    // The member being drawn: its values at the samples, worked out beforehand.
    const MemberSamples *presampled_ = nullptr;
    int samplingThreads_ = 1;
    std::vector<DrawnSamples::Member> spareSamples_;
    // "x-Achse in Vielfachen von π": the background's x grid and labels in this step.
    bool piAxis_ = false;
    PiStep piStep_;
    bool fewerSamples_ = false; // this redraw drew families with fewer samples
    QString noPoints_;          // the equation rows this redraw found no point of

    bool inRedraw_ = false;
    bool redrawAgain_ = false;
    QString queuedMessage_;
    QString shownMessageKey_;
    bool messagePosted_ = false;

    // Interaction state.
    double dragX0_ = 0, dragY0_ = 0;
    View dragView_{};
    double frameX0_ = 0, frameY0_ = 0, frameX1_ = 0, frameY1_ = 0;
    int wheelSum_ = 0;
    bool deferRedraw_ = false;
    QTimer *frameTimer_ = nullptr; // made on first use
    QElapsedTimer sinceRedraw_;
    long redrawCount_ = 0;
    bool holdOneToOne_ = false;
    bool heldViewSet_ = false;
    View heldView_{};
};

} // namespace lorimund
