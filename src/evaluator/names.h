#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lorimund::ev {

// One UTF-8 code point at text[pos]; len = bytes used, 0 when the bytes are not
// valid UTF-8 (then cp is the raw byte).
struct CodePoint {
    char32_t cp;
    std::size_t len;
};
CodePoint decodeUtf8(std::string_view text, std::size_t pos);

bool isNameStart(char32_t cp); // a letter or "_"
bool isNamePart(char32_t cp);  // a letter, a digit or "_"
bool isLetter(char32_t cp);

// The key under which a name is stored: every letter folded to lower case
// (ASCII, Latin-1 letters, ẞ, Ÿ, basic Greek).
std::string foldName(std::string_view name);

} // namespace lorimund::ev
