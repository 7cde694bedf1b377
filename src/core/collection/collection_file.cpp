/*
 * Turns a collection into file text and bytes and back. Saving runs from composeCollection through
 * encodeFileText to writeFileAtomically; loading runs from decodeFileText through readCollection
 * to takepuff. The state of the edit buffer travels as an additional first block with a reserved
 * name, which takepuff later removes from the list. Writer and reader share the key table and the
 * rules for plain lines, so the writer can test a line as the reader will see it; a change to
 * either must keep both sides in step.
 */
#include "core/collection/collection_file.h"

#include "core/collection/cp1252.h"

#include <QSaveFile>
#include <QStringView>

namespace lorimund {

namespace {

// In-memory fields use this break between lines whatever break the file had, since the reader
// splits at other breaks too but joins with this one.
const QString kCrLf = QStringLiteral("\r\n");
const QString kEnd = QStringLiteral("\\end\\");
const QString kTmp = QStringLiteral("__tmp__");

// Keys 1..22 of the entry text, in the order the reader tries them.
const std::array<QString, 22> &keys()
{
    // The position in the table is the key number minus one, so the order must match the Key enum.
    // The repeated placeholder text keeps the numbers after it in place; a search stops at the
    // first of them.
    static const std::array<QString, 22> k = {
        QStringLiteral("}"),       QStringLiteral("["),        QStringLiteral("short:"), QStringLiteral("long:"),
        QStringLiteral("Coltab="), QStringLiteral("LDicke="),  QStringLiteral("LArt="),  QStringLiteral("x["),
        QStringLiteral("y["),      QStringLiteral("t["),       QStringLiteral("x$["),    QStringLiteral("y$["),
        QStringLiteral("t$["),     QStringLiteral("Attribs="), QStringLiteral("(]"),     QStringLiteral("(]"),
        QStringLiteral("(]"),      QStringLiteral("(]"),       QStringLiteral("(]"),     QStringLiteral("asy="),
        QStringLiteral("Punkte="), QStringLiteral("$")};
    return k;
}

enum Key : int {
    NoKey = 0,
    CloseKey = 1,
    BracketKey = 2,
    ShortKey = 3,
    LongKey = 4,
    ColtabKey = 5,
    LDickeKey = 6,
    LArtKey = 7,
    FirstRangeKey = 8,
    LastRangeKey = 13,
    AttribsKey = 14,
    FirstPlaceholderKey = 15,
    LastPlaceholderKey = 19,
    AsyKey = 20,
    PunkteKey = 21,
    DollarKey = 22,
};

// The first key that starts the line wins, compared with upper and lower case distinct: "LArt=2"
// gives 7. The caller has to trim the line first, because a leading blank hides the key.
int keyOf(QStringView line)
{
    const auto &k = keys();
    for (int i = 0; i < int(k.size()); ++i)
        if (line.startsWith(k[i]))
            return i + 1;
    return NoKey;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Strips blanks and tabs only, unlike Qt's own trimming, which takes every kind of white space.
// The result is a view into the caller's text and lives no longer than that.
QStringView trimmed(QStringView s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && isBlank(s[a]))
        ++a;
    while (b > a && isBlank(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

QStringView trimmedLeft(QStringView s)
{
    qsizetype a = 0;
    while (a < s.size() && isBlank(s[a]))
        ++a;
    return s.mid(a);
}

// Lines of a text, split at CR LF, LF or CR; a final line break opens no empty line.
class LineReader {
public:
    // Keeps a reference and hands out views into the text, so the string must outlive the reader
    // and every line taken from it, and stay unchanged meanwhile.
    explicit LineReader(const QString &text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    void rewind() { pos_ = 0; }
    // At the end of the text this returns an empty line, just as for a blank one, so callers ask
    // atEnd() first. CR LF counts as one break: "a", CR LF, CR LF, "b" gives "a", "" and "b".
    QStringView next()
    {
        const qsizetype start = pos_;
        const qsizetype n = text_.size();
        const QChar *d = text_.constData();
        qsizetype i = start;
        while (i < n && d[i] != QLatin1Char('\r') && d[i] != QLatin1Char('\n'))
            ++i;
        QStringView line(d + start, i - start);
        if (i < n && d[i] == QLatin1Char('\r')) {
            ++i;
            if (i < n && d[i] == QLatin1Char('\n'))
                ++i;
        } else if (i < n) {
            ++i;
        }
        pos_ = i;
        return line;
    }

private:
    const QString &text_;
    qsizetype pos_ = 0;
};

// The break goes before the new line and only into a field that has text, so a field has no
// trailing break.
void addline(QString &field, QStringView line)
{
    if (!field.isEmpty())
        field += kCrLf;
    field += line;
}

// A multi-line field written with real line breaks would end its block early when one
// of its lines, as the reader trims it, ends with "}", and a line that is an
// identification line would start a section there: such a field is written on one
// line with the two characters backslash n for each break, which the reader turns back.
QString multiLineForm(const QString &text)
{
    const QStringList lines = text.split(kCrLf);
    // The last line is exempt from the brace test because the end marker follows it, and the first
    // from the identification test because its key stands before it on the same line.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if ((i + 1 < lines.size() && trimmed(lines[i]).endsWith(QLatin1Char('}'))) ||
            (i > 0 &&
             (lines[i] == QLatin1String("[Funktionenplotter]") || lines[i] == QLatin1String("[Kurvenplotter]"))))
            return QString(text).replace(kCrLf, QStringLiteral("\\n"));
    return text;
}

// The line class of a line without a key; 0 when it fits no rule.
int fieldOfPlainLine(QStringView line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        const qsizetype open = line.indexOf(QLatin1Char('('));
        const qsizetype close = line.indexOf(QLatin1Char(')'));
        if (open >= 0 && close >= 0 && open < eq && close < eq)
            return 2;
        return line.startsWith(QLatin1Char('u')) ? 6 : 3;
    }
    if (line.contains(QLatin1Char('[')))
        return line.startsWith(QLatin1Char('D')) ? 5 : 4;
    return 0;
}

// A line whose last character is "}" ends its block, and the reader then drops every
// "}" of it; the block's own closing brace follows the last line written. So a "}"
// in a section line becomes ")", as the collection window's text boxes turn braces
// into parentheses; in the short description only a final one matters.
void endWithoutBrace(QString &line)
{
    qsizetype i = line.size();
    while (i > 0 && isBlank(line[i - 1]))
        --i;
    while (i > 0 && line[i - 1] == QLatin1Char('}'))
        line[--i] = QLatin1Char(')');
}

void withoutBraces(QString &line)
{
    line.replace(QLatin1Char('}'), QLatin1Char(')'));
}

// Lines of the sections as the reader takes them. A line that fits none of its rules,
// or that it would take for the end of the block or of the section, would stop the
// reading of the whole file; it is written behind the placeholder key that readers
// skip, so that one bad line typed into a section never costs the entries after it.
QString readableLines(const QString &text)
{
    QStringList lines = text.split(kCrLf);
    for (QString &line : lines) {
        withoutBraces(line);
        // The test uses the trimmed line because the reader trims too. This view points into the
        // line, so it must not be used once the prefix has been inserted below. "hello" has no
        // key, "=" or "[" and becomes "(]hello".
        const QStringView t = trimmed(line);
        if (t.isEmpty())
            continue;
        const int key = keyOf(t);
        if (key == CloseKey || key == BracketKey || (key == NoKey && fieldOfPlainLine(t) == 0))
            line.prepend(QStringLiteral("(]"));
    }
    return lines.join(kCrLf);
}

// Needs no placeholder: the caller puts a list key before each line, so the reader recognises it
// whatever it contains.
QString listLines(const QString &text)
{
    QStringList lines = text.split(kCrLf);
    for (QString &line : lines)
        withoutBraces(line);
    return lines.join(kCrLf);
}

} // namespace

// Reads back as no entries and no error: the reader looks for the second heading only and passes
// over the first.
QString newCollectionText()
{
    return QStringLiteral("[Lorimund]\r\n\r\n[Funktionenplotter]\r\n");
}

QString newcoll(const QString &path)
{
    return writeFileAtomically(path, encodeCp1252(newCollectionText()).bytes);
}

// Returns an empty string on success, otherwise the error text. QSaveFile writes to a temporary
// file and replaces the target at commit(), so a failure before that leaves an existing file as it
// was.
QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // Fetched before cancelling, which can replace the error text with its own.
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

// Text that Windows-1252 can hold is stored in it; a single character outside it switches the
// whole file to UTF-8 with a byte order mark, by which decodeFileText tells the two apart.
QByteArray encodeFileText(const QString &text)
{
    Cp1252Text cp = encodeCp1252(text);
    if (cp.lossless())
        return std::move(cp.bytes);
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString decodeFileText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return decodeCp1252(bytes);
}

// Drops spaces at the very end, reduces runs of CR LF to one and removes a final one: "a", two
// breaks, "b", one break gives "a", one break, "b". A field of nothing but these becomes empty,
// and composeCollection then leaves it out.
QString remcrlf(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    QString out;
    out.reserve(end);
    for (qsizetype i = 0; i < end; ++i) {
        if (text[i] == QLatin1Char('\r') && i + 1 < end && text[i + 1] == QLatin1Char('\n')) {
            if (!out.endsWith(kCrLf))
                out += kCrLf;
            ++i;
            continue;
        }
        out += text[i];
    }
    // One chop is enough because the loop has already merged neighbouring breaks.
    if (out.endsWith(kCrLf))
        out.chop(2);
    return out;
}

QString composeCollection(const EntryFields &buffer, const std::vector<CollectionEntry> &entries)
{
    // The key for field k stands at k - 7, so the order must follow fields 7 to 10.
    static const std::array<QString, 4> listPrefix = {QStringLiteral("Coltab="), QStringLiteral("LDicke="),
                                                      QStringLiteral("LArt="), QStringLiteral("Attribs=")};
    QString out = QStringLiteral("[Funktionenplotter]\r\n");
    // Each part writes its break before itself, not after, so that the closing brace lands
    // directly behind the last line, where the reader looks for it.
    auto block = [&](const EntryFields &f, bool prot) {
        out += QLatin1Char('{');
        if (prot)
            out += QLatin1Char('*');
        QString name = f[0];
        endWithoutBrace(name);
        out += QStringLiteral("short:") + name + kCrLf;
        out += QStringLiteral("long:") + multiLineForm(f[1]) + kEnd;
        const QString lines = remcrlf(f[11]);
        if (!lines.isEmpty())
            out += kCrLf + QStringLiteral("asy=") + multiLineForm(lines) + kEnd;
        const QString points = remcrlf(f[12]);
        if (!points.isEmpty())
            out += kCrLf + QStringLiteral("Punkte=") + multiLineForm(points) + kEnd;
        // These fields are written without a field name; the reader assigns each line by its key
        // or its shape.
        for (int k = 2; k <= 6; ++k) {
            const QString s = remcrlf(f[k]);
            if (!s.isEmpty())
                out += kCrLf + readableLines(s);
        }
        // Every line of a list field carries the key, so a field of several lines
        // reads back as it was.
        for (int k = 7; k <= 10; ++k) {
            const QString s = remcrlf(f[k]);
            if (!s.isEmpty())
                out += kCrLf + listPrefix[k - 7] + listLines(s).replace(kCrLf, kCrLf + listPrefix[k - 7]);
        }
        out += QLatin1Char('}');
    };
    // Works on a copy, so the caller's buffer keeps its first two fields. The reserved name is
    // what takepuff searches for.
    EntryFields head = buffer;
    head[0] = kTmp;
    head[1].clear();
    block(head, false);
    for (const CollectionEntry &e : entries) {
        out += kCrLf;
        block(e.field, e.isProtected);
    }
    out += kCrLf;
    return out;
}

QString missingIdentificationMessage()
{
    return QStringLiteral("In der Sammlungsdatei fehlt die Kennungszeile!");
}

QString noBlockStartMessage()
{
    return QStringLiteral("In der Sammlungsdatei ist kein Blockanfang zu finden!");
}

QString truncatedMessage()
{
    return QStringLiteral("Die Sammlungsdatei bricht unerwartet ab!");
}

// On an error the result still holds the entries read so far, including the incomplete one.
// firstNumber counts the entries that exist already: with 4, the first unnamed block is called
// "Eintrag 5".
CollectionRead readCollection(const QString &text, int firstNumber)
{
    CollectionRead result;
    LineReader reader(text);
    int counter = firstNumber;
    const std::array<QString, 2> names = {QStringLiteral("[Funktionenplotter]"), QStringLiteral("[Kurvenplotter]")};
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass searches from the top, so the two sections may stand in either order, and the
        // heading that ended the first pass is found again.
        reader.rewind();
        bool found = false;
        while (!reader.atEnd())
            if (reader.next() == names[pass]) {
                found = true;
                break;
            }
        if (!found) {
            if (pass == 0)
                result.error = missingIdentificationMessage();
            // Only the first section is required; a missing second one just ends the reading.
            break;
        }
        bool passOpen = true;
        while (passOpen) {
            // Block search.
            QStringView line;
            bool start = false;
            while (!reader.atEnd()) {
                line = trimmed(reader.next());
                if (line.startsWith(QLatin1Char('{')) || line.startsWith(QLatin1Char('['))) {
                    start = true;
                    break;
                }
            }
            if (!start || line.startsWith(QLatin1Char('[')))
                break;

            CollectionEntry entry;
            entry.field[0] = QStringLiteral("Eintrag ") + QString::number(counter + 1);
            line = trimmedLeft(line.mid(1));
            if (line.startsWith(QLatin1Char('*'))) {
                entry.isProtected = true;
                line = trimmedLeft(line.mid(1));
            }
            int open = -1; // the multi-line field being read
            bool blockEnds = false;
            for (;;) {
                // Blank lines are skipped only between fields. Inside an open multi-line field
                // they belong to its text.
                if (line.isEmpty() && open < 0) {
                    while (line.isEmpty() && !reader.atEnd())
                        line = trimmed(reader.next());
                    if (line.isEmpty()) {
                        result.error = truncatedMessage();
                        break;
                    }
                }
                QString cleaned;
                int key = NoKey;
                int target = 0;
                // While a multi-line field is open no key is looked up, so a line of a description
                // that begins with "short:" stays description.
                if (open < 0) {
                    key = keyOf(line);
                    if (key == NoKey) {
                        target = fieldOfPlainLine(line);
                        if (target == 0) {
                            result.error = truncatedMessage();
                            break;
                        }
                    }
                }
                const bool multiLine = open >= 0 || key == LongKey || key == AsyKey || key == PunkteKey;
                // In a multi-line field only the last brace closes the block and earlier ones are
                // text; any other line loses all its braces.
                if (line.endsWith(QLatin1Char('}'))) {
                    blockEnds = true;
                    if (multiLine)
                        line.chop(1);
                    else {
                        cleaned = line.toString().remove(QLatin1Char('}'));
                        // The view now points into the cleaned string, which lives until the end
                        // of this round; the line is replaced before the next one begins.
                        line = cleaned;
                    }
                }
                if (multiLine) {
                    int field = open;
                    QStringView rest = line;
                    if (open < 0) {
                        field = key == LongKey ? 1 : key == AsyKey ? 11 : 12;
                        rest = line.mid(keys()[key - 1].size());
                    }
                    QString piece = rest.toString().replace(QStringLiteral("\\n"), kCrLf);
                    // Text behind the marker on the same line is dropped. Without a marker the
                    // break removed by the line reader is put back and the field stays open for
                    // the next line.
                    const qsizetype marker = piece.indexOf(kEnd);
                    if (marker >= 0) {
                        piece.truncate(marker);
                        entry.field[field] += piece;
                        open = -1;
                    } else {
                        entry.field[field] += piece + kCrLf;
                        open = field;
                    }
                } else if (key == CloseKey) {
                    blockEnds = true;
                } else if (key == BracketKey) {
                    // A new heading ends the block even without a brace, and the section with it.
                    blockEnds = true;
                    passOpen = false;
                } else if (key == ShortKey) {
                    entry.field[0] = trimmed(line.mid(6)).toString();
                } else if (key >= ColtabKey && key <= LArtKey) {
                    // Keys 5 to 7 map to fields 7 to 9: "LArt=" is key 7, so 7 - 5 + 7 = 9.
                    addline(entry.field[key - ColtabKey + 7], trimmed(line.mid(keys()[key - 1].size())));
                } else if (key == AttribsKey) {
                    addline(entry.field[10], trimmed(line.mid(8)));
                } else if (key >= FirstRangeKey && key <= LastRangeKey) {
                    // Range lines keep their key in the stored text, unlike the list lines above,
                    // so they can be written back unchanged.
                    addline(entry.field[5], line);
                } else if (key == DollarKey) {
                    addline(entry.field[2], line);
                } else if (key >= FirstPlaceholderKey && key <= LastPlaceholderKey) {
                    // A placeholder key no writer uses: the line is ignored.
                } else {
                    addline(entry.field[target], line);
                }
                // Tested before the end of the text, so a file may stop right after a closing
                // brace without counting as cut off.
                if (blockEnds)
                    break;
                if (reader.atEnd()) {
                    result.error = truncatedMessage();
                    break;
                }
                line = trimmed(reader.next());
            }
            result.entries.push_back(std::move(entry));
            if (!result.error.isEmpty())
                return result;
            ++counter;
        }
    }
    return result;
}

// Takes only the first block with the reserved name and returns at once, as erasing invalidates
// the iterator. Buffer fields 0 and 1 are left alone; without such a block the buffer stays
// untouched and the result is false.
bool takepuff(std::vector<CollectionEntry> &entries, EntryFields &buffer)
{
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->field[0] != kTmp)
            continue;
        for (int k = 2; k < kFieldCount; ++k)
            buffer[k] = it->field[k];
        entries.erase(it);
        return true;
    }
    return false;
}

} // namespace lorimund
