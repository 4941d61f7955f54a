// Every figure stated for the built-in inverter table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue_test_util.h"

namespace tesvana {
namespace {

using testing::Cp1252;
using testing::Fold;
using testing::MostCommon;
using testing::Stats;
// A view of the built-in table without a copy; the positions used in the tests below are positions
// in that table.
const std::span<const InverterRecord> kTable(InverterCatalogue, kInverterCount);

// What is stated of one field over the whole table. A zero in distinct or commonCount switches
// that comparison off, so such a row checks only the smallest and largest values.
struct FieldFact {
    const char* name;
    double (*get)(const InverterRecord&);
    double smallest, largest;
    int distinct;           // 0: not stated
    double common; int commonCount;  // commonCount 0: not stated
};

// The order of the rows matters: ValueCountsOfSmallVocabularies takes rows 2, 9 and 10 by position
// for auxFigure, inputCount and threePhase. Insert a row before them and those numbers must change
// too.
const FieldFact kFieldFacts[] = {
    {"maxDcPowerW", [](const InverterRecord& r) { return r.maxDcPowerW; }, 900, 546000, 170, 3300, 12},
    {"nominalAcPowerW", [](const InverterRecord& r) { return r.nominalAcPowerW; }, 750, 500000, 106, 5000, 16},
    {"auxFigure", [](const InverterRecord& r) { return r.auxFigure; }, 0, 90, 16, 0, 124},
    {"euroEfficiencyPct", [](const InverterRecord& r) { return r.euroEfficiencyPct; }, 90, 98.8, 60, 0, 0},
    {"mpptMinV", [](const InverterRecord& r) { return r.mpptMinV; }, 50, 700, 53, 0, 0},
    {"mpptMaxV", [](const InverterRecord& r) { return r.mpptMaxV; }, 100, 1500, 28, 0, 0},
    {"startVoltageV", [](const InverterRecord& r) { return r.startVoltageV; }, 50, 700, 33, 0, 0},
    {"maxDcVoltageV", [](const InverterRecord& r) { return r.maxDcVoltageV; }, 100, 1500, 23, 600, 62},
    {"maxDcCurrentA", [](const InverterRecord& r) { return r.maxDcCurrentA; }, 5.1, 1500, 107, 0, 0},
    {"inputCount", [](const InverterRecord& r) { return r.inputCount; }, 1, 6, 5, 1, 133},
    {"threePhase", [](const InverterRecord& r) { return double(r.threePhase); }, 0, 1, 2, 1, 152},
    {"usable", [](const InverterRecord& r) { return double(r.usable); }, 0, 1, 2, 1, 278},
};

TEST(InverterCatalogueFacts, FieldRangesDistinctValuesAndCommonestValues) {
    for (const FieldFact& fact : kFieldFacts) {
        SCOPED_TRACE(fact.name);
        // The flags go through the same statistics as the reals, since their getters convert them
        // to double.
        const auto stats = Stats<InverterRecord>(kTable, fact.get);
        EXPECT_EQ(stats.smallest, fact.smallest);
        EXPECT_EQ(stats.largest, fact.largest);
        if (fact.distinct) { EXPECT_EQ(int(stats.counts.size()), fact.distinct); }
        // Zeros are not skipped here, so the 0 of auxFigure can be the commonest value, with 124
        // entries. Equal counts would give the smaller value.
        if (fact.commonCount) { EXPECT_EQ(MostCommon(stats), std::make_pair(fact.common, fact.commonCount)); }
    }
}

TEST(InverterCatalogueFacts, ValueCountsOfSmallVocabularies) {
    const auto aux = Stats<InverterRecord>(kTable, kFieldFacts[2].get).counts;
    // Only the counts of 0 and 1 are fixed. The others are read back from the table with at(), so
    // for them the test fixes just which values occur: a missing one throws and an extra one makes
    // the maps differ.
    EXPECT_EQ(aux, (std::map<double, int>{{0, 124}, {0.005, aux.at(0.005)}, {0.1, aux.at(0.1)}, {0.15, aux.at(0.15)}, {0.2, aux.at(0.2)},
                                          {0.25, aux.at(0.25)}, {0.3, aux.at(0.3)}, {0.4, aux.at(0.4)}, {0.5, aux.at(0.5)}, {1, 72},
                                          {5, aux.at(5)}, {9, aux.at(9)}, {15, aux.at(15)}, {30, aux.at(30)}, {60, aux.at(60)}, {90, aux.at(90)}}));
    // The counts add up to the whole table: 133 + 124 + 12 + 7 + 3 = 279, as do 127 + 152 in the
    // next line.
    EXPECT_EQ(Stats<InverterRecord>(kTable, kFieldFacts[9].get).counts, (std::map<double, int>{{1, 133}, {2, 124}, {3, 12}, {4, 7}, {6, 3}}));
    EXPECT_EQ(Stats<InverterRecord>(kTable, kFieldFacts[10].get).counts, (std::map<double, int>{{0, 127}, {1, 152}}));
    EXPECT_EQ(testing::Inverter("Invt iMars MG750TL").maxDcPowerW, 900);
    EXPECT_EQ(testing::Inverter("E. Santerno Sunway TG 550").maxDcPowerW, 546000);
}

TEST(InverterCatalogueFacts, MakerGroupsInOrderWithTheirSizes) {
    const std::vector<std::pair<const char*, int>> groups = {
        {"Delta", 4}, {"E. Santerno", 38}, {"Enertrón", 1}, {"Enfinity", 8}, {"Fronius", 15}, {"Huawei", 17}, {"Ingeteam", 23},
        {"Invt", 24}, {"KSTAR", 9}, {"Photowatt", 6}, {"PowerOne/Quirvel", 18}, {"REFU elek.", 4}, {"SMA", 38}, {"Sofar", 12},
        {"SolarMax", 37}, {"Sungrow", 1}, {"Sunprofi", 5}, {"Sunways", 9}, {"Zigor", 10}};
    std::vector<std::pair<std::string, int>> actual;
    // A new group starts whenever the maker differs from the one just before. A maker whose
    // entries were split in two places would therefore appear twice and break the group count.
    for (const InverterRecord& r : kTable) {
        const std::string maker(FieldText(r.maker));
        if (actual.empty() || actual.back().first != maker) actual.emplace_back(maker, 0);
        ++actual.back().second;
    }
    // Asserted, because the loop below indexes both lists by the same position.
    ASSERT_EQ(actual.size(), groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(actual[i].first, Cp1252(groups[i].first));
        EXPECT_EQ(actual[i].second, groups[i].second) << groups[i].first;
        // Strictly ascending after folding, so the makers are in alphabetical order regardless of
        // case and accents, and none comes back later.
        if (i > 0) { EXPECT_LT(Fold(actual[i - 1].first), Fold(actual[i].first)); }
    }
    EXPECT_EQ(ListText(kTable.front()), "Delta SI 2500");
    EXPECT_EQ(ListText(kTable.back()), "Zigor Sunzet 500 kVA");
    EXPECT_EQ(ListText(kTable[148]), kDefaultInverterText);
    const char* santerno[] = {"Sunway TG 6", "Sunway TG 8", "Sunway TG 10"};
    // The four Delta entries take positions 0 to 3, so this group starts at 4. Within it TG 10
    // follows TG 8, an order by size that sorting the texts would not give.
    for (int i = 0; i < 3; ++i) { EXPECT_EQ(FieldText(kTable[4 + i].model), santerno[i]); }
}

// One entry written out in full, with its position in the table. The figures are compared exactly,
// field by field.
struct Telling {
    std::size_t index;
    const char* maker; const char* model;
    double dc, ac, aux, eff, mmin, mmax, start, vmax, current, inputs;
    int threePhase, usable;
};

TEST(InverterCatalogueFacts, TellingEntriesFieldByField) {
    const Telling entries[] = {
        {148, "PowerOne/Quirvel", "TRV-3300-OUTD-ES", 4000, 3600, 0, 95, 90, 580, 200, 600, 12, 2, 0, 1},
        {0, "Delta", "SI 2500", 2750, 2500, 0.2, 94.6, 150, 450, 125, 540, 18.3, 1, 0, 1},
        {42, "Enertrón", "Solete 2500", 3100, 2500, 0, 92, 300, 525, 300, 650, 7, 1, 0, 0},
        {82, "Huawei", "SUN2000-100KTL-H1", 105000, 100000, 1, 98.8, 600, 1500, 650, 1500, 132, 6, 1, 1},
        {62, "Fronius", "Sunrise Mini-S", 1463, 1100, 0.15, 93.5, 50, 100, 50, 100, 6.6, 1, 0, 1},
        {278, "Zigor", "Sunzet 500 kVA", 525000, 500000, 0, 96.4, 700, 1500, 700, 1500, 1500, 1, 1, 1},
    };
    for (const Telling& t : entries) {
        SCOPED_TRACE(t.index);
        const InverterRecord& r = kTable[t.index];
        // The maker is converted because the source literal is UTF-8 and "Enertrón" is stored with
        // a single byte for ó. The models listed are plain ASCII and need no conversion.
        EXPECT_EQ(FieldText(r.maker), Cp1252(t.maker));
        EXPECT_EQ(FieldText(r.model), t.model);
        EXPECT_EQ(r.maxDcPowerW, t.dc); EXPECT_EQ(r.nominalAcPowerW, t.ac); EXPECT_EQ(r.auxFigure, t.aux);
        EXPECT_EQ(r.euroEfficiencyPct, t.eff); EXPECT_EQ(r.mpptMinV, t.mmin); EXPECT_EQ(r.mpptMaxV, t.mmax);
        EXPECT_EQ(r.startVoltageV, t.start); EXPECT_EQ(r.maxDcVoltageV, t.vmax); EXPECT_EQ(r.maxDcCurrentA, t.current);
        EXPECT_EQ(r.inputCount, t.inputs); EXPECT_EQ(r.threePhase, t.threePhase); EXPECT_EQ(r.usable, t.usable);
    }
    // Compares raw bytes: eight characters and the NUL after them. The explicit length keeps that
    // NUL in the expected string, where the usual constructor would stop before it.
    EXPECT_EQ(std::string(kTable[42].maker, 9), std::string("Enertr\xF3n\0", 9));
}

TEST(InverterCatalogueFacts, EntriesNamedByTheCalculationExamples) {
    // These entries are found by text, so they may move within the table without failing this
    // test.
    const InverterRecord& sma = testing::Inverter("SMA Sunny Boy 2500");
    EXPECT_EQ(sma.maxDcPowerW, 2700); EXPECT_EQ(sma.mpptMinV, 224); EXPECT_EQ(sma.mpptMaxV, 480); EXPECT_EQ(sma.startVoltageV, 300);
    EXPECT_EQ(sma.maxDcVoltageV, 600); EXPECT_EQ(sma.maxDcCurrentA, 12); EXPECT_EQ(sma.inputCount, 1);
    const InverterRecord& huawei = testing::Inverter("Huawei SUN2000-33KTL");
    EXPECT_EQ(huawei.maxDcPowerW, 34000); EXPECT_EQ(huawei.mpptMinV, 200); EXPECT_EQ(huawei.mpptMaxV, 1000);
    EXPECT_EQ(huawei.startVoltageV, 250); EXPECT_EQ(huawei.maxDcVoltageV, 1100); EXPECT_EQ(huawei.maxDcCurrentA, 88); EXPECT_EQ(huawei.inputCount, 4);
    const InverterRecord& photowatt = testing::Inverter("Photowatt PWI-5-60");
    EXPECT_EQ(photowatt.maxDcCurrentA, 7); EXPECT_EQ(photowatt.inputCount, 3);
    const InverterRecord& kstar = testing::Inverter("KSTAR KSG-3.6K-DM");
    EXPECT_EQ(kstar.mpptMinV, 144); EXPECT_EQ(kstar.startVoltageV, 150);
}

TEST(InverterCatalogueFacts, RelationsInEveryEntryAndUniqueListTexts) {
    std::set<std::string> folded;
    std::size_t longestMaker = 0, longestModel = 0;
    for (const InverterRecord& r : kTable) {
        const std::string text = ListText(r);
        SCOPED_TRACE(text);
        // auxFigure is left out, since 0 is its commonest value.
        for (double v : {r.maxDcPowerW, r.nominalAcPowerW, r.euroEfficiencyPct, r.mpptMinV, r.mpptMaxV, r.startVoltageV,
                         r.maxDcVoltageV, r.maxDcCurrentA, r.inputCount})
            EXPECT_GT(v, 0);
        EXPECT_LT(r.mpptMinV, r.mpptMaxV);
        EXPECT_LE(r.mpptMaxV, r.maxDcVoltageV);
        EXPECT_LE(r.startVoltageV, r.maxDcVoltageV);
        // The conversion to int drops any fraction, so only whole numbers compare equal.
        EXPECT_EQ(r.inputCount, double(int(r.inputCount)));
        // Holds in both directions: the AC power exceeds the DC power in this one entry and in no
        // other. Its figures, 4600 and 4500 W, are fixed at the end.
        EXPECT_EQ(r.nominalAcPowerW > r.maxDcPowerW, text == "KSTAR KSG-4.6K-DM");
        // The insertion fails for a text already in the set, so two entries may not differ by case
        // or accents alone.
        EXPECT_TRUE(folded.insert(Fold(text)).second);
        // The only byte beyond ASCII allowed in a list text is F3, the ó of Windows-1252.
        for (const char c : text) { EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80 || static_cast<unsigned char>(c) == 0xF3); }
        longestMaker = std::max(longestMaker, FieldText(r.maker).size());
        longestModel = std::max(longestModel, FieldText(r.model).size());
        // Zero after the terminating NUL.
        for (std::size_t i = FieldText(r.maker).size(); i < sizeof r.maker; ++i) { EXPECT_EQ(r.maker[i], 0); }
        // Starts at the text's length, so the terminator is checked along with the padding behind
        // it.
        for (std::size_t i = FieldText(r.model).size(); i < sizeof r.model; ++i) { EXPECT_EQ(r.model[i], 0); }
    }
    // The length of "PowerOne/Quirvel"; a longer maker in the table changes this figure.
    EXPECT_EQ(longestMaker, 16u);
    EXPECT_EQ(longestModel, 27u);
    const InverterRecord& kstar = testing::Inverter("KSTAR KSG-4.6K-DM");
    EXPECT_EQ(kstar.nominalAcPowerW, 4600);
    EXPECT_EQ(kstar.maxDcPowerW, 4500);
}

}  // namespace
}  // namespace tesvana
