// The figures a user types beside the sizing's own inputs (the installation
// check's boxes and the command line's options): read once where they are
// typed, by the temperature text rule in the user's decimal separator, and
// written back the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tesvana {

// A figure as the user gave it: not given (a blank text), a number, or a
// text that is no number.
struct UserFigure {
    std::optional<double> value;  // empty: not given, or no number
    bool notANumber = false;

    static UserFigure Number(double number) { return UserFigure{number, false}; }
    static UserFigure NoNumber() { return UserFigure{std::nullopt, true}; }
    bool Given() const { return value || notANumber; }
    bool operator==(const UserFigure&) const = default;
};

// True for a text of spaces only, or none: a figure not given.
bool BlankFigureText(std::string_view text);

// Reads a typed figure by the temperature text rule (TemperatureFromText)
// with `decimalSeparator`; with `fullStopToo`, a full stop is taken as the
// separator as well, as scripts write it:
//   ""  "  " -> not given     " 12,5 " (',') -> 12.5     "1.5" (',') -> no number
//   "1.5" (',', fullStopToo) -> 1.5      "abc" -> no number
UserFigure ReadUserFigure(std::string_view text, char decimalSeparator, bool fullStopToo = false);

// The shortest text in `decimalSeparator` that ReadUserFigure reads back as
// the same number: 12.5 -> "12,5", 6 -> "6", 1e-5 -> "1e-05".
std::string UserFigureText(double value, char decimalSeparator);

}  // namespace tesvana
