// The report's own number texts. The report also uses GeneralNumberText
// (numeric/general_number_text.h) for data-sheet values and counts.
#pragma once

#include <cstdint>
#include <string>

#include "numeric/extended.h"

namespace tesvana {

// At least one digit before the separator and at most two after it, for the
// values the report derives in extended precision (module power, percentages,
// fill factor). The value is first rounded to 18 significant digits, then
// half away from zero at the second decimal; trailing zeros after the
// separator are dropped, and the separator with them:
//   330.1972 -> "330.2"        368.5708356864 -> "368.57"
//   100 -> "100"               0.76524 -> "0.77"
//   0.005 -> "0.01"            0.004 -> "0"
//   999.996 -> "1000"          -278.4736 -> "-278.47"
//   -0.004 -> "0"              (no "-0": a value that rounds to zero has no sign)
//   1e18 and above -> the 18 digits in scientific form: 1.5e20 -> "1.5E20"
//                              (no decimals are left to show at that size)
//   +inf -> "INF"   -inf -> "-INF"   NaN -> "NAN"   (as GeneralNumberText)
// `decimalSeparator` is the user's; there is never a thousands separator:
//   368.5708356864 with ',' -> "368,57"
std::string TwoDecimalText(Extended value, char decimalSeparator = '.');

// The integer's decimal digits, "-" in front of a negative one:
//   72 -> "72"   -5 -> "-5"   INT32_MIN -> "-2147483648"
std::string IntegerText(std::int32_t value);

}  // namespace tesvana
