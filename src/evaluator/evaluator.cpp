#include "evaluator/evaluator.h"

#include "evaluator/compiler.h"
#include "evaluator/names.h"
#include "evaluator/parser.h"
#include "evaluator/vm.h"
#include "evaluator/vm_scalar.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace lorimund {

using namespace ev;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Handles carry a generation above a 12-bit position, so a released or reset
// handle is recognised instead of reaching whatever took its place.
constexpr int kPositionBits = 12;
constexpr int kPositions = (1 << kPositionBits) - 1; // positions 0..4094
constexpr std::uint32_t kGenerationMask = (1u << 19) - 1;
// Failed items beyond the item limit are still counted, up to this many.
constexpr std::size_t kItemHardCap = std::size_t(1) << 22;

Evaluator::Handle makeHandle(std::uint32_t generation, int position)
{
    return Evaluator::Handle(((generation & kGenerationMask) << kPositionBits) | std::uint32_t(position + 1));
}

int handlePosition(Evaluator::Handle h) { return int(std::uint32_t(h) & ((1u << kPositionBits) - 1)) - 1; }
std::uint32_t handleGeneration(Evaluator::Handle h) { return std::uint32_t(h) >> kPositionBits; }

std::string_view trimBlanks(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

Limits parseLimits(std::string_view config)
{
    Limits l;
    int *fields[] = {&l.maxText, &l.maxVariables, &l.maxFunctions, &l.maxItems, &l.maxDepth};
    std::size_t i = 0;
    while (i < std::size(fields)) {
        const std::size_t comma = config.find(',');
        const std::string_view field = trimBlanks(config.substr(0, comma));
        int v = 0;
        const auto r = std::from_chars(field.data(), field.data() + field.size(), v);
        if (r.ec == std::errc() && r.ptr == field.data() + field.size() && v > 0)
            *fields[i] = v;
        ++i;
        if (comma == std::string_view::npos)
            break;
        config.remove_prefix(comma + 1);
    }
    if (l.maxItems > kPositions)
        l.maxItems = kPositions;
    if (l.maxDepth > 1000)
        l.maxDepth = 1000;
    return l;
}

} // namespace

struct Evaluator::Impl {
    struct Item {
        enum Kind : std::uint8_t { Empty, Expression, Function } kind = Empty;
        Handle handle = 0;
        std::unique_ptr<Compiled> code;
        std::string functionKey; // name/arity
        std::string functionName;
        std::shared_ptr<const FunctionDef> previous;
    };

    World world;
    Limits limits;
    MathContext ctx;
    bool fold = true;
    std::vector<Item> items;
    std::vector<std::uint32_t> generation = std::vector<std::uint32_t>(kPositions, 0);
    std::uint32_t variableGeneration = 0;
    int liveFunctions = 0;
    int error = 0;
    std::string data;

    // Scratch of the evaluation, grown only when compiling.
    std::vector<double> stack = std::vector<double>(16);
    std::vector<double> blockDoubles;
    std::vector<std::uint8_t> blockBytes;
    std::vector<int> blockErrors = std::vector<int>(kBlock);

    void setError(int code, std::string d)
    {
        error = code;
        data = std::move(d);
    }
    void clearError()
    {
        error = 0;
        data.clear();
    }

    CompileOptions options() const
    {
        CompileOptions o;
        o.fold = fold;
        o.maxInstructions = limits.maxText;
        o.maxInlineDepth = limits.maxFunctions;
        return o;
    }

    bool tooLong(std::string_view text)
    {
        if (text.size() <= std::size_t(limits.maxText))
            return false;
        setError(everr::Limit, "");
        return true;
    }

    void reserveScratch(const Compiled &c)
    {
        if (stack.size() < std::size_t(c.maxStack) + 1)
            stack.resize(std::size_t(c.maxStack) + 1);
        if (blockDoubles.size() < ev::blockDoubles(c))
            blockDoubles.resize(ev::blockDoubles(c));
        if (blockBytes.size() < ev::blockBytes(c))
            blockBytes.resize(ev::blockBytes(c));
    }

    // Parses and compiles an expression; false with the error set.
    bool build(std::string_view text, Compiled &out)
    {
        if (tooLong(text))
            return false;
        ParseOutput p;
        parseExpression(world, limits, text, nullptr, p);
        if (p.error) {
            setError(p.error, std::move(p.data));
            return false;
        }
        const int e = compile(p.ir, 0, options(), out);
        if (e) {
            setError(e, "");
            return false;
        }
        threadCode(out);
        reserveScratch(out);
        return true;
    }

    // Evaluates a text now; false with the error set.
    bool evaluateText(std::string_view text, double &value)
    {
        Compiled c;
        if (!build(text, c))
            return false;
        int e = 0;
        value = runScalar(&c, stack.data(), ctx, e);
        if (e) {
            setError(e, "");
            return false;
        }
        return true;
    }

    void pushItem(Item item)
    {
        if (items.size() < kItemHardCap)
            items.push_back(std::move(item));
    }

    bool itemRoom()
    {
        if (items.size() < std::size_t(limits.maxItems))
            return true;
        setError(everr::Limit, "");
        return false;
    }

    Handle nextHandle()
    {
        const int pos = int(items.size());
        return makeHandle(++generation[std::size_t(pos)], pos);
    }

    // Direct tables for the hot paths, indexed by the low bits of a handle
    // (position + 1; slot 0 stays empty).
    std::vector<Handle> exprHandle = std::vector<Handle>(kPositions + 1, 0);
    std::vector<Compiled *> exprCode = std::vector<Compiled *>(kPositions + 1, nullptr);
    std::vector<double *> varSlot = std::vector<double *>(kPositions + 1, nullptr);

    Compiled *findExpression(Handle h) const
    {
        const std::uint32_t slot = std::uint32_t(h) & kPositions;
        return exprHandle[slot] == h ? exprCode[slot] : nullptr;
    }

    double *findStorage(Handle h) const
    {
        if (handleGeneration(h) != (variableGeneration & kGenerationMask))
            return nullptr;
        return varSlot[std::uint32_t(h) & kPositions];
    }

    World::Variable *findVariable(Handle h)
    {
        if (!findStorage(h))
            return nullptr;
        return &world.variables[std::size_t(handlePosition(h))];
    }

    void releaseTop()
    {
        Item &it = items.back();
        if (it.kind == Item::Expression) {
            const std::uint32_t slot = std::uint32_t(it.handle) & kPositions;
            exprHandle[slot] = 0;
            exprCode[slot] = nullptr;
        }
        if (it.kind == Item::Function) {
            if (it.previous)
                world.functions[it.functionKey] = it.previous;
            else
                world.functions.erase(it.functionKey);
            const auto n = world.functionNames.find(it.functionName);
            if (n != world.functionNames.end() && --n->second <= 0)
                world.functionNames.erase(n);
            --liveFunctions;
        }
        items.pop_back();
    }
};

Evaluator::Evaluator() : d(std::make_unique<Impl>()), slots_(d->varSlot.data()) {}
Evaluator::~Evaluator() = default;

void Evaluator::evReset(std::string_view config)
{
    const MathContext ctx = d->ctx;
    const bool fold = d->fold;
    while (!d->items.empty())
        d->releaseTop();
    d->world = World{};
    std::fill(d->varSlot.begin(), d->varSlot.end(), nullptr);
    d->limits = parseLimits(config);
    d->ctx = ctx;
    d->fold = fold;
    d->liveFunctions = 0;
    ++d->variableGeneration;
    slotGeneration_ = d->variableGeneration & kGenerationMask;
    d->clearError();
}

Evaluator::Handle Evaluator::evDefineVariable(std::string_view text)
{
    if (d->tooLong(text))
        return 0;
    const std::size_t eq = text.find('=');
    const std::string_view header = trimBlanks(text.substr(0, eq));
    std::string name;
    if (!parseSingleName(header, name)) {
        d->setError(everr::BadTerm, std::string(header));
        return 0;
    }
    double value = 0;
    if (eq != std::string_view::npos && !d->evaluateText(text.substr(eq + 1), value))
        return 0;
    const std::string key = foldName(name);
    World &w = d->world;
    int idx;
    const auto it = w.variableIndex.find(key);
    if (it != w.variableIndex.end()) {
        idx = it->second;
        World::Variable &v = w.variables[std::size_t(idx)];
        if (eq != std::string_view::npos || !v.live)
            *v.storage = value;
        v.live = true;
    } else {
        if (w.variables.size() >= std::size_t(d->limits.maxVariables) || w.variables.size() >= std::size_t(kPositions)) {
            d->setError(everr::Limit, "");
            return 0;
        }
        w.storage.push_back(value);
        idx = int(w.variables.size());
        w.variables.push_back({key, &w.storage.back(), true});
        d->varSlot[std::size_t(idx) + 1] = &w.storage.back();
        w.variableIndex.emplace(key, idx);
    }
    d->clearError();
    return makeHandle(d->variableGeneration, idx);
}

void Evaluator::evReleaseVariable(Handle variable)
{
    if (World::Variable *v = d->findVariable(variable))
        v->live = false;
}

void Evaluator::evDefineFunction(std::string_view definition)
{
    Impl::Item item;
    const auto fail = [&](int code, std::string data) {
        d->setError(code, std::move(data));
        d->pushItem(std::move(item));
    };
    if (d->tooLong(definition) || !d->itemRoom()) {
        d->pushItem(std::move(item));
        return;
    }
    const std::size_t eq = definition.find('=');
    if (eq == std::string_view::npos)
        return fail(everr::BadTerm, std::string(trimBlanks(definition)));
    const std::string_view header = trimBlanks(definition.substr(0, eq));
    std::string name;
    std::vector<std::string> params;
    if (!parseFunctionHeader(header, name, params))
        return fail(everr::BadTerm, std::string(header));
    if (d->liveFunctions >= d->limits.maxFunctions)
        return fail(everr::Limit, "");

    ParseOutput p;
    parseExpression(d->world, d->limits, definition.substr(eq + 1), &params, p);
    if (p.error)
        return fail(p.error, std::move(p.data));
    Compiled check;
    if (const int e = compile(p.ir, int(params.size()), d->options(), check))
        return fail(e, "");

    auto def = std::make_shared<FunctionDef>();
    def->key = foldName(name);
    def->arity = int(params.size());
    def->body = std::move(p.ir);
    def->uses = std::move(p.uses);

    item.kind = Impl::Item::Function;
    item.functionName = def->key;
    item.functionKey = World::functionKey(def->key, def->arity);
    auto &slot = d->world.functions[item.functionKey];
    item.previous = slot;
    slot = std::move(def);
    ++d->world.functionNames[item.functionName];
    ++d->liveFunctions;
    d->pushItem(std::move(item));
    d->clearError();
}

void Evaluator::evAlias(std::string_view newName, std::string_view existingName)
{
    std::string a, b;
    if (!parseSingleName(trimBlanks(newName), a) || !parseSingleName(trimBlanks(existingName), b, true)) {
        d->setError(everr::BadTerm, std::string(newName));
        return;
    }
    const std::string from = foldName(a);
    std::string to = foldName(b);
    auto &aliases = d->world.aliases;
    if (const auto t = aliases.find(to); t != aliases.end())
        to = t->second;
    if (from == to) {
        d->clearError();
        return;
    }
    if (!aliases.count(from) && aliases.size() >= std::size_t(d->limits.maxFunctions)) {
        d->setError(everr::Limit, "");
        return;
    }
    aliases[from] = to;
    d->clearError();
}

Evaluator::Handle Evaluator::evParse(std::string_view expression)
{
    Impl::Item item;
    if (!d->itemRoom()) {
        d->pushItem(std::move(item));
        return 0;
    }
    auto code = std::make_unique<Compiled>();
    if (!d->build(expression, *code)) {
        d->pushItem(std::move(item));
        return 0;
    }
    item.kind = Impl::Item::Expression;
    item.handle = d->nextHandle();
    const std::uint32_t slot = std::uint32_t(item.handle) & kPositions;
    d->exprHandle[slot] = item.handle;
    d->exprCode[slot] = code.get();
    item.code = std::move(code);
    const Handle h = item.handle;
    d->pushItem(std::move(item));
    d->clearError();
    return h;
}

double Evaluator::evEvaluate(Handle expression)
{
    Compiled *c = d->findExpression(expression);
    if (!c) {
        d->setError(everr::BadTerm, "");
        return kNaN;
    }
    int e = 0;
    const double v = runScalar(c, d->stack.data(), d->ctx, e);
    if (e) {
        d->error = e;
        d->data.clear();
        return kNaN;
    }
    d->error = 0;
    if (!d->data.empty())
        d->data.clear();
    return v;
}

double Evaluator::evEval(std::string_view expression)
{
    if (trimBlanks(expression).empty()) {
        d->clearError();
        return 0;
    }
    double v = 0;
    if (!d->evaluateText(expression, v))
        return kNaN;
    d->clearError();
    return v;
}

void Evaluator::evReleaseExpr(int count)
{
    for (int i = 0; i < count && !d->items.empty(); ++i)
        d->releaseTop();
}

void Evaluator::evSetTrigMode(int mode)
{
    if (mode >= 1 && mode <= 3)
        d->ctx.angleMode = mode;
}

int Evaluator::evGetError() const { return d->error; }
std::string Evaluator::evGetErrorData() const { return d->data; }

void Evaluator::evEvaluateBlock(Handle expression, Handle variable, const double *values, double *out, int n)
{
    if (n <= 0 || !values || !out) {
        d->clearError();
        return;
    }
    Compiled *c = d->findExpression(expression);
    if (!c) {
        for (int i = 0; i < n; ++i)
            out[i] = kNaN;
        d->setError(everr::BadTerm, "");
        return;
    }
    World::Variable *var = d->findVariable(variable);
    const BlockScratch scratch{d->blockDoubles.data(), d->blockBytes.data(), d->blockErrors.data()};
    int e = 0;
    runBlock(*c, var ? var->storage : nullptr, values, out, n, scratch, d->ctx, e);
    if (var)
        *var->storage = values[n - 1];
    d->error = e;
    if (!d->data.empty())
        d->data.clear();
}

void Evaluator::setConstantFolding(bool on) { d->fold = on; }
bool Evaluator::constantFolding() const { return d->fold; }

} // namespace lorimund
