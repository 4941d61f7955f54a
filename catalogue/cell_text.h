// What a text in a table cell may hold: no control character, which would
// break its row (a tab or a line break) or hide in it. U+0080 to U+009F are
// controls too, though Windows-1252 gives five of them a byte.
#pragma once

#include <cstdio>
#include <string>

namespace tesvana {

constexpr bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// A character as a message names it: "U+0009".
inline std::string CodePointText(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace tesvana
