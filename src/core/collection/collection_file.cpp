#include "core/collection/collection_file.h"

#include "core/collection/cp1252.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QStringView>

#include <optional>

namespace lorimund {

namespace {

// In-memory fields use this break between lines whatever break the file had, since the reader
// splits at other breaks too but joins with this one.
const QString kCrLf = QStringLiteral("\r\n");
const QString kEnd = QStringLiteral("\\end\\");
const QString kTmp = QStringLiteral("__tmp__");

// How a line of a block that starts with a key is read.
enum class LineKind {
    Close,     // "}": the block ends
    Section,   // "[": the block and its section end
    Short,     // the short description, the rest of the line
    MultiLine, // the rest of the line and the lines up to the end marker
    List,      // one line of a list field, the rest of the line
    WholeLine, // the whole line belongs to a section
    Skip,      // a line no reader takes
};

struct LineKey {
    QLatin1String text;
    LineKind kind;
    int field = -1;
};

// The keys of the entry text, in the order the reader tries them; the writer takes the
// keys of its fields from here too.
constexpr std::array<LineKey, 19> kLineKeys = {{
    {QLatin1String("}"), LineKind::Close},
    {QLatin1String("["), LineKind::Section},
    {QLatin1String("short:"), LineKind::Short, ShortField},
    {QLatin1String("long:"), LineKind::MultiLine, LongField},
    {QLatin1String("Coltab="), LineKind::List, ColoursField},
    {QLatin1String("LDicke="), LineKind::List, WidthsField},
    {QLatin1String("LArt="), LineKind::List, StylesField},
    {QLatin1String("x["), LineKind::WholeLine, IntervalsField},
    {QLatin1String("y["), LineKind::WholeLine, IntervalsField},
    {QLatin1String("t["), LineKind::WholeLine, IntervalsField},
    {QLatin1String("x$["), LineKind::WholeLine, IntervalsField},
    {QLatin1String("y$["), LineKind::WholeLine, IntervalsField},
    {QLatin1String("t$["), LineKind::WholeLine, IntervalsField},
    {QLatin1String("Attribs="), LineKind::List, AttribsField},
    // Behind the placeholder key, so that versions without it skip these lines.
    {QLatin1String("(]Untersuchen="), LineKind::List, AnalysisField},
    {QLatin1String("(]"), LineKind::Skip},
    {QLatin1String("asy="), LineKind::MultiLine, LinesField},
    {QLatin1String("Punkte="), LineKind::MultiLine, PointsField},
    {QLatin1String("$"), LineKind::WholeLine, FunctionsField},
}};

// The placeholder key that readers skip.
constexpr QLatin1String kSkipKey("(]");

const LineKey *keyOf(QStringView line)
{
    for (const LineKey &key : kLineKeys)
        if (line.startsWith(key.text))
            return &key;
    return nullptr;
}

// The key a field is written behind.
QLatin1String keyOfField(int field)
{
    for (const LineKey &key : kLineKeys)
        if (key.field == field && key.kind != LineKind::WholeLine)
            return key.text;
    return QLatin1String();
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

// A multi-line field as written, its end marker included. A text that ends in "\end"
// would meet the marker's backslash and end there when read, so it gets a blank
// before the marker (read back, the blank stays; written again, the text is the same).
QString closedPiece(const QString &text)
{
    const QString form = multiLineForm(text);
    return form + (form.endsWith(QStringLiteral("\\end")) ? QStringLiteral(" ") : QString()) + kEnd;
}

// The field of a line without a key; 0 when it fits no rule.
int fieldOfPlainLine(QStringView line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        const qsizetype open = line.indexOf(QLatin1Char('('));
        const qsizetype close = line.indexOf(QLatin1Char(')'));
        if (open >= 0 && close >= 0 && open < eq && close < eq)
            return FunctionsField;
        return line.startsWith(QLatin1Char('u')) ? BoundsField : ParamsField;
    }
    if (line.contains(QLatin1Char('[')))
        return line.startsWith(QLatin1Char('D')) ? IntervalsField : ParamRangesField;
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
        const QStringView t = trimmed(line);
        if (t.isEmpty())
            continue;
        const LineKey *key = keyOf(t);
        if (key ? key->kind == LineKind::Close || key->kind == LineKind::Section : fieldOfPlainLine(t) == 0)
            line.prepend(kSkipKey);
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

namespace {

// The cause of a failed write in words the user can act on. A full disk often reaches
// the commit only as an unknown error, so the volume itself is asked.
QString writeFailureText(const QFileDevice &file, const QString &path, qint64 size)
{
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    const bool full = volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < size + 4096;
    if (file.error() == QFileDevice::ResourceError || full)
        return QStringLiteral("Kein Speicherplatz auf dem Datenträger");
    if (volume.isValid() && volume.isReadOnly())
        return QStringLiteral("Der Datenträger ist schreibgeschützt");
    return file.errorString();
}

} // namespace

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered: a buffered save file that cannot write its buffer at commit (a full
    // disk) reports success and puts an empty file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return writeFailureText(file, path, bytes.size());
    if (file.write(bytes) != bytes.size()) {
        const QString error = writeFailureText(file, path, bytes.size());
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return writeFailureText(file, path, bytes.size());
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
    QString out = QStringLiteral("[Funktionenplotter]\r\n");
    auto block = [&](const EntryFields &f, bool prot) {
        out += QLatin1Char('{');
        if (prot)
            out += QLatin1Char('*');
        QString name = f[ShortField];
        endWithoutBrace(name);
        out += keyOfField(ShortField) + name + kCrLf;
        out += keyOfField(LongField) + closedPiece(f[LongField]);
        for (const int k : {LinesField, PointsField}) {
            const QString s = remcrlf(f[k]);
            if (!s.isEmpty())
                out += kCrLf + keyOfField(k) + closedPiece(s);
        }
        for (int k = FunctionsField; k <= BoundsField; ++k) {
            const QString s = remcrlf(f[k]);
            if (!s.isEmpty())
                out += kCrLf + readableLines(s);
        }
        // Every line of a list field carries the key, so a field of several lines
        // reads back as it was.
        for (int k : {int(ColoursField), int(WidthsField), int(StylesField), int(AttribsField), int(AnalysisField)}) {
            const QString s = remcrlf(f[k]);
            const QString key = keyOfField(k);
            if (!s.isEmpty())
                out += kCrLf + key + listLines(s).replace(kCrLf, kCrLf + key);
        }
        out += QLatin1Char('}');
    };
    EntryFields head = buffer;
    head[ShortField] = kTmp;
    head[LongField].clear();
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

namespace {

constexpr std::array<QLatin1String, 2> kIdentifications = {QLatin1String("[Funktionenplotter]"),
                                                           QLatin1String("[Kurvenplotter]")};

// Moves the reader behind the identification line; false when the text has none.
bool findIdentification(LineReader &reader, QLatin1String identification)
{
    reader.rewind();
    while (!reader.atEnd())
        if (reader.next() == identification)
            return true;
    return false;
}

// The next line that starts a block, trimmed; nullopt at a section line or the end.
std::optional<QStringView> nextBlockStart(LineReader &reader)
{
    while (!reader.atEnd()) {
        const QStringView line = trimmed(reader.next());
        if (line.startsWith(QLatin1Char('{')))
            return line;
        if (line.startsWith(QLatin1Char('[')))
            return std::nullopt;
    }
    return std::nullopt;
}

// The next line that is not empty, trimmed; empty at the end of the text.
QStringView nextFilledLine(LineReader &reader)
{
    QStringView line;
    while (line.isEmpty() && !reader.atEnd())
        line = trimmed(reader.next());
    return line;
}

// A line whose last character is "}" ends its block. A multi-line field loses that
// brace only; any other line loses every "}" (cleaned keeps the text).
bool cutClosingBrace(QStringView &line, QString &cleaned, bool multiLine)
{
    if (!line.endsWith(QLatin1Char('}')))
        return false;
    if (multiLine) {
        line.chop(1);
    } else {
        cleaned = line.toString().remove(QLatin1Char('}'));
        line = cleaned;
    }
    return true;
}

// Adds one line of a multi-line field; returns the field while its end marker is
// still to come, else -1.
int addMultiLinePiece(EntryFields &fields, int field, QStringView rest)
{
    QString piece = rest.toString().replace(QStringLiteral("\\n"), kCrLf);
    const qsizetype marker = piece.indexOf(kEnd);
    if (marker >= 0) {
        piece.truncate(marker);
        fields[field] += piece;
        return -1;
    }
    fields[field] += piece + kCrLf;
    return field;
}

enum class BlockEnd { Block, Section, Truncated };

// Reads one block from its first line (which starts with "{") to its end.
BlockEnd readBlock(LineReader &reader, QStringView line, CollectionEntry &entry)
{
    line = trimmedLeft(line.mid(1));
    if (line.startsWith(QLatin1Char('*'))) {
        entry.isProtected = true;
        line = trimmedLeft(line.mid(1));
    }
    int open = -1; // the multi-line field being read
    for (;;) {
        if (line.isEmpty() && open < 0) {
            line = nextFilledLine(reader);
            if (line.isEmpty())
                return BlockEnd::Truncated;
        }
        const LineKey *key = nullptr;
        int target = open;
        // A line that ends its block without a key of its own loses every brace: it is
        // read as what is left, the closing brace kept at its end.
        QString unbraced;
        if (open < 0) {
            key = keyOf(line);
            if (!key && line.endsWith(QLatin1Char('}'))) {
                unbraced = line.toString().remove(QLatin1Char('}')) + QLatin1Char('}');
                key = keyOf(unbraced);
                if (key)
                    line = unbraced;
            }
            target = key ? key->field : fieldOfPlainLine(line);
            if (!key && target == 0)
                return BlockEnd::Truncated;
        }
        const bool multiLine = open >= 0 || (key && key->kind == LineKind::MultiLine);
        QString cleaned;
        bool blockEnds = cutClosingBrace(line, cleaned, multiLine);
        const QStringView rest = key ? line.mid(key->text.size()) : line;
        switch (multiLine ? LineKind::MultiLine : key ? key->kind : LineKind::WholeLine) {
        case LineKind::MultiLine:
            open = addMultiLinePiece(entry.field, target, rest);
            break;
        case LineKind::Close:
            blockEnds = true;
            break;
        case LineKind::Section:
            return BlockEnd::Section;
        case LineKind::Short:
            entry.field[target] = trimmed(rest).toString();
            break;
        case LineKind::List:
            addline(entry.field[target], trimmed(rest));
            break;
        case LineKind::WholeLine:
            addline(entry.field[target], line);
            break;
        case LineKind::Skip:
            // A placeholder key no writer uses: the line is ignored.
            break;
        }
        if (blockEnds)
            return BlockEnd::Block;
        if (reader.atEnd())
            return BlockEnd::Truncated;
        line = trimmed(reader.next());
    }
}

// Reads the blocks of one section, numbering those without a short description;
// false when the text breaks off inside a block.
bool readSection(LineReader &reader, int &counter, CollectionRead &result)
{
    while (const std::optional<QStringView> start = nextBlockStart(reader)) {
        CollectionEntry entry;
        entry.field[ShortField] = QStringLiteral("Eintrag ") + QString::number(counter + 1);
        const BlockEnd end = readBlock(reader, *start, entry);
        result.entries.push_back(std::move(entry));
        if (end == BlockEnd::Truncated) {
            result.error = truncatedMessage();
            return false;
        }
        ++counter;
        if (end == BlockEnd::Section)
            break;
    }
    return true;
}

} // namespace

CollectionRead readCollection(const QString &text, int firstNumber)
{
    CollectionRead result;
    LineReader reader(text);
    int counter = firstNumber;
    for (const QLatin1String identification : kIdentifications) {
        if (!findIdentification(reader, identification)) {
            if (identification == kIdentifications[0])
                result.error = missingIdentificationMessage();
            break;
        }
        if (!readSection(reader, counter, result))
            break;
    }
    return result;
}

bool takepuff(std::vector<CollectionEntry> &entries, EntryFields &buffer)
{
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->field[0] != kTmp)
            continue;
        for (int k = FunctionsField; k < kFieldCount; ++k)
            buffer[k] = it->field[k];
        entries.erase(it);
        return true;
    }
    return false;
}

} // namespace lorimund
