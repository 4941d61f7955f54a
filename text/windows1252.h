// Windows-1252, the one-byte code page of the catalogues' texts and the
// report's lines. Our sources are UTF-8; literals become Windows-1252 bytes
// when compiled ("Tensión"_w1252 is "Tensi" F3 "n"), and a character that
// Windows-1252 lacks stops the build. The catalogue tool and the windows
// convert at run time with the same functions. Every other text of the core
// (its messages, the field table's labels) is UTF-8: a record's text quoted
// in a message is converted (Utf8FromWindows1252) where it is put in.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace tesvana {

// The characters of bytes 80 to 9F; every other byte is the Latin-1
// character of its value. The five bytes Windows-1252 leaves unassigned
// (81, 8D, 8F, 90, 9D) stand for the C1 controls of the same value, as on
// Windows, so every byte has a character and back.
inline constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The character a byte stands for: F3 -> U+00F3 "ó", 80 -> U+20AC "€".
constexpr char16_t Windows1252Character(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : char16_t{byte};
}

// The byte of a character, none where Windows-1252 lacks it: "ó" -> F3,
// "€" -> 80, "°" -> B0, "℃" -> none.
constexpr std::optional<unsigned char> Windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i)
        if (kWindows1252High[i] == c) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// The character that `utf8` starts with and the bytes it takes; 0 bytes
// when they are not UTF-8 there (a stray continuation byte, a sequence cut
// short, an over-long form, a surrogate, a value above U+10FFFF).
struct Utf8Character {
    char32_t value;
    std::size_t length;
};
constexpr Utf8Character FirstUtf8Character(std::string_view utf8) {
    constexpr Utf8Character malformed{0, 0};
    if (utf8.empty()) return malformed;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07;
    } else {
        return malformed;
    }
    if (utf8.size() < length) return malformed;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[i]);
        if ((next & 0xC0) != 0x80) return malformed;
        value = (value << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return malformed;
    return {value, length};
}

// Whether every byte of `bytes` belongs to a well-formed UTF-8 character:
// how a reader tells the encoding of a file that may be either, once for
// the whole file.
constexpr bool IsUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = FirstUtf8Character(bytes).length;
        if (length == 0) return false;
        bytes.remove_prefix(length);
    }
    return true;
}

// Appends the UTF-8 of a character (U+0000 to U+10FFFF): "ó" -> C3 B3.
inline void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The UTF-8 of Windows-1252 text: F3 -> "ó", 80 -> "€".
inline std::string Utf8FromWindows1252(std::string_view windows1252) {
    std::string out;
    out.reserve(windows1252.size());
    for (const char byte : windows1252) AppendUtf8(out, Windows1252Character(static_cast<unsigned char>(byte)));
    return out;
}

// The number of Windows-1252 bytes of UTF-8 text. Meant for constant
// evaluation, where text that is not UTF-8 or holds a character that
// Windows-1252 lacks is no constant, and so does not compile.
constexpr std::size_t Windows1252Length(std::string_view utf8) {
    std::size_t bytes = 0;
    while (!utf8.empty()) {
        const Utf8Character c = FirstUtf8Character(utf8);
        if (c.length == 0) throw "not UTF-8";
        if (!Windows1252Byte(c.value)) throw "a character that Windows-1252 lacks";
        utf8.remove_prefix(c.length);
        ++bytes;
    }
    return bytes;
}

// The bytes of a literal, NUL-terminated.
template <std::size_t N>
struct Windows1252Text {
    char bytes[N];
};

// The literal's characters as a template's pack (GCC's and Clang's string
// literal operator template): Clang 14 crashes on a literal held in a class
// template argument when the literal stands in a braced list.
template <char... Utf8>
inline constexpr char kUtf8Literal[] = {Utf8..., '\0'};
template <char... Utf8>
inline constexpr auto kWindows1252Text = [] {
    constexpr std::string_view utf8(kUtf8Literal<Utf8...>, sizeof...(Utf8));
    Windows1252Text<Windows1252Length(utf8) + 1> text{};
    std::string_view rest = utf8;
    for (std::size_t i = 0; !rest.empty(); ++i) {
        const Utf8Character c = FirstUtf8Character(rest);
        text.bytes[i] = static_cast<char>(*Windows1252Byte(c.value));
        rest.remove_prefix(c.length);
    }
    return text;
}();

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
// "Tensión máxima DC: "_w1252: the literal's Windows-1252 bytes, an array of
// const char as a literal is, ending in NUL.
template <typename Char, Char... Utf8>
constexpr const auto& operator""_w1252() {
    static_assert(std::is_same_v<Char, char>, "a narrow literal");
    return kWindows1252Text<Utf8...>.bytes;
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// Narrow literals must be UTF-8 for the above to read them.
static_assert(std::string_view("\u00F3") == "\xC3\xB3", "compile with a UTF-8 execution character set");

}  // namespace tesvana
