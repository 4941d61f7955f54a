// The rule by which a temperature box's text becomes a number.
#pragma once

#include <optional>
#include <string_view>

namespace tesvana {

// A text converts when it is, in this order: any number of spaces; an
// optional "+" or "-"; digits; optionally the decimal separator and digits;
// optionally "E" or "e", an optional sign and digits; any number of spaces.
// Digits may be missing on either side of the separator, but a digit or the
// separator must follow the sign; an exponent without digits counts as 0.
// The value is the nearest double; a value too large for a double fails.
//   "-10" -> -10     " 5 " -> 5     "007" -> 7     "-05" -> -5
//   "1.5" -> 1.5     "."   -> 0     "5E"  -> 5     "2e1" -> 20
//   ""  "-"  "5-"  "--5"  "1-2"  "E5"  "1,5" (with '.')  -> no value
// Only the space character counts as blank; anything else fails.
std::optional<double> TemperatureFromText(std::string_view text, char decimalSeparator = '.');

}  // namespace tesvana
