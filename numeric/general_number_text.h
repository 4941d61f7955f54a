// Number texts shared by the main window and the report.
#pragma once

#include <string>

namespace tesvana {

// A double in its shortest general form with at most 15 significant digits.
// The value is rounded to 18 significant digits, then half away from zero to
// 15; trailing zeros and a bare separator are dropped. Fixed notation for
// magnitudes from 0.0001 up to below 10^15, scientific outside it:
//   4000 -> "4000"       46.1 -> "46.1"        0.05 -> "0.05"
//   7.0 / 3 -> "2.33333333333333"              -2.5 -> "-2.5"
//   0.00001 -> "1E-5"    1.5e20 -> "1.5E20"    0 and -0 -> "0"
//   +inf -> "INF"        -inf -> "-INF"        NaN -> "NAN"
// `decimalSeparator` is the user's; there is never a thousands separator.
std::string GeneralNumberText(double value, char decimalSeparator = '.');

}  // namespace tesvana
