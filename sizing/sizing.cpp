#include "sizing/sizing.h"

#include <cmath>

#include "numeric/extended.h"
#include "numeric/temperature_text.h"

namespace tesvana {

namespace {

using X = Extended;

// A divisor the steps may use: positive and finite. The built-in tables
// never give another, but a fixture or a future table could.
bool UsableDivisor(double value) { return std::isfinite(value) && value > 0; }

// A count that the window can show as a plain run of digits.
bool UsableCount(double value) { return std::isfinite(value) && value >= 0 && value < 1e15; }

// Which limits gave the two series counts.
struct BindingLimits {
    SeriesMinLimit seriesMin = SeriesMinLimit::StartVoltage;
    SeriesMaxLimit seriesMax = SeriesMaxLimit::VoltageLimit;
};

// The calculation proper on the two records, into `r`. Returns false where
// a divisor or a count is unusable; `r` is then a scratch copy that the
// caller drops.
bool Compute(const InverterRecord& inverter, const ModuleRecord& module, bool useNominalPower, SizingResult& r,
             BindingLimits& limits) {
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
    limits.seriesMin = a > b ? SeriesMinLimit::MpptMinimum : SeriesMinLimit::StartVoltage;

    // Most modules under the lower voltage limit and within the MPPT
    // range; the quotients are compared unrounded.
    const double moduleLimitV = static_cast<double>(module.maxSystemVoltageV);
    const double voltageLimit = moduleLimitV >= inverter.maxDcVoltageV ? inverter.maxDcVoltageV : moduleLimitV;
    const X byVoltage = X(voltageLimit) / X(r.peakModuleVoltage);
    const X byMppt = X(inverter.mpptMaxV) / X(r.vmppHigh);
    r.seriesMax = std::floor((byMppt > byVoltage ? byVoltage : byMppt).ToDouble());
    limits.seriesMax = byMppt > byVoltage ? SeriesMaxLimit::VoltageLimit : SeriesMaxLimit::MpptMaximum;

    // Whole strings per input under the maximum DC current, times inputs.
    const double stringsPerInput = std::floor((X(inverter.maxDcCurrentA) / X(r.imppHigh)).ToDouble());
    r.parallelMax = (X(stringsPerInput) * X(inverter.inputCount)).ToDouble();

    // Whole panels under the maximum DC power.
    r.panelsMax = std::floor((X(inverter.maxDcPowerW) / X(power)).ToDouble());

    // The clamp, last: a string can hold no more panels than the inverter takes.
    if (r.seriesMax > r.panelsMax) {
        r.seriesMax = r.panelsMax;
        limits.seriesMax = SeriesMaxLimit::PanelsMax;
    }

    return UsableCount(r.seriesMin) && UsableCount(r.seriesMax) && UsableCount(r.parallelMax) &&
           UsableCount(r.panelsMax);
}

// The first reason, after the texts, why the figures give no result; None
// when the calculation proper may go ahead (it may still end in Data).
NoResult FaultOf(const SizingFigures& figures, const CatalogueView& catalogue) {
    // The temperatures must be in order and within -50..100 °C.
    if (figures.tMin > figures.tMax) return NoResult::TemperatureOrder;
    if (figures.tMin < -50 || figures.tMax > 100) return NoResult::TemperatureRange;
    // Both entries must exist and be marked usable.
    const bool inverterListed = figures.inverterIndex >= 0 &&
                                static_cast<std::size_t>(figures.inverterIndex) < catalogue.inverters.size();
    const bool moduleListed =
        figures.moduleIndex >= 0 && static_cast<std::size_t>(figures.moduleIndex) < catalogue.modules.size();
    if (!inverterListed || !moduleListed) return NoResult::NoSuchEntry;
    if (catalogue.inverters[figures.inverterIndex].usable == 0) return NoResult::InverterUnusable;
    if (catalogue.modules[figures.moduleIndex].usable == 0) return NoResult::ModuleUnusable;
    return NoResult::None;
}

}  // namespace

SizingOutcome SizeStrings(const SizingFigures& figures, SizingResult& result, const CatalogueView& catalogue) {
    // Remember the selection and the temperatures.
    result.inverterIndex = figures.inverterIndex;
    result.moduleIndex = figures.moduleIndex;
    result.tMin = figures.tMin;
    result.tMax = figures.tMax;

    SizingOutcome outcome;
    outcome.tMin = figures.tMin;
    outcome.tMax = figures.tMax;
    outcome.useNominalPower = figures.useNominalPower;
    outcome.tMinConverted = figures.tMin;
    outcome.tMaxConverted = figures.tMax;
    outcome.noResult = FaultOf(figures, catalogue);

    // The calculation proper on a copy, so that a run that fails half-way
    // changes nothing.
    BindingLimits limits;
    if (outcome.HasResult()) {
        SizingResult computed = result;
        if (Compute(catalogue.inverters[figures.inverterIndex], catalogue.modules[figures.moduleIndex],
                    figures.useNominalPower, computed, limits)) {
            result = computed;
        } else {
            outcome.noResult = NoResult::Data;
        }
    }

    // A run without a result keeps the computed fields.
    result.valid = outcome.HasResult();
    if (!result.valid) return outcome;

    outcome.seriesMin = result.seriesMin;
    outcome.seriesMax = result.seriesMax;
    outcome.parallelMax = result.parallelMax;
    outcome.panelsMax = result.panelsMax;
    outcome.seriesMinLimit = limits.seriesMin;
    outcome.seriesMaxLimit = limits.seriesMax;
    // The two faults, after the clamp.
    outcome.seriesClash = result.seriesMin > result.seriesMax;
    outcome.noStringFits = !(result.parallelMax >= 0.5);
    return outcome;
}

SizingDisplay CalculateSizing(const SizingInputs& inputs, SizingResult& result, const CatalogueView& catalogue,
                              char decimalSeparator) {
    // Both texts are converted; one that fails keeps its stored value.
    const std::optional<double> tMin = TemperatureFromText(inputs.tMinText, decimalSeparator);
    const std::optional<double> tMax = TemperatureFromText(inputs.tMaxText, decimalSeparator);
    if (tMin && tMax)
        return DisplaySizing(
            SizeStrings({inputs.inverterIndex, inputs.moduleIndex, *tMin, *tMax, inputs.useNominalPower}, result,
                        catalogue),
            decimalSeparator);

    result.inverterIndex = inputs.inverterIndex;
    result.moduleIndex = inputs.moduleIndex;
    if (tMin) result.tMin = *tMin;
    if (tMax) result.tMax = *tMax;
    result.valid = false;
    SizingOutcome outcome;
    outcome.noResult = tMin ? NoResult::TMaxText : NoResult::TMinText;
    outcome.tMin = result.tMin;
    outcome.tMax = result.tMax;
    outcome.useNominalPower = inputs.useNominalPower;
    outcome.tMinConverted = tMin;
    outcome.tMaxConverted = tMax;
    return DisplaySizing(outcome, decimalSeparator);
}

}  // namespace tesvana
