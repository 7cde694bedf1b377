/*
 * Evaluates one compiled expression for a whole array of inputs, working on kBlock lanes per
 * instruction instead of one value. runBlock cuts the array into blocks and hands each to
 * BlockRun::run, which sets up the input, the active mask and the error lanes before exec
 * interprets the code. The accumulator, stack, locals and masks all live in scratch memory that
 * the caller sizes with blockDoubles and blockBytes. Lanes may disagree on a condition, so both
 * branches can run over all lanes while the mask decides whose errors count, and the results are
 * blended afterwards. One BlockRun serves all blocks of a call and carries its mask and error
 * state from one pass to the next.
 */
#include "evaluator/vm.h"

#include "evaluator/evaluator.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace lorimund::ev {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

// This sum must match the layout the BlockRun constructor carves out, because nothing checks
// bounds later. With maxStack 3, one local and maxIfDepth 2 it is 2 + 3 + 1 + 2 = 8 arrays of
// kBlock doubles.
std::size_t blockDoubles(const Compiled &c)
{
    // accumulator, padded input, stack, locals, saved then-values
    return std::size_t(kBlock) * std::size_t(2 + c.maxStack + int(c.locals.size()) + c.maxIfDepth);
}

// Must stay in step with the byte pointers set in the BlockRun constructor. For maxIfDepth 2 it
// gives 1 + 2 * 2 = 5 arrays of kBlock bytes plus 4 flag bytes; without any iif only the active
// mask remains.
std::size_t blockBytes(const Compiled &c)
{
    // active mask, per if level: outer mask, condition mask, two flags
    return std::size_t(kBlock) * std::size_t(1 + 2 * c.maxIfDepth) + 2 * std::size_t(c.maxIfDepth);
}

namespace {

constexpr int B = kBlock;

// Lane-wise interpretation of the same code: every instruction works on kBlock
// values at once. Errors are recorded per lane (the first one counts, as when
// evaluating one value) and only for lanes that the iif branches leave active.
class BlockRun {
public:
    // Only divides the scratch memory and initialises none of it; the first run() does that. The
    // compiled code, the context and the scratch are held by reference or pointer, so they must
    // outlive this object.
    BlockRun(const Compiled &c, const double *x, const BlockScratch &s, const MathContext &ctx, const double *fixed,
             double fixedValue)
        : c_(c), x_(x), fixed_(fixed), fixedValue_(fixedValue), ctx_(ctx), err_(s.errors)
    {
        ownAcc_ = acc_ = s.doubles;
        pad_ = acc_ + B;
        stack_ = pad_ + B;
        locals_ = stack_ + std::size_t(B) * std::size_t(c.maxStack);
        thenVals_ = locals_ + std::size_t(B) * c.locals.size();
        act_ = s.bytes;
        outer_ = act_ + B;
        cond_ = outer_ + std::size_t(B) * std::size_t(c.maxIfDepth);
        flags_ = cond_ + std::size_t(B) * std::size_t(c.maxIfDepth);
    }

    // Evaluates lanes 0..m-1 of in; the result is in result(), errors in err_.
    // A full pass may work directly in the caller's output (target), which must
    // not overlap the input.
    void run(const double *in, int m, double *target)
    {
        // Only a full pass may write into the caller's array, since exec always writes all B lanes
        // and would run past the end of a shorter rest.
        acc_ = m == B && target ? target : ownAcc_;
        // A short last block is copied and filled with zeros, because the lane loops read B inputs
        // whatever m is. The zeros are evaluated too, but their mask bytes are 0, so for 1/x the
        // division by zero in a padding lane is not recorded.
        if (m < B) {
            std::memcpy(pad_, in, sizeof(double) * std::size_t(m));
            for (int i = m; i < B; ++i)
                pad_[i] = 0;
            in_ = pad_;
        } else {
            in_ = in;
        }
        // The masks are reset only when the last pass changed them.
        if (m < B || !allActive_) {
            std::memset(act_, 1, std::size_t(m));
            std::memset(act_ + m, 0, std::size_t(B - m));
            allActive_ = m == B;
        }
        // Clearing is needed only after a pass that recorded something. It has to precede exec, as
        // record() keeps an older non-zero code and would miss the new one.
        if (anyError_) {
            for (int i = 0; i < B; ++i)
                err_[i] = 0;
            anyError_ = false;
        }
        exec();
    }

    const double *result() const { return acc_; }
    bool anyError() const { return anyError_; }

private:
    // A lane keeps computing after its first error, where the evaluation of one value would stop,
    // so later codes for that lane are dropped. A code of 0 means no error and therefore cannot be
    // recorded. Inactive lanes are ignored because their values belong to the branch not taken or
    // to padding.
    void record(int i, int code)
    {
        // A lane keeps computing after its first error, where the evaluation of one value would
        // stop, so later codes for that lane are dropped. Inactive lanes are ignored because their
        // values belong to the branch not taken or to padding.
        if (act_[i] && err_[i] == 0) {
            err_[i] = code;
            anyError_ = true;
        }
    }

    // A lane array for variable operands: the input, a local, or null with the
    // scalar in s.
    const double *operand(const Instr &in, double &s) const
    {
        // The local index is tested before the pointer, so locals come from this run's lane arrays
        // and the Compiled object stays unmodified. After that, an operand whose address is x_
        // stands for the current inputs; being tested first, x wins should fixed_ be the same
        // address.
        if (in.local >= 0)
            return locals_ + std::size_t(B) * std::size_t(in.local);
        if (in.p == x_)
            return in_;
        s = in.p == fixed_ ? fixedValue_ : *in.p;
        return nullptr;
    }

    // Computes acc = f(acc, operand) in every lane, active or not. When o is null the scalar s is
    // the operand of all lanes, otherwise s is ignored. The type of f is a template parameter so
    // that each operation gets its own loop without an indirect call per lane.
    template <class F> void lanes(const double *o, double s, F f)
    {
        double *a = acc_;
        if (o) {
            for (int i = 0; i < B; ++i)
                a[i] = f(a[i], o[i]);
        } else {
            for (int i = 0; i < B; ++i)
                a[i] = f(a[i], s);
        }
    }

    // Swaps the arguments, so the operand becomes the left side and acc the right. For SubRK with
    // k = 10 and acc = 4, lanes() passes (4, 10) and f receives (10, 4), which gives 6.
    template <class F> void reversedLanes(const double *o, double s, F f)
    {
        lanes(o, s, [f](double a, double b) { return f(b, a); });
    }

    // Checks first with a loop that vectorises; lanes are looked at one by one
    // only when something is wrong.
    void divChecks(const double *o, double s)
    {
        // The arguments describe the divisor, and s counts only when o is null. A NaN divisor is
        // not an error, while -0.0 is, since it compares equal to 0. The division itself still
        // runs on the bad lanes.
        if (o) {
            int zero = 0;
            for (int i = 0; i < B; ++i)
                zero |= o[i] == 0;
            if (!zero)
                return;
            for (int i = 0; i < B; ++i)
                if (o[i] == 0)
                    record(i, everr::DivByZero);
        } else if (s == 0) {
            for (int i = 0; i < B; ++i)
                record(i, everr::DivByZero);
        }
    }

    // Has to run before the operation overwrites acc_, since the test looks at the argument and
    // not at the result. The operation still runs on the bad lanes; runBlock replaces their values
    // by NaN at the end.
    void accChecks(int code, bool (*bad)(double))
    {
        int any = 0;
        for (int i = 0; i < B; ++i)
            any |= bad(acc_[i]);
        if (!any)
            return;
        for (int i = 0; i < B; ++i)
            if (bad(acc_[i]))
                record(i, code);
    }

    // A null left or right selects the scalar next to it. Both arguments are read before acc_[i]
    // is written, so either side may be acc_ itself. f is called for inactive and padding lanes as
    // well; whatever error it reports there is discarded by record().
    void generic(BinaryFn f, const double *left, double ls, const double *right, double rs)
    {
        for (int i = 0; i < B; ++i) {
            int e = 0;
            const double a = left ? left[i] : ls;
            const double b = right ? right[i] : rs;
            acc_[i] = f(a, b, e);
            if (e)
                record(i, e);
        }
    }

    // The branch condition of If and the fused compare-and-branch instructions.
    void conditions(const Instr &in, std::uint8_t *cond) const
    {
        // Each entry becomes exactly 0 or 1, which the bit operations on the masks depend on. In
        // the default case a NaN counts as true because it differs from 0, matching runScalar,
        // which takes the else branch only for acc == 0.
        const double *a = acc_;
        const double k = in.k;
        switch (in.op) {
        case Op::IfLtK:
            for (int i = 0; i < B; ++i)
                cond[i] = a[i] < k;
            break;
        case Op::IfLeK:
            for (int i = 0; i < B; ++i)
                cond[i] = a[i] <= k;
            break;
        case Op::IfGtK:
            for (int i = 0; i < B; ++i)
                cond[i] = a[i] > k;
            break;
        case Op::IfGeK:
            for (int i = 0; i < B; ++i)
                cond[i] = a[i] >= k;
            break;
        case Op::IfEqK:
            for (int i = 0; i < B; ++i)
                cond[i] = a[i] == k;
            break;
        case Op::IfNeK:
            for (int i = 0; i < B; ++i)
                cond[i] = a[i] != k;
            break;
        default:
            for (int i = 0; i < B; ++i)
                cond[i] = a[i] != 0;
            break;
        }
    }

    // On x86-64 with GCC the lane loops also exist as AVX2 code, chosen at load
    // time when the processor has it. Rounding is the same (no fused
    // multiply-add), so results do not depend on the choice. (Not under
    // ThreadSanitizer: the choice is made before its run-time is ready.)
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
    __attribute__((target_clones("avx2", "default")))
#endif
    void
    exec()
    {
        // Each pass starts again with an empty stack and no open iif level; only Ret leaves the
        // loop. Since ++pc follows every instruction, a jump sets pc to one before its target.
        const Instr *const code = c_.code.data();
        double *sp = stack_;
        int depth = 0; // open iif levels
        double s = 0;
        for (const Instr *pc = code;; ++pc) {
            const Instr &in = *pc;
            switch (in.op) {
            case Op::LoadK:
                for (int i = 0; i < B; ++i)
                    acc_[i] = in.k;
                break;
            case Op::LoadV: {
                const double *o = operand(in, s);
                if (o)
                    std::memcpy(acc_, o, sizeof(double) * B);
                else
                    for (int i = 0; i < B; ++i)
                        acc_[i] = s;
                break;
            }
            case Op::Push:
                std::memcpy(sp, acc_, sizeof(double) * B);
                sp += B;
                break;
            case Op::Pop:
                sp -= B;
                std::memcpy(acc_, sp, sizeof(double) * B);
                break;
            case Op::PushLoadK:
            case Op::PushLoadV:
            case Op::PushSqrV:
                std::memcpy(sp, acc_, sizeof(double) * B);
                sp += B;
                if (in.op == Op::PushLoadK) {
                    for (int i = 0; i < B; ++i)
                        acc_[i] = in.k;
                    break;
                }
                [[fallthrough]];
            // Also entered from PushLoadV and PushSqrV once acc has been pushed, which is why the
            // opcode is tested again: PushLoadV wants the plain value, the other two its square.
            case Op::SqrV: {
                const double *o = operand(in, s);
                if (in.op == Op::PushLoadV) {
                    if (o)
                        std::memcpy(acc_, o, sizeof(double) * B);
                    else
                        for (int i = 0; i < B; ++i)
                            acc_[i] = s;
                } else if (o) {
                    for (int i = 0; i < B; ++i)
                        acc_[i] = o[i] * o[i];
                } else {
                    for (int i = 0; i < B; ++i)
                        acc_[i] = s * s;
                }
                break;
            }
            case Op::StoreLocal:
                std::memcpy(locals_ + std::size_t(B) * std::size_t(in.local), acc_, sizeof(double) * B);
                break;

            case Op::MulVAddV: {
                // The multiplication's operand is a plain variable (no local).
                double s2 = 0;
                Instr add = in;
                add.p = in.p2;
                const double *o = operand(in, s);
                const double *o2 = operand(add, s2);
                double *a = acc_;
                if (!o && !o2) {
                    for (int i = 0; i < B; ++i)
                        a[i] = a[i] * s + s2;
                } else {
                    for (int i = 0; i < B; ++i)
                        a[i] = a[i] * (o ? o[i] : s) + (o2 ? o2[i] : s2);
                }
                break;
            }
            // The factor is in k2, the variable in p. With k2 = 2, a variable of 5 and acc = 3,
            // AddMulKV gives 13, SubMulKV gives 3 - 10 = -7 and RSubMulKV gives 10 - 3 = 7.
            case Op::AddMulKV:
            case Op::SubMulKV:
            case Op::RSubMulKV: {
                const double *o = operand(in, s);
                const double k = in.k2;
                double *a = acc_;
                if (in.op == Op::AddMulKV) {
                    for (int i = 0; i < B; ++i)
                        a[i] += k * (o ? o[i] : s);
                } else if (in.op == Op::SubMulKV) {
                    for (int i = 0; i < B; ++i)
                        a[i] -= k * (o ? o[i] : s);
                } else {
                    for (int i = 0; i < B; ++i)
                        a[i] = k * (o ? o[i] : s) - a[i];
                }
                break;
            }
            // Here the popped value is the divisor, the opposite of DivS. With 6 on the stack and
            // 3 in acc, DivSR gives 3 / 6 = 0.5 and DivS gives 6 / 3 = 2, so each checks a
            // different array for zeros.
            case Op::DivSR:
                sp -= B;
                divChecks(sp, 0);
                lanes(sp, 0, [](double a, double b) { return a / b; });
                break;
            // Passes acc as the left argument and the popped value as the right; BinS passes them
            // the other way round. The order matters for functions that are not symmetric.
            case Op::BinSR:
                sp -= B;
                generic(in.bin, acc_, 0, sp, 0);
                break;
            case Op::NegV: {
                const double *o = operand(in, s);
                for (int i = 0; i < B; ++i)
                    acc_[i] = -(o ? o[i] : s);
                break;
            }
            case Op::MulKAddK: {
                const double k = in.k, k2 = in.k2;
                for (int i = 0; i < B; ++i)
                    acc_[i] = acc_[i] * k + k2;
                break;
            }
            case Op::AddS:
                sp -= B;
                lanes(sp, 0, [](double a, double b) { return b + a; });
                break;
            case Op::AddK:
                lanes(nullptr, in.k, [](double a, double b) { return a + b; });
                break;
            case Op::AddV: {
                const double *o = operand(in, s);
                lanes(o, s, [](double a, double b) { return a + b; });
                break;
            }
            // The left operand was pushed first, so the result is the popped value minus acc, as
            // in the scalar form *--sp - acc.
            case Op::SubS:
                sp -= B;
                reversedLanes(sp, 0, [](double a, double b) { return a - b; });
                break;
            case Op::SubK:
                lanes(nullptr, in.k, [](double a, double b) { return a - b; });
                break;
            case Op::SubV: {
                const double *o = operand(in, s);
                lanes(o, s, [](double a, double b) { return a - b; });
                break;
            }
            case Op::SubRK:
                reversedLanes(nullptr, in.k, [](double a, double b) { return a - b; });
                break;
            case Op::SubRV: {
                const double *o = operand(in, s);
                reversedLanes(o, s, [](double a, double b) { return a - b; });
                break;
            }
            case Op::MulS:
                sp -= B;
                lanes(sp, 0, [](double a, double b) { return b * a; });
                break;
            case Op::MulK:
                lanes(nullptr, in.k, [](double a, double b) { return a * b; });
                break;
            case Op::MulV: {
                const double *o = operand(in, s);
                lanes(o, s, [](double a, double b) { return a * b; });
                break;
            }

            // The divisors are in acc_, which the division overwrites, so the zero check must come
            // first.
            case Op::DivS:
                sp -= B;
                divChecks(acc_, 0);
                reversedLanes(sp, 0, [](double a, double b) { return a / b; });
                break;
            case Op::DivK:
                divChecks(nullptr, in.k);
                lanes(nullptr, in.k, [](double a, double b) { return a / b; });
                break;
            case Op::DivV: {
                const double *o = operand(in, s);
                divChecks(o, s);
                lanes(o, s, [](double a, double b) { return a / b; });
                break;
            }
            case Op::DivRK:
                divChecks(acc_, 0);
                reversedLanes(nullptr, in.k, [](double a, double b) { return a / b; });
                break;
            case Op::DivRV: {
                const double *o = operand(in, s);
                divChecks(acc_, 0);
                reversedLanes(o, s, [](double a, double b) { return a / b; });
                break;
            }

            case Op::LtK:
                lanes(nullptr, in.k, [](double a, double b) { return a < b ? 1.0 : 0.0; });
                break;
            case Op::LeK:
                lanes(nullptr, in.k, [](double a, double b) { return a <= b ? 1.0 : 0.0; });
                break;
            case Op::GtK:
                lanes(nullptr, in.k, [](double a, double b) { return a > b ? 1.0 : 0.0; });
                break;
            case Op::GeK:
                lanes(nullptr, in.k, [](double a, double b) { return a >= b ? 1.0 : 0.0; });
                break;
            case Op::EqK:
                lanes(nullptr, in.k, [](double a, double b) { return a == b ? 1.0 : 0.0; });
                break;
            case Op::NeK:
                lanes(nullptr, in.k, [](double a, double b) { return a != b ? 1.0 : 0.0; });
                break;

            case Op::BinS:
                sp -= B;
                generic(in.bin, sp, 0, acc_, 0);
                break;
            case Op::BinK:
                generic(in.bin, acc_, 0, nullptr, in.k);
                break;
            case Op::BinV: {
                const double *o = operand(in, s);
                generic(in.bin, acc_, 0, o, s);
                break;
            }
            case Op::BinRK:
                generic(in.bin, nullptr, in.k, acc_, 0);
                break;
            case Op::BinRV: {
                const double *o = operand(in, s);
                generic(in.bin, o, s, acc_, 0);
                break;
            }

            case Op::Neg:
                for (int i = 0; i < B; ++i)
                    acc_[i] = -acc_[i];
                break;
            case Op::Sqr:
                for (int i = 0; i < B; ++i)
                    acc_[i] = acc_[i] * acc_[i];
                break;
            case Op::CubeV: {
                const double *o = operand(in, s);
                if (o) {
                    for (int i = 0; i < B; ++i)
                        acc_[i] = o[i] * (o[i] * o[i]);
                } else {
                    for (int i = 0; i < B; ++i)
                        acc_[i] = s * (s * s);
                }
                break;
            }
            case Op::Cube:
                for (int i = 0; i < B; ++i)
                    acc_[i] = acc_[i] * (acc_[i] * acc_[i]);
                break;
            // A zero base fails only for a negative exponent, and the check must see acc_ before
            // it is replaced. Exponents 2 and 3 become plain products in a simple loop; for 3 it
            // is the same product as in powSmall, so both ways of evaluating agree. Other
            // exponents call powInt lane by lane.
            case Op::PowI: {
                const int n = in.n;
                if (n < 0)
                    accChecks(everr::Power, [](double v) { return v == 0; });
                if (n == 2) {
                    for (int i = 0; i < B; ++i)
                        acc_[i] = acc_[i] * acc_[i];
                } else if (n == 3) {
                    for (int i = 0; i < B; ++i)
                        acc_[i] = acc_[i] * (acc_[i] * acc_[i]);
                } else {
                    for (int i = 0; i < B; ++i)
                        acc_[i] = powInt(acc_[i], n);
                }
                break;
            }
            // Only values below zero fail. A NaN compares false and passes through as NaN without
            // an error code, just as in runScalar.
            case Op::Sqrt:
                accChecks(everr::Sqrt, [](double v) { return v < 0; });
                for (int i = 0; i < B; ++i)
                    acc_[i] = std::sqrt(acc_[i]);
                break;
            case Op::Abs:
                for (int i = 0; i < B; ++i)
                    acc_[i] = std::fabs(acc_[i]);
                break;
            // The function is called for all B lanes, including inactive ones, so it may see
            // arguments that the expression's own condition was meant to keep away. Their results
            // and errors do not reach the output.
            case Op::Call1:
                for (int i = 0; i < B; ++i) {
                    int e = 0;
                    acc_[i] = in.un(acc_[i], ctx_, e);
                    if (e)
                        record(i, e);
                }
                break;

            case Op::If:
            case Op::IfLtK:
            case Op::IfLeK:
            case Op::IfGtK:
            case Op::IfGeK:
            case Op::IfEqK:
            // The saved masks are indexed by nesting depth, so an iif inside a branch does not
            // disturb those of the enclosing one. depth must never exceed maxIfDepth, which sized
            // these arrays.
            case Op::IfNeK: {
                // The saved masks are indexed by nesting depth, so an iif inside a branch does not
                // disturb those of the enclosing one. The depth must not exceed maxIfDepth, which
                // sized these arrays.
                std::uint8_t *outer = outer_ + std::size_t(B) * std::size_t(depth);
                std::uint8_t *cond = cond_ + std::size_t(B) * std::size_t(depth);
                std::uint8_t *flags = flags_ + 2 * depth;
                ++depth;
                conditions(in, cond);
                // Saved before the mask is narrowed, as Else derives its own mask from it and
                // EndIf restores it.
                std::memcpy(outer, act_, B);
                unsigned thenLanes = 0, elseLanes = 0;
                // Counts the active lanes on each side, relying on mask bytes being exactly 0 or
                // 1. With outer 1,1,1,0 and cond 1,0,1,1 in the first four lanes, two go to the
                // then branch and one to the else branch; the inactive fourth counts for neither.
                for (int i = 0; i < B; ++i) {
                    thenLanes += outer[i] & cond[i];
                    elseLanes += outer[i] & (cond[i] ^ 1u);
                }
                const bool anyThen = thenLanes != 0, anyElse = elseLanes != 0;
                flags[0] = anyThen;
                flags[1] = anyElse;
                // When all active lanes go one way, the mask stays as it is.
                if (anyThen) {
                    if (anyElse)
                        for (int i = 0; i < B; ++i)
                            act_[i] = outer[i] & cond[i];
                } else if (anyElse) {
                    // in.n is the index of the first instruction after Else. If Else is at 6, in.n
                    // is 7 and pc is set to 6, so the loop's ++pc continues at 7 and the Else
                    // instruction itself is not executed.
                    pc = code + in.n - 1; // into the else branch
                } else {
                    // code[in.n - 1] is the Else instruction, whose n is the index of EndIf. EndIf
                    // must still be executed here to close the level, unlike in runScalar, which
                    // jumps past it.
                    pc = code + code[in.n - 1].n - 1; // to EndIf
                }
                break;
            }
            // Reached only by running through the then branch, because a jump into the else branch
            // lands behind this instruction.
            case Op::Else: {
                const int d = depth - 1;
                if (!flags_[2 * d + 1]) {
                    pc = code + in.n - 1; // to EndIf; acc holds the then-values
                    break;
                }
                const std::uint8_t *outer = outer_ + std::size_t(B) * std::size_t(d);
                const std::uint8_t *cond = cond_ + std::size_t(B) * std::size_t(d);
                // The else branch is about to reuse the accumulator, so the then-values are set
                // aside for EndIf. The else code begins with them still in acc_ and must load a
                // value before using it, and the then code must have left the stack pointer where
                // it found it.
                std::memcpy(thenVals_ + std::size_t(B) * std::size_t(d), acc_, sizeof(double) * B);
                for (int i = 0; i < B; ++i)
                    act_[i] = outer[i] & (cond[i] ^ 1u);
                break;
            }
            // Blending and restoring the mask are needed only when both branches ran. If just one
            // did, acc_ already holds its values and act_ was never narrowed. After a blend the
            // outer mask is back, so at Ret the mask is again what run() set up, and allActive_
            // relies on that.
            case Op::EndIf: {
                const int d = --depth;
                // Blending and restoring the mask are needed only when both branches ran. If just
                // one did, acc_ already holds its values and act_ was not narrowed. Either way the
                // mask is back to its state before the If, which allActive_ relies on from one
                // pass to the next.
                if (flags_[2 * d] && flags_[2 * d + 1]) {
                    const std::uint8_t *outer = outer_ + std::size_t(B) * std::size_t(d);
                    const std::uint8_t *cond = cond_ + std::size_t(B) * std::size_t(d);
                    const double *thenVals = thenVals_ + std::size_t(B) * std::size_t(d);
                    for (int i = 0; i < B; ++i)
                        acc_[i] = cond[i] ? thenVals[i] : acc_[i];
                    std::memcpy(act_, outer, B);
                }
                break;
            }
            case Op::Ret:
                return;
            }
        }
    }

    const Compiled &c_;
    const double *x_;
    const double *fixed_;
    double fixedValue_;
    const MathContext &ctx_;
    int *err_;
    // acc_ is either ownAcc_ or the caller's output and may change with each pass; the other
    // pointers keep their place in the scratch memory.
    double *acc_, *ownAcc_, *pad_, *stack_, *locals_, *thenVals_;
    std::uint8_t *act_, *outer_, *cond_, *flags_;
    const double *in_ = nullptr;
    // Starts as false so that the first pass writes the mask even when its block is full.
    bool allActive_ = false;
    bool anyError_ = true; // the error lanes start uninitialised
};

} // namespace

// Passes go through the array in ascending order. With n = 2 * kBlock + 5 there are two full
// passes and one of 5 lanes. For n = 0 nothing is evaluated and -1 is returned. err is written
// only when a value fails, so the caller should look at the result before reading it.
int runBlock(const Compiled &c, const double *x, const double *values, double *out, int n, const BlockScratch &scratch,
             const MathContext &ctx, int &err, const double *fixed, double fixedValue)
{
    BlockRun r(c, x, scratch, ctx, fixed, fixedValue);
    // Compared as integers: pointers into different arrays have no order.
    const auto address = [](const double *p) { return reinterpret_cast<std::uintptr_t>(p); };
    // Compares the half-open ranges, so arrays that merely touch do not overlap. If they do
    // overlap, as when out equals values, the pass must not compute in out: acc_ would overwrite
    // inputs that a later load of x in the same pass still needs.
    const bool overlap = address(out) < address(values + n) && address(values) < address(out + n);
    int first = -1;
    for (int base = 0; base < n; base += B) {
        const int m = n - base < B ? n - base : B;
        r.run(values + base, m, overlap ? nullptr : out + base);
        const double *v = r.result();
        if (!r.anyError()) {
            // After a pass straight into the output the values are already in place, and memcpy
            // must not be given identical ranges. Otherwise only m values are copied, leaving out
            // the padding.
            if (v != out + base)
                std::memcpy(out + base, v, sizeof(double) * std::size_t(m));
            continue;
        }
        // Lanes are visited in ascending order and first is set once, so the reported index and
        // code belong to the lowest failing position across all blocks. The other lanes of the
        // block keep their results, and v may be the output itself, in which case the assignment
        // changes nothing.
        for (int i = 0; i < m; ++i) {
            if (scratch.errors[i]) {
                out[base + i] = kNaN;
                // Positions are visited in ascending order and first is set once, so the reported
                // index and code belong to the lowest failing position across all blocks.
                if (first < 0) {
                    first = base + i;
                    err = scratch.errors[i];
                }
            } else {
                out[base + i] = v[i];
            }
        }
    }
    return first;
}

} // namespace lorimund::ev
