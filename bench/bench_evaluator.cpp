// The formula engine against native C++ and, when available, muparser: the
// expressions E1..E7 over x = -10..10 in 10^6 steps, a = 1.5, b = -2,
// ymu = 37.5, ymi = -10. Every benchmark reports ns per evaluation; a summary
// with the ratios follows the Google Benchmark output.

#include "evaluator/evaluator.h"

#include <benchmark/benchmark.h>

#ifdef LORIMUND_HAVE_MUPARSER
#include <muParser.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using lorimund::Evaluator;

// Must stay a multiple of kChunk: BM_EvaluateBlock passes full blocks only, here 1000 of them, and
// a remainder would make the last block read and write past the end of the vectors.
constexpr int kSteps = 1000000;
constexpr int kChunk = 1000; // values per evEvaluateBlock call, like a sampling loop
// The same values stand as text in World's variable definitions. Change both together, or verify
// reports mismatches for the evaluator.
constexpr double kA = 1.5, kB = -2, kYmu = 37.5, kYmi = -10;

// The shared input, built on the first call and then kept. The benchmarks fetch it before starting
// their Timer, so filling it is not measured.
const std::vector<double> &xs()
{
    static const std::vector<double> v = [] {
        std::vector<double> r(kSteps);
        // Dividing by kSteps - 1 puts both ends of the range on the grid: i = 0 gives -10 and i =
        // 999999 gives -10 + 20 = 10.
        for (int i = 0; i < kSteps; ++i)
            r[std::size_t(i)] = -10.0 + 20.0 * i / (kSteps - 1);
        return r;
    }();
    return v;
}

double e1(double x)
{
    return kA * x * x + kB;
}
double e2(double x)
{
    return std::sin(x) * std::exp(-x / 5);
}
double e3(double x)
{
    const double c = std::cos(2 * x);
    return std::sqrt(std::fabs(x)) + c * c;
}
double e4(double x)
{
    return (x * x * x - 2 * x) / (x * x + 1);
}
double e5(double x)
{
    return kA * x * x + kB + 1;
}
double e6(double x)
{
    return x < 0 ? -x : x * x;
}
double e7(double x)
{
    return kYmu * (kA * x * x + kB - kYmi);
}

// The native loop, with the function inlined.
template <double (*F)(double)> void sweep(const double *in, double *out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = F(in[i]);
}

struct Case {
    // Part of the benchmark names and the key into results(), so it must be unique: two cases with
    // one id would share a row of figures.
    const char *id;
    const char *ours;     // our notation
    const char *muparser; // muparser's notation, user functions written out
    // Called through a pointer by BM_NativeCall, and the reference value in verify; nativeSweep
    // must wrap the same function.
    double (*native)(double);
    void (*nativeSweep)(const double *, double *, int);
};

// The benchmarks keep pointers to these elements, so the table needs static storage. E5 goes
// through World's g, which calls f; at x = 2 f gives 1.5*4-2 = 4 and g gives 5, as e5 does.
const Case kCases[] = {
    {"E1", "a*x^2+b", "a*x^2+b", e1, sweep<e1>},
    {"E2", "sin(x)*exp(-x/5)", "sin(x)*exp(-x/5)", e2, sweep<e2>},
    {"E3", "sqrt(abs(x))+cos(2*x)^2", "sqrt(abs(x))+cos(2*x)^2", e3, sweep<e3>},
    {"E4", "(x^3-2*x)/(x^2+1)", "(x^3-2*x)/(x^2+1)", e4, sweep<e4>},
    {"E5", "g(x)", "a*x^2+b+1", e5, sweep<e5>},
    {"E5w", "a*x^2+b+1", "a*x^2+b+1", e5, sweep<e5>}, // E5's body written out
    {"E6", "iif(x<0, -x, x^2)", "x<0 ? -x : x^2", e6, sweep<e6>},
    {"E7", "ymu*(a*x^2+b-ymi)", "ymu*(a*x^2+b-ymi)", e7, sweep<e7>},
};

// ns per evaluation of each (case, method), measured inside the benchmarks.
std::map<std::string, std::map<std::string, double>> &results()
{
    static std::map<std::string, std::map<std::string, double>> r;
    return r;
}

std::vector<std::string> &mismatches()
{
    static std::vector<std::string> m;
    return m;
}

struct Timer {
    // The clock starts when the object is created, so each benchmark declares its Timer last,
    // after parsing and allocating.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double ns() const
    {
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
};

// The method string is the key that printSummary looks up, so both places must spell it alike. ns
// is the time of the whole loop, evaluations the number of values computed in it.
void report(benchmark::State &state, const Case &c, const char *method, double ns, long evaluations)
{
    const double per = ns / double(evaluations);
    state.counters["ns_per_eval"] = per;
    // The summary keeps the best of repeated runs: the least disturbed one.
    auto &r = results()[c.id];
    if (!r.count(method) || per < r[method])
        r[method] = per;
}

// Compares a computed sweep with the native one.
void verify(const Case &c, const char *method, const std::vector<double> &out)
{
    // A step of 997 shares no factor with kChunk, so the checked positions wander through the
    // blocks (0, 997, 994, ...) instead of hitting the same offset each time.
    for (int i = 0; i < kSteps; i += 997) {
        const double want = c.native(xs()[std::size_t(i)]);
        const double got = out[std::size_t(i)];
        // Absolute tolerance up to |want| = 1, relative above: E7 at x = 10 wants 5925 and may be
        // off by about 5.9e-6. The negated comparison also catches NaN, for which <= is false.
        if (!(std::fabs(got - want) <= 1e-9 * std::max(1.0, std::fabs(want)))) {
            mismatches().push_back(std::string(c.id) + " " + method +
                                   " at x = " + std::to_string(xs()[std::size_t(i)]));
            // One message per sweep is enough; a wrong formula would otherwise add up to a
            // thousand.
            return;
        }
    }
}

struct World {
    Evaluator ev;
    Evaluator::Handle x = 0;
    World()
    {
        ev.evReset("35000,1000,1000,4000,300");
        x = ev.evDefineVariable("x");
        ev.evDefineVariable("a=1.5");
        ev.evDefineVariable("b=-2");
        ev.evDefineVariable("ymu=37.5");
        ev.evDefineVariable("ymi=-10");
        ev.evDefineFunction("f(x)=a*x^2+b");
        ev.evDefineFunction("g(x)=f(x)+1");
    }
};

void BM_Native(benchmark::State &state, const Case *c)
{
    std::vector<double> out(kSteps);
    const double *in = xs().data();
    Timer t;
    long n = 0;
    for (auto _ : state) {
        c->nativeSweep(in, out.data(), kSteps);
        // Together with the clobber below, this makes the compiler treat the results as read, so
        // it cannot drop the sweep.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        n += kSteps;
    }
    report(state, *c, "native", t.ns(), n);
}

// Native code called once per value, as a sampling loop calls a function: not
// inlined, so not vectorised either.
void BM_NativeCall(benchmark::State &state, const Case *c)
{
    std::vector<double> out(kSteps);
    const double *in = xs().data();
    // Reading the pointer through a volatile hides its target from the compiler, which therefore
    // cannot inline the function.
    double (*volatile fn)(double) = c->native;
    Timer t;
    long n = 0;
    for (auto _ : state) {
        // Copied once per sweep, so the inner loop does not pay for a volatile load per value.
        double (*const f)(double) = fn;
        for (int i = 0; i < kSteps; ++i)
            out[std::size_t(i)] = f(in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        n += kSteps;
    }
    report(state, *c, "native-call", t.ns(), n);
}

void BM_Evaluate(benchmark::State &state, const Case *c)
{
    World w;
    // Parsed once, outside the timed part; BM_Parse measures parsing by itself.
    const Evaluator::Handle h = w.ev.evParse(c->ours);
    std::vector<double> out(kSteps);
    const double *in = xs().data();
    Timer t;
    long n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSteps; ++i) {
            w.ev.evSetVariable(w.x, in[i]);
            out[std::size_t(i)] = w.ev.evEvaluate(h);
        }
        benchmark::DoNotOptimize(out.data());
        n += kSteps;
    }
    report(state, *c, "evEvaluate", t.ns(), n);
    // Runs after report has taken the time, so the comparison does not count.
    verify(*c, "evEvaluate", out);
}

void BM_EvaluateBlock(benchmark::State &state, const Case *c)
{
    World w;
    const Evaluator::Handle h = w.ev.evParse(c->ours);
    std::vector<double> out(kSteps);
    const double *in = xs().data();
    Timer t;
    long n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSteps; i += kChunk)
            w.ev.evEvaluateBlock(h, w.x, in + i, out.data() + i, kChunk);
        benchmark::DoNotOptimize(out.data());
        n += kSteps;
    }
    report(state, *c, "evEvaluateBlock", t.ns(), n);
    verify(*c, "evEvaluateBlock", out);
}

#ifdef LORIMUND_HAVE_MUPARSER
void BM_Muparser(benchmark::State &state, const Case *c)
{
    // muparser keeps the addresses of these variables, so they are declared before the parser and
    // outlive it. Assigning x in the loop is all that the next Eval needs.
    double x = 0, a = kA, b = kB, ymu = kYmu, ymi = kYmi;
    mu::Parser p;
    std::vector<double> out(kSteps);
    try {
        p.DefineVar("x", &x);
        p.DefineVar("a", &a);
        p.DefineVar("b", &b);
        p.DefineVar("ymu", &ymu);
        p.DefineVar("ymi", &ymi);
        p.SetExpr(c->muparser);
        // The first Eval parses the expression, which keeps that cost out of the timing and lets a
        // syntax error surface inside the try.
        p.Eval();
    } catch (const mu::Parser::exception_type &e) {
        state.SkipWithError(e.GetMsg().c_str());
        return;
    }
    const double *in = xs().data();
    Timer t;
    long n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSteps; ++i) {
            x = in[i];
            out[std::size_t(i)] = p.Eval();
        }
        benchmark::DoNotOptimize(out.data());
        n += kSteps;
    }
    report(state, *c, "muparser", t.ns(), n);
    verify(*c, "muparser", out);
}
#endif

// Best time so far; 0 means that BM_Parse has not run.
double parseNs = 0;

void BM_Parse(benchmark::State &state)
{
    World w;
    Timer t;
    long n = 0;
    for (auto _ : state) {
        for (const Case &c : kCases) {
            benchmark::DoNotOptimize(w.ev.evParse(c.ours));
            ++n;
        }
        // Given the number of expressions parsed in this pass, which must follow the inner loop.
        // Its time is included in ns_per_parse.
        w.ev.evReleaseExpr(int(std::size(kCases)));
    }
    const double per = t.ns() / double(n);
    if (parseNs == 0 || per < parseNs)
        parseNs = per;
    state.counters["ns_per_parse"] = per;
}

void registerAll()
{
    // Must loop by reference: the address of c is kept until the benchmarks run, and a copy would
    // be gone by then.
    for (const Case &c : kCases) {
        const std::string id = c.id;
        benchmark::RegisterBenchmark(("native/" + id).c_str(), BM_Native, &c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("native-call/" + id).c_str(), BM_NativeCall, &c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("evEvaluate/" + id).c_str(), BM_Evaluate, &c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("evEvaluateBlock/" + id).c_str(), BM_EvaluateBlock, &c)
            ->Unit(benchmark::kMillisecond);
#ifdef LORIMUND_HAVE_MUPARSER
        benchmark::RegisterBenchmark(("muparser/" + id).c_str(), BM_Muparser, &c)->Unit(benchmark::kMillisecond);
#endif
    }
    benchmark::RegisterBenchmark("evParse/E1-E7", BM_Parse)->Unit(benchmark::kMicrosecond);
}

void printSummary()
{
    std::printf("\nns per evaluation (x = -10..10, %d steps; best of the repetitions)\n", kSteps);
    std::printf("native: inlined, vectorised loop; native-call: one call per value\n");
    std::printf("%-5s %8s %8s %10s %8s %8s | %8s %10s %10s\n", "", "native", "n-call", "evEvaluate", "block",
                "muparser", "mu/eval", "block/n-call", "block/native");
    for (const Case &c : kCases) {
        auto &r = results()[c.id];
        // A method that did not run, for instance because of a filter, yields NaN, which carries
        // through the ratios. Testing with count first avoids inserting a zero.
        const auto get = [&](const char *m) { return r.count(m) ? r[m] : std::nan(""); };
        const double nat = get("native"), call = get("native-call"), ev = get("evEvaluate"),
                     blk = get("evEvaluateBlock"), mu = get("muparser");
        // A mu/eval above 1 means evEvaluate is faster than muparser; in the two block ratios,
        // below 1 means the block call beats native code.
        std::printf("%-5s %8.2f %8.2f %10.2f %8.2f %8.2f | %8.2f %10.2f %10.2f\n", c.id, nat, call, ev, blk, mu,
                    mu / ev, blk / call, blk / nat);
    }
    std::printf("evParse: %.0f ns per expression\n", parseNs);
#ifndef LORIMUND_HAVE_MUPARSER
    std::printf("muparser was not found at build time; its column is empty.\n");
#endif
    for (const std::string &m : mismatches())
        std::printf("MISMATCH against native: %s\n", m.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    // Registration has to come before the run, and the summary after it, since the benchmarks fill
    // the tables it prints.
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    // A mismatch fails the process, so a script notices wrong results and not just slow ones.
    return mismatches().empty() ? 0 : 1;
}
