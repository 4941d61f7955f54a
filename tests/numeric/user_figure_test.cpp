// The figures a user types beside the sizing's inputs: read by the
// temperature text rule in the user's separator, blank as not given, and
// written back so that they read as the same number.
#include "numeric/user_figure.h"

#include <gtest/gtest.h>

namespace tesvana {
namespace {

struct ReadCase {
    const char* text;
    char separator;
    bool fullStopToo;
    UserFigure expected;
};

TEST(UserFigure, ReadByTheTemperatureRuleWithBlankAsNotGiven) {
    const UserFigure none{};
    const UserFigure noNumber = UserFigure::NoNumber();
    const ReadCase cases[] = {
        {"", ',', false, none},
        {"   ", ',', false, none},
        {" -10 ", ',', false, UserFigure::Number(-10)},
        {"+4E1", ',', false, UserFigure::Number(40)},
        {"12,5", ',', false, UserFigure::Number(12.5)},
        {"1.5", ',', false, noNumber},
        {"diez", ',', false, noNumber},
        {"-", ',', false, noNumber},
        // Scripts write a full stop whatever the locale's separator.
        {"1.5", ',', true, UserFigure::Number(1.5)},
        {"1,5", ',', true, UserFigure::Number(1.5)},
        {".5", ',', true, UserFigure::Number(0.5)},
        {"-10,0", ',', true, UserFigure::Number(-10)},
        {"1.5,3", ',', true, noNumber},
        {"1,5.", ',', true, noNumber},
        {"1,5", '.', true, noNumber},
        {"", '.', true, none},
    };
    for (const ReadCase& c : cases) {
        const UserFigure figure = ReadUserFigure(c.text, c.separator, c.fullStopToo);
        EXPECT_EQ(figure, c.expected) << '"' << c.text << "\" with '" << c.separator << "'"
                                      << (c.fullStopToo ? " and a full stop" : "");
        EXPECT_EQ(figure.Given(), !BlankFigureText(c.text)) << c.text;
    }
}

TEST(UserFigure, TextsReadBackAsTheSameFigure) {
    for (const char separator : {',', '.'}) {
        for (const double value : {12.0, 6.0, 0.1, 66.25, 1e-5, 1.0 / 3, -38.75, 1e300}) {
            const std::string text = UserFigureText(value, separator);
            EXPECT_EQ(ReadUserFigure(text, separator), UserFigure::Number(value)) << text;
        }
    }
    EXPECT_EQ(UserFigureText(12.5, ','), "12,5");
    EXPECT_EQ(UserFigureText(6, '.'), "6");
    EXPECT_EQ(UserFigureText(38.75, ','), "38,75");
}

}  // namespace
}  // namespace tesvana
