/*
 * Rounds and trims decimal digit strings in place, character by character.
 */
#include "numeric/rounding.h"

namespace tesvana {

void RoundHalfAwayFromZero(Extended::Decimal& decimal, int keep) {
    std::string& digits = decimal.digits;
    const std::size_t kept = static_cast<std::size_t>(keep);
    if (digits.size() <= kept) return;
    // The first dropped digit decides alone: 1249 to two digits gives 12, 1250 gives 13.
    const bool roundUp = digits[kept] >= '5';
    digits.resize(kept);
    if (!roundUp) return;
    for (std::size_t i = kept; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // All nines: 999.. became 000..; the value is the next power of ten.
    digits.insert(digits.begin(), '1');
    // Brings the length back to `keep`: 996 to two digits ends as 10.
    digits.pop_back();
    ++decimal.exponent;
}

// An empty text stays empty.
void StripTrailingZeros(std::string& digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace tesvana
