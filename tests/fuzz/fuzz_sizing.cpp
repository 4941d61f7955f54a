// Any temperature texts, any positions (also outside the tables), the check
// box and the separator into the calculation on the built-in tables.
// Invariants: a valid run gives whole, finite, non-negative counts with a
// minimum of at least one and digit-only texts; an invalid run gives "-",
// no colours, and keeps the computed fields of the run before it.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "sizing/sizing.h"
#include "sizing/sizing_display.h"

using namespace tesvana;

namespace {

bool DigitsOnly(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool WholeCount(double value) { return std::isfinite(value) && value >= 0 && value == std::floor(value); }

void CheckRun(const SizingInputs& inputs, SizingResult& result, char separator) {
    const SizingResult before = result;
    const SizingDisplay d = CalculateSizing(inputs, result, BuiltInCatalogue(), separator);
    FUZZ_CHECK(d.moreInfoEnabled == result.valid, "button follows validity");
    FUZZ_CHECK(result.inverterIndex == inputs.inverterIndex && result.moduleIndex == inputs.moduleIndex,
               "selection stored");
    if (result.valid) {
        FUZZ_CHECK(WholeCount(result.seriesMin) && result.seriesMin >= 1, "seriesMin %g", result.seriesMin);
        FUZZ_CHECK(WholeCount(result.seriesMax), "seriesMax %g", result.seriesMax);
        FUZZ_CHECK(WholeCount(result.parallelMax), "parallelMax %g", result.parallelMax);
        FUZZ_CHECK(WholeCount(result.panelsMax), "panelsMax %g", result.panelsMax);
        FUZZ_CHECK(result.seriesMax <= result.panelsMax, "clamp");
        FUZZ_CHECK(result.tMin >= -50 && result.tMin <= result.tMax && result.tMax <= 100, "range");
        for (const std::string* text : {&d.seriesMinText, &d.seriesMaxText, &d.parallelMaxText, &d.panelsMaxText}) {
            FUZZ_CHECK(DigitsOnly(*text), "text '%s'", text->c_str());
        }
        FUZZ_CHECK(d.seriesMinColour && d.seriesMaxColour && d.parallelMaxColour && d.panelsMaxColour, "colours");
    } else {
        for (const std::string* text : {&d.seriesMinText, &d.seriesMaxText, &d.parallelMaxText, &d.panelsMaxText}) {
            FUZZ_CHECK(*text == "-", "text '%s'", text->c_str());
        }
        FUZZ_CHECK(!d.seriesMinColour && !d.seriesMaxColour && !d.parallelMaxColour && !d.panelsMaxColour,
                   "no colours");
        // Everything from vocHigh to parallelMax stays as it was.
        const std::size_t begin = offsetof(SizingResult, vocHigh);
        const std::size_t end = offsetof(SizingResult, tMin);
        FUZZ_CHECK(std::memcmp(reinterpret_cast<const char*>(&before) + begin,
                               reinterpret_cast<const char*>(&result) + begin, end - begin) == 0,
                   "computed fields kept");
    }
}

}  // namespace

// Input: 2 bytes inverter position, 2 bytes module position (signed, so
// some fall outside the tables), 1 byte flags, then the two texts split at
// the first 0xFF byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    const auto inverter = static_cast<std::int16_t>(data[0] | data[1] << 8);
    const auto module = static_cast<std::int16_t>(data[2] | data[3] << 8);
    const std::uint8_t flags = data[4];
    const char separator = (flags & 2) ? ',' : '.';
    const std::string_view rest(reinterpret_cast<const char*>(data + 5), size - 5);
    const std::size_t split = rest.find('\xFF');
    SizingInputs inputs;
    inputs.inverterIndex = inverter;
    inputs.moduleIndex = module;
    inputs.tMinText = std::string(rest.substr(0, split));
    inputs.tMaxText = split == std::string_view::npos ? std::string() : std::string(rest.substr(split + 1));
    inputs.useNominalPower = flags & 1;

    // A run on the defaults first, so an invalid run has values to keep.
    SizingResult result;
    SizingInputs defaults{148, 689, "-10", "70", false};
    CheckRun(defaults, result, '.');
    CheckRun(inputs, result, separator);
    return 0;
}
