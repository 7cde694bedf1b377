/*
 * Puts a QString interface over the evaluator: it converts texts to UTF-8, turns error codes into
 * German messages and installs the program's own definitions. The evaluator holds its last error
 * as shared state, so code and data have to be read before the next evaluation replaces them.
 * evaluate() does this in one step and hands back a copy, whereas code that parses by itself reads
 * the error and then calls clearError(). Definitions are given back by number, so whoever adds
 * some must keep count.
 */
#include "core/expr/evaluator_setup.h"

#include "core/expr/translate.h"

#include <QByteArray>

#include <string_view>

namespace lorimund {

namespace {

// The view does not own its bytes. The callers below pass a temporary QByteArray, which lives
// until the end of the full expression and so outlasts the evaluator call.
std::string_view view(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

// Message of each code; true where the error's data follows it.
struct Message {
    const char16_t *text;
    bool withData;
};

// The position is the code minus one, so the order must not change: code 14 reads entry 13,
// "Division durch 0".
const Message kMessages[] = {
    {u"", true}, // 1: the data alone
    {u"Fehlerhafte Klammersetzung", false},
    {u"Undefined variable: ", true},
    {u"Ungültige Binärzahl", false},
    {u"Ungültige Oktalzahl", false},
    {u"Ungültige Hexadezimalzahl", false},
    {u"Faktorieller Überlauf", false},
    {u"Falschplatzierte Anführungsstriche", false},
    {u"Ungültiger Term", false},
    {u"Speicher für Definitionen ist voll", false},
    {u"Nicht definierte Funktion: ", true},
    {u"Ungültige Anzahl von Argumenten in ", true},
    {u"Ungültiger Argumenttyp in ", true},
    {u"Division durch 0", false},
    {u"Ganzzahldivision durch 0 (mit \\ oder DIV) ", false},
    {u"Ungültiger Wert im Exponenten", false},
    {u"Ungültiger Wert unter der Wurzel", false},
    {u"Ungültiger Wert für LOG2", false},
    {u"Ungültiger Wert für LOG10", false},
    {u"Ungültiger Wert für LOG oder LN", false},
    {u"Ungültiger Wert für ARCSIN", false},
    {u"Ungültiger Wert für ARCCOS", false},
    {u"Ungültiger Wert für SEC", false},
    {u"Ungültiger Wert für CSC", false},
    {u"Ungültiger Wert für COT", false},
    {u"Ungültiger Wert für COTH", false},
    {u"Ungültiger Wert für CSCH", false},
    {u"Ungültiger Wert für ACOSH", false},
    {u"Ungültiger Wert für ATANH", false},
    {u"Ungültiger Wert für ACOTH", false},
    {u"Ungültiger Wert für ASECH", false},
    {u"Ungültiger Wert für ACSCH", false},
};

} // namespace

int errorCode(const Evaluator &ev)
{
    return ev.evGetError();
}

QString errorData(const Evaluator &ev)
{
    const std::string d = ev.evGetErrorData();
    return QString::fromUtf8(d.data(), qsizetype(d.size()));
}

void defineFunction(Evaluator &ev, const QString &definition)
{
    ev.evDefineFunction(view(definition.toUtf8()));
}

void releaseItems(Evaluator &ev, int count)
{
    ev.evReleaseExpr(count);
}

void resetEvaluator(Evaluator &ev, const QString &config)
{
    ev.evReset(view(config.toUtf8()));
}

Evaluator::Handle defineVariable(Evaluator &ev, const QString &nameOrDefinition)
{
    return ev.evDefineVariable(view(nameOrDefinition.toUtf8()));
}

namespace {

// data is a callable and runs just for messages that take data, so the evaluator is not asked for
// it otherwise. Code 0, no error, gives an empty text like other codes outside the table.
QString messageOf(int code, const auto &data)
{
    if (code < 1 || code > int(std::size(kMessages)))
        return QString();
    const Message &m = kMessages[code - 1];
    QString text = QString::fromUtf16(m.text);
    if (m.withData)
        text += data();
    return text;
}

} // namespace

QString errorText(const Evaluator &ev, int code)
{
    if (code == -1)
        code = errorCode(ev);
    // The data is that of the evaluator's current error, even when the caller passes a code of its
    // own.
    return messageOf(code, [&ev] { return errorData(ev); });
}

QString errorText(const Evaluation &r)
{
    // Uses the copy stored in the result, so it still works after evaluate() has cleared the
    // evaluator's error.
    return messageOf(r.code, [&r] { return r.data; });
}

void installBuiltins(Evaluator &ev)
{
    defineVariable(ev, QStringLiteral("pi=2*asin(1)"));
    defineVariable(ev, QStringLiteral("e=exp(1)"));
    // The second argument is the base: log(8, 2) is 3, and exp(3, 2) below is 2^3 = 8.
    defineFunction(ev, QStringLiteral("log(m, n)=ln(m)/ln(n)"));
    defineFunction(ev, QStringLiteral("exp(m, n)=exp2(m*log2(n))"));
    defineFunction(ev, QStringLiteral("wurzel(m)=sqrt(m)"));
    defineFunction(ev, QStringLiteral("integral(m)=0"));
    static const char *const aliases[][2] = {
        {"nicht", "not"},   {"wenn", "iif"},    {"arcsin", "asin"}, {"arccos", "acos"}, {"arctan", "atan"},
        {"sinhyp", "sinh"}, {"coshyp", "cosh"}, {"tanhyp", "tanh"}, {"betrag", "abs"},
    };
    // The first name of a pair is the new German one, the second the existing function it stands
    // for.
    for (const auto &a : aliases)
        ev.evAlias(a[0], a[1]);
}

std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

Evaluation evaluate(Evaluator &ev, const QString &text)
{
    Evaluation r;
    r.value = ev.evEval(utf8(text));
    // Code and data are read before clearError(), which is itself an evaluation and would
    // overwrite them. The value is filled in on an error too, so callers check ok() first.
    r.code = errorCode(ev);
    if (r.code != everr::None)
        r.data = errorData(ev);
    clearError(ev);
    return r;
}

void clearError(Evaluator &ev)
{
    ev.evEval("");
}

int definePlaceholders(const TermNames &names, Evaluator &ev)
{
    int count = 0;
    for (int i = 0; i < names.definedRows; ++i) {
        const QString &name = names.functions[std::size_t(i)];
        if (name.isEmpty())
            continue;
        ev.evDefineFunction(utf8(name + argText(names.internalVar) + QStringLiteral("=1")));
        // Unnamed rows define nothing and must not be counted, as the caller releases exactly this
        // many items, plus one for the term it parsed itself.
        ++count;
    }
    return count;
}

} // namespace lorimund
