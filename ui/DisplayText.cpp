#include "ui/DisplayText.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace tesvana {

namespace {

// Windows-1252 bytes 80 to 9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

std::optional<char> Windows1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

}  // namespace

QString FromWindows1252(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t{b});
    }
    return text;
}

std::string ToWindows1252(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the 16-bit range takes two code units but is one "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        bytes += Windows1252Byte(c.unicode()).value_or('?');
    }
    return bytes;
}

char DecimalSeparatorFor(const QLocale& locale) {
    const QString separator = locale.decimalPoint();
    if (separator.size() != 1) return '.';
    const char16_t c = separator[0].unicode();
    const bool printableLatin1 = (c > 0x20 && c < 0x7F) || (c > 0xA0 && c <= 0xFF);
    return printableLatin1 ? static_cast<char>(c) : '.';
}

QString VersionText(std::string_view version) {
    const QString unavailable = QStringLiteral("V0.0.0");
    // Step 1: split into at most four decimal numbers of 16 bits each.
    std::vector<unsigned> numbers;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        const std::string_view part = version.substr(start, dot == std::string_view::npos ? dot : dot - start);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value > 0xFFFF)
            return unavailable;
        numbers.push_back(value);
        if (numbers.size() > 4) return unavailable;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Step 2: major, minor and release; the build number is not shown.
    numbers.resize(std::max<std::size_t>(numbers.size(), 3), 0);
    return QStringLiteral("V%1.%2.%3").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]);
}

QString ProgramVersionText() {
#ifdef TESVANA_VERSION
    return VersionText(TESVANA_VERSION);
#else
    return VersionText({});
#endif
}

}  // namespace tesvana
