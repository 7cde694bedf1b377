/*
 * Turns formula text into a flat list of postfix tokens by recursive descent, without evaluating
 * anything. parseExpression runs a Parser, which pulls tokens one at a time from a Lexer and
 * appends to the caller's ParseOutput. Names are bound while parsing: variables to the address of
 * their storage, user functions to their definition. The first error is kept and ends the parse
 * through a chain of false returns. parseSingleName and parseFunctionHeader use the Lexer alone,
 * to check names and the heads of definitions.
 */
#include "evaluator/parser.h"

#include "evaluator/evaluator.h"
#include "evaluator/names.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lorimund::ev {

// A name cannot contain "/", so name and count stay apart: log with two arguments becomes "log/2".
std::string World::functionKey(std::string_view key, int arity)
{
    std::string k(key);
    k += '/';
    k += std::to_string(arity);
    return k;
}

// An index entry is not enough: a variable whose live flag is off counts as unknown too, so null
// covers both cases.
const double *World::liveVariable(const std::string &key) const
{
    const auto it = variableIndex.find(key);
    if (it == variableIndex.end())
        return nullptr;
    const Variable &v = variables[std::size_t(it->second)];
    return v.live ? v.storage : nullptr;
}

namespace {

// The order from Imp to Div matters: parseSingleName recognises keywords by that range, so a new
// keyword belongs inside it and other kinds outside.
enum class Tok : std::uint8_t {
    End,
    Number,
    Name,
    Plus,
    Minus,
    Star,
    Slash,
    Backslash,
    Caret,
    Bang,
    LParen,
    RParen,
    Comma,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Imp,
    Eqv,
    Xor,
    Or,
    And,
    Not,
    Mod,
    Div,
    Error,
};

// pos and len mark the token's place in the text, from which names and error data are cut. value
// has a meaning for Number, error for Error.
struct Token {
    Tok kind = Tok::End;
    std::size_t pos = 0;
    std::size_t len = 0;
    double value = 0;
    int error = 0;
};

struct Keyword {
    std::string_view name;
    Tok tok;
};
constexpr Keyword kKeywords[] = {
    {"imp", Tok::Imp}, {"eqv", Tok::Eqv}, {"xor", Tok::Xor}, {"or", Tok::Or},
    {"and", Tok::And}, {"not", Tok::Not}, {"mod", Tok::Mod}, {"div", Tok::Div},
};

// Expects a folded name. Tok::Name doubles as the answer "no keyword", which isKeyword relies on.
Tok keywordToken(std::string_view folded)
{
    for (const Keyword &k : kKeywords)
        if (k.name == folded)
            return k.tok;
    return Tok::Name;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : s_(text) {}

    // Once the text is used up, each further call gives End again. A "." starts a number only with
    // a digit behind it; a lone "." falls to the default case as a malformed term.
    Token next()
    {
        while (pos_ < s_.size() && isBlank(s_[pos_]))
            ++pos_;
        Token t;
        t.pos = pos_;
        if (pos_ >= s_.size()) {
            t.kind = Tok::End;
            return t;
        }
        const char c = s_[pos_];
        if (isDigit(c) || (c == '.' && pos_ + 1 < s_.size() && isDigit(s_[pos_ + 1])))
            return number(t);
        if (c == '&')
            return radixLiteral(t);
        const CodePoint cp = decodeUtf8(s_, pos_);
        if (cp.len > 0 && isNameStart(cp.cp))
            return name(t);
        // Operators start as one byte; the cases for "<" and ">" may take a second one, so "<>"
        // gives Ne with length 2.
        t.len = 1;
        ++pos_;
        switch (c) {
        case '+':
            t.kind = Tok::Plus;
            break;
        case '-':
            t.kind = Tok::Minus;
            break;
        case '*':
            t.kind = Tok::Star;
            break;
        case '/':
            t.kind = Tok::Slash;
            break;
        case '\\':
            t.kind = Tok::Backslash;
            break;
        case '^':
            t.kind = Tok::Caret;
            break;
        case '!':
            t.kind = Tok::Bang;
            break;
        case '(':
            t.kind = Tok::LParen;
            break;
        case ')':
            t.kind = Tok::RParen;
            break;
        case ',':
            t.kind = Tok::Comma;
            break;
        case '=':
            t.kind = Tok::Eq;
            break;
        case '<':
            t.kind = Tok::Lt;
            if (pos_ < s_.size() && (s_[pos_] == '>' || s_[pos_] == '=')) {
                t.kind = s_[pos_] == '>' ? Tok::Ne : Tok::Le;
                ++pos_, ++t.len;
            }
            break;
        case '>':
            t.kind = Tok::Gt;
            if (pos_ < s_.size() && s_[pos_] == '=') {
                t.kind = Tok::Ge;
                ++pos_, ++t.len;
            }
            break;
        case '"':
            t.kind = Tok::Error;
            t.error = everr::Quote;
            break;
        default:
            // A stray byte or character: report the whole code point.
            t.kind = Tok::Error;
            t.error = everr::BadTerm;
            // An invalid byte has cp.len 0 and keeps the length 1 set above, so the lexer moves
            // forward either way.
            if (cp.len > 1) {
                t.len = cp.len;
                pos_ = t.pos + cp.len;
            }
            break;
        }
        return t;
    }

    // pos_ is the only state that next() changes, so saving and resetting it is enough to look
    // ahead.
    std::size_t position() const { return pos_; }
    void reset(std::size_t pos) { pos_ = pos; }

private:
    // Digits may be missing on one side of the point, as in "5." and ".5". "1.5.2" splits into 1.5
    // and .2, which the Parser then refuses because no operator stands between them.
    Token number(Token t)
    {
        std::size_t p = pos_;
        while (p < s_.size() && isDigit(s_[p]))
            ++p;
        if (p < s_.size() && s_[p] == '.') {
            ++p;
            while (p < s_.size() && isDigit(s_[p]))
                ++p;
        }
        // An exponent only when digits follow, so that "2e" stays 2 followed by e.
        if (p < s_.size() && (s_[p] == 'e' || s_[p] == 'E')) {
            std::size_t q = p + 1;
            if (q < s_.size() && (s_[q] == '+' || s_[q] == '-'))
                ++q;
            if (q < s_.size() && isDigit(s_[q])) {
                while (q < s_.size() && isDigit(s_[q]))
                    ++q;
                p = q;
            }
        }
        t.kind = Tok::Number;
        t.len = p - pos_;
        t.value = toDouble(s_.substr(pos_, t.len));
        pos_ = p;
        return t;
    }

    static double toDouble(std::string_view text)
    {
        double v = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars leaves v untouched when the value is out of range, so the direction must come
        // from the text: "1e999" becomes infinity, "1e-999" becomes 0.
        if (r.ec == std::errc::result_out_of_range)
            return decimalExponent(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return v;
    }

    // The power of ten of the literal's first significant digit (1 for "12", -2 for
    // ".05", 399 for "1000e396"): a literal out of range is too large when it is
    // positive, too small otherwise, however many zeros the text holds.
    static long long decimalExponent(std::string_view text)
    {
        constexpr long long kSaturated = 1'000'000'000;
        const std::size_t e = text.find_first_of("eE");
        const std::string_view mantissa = text.substr(0, e);
        long long exponent = 0;
        if (e != std::string_view::npos) {
            std::size_t q = e + 1;
            const bool negative = q < text.size() && text[q] == '-';
            if (q < text.size() && (text[q] == '+' || text[q] == '-'))
                ++q;
            // Stopping at the cap keeps a long row of digits from overflowing. number() has made
            // sure that only digits follow the sign.
            for (; q < text.size() && exponent < kSaturated; ++q)
                exponent = exponent * 10 + (text[q] - '0');
            if (negative)
                exponent = -exponent;
        }
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        const std::size_t first = mantissa.find_first_of("123456789");
        if (first == std::string_view::npos)
            return -kSaturated; // all zeros
        // The digit just before the point stands for 10^0, hence the - 1 in the first branch.
        // "0.002e-400" has point 1 and first 4, so position is -3 and the result -403.
        const long long position = first < point ? (long long)(point - first) - 1 : -(long long)(first - point);
        return position + exponent;
    }

    // &H1F, &O17, &B101: the literal runs over all letters and digits after the prefix.
    Token radixLiteral(Token t)
    {
        std::size_t p = pos_ + 1;
        int base = 0, code = everr::BadTerm;
        if (p < s_.size()) {
            switch (s_[p]) {
            case 'h':
            case 'H':
                base = 16, code = everr::BadHex;
                break;
            case 'o':
            case 'O':
                base = 8, code = everr::BadOctal;
                break;
            case 'b':
            case 'B':
                base = 2, code = everr::BadBinary;
                break;
            default:
                break;
            }
        }
        if (base == 0) {
            t.kind = Tok::Error;
            t.error = everr::BadTerm;
            t.len = 1;
            ++pos_;
            return t;
        }
        ++p;
        bool ok = true;
        int digits = 0;
        double value = 0;
        while (p < s_.size()) {
            const CodePoint cp = decodeUtf8(s_, p);
            if (cp.len == 0 || !(isLetter(cp.cp) || (cp.cp >= '0' && cp.cp <= '9')))
                break;
            // 99 is above every base, so a letter such as ä makes the literal bad without ending
            // it. Likewise "&B102" is one bad token, not &B10 followed by 2.
            int d = 99;
            if (cp.cp >= '0' && cp.cp <= '9')
                d = int(cp.cp - '0');
            else if (cp.cp >= 'a' && cp.cp <= 'z')
                d = int(cp.cp - 'a') + 10;
            else if (cp.cp >= 'A' && cp.cp <= 'Z')
                d = int(cp.cp - 'A') + 10;
            if (d >= base)
                ok = false;
            // Kept as a double, so a very long literal loses precision instead of overflowing an
            // integer. "&H1F" gives 1 * 16 + 15 = 31.
            value = value * base + d;
            ++digits;
            p += cp.len;
        }
        t.len = p - pos_;
        pos_ = p;
        // A prefix without digits, such as "&H", fails with the code of its base.
        if (!ok || digits == 0) {
            t.kind = Tok::Error;
            t.error = code;
            return t;
        }
        t.kind = Tok::Number;
        t.value = value;
        return t;
    }

    Token name(Token t)
    {
        std::size_t p = pos_;
        while (p < s_.size()) {
            const CodePoint cp = decodeUtf8(s_, p);
            if (cp.len == 0 || !isNamePart(cp.cp))
                break;
            p += cp.len;
        }
        t.len = p - pos_;
        pos_ = p;
        t.kind = Tok::Name;
        // The keywords have two or three letters, so longer names skip the folding.
        if (t.len <= 3) {
            std::string folded = foldName(s_.substr(t.pos, t.len));
            t.kind = keywordToken(folded);
        }
        return t;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// A higher level binds tighter. 0 means no binary operator, as for ")", "," or End, and makes
// parseBinary return to its caller.
int binaryLevel(Tok t)
{
    switch (t) {
    case Tok::Imp:
        return 1;
    case Tok::Eqv:
        return 2;
    case Tok::Xor:
        return 3;
    case Tok::Or:
        return 4;
    case Tok::And:
        return 5;
    // 6 is prefix not
    case Tok::Eq:
    case Tok::Ne:
    case Tok::Lt:
    case Tok::Gt:
    case Tok::Le:
    case Tok::Ge:
        return 7;
    case Tok::Plus:
    case Tok::Minus:
        return 8;
    case Tok::Star:
    case Tok::Slash:
    case Tok::Backslash:
    case Tok::Mod:
    case Tok::Div:
        return 9;
    default:
        return 0;
    }
}

// Meant for tokens with a nonzero binaryLevel, which parseBinary checks first. Mind the names:
// Tok::Div is the word div and gives IntDiv, while "/" is Tok::Slash and gives BinOp::Div.
BinOp binaryOp(Tok t)
{
    switch (t) {
    case Tok::Imp:
        return BinOp::Imp;
    case Tok::Eqv:
        return BinOp::Eqv;
    case Tok::Xor:
        return BinOp::Xor;
    case Tok::Or:
        return BinOp::Or;
    case Tok::And:
        return BinOp::And;
    case Tok::Eq:
        return BinOp::Eq;
    case Tok::Ne:
        return BinOp::Ne;
    case Tok::Lt:
        return BinOp::Lt;
    case Tok::Gt:
        return BinOp::Gt;
    case Tok::Le:
        return BinOp::Le;
    case Tok::Ge:
        return BinOp::Ge;
    case Tok::Plus:
        return BinOp::Add;
    case Tok::Minus:
        return BinOp::Sub;
    case Tok::Star:
        return BinOp::Mul;
    case Tok::Slash:
        return BinOp::Div;
    case Tok::Backslash:
    case Tok::Div:
        return BinOp::IntDiv;
    case Tok::Mod:
        return BinOp::Mod;
    default:
        return BinOp::Add;
    }
}

// Lies between and (5) and the comparisons (7), so "not a = b" means not (a = b), but "not a and
// b" means (not a) and b.
constexpr int kPrefixNotLevel = 6;

// One object parses one text. tok_ is the token under consideration, and a parse method that
// succeeds leaves it on the first token it did not use. Operands are emitted before their
// operator, so "2+3*4" becomes 2 3 4 * +. A parse method that returns false has recorded an error,
// and its caller must return at once.
class Parser {
public:
    Parser(const World &w, const Limits &l, std::string_view text, const std::vector<std::string> *params,
           ParseOutput &out)
        : world_(w), limits_(l), text_(text), params_(params), out_(out), lex_(text)
    {
    }

    void run()
    {
        advance();
        if (tok_.kind == Tok::End) {
            fail(everr::BadTerm, tok_);
            return;
        }
        if (!parseBinary(1))
            return;
        // parseBinary stops at a token it cannot use. In "2)" that is a bracket nobody opened; in
        // "2 3" it is the 3, a malformed term.
        if (tok_.kind == Tok::RParen) {
            fail(everr::Brackets, tok_);
            return;
        }
        if (tok_.kind != Tok::End)
            fail(everr::BadTerm, tok_);
    }

private:
    std::string_view textOf(const Token &t) const { return text_.substr(t.pos, t.len); }

    // Returns false so that callers can return its result directly. The end of the text has no
    // characters to show, so the data falls back to the last real token: "2+" reports "+".
    bool fail(int code, const Token &t)
    {
        if (out_.error == 0) {
            out_.error = code;
            const Token &shown = (t.kind == Tok::End && haveLast_) ? last_ : t;
            out_.data = std::string(textOf(shown));
        }
        return false;
    }

    bool failData(int code, std::string data)
    {
        if (out_.error == 0) {
            out_.error = code;
            out_.data = std::move(data);
        }
        return false;
    }

    void advance()
    {
        // tok_ starts as an empty End; this test keeps it from being remembered as a real token.
        if (tok_.kind != Tok::End || tok_.len > 0) {
            last_ = tok_;
            haveLast_ = true;
        }
        tok_ = lex_.next();
    }

    // With maxDepth 300 the 301st open level fails. The count then stays raised, which has no
    // effect because the parse ends there. After a success, leave() must follow once the nested
    // part is parsed.
    bool enter()
    {
        if (++depth_ > limits_.maxDepth)
            return failData(everr::Limit, "");
        return true;
    }
    void leave() { --depth_; }

    void emit(IrToken t) { out_.ir.push_back(t); }
    void emitConst(double v)
    {
        IrToken t{IrKind::Const};
        t.k = v;
        emit(t);
    }
    void emitBinary(BinOp op)
    {
        IrToken t{IrKind::Binary};
        t.op = std::uint8_t(op);
        emit(t);
    }
    void emitUnary(Builtin id)
    {
        IrToken t{IrKind::Unary};
        t.op = std::uint8_t(id);
        t.fn = builtinInfo(id).fn;
        emit(t);
    }

    // Binary operators of level minLevel and looser-binding ones above it.
    bool parseBinary(int minLevel)
    {
        if (!parseOperand())
            return false;
        for (;;) {
            // Must come before the level test: binaryLevel gives 0 for an Error token, and the
            // caller would then report BadTerm in place of the token's own code.
            if (tok_.kind == Tok::Error)
                return fail(tok_.error, tok_);
            const int level = binaryLevel(tok_.kind);
            if (level == 0 || level < minLevel)
                return true;
            // Reading the right side one level higher groups equal levels to the left. In "10-4-3"
            // the inner call asks for level 9, so it takes the 4 and stops at the second "-" (8);
            // the result is 10 4 - 3 -.
            const BinOp op = binaryOp(tok_.kind);
            advance();
            // Recursion here is bounded by the number of levels, so it needs no depth count.
            if (!parseBinary(level + 1))
                return false;
            emitBinary(op);
        }
    }

    bool isCallAhead()
    {
        // "not(" is the function, "not x" the operator.
        const std::size_t save = lex_.position();
        const Token t = lex_.next();
        lex_.reset(save);
        return t.kind == Tok::LParen;
    }

    // Prefix operators, then a power.
    bool parseOperand()
    {
        if (tok_.kind == Tok::Not && !isCallAhead()) {
            advance();
            if (!enter())
                return false;
            const bool ok = parseBinary(kPrefixNotLevel + 1);
            leave();
            if (ok)
                emitUnary(Builtin::Not);
            return ok;
        }
        // The sign covers a whole power: "-2^2" emits 2 2 ^ and then Neg, giving -4. A plus emits
        // nothing but still counts as a nesting level.
        if (tok_.kind == Tok::Minus || tok_.kind == Tok::Plus) {
            const bool negate = tok_.kind == Tok::Minus;
            advance();
            if (!enter())
                return false;
            const bool ok = parseOperand();
            leave();
            if (ok && negate)
                emitUnary(Builtin::Neg);
            return ok;
        }
        return parsePower();
    }

    // Factorials bind before "^", and the exponent is a full operand. "2^3^2" emits 2 3 2 ^ ^,
    // which is 2^9 = 512, and "2^3!" is 2^6 = 64.
    bool parsePower()
    {
        if (!parsePrimary())
            return false;
        while (tok_.kind == Tok::Bang) {
            emitUnary(Builtin::Fact);
            advance();
        }
        if (tok_.kind != Tok::Caret)
            return true;
        advance();
        if (!enter())
            return false;
        const bool ok = parseOperand(); // right-associative, and 2^-1 is allowed
        leave();
        if (ok)
            emitBinary(BinOp::Pow);
        return ok;
    }

    bool parsePrimary()
    {
        switch (tok_.kind) {
        case Tok::Number:
            emitConst(tok_.value);
            advance();
            return true;
        case Tok::LParen: {
            advance();
            if (!enter())
                return false;
            // Without this test parsePrimary would meet the ")" and call it unbalanced, although
            // the brackets of "()" do match.
            if (tok_.kind == Tok::RParen)
                return fail(everr::BadTerm, tok_);
            if (!parseBinary(1))
                return false;
            leave();
            return expectClose();
        }
        case Tok::Name:
        case Tok::Not:
            // Not gets here only with "(" behind it, since parseOperand has already taken the
            // prefix form; it is then read as a call like other names.
            return parseName();
        case Tok::Error:
            return fail(tok_.error, tok_);
        case Tok::RParen:
            return fail(everr::Brackets, tok_);
        default:
            return fail(everr::BadTerm, tok_);
        }
    }

    // "(2" reports Brackets with the data 2, while "(2 3)" reports BadTerm with the data 3.
    bool expectClose()
    {
        if (tok_.kind == Tok::RParen) {
            advance();
            return true;
        }
        if (tok_.kind == Tok::End)
            return fail(everr::Brackets, tok_);
        if (tok_.kind == Tok::Error)
            return fail(tok_.error, tok_);
        return fail(everr::BadTerm, tok_);
    }

    bool parseName()
    {
        // A copy, because advance() overwrites tok_. written keeps the spelling of the text for
        // error data; key serves the lookups.
        const Token nameTok = tok_;
        const std::string written(textOf(nameTok));
        const std::string key = foldName(written);
        advance();
        if (tok_.kind == Tok::LParen)
            return parseCall(written, key);
        return bindVariable(written, key);
    }

    // Searches parameters first, then variables, then the target of an alias, so a parameter hides
    // a variable of the same name. An alias is followed one step only.
    bool bindVariable(const std::string &written, const std::string &key)
    {
        if (params_) {
            for (std::size_t i = 0; i < params_->size(); ++i) {
                if ((*params_)[i] == key) {
                    IrToken t{IrKind::Param};
                    t.n = std::int32_t(i);
                    emit(t);
                    return true;
                }
            }
        }
        const double *p = world_.liveVariable(key);
        if (!p) {
            const auto a = world_.aliases.find(key);
            if (a != world_.aliases.end())
                p = world_.liveVariable(a->second);
        }
        if (!p)
            return failData(everr::UnknownVariable, written);
        IrToken t{IrKind::Var};
        // The token carries the address, not the value, so the storage must stay in place for as
        // long as the token is used.
        t.p = p;
        emit(t);
        return true;
    }

    // Ignores the number of arguments. parseCall asks this before it reads them, so with foo
    // unknown, "foo(1+)" reports foo and not the malformed argument.
    bool hasAnyFunction(const std::string &key) const
    {
        if (findBuiltin(key) || world_.functionNames.count(key))
            return true;
        const auto a = world_.aliases.find(key);
        return a != world_.aliases.end() && (findBuiltin(a->second) || world_.functionNames.count(a->second));
    }

    const BuiltinInfo *builtinFor(const std::string &key, int arity) const
    {
        const BuiltinInfo *b = findBuiltin(key);
        if (!b)
            return nullptr;
        // An arity of -2 stands for two or more arguments.
        if (b->arity == arity || (b->arity == -2 && arity >= 2))
            return b;
        return nullptr;
    }

    std::shared_ptr<const FunctionDef> userFor(const std::string &key, int arity) const
    {
        if (!world_.functionNames.count(key))
            return nullptr;
        const auto it = world_.functions.find(World::functionKey(key, arity));
        return it == world_.functions.end() ? nullptr : it->second;
    }

    bool parseCall(const std::string &written, const std::string &key)
    {
        if (!hasAnyFunction(key))
            return failData(everr::UnknownFunction, written);
        advance(); // (
        if (!enter())
            return false;
        // Holds the index in out_.ir where each argument begins; its size is the number of
        // arguments. If the list was empty before, "min(1+2, 3)" gives 0 and 3.
        std::vector<std::size_t> argStart;
        if (tok_.kind != Tok::RParen) {
            for (;;) {
                argStart.push_back(out_.ir.size());
                if (!parseBinary(1))
                    return false;
                if (tok_.kind != Tok::Comma)
                    break;
                advance();
            }
        }
        leave();
        if (!expectClose())
            return false;
        return resolveCall(written, key, argStart);
    }

    // The order is: user function of this name, user function behind an alias, built-in behind the
    // alias, built-in of this name. An alias can thus cover a built-in, which is still found when
    // the alias has nothing for this number of arguments. hasAnyFunction has already found the
    // name, so a miss means a wrong count.
    bool resolveCall(const std::string &written, const std::string &key, const std::vector<std::size_t> &argStart)
    {
        const int arity = int(argStart.size());
        std::shared_ptr<const FunctionDef> user = userFor(key, arity);
        const BuiltinInfo *builtin = nullptr;
        if (!user) {
            const auto a = world_.aliases.find(key);
            if (a != world_.aliases.end()) {
                user = userFor(a->second, arity);
                if (!user)
                    builtin = builtinFor(a->second, arity);
            }
        }
        if (!user && !builtin)
            builtin = builtinFor(key, arity);
        if (user) {
            IrToken t{IrKind::Call};
            // Taken before the move below empties user. The token holds a plain pointer, and the
            // entry in uses keeps the definition alive, so uses must be kept as long as the
            // tokens.
            t.def = user.get();
            t.n = arity;
            emit(t);
            out_.uses.push_back(std::move(user));
            return true;
        }
        if (!builtin)
            return failData(everr::ArgCount, written);
        switch (builtin->id) {
        case Builtin::Min:
        case Builtin::Max: {
            const BinOp op = builtin->id == Builtin::Min ? BinOp::Min : BinOp::Max;
            // The operator follows the second and each later argument, so "min(7, 8, 9)" becomes 7
            // 8 Min 9 Min and each step combines two values.
            insertAfterArgs(argStart, [&](std::size_t arg, std::vector<IrToken> &v) {
                if (arg >= 1) {
                    IrToken t{IrKind::Binary};
                    t.op = std::uint8_t(op);
                    v.push_back(t);
                }
            });
            return true;
        }
        case Builtin::Iif:
            // The marks separate the three parts, c IfThen a IfElse b IfEnd, so that the branch
            // not taken can be skipped.
            insertAfterArgs(argStart, [&](std::size_t arg, std::vector<IrToken> &v) {
                v.push_back(IrToken{arg == 0 ? IrKind::IfThen : arg == 1 ? IrKind::IfElse : IrKind::IfEnd});
            });
            return true;
        default:
            emitUnary(builtin->id);
            return true;
        }
    }

    // Rebuilds the argument tokens with extra tokens after each argument.
    template <class F> void insertAfterArgs(const std::vector<std::size_t> &argStart, F after)
    {
        // argStart holds positions from before the insertions. Working from a copy keeps them
        // valid while ir grows again. There must be at least one argument.
        std::vector<IrToken> tail(out_.ir.begin() + std::ptrdiff_t(argStart[0]), out_.ir.end());
        out_.ir.resize(argStart[0]);
        for (std::size_t a = 0; a < argStart.size(); ++a) {
            const std::size_t from = argStart[a] - argStart[0];
            const std::size_t to = a + 1 < argStart.size() ? argStart[a + 1] - argStart[0] : tail.size();
            out_.ir.insert(out_.ir.end(), tail.begin() + std::ptrdiff_t(from), tail.begin() + std::ptrdiff_t(to));
            after(a, out_.ir);
        }
    }

    const World &world_;
    const Limits &limits_;
    std::string_view text_;
    const std::vector<std::string> *params_;
    ParseOutput &out_;
    Lexer lex_;
    Token tok_;
    Token last_;
    bool haveLast_ = false;
    int depth_ = 0;
};

} // namespace

// The name must be folded already: "MOD" as written would not be recognised.
bool isKeyword(std::string_view folded)
{
    return keywordToken(folded) != Tok::Name;
}

void parseExpression(const World &world, const Limits &limits, std::string_view text,
                     const std::vector<std::string> *params, ParseOutput &out)
{
    // Clears what an earlier parse left, so one ParseOutput can be used again.
    out.ir.clear();
    out.uses.clear();
    out.error = 0;
    out.data.clear();
    Parser(world, limits, text, params, out).run();
    // Drops the half-built tokens; error and data stay for the caller.
    if (out.error) {
        out.ir.clear();
        out.uses.clear();
    }
}

namespace {

bool takeName(Lexer &lex, std::string_view text, Token &t, std::string &name)
{
    t = lex.next();
    if (t.kind != Tok::Name)
        return false;
    name = std::string(text.substr(t.pos, t.len));
    return true;
}

} // namespace

// Blanks around the name are accepted. "a b" fails only after name has been set, so name counts
// only when the result is true.
bool parseSingleName(std::string_view text, std::string &name, bool allowKeyword)
{
    Lexer lex(text);
    const Token t = lex.next();
    if (t.kind != Tok::Name && !(allowKeyword && t.kind >= Tok::Imp && t.kind <= Tok::Div))
        return false;
    name = std::string(text.substr(t.pos, t.len));
    return lex.next().kind == Tok::End;
}

// "log(m, n)" gives the name as written, but the parameters folded, which is the form bindVariable
// compares with.
bool parseFunctionHeader(std::string_view text, std::string &name, std::vector<std::string> &params)
{
    Lexer lex(text);
    Token t;
    params.clear();
    if (!takeName(lex, text, t, name) || lex.next().kind != Tok::LParen)
        return false;
    // Tries for "()", a function without parameters, and otherwise goes back so that the loop
    // reads the first parameter itself.
    const std::size_t save = lex.position();
    if (lex.next().kind == Tok::RParen)
        return lex.next().kind == Tok::End;
    lex.reset(save);
    for (;;) {
        std::string p;
        if (!takeName(lex, text, t, p))
            return false;
        const std::string key = foldName(p);
        // Both sides are folded, so "f(x, X)" is refused. bindVariable takes the first match and
        // would never reach the second.
        for (const std::string &q : params)
            if (q == key)
                return false;
        params.push_back(key);
        const Token sep = lex.next();
        if (sep.kind == Tok::RParen)
            break;
        if (sep.kind != Tok::Comma)
            return false;
    }
    return lex.next().kind == Tok::End;
}

} // namespace lorimund::ev
