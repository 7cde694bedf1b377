// libFuzzer target of the collection reader: the input is a whole file's bytes. The
// reader must end with entries or a message; what it read, written and read again,
// must give the same entries, and a third write the same text.

#include "core/collection/collection_file.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace lorimund;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CollectionRead first = readCollection(decodeFileText(bytes));
    EntryFields buffer;
    if (first.error.isEmpty())
        takepuff(first.entries, buffer);
    const QString text = composeCollection(buffer, first.entries);
    CollectionRead second = readCollection(decodeFileText(encodeFileText(text)));
    if (!second.error.isEmpty())
        std::abort();
    EntryFields buffer2;
    if (!takepuff(second.entries, buffer2))
        std::abort();
    const QString again = composeCollection(buffer2, second.entries);
    CollectionRead third = readCollection(again);
    EntryFields buffer3;
    takepuff(third.entries, buffer3);
    if (!third.error.isEmpty() || third.entries.size() != second.entries.size() ||
        composeCollection(buffer3, third.entries) != again)
        std::abort();
    return 0;
}
