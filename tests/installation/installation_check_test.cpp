// The installation check on worked cases: each figure below is computed by
// hand in the comment beside it, from the data sheets' figures.
#include <gtest/gtest.h>

#include <map>

#include "catalogue/catalogue.h"
#include "installation/check_text.h"
#include "installation/installation_check.h"
#include "sizing/sizing_display.h"
#include "tests/catalogue/catalogue_test_util.h"
#include "tests/support/fixture_catalogue.h"
#include "tests/installation/typed_figures.h"

namespace tesvana {
namespace {

using testing::InstallationTexts;
using testing::Inverter;
using testing::Module;
using testing::WithSheet;
using testing::ReadInstallationInput;

// The pair the main window opens with: 90-580 V MPPT, start 200 V, 600 V,
// 12 A over 2 inputs, 4000 W DC, 3600 W AC; 330 W, Vmp 37.78 V, Imp 8.74 A,
// Voc 46.1 V, Isc 9.36 A, -0.32 %/°C, 1000 V.
const InverterRecord& DefaultInverter() { return Inverter("PowerOne/Quirvel TRV-3300-OUTD-ES"); }
const ModuleRecord& DefaultModule() { return Module("Quirvel KTV-330-6MA"); }

// A modern pair: a 550 W bifacial module of 14 A and a two-tracker inverter
// whose total current lets the sizing put two strings on each tracker.
InverterRecord TwoTrackerInverter() {
    return WithSheet(Inverter("Ensayo", "DOS-30K", 45000, 160, 950, 180, 1100, 32, 2),
                     {.nominalAcPowerW = 30000, .euroEfficiencyPct = 98, .threePhase = 1});
}
ModuleRecord BifacialModule() {
    return WithSheet(Module("Ensayo", "BF-550", 550, 41.6, 13.23, 49.8, 14, -0.25, 0.045, 1500),
                     {.powerTempCoeffPct = 0});
}

InstallationInput Input(const char* tMin, const char* tMax, const char* ns, const char* np, const char* nt = "",
                        void (*more)(InstallationTexts&) = nullptr) {
    InstallationTexts texts;
    texts.ambientMin = tMin;
    texts.ambientMax = tMax;
    texts.modulesPerString = ns;
    texts.stringsPerTracker = np;
    texts.trackersUsed = nt;
    if (more) more(texts);
    return ReadInstallationInput(texts, ',');
}

const InstallationCheck& Get(const InstallationReport& report, CheckId id) {
    for (const InstallationCheck& check : report.checks)
        if (check.id == id) return check;
    throw std::logic_error("no such check");
}

struct Expected {
    CheckId id;
    std::optional<double> value;
    std::optional<double> limit;
    Verdict verdict;
};

void ExpectChecks(const InstallationReport& report, std::initializer_list<Expected> expected, const char* what) {
    ASSERT_EQ(report.checks.size(), std::size_t(kCheckCount)) << what;
    for (const Expected& e : expected) {
        const InstallationCheck& check = Get(report, e.id);
        SCOPED_TRACE(std::string(what) + ", " + std::string(CheckKey(e.id)) + ": " + check.sentence);
        ASSERT_EQ(check.value.has_value(), e.value.has_value());
        if (e.value) {
            EXPECT_NEAR(*check.value, *e.value, 1e-9 * std::max(1.0, *e.value));
        }
        ASSERT_EQ(check.limit.has_value(), e.limit.has_value());
        if (e.limit) {
            EXPECT_NEAR(*check.limit, *e.limit, 1e-9 * std::max(1.0, *e.limit));
        }
        EXPECT_EQ(check.verdict, e.verdict);
    }
}

TEST(InstallationCheck, TheDefaultPairOnTwoTrackers) {
    // One string of 10 on each of the two trackers, -10 to 40 °C ambient.
    // Cell at the record low -10 °C; on the hottest day 40 + (45 - 20) / 800
    // × 1000 = 71.25 °C (NOCT 45 assumed).
    const InstallationReport report =
        CheckInstallation(DefaultInverter(), DefaultModule(), Input("-10", "40", "10", "1"));
    EXPECT_TRUE(report.faults.empty());
    EXPECT_EQ(report.cellMinC, -10);
    EXPECT_EQ(report.cellMaxC, 71.25);
    EXPECT_TRUE(report.noctAssumed);
    EXPECT_TRUE(report.trackersAssumed);
    EXPECT_TRUE(report.currentPerTrackerEstimated);
    ExpectChecks(report,
                 {
                     // 10 × 46.1 × (1 - 0.0032 × (-35)) = 10 × 51.2632
                     {CheckId::VocMax, 512.632, 600, Verdict::Correct},
                     {CheckId::VocModule, 512.632, 1000, Verdict::Correct},
                     // 10 × (37.78 - 0.0032 × 46.1 × 46.25) = 10 × 30.9572
                     {CheckId::VmpMin, 309.572, 90, Verdict::Correct},
                     {CheckId::VmpStart, 309.572, 200, Verdict::Correct},
                     // 10 × (37.78 + 0.14752 × 35) = 10 × 42.9432
                     {CheckId::VmpMax, 429.432, 580, Verdict::Correct},
                     // The inverter's short-circuit rating per tracker is not known.
                     {CheckId::IscTracker, std::nullopt, std::nullopt, Verdict::NoData},
                     // One string's 8.74 A against 12 A shared by 2 trackers.
                     {CheckId::ImpTracker, 8.74, 6, Verdict::Warning},
                     {CheckId::Fuses, std::nullopt, std::nullopt, Verdict::NoData},
                     // 10 × 1 × 2 × 330 W = 6600 W over 3600 W and 4000 W.
                     {CheckId::DcAcRatio, 6600.0 / 3600, 1.5, Verdict::Warning},
                     {CheckId::DcPower, 6600, 4000, Verdict::Warning},
                     {CheckId::Trackers, 2, 2, Verdict::Correct},
                 },
                 "default pair");
    EXPECT_FALSE(AnyWrong(report));
    EXPECT_NE(Get(report, CheckId::IscTracker).sentence.find("cortocircuito máxima por seguidor"), std::string::npos);
    EXPECT_NE(Get(report, CheckId::ImpTracker).sentence.find("estimación"), std::string::npos);
    EXPECT_EQ(InstallationTsv(report),
              "id\tvalor\tlimite\tveredicto\n"
              "voc_max\t512.632\t600\tcorrecto\n"
              "voc_modulo\t512.632\t1000\tcorrecto\n"
              "vmp_min\t309.572\t90\tcorrecto\n"
              "vmp_arranque\t309.572\t200\tcorrecto\n"
              "vmp_max\t429.432\t580\tcorrecto\n"
              "isc_seguidor\t\t\tsin_dato\n"
              "imp_seguidor\t8.74\t6\taviso\n"
              "fusibles\t\t\tsin_dato\n"
              "cc_ca\t1.8333\t0.8-1.5\taviso\n"
              "potencia_cc\t6600\t4000\taviso\n"
              "seguidores\t2\t2\tcorrecto\n");

    // With the rating typed: 1 × 1.25 × 9.36 = 11.7 A against 12.5 A.
    const InstallationReport rated = CheckInstallation(
        DefaultInverter(), DefaultModule(),
        Input("-10", "40", "10", "1", "", [](InstallationTexts& t) { t.shortCircuitPerTracker = "12,5"; }));
    ExpectChecks(rated, {{CheckId::IscTracker, 11.7, 12.5, Verdict::Correct}}, "rating typed");
}

TEST(InstallationCheck, AFourTrackerInverterWithTheSizingsThirtySixStrings) {
    // The sizing puts 36 strings on the 88 A over 4 inputs: 9 a tracker.
    // 250-1000 V... : MPPT 200-1000 V, start 250 V, 1100 V, 34 kW DC, 33 kW AC.
    const InstallationReport report = CheckInstallation(
        Inverter("Huawei SUN2000-33KTL"), DefaultModule(),
        Input("-10", "40", "20", "9", "4", [](InstallationTexts& t) { t.shortCircuitPerTracker = "30"; }));
    ExpectChecks(report,
                 {
                     // 20 × 51.2632: below the inverter's 1100 V, above the module's 1000 V.
                     {CheckId::VocMax, 1025.264, 1100, Verdict::Correct},
                     {CheckId::VocModule, 1025.264, 1000, Verdict::Wrong},
                     {CheckId::VmpMin, 619.144, 200, Verdict::Correct},
                     {CheckId::VmpStart, 619.144, 250, Verdict::Correct},
                     {CheckId::VmpMax, 858.864, 1000, Verdict::Correct},
                     // 9 × 1.25 × 9.36 = 105.3 A against 30 A.
                     {CheckId::IscTracker, 105.3, 30, Verdict::Wrong},
                     // 9 × 8.74 = 78.66 A against 88 / 4 = 22 A.
                     {CheckId::ImpTracker, 78.66, 22, Verdict::Warning},
                     // 20 × 9 × 4 × 330 = 237600 W over 33 kW and 34 kW.
                     {CheckId::DcAcRatio, 7.2, 1.5, Verdict::Warning},
                     {CheckId::DcPower, 237600, 34000, Verdict::Warning},
                     {CheckId::Trackers, 4, 4, Verdict::Correct},
                 },
                 "four trackers");
    EXPECT_TRUE(AnyWrong(report));
    // Which limit the string breaks, and what to change: 1000 / 51.2632 = 19.5.
    const std::string& module = Get(report, CheckId::VocModule).sentence;
    EXPECT_NE(module.find("tensión máxima del sistema del módulo (1000 V)"), std::string::npos) << module;
    EXPECT_NE(module.find("como mucho 19 módulos"), std::string::npos) << module;
    // 30 / 11.7 = 2.56 strings.
    EXPECT_NE(Get(report, CheckId::IscTracker).sentence.find("como mucho 2 ramales"), std::string::npos);
}

TEST(InstallationCheck, AModernBifacialPairWhereTheShortCircuitRuleAllowsFewerStrings) {
    const InverterRecord inverter = TwoTrackerInverter();
    const ModuleRecord module = BifacialModule();
    // 18 in series, 2 strings on each of 2 trackers, -5 to 35 °C, NOCT 43:
    // the hot cell 35 + 23 / 800 × 1000 = 63.75 °C.
    const InstallationReport report =
        CheckInstallation(inverter, module, Input("-5", "35", "18", "2", "2", [](InstallationTexts& t) {
                              t.noct = "43";
                              t.trackers = "2";
                              t.currentPerTracker = "16";
                              t.shortCircuitPerTracker = "25";
                              t.seriesFuse = "25";
                              t.bifacial = true;
                          }));
    EXPECT_FALSE(report.noctAssumed);
    EXPECT_EQ(report.cellMaxC, 63.75);
    ExpectChecks(report,
                 {
                     // 18 × 49.8 × (1 - 0.0025 × (-30)) = 18 × 53.535
                     {CheckId::VocMax, 963.63, 1100, Verdict::Correct},
                     {CheckId::VocModule, 963.63, 1500, Verdict::Correct},
                     // 18 × (41.6 - 0.0025 × 49.8 × 38.75) = 18 × 36.775625
                     {CheckId::VmpMin, 661.96125, 160, Verdict::Correct},
                     // 18 × (41.6 + 0.1245 × 30) = 18 × 45.335
                     {CheckId::VmpMax, 816.03, 950, Verdict::Correct},
                     // 2 × 1.25 × 14 = 35 A against 25 A: the sizing's two
                     // strings a tracker are one too many.
                     {CheckId::IscTracker, 35, 25, Verdict::Wrong},
                     // 2 × 13.23 = 26.46 A against 16 A: clipping only.
                     {CheckId::ImpTracker, 26.46, 16, Verdict::Warning},
                     // (2 - 1) × 1.25 × 14 = 17.5 A against a 25 A fuse.
                     {CheckId::Fuses, 17.5, 25, Verdict::Correct},
                     // 18 × 2 × 2 × 550 = 39600 W: 1.32 times 30 kW.
                     {CheckId::DcAcRatio, 1.32, 1.5, Verdict::Correct},
                     {CheckId::DcPower, 39600, 45000, Verdict::Correct},
                     {CheckId::Trackers, 2, 2, Verdict::Correct},
                 },
                 "bifacial pair");
    // The sizing alone, at the same cell temperatures, allows those 4
    // strings: floor(32 A / the module's MPP current when hot) × 2 inputs.
    ASSERT_TRUE(report.sizingRun);
    EXPECT_EQ(DisplaySizing(report.sizing).parallelMaxText, "4");
    const std::string& isc = Get(report, CheckId::IscTracker).sentence;
    EXPECT_NE(isc.find("como mucho 1 ramal por seguidor"), std::string::npos) << isc;
    EXPECT_NE(isc.find("bifacial"), std::string::npos) << isc;
}

TEST(InstallationCheck, EveryWarningAndFault) {
    struct Case {
        const char* what;
        InstallationInput input;
        Expected expected;
    };
    const auto fuse15 = [](InstallationTexts& t) { t.seriesFuse = "15"; };
    const Case cases[] = {
        // 6 × 30.9572 = 185.7432 V: in the MPP range, below the 200 V start.
        {"too few for the start", Input("-10", "40", "6", "1"), {CheckId::VmpStart, 185.7432, 200, Verdict::Warning}},
        // 2 × 30.9572 = 61.9144 V below 90 V.
        {"too few for the MPP range", Input("-10", "40", "2", "1"), {CheckId::VmpMin, 61.9144, 90, Verdict::Warning}},
        // 14 × 42.9432 = 601.2048 V above 580 V; 14 × 51.2632 = 717.6848 V above 600 V.
        {"too many for the MPP range", Input("-10", "40", "14", "1"), {CheckId::VmpMax, 601.2048, 580, Verdict::Warning}},
        {"too many for the inverter", Input("-10", "40", "14", "1"), {CheckId::VocMax, 717.6848, 600, Verdict::Wrong}},
        // 5 × 1 × 1 × 330 = 1650 W over 3600 W = 0.4583.
        {"an inverter too large", Input("-10", "40", "5", "1", "1"), {CheckId::DcAcRatio, 1650.0 / 3600, 1.5, Verdict::Warning}},
        // 3 trackers used, 2 inputs.
        {"more trackers than it has", Input("-10", "40", "5", "1", "3"), {CheckId::Trackers, 3, 2, Verdict::Wrong}},
        // (3 - 1) × 1.25 × 9.36 = 23.4 A above a 15 A fuse.
        {"fuses needed", Input("-10", "40", "5", "3", "1", fuse15), {CheckId::Fuses, 23.4, 15, Verdict::Warning}},
    };
    for (const Case& c : cases) {
        const InstallationReport report = CheckInstallation(DefaultInverter(), DefaultModule(), c.input);
        ExpectChecks(report, {c.expected}, c.what);
    }
    // The fuses' range: 1.5 × 9.36 = 14.04 A up to the 15 A rating (2.4 ×
    // 9.36 = 22.46 A would be above it).
    const InstallationReport fuses =
        CheckInstallation(DefaultInverter(), DefaultModule(), Input("-10", "40", "5", "3", "1", fuse15));
    const std::string& sentence = Get(fuses, CheckId::Fuses).sentence;
    EXPECT_NE(sentence.find("de 14,04 A a 15 A"), std::string::npos) << sentence;
}

TEST(InstallationCheck, MissingDataIsNamedAndNeverPasses) {
    struct Case {
        const char* what;
        void (*inverter)(InverterRecord&);
        void (*module)(ModuleRecord&);
        InstallationInput input;
        std::map<CheckId, const char*> noData;  // each check and the datum it names
    };
    const auto none = [](auto&) {};
    const Case cases[] = {
        {"no voltage coefficient", none, [](ModuleRecord& m) { m.voltageTempCoeffPct = 0; },
         Input("-10", "40", "10", "1"),
         {{CheckId::VocMax, "coeficiente de temperatura de la tensión"},
          {CheckId::VocModule, "coeficiente de temperatura de la tensión"},
          {CheckId::VmpMin, "coeficiente de temperatura de la tensión"},
          {CheckId::VmpStart, "coeficiente de temperatura de la tensión"},
          {CheckId::VmpMax, "coeficiente de temperatura de la tensión"}}},
        {"no start voltage", [](InverterRecord& i) { i.startVoltageV = 0; }, none, Input("-10", "40", "10", "1"),
         {{CheckId::VmpStart, "tensión de arranque"}}},
        {"no maximum system voltage", none, [](ModuleRecord& m) { m.maxSystemVoltageV = 0; },
         Input("-10", "40", "10", "1"), {{CheckId::VocModule, "tensión máxima del sistema"}}},
        {"no maximum DC power", [](InverterRecord& i) { i.maxDcPowerW = 0; }, none, Input("-10", "40", "10", "1"),
         {{CheckId::DcPower, "potencia DC máxima"}}},
        {"no series length", none, none, Input("-10", "40", "", "1"),
         {{CheckId::VocMax, "Módulos en serie"}, {CheckId::VmpMin, "Módulos en serie"},
          {CheckId::DcAcRatio, "Módulos en serie"}, {CheckId::DcPower, "Módulos en serie"}}},
        {"no strings", none, none, Input("-10", "40", "10", ""),
         {{CheckId::IscTracker, "Ramales por seguidor"}, {CheckId::ImpTracker, "Ramales por seguidor"},
          {CheckId::Fuses, "Ramales por seguidor"}}},
        {"no temperatures", none, none, Input("", "", "10", "1"),
         {{CheckId::VocMax, "Temperatura ambiente mínima"}, {CheckId::VmpMax, "Temperatura ambiente mínima"},
          {CheckId::VmpMin, "Temperatura ambiente máxima"}}},
        // No tracker count and none to assume: no share of the current either.
        {"no inputs", [](InverterRecord& i) { i.inputCount = 0; }, none, Input("-10", "40", "10", "1", "1"),
         {{CheckId::Trackers, "seguidores MPP del inversor"},
          {CheckId::ImpTracker, "corriente máxima por seguidor"}}},
    };
    for (const Case& c : cases) {
        InverterRecord inverter = DefaultInverter();
        ModuleRecord module = DefaultModule();
        c.inverter(inverter);
        c.module(module);
        const InstallationReport report = CheckInstallation(inverter, module, c.input);
        for (const InstallationCheck& check : report.checks) {
            const auto named = c.noData.find(check.id);
            SCOPED_TRACE(std::string(c.what) + ", " + std::string(CheckKey(check.id)) + ": " + check.sentence);
            if (named == c.noData.end()) continue;
            EXPECT_EQ(check.verdict, Verdict::NoData);
            EXPECT_FALSE(check.value);
            EXPECT_NE(check.sentence.find(named->second), std::string::npos);
        }
    }
}

TEST(InstallationCheck, AFaultyFieldLeavesItsChecksWithoutVerdict) {
    // Ns of zero: every check that uses Ns shows no verdict and names it;
    // the current checks, which do not use it, go on.
    const InstallationReport report =
        CheckInstallation(DefaultInverter(), DefaultModule(), Input("-10", "40", "0", "1"));
    ASSERT_EQ(report.faults.size(), 1u);
    for (const CheckId id : {CheckId::VocMax, CheckId::VocModule, CheckId::VmpMin, CheckId::VmpStart, CheckId::VmpMax,
                             CheckId::DcAcRatio, CheckId::DcPower}) {
        const InstallationCheck& check = Get(report, id);
        EXPECT_FALSE(check.verdict) << CheckKey(id);
        EXPECT_EQ(check.sentence, "Sin veredicto: corrija Módulos en serie (Ns).") << CheckKey(id);
    }
    EXPECT_EQ(Get(report, CheckId::ImpTracker).verdict, Verdict::Warning);
    EXPECT_FALSE(AnyWrong(report));
    // A check without verdict has an empty verdict cell for scripts.
    EXPECT_NE(InstallationTsv(report).find("voc_max\t\t\t\n"), std::string::npos);

    // A record low out of range, and a NOCT typed wrongly.
    const InstallationReport cold = CheckInstallation(DefaultInverter(), DefaultModule(), Input("-60", "40", "10", "1"));
    EXPECT_FALSE(Get(cold, CheckId::VocMax).verdict);
    EXPECT_EQ(Get(cold, CheckId::VmpMin).verdict, Verdict::Correct);
    const InstallationReport noct = CheckInstallation(
        DefaultInverter(), DefaultModule(),
        Input("-10", "40", "10", "1", "", [](InstallationTexts& t) { t.noct = "abc"; }));
    EXPECT_FALSE(Get(noct, CheckId::VmpMin).verdict);
    EXPECT_EQ(Get(noct, CheckId::VmpMin).sentence, "Sin veredicto: corrija NOCT.");
    EXPECT_FALSE(noct.sizingRun);
}

TEST(InstallationCheck, TheCopiedTextSaysEveryCheckInWords) {
    const InstallationReport report =
        CheckInstallation(DefaultInverter(), DefaultModule(), Input("-10", "40", "10", "1"));
    const std::string text = InstallationText(report, "PowerOne/Quirvel TRV-3300-OUTD-ES", "Quirvel KTV-330-6MA", ',');
    EXPECT_EQ(text.substr(0, text.find('\n', text.find("KI:")) + 1),
              "Comprobación de la instalación\n"
              "Inversor: PowerOne/Quirvel TRV-3300-OUTD-ES\n"
              "Módulo: Quirvel KTV-330-6MA\n"
              "Temperatura ambiente: mínima -10 °C, máxima 40 °C\n"
              "Disposición: 10 módulos en serie, 1 ramales por seguidor, 2 seguidores\n"
              "Célula a la mínima: -10 °C; a la máxima: 71,25 °C (NOCT supuesta de 45 °C)\n"
              "KI: 1,25\n");
    EXPECT_NE(text.find("Tensión en vacío de la serie en frío, ante el inversor: 512,63 V; límite máx. 600 V; correcto. "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Corriente de funcionamiento por seguidor: 8,74 A; límite máx. 6 A (estimación); aviso. "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Corriente de cortocircuito por seguidor: -; sin dato. Sin dato: falta"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Relación CC/CA: 1,83; límite de 0,8 a 1,5; aviso."), std::string::npos) << text;
    EXPECT_NE(text.find("Cálculo del programa a las mismas temperaturas: serie mínima "), std::string::npos) << text;
    // One line a check, and no line without its end.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7 + kCheckCount + 1);
}

}  // namespace
}  // namespace tesvana
