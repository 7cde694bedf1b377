/*
 * Decodes UTF-8 one code point at a time, decides which code points may stand in a name, and folds
 * names to the key they are compared by. foldName passes each character through decodeUtf8,
 * foldCodePoint and appendUtf8 in turn. Nothing here holds state, so calls may come in any order.
 */
#include "evaluator/names.h"

namespace lorimund::ev {

CodePoint decodeUtf8(std::string_view s, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80)
        return {b0, 1};
    std::size_t need;
    char32_t cp;
    char32_t minimum;
    if ((b0 & 0xE0) == 0xC0) {
        need = 1, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        return {b0, 0};
    }
    // pos + need is the index of the sequence's last byte, so a sequence cut off by the end of the
    // text is refused before anything beyond it is read.
    if (pos + need >= s.size())
        return {b0, 0};
    for (std::size_t i = 1; i <= need; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80)
            return {b0, 0};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, values above the Unicode range and surrogates: the bytes C0 80 would
    // give 0, below the minimum 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {b0, 0};
    return {cp, need + 1};
}

bool isLetter(char32_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    if (c == 0xB5) // the micro sign, AltGr+M on German keyboards
        return true;
    if (c >= 0xC0 && c <= 0xFF)
        return c != 0xD7 && c != 0xF7;
    if (c == 0x178 || c == 0x1E9E)
        return true;
    if (c >= 0x391 && c <= 0x3A9)
        return c != 0x3A2;
    return c >= 0x3B1 && c <= 0x3C9;
}

bool isNameStart(char32_t c)
{
    return c == '_' || isLetter(c);
}
bool isNamePart(char32_t c)
{
    return isNameStart(c) || (c >= '0' && c <= '9');
}

namespace {

char32_t foldCodePoint(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c == 0x178)
        return 0xFF; // Ÿ -> ÿ
    if (c == 0x1E9E)
        return 0xDF; // ẞ -> ß
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return c + 32;
    if (c == 0x3C2)
        return 0x3C3; // final sigma
    // The micro sign 0xB5 arrives here unchanged, so it and the Greek mu 0x3BC make different
    // names.
    return c;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string foldName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    std::size_t pos = 0;
    while (pos < name.size()) {
        const CodePoint c = decodeUtf8(name, pos);
        // An invalid byte is copied as it is and moves pos by one, so the loop ends on any input.
        if (c.len == 0) {
            out += name[pos++];
            continue;
        }
        appendUtf8(out, foldCodePoint(c.cp));
        pos += c.len;
    }
    return out;
}

} // namespace lorimund::ev
