/*
 * Defines variables and functions, compiles formulas and evaluates them singly or in blocks. A
 * text is parsed with its names bound, then compiled; evParse keeps the code on a stack of items
 * that function definitions share, and returns a handle. Items are released from the top only, so
 * a definition can bring back the one it replaced. Handles index flat tables and carry a
 * generation that exposes stale ones. Evaluation reads variables through pointers, so a new value
 * needs no new compilation. Failures leave a code and data in shared error state, except in
 * evEvaluateBlockFixing, which returns its code.
 */
#include "evaluator/evaluator.h"

#include "evaluator/compiler.h"
#include "evaluator/names.h"
#include "evaluator/parser.h"
#include "evaluator/vm.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace lorimund {

using namespace ev;

namespace {

// The result of a failed evaluation. Arithmetic can also yield NaN without any error, so callers
// have to look at the error code to tell the two apart.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Handles carry a generation above a 12-bit position, so a released or reset
// handle is recognised instead of reaching whatever took its place.
constexpr int kPositionBits = 12;
// Serves as the number of positions and also as the mask for the low 12 bits, which hold position
// + 1 and so run from 1 to 4095.
constexpr int kPositions = (1 << kPositionBits) - 1; // positions 0..4094
// 19 generation bits and 12 position bits fill 31 bits, leaving the top bit of a handle clear.
// Generations repeat after 524288 steps.
constexpr std::uint32_t kGenerationMask = (1u << 19) - 1;
// evEval's compiled text runs under this handle (position bits 0: never a real one).
constexpr Evaluator::Handle kTemporaryHandle = Evaluator::Handle(0x7FFFF000);
// Failed items beyond the item limit are still counted, up to this many.
constexpr std::size_t kItemHardCap = std::size_t(1) << 22;

// Generation 3 at position 4 gives 3 * 4096 + 5 = 12293. Storing position + 1 keeps a handle from
// ever being 0, which is the failure value.
Evaluator::Handle makeHandle(std::uint32_t generation, int position)
{
    return Evaluator::Handle(((generation & kGenerationMask) << kPositionBits) | std::uint32_t(position + 1));
}

// Undoes the + 1 of makeHandle; a handle whose low bits are 0 gives -1.
int handlePosition(Evaluator::Handle h)
{
    return int(std::uint32_t(h) & ((1u << kPositionBits) - 1)) - 1;
}
// Needs no mask: handles from makeHandle have a clear top bit, and a negative one gives a number
// too large to match any masked generation.
std::uint32_t handleGeneration(Evaluator::Handle h)
{
    return std::uint32_t(h) >> kPositionBits;
}

// The result points into the text passed in and is valid only as long as that text is.
std::string_view trimBlanks(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Reads up to five numbers separated by commas, in the order of the table below. A field that is
// empty, malformed, zero, negative or too large for an int keeps its default: "5000,,20" sets
// maxText to 5000 and maxFunctions to 20 and leaves maxVariables alone.
Limits parseLimits(std::string_view config)
{
    Limits l;
    int *fields[] = {&l.maxText, &l.maxVariables, &l.maxFunctions, &l.maxItems, &l.maxDepth};
    std::size_t i = 0;
    while (i < std::size(fields)) {
        const std::size_t comma = config.find(',');
        // Without a further comma the count is npos, and substr takes the rest of the text.
        const std::string_view field = trimBlanks(config.substr(0, comma));
        int v = 0;
        const auto r = std::from_chars(field.data(), field.data() + field.size(), v);
        // The pointer test demands that the whole field was read, so "12x" is refused and not
        // taken as 12.
        if (r.ec == std::errc() && r.ptr == field.data() + field.size() && v > 0)
            *fields[i] = v;
        ++i;
        if (comma == std::string_view::npos)
            break;
        config.remove_prefix(comma + 1);
    }
    // A handle cannot address more positions than this, whatever the configuration asks for.
    if (l.maxItems > kPositions)
        l.maxItems = kPositions;
    if (l.maxDepth > 1000)
        l.maxDepth = 1000;
    return l;
}

} // namespace

// The state behind an Evaluator. The items own the compiled code and remember the replaced
// functions; the tables further down repeat what evaluation needs, so that a lookup takes one
// index and one comparison. Whatever changes the items must keep these tables in step.
struct Evaluator::Impl {
    // One step of the stack. Failed calls to evParse and evDefineFunction leave an Empty item, so
    // that a caller can release by the number of calls made without tracking which succeeded.
    struct Item {
        enum Kind : std::uint8_t { Empty, Expression, Function } kind = Empty;
        Handle handle = 0;
        std::unique_ptr<Compiled> code;
        std::string functionKey; // name/arity
        std::string functionName;
        // The definition with the same name and arity that this one replaced, or null; releaseTop
        // puts it back.
        std::shared_ptr<const FunctionDef> previous;
    };

    // Lets evaluateText run its code through the public evEvaluate.
    Evaluator *self = nullptr;
    const void *const *labels = nullptr; // handlers of threaded code, null for the switch
    bool exportingLabels = false;

    World world;
    Limits limits;
    MathContext ctx;
    bool fold = true;
    std::vector<Item> items;
    // One counter for each item position. evReset leaves them running, so an expression handle
    // from before a reset does not match a new item in the same place.
    std::vector<std::uint32_t> generation = std::vector<std::uint32_t>(kPositions, 0);
    // Shared by all variables, which disappear together in evReset and not one by one.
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

    // The text limit doubles as the instruction limit, and the function limit as the inlining
    // depth.
    CompileOptions options() const
    {
        CompileOptions o;
        o.fold = fold;
        o.maxInstructions = limits.maxText;
        o.maxInlineDepth = limits.maxFunctions;
        return o;
    }

    // A text of exactly maxText bytes still passes. Sets the error itself, so callers just return.
    bool tooLong(std::string_view text)
    {
        if (text.size() <= std::size_t(limits.maxText))
            return false;
        setError(everr::Limit, "");
        return true;
    }

    // Must run for each compiled expression before it is evaluated: the machines write to these
    // buffers without checking their size. The buffers only grow, so the largest expression so far
    // decides.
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
        // The length is checked first, before any parsing work is spent on the text.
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
        // Stores in each instruction the address where evEvaluate runs it. The enum and the label
        // table expand from the same list, so the op is the index. Without threaded code labels is
        // null and the handlers stay unset.
        if (labels)
            for (Instr &in : out.code)
                in.handler = labels[static_cast<int>(in.op)];
        reserveScratch(out);
        return true;
    }

    // Evaluates a text now; false with the error set.
    bool evaluateText(std::string_view text, double &value)
    {
        // Lives just for this call and never becomes an item, so handles and release counts are
        // unaffected.
        Compiled c;
        if (!build(text, c))
            return false;
        // Run through evEvaluate's machine under the temporary handle.
        exprHandle[0] = kTemporaryHandle;
        exprCode[0] = &c;
        value = self->evEvaluate(kTemporaryHandle);
        // Slot 0 must be emptied before the local code goes away. The null pointer also makes
        // handle 0 invalid, because a 0 in the handle table alone would match it.
        exprHandle[0] = 0;
        exprCode[0] = nullptr;
        // Tests the code and not the value, since NaN can be a regular result.
        return error == 0;
    }

    void pushItem(Item item)
    {
        if (items.size() < kItemHardCap)
            items.push_back(std::move(item));
    }

    // Checked before a handle is made, so valid items stay within the positions a handle can
    // address. Only Empty items pile up beyond the limit.
    bool itemRoom()
    {
        if (items.size() < std::size_t(limits.maxItems))
            return true;
        setError(everr::Limit, "");
        return false;
    }

    // Belongs to the next item pushed, so nothing may be pushed or released in between. If
    // position 0 is released and used again, its handle goes from 4097 to 8193, and the old one no
    // longer matches.
    Handle nextHandle()
    {
        const int pos = int(items.size());
        return makeHandle(++generation[std::size_t(pos)], pos);
    }

    // Direct tables for the hot paths, indexed by the low bits of a handle
    // (position + 1; slot 0 stays empty).
    std::vector<Handle> exprHandle = std::vector<Handle>(kPositions + 1, 0);
    // Plain pointers to code owned by the items; releaseTop clears them before the code is
    // destroyed.
    std::vector<Compiled *> exprCode = std::vector<Compiled *>(kPositions + 1, nullptr);
    // Points at the variables' values, so the storage must not move them when it grows. The table
    // keeps its size for good, as slots_ holds its address.
    std::vector<double *> varSlot = std::vector<double *>(kPositions + 1, nullptr);

    // The slot picks the candidate, and the comparison of the full handle rejects one from an
    // older generation.
    Compiled *findExpression(Handle h) const
    {
        const std::uint32_t slot = std::uint32_t(h) & kPositions;
        return exprHandle[slot] == h ? exprCode[slot] : nullptr;
    }

    // Does not look at the live flag, so a released variable is still found until the next reset.
    // Handle 0 ends at the empty slot 0 and gives null.
    double *findStorage(Handle h) const
    {
        if (handleGeneration(h) != (variableGeneration & kGenerationMask))
            return nullptr;
        return varSlot[std::uint32_t(h) & kPositions];
    }

    // findStorage has ruled out foreign handles and position -1, so the index is valid here.
    World::Variable *findVariable(Handle h)
    {
        if (!findStorage(h))
            return nullptr;
        return &world.variables[std::size_t(handlePosition(h))];
    }

    // Undoes the newest item. The caller makes sure that there is one.
    void releaseTop()
    {
        Item &it = items.back();
        if (it.kind == Item::Expression) {
            const std::uint32_t slot = std::uint32_t(it.handle) & kPositions;
            exprHandle[slot] = 0;
            exprCode[slot] = nullptr;
        }
        if (it.kind == Item::Function) {
            // After f(x)=x and then f(x)=x^2, releasing the second makes the first current again.
            // This works only from the top down, because each item remembers just the definition
            // directly beneath it.
            if (it.previous)
                world.functions[it.functionKey] = it.previous;
            else
                world.functions.erase(it.functionKey);
            // Counts the definitions of a name over all arities; the name is forgotten when the
            // last of them goes.
            const auto n = world.functionNames.find(it.functionName);
            if (n != world.functionNames.end() && --n->second <= 0)
                world.functionNames.erase(n);
            --liveFunctions;
        }
        items.pop_back();
    }
};

// slots_ keeps the address of the variable table, which is why evReset fills that table with nulls
// and does not replace it.
Evaluator::Evaluator() : d(std::make_unique<Impl>()), slots_(d->varSlot.data())
{
    d->self = this;
    d->exportingLabels = true;
    // Label addresses can be taken only inside the function that contains them, so evEvaluate is
    // called once to hand out its table. In a build without threaded code this is an ordinary call
    // with an invalid handle, whose error is cleared below.
    evEvaluate(0);
    d->exportingLabels = false;
    d->clearError();
}
// Defined here because destroying the unique_ptr needs the complete Impl.
Evaluator::~Evaluator() = default;

// Drops all items, variables, functions and aliases and takes new limits; the angle mode and the
// folding switch stay as they were.
void Evaluator::evReset(std::string_view config)
{
    const MathContext ctx = d->ctx;
    const bool fold = d->fold;
    // Going through releaseTop also clears the expression tables, which would otherwise keep
    // pointers to deleted code.
    while (!d->items.empty())
        d->releaseTop();
    d->world = World{};
    std::fill(d->varSlot.begin(), d->varSlot.end(), nullptr);
    d->limits = parseLimits(config);
    d->ctx = ctx;
    d->fold = fold;
    d->liveFunctions = 0;
    // Makes every earlier variable handle stale, even where a new variable lands in the same
    // position.
    ++d->variableGeneration;
    slotGeneration_ = d->variableGeneration & kGenerationMask;
    d->clearError();
}

// Takes "name" or "name=expression" and returns 0 on failure. Defining a name again keeps its
// storage and handle, so expressions compiled before see the new value.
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
    // Evaluated before the name is entered or changed: with a = 2, "a=a+1" gives 3, and a failing
    // expression leaves the variables as they were.
    if (eq != std::string_view::npos && !d->evaluateText(text.substr(eq + 1), value))
        return 0;
    const std::string key = foldName(name);
    World &w = d->world;
    int idx;
    const auto it = w.variableIndex.find(key);
    if (it != w.variableIndex.end()) {
        idx = it->second;
        World::Variable &v = w.variables[std::size_t(idx)];
        // A bare name leaves the value of a live variable alone, but one that had been released
        // starts again at 0.
        if (eq != std::string_view::npos || !v.live)
            *v.storage = value;
        v.live = true;
    } else {
        // Released variables count too, since they keep their place until the next reset.
        if (w.variables.size() >= std::size_t(d->limits.maxVariables) ||
            w.variables.size() >= std::size_t(kPositions)) {
            d->setError(everr::Limit, "");
            return 0;
        }
        // Stored first, because the record and the table below take the address of the new
        // element.
        w.storage.push_back(value);
        idx = int(w.variables.size());
        w.variables.push_back({key, &w.storage.back(), true});
        d->varSlot[std::size_t(idx) + 1] = &w.storage.back();
        w.variableIndex.emplace(key, idx);
    }
    d->clearError();
    return makeHandle(d->variableGeneration, idx);
}

// Only marks the variable. Its storage remains, so compiled code that points at it can still read
// it.
void Evaluator::evReleaseVariable(Handle variable)
{
    if (World::Variable *v = d->findVariable(variable))
        v->live = false;
}

// Adds one item whether it succeeds or not, up to the hard cap. The world is changed only after
// every check has passed, so a failure leaves an older definition in force.
void Evaluator::evDefineFunction(std::string_view definition)
{
    Impl::Item item;
    // item.kind is still Empty at each of these exits, so releasing the item later changes no
    // function.
    const auto fail = [&](int code, std::string data) {
        d->setError(code, std::move(data));
        d->pushItem(std::move(item));
    };
    if (d->tooLong(definition) || !d->itemRoom()) {
        d->pushItem(std::move(item));
        return;
    }
    // The first "=" separates the header; further ones belong to the body, as in
    // f(x)=iif(x=0,1,2).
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
    // Runs before the new definition is entered, so a call to the same name inside the body binds
    // to the earlier definition and not to itself.
    parseExpression(d->world, d->limits, definition.substr(eq + 1), &params, p);
    if (p.error)
        return fail(p.error, std::move(p.data));
    // Compiled just to find errors and exceeded limits now; the result is dropped, and the tokens
    // are kept for inlining into callers.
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
    // Creates a null entry for a new function, so previous is then null and releaseTop erases the
    // entry.
    auto &slot = d->world.functions[item.functionKey];
    item.previous = slot;
    slot = std::move(def);
    ++d->world.functionNames[item.functionName];
    ++d->liveFunctions;
    d->pushItem(std::move(item));
    d->clearError();
}

// Makes one name mean another. It adds no item, so an alias cannot be released singly and lasts
// until evReset.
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
    // An alias of an alias is stored with the final target: if b means c, making a an alias of b
    // stores a as c. This saves following a chain at lookup.
    if (const auto t = aliases.find(to); t != aliases.end())
        to = t->second;
    // A name aliased to itself counts as success and stores nothing.
    if (from == to) {
        d->clearError();
        return;
    }
    // Changing an existing alias is allowed even when the table is full.
    if (!aliases.count(from) && aliases.size() >= std::size_t(d->limits.maxFunctions)) {
        d->setError(everr::Limit, "");
        return;
    }
    aliases[from] = to;
    d->clearError();
}

// Pushes an item in every case, an Empty one on failure, and returns 0 when the text did not
// compile. The code stays until evReleaseExpr reaches it or evReset runs.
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
    // Moving the unique_ptr into the item does not move the code itself, so this address stays
    // good, even when the item list grows.
    d->exprCode[slot] = code.get();
    item.code = std::move(code);
    const Handle h = item.handle;
    d->pushItem(std::move(item));
    d->clearError();
    return h;
}

namespace {

// The portable machine: every instruction, from pc on, until Ret.
double runPortable(const Instr *code, const Instr *pc, double acc, double *sp, double *locals, const MathContext &ctx,
                   int &err)
{
    int e = 0;
    // The step after each instruction is taken here, which is why the conditional jumps below set
    // pc to one before their target.
    for (;; ++pc) {
        switch (pc->op) {
        case Op::LoadK:
            acc = pc->k;
            break;
        case Op::LoadV:
            acc = *pc->p;
            break;
        case Op::Push:
            *sp++ = acc;
            break;
        case Op::Pop:
            acc = *--sp;
            break;
        case Op::StoreLocal:
            locals[pc->local] = acc;
            break;
        case Op::PushLoadK:
            *sp++ = acc;
            acc = pc->k;
            break;
        case Op::PushLoadV:
            *sp++ = acc;
            acc = *pc->p;
            break;
        case Op::SqrV:
            acc = *pc->p;
            acc = acc * acc;
            break;
        case Op::PushSqrV:
            *sp++ = acc;
            acc = *pc->p;
            acc = acc * acc;
            break;
        case Op::MulVAddV:
            acc = acc * *pc->p + *pc->p2;
            break;
        case Op::MulKAddK:
            acc = acc * pc->k + pc->k2;
            break;
        case Op::AddS:
            acc = *--sp + acc;
            break;
        case Op::AddK:
            acc += pc->k;
            break;
        case Op::AddV:
            acc += *pc->p;
            break;
        // The left operand waits on the stack and the right one is in acc: for 7 - 2, 7 was pushed
        // and acc is 2, giving 5.
        case Op::SubS:
            acc = *--sp - acc;
            break;
        case Op::SubK:
            acc -= pc->k;
            break;
        case Op::SubV:
            acc -= *pc->p;
            break;
        // The reversed form has the constant on the left, as in 1 - x.
        case Op::SubRK:
            acc = pc->k - acc;
            break;
        case Op::SubRV:
            acc = *pc->p - acc;
            break;
        case Op::MulS:
            acc = *--sp * acc;
            break;
        case Op::MulK:
            acc *= pc->k;
            break;
        case Op::MulV:
            acc *= *pc->p;
            break;
        // The divisor is in acc and the dividend on the stack. A zero divisor is an error here and
        // does not give infinity.
        case Op::DivS:
            --sp;
            if (acc == 0)
                goto divByZero;
            acc = *sp / acc;
            break;
        case Op::DivK:
            if (pc->k == 0)
                goto divByZero;
            acc /= pc->k;
            break;
        case Op::DivV:
            if (*pc->p == 0)
                goto divByZero;
            acc /= *pc->p;
            break;
        case Op::DivRK:
            if (acc == 0)
                goto divByZero;
            acc = pc->k / acc;
            break;
        case Op::DivRV:
            if (acc == 0)
                goto divByZero;
            acc = *pc->p / acc;
            break;
        // The operands are the other way round: acc is the dividend, and the divisor comes from
        // the stack.
        case Op::DivSR:
            --sp;
            if (*sp == 0)
                goto divByZero;
            acc = acc / *sp;
            break;
        case Op::AddMulKV:
            acc += pc->k2 * *pc->p;
            break;
        case Op::SubMulKV:
            acc -= pc->k2 * *pc->p;
            break;
        case Op::RSubMulKV:
            acc = pc->k2 * *pc->p - acc;
            break;
        // Comparisons give 1 or 0 as ordinary numbers, so they can be used in further arithmetic;
        // If treats any value but 0 as true.
        case Op::LtK:
            acc = acc < pc->k ? 1.0 : 0.0;
            break;
        case Op::LeK:
            acc = acc <= pc->k ? 1.0 : 0.0;
            break;
        case Op::GtK:
            acc = acc > pc->k ? 1.0 : 0.0;
            break;
        case Op::GeK:
            acc = acc >= pc->k ? 1.0 : 0.0;
            break;
        case Op::EqK:
            acc = acc == pc->k ? 1.0 : 0.0;
            break;
        case Op::NeK:
            acc = acc != pc->k ? 1.0 : 0.0;
            break;
        // From here on the operators run through function pointers. They report a domain error in
        // e, which must be checked before acc is used.
        case Op::BinS:
            --sp;
            acc = pc->bin(*sp, acc, e);
            if (e)
                goto failed;
            break;
        case Op::BinK:
            acc = pc->bin(acc, pc->k, e);
            if (e)
                goto failed;
            break;
        case Op::BinV:
            acc = pc->bin(acc, *pc->p, e);
            if (e)
                goto failed;
            break;
        case Op::BinRK:
            acc = pc->bin(pc->k, acc, e);
            if (e)
                goto failed;
            break;
        case Op::BinRV:
            acc = pc->bin(*pc->p, acc, e);
            if (e)
                goto failed;
            break;
        case Op::BinSR:
            --sp;
            acc = pc->bin(acc, *sp, e);
            if (e)
                goto failed;
            break;
        case Op::Neg:
            acc = -acc;
            break;
        case Op::NegV:
            acc = -*pc->p;
            break;
        case Op::Sqr:
            acc = acc * acc;
            break;
        case Op::Cube:
            acc = acc * (acc * acc);
            break;
        case Op::CubeV:
            acc = *pc->p;
            acc = acc * (acc * acc);
            break;
        // Zero to a negative power would divide by zero, so it is refused before powInt is called.
        case Op::PowI:
            if (pc->n < 0 && acc == 0) {
                e = everr::Power;
                goto failed;
            }
            acc = powInt(acc, pc->n);
            break;
        // NaN and negative zero pass this test and go to std::sqrt.
        case Op::Sqrt:
            if (acc < 0) {
                e = everr::Sqrt;
                goto failed;
            }
            acc = std::sqrt(acc);
            break;
        case Op::Abs:
            acc = std::fabs(acc);
            break;
        case Op::Call1:
            acc = pc->un(acc, ctx, e);
            if (e)
                goto failed;
            break;
        // For a target of 12, pc becomes 11 and the loop steps on to 12.
        case Op::If:
            if (acc == 0)
                pc = code + pc->n - 1;
            break;
        // The comparison is negated and not turned into >=, so NaN takes the second branch, just
        // as LtK followed by If would.
        case Op::IfLtK:
            if (!(acc < pc->k))
                pc = code + pc->n - 1;
            break;
        case Op::IfLeK:
            if (!(acc <= pc->k))
                pc = code + pc->n - 1;
            break;
        case Op::IfGtK:
            if (!(acc > pc->k))
                pc = code + pc->n - 1;
            break;
        case Op::IfGeK:
            if (!(acc >= pc->k))
                pc = code + pc->n - 1;
            break;
        case Op::IfEqK:
            if (!(acc == pc->k))
                pc = code + pc->n - 1;
            break;
        case Op::IfNeK:
            if (!(acc != pc->k))
                pc = code + pc->n - 1;
            break;
        // Reached at the end of the first branch. It jumps to EndIf, and the loop then steps past
        // that.
        case Op::Else:
            pc = code + pc->n;
            break; // then past EndIf
        case Op::EndIf:
            break;
        // The only regular way out. The loop has no end check, so all code has to finish with Ret.
        case Op::Ret:
            return acc;
        }
    }
divByZero:
    e = everr::DivByZero;
failed:
    err = e;
    return kNaN;
}

// Result bookkeeping of evEvaluate.
inline double finishEvaluation(Evaluator::Impl &im, double acc, int e);

// The rest of an evaluation in the portable machine; a separate function so that
// evEvaluate reaches it by a tail call and itself calls nothing.
[[gnu::noinline]] double continuePortable(Evaluator::Impl &im, const Instr *code, const Instr *pc, double acc,
                                          double *sp, double *locals);

// Out of line as well, because setting the error text needs calls that evEvaluate itself is meant
// to avoid.
[[gnu::noinline]] double invalidHandle(Evaluator::Impl &im);

} // namespace

// The machine that evaluates one value. With GCC and clang every instruction
// ends in its own indirect jump to the next one's handler (threaded code), which
// branch prediction handles far better than one shared switch. Lookup, machine
// and error state share one function to keep the call cheap.
#if defined(__GNUC__)
#define LORIMUND_EV_THREADED 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#endif

// Runs the code of a handle with the variables' present values; an unknown handle gives NaN and
// the BadTerm error. It relies on build having set the handlers and grown the stack. The stack,
// the locals and the error state are shared, so one evaluator must not run two evaluations at a
// time.
double Evaluator::evEvaluate(Handle expression)
{
    Impl &im = *d;
    const std::uint32_t slot = std::uint32_t(expression) & kPositions;
    Compiled *const c = im.exprHandle[slot] == expression ? im.exprCode[slot] : nullptr;
#ifdef LORIMUND_EV_THREADED
#define LORIMUND_EV_LABEL(name) &&L_##name,
    static const void *const labels[] = {LORIMUND_EV_OPS(LORIMUND_EV_LABEL)};
#undef LORIMUND_EV_LABEL
#endif
    if (!c) {
#ifdef LORIMUND_EV_THREADED
        // Reached from the constructor, which asks for the label table and not for a value.
        if (im.exportingLabels) {
            im.labels = labels;
            return 0;
        }
#endif
        return invalidHandle(im);
    }

    const Instr *const code = c->code.data();
    double *const locals = c->locals.data();
    double *sp = im.stack.data();
    double acc = 0;
    int e = 0;
#ifdef LORIMUND_EV_THREADED
    const Instr *pc = code;
// NEXT steps forward before jumping, while JUMP runs the instruction pc already points at. The
// first instruction and branch targets therefore use JUMP.
#define NEXT goto *(++pc)->handler
#define JUMP goto * pc->handler
    JUMP;
L_LoadK:
    acc = pc->k;
    NEXT;
L_LoadV:
    acc = *pc->p;
    NEXT;
L_Push:
    *sp++ = acc;
    NEXT;
L_Pop:
    acc = *--sp;
    NEXT;
L_StoreLocal:
    locals[pc->local] = acc;
    NEXT;
L_PushLoadK:
    *sp++ = acc;
    acc = pc->k;
    NEXT;
L_PushLoadV:
    *sp++ = acc;
    acc = *pc->p;
    NEXT;
L_SqrV:
    acc = *pc->p;
    acc = acc * acc;
    NEXT;
L_PushSqrV:
    *sp++ = acc;
    acc = *pc->p;
    acc = acc * acc;
    NEXT;
L_MulVAddV:
    acc = acc * *pc->p + *pc->p2;
    NEXT;
L_MulKAddK:
    acc = acc * pc->k + pc->k2;
    NEXT;
L_AddS:
    acc = *--sp + acc;
    NEXT;
L_AddK:
    acc += pc->k;
    NEXT;
L_AddV:
    acc += *pc->p;
    NEXT;
L_SubS:
    acc = *--sp - acc;
    NEXT;
L_SubK:
    acc -= pc->k;
    NEXT;
L_SubV:
    acc -= *pc->p;
    NEXT;
L_SubRK:
    acc = pc->k - acc;
    NEXT;
L_SubRV:
    acc = *pc->p - acc;
    NEXT;
L_MulS:
    acc = *--sp * acc;
    NEXT;
L_MulK:
    acc *= pc->k;
    NEXT;
L_MulV:
    acc *= *pc->p;
    NEXT;
// The stack is popped before the test. On an error its contents no longer matter, because each
// evaluation starts again at the bottom of the stack.
L_DivS:
    --sp;
    if (acc == 0)
        goto divByZero;
    acc = *sp / acc;
    NEXT;
L_DivK:
    if (pc->k == 0)
        goto divByZero;
    acc /= pc->k;
    NEXT;
L_DivV:
    if (*pc->p == 0)
        goto divByZero;
    acc /= *pc->p;
    NEXT;
L_DivRK:
    if (acc == 0)
        goto divByZero;
    acc = pc->k / acc;
    NEXT;
L_DivRV:
    if (acc == 0)
        goto divByZero;
    acc = *pc->p / acc;
    NEXT;
L_DivSR:
    --sp;
    if (*sp == 0)
        goto divByZero;
    acc = acc / *sp;
    NEXT;
L_AddMulKV:
    acc += pc->k2 * *pc->p;
    NEXT;
L_SubMulKV:
    acc -= pc->k2 * *pc->p;
    NEXT;
L_RSubMulKV:
    acc = pc->k2 * *pc->p - acc;
    NEXT;
L_LtK:
    acc = acc < pc->k ? 1.0 : 0.0;
    NEXT;
L_LeK:
    acc = acc <= pc->k ? 1.0 : 0.0;
    NEXT;
L_GtK:
    acc = acc > pc->k ? 1.0 : 0.0;
    NEXT;
L_GeK:
    acc = acc >= pc->k ? 1.0 : 0.0;
    NEXT;
L_EqK:
    acc = acc == pc->k ? 1.0 : 0.0;
    NEXT;
L_NeK:
    acc = acc != pc->k ? 1.0 : 0.0;
    NEXT;
L_Neg:
    acc = -acc;
    NEXT;
L_NegV:
    acc = -*pc->p;
    NEXT;
L_Sqr:
    acc = acc * acc;
    NEXT;
L_Cube:
    acc = acc * (acc * acc);
    NEXT;
L_CubeV:
    acc = *pc->p;
    acc = acc * (acc * acc);
    NEXT;
L_Sqrt:
    // acc keeps its old value on this path, but finishEvaluation returns NaN whenever e is set.
    if (acc < 0) {
        e = everr::Sqrt;
        goto finish;
    }
    acc = std::sqrt(acc);
    NEXT;
L_Abs:
    acc = std::fabs(acc);
    NEXT;
L_If:
    // The target is used as it is, without the - 1 of runPortable, since JUMP does not step first.
    if (acc == 0) {
        pc = code + pc->n;
        JUMP;
    }
    NEXT;
L_IfLtK:
    if (!(acc < pc->k)) {
        pc = code + pc->n;
        JUMP;
    }
    NEXT;
L_IfLeK:
    if (!(acc <= pc->k)) {
        pc = code + pc->n;
        JUMP;
    }
    NEXT;
L_IfGtK:
    if (!(acc > pc->k)) {
        pc = code + pc->n;
        JUMP;
    }
    NEXT;
L_IfGeK:
    if (!(acc >= pc->k)) {
        pc = code + pc->n;
        JUMP;
    }
    NEXT;
L_IfEqK:
    if (!(acc == pc->k)) {
        pc = code + pc->n;
        JUMP;
    }
    NEXT;
L_IfNeK:
    if (!(acc != pc->k)) {
        pc = code + pc->n;
        JUMP;
    }
    NEXT;
L_Else:
    // Goes one beyond EndIf, to the same place that runPortable reaches by its loop step.
    pc = code + pc->n + 1;
    JUMP; // past EndIf
L_EndIf:
    NEXT;
L_Ret:
    goto finish;
    // Instructions that call out continue in the portable machine, so that
    // this function calls nothing and needs no saved registers.
L_BinS:
L_BinK:
L_BinV:
L_BinRK:
L_BinRV:
L_BinSR:
L_PowI:
L_Call1:
    // pc still points at the instruction that needs the call, and acc and sp are unchanged, so the
    // portable machine starts with exactly that one. It then runs all the rest up to Ret; control
    // does not come back here. In sin(x) + 1 the addition is done over there too.
    return continuePortable(im, code, pc, acc, sp, locals);
#undef NEXT
#undef JUMP
divByZero:
    e = everr::DivByZero;
#else
    // Without label addresses the portable machine runs the whole code from its first instruction.
    return continuePortable(im, code, code, acc, sp, locals);
#endif
finish:
    return finishEvaluation(im, acc, e);
}

namespace {

// Each evaluation replaces the previous error state, and a success clears it. Errors found while
// running carry no data, unlike those of the parser.
inline double finishEvaluation(Evaluator::Impl &im, double acc, int e)
{
    if (e) {
        im.error = e;
        im.data.clear();
        return kNaN;
    }
    im.error = 0;
    // Tested first to spare the usual case a write to the string.
    if (!im.data.empty())
        im.data.clear();
    return acc;
}

// The angle mode is read from im.ctx at this moment, so compiled expressions follow a later change
// of it.
double continuePortable(Evaluator::Impl &im, const Instr *code, const Instr *pc, double acc, double *sp, double *locals)
{
    int e = 0;
    acc = runPortable(code, pc, acc, sp, locals, im.ctx, e);
    return finishEvaluation(im, acc, e);
}

double invalidHandle(Evaluator::Impl &im)
{
    im.setError(everr::BadTerm, "");
    return kNaN;
}

} // namespace

#ifdef LORIMUND_EV_THREADED
#pragma GCC diagnostic pop
#undef LORIMUND_EV_THREADED
#endif

// Evaluates a text once without keeping an item. A blank text counts as 0 without an error,
// whereas a failing one gives NaN and leaves the error set.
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

// Takes the newest items first, with functions, expressions and failed calls counting alike. A
// count above the number of items empties the stack, and zero or less does nothing.
void Evaluator::evReleaseExpr(int count)
{
    for (int i = 0; i < count && !d->items.empty(); ++i)
        d->releaseTop();
}

// Other values are ignored without an error. Existing expressions follow the new mode, because
// functions that depend on the angle are not folded at compile time.
void Evaluator::evSetTrigMode(int mode)
{
    if (mode >= 1 && mode <= 3)
        d->ctx.angleMode = mode;
}

int Evaluator::evGetError() const
{
    return d->error;
}
// Holds the offending header or the parser's data after a rejected text; it is empty after limit
// errors and errors during evaluation.
std::string Evaluator::evGetErrorData() const
{
    return d->data;
}

int Evaluator::maxTextLength() const
{
    return d->limits.maxText;
}

// Evaluates one expression for n values of a variable and writes n results. With nothing to do it
// clears the error and leaves out untouched; with an unknown expression all results become NaN.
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
    // build sized these buffers for every stored expression, so nothing is allocated here.
    const BlockScratch scratch{d->blockDoubles.data(), d->blockBytes.data(), d->blockErrors.data()};
    int e = 0;
    runBlock(*c, var ? var->storage : nullptr, values, out, n, scratch, d->ctx, e);
    // Leaves the variable as single evaluations in sequence would: after the values 1, 2, 3 it
    // holds 3.
    if (var)
        *var->storage = values[n - 1];
    d->error = e;
    if (!d->data.empty())
        d->data.clear();
}

// Like evEvaluateBlock, but with a second variable held at fixedValue for this run. It writes
// neither the error state nor any variable's storage: the code is the return value, and the
// scratch memory belongs to the caller. Callers have to check the result, as evGetError does not
// show it.
int Evaluator::evEvaluateBlockFixing(Handle expression, Handle variable, const double *values, double *out, int n,
                                     Handle fixed, double fixedValue, BlockBuffers &buffers) const
{
    if (n <= 0 || !values || !out)
        return 0;
    const Compiled *c = d->findExpression(expression);
    if (!c) {
        for (int i = 0; i < n; ++i)
            out[i] = kNaN;
        return everr::BadTerm;
    }
    // The buffers grow when an expression needs more and are never shrunk, so a caller can reuse
    // them across calls.
    if (buffers.doubles.size() < ev::blockDoubles(*c))
        buffers.doubles.resize(ev::blockDoubles(*c));
    if (buffers.bytes.size() < ev::blockBytes(*c))
        buffers.bytes.resize(ev::blockBytes(*c));
    if (buffers.errors.size() < std::size_t(ev::kBlock))
        buffers.errors.resize(std::size_t(ev::kBlock));
    const BlockScratch scratch{buffers.doubles.data(), buffers.bytes.data(), buffers.errors.data()};
    int e = 0;
    runBlock(*c, d->findStorage(variable), values, out, n, scratch, d->ctx, e, d->findStorage(fixed), fixedValue);
    return e;
}

// Affects texts compiled from now on; existing code stays as it was built.
void Evaluator::setConstantFolding(bool on)
{
    d->fold = on;
}
bool Evaluator::constantFolding() const
{
    return d->fold;
}

} // namespace lorimund
