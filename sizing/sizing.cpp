#include "sizing/sizing.h"

#include <cmath>

#include "numeric/extended.h"
#include "numeric/general_number_text.h"
#include "numeric/temperature_text.h"

namespace tesvana {

namespace {

using X = Extended;

// A divisor the steps may use: positive and finite. The built-in tables
// never give another, but a fixture or a future table could.
bool UsableDivisor(double value) { return std::isfinite(value) && value > 0; }

// A count that the window can show as a plain run of digits.
bool UsableCount(double value) { return std::isfinite(value) && value >= 0 && value < 1e15; }

SizingDisplay InvalidDisplay(NoResult reason) {
    SizingDisplay display;
    display.noResult = reason;
    for (std::string* text :
         {&display.seriesMinText, &display.seriesMaxText, &display.parallelMaxText, &display.panelsMaxText})
        text->assign(1, '-');
    display.moreInfoEnabled = false;
    return display;
}

// The calculation proper on the two records, into `r`. Returns false where
// a divisor or a count is unusable; `r` is then a scratch copy that the
// caller drops.
bool Compute(const InverterRecord& inverter, const ModuleRecord& module, bool useNominalPower,
             SizingResult& r) {
    // Temperature coefficients in volts and amperes per degree, rounded to
    // double. The MPP voltage moves with the open-circuit coefficient.
    const double kV = (X(module.voltageTempCoeffPct) * X(module.openCircuitVoltageV) * X::OneHundredth()).ToDouble();
    const double kI = (X(module.currentTempCoeffPct) * X(module.shortCircuitCurrentA) * X::OneHundredth()).ToDouble();

    // A linear step (t - 25) x k + value25 is one extended chain, rounded once.
    auto atTemperature = [](double t, double k, double valueAt25) {
        return ((X(t) - X(25)) * X(k) + X(valueAt25)).ToDouble();
    };

    // Open-circuit voltage at both ends; a positive kV swaps them.
    r.vocHigh = atTemperature(r.tMin, kV, module.openCircuitVoltageV);
    r.vocLow = atTemperature(r.tMax, kV, module.openCircuitVoltageV);
    if (r.vocLow > r.vocHigh) std::swap(r.vocLow, r.vocHigh);

    // MPP voltage and current at both temperatures.
    r.vmppAtTmin = atTemperature(r.tMin, kV, module.mppVoltageV);
    r.vmppAtTmax = atTemperature(r.tMax, kV, module.mppVoltageV);
    r.imppAtTmin = atTemperature(r.tMin, kI, module.mppCurrentA);
    r.imppAtTmax = atTemperature(r.tMax, kI, module.mppCurrentA);

    // Module power at both temperatures.
    r.pmppAtTmin = (X(r.vmppAtTmin) * X(r.imppAtTmin)).ToDouble();
    r.pmppAtTmax = (X(r.vmppAtTmax) * X(r.imppAtTmax)).ToDouble();

    // The extremes, compared as stored doubles.
    r.vmppHigh = r.vmppAtTmin > r.vmppAtTmax ? r.vmppAtTmin : r.vmppAtTmax;
    r.peakModuleVoltage = r.vocHigh > r.vmppHigh ? r.vocHigh : r.vmppHigh;
    r.vmppLow = r.vmppAtTmin >= r.vmppAtTmax ? r.vmppAtTmax : r.vmppAtTmin;
    r.imppHigh = r.imppAtTmin > r.imppAtTmax ? r.imppAtTmin : r.imppAtTmax;
    r.pmppHigh = r.pmppAtTmin > r.pmppAtTmax ? r.pmppAtTmin : r.pmppAtTmax;

    const double power = useNominalPower ? module.nominalPowerW : r.pmppHigh;
    if (!UsableDivisor(r.vmppLow) || !UsableDivisor(r.vocLow) || !UsableDivisor(r.peakModuleVoltage) ||
        !UsableDivisor(r.vmppHigh) || !UsableDivisor(r.imppHigh) || !UsableDivisor(power)) {
        return false;
    }

    // Fewest modules that reach the MPPT range and the start voltage;
    // each quotient is rounded to double before ceil.
    const double a = std::ceil((X(inverter.mpptMinV) / X(r.vmppLow)).ToDouble());
    const double b = std::ceil((X(inverter.startVoltageV) / X(r.vocLow)).ToDouble());
    r.seriesMin = a > b ? a : b;

    // Most modules under the lower voltage limit and within the MPPT
    // range; the quotients are compared unrounded.
    const double moduleLimitV = static_cast<double>(module.maxSystemVoltageV);
    const double voltageLimit = moduleLimitV >= inverter.maxDcVoltageV ? inverter.maxDcVoltageV : moduleLimitV;
    const X byVoltage = X(voltageLimit) / X(r.peakModuleVoltage);
    const X byMppt = X(inverter.mpptMaxV) / X(r.vmppHigh);
    r.seriesMax = std::floor((byMppt > byVoltage ? byVoltage : byMppt).ToDouble());

    // Whole strings per input under the maximum DC current, times inputs.
    const double stringsPerInput = std::floor((X(inverter.maxDcCurrentA) / X(r.imppHigh)).ToDouble());
    r.parallelMax = (X(stringsPerInput) * X(inverter.inputCount)).ToDouble();

    // Whole panels under the maximum DC power.
    r.panelsMax = std::floor((X(inverter.maxDcPowerW) / X(power)).ToDouble());

    // The clamp, last: a string can hold no more panels than the inverter takes.
    if (r.seriesMax > r.panelsMax) r.seriesMax = r.panelsMax;

    return UsableCount(r.seriesMin) && UsableCount(r.seriesMax) && UsableCount(r.parallelMax) &&
           UsableCount(r.panelsMax);
}

}  // namespace

Rgb ToRgb(ResultColour colour) {
    switch (colour) {
        case ResultColour::Navy: return {0, 0, 128};
        case ResultColour::Green: return {0, 128, 0};
        case ResultColour::Red: return {255, 0, 0};
    }
    return {0, 0, 128};
}

NoResult SizingFault(const SizingInputs& inputs, const SizingResult& stored, const CatalogueView& catalogue,
                     char decimalSeparator) {
    if (!TemperatureFromText(inputs.tMinText, decimalSeparator)) return NoResult::TMinText;
    if (!TemperatureFromText(inputs.tMaxText, decimalSeparator)) return NoResult::TMaxText;
    // The stored temperatures must be in order and within -50..100 °C.
    if (stored.tMin > stored.tMax) return NoResult::TemperatureOrder;
    if (stored.tMin < -50 || stored.tMax > 100) return NoResult::TemperatureRange;
    // Both entries must exist and be marked usable.
    const bool inverterListed = inputs.inverterIndex >= 0 &&
                                static_cast<std::size_t>(inputs.inverterIndex) < catalogue.inverters.size();
    const bool moduleListed =
        inputs.moduleIndex >= 0 && static_cast<std::size_t>(inputs.moduleIndex) < catalogue.modules.size();
    if (!inverterListed || !moduleListed) return NoResult::NoSuchEntry;
    if (catalogue.inverters[inputs.inverterIndex].usable == 0) return NoResult::InverterUnusable;
    if (catalogue.modules[inputs.moduleIndex].usable == 0) return NoResult::ModuleUnusable;
    return NoResult::None;
}

SizingDisplay CalculateSizing(const SizingInputs& inputs, SizingResult& result, const CatalogueView& catalogue,
                              char decimalSeparator) {
    // Remember the selection.
    result.inverterIndex = inputs.inverterIndex;
    result.moduleIndex = inputs.moduleIndex;

    // Both texts are converted; one that fails keeps its stored value.
    if (const auto tMin = TemperatureFromText(inputs.tMinText, decimalSeparator)) result.tMin = *tMin;
    if (const auto tMax = TemperatureFromText(inputs.tMaxText, decimalSeparator)) result.tMax = *tMax;

    NoResult fault = SizingFault(inputs, result, catalogue, decimalSeparator);

    // The calculation proper on a copy, so that a run that fails half-way
    // changes nothing.
    if (fault == NoResult::None) {
        SizingResult computed = result;
        if (Compute(catalogue.inverters[inputs.inverterIndex], catalogue.modules[inputs.moduleIndex],
                    inputs.useNominalPower, computed)) {
            result = computed;
        } else {
            fault = NoResult::Data;
        }
    }

    // An invalid run shows "-" and no colours, and keeps the computed fields.
    result.valid = fault == NoResult::None;
    if (!result.valid) return InvalidDisplay(fault);

    // Colours, after the clamp.
    const bool seriesClash = result.seriesMin > result.seriesMax;
    const bool noStringFits = !(result.parallelMax >= 0.5);
    const ResultColour seriesMinColour = seriesClash          ? ResultColour::Red
                                         : result.tMax >= 60 ? ResultColour::Navy
                                                              : ResultColour::Green;
    const ResultColour seriesMaxColour = seriesClash       ? ResultColour::Red
                                         : result.tMin < 0 ? ResultColour::Navy
                                                           : ResultColour::Green;

    // A valid run enables the button; the texts go straight into the display.
    return SizingDisplay{
        .seriesMinText = GeneralNumberText(result.seriesMin, decimalSeparator),
        .seriesMaxText = GeneralNumberText(result.seriesMax, decimalSeparator),
        .parallelMaxText = GeneralNumberText(result.parallelMax, decimalSeparator),
        .panelsMaxText = GeneralNumberText(result.panelsMax, decimalSeparator),
        .seriesMinColour = seriesMinColour,
        .seriesMaxColour = seriesMaxColour,
        .parallelMaxColour = noStringFits ? ResultColour::Red : ResultColour::Navy,
        .panelsMaxColour = inputs.useNominalPower ? ResultColour::Green : ResultColour::Navy,
        .moreInfoEnabled = true,
        .seriesClash = seriesClash,
        .noStringFits = noStringFits,
    };
}

}  // namespace tesvana
