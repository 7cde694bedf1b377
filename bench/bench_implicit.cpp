// Equation rows on a 1000 x 800 QPainter surface, view -10 … 10 on both axes:
//   Redraw/<row>   a redraw of the picture with the one row, against the same picture
//                  without it (Background); the curve's own time is the difference
//   Drag           x*y = a while its slider moves: one parameter redraw per step
//   Ratios         the medians of 15 redraws each side by side in one run; counters:
//                  circle_ms and sincos_ms (the curve's own time), and the ratios to
//                  the goals of 5 ms (x² + y² = 9) and 15 ms (sin(x) = cos(y)) and of a
//                  drag step to a display frame of 16.7 ms (…_goal, below 1 is met)
#include "core/graph/graphform.h"
#include "core/params/para.h"
#include "core/shell/app.h"
#include "core/terms/termform.h"
#include "render/painter_canvas.h"
#include "support/scripted_host.h"
#include "support/type_rows.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace lorimund;

namespace {

struct Scene {
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    App app{host, folder.path()};
    ImageCanvas canvas{1000, 800};

    explicit Scene(const QString &row)
    {
        app.startup();
        app.graph().setSurface(&canvas);
        app.graph().Form_Resize(1000 * 15 + 50 + 255, 800 * 15 + 450 + 255, 255, 255);
        lorimund::testing::typeRows(app, {row});
        app.model().doc.fn[0].appearance.visible = !row.isEmpty();
    }
    ~Scene() { app.graph().setSurface(nullptr); }
    void redraw() { app.graph().refresh(); }
};

double medianMs(const std::function<void()> &f, int n = 15)
{
    std::vector<double> t;
    for (int k = 0; k < n; ++k) {
        const auto a = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    std::nth_element(t.begin(), t.begin() + n / 2, t.end());
    return t[std::size_t(n / 2)];
}

void Redraw(benchmark::State &state, const char *row)
{
    Scene s(QString::fromUtf8(row));
    for (auto _ : state)
        s.redraw();
}

void Drag(benchmark::State &state)
{
    Scene s(QStringLiteral("x*y = a"));
    const int a = s.app.model().findParam(QStringLiteral("a"));
    if (a < 0) {
        state.SkipWithError("no parameter a");
        return;
    }
    double v = 1;
    for (auto _ : state) {
        v = v > 9 ? 1 : v + 0.01;
        s.app.paraWindow(a).setpar(v);
    }
}

void Ratios(benchmark::State &state)
{
    Scene background{QString()}, circle(QStringLiteral("x² + y² = 9")), sincos(QStringLiteral("sin(x) = cos(y)")),
        drag(QStringLiteral("x*y = a"));
    const int a = drag.app.model().findParam(QStringLiteral("a"));
    double v = 1;
    for (auto _ : state) {
        const double base = medianMs([&] { background.redraw(); });
        const double c = medianMs([&] { circle.redraw(); }) - base;
        const double sc = medianMs([&] { sincos.redraw(); }) - base;
        const double d = medianMs([&] { drag.app.paraWindow(a).setpar(v += 0.01); });
        state.counters["background_ms"] = base;
        state.counters["circle_ms"] = c;
        state.counters["sincos_ms"] = sc;
        state.counters["drag_ms"] = d;
        state.counters["circle_goal"] = c / 5;
        state.counters["sincos_goal"] = sc / 15;
        state.counters["drag_frame"] = d / (1000.0 / 60);
    }
}

} // namespace

BENCHMARK_CAPTURE(Redraw, Background, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Redraw, Circle, "x² + y² = 9")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Redraw, SinCos, "sin(x) = cos(y)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Redraw, Lemniscate, "(x²+y²)² = 4(x²-y²)")->Unit(benchmark::kMillisecond);
BENCHMARK(Drag)->Unit(benchmark::kMillisecond);
BENCHMARK(Ratios)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
