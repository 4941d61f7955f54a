// Texts between the core and the windows: the core speaks Windows-1252 and
// takes the decimal separator as a parameter; the windows speak QString.
#pragma once

#include <QLocale>
#include <QString>
#include <string>
#include <string_view>

namespace tesvana {

// Windows-1252 bytes as the characters they stand for: "Isofot" F3 "n" ->
// "Isofotón", 80 -> "€". The five bytes that Windows-1252 leaves
// unassigned (81, 8D, 8F, 90, 9D) become U+0081 and so on, as on Windows.
QString FromWindows1252(std::string_view bytes);

// UTF-8 bytes of the core (the field table's labels, its messages) as text.
inline QString FromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Text as Windows-1252 bytes, for the core: "-10" -> "-10", "ó" -> F3.
// A character that Windows-1252 cannot hold becomes "?", which no number
// text accepts: "5°C" keeps its degree sign (B0) but "5℃" -> "5?".
std::string ToWindows1252(QStringView text);

// The decimal separator handed to the core: the locale's, when it is one
// character that Windows-1252 holds in one byte of Latin-1 ("." for C and
// English, "," for Spanish and German); "." when the locale gives none or
// another character (Arabic's U+066B).
char DecimalSeparatorFor(const QLocale& locale);

}  // namespace tesvana
