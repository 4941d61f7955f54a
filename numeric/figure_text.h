// A figure in a message: at most `decimals` decimals, trailing zeros and a
// bare separator dropped, "-0" written "0", in the separator the user types.
//   (41.25, 2, ',') -> "41,25"     (600, 2, ',') -> "600"     (0.8, 1, '.') -> "0.8"
#pragma once

#include <string>

namespace tesvana {

std::string FigureText(double value, int decimals, char decimalSeparator);

}  // namespace tesvana
