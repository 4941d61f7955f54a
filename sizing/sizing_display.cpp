/*
 * Turns the outcome of a sizing run into four texts, their colours and a button state, and maps
 * the colour names to RGB values. DisplaySizing takes one of two paths, by whether the run has a
 * result, and each path puts a copy of the outcome into what it returns. Nothing is kept between
 * calls, so the display depends on the two arguments alone.
 */
#include "sizing/sizing_display.h"

#include "numeric/general_number_text.h"

namespace tesvana {

Rgb ToRgb(ResultColour colour) {
    switch (colour) {
        case ResultColour::Navy: return {0, 0, 128};
        case ResultColour::Green: return {0, 128, 0};
        case ResultColour::Red: return {255, 0, 0};
    }
    // Reached only with a value that is none of the three enumerators; it gets navy too.
    return {0, 0, 128};
}

SizingDisplay DisplaySizing(const SizingOutcome& outcome, char decimalSeparator) {
    if (!outcome.HasResult()) {
        SizingDisplay display;
        display.outcome = outcome;
        for (std::string* text :
             {&display.seriesMinText, &display.seriesMaxText, &display.parallelMaxText, &display.panelsMaxText})
            text->assign(1, '-');
        return display;
    }
    // Red marks the two faults; navy and green tell whether the temperatures
    // reach 60 °C and below 0 °C, and whether the nominal power was used.
    const ResultColour seriesMinColour = outcome.seriesClash   ? ResultColour::Red
                                         : outcome.tMax >= 60 ? ResultColour::Navy
                                                               : ResultColour::Green;
    // The clash is tested first and so hides the temperature colour. The bounds differ: tMin of
    // exactly 0 gives green here, while tMax of exactly 60 already gives navy above.
    const ResultColour seriesMaxColour = outcome.seriesClash  ? ResultColour::Red
                                         : outcome.tMin < 0 ? ResultColour::Navy
                                                            : ResultColour::Green;
    return SizingDisplay{
        .seriesMinText = GeneralNumberText(outcome.seriesMin, decimalSeparator),
        .seriesMaxText = GeneralNumberText(outcome.seriesMax, decimalSeparator),
        .parallelMaxText = GeneralNumberText(outcome.parallelMax, decimalSeparator),
        .panelsMaxText = GeneralNumberText(outcome.panelsMax, decimalSeparator),
        .seriesMinColour = seriesMinColour,
        .seriesMaxColour = seriesMaxColour,
        .parallelMaxColour = outcome.noStringFits ? ResultColour::Red : ResultColour::Navy,
        .panelsMaxColour = outcome.useNominalPower ? ResultColour::Green : ResultColour::Navy,
        .moreInfoEnabled = true,
        .outcome = outcome,
    };
}

}  // namespace tesvana
