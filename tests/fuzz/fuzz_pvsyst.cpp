// Any bytes into both PVsyst readers. Invariants: without an error every
// text field ends in NUL inside its field and every real is finite; named
// missing and too-long fields are fields of the record; with an error, the
// error is the only thing said.
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "pvsyst/pvsyst_import.h"

using namespace tesvana;

namespace {

// N is deduced from the array, so a field must be passed itself, not as a pointer. In a field of
// 4, three characters and a NUL give size 3 and pass; four characters without a NUL give 4 and
// fail.
template <std::size_t N>
void CheckText(const char (&field)[N], const char* name) {
    FUZZ_CHECK(FieldText(field).size() < N, "%s not NUL-terminated", name);
}

// Rejects NaN and both infinities but lets negative values through, so signs are checked
// separately where they matter.
void CheckReal(double value, const char* name) { FUZZ_CHECK(std::isfinite(value), "%s = %g", name, value); }

// The caller supplies the names its reader may report as missing. When a reader starts to report
// another field, that name must join the caller's set, or the target aborts on a correct import.
template <typename Record>
void CheckNames(const PvsystImport<Record>& in, const std::set<std::string>& fields) {
    // This return leaves only CheckNames, so both callers test the error again before they touch
    // the record.
    if (!in.error.empty()) {
        FUZZ_CHECK(in.missing.empty() && in.tooLong.empty(), "error '%s' with fields named", in.error.c_str());
        return;
    }
    for (const std::string& name : in.missing) FUZZ_CHECK(fields.count(name), "missing '%s'", name.c_str());
    for (const auto& entry : in.tooLong) {
        // Narrower than the set of fields: only these two names may be reported as too long,
        // although more text fields are checked for their NUL.
        FUZZ_CHECK(entry.first == "maker" || entry.first == "model", "too long '%s'", entry.first.c_str());
        FUZZ_CHECK(!entry.second.empty(), "too long '%s' empty", entry.first.c_str());
    }
}

void CheckModule(std::string_view bytes) {
    const auto in = ImportPan(bytes);
    // Not every checked field is listed: powerTempCoeffPct must be finite, but naming it as
    // missing fails here.
    CheckNames(in, {"maker", "model", "nominalPowerW", "tolerancePlusPct", "toleranceMinusPct", "mppVoltageV",
                    "mppCurrentA", "openCircuitVoltageV", "shortCircuitCurrentA", "voltageTempCoeffPct",
                    "currentTempCoeffPct", "maxSystemVoltageV", "efficiencyPct", "cellCount", "lengthMm",
                    "widthMm", "thicknessMm", "weightKg"});
    if (!in.error.empty()) return;
    const ModuleRecord& r = in.record;
    CheckText(r.maker, "maker");
    CheckText(r.model, "model");
    CheckText(r.country, "country");
    CheckText(r.cellMaker, "cellMaker");
    CheckText(r.technology, "technology");
    CheckText(r.cellShape, "cellShape");
    CheckText(r.frame, "frame");
    CheckText(r.connector, "connector");
    // Each value travels with its name so that the abort message can tell which one was not
    // finite. The list is kept by hand; a new real is unchecked until it is added.
    const std::pair<double, const char*> reals[] = {
        {r.nominalPowerW, "nominalPowerW"},
        {r.tolerancePlusPct, "tolerancePlusPct"},
        {r.toleranceMinusPct, "toleranceMinusPct"},
        {r.mppVoltageV, "mppVoltageV"},
        {r.mppCurrentA, "mppCurrentA"},
        {r.openCircuitVoltageV, "openCircuitVoltageV"},
        {r.shortCircuitCurrentA, "shortCircuitCurrentA"},
        {r.voltageTempCoeffPct, "voltageTempCoeffPct"},
        {r.currentTempCoeffPct, "currentTempCoeffPct"},
        {r.powerTempCoeffPct, "powerTempCoeffPct"},
        {r.efficiencyPct, "efficiencyPct"},
        {r.lengthMm, "lengthMm"},
        {r.widthMm, "widthMm"},
        {r.thicknessMm, "thicknessMm"},
        {r.weightKg, "weightKg"},
    };
    for (const auto& real : reals) CheckReal(real.first, real.second);
    // The lower tolerance is held without its sign: minus 3 % is 3, not -3.
    FUZZ_CHECK(r.toleranceMinusPct >= 0 && r.tolerancePlusPct >= 0, "tolerances are magnitudes");
    FUZZ_CHECK(r.cellCount >= 0, "cellCount %d", r.cellCount);
    FUZZ_CHECK(r.usable == 1, "usable %d", r.usable);
}

void CheckInverter(std::string_view bytes) {
    const auto in = ImportOnd(bytes);
    // auxFigure and inputCount are absent, so the reader may not report them as missing, though
    // both are checked below.
    CheckNames(in, {"maker", "model", "maxDcPowerW", "nominalAcPowerW", "euroEfficiencyPct", "mpptMinV", "mpptMaxV",
                    "startVoltageV", "maxDcVoltageV", "maxDcCurrentA", "threePhase"});
    if (!in.error.empty()) return;
    const InverterRecord& r = in.record;
    CheckText(r.maker, "maker");
    CheckText(r.model, "model");
    const std::pair<double, const char*> reals[] = {
        {r.maxDcPowerW, "maxDcPowerW"},     {r.nominalAcPowerW, "nominalAcPowerW"},
        {r.auxFigure, "auxFigure"},         {r.euroEfficiencyPct, "euroEfficiencyPct"},
        {r.mpptMinV, "mpptMinV"},           {r.mpptMaxV, "mpptMaxV"},
        {r.startVoltageV, "startVoltageV"}, {r.maxDcVoltageV, "maxDcVoltageV"},
        {r.maxDcCurrentA, "maxDcCurrentA"}, {r.inputCount, "inputCount"},
    };
    for (const auto& real : reals) CheckReal(real.first, real.second);
    // The count is held as a real but must be whole and at least one: 2 passes, 2.5 fails against
    // its floor of 2, and 0 fails the lower bound.
    FUZZ_CHECK(r.inputCount >= 1 && r.inputCount == std::floor(r.inputCount), "inputCount %g", r.inputCount);
    // Exactly 0 or 1; another nonzero value fails even though C++ would treat it as true.
    FUZZ_CHECK(r.threePhase == 0 || r.threePhase == 1, "threePhase %d", r.threePhase);
    FUZZ_CHECK(r.usable == 1, "usable %d", r.usable);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The caller refuses files over 1 MB before reading them.
    if (size > 1024 * 1024) return 0;
    // The view carries the length, so NUL bytes inside the input reach the readers too. It copies
    // nothing and is valid only during this call, as the buffer belongs to libFuzzer.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Both readers get the same bytes, so a well-formed file of one kind also tests how the other
    // reader takes a foreign file.
    CheckModule(bytes);
    CheckInverter(bytes);
    return 0;
}
