// What the main window shows of a sizing run: the four result texts, their
// colours and the state of the "Más información" button, made from what the
// run means.
#pragma once

#include <optional>
#include <string>

#include "sizing/sizing_outcome.h"

namespace tesvana {

enum class ResultColour { Navy, Green, Red };

struct Rgb {
    int red, green, blue;
};
Rgb ToRgb(ResultColour colour);

// No colour means the label keeps the colour it has.
struct SizingDisplay {
    std::string seriesMinText;
    std::string seriesMaxText;
    std::string parallelMaxText;
    std::string panelsMaxText;
    std::optional<ResultColour> seriesMinColour;
    std::optional<ResultColour> seriesMaxColour;
    std::optional<ResultColour> parallelMaxColour;
    std::optional<ResultColour> panelsMaxColour;
    bool moreInfoEnabled = false;
    SizingOutcome outcome;  // what the run means, for what is said of it
};

// A run with a result: its counts by GeneralNumberText in the user's
// separator, red for the two faults, else navy or green by the temperatures
// and the power used; the button enabled. A run without one: "-" four
// times, no colours, the button disabled.
SizingDisplay DisplaySizing(const SizingOutcome& outcome, char decimalSeparator = '.');

}  // namespace tesvana
