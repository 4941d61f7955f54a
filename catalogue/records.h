// Catalogue records: one fixed-layout record per inverter or PV module.
//
// Text fields are fixed-capacity byte arrays holding NUL-terminated
// Windows-1252 text with zeros after the NUL, so a field of N bytes holds at
// most N - 1 characters. Reals are IEEE 754 doubles; integers are 32-bit.
// A module's electrical values are those at 25 °C.
//
// The catalogue tool reads the members of both records from this file to
// write the tables: keep one member a line, as "char name[N];", "double
// name;" or "std::int32_t name;" (tools/catalogue_gen.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tesvana {

struct InverterRecord {
    char maker[20];
    char model[36];
    double maxDcPowerW;        // W, largest PV array power the inverter takes
    double nominalAcPowerW;    // W, nominal AC output
    double auxFigure;          // a further data-sheet figure; never read
    double euroEfficiencyPct;  // %
    double mpptMinV;           // V, lower end of the MPP-tracking range
    double mpptMaxV;           // V, upper end of the MPP-tracking range
    double startVoltageV;      // V, DC voltage at which the inverter starts
    double maxDcVoltageV;      // V, maximum DC input voltage
    double maxDcCurrentA;      // A, as the data sheet gives it (all inputs)
    double inputCount;         // number of DC inputs, a whole number
    std::int32_t threePhase;   // 0 single-phase, non-zero three-phase
    std::int32_t usable;       // 0: listed, but no calculation is made with it
};

struct ModuleRecord {
    char maker[25];
    char model[31];
    double nominalPowerW;         // W
    double tolerancePlusPct;      // %
    double toleranceMinusPct;     // %, a magnitude: 5 means minus 5 %
    double mppVoltageV;           // V at the maximum power point
    double mppCurrentA;           // A at the maximum power point
    double openCircuitVoltageV;   // V
    double shortCircuitCurrentA;  // A
    double voltageTempCoeffPct;   // % of openCircuitVoltageV per °C
    double currentTempCoeffPct;   // % of shortCircuitCurrentA per °C
    double powerTempCoeffPct;     // % per °C; 0 when the data sheet gives none
    std::int32_t maxSystemVoltageV;  // V
    char country[20];
    char cellMaker[24];
    double efficiencyPct;  // %
    char technology[32];
    std::int32_t cellCount;
    char cellShape[20];
    double lengthMm;
    double widthMm;
    double thicknessMm;
    char frame[20];
    char connector[20];
    double weightKg;
    std::int32_t usable;  // 0: listed, but no calculation is made with it
};

// The text of a field, up to its NUL (or the whole field if it has none).
template <std::size_t N>
constexpr std::string_view FieldText(const char (&field)[N]) {
    std::size_t length = 0;
    while (length < N && field[length] != '\0') ++length;
    return std::string_view(field, length);
}

// Writes `text` into a field, cut to its capacity, zeros after the text.
template <std::size_t N>
constexpr void FillText(char (&field)[N], std::string_view text) {
    std::size_t i = 0;
    for (; i < text.size() && i + 1 < N; ++i) field[i] = text[i];
    for (; i < N; ++i) field[i] = '\0';
}

// The layout is part of the record's definition: natural alignment, no
// reordering, doubles and 32-bit integers as in the data sheets' tables.
static_assert(sizeof(double) == 8);
static_assert(offsetof(InverterRecord, model) == 20);
static_assert(offsetof(InverterRecord, maxDcPowerW) == 56);
static_assert(offsetof(InverterRecord, inputCount) == 128);
static_assert(offsetof(InverterRecord, threePhase) == 136);
static_assert(offsetof(InverterRecord, usable) == 140);
static_assert(sizeof(InverterRecord) == 144);

static_assert(offsetof(ModuleRecord, model) == 25);
static_assert(offsetof(ModuleRecord, nominalPowerW) == 56);
static_assert(offsetof(ModuleRecord, powerTempCoeffPct) == 128);
static_assert(offsetof(ModuleRecord, maxSystemVoltageV) == 136);
static_assert(offsetof(ModuleRecord, country) == 140);
static_assert(offsetof(ModuleRecord, cellMaker) == 160);
static_assert(offsetof(ModuleRecord, efficiencyPct) == 184);
static_assert(offsetof(ModuleRecord, technology) == 192);
static_assert(offsetof(ModuleRecord, cellCount) == 224);
static_assert(offsetof(ModuleRecord, cellShape) == 228);
static_assert(offsetof(ModuleRecord, lengthMm) == 248);
static_assert(offsetof(ModuleRecord, thicknessMm) == 264);
static_assert(offsetof(ModuleRecord, frame) == 272);
static_assert(offsetof(ModuleRecord, connector) == 292);
static_assert(offsetof(ModuleRecord, weightKg) == 312);
static_assert(offsetof(ModuleRecord, usable) == 320);
static_assert(sizeof(ModuleRecord) == 328);

}  // namespace tesvana
