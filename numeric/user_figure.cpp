#include "numeric/user_figure.h"

#include <charconv>

#include "numeric/temperature_text.h"
#include "text/figure_text.h"

namespace tesvana {

bool BlankFigureText(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

UserFigure ReadUserFigure(std::string_view text, char decimalSeparator, bool fullStopToo) {
    if (BlankFigureText(text)) return UserFigure{};
    std::optional<double> value;
    if (fullStopToo && decimalSeparator != '.' && text.find('.') != std::string_view::npos) {
        // A full stop reads as the separator where one may stand, and is
        // refused anywhere else, as the separator is.
        value = TemperatureFromText(WithDecimalSeparator(std::string(text), decimalSeparator), decimalSeparator);
    } else {
        value = TemperatureFromText(text, decimalSeparator);
    }
    return value ? UserFigure::Number(*value) : UserFigure::NoNumber();
}

std::string UserFigureText(double value, char decimalSeparator) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return WithDecimalSeparator(std::string(text, result.ptr), decimalSeparator);
}

}  // namespace tesvana
