#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace lorimund {

// The thirteen texts of one entry: short and long description, the nine sections of
// the collection window ("Funktionsterme" to "Andere"), the lines text and the points text.
enum EntryField : int {
    ShortField,
    LongField,
    FunctionsField,
    ParamsField,
    ParamRangesField,
    IntervalsField,
    BoundsField,
    ColoursField,
    WidthsField,
    StylesField,
    AttribsField,
    LinesField,
    PointsField,
    AnalysisField, // the questions of "Untersuchen" and the value table's settings
    kFieldCount
};

using EntryFields = std::array<QString, kFieldCount>;

struct CollectionEntry {
    EntryFields field;
    bool isProtected = false;
};

// The text of a new, empty collection file.
QString newCollectionText();

// Creates a new, empty collection file at path. Returns an empty text on success,
// else the system's error text.
QString newcoll(const QString &path);

// Replaces the file at path with bytes, never leaving it half-written. Returns an
// empty text on success, else the error text.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);

// Bytes of a collection or settings file: Windows-1252 when every character has a
// form there, else UTF-8 behind a byte-order mark, so no character becomes "?".
QByteArray encodeFileText(const QString &text);
// Reads both forms: a byte-order mark means UTF-8, anything else Windows-1252.
QString decodeFileText(const QByteArray &bytes);

// Trailing blanks removed, runs of line breaks reduced to one, one final break removed.
QString remcrlf(const QString &text);

// The whole text writefile writes: identification line, the buffer as the unprotected
// "__tmp__" block, then every entry, ended by one line break.
QString composeCollection(const EntryFields &buffer, const std::vector<CollectionEntry> &entries);

// The reader's messages (title "Fehler").
QString missingIdentificationMessage();
QString noBlockStartMessage();
QString truncatedMessage();

struct CollectionRead {
    std::vector<CollectionEntry> entries; // in file order, the "__tmp__" block included
    QString error;                        // the message that stopped the reading, else empty
};

// Reads the entries of a collection text. firstNumber is the number of entries already
// present, for the names "Eintrag n" of blocks without a short description.
CollectionRead readCollection(const QString &text, int firstNumber = 0);

// Moves the first "__tmp__" entry's fields 2..12 into buffer and removes it; false
// when there is none.
bool takepuff(std::vector<CollectionEntry> &entries, EntryFields &buffer);

} // namespace lorimund
