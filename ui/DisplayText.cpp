/*
 * Converts between Qt's UTF-16 text and single-byte Windows-1252, picks a one-byte decimal
 * separator for a locale, and formats the program's version for display. The functions share no
 * state, and unusable input yields a substitute instead of an error.
 */
#include "ui/DisplayText.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "text/windows1252.h"

namespace tesvana {

QString FromWindows1252(std::string_view bytes) {
    // One byte gives one UTF-16 unit, so the length is known beforehand and the loop overwrites
    // every uninitialized character.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) *out++ = QChar(Windows1252Character(static_cast<unsigned char>(byte)));
    return text;
}

std::string ToWindows1252(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the 16-bit range takes two code units but is one "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        // After a surrogate pair, c still holds the high half, which has no Windows-1252 byte, so
        // the pair adds one '?'.
        bytes += static_cast<char>(Windows1252Byte(c.unicode()).value_or('?'));
    }
    return bytes;
}

char DecimalSeparatorFor(const QLocale& locale) {
    const QString separator = locale.decimalPoint();
    if (separator.size() != 1) return '.';
    const char16_t c = separator[0].unicode();
    // Excludes spaces, including the no-break space 0xA0, and control codes; U+066B, beyond
    // Latin-1, becomes '.'.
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
        // The end check rejects trailing characters, since from_chars succeeds on "5b" after
        // reading 5.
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
