// Where the Qt layers (own/, cli/, ui/), which speak QString, meet the
// core's two kinds of text: the records' text fields and what is built of
// them (list texts, the report's lines, the result texts), Windows-1252 as
// the catalogues are; and the core's own messages and labels, UTF-8, a
// record's text quoted in one converted where it was put in. Which of the
// two a text is, its source says; nothing here guesses. The decimal
// separator goes to the core as a parameter.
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
// The same for the text the windows hand to the core and back, such as the
// installation check's.
inline QString FromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Text as Windows-1252 bytes, for a record's text field or list text and
// the sizing's temperature texts: "-10" -> "-10", "ó" -> F3.
// A character that Windows-1252 cannot hold becomes "?", which no number
// text accepts: "5°C" keeps its degree sign (B0) but "5℃" -> "5?".
std::string ToWindows1252(QStringView text);

// The decimal separator handed to the core: the locale's, when it is one
// character that Windows-1252 holds in one byte of Latin-1 ("." for C and
// English, "," for Spanish and German); "." when the locale gives none or
// another character (Arabic's U+066B).
char DecimalSeparatorFor(const QLocale& locale);

}  // namespace tesvana
