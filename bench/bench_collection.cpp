// The collection with 2 000 entries: opening the file (read, decode, parse into the
// collection window's entries) and selecting an entry (its sections interpreted and
// the plot drawn) against a full redraw of the same plot, side by side in one loop.
//
//   OpenCollection     loadcoll of the generated file; goal: at most 200 ms
//   SelectVsRedraw     counters select_ms, full_ms and select/full; goal: select/full <= 2
//   BadFile/...        files that are no good collection: each must end in its message
//                      (or open) within a second

#include "core/collection/collection_file.h"
#include "core/collection/sammlung.h"
#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "core/shell/app.h"
#include "core/terms/termform.h"
#include "render/painter_canvas.h"
#include "support/scripted_host.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace lorimund;

namespace {

constexpr int kEntries = 2000;

double seconds(const auto &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A started application on a 1000 x 800 QPainter surface with a collection file of
// 2 000 entries, each a plot of four rows with two parameters, composed by the
// program itself and varied a little from entry to entry.
struct Scene {
    Scene()
    {
        app = std::make_unique<App>(host, folder.path());
        app->startup();
        app->graph().setSurface(&canvas);
        app->graph().Form_Resize(1000 * 15 + 50 + 255, 800 * 15 + 450 + 255, 255, 255);
        const QStringList rows = {QStringLiteral("f(x)=a*sin(x)+b"), QStringLiteral("g(x)=x^3/50-a*x"),
                                  QStringLiteral("h(x)=exp(-x^2/8)*b"), QStringLiteral("k(x)=sqrt(abs(x))*a")};
        for (int i = 0; i < rows.size(); ++i)
            app->termEditor().fnam[std::size_t(i)] = rows[i];
        app->model().doc.rowCount = std::int16_t(rows.size());
        app->model().doc.lastRow = std::int16_t(rows.size() - 1);
        app->interpretAll();
        sammlung &coll = app->collection();
        coll.aktpuff();
        const EntryFields plot = app->model().session.entryBuffer;
        std::vector<CollectionEntry> entries(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            CollectionEntry &e = entries[std::size_t(i)];
            e.field = plot;
            e.field[0] = QStringLiteral("Eintrag %1").arg(i + 1);
            e.field[1] = QStringLiteral("hinzugefügt am 18.12.2026 um 12:00:%1\r\nzweite Zeile").arg(i % 60);
            e.field[2].replace(QStringLiteral("a*sin(x)"), QStringLiteral("a*sin(x+%1)").arg(i % 10));
        }
        path = folder.filePath(QStringLiteral("gross.txt"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(encodeFileText(composeCollection(plot, entries)));
    }

    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    ImageCanvas canvas{1000, 800};
    std::unique_ptr<App> app;
    QString path;
};

void OpenCollection(benchmark::State &state)
{
    Scene scene;
    sammlung &coll = scene.app->collection();
    for (auto _ : state) {
        coll.loadcoll(scene.path, 0);
        benchmark::DoNotOptimize(coll.entries.size());
    }
    if (coll.entries.size() != std::size_t(kEntries))
        state.SkipWithError("the collection did not read whole");
    state.counters["entries"] = double(coll.entries.size());
}

void SelectVsRedraw(benchmark::State &state)
{
    Scene scene;
    sammlung &coll = scene.app->collection();
    coll.loadcoll(scene.path, 0);
    double select = 0, full = 0;
    int n = 0, i = 0;
    for (auto _ : state) {
        i = (i + 7) % kEntries;
        select += seconds([&] { coll.select(i); });
        full += seconds([&] { scene.app->graph().refresh(); });
        ++n;
    }
    if (scene.app->model().doc.fn[0].def.name != QLatin1String("f"))
        state.SkipWithError("the entry was not drawn");
    state.counters["select_ms"] = 1e3 * select / n;
    state.counters["full_ms"] = 1e3 * full / n;
    state.counters["select/full"] = select / full;
}

enum class Bad { Binary, Truncated, HugeLine, ManyBlocks };

void BadFile(benchmark::State &state, Bad kind)
{
    Scene scene;
    QByteArray bytes;
    switch (kind) {
    case Bad::Binary:
        bytes.resize(10 << 20);
        for (std::uint32_t i = 0; i < std::uint32_t(bytes.size()); ++i)
            bytes[qsizetype(i)] = char((i * 7919u) % 256u);
        break;
    case Bad::Truncated: {
        QFile f(scene.path);
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
        bytes.truncate(bytes.size() / 2);
        break;
    }
    case Bad::HugeLine:
        bytes = "[Funktionenplotter]\r\n{short:A\r\nf(x)=" + QByteArray(10 << 20, 'x') + "}\r\n";
        break;
    case Bad::ManyBlocks:
        bytes = "[Funktionenplotter]\r\n";
        for (int i = 0; i < 100000; ++i)
            bytes += "{short:E" + QByteArray::number(i) + "\r\nf(x)=x+" + QByteArray::number(i) + "}\r\n";
        break;
    }
    const QString path = scene.folder.filePath(QStringLiteral("schlecht.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    sammlung &coll = scene.app->collection();
    for (auto _ : state) {
        coll.loadcoll(path, 0);
        benchmark::DoNotOptimize(coll.entries.size());
    }
    state.counters["MB"] = double(bytes.size()) / (1 << 20);
    state.counters["messages"] = double(scene.host.messages.size()) / double(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(BadFile, Binary10MB, Bad::Binary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BadFile, TruncatedHalf, Bad::Truncated)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BadFile, Line10MB, Bad::HugeLine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BadFile, Blocks100000, Bad::ManyBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(SelectVsRedraw)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
