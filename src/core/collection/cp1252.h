#pragma once

#include <QByteArray>
#include <QString>

namespace lorimund {

// Windows-1252, the character set of collection and settings files. It differs from
// Latin-1 only in 0x80..0x9F.
QString decodeCp1252(const QByteArray &bytes);

struct Cp1252Text {
    QByteArray bytes;
    // Characters that have no Windows-1252 form; each was written as '?'.
    int unmappable = 0;
    bool lossless() const { return unmappable == 0; }
};
Cp1252Text encodeCp1252(const QString &text);

} // namespace lorimund
