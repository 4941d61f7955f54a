// The entries the data sheets leave to us must look and behave like real
// ones. The unusual entries named below are the only exceptions.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue_test_util.h"

namespace tesvana {
namespace {

using testing::Cp1252;

// Each inverter is held to bounds between its own figures. An entry named as an oddity skips just
// the one check it cannot meet and still goes through the others.
TEST(CataloguePlausibility, Inverters) {
    // Full DC power is out of reach of their current limit within the MPPT range.
    const std::set<std::string> currentOddities = {"Fronius Sunrise Mini-S", "Photowatt PWI-5-60"};
    for (const InverterRecord& r : std::span(InverterCatalogue, kInverterCount)) {
        const std::string text = ListText(r);
        SCOPED_TRACE(text);
        // Full DC power against nominal AC power: an inverter with 3300 W and 3000 W gives 1.1.
        const double ratio = r.maxDcPowerW / r.nominalAcPowerW;
        EXPECT_TRUE(ratio >= 0.95 && ratio <= 1.35) << ratio;
        EXPECT_GE(r.mpptMaxV, 0.7 * r.maxDcVoltageV);
        EXPECT_LE(r.startVoltageV, r.mpptMaxV);
        // For a maximum of 550 V both voltages must lie between 49.5 V and 330 V.
        for (double v : {r.mpptMinV, r.startVoltageV}) { EXPECT_TRUE(v >= 0.09 * r.maxDcVoltageV && v <= 0.6 * r.maxDcVoltageV) << v; }
        // The voltage at which the current limit just allows full power, for example 3300 W / 22 A
        // = 150 V.
        const double voltageAtFullCurrent = r.maxDcPowerW / r.maxDcCurrentA;
        if (!currentOddities.count(text)) {
            EXPECT_TRUE(voltageAtFullCurrent >= 0.5 * r.mpptMinV && voltageAtFullCurrent <= r.mpptMaxV) << voltageAtFullCurrent;
        }
        if (r.inputCount > 1) { EXPECT_LE(r.maxDcCurrentA / r.inputCount, 45); }
        // Large inverters must be three-phase and small ones must not. Between 2000 W and 15000 W
        // either is accepted.
        if (r.nominalAcPowerW >= 15000) { EXPECT_NE(r.threePhase, 0); }
        if (r.nominalAcPowerW <= 2000) { EXPECT_EQ(r.threePhase, 0); }
    }
}

// Matches whole texts exactly. A technology that is not listed, including a new spelling, counts
// as not crystalline, which skips the voltage per cell and changes the bounds for fill factor and
// power coefficient.
bool Crystalline(std::string_view technology) {
    for (const char* t : {"monocristalino", "policristalino", "EFG", "EFG policristalino", "ribbon", "MAIN policristalino", "HIT", "mono-perc",
                          "monocristalino bifacial"})
        if (technology == t) return true;
    return false;
}

// Derives power, fill factor, area and density from the table figures and holds them to bounds
// that depend on the kind of module. The sets name modules by list text, each excused from one
// check.
TEST(CataloguePlausibility, Modules) {
    const std::set<std::string> positiveVoltageCoefficient = {"Conergy C 175M"};
    const std::set<std::string> lowSystemVoltage = {"Kaneka P-LE055"};
    const std::set<std::string> powerCoefficientOddities = {"Solarwatt P160-72GET AK", "Solarwatt M170-72GET AK", "Solarwatt P175-72GET AK"};
    const std::set<std::string> shortCircuitOddities = {"GVP 155W, 24V"};
    const std::set<std::string> currentCoefficientOddities = {"Suntech STP008-12/Kb", "Suntech STP008S-12/Kb"};
    for (const ModuleRecord& r : std::span(ModuleCatalogue, kModuleCount)) {
        const std::string text = ListText(r);
        SCOPED_TRACE(text);
        const std::string_view technology = FieldText(r.technology);
        const bool crystalline = Crystalline(technology);
        const double power = r.mppVoltageV * r.mppCurrentA;
        EXPECT_TRUE(power >= 0.95 * r.nominalPowerW && power <= 1.05 * r.nominalPowerW) << power;
        // Row 0 of the table gives 31.9 × 4.4 = 140.36 W, and 140.36 / (38.1 × 4.8) = 0.77.
        const double fillFactor = power / (r.openCircuitVoltageV * r.shortCircuitCurrentA);
        if (!shortCircuitOddities.count(text)) {
            EXPECT_TRUE(fillFactor >= (crystalline ? 0.68 : 0.5) && fillFactor <= (crystalline ? 0.85 : 0.72)) << fillFactor;
        }
        // Zero cells does occur in the table, and the division below needs a real count.
        if (crystalline && r.cellCount > 0) {
            // Cells in one string, or in two parallel strings (half cells, 12 V versions).
            const double perCell = r.openCircuitVoltageV / r.cellCount;
            // A module with 72 cells and 21.6 V gives 0.3 V per cell, which fits once doubled to
            // 0.6 V.
            EXPECT_TRUE((perCell >= 0.55 && perCell <= 0.75) || (2 * perCell >= 0.55 && 2 * perCell <= 0.75)) << perCell;
        }
        const double area = r.lengthMm * r.widthMm / 1e6;
        // Area is in square metres, so W / area / 10 is percent of 1000 W per square metre: 141 /
        // 1.14 / 10 = 12.37 against a stated 12.4. Zero is skipped.
        if (r.efficiencyPct != 0) { EXPECT_NEAR(r.efficiencyPct, r.nominalPowerW / area / 10, 0.3); }
        const bool flexible = technology == "flexible";
        const bool collector = FieldText(r.maker) == "PVT Austria";  // PV-thermal collectors: insulated and water-filled
        const bool roofTile = FieldText(r.model).starts_with("Quick Solardachst.");
        const double density = r.weightKg / area;
        // The first kind that applies decides, in the order flexible, roof tile, collector, other.
        // The figures are kilograms per square metre.
        const auto [dLow, dHigh] = flexible ? std::pair(2.5, 6.0) : roofTile ? std::pair(30.0, 50.0) : collector ? std::pair(15.0, 28.0) : std::pair(7.0, 24.0);
        EXPECT_TRUE(density >= dLow && density <= dHigh) << density;
        // Roof tiles have no range of their own here and take the general one.
        const auto [tLow, tHigh] = flexible ? std::pair(3.0, 8.0) : collector ? std::pair(90.0, 160.0) : std::pair(5.0, 60.0);
        EXPECT_TRUE(r.thicknessMm >= tLow && r.thicknessMm <= tHigh) << r.thicknessMm;
        // Zero is skipped, as in the two coefficient checks that follow, because many modules have
        // zero there.
        if (r.voltageTempCoeffPct != 0 && !positiveVoltageCoefficient.count(text)) {
            EXPECT_TRUE(r.voltageTempCoeffPct >= -0.47 && r.voltageTempCoeffPct <= -0.23) << r.voltageTempCoeffPct;
        }
        if (r.currentTempCoeffPct != 0 && !currentCoefficientOddities.count(text)) {
            EXPECT_TRUE(r.currentTempCoeffPct >= 0.02 && r.currentTempCoeffPct <= 0.11) << r.currentTempCoeffPct;
        }
        if (r.powerTempCoeffPct != 0 && !powerCoefficientOddities.count(text)) {
            const auto [pLow, pHigh] = crystalline ? std::pair(-0.65, -0.25) : std::pair(-0.4, -0.1);
            EXPECT_TRUE(r.powerTempCoeffPct >= pLow && r.powerTempCoeffPct <= pHigh) << r.powerTempCoeffPct;
        }
        // The excused module must still keep its open-circuit voltage below the system voltage,
        // without the margin of 30 percent.
        if (!lowSystemVoltage.count(text)) { EXPECT_GE(r.maxSystemVoltageV, 1.3 * r.openCircuitVoltageV); }
        else { EXPECT_LT(r.openCircuitVoltageV, r.maxSystemVoltageV); }
    }
}

}  // namespace
}  // namespace tesvana
