/*
 * Holds an initialisation file as a list of lines and reads or changes single keys in it. The
 * constructor splits the text, findSection and findKey turn names into line indexes, and value and
 * setValue build on those two. Nothing is cached: every lookup scans lines_ again, and an index
 * from findKey holds only until the next insertion.
 */
#include "core/collection/ini_file.h"

namespace lorimund {

namespace {

// Whatever follows the first "]" is ignored, so "[ Fonts ] x" is the header "Fonts". name may be
// null and is set only for a header.
bool isHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

} // namespace

IniFile::IniFile(const QString &text)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            ++i;
        // CR LF, a lone CR and a lone LF each end one line: "a\r\n\r\nb" gives "a", "" and "b". A
        // break at the very end adds no empty line.
        lines_ << text.mid(start, i - start);
        if (i < n && text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
}

qsizetype IniFile::findSection(const QString &section) const
{
    QString name;
    for (qsizetype i = 0; i < lines_.size(); ++i)
        if (isHeader(lines_[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype IniFile::findKey(qsizetype header, const QString &key, qsizetype *end) const
{
    qsizetype found = -1;
    qsizetype last = header;
    for (qsizetype i = header + 1; i < lines_.size(); ++i) {
        const QString &line = lines_[i];
        if (isHeader(line, nullptr))
            break;
        // The scan goes on after a match because end needs the last non-blank line: with the
        // header at 4, keys at 5 and 6 and a blank line at 7, end is 7, so a new key lands before
        // the blank line.
        if (!line.trimmed().isEmpty())
            last = i;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (found < 0 && eq >= 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            found = i;
    }
    if (end)
        *end = last + 1;
    return found;
}

QString IniFile::value(const QString &section, const QString &key, bool *present, int maxLength) const
{
    if (present)
        *present = false;
    const qsizetype header = findSection(section);
    if (header < 0)
        return QString();
    const qsizetype at = findKey(header, key, nullptr);
    if (at < 0)
        return QString();
    const QString &line = lines_[at];
    QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    v.truncate(maxLength);
    // "key=" with nothing behind it counts as not present.
    if (present)
        *present = !v.isEmpty();
    return v;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString line = key + QLatin1Char('=') + value;
    qsizetype header = findSection(section);
    if (header < 0) {
        lines_ << QLatin1Char('[') + section + QLatin1Char(']') << line;
        return;
    }
    qsizetype end = 0;
    const qsizetype at = findKey(header, key, &end);
    if (at >= 0)
        lines_[at] = line;
    else
        lines_.insert(end, line);
}

QString IniFile::text() const
{
    QString out;
    for (const QString &line : lines_)
        out += line + QStringLiteral("\r\n");
    return out;
}

} // namespace lorimund
