#include "core/collection/cp1252.h"

#include <array>

namespace lorimund {

namespace {
// 0x80..0x9F; 0 marks the five bytes that Windows-1252 leaves undefined, which are
// read as the C1 control of the same code so that nothing read is lost.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == c || (kHigh[k] == 0 && c == 0x80 + k))
            return 0x80 + k;
    return -1;
}
} // namespace

QString decodeCp1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

Cp1252Text encodeCp1252(const QString &text)
{
    Cp1252Text result;
    result.bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const int b = encodeChar(c);
        if (b >= 0) {
            result.bytes.append(char(b));
            continue;
        }
        // A surrogate pair is one character.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        result.bytes.append('?');
        ++result.unmappable;
    }
    return result;
}

} // namespace lorimund
