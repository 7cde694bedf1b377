#include "core/collection/collection_file.h"

#include "core/collection/cp1252.h"

#include <QSaveFile>

namespace lorimund {

QString newCollectionText()
{
    return QStringLiteral("[Lorimund]\r\n\r\n[Funktionenplotter]\r\n");
}

QString newcoll(const QString &path)
{
    return writeFileAtomically(path, encodeCp1252(newCollectionText()).bytes);
}

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace lorimund
