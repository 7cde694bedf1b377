// The entry interpreter runs on every Enter and focus change in the term editor, so a
// full set of rows must be interpreted well within one screen frame.

#include "core/base/host.h"
#include "core/expr/translate.h"
#include "core/model/plot_model.h"
#include "core/model/row_terms.h"
#include "core/shell/app.h"
#include "core/terms/termform.h"
#include "evaluator/evaluator.h"
#include "support/quiet_host.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace lorimund;

namespace {

// Twelve rows with 35 family parameters between them, calls in both directions,
// a derivative, an integral function and a curve, plus lines and points that use
// parameters of their own.
const char *const kRows[] = {
    "g(x) = f(x) + a1*x^2 + a2*x + a3",
    "f(x) = b1*sin(b2*x + b3) + b4",
    "h(x) = f'(x) + c1*exp(-c2*x²)",
    "k(x) = wenn(x < d1; d2*x; d3 - x) + g(x)",
    "l(x) = F(x) + e1",
    "m(x) = max(e2*x; e3) + min(e4; x) + sqrt(abs(x*e5))",
    "n(x) = 1,5*x³ - e6*x + e7 und e8",
    "p(x) = g(x) - h(x) + q1*q2*q3",
    "x1(t) = r1*cos(t) + r2",
    "y1(t) = r3*sin(t) + r4",
    "q(x) = [x + s1]*{x - s2} : (s3 + 1)",
    "r(x) = s4*k(x) + s5*p(x)",
};

class InterpretFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State &) override
    {
        folder = std::make_unique<QTemporaryDir>();
        app = std::make_unique<App>(host, folder->path());
        app->startup();
        PlotModel &m = app->model();
        termform &editor = app->termEditor();
        int i = 0;
        for (const char *row : kRows)
            editor.fnam[i++] = QString::fromUtf8(row);
        m.doc.rowCount = std::int16_t(i);
        m.doc.lastRow = std::int16_t(i - 1);
        m.doc.linesText = QStringLiteral("c=255:y=t1*_x+t2:1\r\nc=0:x=3");
        m.doc.pointsText = QStringLiteral("u1+2");
    }
    void TearDown(const benchmark::State &) override
    {
        app.reset();
        folder.reset();
    }

    lorimund::testing::QuietHost host;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<App> app;
};

} // namespace

BENCHMARK_DEFINE_F(InterpretFixture, InterpretAll12Rows35Params)(benchmark::State &state)
{
    // The first run creates the slots; the measured runs keep them, as after an edit.
    app->interpretAll();
    int used = 0;
    for (int slot = kFirstFamilySlot; slot <= kLastSlot; ++slot)
        used += app->model().derived.params[slot].inUse();
    if (used != 35)
        state.SkipWithError("the rows do not use 35 parameters");
    for (auto _ : state)
        benchmark::DoNotOptimize(app->interpretAll());
    state.counters["params"] = used;
}
BENCHMARK_REGISTER_F(InterpretFixture, InterpretAll12Rows35Params)->Unit(benchmark::kMillisecond);

namespace {

// A pasted row as long as the evaluator accepts: calls nested to the end, a long
// argument list that never closes, and a flat sum of the same length as reference.
QString rowAtTheLimit(int kind, int limit)
{
    const QString unit = kind == 0   ? QStringLiteral("min(")
                         : kind == 1 ? QStringLiteral("max(x;")
                                     : QStringLiteral("x+1+");
    return unit.repeated(limit / unit.size());
}

} // namespace

// The term editor translates every row on every Enter: a row at the evaluator's text
// limit must translate in milliseconds. Counter "vs flat": its time over that of a flat
// row of the same length (translation and the row's check by the evaluator).
BENCHMARK_DEFINE_F(InterpretFixture, TranslateRowAtTheLimit)(benchmark::State &state)
{
    PlotModel &m = app->model();
    Evaluator &ev = app->evaluator();
    const int limit = ev.maxTextLength();
    auto prepare = [&](int kind) {
        m.doc.fn[0].def.name = QStringLiteral("g");
        m.derived.fn[0].evalTerm =
            replaceName(rowAtTheLimit(kind, limit), QStringLiteral("x"), QStringLiteral(" !_x! "), 3);
    };
    auto timeOnce = [&](int kind) {
        prepare(kind);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(translateRow(m, ev, 0));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const int kind = int(state.range(0));
    double flat = 0;
    double measured = 0;
    for (auto _ : state) {
        state.PauseTiming();
        flat += timeOnce(2);
        prepare(kind);
        state.ResumeTiming();
        benchmark::DoNotOptimize(translateRow(m, ev, 0));
        state.PauseTiming();
        measured += timeOnce(kind);
        state.ResumeTiming();
    }
    state.counters["vs flat"] = measured / flat;
    state.SetLabel(kind == 0 ? "min( nested" : kind == 1 ? "max(x; unclosed" : "flat sum");
}
BENCHMARK_REGISTER_F(InterpretFixture, TranslateRowAtTheLimit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
