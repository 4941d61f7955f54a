// A figure in a message: at most `decimals` decimals, trailing zeros and a
// bare separator dropped, "-0" written "0", in the separator the user types.
//   (41.25, 2, ',') -> "41,25"     (600, 2, ',') -> "600"     (0.8, 1, '.') -> "0.8"
#pragma once

#include <charconv>
#include <string>
#include <utility>

namespace tesvana {

// A number text as the standard library writes it, with a full stop, in the
// separator the user types: ("12.5", ',') -> "12,5".
inline std::string WithDecimalSeparator(std::string text, char decimalSeparator) {
    for (char& c : text)
        if (c == '.') c = decimalSeparator;
    return text;
}

inline std::string FigureText(double value, int decimals, char decimalSeparator) {
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return "?";
    std::string out(text, result.ptr);
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    if (out == "-0") out = "0";
    return WithDecimalSeparator(std::move(out), decimalSeparator);
}

}  // namespace tesvana
