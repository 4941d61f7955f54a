// The PVsyst reader on small files of our own (fixtures/): the fields and
// their unit conversions, what is named missing or too long, the encodings
// and line ends, the sections a key is taken from, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "pvsyst/pvsyst_import.h"
#include "text/windows1252.h"

using namespace tesvana;

namespace {

using Names = std::vector<std::string>;

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(TESVANA_PVSYST_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `text` with the first `from` replaced by `to`; fails if there is none.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Every line without its indentation, or with tabs for it.
std::string Reindented(const std::string& text, const std::string& indent) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && c == ' ') continue;
        if (lineStart) out += indent;
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

struct ModuleCase {
    const char* fixture;
    std::string maker;  // Windows-1252
    std::string model;
    const char* technology;
    int cellCount;
    double nominalPowerW, mppVoltageV, mppCurrentA, openCircuitVoltageV, shortCircuitCurrentA;
    double voltageTempCoeffPct, currentTempCoeffPct, powerTempCoeffPct;
    int maxSystemVoltageV;
    double efficiencyPct, lengthMm, widthMm, thicknessMm, weightKg;
    Names missing;
};

TEST(PvsystPan, FixturesGiveTheirFieldsConvertedOnce) {
    const ModuleCase cases[] = {
        // PVsyst 7, CR LF: 4.37 mA/°C over 9.113 A is 0.048 %/°C, -144.3 mV/°C
        // over 45.10 V is -0.320 %/°C; 330 W on 0.992 x 1.956 m is 17.01 %.
        {"module_pv7_crlf.PAN", "Norvela Solar", "NV-330M-72", "monocristalino", 72, 330, 37.4, 8.83, 45.1, 9.113,
         -0.320, 0.048, -0.4, 1000, 17.01, 1956, 992, 40, 22.5, {}},
        // PVsyst 6 with a byte order mark, sizes and weight in pvCommercial.
        {"module_pv6_bom.PAN", "Trasmonte PV", "TP-280P60", "policristalino", 60, 280, 31.82, 8.8, 38.5, 9.35,
         -0.310, 0.060, -0.41, 1000, 17.14, 1650, 990, 35, 18.2, {}},
        // Windows-1252 texts; half-cut cells, 54 x 2.
        {"module_w1252_maker.PAN", "F\xE1" "brica Solar Ib\xE9rica", "FSI-M 405 \xABPro\xBB", "monocristalino",
         108, 405, 31.16, 13, 37.25, 13.85, -0.270, 0.047, -0.34, 1000, 20.74, 1722, 1134, 30, 21, {}},
        {"module_halfcut.PAN", "Norvela Solar", "NV-410M-HC", "HIT", 108, 410, 31.37, 13.07, 37.4, 13.9, -0.260,
         0.044, -0.26, 1500, 21.00, 1722, 1134, 35, 21.5, {}},
        // muVocSpec 0.0 is "not given"; no Weight; an empty VMaxIEC gives way
        // to VMaxUL; 0.0069 m is 6.9 mm, where 0.0069 x 1000 is not.
        {"module_no_voc_coeff.PAN", "Lumbrera", "LB-120CdT", "thin film", 154, 120, 70.6, 1.7, 88, 1.8, 0, 0.040,
         -0.28, 1500, 16.67, 1200, 600, 6.9, 0, {"voltageTempCoeffPct", "weightKg"}},
        // Maker and model longer than their fields; 1.009 m is 1009 mm.
        {"module_long_maker.PAN", "", "", "monocristalino", 120, 370, 37.4, 8.83, 45.1, 9.113, -0.320, 0.048, -0.4,
         1000, 20.89, 1755, 1009, 40, 22.5, {"maker", "model"}},
    };
    for (const ModuleCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto in = ImportPan(Fixture(c.fixture));
        ASSERT_EQ(in.error, "");
        const ModuleRecord& r = in.record;
        EXPECT_EQ(FieldText(r.maker), c.maker);
        EXPECT_EQ(FieldText(r.model), c.model);
        EXPECT_EQ(FieldText(r.technology), c.technology);
        EXPECT_EQ(r.cellCount, c.cellCount);
        EXPECT_EQ(r.nominalPowerW, c.nominalPowerW);
        EXPECT_EQ(r.tolerancePlusPct, 3);
        EXPECT_EQ(r.toleranceMinusPct, 0);
        EXPECT_EQ(r.mppVoltageV, c.mppVoltageV);
        EXPECT_EQ(r.mppCurrentA, c.mppCurrentA);
        EXPECT_EQ(r.openCircuitVoltageV, c.openCircuitVoltageV);
        EXPECT_EQ(r.shortCircuitCurrentA, c.shortCircuitCurrentA);
        EXPECT_EQ(r.voltageTempCoeffPct, c.voltageTempCoeffPct);
        EXPECT_EQ(r.currentTempCoeffPct, c.currentTempCoeffPct);
        EXPECT_EQ(r.powerTempCoeffPct, c.powerTempCoeffPct);
        EXPECT_EQ(r.maxSystemVoltageV, c.maxSystemVoltageV);
        EXPECT_EQ(r.efficiencyPct, c.efficiencyPct);
        EXPECT_EQ(r.lengthMm, c.lengthMm);
        EXPECT_EQ(r.widthMm, c.widthMm);
        EXPECT_EQ(r.thicknessMm, c.thicknessMm);
        EXPECT_EQ(r.weightKg, c.weightKg);
        for (const char* text : {r.country, r.cellMaker, r.cellShape, r.frame, r.connector}) EXPECT_STREQ(text, "-");
        EXPECT_EQ(r.usable, 1);
        EXPECT_EQ(in.missing, c.missing);
    }
}

TEST(PvsystPan, TooLongTextsAreKeptWholeInUtf8) {
    const auto in = ImportPan(Fixture("module_long_maker.PAN"));
    const std::map<std::string, std::string> expected = {{"maker", "Consorcio Fotovoltaico Andes"},
                                                         {"model", "CFA-370-M6-120-HalfCut-Bifacial"}};
    EXPECT_EQ(in.tooLong, expected);
    EXPECT_TRUE(ImportPan(Fixture("module_pv7_crlf.PAN")).tooLong.empty());

    // Windows-1252 in the file, UTF-8 in tooLong.
    const std::string file = Fixture("module_w1252_maker.PAN");
    const auto accented = ImportPan(Replaced(file, "Ib\xE9rica", "Ib\xE9rica del Norte"));
    EXPECT_EQ(accented.tooLong.at("maker"), "Fábrica Solar Ibérica del Norte");
    EXPECT_EQ(accented.missing, Names{"maker"});
}

TEST(PvsystPan, MakerFitsUpToItsCapacityLessOne) {
    const std::string file = Fixture("module_pv7_crlf.PAN");
    struct {
        std::string maker;  // as written in the UTF-8 file
        std::string field;  // Windows-1252
        bool missing;
    } const cases[] = {
        {std::string(24, 'A'), std::string(24, 'A'), false},
        {std::string(25, 'A'), "", true},
        {"Fábrica Solar Ibérica", "F\xE1" "brica Solar Ib\xE9rica", false},   // UTF-8 file
        {std::string(22, 'A') + "é€", std::string(22, 'A') + "\xE9\x80", false},  // 24 bytes in Windows-1252
        {"Ελλάδα Solar", "", true},                                            // Windows-1252 lacks Greek
        {"Norvela\tSolar  ", "Norvela Solar", false},                         // a tab is a space, ends trimmed
        {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maker);
        const auto in = ImportPan(Replaced(file, "Manufacturer=Norvela Solar", "Manufacturer=" + c.maker));
        ASSERT_EQ(in.error, "");
        EXPECT_EQ(FieldText(in.record.maker), c.field);
        EXPECT_EQ(in.missing, c.missing ? Names{"maker"} : Names{});
        const bool kept = c.missing && !c.maker.empty();
        EXPECT_EQ(in.tooLong.count("maker"), kept ? 1u : 0u);
        if (kept) {
            EXPECT_EQ(in.tooLong.at("maker"), c.maker);
        }
    }
}

// The same file with other line ends, indentation or byte order mark reads
// the same record, byte for byte.
TEST(PvsystPan, LineEndsIndentationAndBomDoNotMatter) {
    const std::string crlf = Fixture("module_pv7_crlf.PAN");
    const auto reference = ImportPan(crlf);
    ASSERT_EQ(reference.error, "");
    const std::string lf = ReplacedAll(crlf, "\r\n", "\n");
    const std::string variants[] = {
        lf,
        ReplacedAll(lf, "\n", "\r"),
        "\xEF\xBB\xBF" + crlf,
        Reindented(lf, ""),
        Reindented(lf, "\t\t"),
        ReplacedAll(lf, "=", " = "),
        "\n\n" + lf + "\n\n",
    };
    for (const std::string& text : variants) {
        const auto in = ImportPan(text);
        ASSERT_EQ(in.error, "") << text;
        EXPECT_EQ(std::memcmp(&in.record, &reference.record, sizeof(ModuleRecord)), 0) << text;
        EXPECT_EQ(in.missing, reference.missing);
    }
}

// A file that is not valid UTF-8 throughout is Windows-1252 throughout: a
// stray Windows-1252 byte in a remark decides how the maker reads.
TEST(PvsystPan, EncodingIsDecidedForTheWholeFile) {
    const std::string utf8 = Replaced(Fixture("module_pv7_crlf.PAN"), "Norvela Solar", "Fábrica Solar");
    EXPECT_EQ(FieldText(ImportPan(utf8).record.maker), "F\xE1" "brica Solar");
    const std::string mixed = Replaced(utf8, "+85°C", "+85\xB0" "C");
    EXPECT_EQ(FieldText(ImportPan(mixed).record.maker), "F\xC3\xA1" "brica Solar");
}

TEST(PvsystPan, KeysAreTakenFromTheirSectionsOnly) {
    const std::string file = Fixture("module_no_voc_coeff.PAN");
    // A Weight in the IAM section or its profile is not the module's.
    const std::string decoy = Replaced(Replaced(file, "IAMMode=UserProfile", "IAMMode=UserProfile\n    Weight=9.0"),
                                       "Point_1=0.0,1.00000", "Point_1=0.0,1.00000\n      Weight=8.0");
    EXPECT_EQ(ImportPan(decoy).missing, (Names{"voltageTempCoeffPct", "weightKg"}));
    // The first value of a section wins.
    const std::string twice = Replaced(file, "PNom=120.0", "PNom=120.0\n  PNom=999.0");
    EXPECT_EQ(ImportPan(twice).record.nominalPowerW, 120);
    // A missing inner end does not lose the keys after it.
    const auto reference = ImportPan(file);
    for (const char* end : {"  End of PVObject pvCommercial\n", "    End of Remarks\n", "    End of TCubicProfile\n"}) {
        const auto in = ImportPan(Replaced(file, end, ""));
        ASSERT_EQ(in.error, "") << end;
        EXPECT_EQ(std::memcmp(&in.record, &reference.record, sizeof(ModuleRecord)), 0) << end;
    }
}

TEST(PvsystPan, TechnologiesInTheCataloguesWords) {
    const std::string file = Fixture("module_pv7_crlf.PAN");
    const std::pair<const char*, std::string> cases[] = {
        {"mtSiMono", "monocristalino"}, {"mtSiPoly", "policristalino"},  {"mtHIT", "HIT"},
        {"mtuCSi_aSiH", "microcristalino"}, {"mtCdTe", "thin film"},      {"mtCIS", "thin film"},
        {"mtAmorphous", "a-Si"},          {"mtTandem", "tándem"_w1252},   {"mtsimono", "monocristalino"},
        {"mtPerovskite", "-"},            {"", "-"},
    };
    for (const auto& [technol, expected] : cases) {
        const auto in = ImportPan(Replaced(file, "Technol=mtSiMono", std::string("Technol=") + technol));
        EXPECT_EQ(FieldText(in.record.technology), expected) << technol;
        EXPECT_TRUE(in.missing.empty()) << technol;
    }
}

TEST(PvsystPan, AbsentNumbersAreZeroAndNamedInRecordOrder) {
    std::string file = Fixture("module_halfcut.PAN");
    for (const char* line : {"  PNom=410.0\n", "  Isc=13.90\n", "  VMaxIEC=1500\n", "  VMaxUL=1000\n", "  NCelS=54\n",
                             "  Depth=0.035\n", "  muPmpReq=-0.260\n", "  PNomTolLow=0.00\n"})
        file = Replaced(file, line, "");
    const auto in = ImportPan(file);
    ASSERT_EQ(in.error, "");
    // Without Isc its coefficient cannot be worked out, nor the efficiency
    // without PNom; a missing muPmpReq is the catalogue's 0, not missing.
    EXPECT_EQ(in.missing, (Names{"nominalPowerW", "toleranceMinusPct", "shortCircuitCurrentA", "currentTempCoeffPct",
                                 "maxSystemVoltageV", "efficiencyPct", "cellCount", "thicknessMm"}));
    const ModuleRecord& r = in.record;
    for (double value : {r.nominalPowerW, r.shortCircuitCurrentA, r.currentTempCoeffPct, r.efficiencyPct,
                         r.thicknessMm, r.powerTempCoeffPct, r.toleranceMinusPct})
        EXPECT_EQ(value, 0);
    EXPECT_EQ(r.maxSystemVoltageV, 0);
    EXPECT_EQ(r.cellCount, 0);
    EXPECT_EQ(r.voltageTempCoeffPct, -0.260);

    // No area, no efficiency; a width of 0 is the file's own figure.
    const auto flat = ImportPan(Replaced(Fixture("module_halfcut.PAN"), "Width=1.134", "Width=0"));
    EXPECT_EQ(flat.missing, Names{"efficiencyPct"});
    EXPECT_EQ(flat.record.efficiencyPct, 0);
}

struct InverterCase {
    const char* fixture;
    const char* maker;
    const char* model;
    double maxDcPowerW, nominalAcPowerW, euroEfficiencyPct, mpptMinV, mpptMaxV, maxDcVoltageV, maxDcCurrentA,
        inputCount;
    int threePhase;
    Names missing;
};

TEST(PvsystOnd, FixturesGiveTheirFieldsConvertedOnce) {
    const InverterCase cases[] = {
        // PMaxDC before PNomDC; NbInputs before NbMPPT.
        {"inverter_string.OND", "Brantel", "BR-40K-T4", 45000, 40000, 98.3, 200, 1000, 1100, 88, 8, 1,
         {"startVoltageV"}},
        // No PMaxDC: PNomDC; EfficEuro 0.00 is "not given"; NbMPPT alone; CR
        // LF and the end written "pvGinverter".
        {"inverter_central.OND", "Volteria", "VC 2750 Central", 2805000, 2750000, 0, 875, 1425, 1500, 6400, 1, 1,
         {"euroEfficiencyPct", "startVoltageV"}},
        // Split phase is no three-phase inverter.
        {"inverter_split_phase.OND", "Brantel", "BR-7.6K-US", 11400, 7600, 97.5, 120, 480, 600, 20, 2, 0,
         {"startVoltageV"}},
    };
    for (const InverterCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto in = ImportOnd(Fixture(c.fixture));
        ASSERT_EQ(in.error, "");
        const InverterRecord& r = in.record;
        EXPECT_EQ(FieldText(r.maker), c.maker);
        EXPECT_EQ(FieldText(r.model), c.model);
        EXPECT_EQ(r.maxDcPowerW, c.maxDcPowerW);
        EXPECT_EQ(r.nominalAcPowerW, c.nominalAcPowerW);
        EXPECT_EQ(r.auxFigure, 0);
        EXPECT_EQ(r.euroEfficiencyPct, c.euroEfficiencyPct);
        EXPECT_EQ(r.mpptMinV, c.mpptMinV);
        EXPECT_EQ(r.mpptMaxV, c.mpptMaxV);
        EXPECT_EQ(r.startVoltageV, 0);
        EXPECT_EQ(r.maxDcVoltageV, c.maxDcVoltageV);
        EXPECT_EQ(r.maxDcCurrentA, c.maxDcCurrentA);
        EXPECT_EQ(r.inputCount, c.inputCount);
        EXPECT_EQ(r.threePhase, c.threePhase);
        EXPECT_EQ(r.usable, 1);
        EXPECT_EQ(in.missing, c.missing);
        EXPECT_TRUE(in.tooLong.empty());
    }
}

TEST(PvsystOnd, PhasesAndInputCount) {
    const std::string file = Fixture("inverter_string.OND");
    const struct {
        std::string from, to;
        int threePhase;
        double inputCount;
        Names missing;
    } cases[] = {
        {"MonoTri=Tri", "MonoTri=Mono", 0, 8, {"startVoltageV"}},
        {"MonoTri=Tri", "MonoTri=Bi", 0, 8, {"startVoltageV"}},
        {"MonoTri=Tri", "MonoTri=TRI", 1, 8, {"startVoltageV"}},
        {"MonoTri=Tri", "MonoTri=Hexa", 0, 8, {"startVoltageV", "threePhase"}},
        {"    MonoTri=Tri\n", "", 0, 8, {"startVoltageV", "threePhase"}},
        {"  NbInputs=8\n", "", 1, 4, {"startVoltageV"}},
        {"  NbInputs=8\n  NbMPPT=4\n", "", 1, 1, {"startVoltageV"}},
        {"  NbInputs=8\n", "  NbInputs=0\n", 1, 4, {"startVoltageV"}},
        {"    PMaxDC=45.000\n", "", 1, 8, {"startVoltageV"}},  // PNomDC then: see below
        {"    PNomDC=41.000\n    PMaxDC=45.000\n", "", 1, 8, {"maxDcPowerW", "startVoltageV"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.empty() ? "without " + c.from : c.to);
        const auto in = ImportOnd(Replaced(file, c.from, c.to));
        ASSERT_EQ(in.error, "");
        EXPECT_EQ(in.record.threePhase, c.threePhase);
        EXPECT_EQ(in.record.inputCount, c.inputCount);
        EXPECT_EQ(in.missing, c.missing);
    }
    EXPECT_EQ(ImportOnd(Replaced(file, "    PMaxDC=45.000\n", "")).record.maxDcPowerW, 41000);
}

// NbMPPT gives the MPP trackers when it is a whole number; any other value
// is left out without refusing the file, which the record does not need it
// for while it has NbInputs.
TEST(PvsystOnd, TrackersFromNbMppt) {
    const std::string file = Fixture("inverter_string.OND");
    const struct {
        std::string from, to;
        std::optional<double> trackers;
        double inputCount;
    } cases[] = {
        {"NbMPPT=4", "NbMPPT=4", 4, 8},
        {"NbMPPT=4", "NbMPPT=12.000", 12, 8},
        {"  NbMPPT=4\n", "", std::nullopt, 8},
        {"NbMPPT=4", "NbMPPT=", std::nullopt, 8},
        {"NbMPPT=4", "NbMPPT=0", std::nullopt, 8},
        {"NbMPPT=4", "NbMPPT=2.5", std::nullopt, 8},
        {"NbMPPT=4", "NbMPPT=-3", std::nullopt, 8},
        {"NbMPPT=4", "NbMPPT=cuatro", std::nullopt, 8},
        {"NbMPPT=4", "NbMPPT=20000", std::nullopt, 8},
        // Without NbInputs the trackers are the inputs too.
        {"  NbInputs=8\n", "", 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.empty() ? "without " + c.from : c.to);
        const auto in = ImportOnd(Replaced(file, c.from, c.to));
        ASSERT_EQ(in.error, "");
        EXPECT_EQ(in.trackers, c.trackers);
        EXPECT_EQ(in.record.inputCount, c.inputCount);
    }
    // A key of the efficiency profile's section is not the inverter's.
    const auto decoy = ImportOnd(Replaced(Replaced(file, "  NbMPPT=4\n", ""), "      Mode=1\n", "      Mode=1\n      NbMPPT=6\n"));
    ASSERT_EQ(decoy.error, "");
    EXPECT_EQ(decoy.trackers, std::nullopt);
    // The central inverter's file names only its one tracker.
    const auto central = ImportOnd(Fixture("inverter_central.OND"));
    EXPECT_EQ(central.trackers, 1.0);
    EXPECT_EQ(central.record.inputCount, 1);
    // A module file has none.
    EXPECT_EQ(ImportPan(Fixture("module_pv7_crlf.PAN")).trackers, std::nullopt);
    // Without NbInputs, a bad NbMPPT still refuses the file: it would be the input count.
    EXPECT_NE(ImportOnd(Replaced(Replaced(file, "  NbInputs=8\n", ""), "NbMPPT=4", "NbMPPT=2.5")).error, "");
}

TEST(PvsystImport, RefusesWhatIsNoSuchFile) {
    const std::string pan = Fixture("module_pv7_crlf.PAN");
    const std::string ond = Fixture("inverter_string.OND");
    const std::string truncated = Fixture("truncated.PAN");
    const std::string notPan = "no es un archivo PVsyst de módulo (.PAN)";
    const struct {
        const char* what;
        std::string bytes;
        bool asModule;
        std::string error;
    } cases[] = {
        {"empty", Fixture("empty.PAN"), true, "el archivo está vacío"},
        {"blank lines", " \r\n\t\n", false, "el archivo está vacío"},
        {"a byte order mark only", "\xEF\xBB\xBF", true, "el archivo está vacío"},
        {"binary", Fixture("binary.PAN"), true, "no es un archivo de texto"},
        {"a NUL in a text file", Replaced(pan, "Model=NV", std::string("Model=\0NV", 9)), true,
         "no es un archivo de texto"},
        {"a CSV file", Fixture("modules.csv"), true, notPan},
        {"a CSV file as inverter", Fixture("modules.csv"), false, "no es un archivo PVsyst de inversor (.OND)"},
        {"another PVsyst object", "PVObject_=pvBattery\nEnd of PVObject pvBattery\n", true, notPan},
        {"a key before the object", "Comment=x\n" + pan, true, notPan},
        {"an end before the object", "End of PVObject pvModule\n" + pan, true, notPan},
        {"an inverter as module", ond, true, "es un archivo de inversor (.OND), no de módulo (.PAN)"},
        {"a module as inverter", pan, false, "es un archivo de módulo (.PAN), no de inversor (.OND)"},
        {"a truncated module as inverter", truncated, false, "es un archivo de módulo (.PAN), no de inversor (.OND)"},
        {"truncated", truncated, true, "el archivo está incompleto: le falta la línea final «End of PVObject pvModule»"},
        {"truncated inverter", ond.substr(0, ond.size() - 30), false,
         "el archivo está incompleto: le falta la línea final «End of PVObject pvGInverter»"},
        {"only an inner end", Replaced(pan, "End of PVObject pvModule", "End of PVObject pvIAM"), true,
         "el archivo está incompleto: le falta la línea final «End of PVObject pvModule»"},
        {"decimal comma", Replaced(pan, "Voc=45.10", "Voc=45,10"), true,
         "el valor de Voc no es un número: «45,10»"},
        {"text for a number", Replaced(ond, "VAbsMax=1100", "VAbsMax=1100 V"), false,
         "el valor de VAbsMax no es un número: «1100 V»"},
        {"infinity", Replaced(pan, "Isc=9.113", "Isc=inf"), true, "el valor de Isc no es un número: «inf»"},
        {"beyond double", Replaced(ond, "PNomConv=40.000", "PNomConv=1e308"), false,
         "el valor de PNomConv no es un número: «1e308»"},
        {"a long value quoted short", Replaced(pan, "Width=0.992", "Width=" + std::string(100, 'x')), true,
         "el valor de Width no es un número: «" + std::string(40, 'x') + "»"},
        {"a Windows-1252 value quoted in UTF-8", Replaced(pan, "Weight=22.50", "Weight=22,5\xA0kg"), true,
         "el valor de Weight no es un número: «22,5\u00A0kg»"},
        {"half a cell", Replaced(pan, "NCelS=72", "NCelS=72.5"), true,
         "el valor de NCelS no es un número entero positivo"},
        {"too many inputs", Replaced(ond, "NbInputs=8", "NbInputs=100000"), false,
         "el valor de NbInputs no es un número entero positivo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asModule) {
            const auto in = ImportPan(c.bytes);
            EXPECT_EQ(in.error, c.error);
            EXPECT_TRUE(in.missing.empty() && in.tooLong.empty());
        } else {
            const auto in = ImportOnd(c.bytes);
            EXPECT_EQ(in.error, c.error);
            EXPECT_TRUE(in.missing.empty() && in.tooLong.empty());
        }
    }
}

// Nesting is bounded and read without recursion; a megabyte of sections
// is refused, a megabyte of lines inside one section read.
TEST(PvsystImport, LargeAndDeepFilesAreBounded) {
    std::string deep = "PVObject_=pvModule\n";
    for (int i = 0; i < 100000; ++i) deep += "PVObject_A=pvA\n";
    deep += "End of PVObject pvModule\n";
    EXPECT_EQ(ImportPan(deep).error, "las secciones del archivo están anidadas a demasiada profundidad");

    const std::string pan = Fixture("module_pv7_crlf.PAN");
    std::string filler;
    for (int i = 0; filler.size() < 1'000'000; ++i) filler += "  Point_" + std::to_string(i) + "=1.0,2.0,\n";
    const auto in = ImportPan(Replaced(pan, "  Technol=", filler + "  Technol="));
    EXPECT_EQ(in.error, "");
    EXPECT_EQ(in.record.cellCount, 72);
}

}  // namespace
