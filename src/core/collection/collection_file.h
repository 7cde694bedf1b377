#pragma once

#include <QByteArray>
#include <QString>

namespace lorimund {

// The text of a new, empty collection file.
QString newCollectionText();

// Creates a new, empty collection file at path. Returns an empty text on success,
// else the system's error text.
QString newcoll(const QString &path);

// Replaces the file at path with bytes, never leaving it half-written. Returns an
// empty text on success, else the error text.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace lorimund
