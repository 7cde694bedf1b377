/*
 * Translates a postfix token list into code for a machine with one accumulator and a stack, in a
 * single pass. compileIr hands the tokens to handlers that keep a compile-time stack of operand
 * descriptions. Constants, variables and constant-times-variable products stay there without code
 * until an operator needs them, which lets loads and arithmetic merge into fewer instructions.
 * Calls are inlined by running compileIr on the callee's body with bound arguments. Handlers
 * record failures in a shared error field that stops the walk, and run fills in the addresses of
 * locals once the code is complete.
 */
#include "evaluator/compiler.h"

#include "evaluator/evaluator.h"

#include <cmath>

namespace lorimund::ev {

namespace {

// Keep the scratch memory of block evaluation bounded.
constexpr int kMaxStack = 4096;
// Slot numbers are stored as int16_t, so this limit has to stay within that type's range.
constexpr int kMaxLocals = 4096;

// Where a value of the expression being compiled lives while compiling: a
// constant or a variable not loaded yet, a value on the machine's stack, or the
// accumulator. At most one entry is the accumulator, and it lies above every
// stack entry, so the stack entries are in machine-stack order.
struct Desc {
    // Prod: k times the variable p, not computed yet, so that acc + k * p can be
    // one instruction.
    enum Kind : std::uint8_t { Const, Var, Stack, Acc, Prod } kind;
    // Slot number of a local, or -1. A local has no address yet while compiling, so p stays null
    // for it.
    std::int16_t local = -1;
    // The value of a Const or the factor of a Prod.
    double k = 0;
    const double *p = nullptr;

    // A leaf needs no code until it is used and can be pushed several times, which is what lets
    // call substitute it for a parameter.
    bool leaf() const { return kind == Const || kind == Var; }
};

// One open iif. Instruction positions are kept as indices, because pointers into the code vector
// would dangle when it grows.
struct IfFrame {
    bool constant;
    bool skippedThen = false;
    std::size_t ifInstr = 0;
    std::size_t elseInstr = 0;
};

// Index of the IfElse (or IfEnd) that closes the iif whose branch starts at i.
std::size_t skipBranch(const std::vector<IrToken> &ir, std::size_t i, IrKind closing)
{
    // Counts the iifs opened inside the branch, so that their IfElse and IfEnd are passed over. If
    // the branch holds a complete inner iif, depth goes to 1 and back to 0 before the outer
    // closing token is found.
    int depth = 0;
    for (; i < ir.size(); ++i) {
        switch (ir[i].kind) {
        case IrKind::IfThen:
            ++depth;
            break;
        case IrKind::IfElse:
            if (depth == 0 && closing == IrKind::IfElse)
                return i;
            break;
        case IrKind::IfEnd:
            // An IfEnd at depth 0 ends the search even when an IfElse was wanted; compileIr checks
            // the kind of token it was given. With no closing token the result is ir.size().
            if (depth == 0)
                return i;
            --depth;
            break;
        default:
            break;
        }
    }
    return i;
}

// Holds the state of one compilation. run does not reset that state, so each compilation needs a
// new object, and the options and the output must outlive it.
class Compiler {
public:
    Compiler(const CompileOptions &o, Compiled &out) : opt_(o), out_(out)
    {
        // Limits the tokens processed, not the instructions emitted: folded code and nested
        // inlining can take much work and emit little. A maxInstructions of 1000 allows 65024
        // tokens.
        maxWork_ = 64L * (o.maxInstructions > 0 ? o.maxInstructions : 1) + 1024;
    }

    int run(const std::vector<IrToken> &ir, int paramCount)
    {
        std::vector<Desc> params;
        // No slot has been taken before this loop, so parameter i gets local slot i.
        for (int i = 0; i < paramCount; ++i) {
            Desc d{Desc::Var};
            d.local = newLocal();
            params.push_back(d);
        }
        // Without parameters the argument list is null, and a Param token is then rejected.
        compileIr(ir, paramCount > 0 ? &params : nullptr);
        if (error_)
            return error_;
        // A well-formed expression leaves exactly one value behind.
        if (ds_.size() != 1)
            return everr::BadTerm;
        // The result may still be a constant, a variable or a product without code; this emits its
        // load before Ret.
        materialize(0);
        emit(Op::Ret);
        if (error_)
            return error_;
        // The vector gets its final size before addresses are taken. Taking them earlier would
        // leave them dangling as soon as the vector grew.
        out_.locals.assign(std::size_t(locals_), 0.0);
        for (Instr &in : out_.code)
            if (in.local >= 0)
                in.p = out_.locals.data() + in.local;
        out_.maxStack = maxSp_;
        out_.maxIfDepth = maxIf_;
        return 0;
    }

private:
    Instr &emit(Op op)
    {
        // Past the limit the instruction is still appended, so the caller has a valid reference to
        // fill in. That reference holds until the next emit.
        if (out_.code.size() >= std::size_t(opt_.maxInstructions) && !error_)
            error_ = everr::Limit;
        Instr in;
        in.op = op;
        out_.code.push_back(in);
        return out_.code.back();
    }

    // Locals are taken and given back like a stack: an inlined body's argument
    // slots are free once the body is compiled.
    std::int16_t newLocal()
    {
        if (localTop_ >= kMaxLocals) {
            // Slot 0 is just a filler here: the error makes run fail, and compile then throws the
            // code away.
            error_ = everr::Limit;
            return 0;
        }
        const int slot = localTop_++;
        if (localTop_ > locals_)
            locals_ = localTop_;
        return std::int16_t(slot);
    }

    // Tracks the machine's stack depth at compile time and emits nothing itself; a negative n
    // records a pop. The peak becomes maxStack.
    void push(int n)
    {
        sp_ += n;
        if (sp_ > maxSp_)
            maxSp_ = sp_;
        if (sp_ > kMaxStack)
            error_ = everr::Limit;
    }

    // Saves the accumulator before something else is loaded into it. It needs acc_ to be valid,
    // and it updates description, code and depth together.
    void spill()
    {
        ds_[std::size_t(acc_)].kind = Desc::Stack;
        acc_ = -1;
        emit(Op::Push);
        push(1);
    }

    // The instruction just emitted, when it may be fused with the next one. No
    // jump lands between the two: jumps land after Else and on EndIf.
    Instr *last(Op op)
    {
        // The pointer goes into the code vector, so it has to be used before the next emit.
        if (out_.code.empty() || out_.code.back().op != op)
            return nullptr;
        return &out_.code.back();
    }

    void emitLoad(const Desc &d)
    {
        // A load right after a spill turns the Push into a combined push and load. The stack depth
        // was already counted when the Push was emitted.
        if (Instr *push = last(Op::Push)) {
            push->op = d.kind == Desc::Const ? Op::PushLoadK : Op::PushLoadV;
            if (d.kind == Desc::Const) {
                push->k = d.k;
            } else {
                push->p = d.p;
                push->local = d.local;
            }
            return;
        }
        if (d.kind == Desc::Const) {
            emit(Op::LoadK).k = d.k;
        } else {
            Instr &in = emit(Op::LoadV);
            in.p = d.p;
            in.local = d.local;
        }
    }

    // Computes 3 * x as LoadV x, MulK 3. With MulK at the end, a following + 5 can still merge
    // into MulKAddK.
    void emitProductLoad(const Desc &prod)
    {
        Desc v{Desc::Var};
        v.p = prod.p;
        v.local = prod.local;
        emitLoad(v);
        emit(Op::MulK).k = prod.k;
    }

    void emitProductOp(Op op, const Desc &prod)
    {
        Instr &in = emit(op);
        in.k2 = prod.k;
        in.p = prod.p;
        in.local = prod.local;
    }

    // Brings entry i into the accumulator. Only entries with nothing but leaves
    // above them are materialized, so the machine stack order is kept.
    void materialize(std::size_t i)
    {
        Desc &d = ds_[i];
        if (d.kind == Desc::Acc)
            return;
        // The accumulator is free in this case: an occupied one would lie above this entry, where
        // only leaves are allowed.
        if (d.kind == Desc::Stack) {
            emit(Op::Pop);
            push(-1);
        } else if (d.kind == Desc::Prod) {
            if (acc_ >= 0)
                spill();
            emitProductLoad(ds_[i]);
        } else {
            // Another value may still be in the accumulator, and the load would overwrite it.
            if (acc_ >= 0)
                spill();
            emitLoad(ds_[i]);
        }
        ds_[i].kind = Desc::Acc;
        acc_ = int(i);
    }

    // acc = acc op leaf, or leaf op acc when reversed.
    void emitLeafOp(BinOp op, const Desc &leaf, bool reversed)
    {
        const bool isK = leaf.kind == Desc::Const;
        // The same test as in bPow, so the cast to int below is exact.
        if (op == BinOp::Pow && !reversed && isK && leaf.k == std::trunc(leaf.k) && std::fabs(leaf.k) <= kPowIntLimit) {
            // If the base was loaded by the previous instruction, load and square become one: x^2
            // is a single SqrV.
            if (leaf.k == 2) {
                if (Instr *load = last(Op::LoadV))
                    load->op = Op::SqrV;
                else if (Instr *pushLoad = last(Op::PushLoadV))
                    pushLoad->op = Op::PushSqrV;
                else
                    emit(Op::Sqr);
                return;
            }
            if (leaf.k == 3) {
                if (Instr *load = last(Op::LoadV))
                    load->op = Op::CubeV;
                else
                    emit(Op::Cube);
                return;
            }
            emit(Op::PowI).n = int(leaf.k);
            return;
        }
        // acc * u + v, the shape of every polynomial: one instruction.
        if (op == BinOp::Add && leaf.local < 0) {
            // run fills in p from local but does not touch p2, so an address stored in p2 has to
            // be final already. That is why locals are kept out. The reversed flag needs no test,
            // because addition gives the same result either way.
            Instr *mulV = last(Op::MulV);
            if (mulV && mulV->local < 0 && leaf.kind == Desc::Var) {
                mulV->op = Op::MulVAddV;
                mulV->p2 = leaf.p;
                return;
            }
            Instr *mulK = last(Op::MulK);
            // Turns 3 * x + 5 into LoadV x and MulKAddK with k = 3 and k2 = 5.
            if (mulK && leaf.kind == Desc::Const) {
                mulK->op = Op::MulKAddK;
                mulK->k2 = leaf.k;
                return;
            }
        }
        if (isK) {
            // Comparisons with a constant; k < acc is acc > k.
            Op cmp = Op::Ret;
            switch (op) {
            case BinOp::Lt:
                cmp = reversed ? Op::GtK : Op::LtK;
                break;
            case BinOp::Le:
                cmp = reversed ? Op::GeK : Op::LeK;
                break;
            case BinOp::Gt:
                cmp = reversed ? Op::LtK : Op::GtK;
                break;
            case BinOp::Ge:
                cmp = reversed ? Op::LeK : Op::GeK;
                break;
            case BinOp::Eq:
                cmp = Op::EqK;
                break;
            case BinOp::Ne:
                cmp = Op::NeK;
                break;
            default:
                break;
            }
            // Ret serves as the mark for "not a comparison", since no comparison maps to it.
            if (cmp != Op::Ret) {
                emit(cmp).k = leaf.k;
                return;
            }
        }
        Op code;
        // Operand order matters for Sub, Div and the general case, which have reversed forms; Add
        // and Mul do without. 2 ^ acc, for example, becomes BinRK with bPow as its function.
        switch (op) {
        case BinOp::Add:
            code = isK ? Op::AddK : Op::AddV;
            break;
        case BinOp::Mul:
            code = isK ? Op::MulK : Op::MulV;
            break;
        case BinOp::Sub:
            code = reversed ? (isK ? Op::SubRK : Op::SubRV) : (isK ? Op::SubK : Op::SubV);
            break;
        case BinOp::Div:
            code = reversed ? (isK ? Op::DivRK : Op::DivRV) : (isK ? Op::DivK : Op::DivV);
            break;
        default:
            code = reversed ? (isK ? Op::BinRK : Op::BinRV) : (isK ? Op::BinK : Op::BinV);
            break;
        }
        Instr &in = emit(code);
        if (isK) {
            in.k = leaf.k;
        } else {
            in.p = leaf.p;
            in.local = leaf.local;
        }
        in.bin = binaryFunction(op);
    }

    // Combines the left operand on top of the machine stack with the right one in the accumulator.
    // The operator uses up the stack entry, hence the push(-1).
    void emitStackOp(BinOp op)
    {
        Op code;
        switch (op) {
        case BinOp::Add:
            code = Op::AddS;
            break;
        case BinOp::Sub:
            code = Op::SubS;
            break;
        case BinOp::Mul:
            code = Op::MulS;
            break;
        case BinOp::Div:
            code = Op::DivS;
            break;
        default:
            code = Op::BinS;
            break;
        }
        emit(code).bin = binaryFunction(op);
        push(-1);
    }

    // acc = prod op acc.
    void productLeft(BinOp op, const Desc &prod)
    {
        if (op == BinOp::Add) {
            emitProductOp(Op::AddMulKV, prod);
            return;
        }
        if (op == BinOp::Sub) {
            emitProductOp(Op::RSubMulKV, prod);
            return;
        }
        // There is no single instruction for the other operators, so the right operand moves to
        // the stack and the product is loaded. The operands are then in the opposite places to
        // emitStackOp, which calls for the reversed forms: 3 * x / acc becomes PushLoadV x, MulK
        // 3, DivSR.
        emit(Op::Push);
        push(1);
        emitProductLoad(prod);
        Op code = Op::BinSR;
        if (op == BinOp::Mul)
            code = Op::MulS;
        else if (op == BinOp::Div)
            code = Op::DivSR;
        emit(code).bin = binaryFunction(op);
        push(-1);
    }

    void binary(BinOp op)
    {
        const std::size_t n = ds_.size();
        if (n < 2) {
            error_ = everr::BadTerm;
            return;
        }
        Desc &l = ds_[n - 2];
        Desc &r = ds_[n - 1];
        // Folding happens only when the operator reports no error. 1 / 0 stays in the code as
        // LoadK 1, DivK 0, so compilation does not fail over a branch that may not be taken.
        if (opt_.fold && l.kind == Desc::Const && r.kind == Desc::Const) {
            int e = 0;
            const double v = binaryFunction(op)(l.k, r.k, e);
            if (e == 0) {
                ds_.pop_back();
                ds_.back() = Desc{Desc::Const};
                ds_.back().k = v;
                return;
            }
        }
        // Emits nothing yet: the product is noted as a Prod, in the hope of merging it with a
        // following addition or subtraction.
        if (op == BinOp::Mul &&
            ((l.kind == Desc::Const && r.kind == Desc::Var) || (l.kind == Desc::Var && r.kind == Desc::Const))) {
            const Desc &v = l.kind == Desc::Var ? l : r;
            Desc prod{Desc::Prod};
            prod.k = l.kind == Desc::Const ? l.k : r.k;
            prod.p = v.p;
            prod.local = v.local;
            // l, r and v refer into ds_, so their values have to be copied to prod before this.
            ds_.pop_back();
            ds_.back() = prod;
            return;
        }
        // For 2 * x + 3 * y the left product is computed first and the right one is added by one
        // instruction: LoadV x, MulK 2, AddMulKV with y and 3.
        if (r.kind == Desc::Prod) {
            if (l.kind == Desc::Prod)
                materialize(n - 2);
            if (ds_[n - 2].kind == Desc::Acc && (op == BinOp::Add || op == BinOp::Sub)) {
                emitProductOp(op == BinOp::Add ? Op::AddMulKV : Op::SubMulKV, ds_[n - 1]);
                ds_.pop_back();
                return;
            }
            materialize(n - 1); // an accumulator on the left goes to the stack
        }
        // The left operand goes to the accumulator and the leaf becomes part of the instruction.
        // The result stays in the accumulator under the left entry, so acc_ is already right.
        if (ds_[n - 1].leaf()) {
            if (ds_[n - 2].kind != Desc::Acc)
                materialize(n - 2);
            emitLeafOp(op, ds_[n - 1], false);
            ds_.pop_back();
            return;
        }
        if (ds_[n - 1].kind == Desc::Stack)
            materialize(n - 1);
        // The right operand is in the accumulator now.
        const Desc left = ds_[n - 2];
        if (left.leaf())
            emitLeafOp(op, left, true);
        else if (left.kind == Desc::Prod)
            productLeft(op, left);
        else
            emitStackOp(op); // left operand on the stack
        ds_.pop_back();
        ds_.back() = Desc{Desc::Acc};
        // The result replaces the left entry, one place below where the right operand was.
        acc_ = int(n - 2);
    }

    void unary(const IrToken &t)
    {
        if (ds_.empty()) {
            error_ = everr::BadTerm;
            return;
        }
        const BuiltinInfo &info = builtinInfo(Builtin(t.op));
        Desc &top = ds_.back();
        // Angle-dependent functions wait for the mode known at evaluation, so the default context
        // passed here goes to functions that do not depend on it. A failing call such as sqrt(-1)
        // is left in the code.
        if (opt_.fold && top.kind == Desc::Const && !info.angleDependent) {
            int e = 0;
            const double v = t.fn(top.k, MathContext{}, e);
            if (e == 0) {
                top.k = v;
                return;
            }
        }
        materialize(ds_.size() - 1);
        switch (Builtin(t.op)) {
        case Builtin::Neg:
            // Negating a variable that was just loaded takes one instruction.
            if (Instr *load = last(Op::LoadV))
                load->op = Op::NegV;
            else
                emit(Op::Neg);
            break;
        case Builtin::Sqrt:
            emit(Op::Sqrt);
            break;
        case Builtin::Abs:
            emit(Op::Abs);
            break;
        default:
            emit(Op::Call1).un = t.fn;
            break;
        }
    }

    void call(const IrToken &t)
    {
        const std::size_t n = std::size_t(t.n);
        // A negative count turns into a huge unsigned value and is caught by the size test.
        if (ds_.size() < n || !t.def) {
            error_ = everr::BadTerm;
            return;
        }
        // Arguments that are constants or variables are substituted; computed
        // ones are stored once in a local of this expression.
        std::vector<Desc> bound(n);
        const int localsBefore = localTop_;
        // The last argument is on top, so binding runs backwards. Each argument is the top entry
        // when its turn comes, including one that was moved to the machine stack while a later
        // argument was computed.
        for (std::size_t i = n; i-- > 0;) {
            const Desc d = ds_.back();
            if (d.leaf()) {
                bound[i] = d;
                ds_.pop_back();
                continue;
            }
            materialize(ds_.size() - 1);
            const std::int16_t slot = newLocal();
            Instr &in = emit(Op::StoreLocal);
            in.local = slot;
            Desc v{Desc::Var};
            v.local = slot;
            bound[i] = v;
            ds_.pop_back();
            // The value now lives in its slot, so the accumulator is free for the next argument.
            acc_ = -1;
        }
        // Also stops a function that calls itself, whose body would otherwise be inlined without
        // end.
        if (++inlineDepth_ > opt_.maxInlineDepth) {
            error_ = everr::Limit;
            return;
        }
        // The body's result is left on ds_ and serves as the value of the call.
        compileIr(t.def->body, &bound);
        --inlineDepth_;
        if (error_ || ds_.empty())
            return;
        // The body's locals are free again, so a result still naming one of them
        // has to be loaded first.
        if (ds_.back().kind == Desc::Var && ds_.back().local >= localsBefore)
            materialize(ds_.size() - 1);
        localTop_ = localsBefore;
    }

    // Returns where compilation goes on: a constant condition skips the branch
    // it rules out.
    std::size_t ifThen(const std::vector<IrToken> &ir, std::size_t i)
    {
        if (ds_.empty()) {
            error_ = everr::BadTerm;
            return i;
        }
        IfFrame f{};
        const Desc cond = ds_.back();
        if (opt_.fold && cond.kind == Desc::Const) {
            f.constant = true;
            ds_.pop_back();
            ifs_.push_back(f);
            // For a false condition this is the index of the matching IfElse. A true one, and NaN
            // counts as true, goes on with the then-branch.
            return cond.k != 0 ? i : skipBranch(ir, i + 1, IrKind::IfElse);
        }
        materialize(ds_.size() - 1);
        f.constant = false;
        // A comparison with a constant and the branch become one instruction.
        Instr *cmp = nullptr;
        Op fused = Op::If;
        // The two arrays run in parallel, so a comparison and its branch form must share a
        // position.
        const Op cmps[] = {Op::LtK, Op::LeK, Op::GtK, Op::GeK, Op::EqK, Op::NeK};
        const Op ifs[] = {Op::IfLtK, Op::IfLeK, Op::IfGtK, Op::IfGeK, Op::IfEqK, Op::IfNeK};
        for (std::size_t j = 0; j < std::size(cmps) && !cmp; ++j)
            if ((cmp = last(cmps[j])))
                fused = ifs[j];
        if (cmp) {
            // Changing the opcode keeps the constant in k: x < 5 as a condition becomes LoadV x,
            // IfLtK 5.
            cmp->op = fused;
            f.ifInstr = out_.code.size() - 1;
        } else {
            f.ifInstr = out_.code.size();
            emit(Op::If);
        }
        // The branch consumes the condition, so the then-branch starts with a free accumulator.
        ds_.pop_back();
        acc_ = -1;
        // Counts constant frames as well, so the recorded depth may exceed what the emitted code
        // needs but is not below it.
        if (int(ifs_.size()) + 1 > maxIf_)
            maxIf_ = int(ifs_.size()) + 1;
        if (maxIf_ > kMaxStack)
            error_ = everr::Limit;
        ifs_.push_back(f);
        return i;
    }

    std::size_t ifElse(const std::vector<IrToken> &ir, std::size_t i)
    {
        if (ifs_.empty() || ds_.empty()) {
            error_ = everr::BadTerm;
            return i;
        }
        IfFrame &f = ifs_.back();
        // A constant iif emits no branch code. Stepping back by one makes the loop in compileIr
        // land on the IfEnd itself, which then removes this frame.
        if (f.constant) {
            // Reached after the taken then-branch: skip the else-branch. (After
            // a skipped then-branch the else-branch starts right here.)
            if (!f.skippedThen)
                return skipBranch(ir, i + 1, IrKind::IfEnd) - 1;
            return i;
        }
        // Both branches leave their value in the accumulator. The then-value is dropped from ds_
        // here, so the else-branch starts from the same description stack.
        materialize(ds_.size() - 1);
        ds_.pop_back();
        acc_ = -1;
        f.elseInstr = out_.code.size();
        emit(Op::Else);
        // A false condition jumps past the Else. For iif(x < 5, 1, 2) the code is LoadV, IfLtK,
        // LoadK, Else, LoadK, EndIf at 0 to 5, so the branch at 1 gets target 4.
        if (!error_)
            out_.code[f.ifInstr].n = std::int32_t(out_.code.size());
        return i;
    }

    void ifEnd()
    {
        if (ifs_.empty() || ds_.empty()) {
            error_ = everr::BadTerm;
            return;
        }
        IfFrame &f = ifs_.back();
        if (f.constant) {
            ifs_.pop_back();
            return;
        }
        // The entry of the else-value stays on ds_ and stands for the result of the whole iif.
        materialize(ds_.size() - 1);
        const std::size_t end = out_.code.size();
        emit(Op::EndIf);
        // After the then-branch, Else jumps to the EndIf: target 5 in the example in ifElse.
        if (!error_)
            out_.code[f.elseInstr].n = std::int32_t(end);
        ifs_.pop_back();
    }

    void compileIr(const std::vector<IrToken> &ir, const std::vector<Desc> *args)
    {
        for (std::size_t i = 0; i < ir.size(); ++i) {
            // Handlers set error_ and return; this check ends the walk at the next token, in the
            // outer bodies too.
            if (error_)
                return;
            // The counter is shared with the inlined bodies, so the limit covers the whole
            // compilation.
            if (++work_ > maxWork_) {
                error_ = everr::Limit;
                return;
            }
            const IrToken &t = ir[i];
            switch (t.kind) {
            case IrKind::Const: {
                Desc d{Desc::Const};
                d.k = t.k;
                ds_.push_back(d);
                break;
            }
            case IrKind::Var: {
                Desc d{Desc::Var};
                d.p = t.p;
                ds_.push_back(d);
                break;
            }
            case IrKind::Param:
                if (!args || t.n < 0 || std::size_t(t.n) >= args->size()) {
                    error_ = everr::BadTerm;
                    return;
                }
                // Pushes a copy of the bound leaf, so a parameter can be used several times
                // without its argument being computed again.
                ds_.push_back((*args)[std::size_t(t.n)]);
                break;
            case IrKind::Unary:
                unary(t);
                break;
            case IrKind::Binary:
                binary(BinOp(t.op));
                break;
            case IrKind::Call:
                call(t);
                break;
            case IrKind::IfThen: {
                const std::size_t next = ifThen(ir, i);
                if (next != i) {
                    // The then-branch is skipped; continue with the else-branch.
                    if (next >= ir.size() || ir[next].kind != IrKind::IfElse) {
                        error_ = everr::BadTerm;
                        return;
                    }
                    ifs_.back().skippedThen = true;
                    // next is the IfElse token, and the loop's increment moves on to the first
                    // token of the else-branch.
                    i = next;
                }
                break;
            }
            case IrKind::IfElse:
                i = ifElse(ir, i);
                break;
            case IrKind::IfEnd:
                ifEnd();
                break;
            }
        }
    }

    const CompileOptions &opt_;
    Compiled &out_;
    // Operands in expression order, with the latest at the back.
    std::vector<Desc> ds_;
    std::vector<IfFrame> ifs_;
    // Index in ds_ of the entry held in the accumulator, or -1 when it is free.
    int acc_ = -1;
    // Current and greatest depth of the machine stack, not of ds_.
    int sp_ = 0, maxSp_ = 0;
    int maxIf_ = 0;
    int locals_ = 0; // high-water mark
    int localTop_ = 0;
    int inlineDepth_ = 0;
    long work_ = 0, maxWork_ = 0;
    // Zero until a failure, and not cleared once set.
    int error_ = 0;
};

} // namespace

// Returns 0 or an everr code. Earlier contents of out are discarded, and on failure it is reset
// again so that no partial code is left in it.
int compile(const std::vector<IrToken> &ir, int paramCount, const CompileOptions &options, Compiled &out)
{
    out = Compiled{};
    const int e = Compiler(options, out).run(ir, paramCount);
    if (e)
        out = Compiled{};
    return e;
}

} // namespace lorimund::ev
