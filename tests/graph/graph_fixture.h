#pragma once

#include "core/base/menu.h"
#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "evaluator/evaluator.h"
#include "support/recording_canvas.h"
#include "support/scripted_host.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lorimund::testing {

// The graph window's peers without the other windows: rows have no display intervals,
// curves take the default t-range, a value goes straight to the model and the
// evaluator, there are no lines and points, and the other calls do nothing. A test sets a member of `on` to watch
// or replace one of them.
struct GraphStandIns : GraphPeers {
    struct {
        std::function<void(int row)> checkdef, checkdef2;
        std::function<void()> interprete, drawpoints, updatex, updatey, updatet, relayout;
        std::function<void(int slot, double value)> wert, setpar;
        std::function<void(bool general, bool rowMenu, bool functionMenu)> popchange;
        std::function<void(int mode)> einszueins;
        std::function<void()> showIntervals, zoomOptions, frameZoomDone;
        std::function<void(double x, double y, int mode)> parkop;
        std::function<bool(int dx, int dy)> nudgePointLabel;
        std::function<bool(int slot)> linesUse, pointsUse;
        std::function<bool(int row)> keepSamples;
    } on;
    PlotModel &model;
    Evaluator &ev;
    const graphform *graph = nullptr;

    GraphStandIns(PlotModel &m, Evaluator &e) : model(m), ev(e) {}

    void checkdef(int row) override
    {
        if (on.checkdef)
            return on.checkdef(row);
        model.cache.fn[std::size_t(row)].nodeFrom = 0;
        model.cache.fn[std::size_t(row)].nodeTo = model.session.curNodeCount;
        model.cache.fn[std::size_t(row)].nodeFromX = model.doc.xMin;
        model.cache.fn[std::size_t(row)].nodeToX = model.doc.xMax;
        model.cache.nodePixels = graph->picWidth / model.session.curNodeCount / model.session.twipsPerPixelX;
    }
    void checkdef2(int row) override
    {
        if (on.checkdef2)
            return on.checkdef2(row);
        RowSampling &s = model.doc.fn[std::size_t(row)].sampling;
        s.tFrom = model.doc.tMin;
        s.tTo = model.doc.tMax;
        model.cache.fn[std::size_t(row)].nodeStep = (s.tTo - s.tFrom) / std::max<int>(1, s.nodeCount);
    }
    void wert(int slot, double value) override
    {
        if (on.wert)
            return on.wert(slot, value);
        model.doc.params[std::size_t(slot)].paramValue = value;
        if (model.derived.params[std::size_t(slot)].inUse())
            ev.evSetVariable(model.derived.params[std::size_t(slot)].paramHandle, value);
    }
    void setpar(int slot, double value) override
    {
        if (on.setpar)
            on.setpar(slot, value);
    }
    void interprete() override { call(on.interprete); }
    // Unset, the lines and points use every parameter.
    bool linesUse(int slot) override { return !on.linesUse || on.linesUse(slot); }
    bool pointsUse(int slot) override { return !on.pointsUse || on.pointsUse(slot); }
    void drawpoints() override { call(on.drawpoints); }
    void drawMarks() override {}
    void drawAreas() override {}
    double snapTrace(int, double x, double) override { return x; }
    std::vector<CanvasPoint> markedPoints() override { return {}; }
    // Unset, no samples are kept.
    bool keepSamples(int row) override { return on.keepSamples && on.keepSamples(row); }
    void updatex() override { call(on.updatex); }
    void updatey() override { call(on.updatey); }
    void updatet() override { call(on.updatet); }
    void relayout() override { call(on.relayout); }
    void popchange(bool general, bool rowMenu, bool functionMenu) override
    {
        if (on.popchange)
            on.popchange(general, rowMenu, functionMenu);
    }
    void einszueins(int mode) override
    {
        if (on.einszueins)
            on.einszueins(mode);
    }
    void showIntervals() override { call(on.showIntervals); }
    void zoomOptions() override { call(on.zoomOptions); }
    void frameZoomDone() override { call(on.frameZoomDone); }
    void parkop(double x, double y, int mode) override
    {
        if (on.parkop)
            on.parkop(x, y, mode);
    }
    bool nudgePointLabel(int dx, int dy) override { return on.nudgePointLabel && on.nudgePointLabel(dx, dy); }

private:
    static void call(const std::function<void()> &f)
    {
        if (f)
            f();
    }
};

// A graph window on a surface of width x height pixels with the default settings,
// the program's own evaluator variables and the display toggles of a fresh start.
struct GraphFixture {
    ScriptedHost host;
    PlotModel model;
    Evaluator ev;
    MenuTree menu;
    GraphStandIns peers{model, ev};
    std::unique_ptr<graphform> graph;
    std::unique_ptr<Canvas> owned;
    Canvas *canvas = nullptr;

    explicit GraphFixture(int width = 400, int height = 400, std::unique_ptr<Canvas> surface = nullptr)
    {
        for (const char *name : {"mn_helpline", "mn_axevis", "mn_axname", "mn_viewnumb", "mn_viewnumby", "mn_helpdopp",
                                 "mn_dock", "mn_smooth", "mn_trapez", "mn_xpi", "mn_famshade", "mn_wheelzoom"}) {
            MenuItem m;
            m.name = QString::fromLatin1(name);
            m.checkable = true;
            // "Genauere Integralfunktionen" starts off here: the tests of the rectangle
            // rule keep its values, those of the trapezoid rule switch it on.
            const QLatin1String n(name);
            m.setChecked(n != QLatin1String("mn_helpdopp") && n != QLatin1String("mn_dock") &&
                         n != QLatin1String("mn_trapez") && n != QLatin1String("mn_xpi") &&
                         n != QLatin1String("mn_famshade") && n != QLatin1String("mn_wheelzoom"));
            menu.items.push_back(m);
        }
        model.derived.varX = ev.evDefineVariable("_x");
        model.derived.varQq = ev.evDefineVariable("qq");
        model.derived.varSw = ev.evDefineVariable("sw");
        model.derived.varXmu = ev.evDefineVariable("xmu");
        model.derived.varXmi = ev.evDefineVariable("xmi");
        model.derived.varYmu = ev.evDefineVariable("ymu");
        model.derived.varYmi = ev.evDefineVariable("ymi");
        for (int i = 0; i < kRowCount; ++i)
            model.doc.colourTable[std::size_t(i)] = model.doc.defaultColours[std::size_t(i)];
        model.doc.colourTable[13] = rgb(210, 210, 210);
        graph = std::make_unique<graphform>(model, ev, host, menu, peers);
        peers.graph = graph.get();
        graph->makepens(3);
        owned = surface ? std::move(surface) : std::make_unique<RecordingCanvas>(width, height);
        canvas = owned.get();
        graph->setSurface(canvas);
        resize(width, height);
    }

    RecordingCanvas &rec() { return static_cast<RecordingCanvas &>(*canvas); }

    // Gives Picture1 an inner size of width x height pixels.
    void resize(int width, int height) { graph->Form_Resize(width * 15 + 50 + 255, height * 15 + 450 + 255, 255, 255); }

    void setChecked(const char *name, bool on) { menu.setChecked(QString::fromLatin1(name), on); }

    // A plain function row in evaluator form (variable _x).
    void function(int row, const QString &term)
    {
        model.doc.fn[std::size_t(row)].def.name = QStringLiteral("f%1").arg(row);
        model.derived.fn[std::size_t(row)].fTerm = term;
        model.doc.lastRow = std::int16_t(std::max<int>(model.doc.lastRow, row));
    }
    // A curve whose x-part is row and whose y-part is row + 1.
    void curve(int row, const QString &x, const QString &y)
    {
        function(row, x);
        function(row + 1, y);
        model.doc.fn[std::size_t(row)].def.makeXPartOf(row + 1);
        model.doc.fn[std::size_t(row + 1)].def.makeYPart();
    }
    void view(double x0, double x1, double y0, double y1)
    {
        model.doc.xMin = x0;
        model.doc.xMax = x1;
        model.doc.yMin = y0;
        model.doc.yMax = y1;
        graph->rescale();
    }
    // Redraws from scratch and returns the calls.
    void draw()
    {
        if (auto *r = dynamic_cast<RecordingCanvas *>(canvas))
            r->reset();
        graph->refresh();
    }
    std::uint32_t colourOf(int row) const { return model.doc.colourTable[std::size_t(row)]; }
    // Row's display interval [a; b] inside the view, as the interval window sets it.
    void interval(double a, double b)
    {
        peers.on.checkdef = [this, a, b](int row) {
            RowNodes &s = model.cache.fn[std::size_t(row)];
            const double step = (model.doc.xMax - model.doc.xMin) / model.session.curNodeCount;
            s.nodeFrom = (a - model.doc.xMin) / step;
            s.nodeTo = (b - model.doc.xMin) / step;
            s.nodeFromX = a;
            s.nodeToX = b;
            model.cache.nodePixels = graph->picWidth / model.session.curNodeCount / model.session.twipsPerPixelX;
        };
    }
    // The first line of the row's colour that joins the two sides of a pole: it spans
    // one of the poles (world x) and its ends lie on opposite sides of y = 0; "" if none.
    std::string poleJoin(int row, const std::vector<double> &poles) const
    {
        const double w = graph->picWidth / model.session.twipsPerPixelX,
                     h = graph->picHeight / model.session.twipsPerPixelY;
        const double zero = model.doc.yMax / (model.doc.yMax - model.doc.yMin) * h;
        for (const RecordingCanvas::Op &o : static_cast<const RecordingCanvas &>(*canvas).strokesOf(colourOf(row))) {
            if (o.kind != RecordingCanvas::Kind::Line || !((o.fy - zero) * (o.fy2 - zero) < 0))
                continue;
            for (double pole : poles) {
                const double px = (pole - model.doc.xMin) / (model.doc.xMax - model.doc.xMin) * w;
                if (std::min(o.fx, o.fx2) < px && px < std::max(o.fx, o.fx2))
                    return "line from (" + std::to_string(o.fx) + "," + std::to_string(o.fy) + ") to (" +
                           std::to_string(o.fx2) + "," + std::to_string(o.fy2) +
                           ") across the pole at x=" + std::to_string(pole);
            }
        }
        return {};
    }
};

} // namespace lorimund::testing
