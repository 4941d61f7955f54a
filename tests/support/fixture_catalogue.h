// A small catalogue holding the entries that the worked examples name, with
// the values their data sheets give. Fields the examples do not state are
// chosen so that the stated results come out.
#pragma once

#include <cstdint>
#include <string_view>

#include "catalogue/catalogue.h"
#include "text/windows1252.h"

namespace tesvana::testing {

// Builds catalogue records from positional data-sheet figures and gathers them into one view that
// tests can use as a catalogue. The builders fill the fields that the tables state one by one and
// put common figures in a few others; WithSheet then returns a copy with the remaining fields
// replaced. The enumerators are plain indices into the two tables below, so a new entry must take
// the same position in both its enum and its table.
enum FixtureInverter { kQuirvelTrv3300, kSunnyBoy2500, kSun2000_33, kPwi5_60, kKsg36, kSolete2500 };
enum FixtureModule { kKtv330, kConergyC175M, kAlfasolar170P, kIsofotonI106 };

inline InverterRecord Inverter(const char* maker, const char* model, double maxDcPowerW, double mpptMinV,
                               double mpptMaxV, double startVoltageV, double maxDcVoltageV,
                               double maxDcCurrentA, double inputCount, int usable = 1) {
    InverterRecord r{};
    FillText(r.maker, maker);
    FillText(r.model, model);
    r.maxDcPowerW = maxDcPowerW;
    // Derived, so each entry gets a plausible AC rating without stating it: 4000 W DC gives 3600 W
    // AC.
    r.nominalAcPowerW = maxDcPowerW * 0.9;
    r.euroEfficiencyPct = 95;
    r.mpptMinV = mpptMinV;
    r.mpptMaxV = mpptMaxV;
    r.startVoltageV = startVoltageV;
    r.maxDcVoltageV = maxDcVoltageV;
    // The total over all inputs, not the limit of one: 12 A with an inputCount of 2 is reported as
    // 2 inputs of 6 A.
    r.maxDcCurrentA = maxDcCurrentA;
    r.inputCount = inputCount;
    r.usable = usable;
    return r;
}

inline ModuleRecord Module(const char* maker, const char* model, double nominalPowerW, double mppVoltageV,
                           double mppCurrentA, double openCircuitVoltageV, double shortCircuitCurrentA,
                           double voltageTempCoeffPct, double currentTempCoeffPct, int maxSystemVoltageV,
                           int usable = 1) {
    ModuleRecord r{};
    FillText(r.maker, maker);
    FillText(r.model, model);
    r.nominalPowerW = nominalPowerW;
    r.mppVoltageV = mppVoltageV;
    r.mppCurrentA = mppCurrentA;
    r.openCircuitVoltageV = openCircuitVoltageV;
    r.shortCircuitCurrentA = shortCircuitCurrentA;
    r.voltageTempCoeffPct = voltageTempCoeffPct;
    r.currentTempCoeffPct = currentTempCoeffPct;
    // Must stay nonzero for the long form of the report: a module with a power coefficient gets 15
    // lines, one with 0 gets 13.
    r.powerTempCoeffPct = -0.4;
    r.maxSystemVoltageV = maxSystemVoltageV;
    r.usable = usable;
    return r;
}

// The rest of a data sheet, in place of the stand-ins the builders above
// choose: what a test states, every figure left out zero and every text
// empty. For the entries whose every figure a test shows or checks:
//   WithSheet(Inverter(...), {.nominalAcPowerW = 3000, .euroEfficiencyPct = 95.2})
struct InverterSheet {
    // Callers use designated initializers, which C++ accepts only in declaration order, so moving
    // a member here breaks them.
    double nominalAcPowerW = 0;
    double auxFigure = 0;
    double euroEfficiencyPct = 0;
    std::int32_t threePhase = 0;
};

// Works on a copy, so the table entry passed in stays as it is. All four fields are overwritten,
// including those the caller omits: a sheet without euroEfficiencyPct turns the builder's 95 into
// 0.
inline InverterRecord WithSheet(InverterRecord r, const InverterSheet& sheet) {
    r.nominalAcPowerW = sheet.nominalAcPowerW;
    r.auxFigure = sheet.auxFigure;
    r.euroEfficiencyPct = sheet.euroEfficiencyPct;
    r.threePhase = sheet.threePhase;
    return r;
}

// The text members are views and own nothing; the characters behind them must live until WithSheet
// returns.
struct ModuleSheet {
    double tolerancePlusPct = 0;
    double toleranceMinusPct = 0;
    double powerTempCoeffPct = 0;
    std::string_view country = {};
    std::string_view cellMaker = {};
    double efficiencyPct = 0;
    std::string_view technology = {};
    std::int32_t cellCount = 0;
    std::string_view cellShape = {};
    double lengthMm = 0;
    double widthMm = 0;
    double thicknessMm = 0;
    std::string_view frame = {};
    std::string_view connector = {};
    double weightKg = 0;
};

// A sheet that omits powerTempCoeffPct replaces the builder's -0.4 with 0, which also shortens the
// module's report by two lines.
inline ModuleRecord WithSheet(ModuleRecord r, const ModuleSheet& sheet) {
    r.tolerancePlusPct = sheet.tolerancePlusPct;
    r.toleranceMinusPct = sheet.toleranceMinusPct;
    r.powerTempCoeffPct = sheet.powerTempCoeffPct;
    FillText(r.country, sheet.country);
    FillText(r.cellMaker, sheet.cellMaker);
    r.efficiencyPct = sheet.efficiencyPct;
    FillText(r.technology, sheet.technology);
    r.cellCount = sheet.cellCount;
    FillText(r.cellShape, sheet.cellShape);
    r.lengthMm = sheet.lengthMm;
    r.widthMm = sheet.widthMm;
    r.thicknessMm = sheet.thicknessMm;
    FillText(r.frame, sheet.frame);
    FillText(r.connector, sheet.connector);
    r.weightKg = sheet.weightKg;
    return r;
}

// In the order of FixtureInverter. The last entry has a full set of figures and differs in kind
// only by its usable flag of 0.
inline const InverterRecord kFixtureInverters[] = {
    Inverter("PowerOne/Quirvel", "TRV-3300-OUTD-ES", 4000, 90, 580, 200, 600, 12, 2),
    Inverter("SMA", "Sunny Boy 2500", 2700, 224, 480, 300, 600, 12, 1),
    Inverter("Huawei", "SUN2000-33KTL", 34000, 200, 1000, 250, 1100, 88, 4),
    Inverter("Photowatt", "PWI-5-60", 5200, 200, 500, 150, 600, 7, 3),
    Inverter("KSTAR", "KSG-3.6K-DM", 3800, 144, 450, 150, 500, 22, 2),
    Inverter("Enertrón"_w1252, "Solete 2500", 3100, 300, 525, 300, 650, 7, 1, /*usable=*/0),
};

inline const ModuleRecord kFixtureModules[] = {
    Module("Quirvel", "KTV-330-6MA", 330, 37.78, 8.74, 46.1, 9.36, -0.32, 0.048, 1000),
    Module("Conergy", "C 175M", 175, 35.4, 4.95, 44.4, 5.4, 0.32, 0.04, 540),
    Module("Alfasolar", "170 P", 170, 17.2, 9.9, 22.4, 10.6, -0.25, 0.05, 1000),
    Module("Isofotón"_w1252, "I-106/12", 106, 17.4, 6.1, 21.6, 6.54, -0.37, 0.06, 760, /*usable=*/0),
};

// Both tables have static storage, so the returned view may outlive the caller's scope.
inline CatalogueView FixtureCatalogue() { return CatalogueView{kFixtureInverters, kFixtureModules}; }

}  // namespace tesvana::testing
