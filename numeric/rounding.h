// Decimal digit helpers behind the number texts.
#pragma once

#include <string>

#include "numeric/extended.h"

namespace tesvana {

// Rounds the digits half away from zero to `keep` significant digits
// (keep >= 1); a carry out of the first digit raises the exponent.
void RoundHalfAwayFromZero(Extended::Decimal& decimal, int keep);

// Drops trailing '0' characters, keeping at least one digit.
void StripTrailingZeros(std::string& digits);

}  // namespace tesvana
