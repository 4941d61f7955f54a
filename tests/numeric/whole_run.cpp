/*
 * Runs the sizing calculation for one inverter against a catalogue's modules and sends the
 * results, in a fixed order, to a sink. RunBlock does the work and is a template, so the same
 * sequence of pieces becomes either readable lines or a 64-bit digest. A block whose digests
 * differ between two builds can therefore be run again as lines to find the spot. Blocks share
 * nothing but the catalogue, so they can be run alone or in any order.
 */
#include "whole_run.h"

#include <cinttypes>
#include <cstdio>
#include <string_view>

#include "operands.h"
#include "report/report.h"
#include "sizing/sizing.h"
#include "sizing/sizing_display.h"

namespace tesvana::testing {

namespace {

// The temperatures stay text because they go into SizingInputs as they stand, so the calculation's
// own reading of them is compared too.
struct Temperatures {
    const char* tMin;
    const char* tMax;
    bool withReport;  // the report's values depend on few of the results: three pairs show them
};

// The limits, the start-up pair, the pair of the worked example that needs
// the extended precision, a colour threshold, equal temperatures, and
// values with decimals.
constexpr Temperatures kTemperatures[] = {
    {"-50", "100", true}, {"-10", "70", true}, {"-10", "75", false},
    {"0", "60", false},   {"25", "25", false}, {"-7.5", "62.5", true},
};
#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer, some five times slower, the first pair only: the
// full grid adds nothing that the sanitizer would see.
constexpr int kTemperatureCount = 1;
#else
// Block numbers depend on this count, so both builds need the same one: with different counts the
// test stops at the number of blocks, before any digest is compared.
constexpr int kTemperatureCount = static_cast<int>(std::size(kTemperatures));
#endif

// Data sheet figures: whole numbers of hundredths.
double Hundredths(Random& random, int low, int high) { return random.Between(low, high) / 100.0; }

struct SyntheticTables {
    std::vector<InverterRecord> inverters;
    std::vector<ModuleRecord> modules;
};

// The seed is fixed and the draws come in a fixed order, so both builds get the same tables.
// Adding, removing or moving a draw changes the entries after it.
SyntheticTables MakeSyntheticTables() {
    Random random(0x5017a2b5u);
    SyntheticTables tables;
    for (int i = 0; i < 120; ++i) {
        InverterRecord r{};
        FillText(r.maker, "Synthetic");
        FillText(r.model, ("Inverter " + std::to_string(i)).c_str());
        r.maxDcPowerW = random.Between(500, 60000);
        r.nominalAcPowerW = r.maxDcPowerW * 0.9;
        r.euroEfficiencyPct = Hundredths(random, 9000, 9900);
        r.mpptMinV = random.Between(50, 400);
        // Built up from the lower limit, so the upper one lies at least 50 V above it and the DC
        // limit below is never under the upper one. The start voltage may fall up to 30 V short of
        // the lower limit.
        r.mpptMaxV = r.mpptMinV + random.Between(50, 700);
        r.startVoltageV = r.mpptMinV + random.Between(-30, 100);
        r.maxDcVoltageV = r.mpptMaxV + random.Between(0, 300);
        r.maxDcCurrentA = Hundredths(random, 300, 12000);
        r.inputCount = random.Between(1, 6);
        r.threePhase = random.Between(0, 1);
        r.usable = random.OneIn(25) ? 0 : 1;
        tables.inverters.push_back(r);
    }
    for (int i = 0; i < 400; ++i) {
        ModuleRecord r{};
        FillText(r.maker, "Synthetic");
        FillText(r.model, ("Module " + std::to_string(i)).c_str());
        r.mppVoltageV = Hundredths(random, 1500, 6000);
        r.openCircuitVoltageV = r.mppVoltageV + Hundredths(random, 200, 1500);
        r.mppCurrentA = Hundredths(random, 100, 1200);
        r.shortCircuitCurrentA = r.mppCurrentA + Hundredths(random, 10, 100);
        // The cast drops the fraction: 17.35 V times 5.21 A is 90.3935, stored as 90.
        r.nominalPowerW = static_cast<int>(r.mppVoltageV * r.mppCurrentA);
        r.voltageTempCoeffPct = Hundredths(random, -45, 35);
        // The extra division gives three decimals: a draw of 7 becomes 0.07, then 0.007.
        r.currentTempCoeffPct = Hundredths(random, -5, 10) / 10;
        // About one module in five has a zero coefficient. Those skip the second draw, so modules
        // don't all use the same number of draws.
        r.powerTempCoeffPct = random.OneIn(5) ? 0 : Hundredths(random, -50, -20);
        r.maxSystemVoltageV = random.OneIn(2) ? 1000 : 600;
        r.efficiencyPct = Hundredths(random, 1000, 2200);
        r.cellCount = 36 * random.Between(1, 3);
        r.lengthMm = random.Between(500, 2000);
        r.widthMm = random.Between(300, 1100);
        r.thicknessMm = random.Between(4, 50);
        r.weightKg = Hundredths(random, 300, 3000);
        r.usable = random.OneIn(40) ? 0 : 1;
        tables.modules.push_back(r);
    }
    return tables;
}

// No colour gives "-", and a value outside the three named ones "?", so either still shows in the
// output.
const char* ColourName(const std::optional<ResultColour>& colour) {
    if (!colour) return "-";
    switch (*colour) {
        case ResultColour::Navy: return "navy";
        case ResultColour::Green: return "green";
        case ResultColour::Red: return "red";
    }
    return "?";
}

// Receives a block's output piece by piece: as readable lines, or straight
// into a digest (which spares the formatting on the long run).
class LineSink {
public:
    // The bits tell apart values that print alike or compare equal, such as 0.0 and -0.0; the
    // decimal form is for the reader. 1.0 gives "3ff0000000000000 (1)".
    void Value(const char* name, double value) {
        char text[96];
        std::snprintf(text, sizeof text, " %s=%016" PRIx64 " (%.17g)", name, std::bit_cast<std::uint64_t>(value),
                      value);
        line_ += text;
    }
    void Text(std::string_view text) {
        if (!line_.empty()) line_ += ' ';
        line_ += text;
    }
    // A moved-from string has no specified content, and Text looks at whether the line is empty,
    // hence the clear.
    void EndLine() { lines_.push_back(std::move(line_)); line_.clear(); }
    // Hands the lines over, so it is called once, at the end; a line without its EndLine is not
    // among them.
    std::vector<std::string> Lines() { return std::move(lines_); }

private:
    std::string line_;
    std::vector<std::string> lines_;
};

// Offers the same calls as LineSink, as RunBlock needs. Names are left out, so values are told
// apart by their order alone, and the digest is not a hash of the printed lines.
class DigestSink {
public:
    void Value(const char*, double value) { digest_.Add(value); }
    void Text(std::string_view text) { digest_.AddText(text); }
    void EndLine() { digest_.AddWord('\n'); }
    std::uint64_t value() const { return digest_.value(); }

private:
    Digest digest_;
};

// Returns the number of valid runs. The block must lie from 0 to WholeRunBlockCount - 1, as it
// picks the inverter by division and the temperatures by remainder: with six pairs, block 74 is
// inverter 12 at pair 2, -10/75.
template <typename Sink>
int RunBlock(const CatalogueView& catalogue, int block, Sink& sink) {
    const int inverter = block / kTemperatureCount;
    const Temperatures& t = kTemperatures[block % kTemperatureCount];
    int validRuns = 0;
    for (std::size_t module = 0; module < catalogue.modules.size(); ++module) {
        for (const bool nominal : {false, true}) {
            const SizingInputs inputs{inverter, static_cast<std::int32_t>(module), t.tMin, t.tMax, nominal};
            SizingResult r;
            const SizingDisplay d = CalculateSizing(inputs, r, catalogue);
            sink.Text("module " + std::to_string(module) + (nominal ? " nominal:" : ":"));
            sink.Value("vocHigh", r.vocHigh);
            sink.Value("vocLow", r.vocLow);
            sink.Value("vmppAtTmin", r.vmppAtTmin);
            sink.Value("vmppAtTmax", r.vmppAtTmax);
            sink.Value("imppAtTmin", r.imppAtTmin);
            sink.Value("imppAtTmax", r.imppAtTmax);
            sink.Value("pmppAtTmin", r.pmppAtTmin);
            sink.Value("pmppAtTmax", r.pmppAtTmax);
            sink.Value("peakModuleVoltage", r.peakModuleVoltage);
            sink.Value("vmppHigh", r.vmppHigh);
            sink.Value("vmppLow", r.vmppLow);
            sink.Value("imppHigh", r.imppHigh);
            sink.Value("pmppHigh", r.pmppHigh);
            sink.Value("seriesMax", r.seriesMax);
            sink.Value("seriesMin", r.seriesMin);
            sink.Value("panelsMax", r.panelsMax);
            sink.Value("parallelMax", r.parallelMax);
            sink.Value("tMin", r.tMin);
            sink.Value("tMax", r.tMax);
            sink.Text(r.valid ? "valid" : "invalid");
            for (const std::string* text : {&d.seriesMinText, &d.seriesMaxText, &d.parallelMaxText, &d.panelsMaxText}) {
                sink.Text(*text);
            }
            for (const auto& colour : {d.seriesMinColour, d.seriesMaxColour, d.parallelMaxColour, d.panelsMaxColour}) {
                sink.Text(ColourName(colour));
            }
            sink.Text(d.moreInfoEnabled ? "report" : "no report");
            sink.EndLine();
            // An invalid run has already sent its values, texts and colours, so it is compared as
            // well; it just has no report and is not counted.
            if (!r.valid) continue;
            ++validRuns;
            // The nominal power changes one count of the report: the runs
            // without it show the report's arithmetic.
            if (!t.withReport || nominal) continue;
            const ReportTree tree = BuildReportTree(catalogue.inverters[inverter], catalogue.modules[module], r);
            for (const ReportSection* section : tree.Sections()) {
                for (const std::string& reportLine : section->lines) {
                    // Indents the report line by two spaces in LineSink: this one, then the
                    // separator that Text puts before the next piece.
                    sink.Text(" ");
                    sink.Text(reportLine);
                    sink.EndLine();
                }
            }
        }
    }
    return validRuns;
}

}  // namespace

// The synthetic tables are static, made on the first call and kept to the end of the program, so a
// returned view does not outlive them. Any name other than "synthetic" gives the built-in tables.
CatalogueView WholeRunCatalogue(std::string_view name) {
    if (name == "synthetic") {
        static const SyntheticTables tables = MakeSyntheticTables();
        return CatalogueView{tables.inverters, tables.modules};
    }
    return BuiltInCatalogue();
}

// The 120 synthetic inverters at six pairs make 720 blocks, each of 800 runs: 400 modules, with
// and without the nominal power.
int WholeRunBlockCount(const CatalogueView& catalogue) {
    return static_cast<int>(catalogue.inverters.size()) * kTemperatureCount;
}

// Splits the number exactly as RunBlock does; the two must change together, or a failure would
// name the wrong inverter or temperatures.
std::string WholeRunBlockName(const CatalogueView& catalogue, int block) {
    const int inverter = block / kTemperatureCount;
    const Temperatures& t = kTemperatures[block % kTemperatureCount];
    return "inverter " + std::to_string(inverter) + " (" + ListText(catalogue.inverters[inverter]) + ") at " +
           t.tMin + "/" + t.tMax;
}

std::vector<std::string> WholeRunLines(const CatalogueView& catalogue, int block) {
    LineSink sink;
    RunBlock(catalogue, block, sink);
    return sink.Lines();
}

// Computes the whole block but formats no numbers, which makes it the cheap first pass;
// WholeRunLines is for blocks that turn out to differ.
BlockDigest WholeRunDigest(const CatalogueView& catalogue, int block) {
    DigestSink sink;
    BlockDigest result;
    result.validRuns = RunBlock(catalogue, block, sink);
    result.digest = sink.value();
    return result;
}

}  // namespace tesvana::testing
