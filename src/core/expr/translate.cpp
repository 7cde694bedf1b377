#include "core/expr/translate.h"

#include "core/expr/evaluator_setup.h"
#include "evaluator/evaluator.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace lorimund {

namespace {

// Superscript digits the user may type after a base.
bool isSuperscript(QChar c)
{
    return c == QChar(0x00B2) || c == QChar(0x00B3);
}

// A character that continues a name for the evaluator: letters (umlauts and ß
// included) and "_". Digits are handled by the callers.
bool isNameLetter(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Guards the derivative expansion: nested marks triple the text per level.
constexpr int kMaxExpandedLength = 100000;

// For every "(" of `text` the position of the ")" that closes it, -1 where none does;
// -1 for every other character. One pass with a stack of open brackets.
std::vector<int> closingBrackets(const QString &text)
{
    std::vector<int> close(std::size_t(text.size()), -1);
    std::vector<int> open;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('(')) {
            open.push_back(i);
        } else if (text[i] == QLatin1Char(')') && !open.empty()) {
            close[std::size_t(open.back())] = i;
            open.pop_back();
        }
    }
    return close;
}

// Inside the argument lists of these functions ";" separates and "," (held as "$")
// is a decimal point. Marks every list once, then converts the marked characters.
void convertArgumentLists(QString &s)
{
    static const std::array<const char *, 6> multiArg = {"iif(", "wenn(", "min(", "max(", "log(", "exp("};
    const std::vector<int> close = closingBrackets(s);
    std::vector<int> depth(std::size_t(s.size()) + 1, 0);
    for (const char *f : multiArg) {
        const QString fun = QLatin1String(f);
        for (int at = int(s.indexOf(fun)); at >= 0; at = int(s.indexOf(fun, at + 1))) {
            const int open = at + int(fun.size()) - 1;
            const int end = close[std::size_t(open)];
            if (end < 0)
                continue; // unclosed: left alone
            ++depth[std::size_t(open)];
            --depth[std::size_t(end) + 1];
        }
    }
    int inside = 0;
    for (int i = 0; i < s.size(); ++i) {
        inside += depth[std::size_t(i)];
        if (inside <= 0)
            continue;
        if (s[i] == QLatin1Char('$'))
            s[i] = QLatin1Char('.');
        else if (s[i] == QLatin1Char(';'))
            s[i] = QLatin1Char(',');
    }
}

// Where school notation leaves the product sign out, writes it: a number before a name
// or a "(" (2x, 0.5x^2, 2sin(x), 2pi, 3(x+1)), and a ")" before a name or a "("
// ((x+1)(x-1), (x+1)x). Numbers keep their own forms (2e3, 1E-10, &H1F); a name with
// a "(" after it is a call; names and digits written together stay one name (ax, x2).
QString withImplicitProducts(const QString &s)
{
    enum class Kind { None, Number, Name, Close };
    QString out;
    out.reserve(s.size() + s.size() / 4);
    Kind previous = Kind::None;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        int end = i + 1;
        Kind kind = Kind::None;
        if (isAsciiDigit(c) || (c == QLatin1Char('.') && i + 1 < s.size() && isAsciiDigit(s[i + 1]))) {
            while (end < s.size() && isAsciiDigit(s[end]))
                ++end;
            if (isAsciiDigit(c) && end < s.size() && s[end] == QLatin1Char('.'))
                ++end;
            while (end < s.size() && isAsciiDigit(s[end]))
                ++end;
            // An exponent only when digits follow, as the evaluator reads it: 2e is 2*e.
            if (end < s.size() && (s[end] == QLatin1Char('e') || s[end] == QLatin1Char('E'))) {
                int q = end + 1;
                if (q < s.size() && (s[q] == QLatin1Char('+') || s[q] == QLatin1Char('-')))
                    ++q;
                if (q < s.size() && isAsciiDigit(s[q])) {
                    while (q < s.size() && isAsciiDigit(s[q]))
                        ++q;
                    end = q;
                }
            }
            kind = Kind::Number;
        } else if (c == QLatin1Char('&')) {
            // &H1F, &O17, &B101: the literal runs over the letters and digits after "&".
            while (end < s.size() && (isNameLetter(s[end]) || isAsciiDigit(s[end])))
                ++end;
            kind = Kind::Number;
        } else if (isNameLetter(c)) {
            while (end < s.size() && (isNameLetter(s[end]) || isAsciiDigit(s[end])))
                ++end;
            kind = Kind::Name;
        } else if (c == QLatin1Char(')')) {
            kind = Kind::Close;
        }
        const bool startsFactor = kind == Kind::Number || kind == Kind::Name || c == QLatin1Char('(');
        const bool endsFactor = previous == Kind::Number || previous == Kind::Close;
        // A number is no factor after a number or a ")": 2&H1F and (x+1)2 stay refused.
        const bool product = startsFactor && endsFactor && kind != Kind::Number;
        if (product)
            out += QLatin1Char('*');
        out += QStringView(s).mid(i, end - i);
        previous = kind;
        i = end;
    }
    return out;
}

// Whether a refused term looks as if a product sign were missing where the translation
// cannot add one: a name called as a function that is none (a(x+1)), or a number right
// after a ")" ((x+1)2). typed is the text before translation, with its derivative marks.
bool productMayBeMissing(const QString &term, const QString &typed, int code, const QString &name)
{
    if (code == everr::UnknownFunction && !name.isEmpty()) {
        const QString compact = QString(typed).remove(QLatin1Char(' '));
        return compact.contains(name + QLatin1Char('('), Qt::CaseInsensitive);
    }
    for (int i = 1; i < term.size(); ++i)
        if (term[i - 1] == QLatin1Char(')') && (isAsciiDigit(term[i]) || term[i] == QLatin1Char('.')))
            return true;
    return false;
}

// One derivative mark and its difference quotient, split where the argument goes.
struct MarkTemplate {
    QString mark;       // "f''(" or "f'("
    QStringList pieces; // the quotient around the places of the argument
};

// Expands the marks of one name in one pass over the text: a mark opens a frame at its
// "(", the argument is copied (and its own marks expanded) into the output, and at the
// closing ")" the expanded argument is taken back and the quotient written around it.
// False when the text would grow beyond kMaxExpandedLength.
bool expandMarks(QString &term, const std::array<MarkTemplate, 2> &marks)
{
    struct Frame {
        int close;       // position of the argument's ")" in term
        int outputStart; // where the argument starts in out
        const MarkTemplate *mark;
    };
    const std::vector<int> close = closingBrackets(term);
    std::vector<Frame> frames;
    QString out;
    out.reserve(term.size());
    for (int i = 0; i < term.size(); ++i) {
        const MarkTemplate *found = nullptr;
        // A mark starts a name only where no longer name runs into it (ff'( is not f'().
        const bool nameStart = i == 0 || !(isNameLetter(term[i - 1]) || isAsciiDigit(term[i - 1]));
        for (const MarkTemplate &m : marks) {
            if (!nameStart)
                break;
            if (QStringView(term).mid(i, m.mark.size()) == m.mark) {
                found = &m;
                break;
            }
        }
        if (found) {
            const int open = i + int(found->mark.size()) - 1;
            if (close[std::size_t(open)] >= 0) {
                frames.push_back({close[std::size_t(open)], int(out.size()), found});
                i = open - 1; // the argument, "(" included, is copied next
                continue;
            }
        }
        out += term[i];
        while (!frames.empty() && frames.back().close == i) {
            const Frame f = frames.back();
            frames.pop_back();
            const QString argument = out.mid(f.outputStart);
            out.truncate(f.outputStart);
            out += f.mark->pieces.join(argument);
        }
        if (out.size() > kMaxExpandedLength)
            return false;
    }
    term = out;
    return true;
}

// What went wrong when a translated term is empty although the text was not.
enum class Leftover { None, StrayMark, TooManyMarks, TooDeep };

// translate() with the reason why it gave up.
QString translateText(const TermNames &names, const QString &term, bool checkOnly, Leftover *leftover);

QString leftoverMessage(Leftover leftover)
{
    switch (leftover) {
    case Leftover::StrayMark:
        return QStringLiteral("Ein ' steht nur als Ableitungsstrich direkt nach dem Namen einer definierten "
                              "Funktion: f'(x) oder f''(x)");
    case Leftover::TooManyMarks:
        return QStringLiteral("Höchstens zwei Ableitungsstriche: f'(x) oder f''(x)");
    case Leftover::TooDeep:
        return QStringLiteral("Ableitungen zu tief verschachtelt: der Term wird zu lang");
    case Leftover::None:
        break;
    }
    return {};
}

} // namespace

// Trims blanks only, as the row texts are written with blanks.
QString trimBlanks(const QString &s)
{
    int from = 0;
    int to = int(s.size());
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

QString argText(const QString &variable)
{
    return QLatin1Char('(') + variable + QLatin1Char(')');
}

QString bracketGroup(const QString &text, int start)
{
    const int open = int(text.indexOf(QLatin1Char('('), std::max(start, 0)));
    if (open < 0)
        return {};
    int depth = 0;
    for (int i = open; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')') && --depth == 0)
            return text.mid(open, i - open + 1);
    }
    return {};
}

int nameContext(int position, const QString &text, int length)
{
    int flags = 0;
    if (position > 0) {
        int k = position - 1;
        const QChar before = text[k];
        if (isNameLetter(before)) {
            flags |= kNameBefore;
        } else if (isAsciiDigit(before)) {
            // A digit belongs to a name when the run of digits follows a letter.
            while (k > 1 && isAsciiDigit(text[k - 1]))
                --k;
            if (k >= 1 && isNameLetter(text[k - 1]))
                flags |= kNameBefore;
        }
    }
    const int after = position + length;
    if (after < text.size()) {
        const QChar c = text[after];
        if (isNameLetter(c) || isAsciiDigit(c) || c == QLatin1Char('\'') || c == QLatin1Char('('))
            flags |= kNameAfter;
    }
    return flags;
}

QString replaceName(const QString &text, const QString &name, const QString &replacement, int mask)
{
    const QString s = QLatin1Char(' ') + trimBlanks(text) + QLatin1Char(' ');
    if (name.isEmpty())
        return trimBlanks(s);
    // One pass: a replaced occurrence stands between characters that end a name, so
    // the context of every later occurrence is the same in the text as typed.
    QString out;
    out.reserve(s.size());
    int copied = 0;
    for (int p = int(s.indexOf(name, 1)); p >= 0;) {
        if ((nameContext(p, s, int(name.size())) & mask) == 0) {
            out += QStringView(s).mid(copied, p - copied);
            out += replacement;
            copied = p + int(name.size());
        }
        p = int(s.indexOf(name, p + name.size()));
    }
    out += QStringView(s).mid(copied);
    return trimBlanks(out);
}

QString logicalOps(const QString &term, int mode)
{
    static const std::array<const char *, 7> german = {"and", "und", "or", "oder", "xor", "eqv", "imp"};
    static const std::array<const char *, 7> evaluator = {"and", "and", "or", "or", "xor", "eqv", "imp"};
    QString s = term;
    for (std::size_t k = 0; k < german.size(); ++k) {
        const QString word = QLatin1String(german[k]);
        if (mode == 1)
            s.replace(QLatin1Char(' ') + word + QLatin1Char(' '), QLatin1Char(':') + word + QLatin1Char(':'));
        else if (mode == 2)
            s.replace(QLatin1Char(':') + word + QLatin1Char(':'),
                      QLatin1Char(' ') + QLatin1String(evaluator[k]) + QLatin1Char(' '));
    }
    return s;
}

namespace {

std::array<MarkTemplate, 2> markTemplates(const QString &internalVar, const QString &n)
{
    const QString h = n + argText(internalVar);
    const QString open = h.left(h.size() - 1); // n(_x
    const QString first = QStringLiteral("((") + open + QStringLiteral("+sw)-") + h + QStringLiteral(")/sw)");
    // The middle term is written with "*": the evaluator has no implicit product.
    const QString second = QStringLiteral("((") + open + QStringLiteral("+sw)-2*") + h + QLatin1Char('+') + open +
                           QStringLiteral("-sw))/sw^2)");
    // The longer mark first, so that f''( is not read as f' followed by '(.
    return {MarkTemplate{n + QStringLiteral("''("), second.split(internalVar)},
            MarkTemplate{n + QStringLiteral("'("), first.split(internalVar)}};
}

// false when the expansion grew too long; the term is then left as it was.
bool expandRow(const TermNames &names, QString &term, int row)
{
    const QString &n = names.functions[std::size_t(row)];
    if (n.isEmpty() || !term.contains(n + QLatin1Char('\''), Qt::CaseSensitive))
        return true;
    QString expanded = term;
    if (!expandMarks(expanded, markTemplates(names.internalVar, n)))
        return false;
    term = expanded;
    return true;
}

} // namespace

QString expandDerivatives(const TermNames &names, const QString &term, int row)
{
    QString s = term;
    expandRow(names, s, row);
    return s;
}

QString translate(const TermNames &names, const QString &term, bool checkOnly)
{
    return translateText(names, term, checkOnly, nullptr);
}

namespace {

QString translateText(const TermNames &names, const QString &term, bool checkOnly, Leftover *leftover)
{
    if (leftover)
        *leftover = Leftover::None;
    QString s = logicalOps(term, 1);
    static const QString dropped = QStringLiteral("#~\"\u00A7$\u00B4`\u00B0 ");
    QString cleaned;
    cleaned.reserve(s.size());
    for (const QChar c : s)
        if (!dropped.contains(c))
            cleaned += c;
    s = cleaned;
    if (s.isEmpty())
        return {};
    s = logicalOps(s, 2);

    // "$" marks a decimal comma until the argument lists are known.
    s.replace(QLatin1Char(','), QLatin1Char('$'));
    s.replace(QLatin1Char('['), QLatin1Char('('));
    s.replace(QLatin1Char('{'), QLatin1Char('('));
    s.replace(QLatin1Char(']'), QLatin1Char(')'));
    s.replace(QLatin1Char('}'), QLatin1Char(')'));

    s.replace(QStringLiteral("fill"),
              QStringLiteral("(abs(ceil(Sin(pi/dichte*") + names.internalVar + QStringLiteral("/sw))))"));

    convertArgumentLists(s);

    s.replace(QLatin1Char('$'), QLatin1Char('.'));
    s.replace(QLatin1Char('!') + names.internalVar + QLatin1Char('!'), names.internalVar);
    s = withImplicitProducts(s);

    bool tooLong = false;
    if (!checkOnly)
        for (int r = 0; r < names.expandedRows && !tooLong; ++r)
            tooLong = !expandRow(names, s, r);

    if (!s.contains(QLatin1Char('\'')))
        return s;
    if (leftover) {
        if (tooLong)
            *leftover = Leftover::TooDeep;
        else if (s.contains(QStringLiteral("\'\'\'")))
            *leftover = Leftover::TooManyMarks;
        else
            *leftover = Leftover::StrayMark;
    }
    return {};
}

// The length of the row's text as the evaluator would get it, the variable markers
// counted as the variable.
qsizetype engineLength(const QString &internalVar, const QString &evalTerm)
{
    QString t = evalTerm;
    t.replace(QLatin1Char('!') + internalVar + QLatin1Char('!'), internalVar);
    return t.toUtf8().size();
}

} // namespace

QString translateTerm(const TermNames &names, Evaluator &ev, const QString &evalTerm, QString &fTerm)
{
    QString s = evalTerm;
    fTerm.clear();
    // A text the evaluator would refuse anyway is not translated at all.
    if (engineLength(names.internalVar, s) > ev.maxTextLength())
        return errorText(ev, everr::Limit);
    // A run of superscripts becomes one exponent: x²³ gives x^23.
    if (!s.isEmpty() && isSuperscript(s[0])) {
        s = QStringLiteral("//");
    } else if (std::any_of(s.begin(), s.end(), isSuperscript)) {
        QString out;
        out.reserve(s.size() * 2);
        for (int p = 0; p < s.size(); ++p) {
            if (!isSuperscript(s[p])) {
                out += s[p];
                continue;
            }
            if (!isSuperscript(s[p - 1]))
                out += QLatin1Char('^');
            out += s[p] == QChar(0x00B2) ? QLatin1Char('2') : QLatin1Char('3');
        }
        s = out;
    }

    Leftover leftover = Leftover::None;
    QString translated = translateText(names, s, false, &leftover);
    translated.replace(QLatin1Char(':'), QLatin1Char('/'));
    fTerm = translated;

    QString c = s;
    c.remove(QLatin1Char('\''));
    c = translate(names, c, true);
    c.replace(QLatin1Char(':'), QLatin1Char('/'));

    QString result;
    if (!c.isEmpty()) {
        const int placeholders = definePlaceholders(names, ev);
        ev.evParse(c.toUtf8().toStdString());
        releaseItems(ev, placeholders + 1);
        const int code = errorCode(ev);
        if (code != everr::UnknownVariable)
            result = errorText(ev, -1);
        if (!result.isEmpty() && productMayBeMissing(c, s, code, errorData(ev)))
            result += QStringLiteral(" (fehlt ein * ?)");
        clearError(ev);
    }
    if (result.isEmpty())
        result = leftoverMessage(leftover);
    return result;
}

QString numberFormula(const QString &text)
{
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
}

Evaluation evaluateNumber(Evaluator &ev, const QString &text)
{
    return evaluate(ev, numberFormula(text));
}

std::optional<double> finiteNumberOf(Evaluator &ev, const QString &text)
{
    const Evaluation r = evaluateNumber(ev, text);
    if (!r.ok() || !std::isfinite(r.value))
        return std::nullopt;
    return r.value;
}

} // namespace lorimund
