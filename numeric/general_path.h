// The general conversions behind GeneralNumberText and TemperatureFromText.
//
// Both public functions take a short cut for the values the program meets
// on every change (whole numbers: the four counts, typed temperatures such
// as "-10") and hand everything else to these. They are declared here so
// that the tests can compare the short cuts with them, value by value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tesvana::general_path {

// GeneralNumberText through the decimal digits of the extended value.
std::string GeneralNumberText(double value, char decimalSeparator);

// TemperatureFromText through the normalised digits and from_chars.
std::optional<double> TemperatureFromText(std::string_view text, char decimalSeparator);

}  // namespace tesvana::general_path
