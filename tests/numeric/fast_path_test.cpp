// The short cuts for whole numbers in GeneralNumberText and
// TemperatureFromText against the general conversions they bypass: the
// same text, and the same double bit for bit, for every value tried.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "numeric/general_path.h"
#include "numeric/general_number_text.h"
#include "numeric/temperature_text.h"

namespace tesvana {
namespace {

std::vector<double> NumbersToTry() {
    std::vector<double> values;
    // Every count a window can show and far beyond.
    for (int i = -20000; i <= 20000; ++i) values.push_back(i);
    // Around each power of ten and two up to where the short cut ends: the
    // last whole number with 15 digits, 10^15 itself and the halves there.
    for (double p = 1; p <= 1e16; p *= 10) {
        for (double v : {p - 1, p, p + 1, p - 0.5, p + 0.5}) values.push_back(v);
    }
    for (int k = 0; k <= 53; ++k) {
        const double p = std::ldexp(1.0, k);
        for (double v : {p - 1, p, p + 1}) values.push_back(v);
    }
    // Whole numbers of every length, and the doubles next to them.
    std::mt19937_64 random(8);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 16);
        const double whole = std::floor(std::ldexp(static_cast<double>(random() >> 11), -53) * std::pow(10.0, digits));
        values.push_back(whole);
        values.push_back(std::nextafter(whole, 0.0));
        values.push_back(std::nextafter(whole, HUGE_VAL));
    }
    for (std::size_t i = 0, n = values.size(); i < n; ++i) values.push_back(-values[i]);
    values.push_back(-0.0);
    return values;
}

TEST(FastPaths, GeneralNumberTextOfWholeNumbersIsTheGeneralText) {
    for (const double value : NumbersToTry()) {
        for (const char separator : {'.', ','}) {
            ASSERT_EQ(GeneralNumberText(value, separator), general_path::GeneralNumberText(value, separator))
                << "value " << std::setprecision(17) << value << ", separator " << separator;
        }
    }
}

// The same result, with a zero's sign compared too.
bool SameResult(std::optional<double> a, std::optional<double> b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

TEST(FastPaths, TemperatureOfShortTextsIsTheGeneralValue) {
    // Every text of up to four characters from the characters the boxes let
    // through and those the rule gives a meaning.
    const std::string alphabet = "0123456789-+ .eE";
    std::vector<std::string> texts{""};
    for (std::size_t begin = 0, length = 1; length <= 4; ++length) {
        const std::size_t end = texts.size();
        for (std::size_t i = begin; i < end; ++i) {
            for (const char c : alphabet) texts.push_back(texts[i] + c);
        }
        begin = end;
    }
    // Long runs of digits: 15 are exact, from 16 on the general path rounds.
    for (const std::string digits : {"123456789012345", "999999999999999", "000000000000007",
                                     "1234567890123456", "9007199254740993", "99999999999999999999"}) {
        for (const std::string form : {"", "-", "+", "  ", " -"}) {
            texts.push_back(form + digits);
            texts.push_back(form + digits + " ");
        }
    }
    for (const std::string& text : texts) {
        for (const char separator : {'.', ','}) {
            ASSERT_TRUE(SameResult(TemperatureFromText(text, separator),
                                   general_path::TemperatureFromText(text, separator)))
                << "text \"" << text << "\", separator " << separator;
        }
    }
}

}  // namespace
}  // namespace tesvana
