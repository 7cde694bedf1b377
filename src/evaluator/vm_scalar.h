#pragma once

// The evaluation of one value. A header, so that it is inlined into evEvaluate.

#include "evaluator/engine.h"
#include "evaluator/evaluator.h"

#include <cmath>
#include <limits>

namespace lorimund::ev {

inline double powSmall(double x, int n)
{
    // Same results as powInt, without the loop for the common exponent 3.
    if (n == 3)
        return x * (x * x);
    return powInt(x, n);
}

// With GCC and clang every instruction ends in its own indirect jump (threaded
// code), which the branch predictor handles far better than one shared switch.
#if defined(__GNUC__)
#define LORIMUND_EV_THREADED 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#endif

// Evaluates once. stack holds at least c.maxStack values. On a value error, err
// is set and NaN returned. The code must have been prepared by threadCode. (The
// compiler cannot inline a function that keeps label addresses; one call it is.)
// Called with a null c, it only stores the handler table in *table.
inline double runScalar(Compiled *c, double *stack, const MathContext &ctx, int &err,
                        const void *const **table = nullptr)
{
#ifdef LORIMUND_EV_THREADED
#define LORIMUND_EV_LABEL(name) &&L_##name,
    static const void *const labels[] = {LORIMUND_EV_OPS(LORIMUND_EV_LABEL)};
#undef LORIMUND_EV_LABEL
    if (!c) {
        *table = labels;
        return 0;
    }
#else
    (void)table;
    if (!c)
        return 0;
#endif
    const Instr *const code = c->code.data();
    double *const locals = c->locals.data();
    const Instr *pc = code;
    double *sp = stack;
    double acc = 0;
    int e = 0;

#ifdef LORIMUND_EV_THREADED
#define CASE(name) L_##name:
#define NEXT goto *(++pc)->handler
#define JUMP goto *pc->handler
    JUMP;
#else
#define CASE(name) case Op::name:
#define NEXT ++pc; continue
#define JUMP continue
    for (;;) {
        switch (pc->op) {
#endif
    CASE(LoadK) acc = pc->k; NEXT;
    CASE(LoadV) acc = *pc->p; NEXT;
    CASE(Push) *sp++ = acc; NEXT;
    CASE(Pop) acc = *--sp; NEXT;
    CASE(StoreLocal) locals[pc->local] = acc; NEXT;
    CASE(PushLoadK) *sp++ = acc; acc = pc->k; NEXT;
    CASE(PushLoadV) *sp++ = acc; acc = *pc->p; NEXT;
    CASE(SqrV) acc = *pc->p; acc = acc * acc; NEXT;
    CASE(PushSqrV) *sp++ = acc; acc = *pc->p; acc = acc * acc; NEXT;

    CASE(MulVAddV) acc = acc * *pc->p + *pc->p2; NEXT;
    CASE(MulKAddK) acc = acc * pc->k + pc->k2; NEXT;

    CASE(AddS) acc = *--sp + acc; NEXT;
    CASE(AddK) acc += pc->k; NEXT;
    CASE(AddV) acc += *pc->p; NEXT;
    CASE(SubS) acc = *--sp - acc; NEXT;
    CASE(SubK) acc -= pc->k; NEXT;
    CASE(SubV) acc -= *pc->p; NEXT;
    CASE(SubRK) acc = pc->k - acc; NEXT;
    CASE(SubRV) acc = *pc->p - acc; NEXT;
    CASE(MulS) acc = *--sp * acc; NEXT;
    CASE(MulK) acc *= pc->k; NEXT;
    CASE(MulV) acc *= *pc->p; NEXT;

    CASE(DivS)
        --sp;
        if (acc == 0)
            goto divByZero;
        acc = *sp / acc;
        NEXT;
    CASE(DivK)
        if (pc->k == 0)
            goto divByZero;
        acc /= pc->k;
        NEXT;
    CASE(DivV)
        if (*pc->p == 0)
            goto divByZero;
        acc /= *pc->p;
        NEXT;
    CASE(DivRK)
        if (acc == 0)
            goto divByZero;
        acc = pc->k / acc;
        NEXT;
    CASE(DivRV)
        if (acc == 0)
            goto divByZero;
        acc = *pc->p / acc;
        NEXT;

    CASE(LtK) acc = acc < pc->k ? 1.0 : 0.0; NEXT;
    CASE(LeK) acc = acc <= pc->k ? 1.0 : 0.0; NEXT;
    CASE(GtK) acc = acc > pc->k ? 1.0 : 0.0; NEXT;
    CASE(GeK) acc = acc >= pc->k ? 1.0 : 0.0; NEXT;
    CASE(EqK) acc = acc == pc->k ? 1.0 : 0.0; NEXT;
    CASE(NeK) acc = acc != pc->k ? 1.0 : 0.0; NEXT;

    CASE(BinS) --sp; acc = pc->bin(*sp, acc, e); if (e) goto failed; NEXT;
    CASE(BinK) acc = pc->bin(acc, pc->k, e); if (e) goto failed; NEXT;
    CASE(BinV) acc = pc->bin(acc, *pc->p, e); if (e) goto failed; NEXT;
    CASE(BinRK) acc = pc->bin(pc->k, acc, e); if (e) goto failed; NEXT;
    CASE(BinRV) acc = pc->bin(*pc->p, acc, e); if (e) goto failed; NEXT;

    CASE(Neg) acc = -acc; NEXT;
    CASE(Sqr) acc = acc * acc; NEXT;
    CASE(Cube) acc = acc * (acc * acc); NEXT;
    CASE(PowI)
        if (pc->n < 0 && acc == 0) {
            e = everr::Power;
            goto failed;
        }
        acc = powSmall(acc, pc->n);
        NEXT;
    CASE(Sqrt)
        if (acc < 0) {
            e = everr::Sqrt;
            goto failed;
        }
        acc = std::sqrt(acc);
        NEXT;
    CASE(Abs) acc = std::fabs(acc); NEXT;
    CASE(Call1) acc = pc->un(acc, ctx, e); if (e) goto failed; NEXT;

    CASE(If)
        if (acc == 0) {
            pc = code + pc->n;
            JUMP;
        }
        NEXT;
    CASE(Else)
        pc = code + pc->n + 1; // past EndIf
        JUMP;
    CASE(EndIf) NEXT;
    CASE(Ret) return acc;
#ifndef LORIMUND_EV_THREADED
        }
    }
#endif
#undef CASE
#undef NEXT
#undef JUMP

divByZero:
    e = everr::DivByZero;
failed:
    err = e;
    return std::numeric_limits<double>::quiet_NaN();
}

// Fills in the handlers of threaded code.
inline void threadCode(Compiled &c)
{
    const void *const *table = nullptr;
    int e = 0;
    runScalar(nullptr, nullptr, MathContext{}, e, &table);
    if (table)
        for (Instr &in : c.code)
            in.handler = table[static_cast<int>(in.op)];
}

#ifdef LORIMUND_EV_THREADED
#pragma GCC diagnostic pop
#undef LORIMUND_EV_THREADED
#endif

} // namespace lorimund::ev
