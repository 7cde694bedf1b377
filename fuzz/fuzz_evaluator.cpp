// libFuzzer target of the formula engine: random texts are defined, parsed,
// evaluated and block-evaluated; the ways of evaluating must agree.
//
// Input: the first byte picks the angle mode and small or normal limits; the rest
// is split at newlines. A line starting with "F " defines a function, "V " a
// variable, "A " an alias (two names separated by a blank), "R" releases items;
// any other line is an expression.

#include "evaluator/evaluator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using lorimund::Evaluator;

bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void expression(Evaluator &ev, Evaluator::Handle x, std::string_view text)
{
    const double direct = ev.evEval(text);
    const int directError = ev.evGetError();
    const std::string directData = ev.evGetErrorData();

    const Evaluator::Handle h = ev.evParse(text);
    const int parseError = ev.evGetError();
    if (h == 0) {
        // Empty texts are the one case where evEval and evParse differ.
        // A full item stack fails only the parse.
        if (parseError != 10 && text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
            check(parseError == directError);
            check(ev.evGetErrorData() == directData);
        }
        ev.evReleaseExpr(1);
        return;
    }
    check(parseError == 0);
    const double single = ev.evEvaluate(h);
    check(ev.evGetError() == directError);
    check(same(single, direct));

    // Without folding: the same results unless a limit intervenes.
    ev.setConstantFolding(false);
    const Evaluator::Handle plain = ev.evParse(text);
    ev.setConstantFolding(true);
    if (plain > 0) {
        check(same(ev.evEvaluate(plain), direct));
        check(ev.evGetError() == directError);
    } else {
        check(ev.evGetError() == 10);
    }

    // Block evaluation over a sweep, against evEvaluate value by value.
    double values[300], out[300];
    for (int i = 0; i < 300; ++i)
        values[i] = i % 50 == 7 ? 0.0 : -4.0 + i * (8.0 / 299);
    values[13] = std::nan("");
    values[14] = 1e308;
    ev.evEvaluateBlock(h, x, values, out, 300);
    for (int i = 0; i < 300; i += 7) {
        ev.evSetVariable(x, values[i]);
        const double v = ev.evEvaluate(h);
        check(same(out[i], ev.evGetError() ? std::nan("") : v));
    }
    ev.evSetVariable(x, 0.5);
    ev.evReleaseExpr(2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    Evaluator ev;
    const std::uint8_t mode = data[0];
    ev.evSetTrigMode(1 + mode % 3);
    ev.evReset((mode & 4) ? "200,4,4,6,12" : "35000,1000,1000,4000,300");
    const Evaluator::Handle x = ev.evDefineVariable("x");
    ev.evDefineVariable("a=1.5");
    ev.evDefineFunction("f(m)=a*m^2-2");
    ev.evAlias("wenn", "iif");
    ev.evSetVariable(x, 0.5);

    std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        if (line.size() >= 2 && line[0] == 'F' && line[1] == ' ') {
            ev.evDefineFunction(line.substr(2));
        } else if (line.size() >= 2 && line[0] == 'V' && line[1] == ' ') {
            const Evaluator::Handle v = ev.evDefineVariable(line.substr(2));
            if (v && (line.size() & 1))
                ev.evReleaseVariable(v);
        } else if (line.size() >= 2 && line[0] == 'A' && line[1] == ' ') {
            const std::string_view names = line.substr(2);
            const std::size_t blank = names.find(' ');
            ev.evAlias(names.substr(0, blank), blank == std::string_view::npos ? "" : names.substr(blank + 1));
        } else if (!line.empty() && line[0] == 'R') {
            ev.evReleaseExpr(int(line.size()));
        } else {
            expression(ev, x, line);
        }
    }
    return 0;
}
