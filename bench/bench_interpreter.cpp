// The entry interpreter runs on every Enter and focus change in the term editor, so a
// full set of rows must be interpreted well within one screen frame.

#include "core/model/plot_model.h"
#include "core/shell/app.h"
#include "core/shell/host.h"
#include "core/terms/termform.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace lorimund;

namespace {

// Answers every request at once; the runs measured here ask for nothing.
class QuietHost : public Host {
public:
    Answer messageBox(const QString &, const QString &, Icon, Buttons) override { return Answer::Ok; }
    std::optional<QString> inputBox(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<std::uint32_t> chooseColour(std::uint32_t) override { return {}; }
    std::optional<QString> openFileName(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    void setClipboardText(const QString &) override {}
    void setClipboardImage(const QByteArray &) override {}
    void setClipboardVector(const QByteArray &) override {}
    void processEvents() override {}
    int twipsPerPixelX() const override { return 15; }
    int twipsPerPixelY() const override { return 15; }
};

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
        m.rowCount = std::int16_t(i);
        m.lastRow = std::int16_t(i - 1);
        m.linesText = QStringLiteral("c=255:y=t1*_x+t2:1\r\nc=0:x=3");
        m.pointsText = QStringLiteral("u1+2");
    }
    void TearDown(const benchmark::State &) override
    {
        app.reset();
        folder.reset();
    }

    QuietHost host;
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
        used += app->model().params[slot].inUse();
    if (used != 35)
        state.SkipWithError("the rows do not use 35 parameters");
    for (auto _ : state)
        benchmark::DoNotOptimize(app->interpretAll());
    state.counters["params"] = used;
}
BENCHMARK_REGISTER_F(InterpretFixture, InterpretAll12Rows35Params)->Unit(benchmark::kMillisecond);
