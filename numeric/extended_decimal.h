// A real as decimal digits, as the number texts take it from Extended.
#pragma once

#include <string>

namespace tesvana {

// The significant digits without sign or point, and the power of ten of the
// first digit. 1234.5 to 6 digits is {"123450", 3}.
struct ExtendedDecimal {
    std::string digits;
    int exponent = 0;
};

}  // namespace tesvana
