// Redraw of a heavy plot on a 1000 x 800 pixel surface: eleven plain rows with 999
// sample intervals (two of them family functions drawn 11 times, two integral
// functions) and one parametric curve, which fills the 13 rows.
//   FullRedraw        background drawn anew (after a change of the view)
//   ParameterRedraw   background from the snapshot (slider, timer, mouse coupling)
// each on the QPainter canvas, on the recording canvas of the tests, and on a canvas
// that discards everything (evaluation and the sampling loops alone).
//   ParameterRedraw2of12  the parameter c, used by 2 of the 12 rows, changes: the
//                     other rows come from the cached picture
//   Ratios            the same redraws side by side in one loop, painted by one
//                     thread; its counters are the
//                     ratios: parameter / full redraw, the share of a parameter
//                     redraw that evaluation and sampling take (discarding canvas /
//                     QPainter, recording canvas / QPainter), a full redraw with
//                     "Glatte Kurven" against one without (smooth/plain), and the
//                     redraw for c against a full redraw (param2of12/full)
//   drag              100 mouse moves of a drag: redrawn per event or once per frame
//   AnimationTick     the same scene typed into the term editor of a started
//                     application, three parameters animated: one tick of the
//                     animation timer (stepping, sliders, value boxes, one redraw)
//                     against the parameter redraw alone and against a frame
//   Analysis          the answers of "Untersuchen" (zeros, extrema and turning points
//                     of every function row, the families' members included) worked
//                     out once per parameter change after the drawing, from its
//                     samples, against a full redraw (analysis/full); keeping/not is
//                     the drawing that keeps those samples against the same drawing
//                     without, analysis_total/full both costs together
//   AnimationExport   "Animation exportieren…" of the scene at 800 x 600: 50 frames of a
//                     drawn offscreen and encoded as a GIF and as an MP4 video; its
//                     counters are the frames per second, their ratio to real time at
//                     25 frames per second (above 1: faster), the drawing's share of
//                     the time and the file's size
//   Scenes            side by side with another plotter: the 12 rows
//                     fN(x) = sin((N+1)x) + 0,1 N cos(3x) x (N = 0..11) on -8..8 in both
//                     axes at 1020 x 815, and the same rows as families k(...) with
//                     k = -2 .. 2 in steps of 0,5 (9 members each, 108 graphs)
//   Threads           a full redraw of the heavy scene, the 12 rows and the 108 family
//                     members painted by 1, 2, 4 and 8 threads
//   Parallel          the same redraws painted by one thread and by the default number,
//                     side by side in one loop; counters parallel/serial per scene and
//                     smooth/plain of the parallel redraw of the heavy scene
//   integralAlone     one integral function: lower limit in the view, far from it
//                     (alone, as a family, with an oscillating integrand), and on a
//                     view 1e-13 wide
#include "core/analysis/ergebnisse.h"
#include "core/model/interpreter.h"
#include "core/params/animation.h"
#include "core/params/para.h"
#include "core/model/param_entry_text.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/termform.h"
#include "graph/graph_fixture.h"
#include "render/animation_export.h"
#include "render/painter_canvas.h"
#include "support/scripted_host.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>

using namespace lorimund;
using lorimund::testing::GraphFixture;

namespace {

class NullCanvas : public Canvas {
public:
    int pixelWidth() const override { return 1000; }
    int pixelHeight() const override { return 800; }
    void clear(std::uint32_t) override {}
    void setPen(const PenParams &) override {}
    void setFont(const FontParams &) override {}
    void setTextColour(std::uint32_t) override {}
    void moveTo(int x, int y) override { sink_ += x + y; }
    void lineTo(int x, int y) override { sink_ += x - y; }
    void moveToF(double x, double y) override { sink_ += long(x + y); }
    void lineToF(double x, double y) override { sink_ += long(x - y); }
    void polygon(const std::vector<CanvasPoint> &, std::uint32_t, FillStyle = FillStyle::Solid) override {}
    void fillEllipse(int, int, int, int, std::uint32_t) override {}
    void frameEllipse(int, int, int, int, std::uint32_t, int) override {}
    void textOut(int, int, const QString &) override {}
    TextSize textExtent(const QString &text) override { return {int(text.size()) * 7, 14}; }
    void takeSnapshot() override { snapshot_ = true; }
    bool restoreSnapshot() override { return snapshot_; }
    void discardSnapshot() override { snapshot_ = false; }
    long sink_ = 0;

private:
    bool snapshot_ = false;
};

enum class Surface { Painter, Recording, Null };

struct Scene {
    GraphFixture f;
    Evaluator::Handle a = 0;
    double value = 1;

    explicit Scene(Surface surface, bool smooth = true)
        : f(1000, 800,
            surface == Surface::Painter ? std::unique_ptr<Canvas>(std::make_unique<ImageCanvas>(1000, 800))
            : surface == Surface::Null  ? std::unique_ptr<Canvas>(std::make_unique<NullCanvas>())
                                        : nullptr)
    {
        PlotModel &m = f.model;
        f.setChecked("mn_smooth", smooth);
        m.derived.params[26].paramHandle = a = f.ev.evDefineVariable("a");
        m.derived.params[27].paramHandle = f.ev.evDefineVariable("b");
        m.derived.params[28].paramHandle = c = f.ev.evDefineVariable("c");
        m.derived.params[26].paramName = QStringLiteral("a");
        m.derived.params[27].paramName = QStringLiteral("b");
        m.derived.params[28].paramName = QStringLiteral("c");
        f.ev.evSetVariable(a, 1);
        f.ev.evSetVariable(c, 3);
        m.doc.params[28].paramValue = 3;
        m.doc.familyParam = 26;
        // c = 3 gives the shapes the scene always had.
        const char *plain[] = {"sin(_x)*c",      "_x^3/50-_x+c-3", "sqrt(abs(_x))*2",     "exp(-_x^2/8)*5",
                               "cos(2*_x)+_x/3", "1/(1+_x^2)*4",   "(_x^3-2*_x)/(_x^2+1)"};
        int row = 0;
        for (const char *t : plain)
            f.function(row++, QString::fromLatin1(t));
        for (const char *t : {"a*_x^2/10+b", "a*sin(_x)+b"}) {
            f.function(row, QString::fromLatin1(t));
            m.derived.fn[std::size_t(row)].usesFamilyParam = true;
            m.doc.fn[std::size_t(row)].def.familyAllowed = true;
            ++row;
        }
        for (const char *t : {"(cos(_x))", "(_x/4)"}) {
            f.function(row, QStringLiteral("integral") + QString::fromLatin1(t));
            m.derived.fn[std::size_t(row)].intTerm = QString::fromLatin1(t);
            ++row;
        }
        f.curve(row, QStringLiteral("5*cos(3*_x)"), QStringLiteral("4*sin(2*_x)"));
        m.doc.tMin = 0;
        m.doc.tMax = 2 * M_PI;
        for (auto &r : m.doc.fn)
            r.sampling.nodeCount = 999;
        f.graph->rescale();
        f.graph->refresh();
    }
    void nextParameter()
    {
        value = value > 3 ? 1 : value + 0.01;
        f.ev.evSetVariable(a, value);
    }
    // The parameter c through its slot, as a parameter window sets it.
    void nextC()
    {
        double &v = f.model.doc.params[28].paramValue;
        v = v > 3.5 ? 3 : v + 0.01;
        f.ev.evSetVariable(c, v);
    }
    Evaluator::Handle c = 0;
};

double seconds(const std::function<void()> &work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The 12 rows of the comparison, plain or as families over k.
struct SideBySide {
    GraphFixture f;
    Evaluator::Handle k = 0;
    double value = 0;

    SideBySide(bool families, bool smooth = true)
        : f(1020, 815, std::unique_ptr<Canvas>(std::make_unique<ImageCanvas>(1020, 815)))
    {
        PlotModel &m = f.model;
        f.setChecked("mn_smooth", smooth);
        m.derived.params[26].paramHandle = k = f.ev.evDefineVariable("k");
        m.derived.params[26].paramName = QStringLiteral("k");
        m.doc.params[26].paramValue = -2;
        f.ev.evSetVariable(k, -2);
        if (families) {
            m.doc.familyParam = 26;
            m.doc.settings.familyCount = 8;
            m.doc.settings.familyStep = 0.5;
        }
        for (int n = 0; n < 12; ++n) {
            const QString row = QStringLiteral("sin(%1*_x)+0.1*%2*cos(3*_x)*_x").arg(n + 1).arg(n);
            f.function(n, families ? QStringLiteral("k*(%1)").arg(row) : row);
            if (families) {
                m.derived.fn[std::size_t(n)].usesFamilyParam = true;
                m.doc.fn[std::size_t(n)].def.familyAllowed = true;
            }
        }
        f.view(-8, 8, -8, 8);
        f.graph->refresh();
    }
    ImageCanvas &canvas() { return static_cast<ImageCanvas &>(*f.canvas); }
    // A full redraw after a change: the plain rows move their view a little, the
    // families their first member.
    void change()
    {
        value = value > 0.5 ? 0 : value + 0.001;
        PlotModel &m = f.model;
        if (m.doc.familyParam >= 0) {
            m.doc.params[26].paramValue = -2 + value;
            f.ev.evSetVariable(k, -2 + value);
        } else {
            f.ev.evSetVariable(k, value);
        }
        f.graph->refresh();
    }
};

enum class SceneKind { Heavy, Rows12, Families108 };

// Redraws one scene: a full redraw after a parameter change.
struct AnyScene {
    std::unique_ptr<Scene> heavy;
    std::unique_ptr<SideBySide> side;
    explicit AnyScene(SceneKind kind, bool smooth = true)
    {
        if (kind == SceneKind::Heavy)
            heavy = std::make_unique<Scene>(Surface::Painter, smooth);
        else
            side = std::make_unique<SideBySide>(kind == SceneKind::Families108, smooth);
    }
    ImageCanvas &canvas()
    {
        return heavy ? static_cast<ImageCanvas &>(*heavy->f.canvas) : side->canvas();
    }
    graphform &graph() { return heavy ? *heavy->f.graph : *side->f.graph; }
    // Painting and the family members' samples on this many threads.
    void setThreads(int threads)
    {
        canvas().setThreads(threads);
        graph().setSamplingThreads(threads);
    }
    void fullRedraw()
    {
        if (heavy) {
            heavy->nextParameter();
            heavy->f.graph->refresh();
        } else {
            side->change();
        }
    }
};

void Threads(benchmark::State &state, SceneKind kind)
{
    AnyScene scene(kind);
    scene.setThreads(int(state.range(0)));
    for (auto _ : state)
        scene.fullRedraw();
}

void Parallel(benchmark::State &state)
{
    AnyScene heavySerial(SceneKind::Heavy), heavy(SceneKind::Heavy), heavyPlain(SceneKind::Heavy, false);
    AnyScene rowsSerial(SceneKind::Rows12), rows(SceneKind::Rows12);
    AnyScene familySerial(SceneKind::Families108), family(SceneKind::Families108);
    for (AnyScene *s : {&heavySerial, &rowsSerial, &familySerial})
        s->setThreads(1);
    double tHeavySerial = 0, tHeavy = 0, tHeavyPlain = 0, tRowsSerial = 0, tRows = 0, tFamilySerial = 0,
           tFamily = 0;
    for (auto _ : state) {
        tHeavySerial += seconds([&] { heavySerial.fullRedraw(); });
        tHeavy += seconds([&] { heavy.fullRedraw(); });
        tHeavyPlain += seconds([&] { heavyPlain.fullRedraw(); });
        tRowsSerial += seconds([&] { rowsSerial.fullRedraw(); });
        tRows += seconds([&] { rows.fullRedraw(); });
        tFamilySerial += seconds([&] { familySerial.fullRedraw(); });
        tFamily += seconds([&] { family.fullRedraw(); });
    }
    const double n = double(state.iterations());
    state.counters["threads"] = heavy.canvas().threads();
    state.counters["heavy_ms"] = 1e3 * tHeavy / n;
    state.counters["heavy_serial_ms"] = 1e3 * tHeavySerial / n;
    state.counters["heavy parallel/serial"] = tHeavy / tHeavySerial;
    state.counters["heavy smooth/plain"] = tHeavy / tHeavyPlain;
    state.counters["rows12_ms"] = 1e3 * tRows / n;
    state.counters["rows12 parallel/serial"] = tRows / tRowsSerial;
    state.counters["family108_ms"] = 1e3 * tFamily / n;
    state.counters["family108_serial_ms"] = 1e3 * tFamilySerial / n;
    state.counters["family108 parallel/serial"] = tFamily / tFamilySerial;
}

void redraw2of12(benchmark::State &state)
{
    Scene scene(Surface::Painter);
    for (auto _ : state) {
        scene.nextC();
        scene.f.graph->redraw();
    }
}

void redraw(benchmark::State &state, Surface surface, bool full)
{
    Scene scene(surface);
    auto *recording = dynamic_cast<lorimund::testing::RecordingCanvas *>(scene.f.canvas);
    for (auto _ : state) {
        if (recording)
            recording->reset();
        scene.nextParameter();
        if (full)
            scene.f.graph->refresh();
        else
            scene.f.graph->redraw();
    }
}

void Ratios(benchmark::State &state)
{
    Scene painter(Surface::Painter), recording(Surface::Recording), null(Surface::Null);
    Scene plain(Surface::Painter, false), cached(Surface::Painter);
    // One painting thread: the shares of evaluation and painting as a single core sees them.
    for (Scene *s : {&painter, &plain, &cached}) {
        static_cast<ImageCanvas &>(*s->f.canvas).setThreads(1);
        s->f.graph->setSamplingThreads(1);
    }
    auto &rec = static_cast<lorimund::testing::RecordingCanvas &>(*recording.f.canvas);
    double full = 0, param = 0, paramRec = 0, paramNull = 0, fullPlain = 0, param2of12 = 0;
    for (auto _ : state) {
        painter.nextParameter();
        full += seconds([&] { painter.f.graph->refresh(); });
        plain.nextParameter();
        fullPlain += seconds([&] { plain.f.graph->refresh(); });
        cached.nextC();
        param2of12 += seconds([&] { cached.f.graph->redraw(); });
        painter.nextParameter();
        param += seconds([&] { painter.f.graph->redraw(); });
        rec.reset();
        recording.nextParameter();
        paramRec += seconds([&] { recording.f.graph->redraw(); });
        null.nextParameter();
        paramNull += seconds([&] { null.f.graph->redraw(); });
    }
    const double n = double(state.iterations());
    state.counters["full_ms"] = 1e3 * full / n;
    state.counters["param_ms"] = 1e3 * param / n;
    state.counters["param/full"] = param / full;
    state.counters["eval_share"] = paramNull / param;
    state.counters["recording/painter"] = paramRec / param;
    state.counters["full_plain_ms"] = 1e3 * fullPlain / n;
    state.counters["smooth/plain"] = full / fullPlain;
    state.counters["param2of12_ms"] = 1e3 * param2of12 / n;
    state.counters["param2of12/full"] = param2of12 / full;
}

void Analysis(benchmark::State &state)
{
    Scene painter(Surface::Painter), asked(Surface::Painter);
    Ergebnisse results(asked.f.model, asked.f.ev, asked.f.host);
    int questions = 0;
    for (int row = 0; row < kRowCount; ++row)
        for (Ergebnisse::Question q :
             {Ergebnisse::Question::Zeros, Ergebnisse::Question::Extrema, Ergebnisse::Question::Turning})
            questions += results.ask({q, row, -1, 0, 0, {}, {}}) ? 1 : 0;
    // As in the program: the answers are worked out after the graphs are drawn, from the
    // samples the drawing kept of the rows asked about. Every other parameter change the
    // same scene is drawn without keeping them (and the answers sampled anew, not
    // counted), for what keeping them adds to the drawing.
    bool keep = true;
    asked.f.peers.on.keepSamples = [&](int row) { return keep && results.wantsSamples(row); };
    double full = 0, keeping = 0, notKeeping = 0, analysis = 0;
    std::size_t marks = 0, counted = 0;
    for (auto _ : state) {
        keep = !keep;
        painter.nextParameter();
        const double reference = seconds([&] { painter.f.graph->refresh(); });
        asked.nextParameter();
        // As a parameter window sets it: the family's members start from its value.
        asked.f.model.doc.params[26].paramValue = asked.value;
        if (!keep) {
            notKeeping += seconds([&] { asked.f.graph->refresh(); });
            results.update();
            continue;
        }
        full += reference;
        keeping += seconds([&] { asked.f.graph->refresh(); });
        analysis += seconds([&] { results.update(&asked.f.graph->drawnSamples()); });
        marks += results.marks().size();
        ++counted;
    }
    const double n = double(std::max<std::size_t>(counted, 1));
    state.counters["questions"] = questions;
    state.counters["marks"] = double(marks) / n;
    state.counters["full_ms"] = 1e3 * full / n;
    state.counters["analysis_ms"] = 1e3 * analysis / n;
    state.counters["analysis/full"] = analysis / full;
    // The drawing that keeps the samples against the same drawing that does not, and the
    // whole cost of the answers: their working out and what keeping the samples adds.
    state.counters["keeping/not"] = keeping / notKeeping;
    state.counters["analysis_total/full"] = (analysis + keeping - notKeeping) / full;
}

// One integral function on the discarding canvas (499 sample intervals), parameter
// redraw; with a family over a, 11 graphs.
void integralAlone(benchmark::State &state, const char *integrand, double lowerLimit, double x0, double x1, bool family)
{
    GraphFixture f(1000, 800, std::make_unique<NullCanvas>());
    PlotModel &m = f.model;
    m.derived.params[26].paramHandle = f.ev.evDefineVariable("a");
    f.ev.evSetVariable(m.derived.params[26].paramHandle, 1);
    m.doc.params[26].paramValue = 1;
    f.function(0, QStringLiteral("integral") + QLatin1String(integrand));
    m.derived.fn[0].intTerm = QLatin1String(integrand);
    m.doc.params[0].paramValue = lowerLimit;
    if (family) {
        m.doc.familyParam = 26;
        m.doc.settings.familyCount = 10;
        m.doc.settings.familyStep = 0.1;
        m.derived.fn[0].usesFamilyParam = true;
        m.doc.fn[0].def.familyAllowed = true;
    }
    f.view(x0, x1, -10, 10);
    f.graph->refresh();
    for (auto _ : state)
        f.graph->redraw();
}

// 100 mouse moves of a drag over the heavy scene on the QPainter canvas, arriving at a
// mouse's rate of one every 4 ms (250 Hz). "PerEvent" redraws after every move, as a
// handler that draws before it returns would; "Coalesced" lets the moves set the view
// and the event loop draw once per frame. total_ms is the time until the last position
// is on screen, redraws the complete redraws done, lag_ms how far behind the mouse the
// screen was at the end.
void drag(benchmark::State &state, bool coalesced)
{
    Scene scene(Surface::Painter);
    graphform &g = *scene.f.graph;
    scene.f.model.session.mouseMode = 4;
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(4000);
    double total = 0, redraws = 0;
    for (auto _ : state) {
        g.Picture1_MouseDown(1, 0, 6000, 6000);
        const long before = g.redrawCount();
        const auto t0 = Clock::now();
        for (int k = 1; k <= 100; ++k) {
            // The move arrives at its time, or at once when the program is behind.
            while (Clock::now() < t0 + k * period)
                if (coalesced)
                    QCoreApplication::processEvents();
            g.Picture1_MouseMove(1, 0, 6000 + 10.0 * k, 6000 - 5.0 * k);
            if (!coalesced)
                g.flushRedraw();
        }
        g.Picture1_MouseUp(1, 0, 7000, 5500);
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        redraws += double(g.redrawCount() - before);
    }
    const double n = double(state.iterations());
    state.counters["total_ms"] = 1e3 * total / n;
    state.counters["redraws"] = redraws / n;
    state.counters["lag_ms"] = 1e3 * total / n - 100 * 4;
}

// The heavy scene as a user types it: eleven plain rows (two family functions over a,
// two integral functions) and a curve, 999 sample intervals each, on a 1000 x 800
// QPainter surface; a, b and c animated with small steps in loop mode.
void AnimationTick(benchmark::State &state)
{
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    App app(host, folder.path());
    app.startup();
    ImageCanvas canvas(1000, 800);
    app.graph().setSurface(&canvas);
    app.graph().Form_Resize(1000 * 15 + 50 + 255, 800 * 15 + 450 + 255, 255, 255);
    app.mainWindow().menu.setChecked(QStringLiteral("mn_autoint"), true);
    const QStringList rows = {QStringLiteral("f(x)=sin(x)*3"),          QStringLiteral("g(x)=x^3/50-x"),
                              QStringLiteral("h(x)=sqrt(abs(x))*2"),    QStringLiteral("k(x)=exp(-x^2/8)*5"),
                              QStringLiteral("l(x)=cos(2*x)+x/3"),      QStringLiteral("m(x)=1/(1+x^2)*4"),
                              QStringLiteral("n(x)=(x^3-2*x)/(x^2+1)"), QStringLiteral("p(x)=a*x^2/10+b"),
                              QStringLiteral("q(x)=a*sin(x)+c"),        QStringLiteral("r(x)=integral(cos(x))"),
                              QStringLiteral("s(x)=integral(x/4)"),     QStringLiteral("x1(t)=5*cos(3*t)"),
                              QStringLiteral("y1(t)=4*sin(2*t)")};
    for (int i = 0; i < kRowCount; ++i)
        app.termEditor().fnam[i] = rows[i];
    PlotModel &m = app.model();
    m.doc.rowCount = kRowCount;
    m.doc.lastRow = kRowCount - 1;
    if (!app.interpretAll()) {
        state.SkipWithError("the rows were not interpreted");
        return;
    }
    for (int row = 0; row < kRowCount; ++row)
        if (m.derived.params[kFirstNodeSlot + row].inUse())
            app.paraWindow(kFirstNodeSlot + row).setpar(1000);
    m.doc.familyParam = std::int16_t(m.findParam(QStringLiteral("a")));
    for (int row : {7, 8})
        m.doc.fn[std::size_t(row)].def.familyAllowed = true;
    app.interpreter().markFamilyRows();
    int running = 0;
    for (const char *name : {"a", "b", "c"}) {
        const int slot = m.findParam(QString::fromLatin1(name));
        if (slot < 0)
            continue;
        app.paraWindow(slot).setparb(-3, 3);
        m.doc.params[slot].paramTimerStep = 0.01;
        m.doc.params[slot].paramTimerMode = kTimerLoop;
        ++running;
    }
    app.animation().mn_timergo_Click();
    if (running != 3 || m.session.runningTimers.count() != 3) {
        state.SkipWithError("three parameters must run");
        return;
    }
    app.graph().refresh();
    double tick = 0, redraw = 0;
    for (auto _ : state) {
        tick += seconds([&] { app.animation().Timer1_Timer(); });
        redraw += seconds([&] { app.graph().redraw(); });
    }
    app.animation().stopAll();
    const double n = double(state.iterations());
    constexpr double frame = 1.0 / 60;
    state.counters["tick_ms"] = 1e3 * tick / n;
    state.counters["redraw_ms"] = 1e3 * redraw / n;
    state.counters["tick/redraw"] = tick / redraw;
    state.counters["tick/frame"] = tick / n / frame;
}

void AnimationExport(benchmark::State &state, AnimationRequest::Format format)
{
    Scene scene(Surface::Painter);
    QTemporaryDir dir;
    AnimationRequest r;
    r.slot = 26;
    r.from = 1;
    r.to = 3;
    r.frames = 50;
    r.width = 800;
    r.height = 600;
    r.format = format;
    const QString path = dir.filePath(QStringLiteral("film.") + animationExtension(format));
    double total = 0, drawing = 0;
    for (auto _ : state) {
        QString problem;
        total += seconds([&] { problem = exportAnimation(*scene.f.graph, scene.f.model, scene.f.ev, r, path); });
        if (!problem.isEmpty()) {
            state.SkipWithError(problem.toUtf8().constData());
            return;
        }
        AnimationRecorder recorder(*scene.f.graph, scene.f.model, scene.f.ev);
        recorder.begin(r, dir.filePath(QStringLiteral("unused.gif")));
        drawing += seconds([&] {
            for (int i = 0; i < r.frames; ++i)
                benchmark::DoNotOptimize(recorder.drawFrame(r.from + (r.to - r.from) * i / (r.frames - 1)));
        });
    }
    const double frames = double(r.frames) * double(state.iterations());
    state.counters["fps"] = frames / total;
    state.counters["fps/25"] = frames / total / 25;
    state.counters["draw_share"] = drawing / total;
    state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024;
}

} // namespace

BENCHMARK_CAPTURE(AnimationExport, Gif, AnimationRequest::Format::Gif)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(AnimationExport, Video, AnimationRequest::Format::Video)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AnimationTick)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw, FullRedraw_QPainter, Surface::Painter, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw, ParameterRedraw_QPainter, Surface::Painter, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw, FullRedraw_Recording, Surface::Recording, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw, ParameterRedraw_Recording, Surface::Recording, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw, ParameterRedraw_Null, Surface::Null, false)->Unit(benchmark::kMillisecond);
BENCHMARK(redraw2of12)->Name("redraw/ParameterRedraw2of12_QPainter")->Unit(benchmark::kMillisecond);
BENCHMARK(Ratios)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Threads, Heavy, SceneKind::Heavy)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Threads, Rows12, SceneKind::Rows12)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Threads, Families108, SceneKind::Families108)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Parallel)->Unit(benchmark::kMillisecond);
BENCHMARK(Analysis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drag, PerEvent, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(drag, Coalesced, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(integralAlone, NearLimit, "(cos(_x))", 0.0, -10.0, 10.0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(integralAlone, FarLimit, "(1/(1+_x^2))", -1e6, -10.0, 10.0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(integralAlone, FarLimitFamily, "(a/(1+_x^2))", -1e6, -10.0, 10.0, true)
    ->Unit(benchmark::kMillisecond);
// Too many periods over the stretch: gives up, draws nothing.
BENCHMARK_CAPTURE(integralAlone, FarLimitOscillating, "(cos(_x))", -1e6, -10.0, 10.0, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(integralAlone, DeepZoom, "(1)", 0.0, 1.0, 1.0 + 1e-13, false)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
