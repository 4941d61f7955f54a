/*
 * Converts between the catalogues' one-byte text and Qt's UTF-16, and narrows a locale's decimal
 * point to the single char that the core takes.
 */
#include "own/DisplayText.h"

#include "text/windows1252.h"

namespace tesvana {

QString FromWindows1252(std::string_view bytes) {
    // Each byte gives exactly one code unit, so the size is known beforehand and the loop fills
    // every unit left uninitialized.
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
        bytes += static_cast<char>(Windows1252Byte(c.unicode()).value_or('?'));
    }
    return bytes;
}

char DecimalSeparatorFor(const QLocale& locale) {
    const QString separator = locale.decimalPoint();
    if (separator.size() != 1) return '.';
    const char16_t c = separator[0].unicode();
    // In these two ranges Windows-1252 and Latin-1 agree, so the cast alone gives the right byte.
    // The no-break space, A0, falls back to ".".
    const bool printableLatin1 = (c > 0x20 && c < 0x7F) || (c > 0xA0 && c <= 0xFF);
    return printableLatin1 ? static_cast<char>(c) : '.';
}

}  // namespace tesvana
