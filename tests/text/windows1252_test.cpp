// Windows-1252: literals converted when compiled, and the run-time pieces the
// catalogue tool and the windows use.
#include "text/windows1252.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

using namespace tesvana;

namespace {

// A literal as a template argument, to ask about it.
template <std::size_t N>
struct Literal {
    char text[N];
    consteval Literal(const char (&literal)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
    }
    constexpr std::string_view View() const { return {text, N - 1}; }
};

// True when a literal converts; a literal that does not is no constant, so
// asking here fails softly where "..."_w1252 stops the build.
template <Literal S>
concept InWindows1252 = requires { typename std::integral_constant<std::size_t, Windows1252Length(S.View())>; };

// Compiled into bytes: every letter the report and the catalogues use, and
// the 27 characters that Windows-1252 puts at 80 to 9F.
static_assert(std::string_view("Tensión máxima DC: "_w1252) == "Tensi\xF3n m\xE1xima DC: ");
static_assert(std::string_view("áéíóúñüÑº°"_w1252) == "\xE1\xE9\xED\xF3\xFA\xF1\xFC\xD1\xBA\xB0");
static_assert(std::string_view("€‚ƒ„…†‡ˆ‰Š‹ŒŽ"_w1252) == "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E");
static_assert(std::string_view("‘’“”•–—˜™š›œžŸ"_w1252) == "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F");
static_assert(std::string_view("ÿ y ASCII ~"_w1252) == "\xFF y ASCII ~");
static_assert(sizeof(""_w1252) == 1 && sizeof("Módulo"_w1252) == 7);

// What would stop the build.
static_assert(InWindows1252<"Módulo">);
static_assert(!InWindows1252<"5 ℃">, "degree Celsius sign U+2103");
static_assert(!InWindows1252<"Ω">, "Greek capital omega");
static_assert(!InWindows1252<"Ā">, "U+0100, just past Latin-1");
static_assert(!InWindows1252<"😀">, "beyond 16 bits");
static_assert(!InWindows1252<"\xC3">, "a sequence cut short");
static_assert(!InWindows1252<"\xF3n">, "a Windows-1252 byte, not UTF-8");

TEST(Windows1252, EveryByteHasACharacterAndBack) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(Windows1252Byte(Windows1252Character(static_cast<unsigned char>(b))), b);
    }
}

// Every byte becomes the UTF-8 of its character, which reads back whole.
TEST(Windows1252, EveryByteToUtf8) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string utf8 = Utf8FromWindows1252(std::string(1, static_cast<char>(b)));
        const Utf8Character c = FirstUtf8Character(utf8);
        EXPECT_EQ(c.value, Windows1252Character(static_cast<unsigned char>(b)));
        EXPECT_EQ(c.length, utf8.size());
    }
    EXPECT_EQ(Utf8FromWindows1252("Tensi\xF3n \x80"), "Tensión €");
}

TEST(Windows1252, CharacterOfAByte) {
    struct Row {
        unsigned char byte;
        char16_t character;
    };
    const Row rows[] = {
        {0x41, u'A'},   {0xF3, u'ó'},   {0xBA, u'º'},   {0xB0, u'°'},   {0xFF, u'ÿ'},
        {0x80, u'€'},   {0x82, u'‚'},   {0x93, u'“'},   {0x94, u'”'},   {0x96, u'–'},
        {0x9F, u'Ÿ'},   {0x81, 0x0081}, {0x8D, 0x008D}, {0x9D, 0x009D}, {0xA0, 0x00A0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.byte));
        EXPECT_EQ(Windows1252Character(row.byte), row.character);
    }
}

TEST(Windows1252, CharactersItLacks) {
    for (const char32_t c : {U'℃', U'Ω', U'Ā', U'😀', U'\uFFFD', char32_t{0x80}, char32_t{0x9F}}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_EQ(Windows1252Byte(c), std::nullopt);
    }
}

TEST(Utf8, FirstCharacter) {
    struct Row {
        const char* name;
        std::string_view utf8;
        char32_t value;
        std::size_t length;  // 0: not UTF-8
    };
    const Row rows[] = {
        {"ASCII, the rest ignored", "Ab", U'A', 1},
        {"two bytes", "óx", U'ó', 2},
        {"three bytes", "€", U'€', 3},
        {"four bytes", "😀", U'😀', 4},
        {"largest", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"empty", "", 0, 0},
        {"stray continuation byte", "\x80", 0, 0},
        {"cut short", "\xE2\x82", 0, 0},
        {"bad continuation", "\xC3(", 0, 0},
        {"over-long slash", "\xC0\xAF", 0, 0},
        {"over-long three bytes", "\xE0\x80\xAF", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Utf8Character c = FirstUtf8Character(row.utf8);
        EXPECT_EQ(c.length, row.length);
        if (row.length != 0) {
            EXPECT_EQ(c.value, row.value);
        }
    }
}

}  // namespace
