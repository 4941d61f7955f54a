// Every figure stated for the built-in module table.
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
// Points at the built-in array itself without copying it. Some tests below find rows by position,
// such as 308, 685 or 954, so a row inserted or moved in the table shifts those numbers too.
const std::span<const ModuleRecord> kTable(ModuleCatalogue, kModuleCount);
using Get = double (*)(const ModuleRecord&);

// One line of expected statistics for a numeric field. The test compares the figures exactly, not
// within a tolerance, so they must be written with the same decimals as the table.
struct FieldFact {
    const char* name;
    // A plain function pointer, so the getters must be lambdas without captures. Integer fields
    // are cast to double there, which lets one test handle them alongside the real ones.
    Get get;
    double smallest, largest;
    int distinct;                    // 0: not stated
    double common; int commonCount;  // commonCount 0: not stated
    bool skipZero;                   // commonest non-zero value
};

// The position of a row matters: StatedCountsOfSingleValues refers to these rows by index, for
// example 2 for toleranceMinusPct and 12 for cellCount. Add new rows at the end, or renumber the
// indices there.
const FieldFact kFieldFacts[] = {
    {"nominalPowerW", [](const ModuleRecord& r) { return r.nominalPowerW; }, 6, 725, 147, 160, 51, false},
    {"tolerancePlusPct", [](const ModuleRecord& r) { return r.tolerancePlusPct; }, 0, 10, 0, 5, 320, false},
    {"toleranceMinusPct", [](const ModuleRecord& r) { return r.toleranceMinusPct; }, 0, 10, 17, 5, 321, false},
    {"mppVoltageV", [](const ModuleRecord& r) { return r.mppVoltageV; }, 7.1, 108, 324, 0, 0, false},
    {"mppCurrentA", [](const ModuleRecord& r) { return r.mppCurrentA; }, 0.35, 17.95, 407, 0, 0, false},
    {"openCircuitVoltageV", [](const ModuleRecord& r) { return r.openCircuitVoltageV; }, 8.5, 141, 337, 0, 0, false},
    {"shortCircuitCurrentA", [](const ModuleRecord& r) { return r.shortCircuitCurrentA; }, 0.41, 49, 393, 0, 0, false},
    {"voltageTempCoeffPct", [](const ModuleRecord& r) { return r.voltageTempCoeffPct; }, -0.47, 0.32, 28, -0.35, 161, false},
    {"currentTempCoeffPct", [](const ModuleRecord& r) { return r.currentTempCoeffPct; }, 0, 0.81, 35, 0, 0, false},
    {"powerTempCoeffPct", [](const ModuleRecord& r) { return r.powerTempCoeffPct; }, -26.25, 0, 60, -0.45, 65, true},
    {"maxSystemVoltageV", [](const ModuleRecord& r) { return double(r.maxSystemVoltageV); }, 49, 1500, 21, 1000, 457, false},
    {"efficiencyPct", [](const ModuleRecord& r) { return r.efficiencyPct; }, 0, 23.34, 0, 0, 0, false},
    {"cellCount", [](const ModuleRecord& r) { return double(r.cellCount); }, 0, 216, 41, 72, 396, false},
    {"lengthMm", [](const ModuleRecord& r) { return r.lengthMm; }, 280, 5800, 159, 0, 0, false},
    {"widthMm", [](const ModuleRecord& r) { return r.widthMm; }, 254, 1960, 144, 0, 0, false},
    {"thicknessMm", [](const ModuleRecord& r) { return r.thicknessMm; }, 4, 150, 39, 0, 0, false},
    {"weightKg", [](const ModuleRecord& r) { return r.weightKg; }, 0.9, 50, 104, 0, 0, false},
    {"usable", [](const ModuleRecord& r) { return double(r.usable); }, 0, 1, 2, 1, 949, false},
};

// Gathers the smallest value, the largest value and a count per distinct value for a field, then
// compares them with its row of kFieldFacts. Exact comparison of doubles works because equal
// decimal literals give equal doubles.
TEST(ModuleCatalogueFacts, FieldRangesDistinctValuesAndCommonestValues) {
    for (const FieldFact& fact : kFieldFacts) {
        // The expectations are shared by all the fields, so the trace is what tells which field a
        // failure belongs to.
        SCOPED_TRACE(fact.name);
        const auto stats = Stats<ModuleRecord>(kTable, fact.get);
        EXPECT_EQ(stats.smallest, fact.smallest);
        EXPECT_EQ(stats.largest, fact.largest);
        if (fact.distinct) { EXPECT_EQ(int(stats.counts.size()), fact.distinct); }
        // The value and its count are compared as one pair. skipZero matters for
        // powerTempCoeffPct: zero stands there 148 times, more often than -0.45 with its 65, and
        // would win if it were not passed over.
        if (fact.commonCount) { EXPECT_EQ(MostCommon(stats, fact.skipZero), std::make_pair(fact.common, fact.commonCount)); }
    }
}

// Counts by exact equality, adding each comparison as 0 or 1. The value must therefore be written
// as the table has it; 3.3 does not count entries of 3.33.
int CountOf(Get get, double value) {
    int n = 0;
    for (const ModuleRecord& r : kTable) n += get(r) == value;
    return n;
}

TEST(ModuleCatalogueFacts, StatedCountsOfSingleValues) {
    // Triples of an index into kFieldFacts, a value and the number of modules that have it. For
    // example, {9, 0, 148} says that 148 modules have a powerTempCoeffPct of zero.
    const struct { int field; double value; int count; } counts[] = {
        {1, 3, 253}, {1, 0, 143}, {2, 0, 151}, {2, 3, 249}, {7, 0, 89}, {8, 0, 100}, {9, 0, 148}, {11, 0, 7}, {12, 36, 142}, {12, 60, 102}, {12, 0, 12},
    };
    for (const auto& c : counts) { EXPECT_EQ(CountOf(kFieldFacts[c.field].get, c.value), c.count) << kFieldFacts[c.field].name << " " << c.value; }
    // Takes the value counts out of the temporary statistics, so they outlive this statement and
    // can be walked below.
    const auto minus = Stats<ModuleRecord>(kTable, kFieldFacts[2].get).counts;
    std::set<double> minusValues;
    for (const auto& [v, n] : minus) minusValues.insert(v);
    // Comparing whole sets catches a value that disappears as well as a new one. The list has 17
    // values and must stay in step with the distinct count of 17 in kFieldFacts.
    EXPECT_EQ(minusValues, (std::set<double>{0, 0.01, 1.25, 1.7, 1.8, 2, 2.5, 3, 3.3, 3.33, 3.57, 4, 5, 6, 7, 8, 10}));
    std::set<double> msv;
    for (const ModuleRecord& r : kTable) msv.insert(r.maxSystemVoltageV);
    // These 21 voltages likewise repeat the distinct count of the maxSystemVoltageV row in
    // kFieldFacts; a table change that adds a voltage needs both places updated.
    EXPECT_EQ(msv, (std::set<double>{49, 500, 530, 540, 600, 700, 715, 730, 735, 750, 760, 770, 780, 800, 840, 860, 870, 930, 1000, 1100, 1500}));
}

using Vocabulary = std::map<std::string, int>;
// Counts how often each text occurs. The bytes are taken as they stand, with no folding of case,
// accents or spaces, so two spellings of one word give two entries.
Vocabulary Count(std::string_view (*get)(const ModuleRecord&)) {
    Vocabulary v;
    for (const ModuleRecord& r : kTable) ++v[std::string(get(r))];
    return v;
}
// Builds the expected vocabulary. The literals here are converted by Cp1252 because the table
// holds its accented letters as single Windows-1252 bytes. A text listed twice would keep its last
// count, not the sum.
Vocabulary Cp(std::initializer_list<std::pair<const char*, int>> list) {
    Vocabulary v;
    for (const auto& [text, n] : list) v[Cp1252(text)] = n;
    return v;
}

// Each comparison takes in the whole vocabulary, so a new spelling, a lost one or a shifted count
// fails. The counts of each complete list add up to the 955 modules of the table, a quick check
// after editing one: for cellShape, 543 + 325 + 26 + 21 + 17 + 11 + 6 + 4 + 2 = 955.
TEST(ModuleCatalogueFacts, TextVocabulariesWithTheirCounts) {
    EXPECT_EQ(Count([](const ModuleRecord& r) { return FieldText(r.technology); }),
              Cp({{"monocristalino", 428}, {"policristalino", 425}, {"microcristalino", 22}, {"-", 17}, {"EFG policristalino", 10},
                  {"thin film", 8}, {"tándem", 7}, {"HIT", 7}, {"flexible", 6}, {"mono-perc", 6}, {"a-Si (triple)", 5}, {"EFG", 5},
                  {"monocristalino bifacial", 4}, {"ribbon", 2}, {"MAIN policristalino", 2}, {"silicon on glass", 1}}));
    EXPECT_EQ(Count([](const ModuleRecord& r) { return FieldText(r.cellShape); }),
              Cp({{"cuadrada", 543}, {"pseudocuadrada", 325}, {"rectangular", 26}, {"-", 21}, {"cilíndricas", 17}, {"media", 11},
                  {"rectangulares", 6}, {"pseudorectangular", 4}, {"ps. cuadrada", 2}}));
    // Texts that differ by a few letters are separate values here, so changing a spelling in the
    // table moves its count to another entry of this list.
    EXPECT_EQ(Count([](const ModuleRecord& r) { return FieldText(r.frame); }),
              Cp({{"Aluminio", 905}, {"-", 40}, {"Sin marco", 3}, {"otro", 2}, {"Policarbonato", 2}, {"Aluminum", 1}, {"Alumiium", 1}, {"Plástico", 1}}));
    EXPECT_EQ(Count([](const ModuleRecord& r) { return FieldText(r.connector); }),
              Cp({{"MC", 454}, {"-", 183}, {"MC4", 101}, {"Tyco", 80}, {"Compat. MC4", 34}, {"Dose", 33}, {"Kabel H + S", 20}, {"MC alt", 19},
                  {"MC doble", 10}, {"MC KST4", 6}, {"Kabel MC alt", 5}, {"Steckanschluss", 4}, {"Kabel Tyco", 2}, {"Dose MC alt", 2},
                  {"Dose H + S", 1}, {"H + S", 1}}));
    EXPECT_EQ(Count([](const ModuleRecord& r) { return FieldText(r.country); }),
              Cp({{"China", 352}, {"Alemania", 196}, {"Japón", 88}, {"-", 78}, {"España", 37}, {"EEUU", 36}, {"UE", 33}, {"Suecia", 20},
                  {"USA", 20}, {"Austria", 17}, {"Hungría", 16}, {"Francia", 14}, {"Canadá", 8}, {"Italia", 7}, {"EU", 6}, {"Belgica", 6},
                  {"India", 5}, {"Taiwan", 4}, {"Finlandia", 4}, {"Indien", 3}, {"Suiza", 3}, {"Frankreich", 1}, {"EU (UK)", 1}}));
    // This vocabulary is too long to list whole. Its size is fixed, the frequent texts are checked
    // by name, and the rest are held below a limit.
    const Vocabulary cellMakers = Count([](const ModuleRecord& r) { return FieldText(r.cellMaker); });
    EXPECT_EQ(cellMakers.size(), 46u);
    const std::pair<const char*, int> named[] = {{"-", 529}, {"Suntech", 54}, {"Sunways", 35}, {"ErSol", 29}, {"Varios", 25}, {"Sharp", 25},
                                                 {"Mitsubishi Electric", 22}, {"Q-cells", 21}, {"_", 7}};
    for (const auto& [text, n] : named) {
        // The map is const, so operator[] is not available and at() would throw for a missing
        // text. Asking count() first turns a missing text into a count of 0, which fails as an
        // ordinary mismatch.
        EXPECT_EQ(cellMakers.count(text) ? cellMakers.at(text) : 0, n) << text;
    }
    // Makes the list of frequent texts complete: whatever is not excluded here must occur fewer
    // than 20 times. The underscore is named above with 7 but not excluded, so it passes through
    // this check as well.
    for (const auto& [text, n] : cellMakers)
        if (text != "-" && text != "Suntech" && text != "Sunways" && text != "ErSol" && text != "Varios" && text != "Sharp" &&
            text != "Mitsubishi Electric" && text != "Q-cells") {
            EXPECT_LT(n, 20) << text;
        }
    // Two spaces and one space make different texts, and both spellings must be present.
    EXPECT_TRUE(cellMakers.count("United  Solar") && cellMakers.count("United Solar"));
}

// Walks the table once to collect runs of neighbouring rows with the same maker, then checks the
// number, size and order of those runs, and finally the order of models inside a maker.
TEST(ModuleCatalogueFacts, MakerGroupsAndTheirOrder) {
    std::vector<std::pair<std::string, int>> groups;  // "BP solar" counts with "BP Solar"
    std::set<std::string> texts;
    for (const ModuleRecord& r : kTable) {
        std::string maker(FieldText(r.maker));
        // Keeps the text before the next line unites two spellings. That is why 110 texts are
        // expected further down but 109 groups.
        texts.insert(maker);
        if (maker == "BP solar") maker = "BP Solar";
        // A row opens a new group when its maker differs from that of the row before. Checking
        // empty() first matters, since back() on an empty vector is undefined. A maker standing in
        // two places of the table gets two groups here.
        if (groups.empty() || groups.back().first != maker) groups.emplace_back(maker, 0);
        ++groups.back().second;
    }
    EXPECT_EQ(texts.size(), 110u);
    EXPECT_EQ(groups.size(), 109u);
    std::map<std::string, int> sizes;
    // The insertion fails when the maker already has a size, which means that its rows are not all
    // together. This must hold before the sizes below can be read as totals per maker.
    for (const auto& [maker, n] : groups) { EXPECT_TRUE(sizes.emplace(maker, n).second) << maker << " stands apart"; }
    const std::pair<const char*, int> largest[] = {{"Canadian Solar", 70}, {"Suntech", 58}, {"SST", 46}, {"Total Energy", 36},
                                                   {"A-SUN", 34}, {"Aleo", 25}, {"Mitsubishi Electric", 22}, {"Sunergy", 20}};
    // For a maker that is not in the table, operator[] adds an entry of size 0, which then fails
    // the comparison.
    for (const auto& [maker, n] : largest) { EXPECT_EQ(sizes[maker], n) << maker; }
    for (const auto& group : sizes) {
        const std::string& maker = group.first;  // Clang before 16 lets no lambda capture a structured binding
        // The reverse of the check above: a group of 20 or more that is not in the list fails, so
        // the list has to be complete as well as right.
        if (group.second >= 20) { EXPECT_TRUE(std::any_of(std::begin(largest), std::end(largest), [&](auto& l) { return maker == l.first; })) << maker; }
    }
    // Agrees with the seven zero efficiencies counted in StatedCountsOfSingleValues;
    // UnusualEntriesAndSampleTexts ties those zeros to this same maker.
    EXPECT_EQ(sizes["Gamesa"], 7);
    // Alphabetical, ignoring case and accents, but for exactly these: a group
    // missing from its place fails, and so does any other group out of order.
    std::vector<std::string> order;
    // The block of this one maker does not follow the alphabet. It is left out here and pinned by
    // row number below instead.
    for (const auto& group : groups)
        if (group.first != "Quirvel") order.push_back(group.first);
    std::vector<std::string> expected = order;
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) { return Fold(a) < Fold(b); });
    // In each pair the first name stands directly before the second in the table, although sorting
    // puts it after. In the second pair, for instance, the hyphen sorts before the letter a, so
    // the sorted list has the two the other way round.
    const std::pair<const char*, const char*> precedes[] = {{"Guofei energy", "GSS"}, {"Solara", "Solar-Fabrik"}};
    for (const auto& [early, late] : precedes) {
        const auto from = std::find(expected.begin(), expected.end(), early);
        // Must stop the test here, because erasing end() in the next step would be undefined.
        ASSERT_NE(from, expected.end()) << early;
        expected.erase(from);
        // The position of the later name is looked up after the erase, since erasing invalidates
        // iterators from that point on and shifts the names behind it.
        expected.insert(std::find(expected.begin(), expected.end(), late), early);
    }
    EXPECT_EQ(order, expected);
    // Fourteen rows, 685 to 698 inclusive. The two checks after the loop look at the rows on
    // either side, so the block can be neither longer nor moved.
    for (std::size_t i = 685; i <= 698; ++i) { EXPECT_EQ(FieldText(kTable[i].maker), "Quirvel"); }
    EXPECT_NE(FieldText(kTable[684].maker), "Quirvel");
    EXPECT_NE(FieldText(kTable[699].maker), "Quirvel");
    // Within a maker: alphabetical by model, ignoring case, for 87 of the 98 makers with several entries.
    int several = 0, alphabetical = 0;
    // The first row of the maker being walked; i runs ahead until the maker changes.
    std::size_t start = 0;
    // Goes one past the last row on purpose, so that the last maker is closed and counted like the
    // others.
    for (std::size_t i = 1; i <= kTable.size(); ++i) {
        auto maker = [&](std::size_t k) { return Fold(FieldText(kTable[k].maker)); };
        // The bounds test comes first, so kTable is not read at its own size. At that index the
        // condition is false and the last run is handled.
        if (i < kTable.size() && maker(i) == maker(start)) continue;
        // i - start is the number of rows of this maker. One with a single row has no order to
        // check and does not count towards the 98.
        if (i - start > 1) {
            ++several;
            bool sorted = true;
            for (std::size_t k = start + 1; k < i; ++k) {
                std::string x(FieldText(kTable[k - 1].model)), y(FieldText(kTable[k].model));
                // The cast to unsigned char is needed because accented letters are bytes above
                // 0x7F, negative where char is signed, and std::tolower is undefined for such
                // values.
                for (auto* s : {&x, &y}) for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // Comparing neighbours is enough to prove the whole run sorted, and equal models
                // are allowed. Once false, the flag stays false.
                sorted = sorted && x <= y;
            }
            alphabetical += sorted;
        }
        start = i;
    }
    EXPECT_EQ(several, 98);
    // The other 11 of the 98 makers have models out of order. The count is exact, so a new row in
    // the wrong place of a sorted maker changes it.
    EXPECT_EQ(alphabetical, 87);
    // Fixes the first and last rows, and with them the form of the list text: maker, a space,
    // model.
    EXPECT_EQ(ListText(kTable.front()), "3S Fassadenmodul");
    EXPECT_EQ(ListText(kTable.back()), "Yingli Solar YL180Wp");
}

// One complete expected record with its row number. The entries are filled by position, so the
// order of these members must match the order of the values in the test below.
struct Telling {
    std::size_t index;
    const char *maker, *model;
    double power, tolPlus, tolMinus, vmp, imp, voc, isc, kv, ki, kp;
    int maxSystem;
    const char *country, *cellMaker;
    double efficiency;
    const char* technology;
    int cells;
    const char* shape;
    double length, width, thickness;
    const char *frame, *connector;
    double weight;
    int usable;
};

TEST(ModuleCatalogueFacts, TellingEntriesFieldByField) {
    // The rows cover the first and the last of the table, one unusable module, several
    // technologies, and modules with all or some of their coefficients at zero.
    const Telling entries[] = {
        {689, "Quirvel", "KTV-330-6MA", 330, 1.5, 0, 37.78, 8.74, 46.1, 9.36, -0.32, 0.048, -0.4, 1000, "UE", "-", 17, "monocristalino", 72,
         "pseudocuadrada", 1956, 992, 40, "Aluminio", "MC4", 24, 1},
        {0, "3S", "Fassadenmodul", 141, 5, 5, 31.9, 4.4, 38.1, 4.8, -0.33, 0.05, 0, 800, "EU", "-", 12.4, "policristalino", 63, "cuadrada", 1200,
         950, 9, "Sin marco", "MC", 26, 1},
        {308, "Isofotón", "I-106/12", 106, 5, 5, 17.4, 6.1, 21.6, 6.54, -0.37, 0.06, -0.36, 760, "Alemania", "Isofoton", 12.3, "monocristalino",
         72, "cuadrada", 1314, 658, 39.5, "Aluminio", "MC", 11.5, 0},
        {217, "EPV solar", "EPV-50", 50, 5, 5, 45, 1.12, 60, 1.41, -0.28, 0.09, -0.2, 1000, "EEUU", "-", 5.32, "thin film", 90, "rectangular",
         1321, 711, 24, "-", "MC", 14.5, 1},
        {322, "Kaneka", "G-EA060", 60, 5, 5, 67, 0.9, 91.8, 1.19, 0, 0, 0, 530, "Japón", "Kaneka", 6.31, "thin film", 100, "rectangular", 990,
         960, 40, "Aluminio", "MC", 13.7, 1},
        {598, "Shinefar", "SF-M21/132725", 725, 5, 0, 40.4, 17.95, 48.3, 19.09, -0.23, 0.05, -0.3, 1500, "China", "-", 23.34,
         "monocristalino bifacial", 132, "cuadrada", 2384, 1303, 33, "Aluminio", "MC4", 39, 1},
        {954, "Yingli Solar", "YL180Wp", 180, 3, 3, 23, 7.82, 29, 8.2, -0.29, 0.06, -0.45, 1000, "China", "-", 13.6, "policristalino", 48,
         "cuadrada", 1335, 990, 50, "Aluminio", "MC", 15.4, 1},
    };
    for (const Telling& t : entries) {
        SCOPED_TRACE(t.index);
        // The index is not checked by span. The highest one used, 954, is the last row of the 955.
        const ModuleRecord& r = kTable[t.index];
        // Of the texts, only maker and country are converted with Cp1252. The others are compared
        // as written, so an entry added here with an accent in another text needs the conversion
        // there too.
        EXPECT_EQ(FieldText(r.maker), Cp1252(t.maker)); EXPECT_EQ(FieldText(r.model), t.model);
        EXPECT_EQ(r.nominalPowerW, t.power); EXPECT_EQ(r.tolerancePlusPct, t.tolPlus); EXPECT_EQ(r.toleranceMinusPct, t.tolMinus);
        EXPECT_EQ(r.mppVoltageV, t.vmp); EXPECT_EQ(r.mppCurrentA, t.imp); EXPECT_EQ(r.openCircuitVoltageV, t.voc);
        EXPECT_EQ(r.shortCircuitCurrentA, t.isc); EXPECT_EQ(r.voltageTempCoeffPct, t.kv); EXPECT_EQ(r.currentTempCoeffPct, t.ki);
        EXPECT_EQ(r.powerTempCoeffPct, t.kp); EXPECT_EQ(r.maxSystemVoltageV, t.maxSystem); EXPECT_EQ(FieldText(r.country), Cp1252(t.country));
        EXPECT_EQ(FieldText(r.cellMaker), t.cellMaker); EXPECT_EQ(r.efficiencyPct, t.efficiency); EXPECT_EQ(FieldText(r.technology), t.technology);
        EXPECT_EQ(r.cellCount, t.cells); EXPECT_EQ(FieldText(r.cellShape), t.shape); EXPECT_EQ(r.lengthMm, t.length);
        EXPECT_EQ(r.widthMm, t.width); EXPECT_EQ(r.thicknessMm, t.thickness); EXPECT_EQ(FieldText(r.frame), t.frame);
        EXPECT_EQ(FieldText(r.connector), t.connector); EXPECT_EQ(r.weightKg, t.weight); EXPECT_EQ(r.usable, t.usable);
    }
    // Six neighbouring rows, 308 to 313. With usable counted 949 times as 1 in kFieldFacts, and
    // 949 + 6 = 955, these are all the unusable modules there are.
    const char* unusable[] = {"Isofotón I-106/12", "Isofotón I-106/24", "Isofotón I-150/12", "Isofotón I-150/24", "Isofotón I-159", "Isofotón I-165"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(ListText(kTable[308 + i]), Cp1252(unusable[i]));
        EXPECT_EQ(kTable[308 + i].usable, 0);
    }
}

// Names the modules behind the extremes of the table, then checks that certain peculiarities
// belong to them alone.
TEST(ModuleCatalogueFacts, UnusualEntriesAndSampleTexts) {
    // This and the next four values are the extremes stated in kFieldFacts for their fields, for
    // example 0.32 as the largest voltageTempCoeffPct. Here each is tied to its module.
    EXPECT_EQ(testing::Module("Conergy C 175M").voltageTempCoeffPct, 0.32);
    EXPECT_EQ(testing::Module("Kaneka P-LE055").maxSystemVoltageV, 49);
    EXPECT_EQ(testing::Module("Solarwatt P160-72GET AK").powerTempCoeffPct, -26.25);
    EXPECT_EQ(testing::Module("GVP 155W, 24V").shortCircuitCurrentA, 49);
    EXPECT_EQ(testing::Module("Solar Wind Europe MSW-6(12)sa").nominalPowerW, 6);
    // A multiset, so that a further module with an equal coefficient would show up rather than
    // merge with the one already there.
    std::multiset<double> solarwatt;
    for (const ModuleRecord& r : kTable) {
        const std::string maker(FieldText(r.maker));
        // Compares two truths, so it works both ways: this maker has no efficiency other than
        // zero, and no other maker has a zero. The line on voltageTempCoeffPct below does the same
        // for a single module.
        EXPECT_EQ(r.efficiencyPct == 0, maker == "Gamesa") << ListText(r);
        if (maker == "Solarwatt" && r.powerTempCoeffPct < -1) solarwatt.insert(r.powerTempCoeffPct);
        EXPECT_EQ(r.voltageTempCoeffPct > 0, ListText(r) == "Conergy C 175M");
    }
    EXPECT_EQ(solarwatt, (std::multiset<double>{-26.25, -1.68, -1.14}));
    const ModuleRecord& conergy = testing::Module("Conergy C 175M");
    EXPECT_EQ(conergy.openCircuitVoltageV, 44.4); EXPECT_EQ(conergy.mppVoltageV, 35.4); EXPECT_EQ(conergy.maxSystemVoltageV, 540);
    const ModuleRecord& alfasolar = testing::Module("Alfasolar 170 P");
    EXPECT_EQ(alfasolar.mppVoltageV, 17.2); EXPECT_EQ(alfasolar.openCircuitVoltageV, 22.4); EXPECT_EQ(alfasolar.voltageTempCoeffPct, -0.25);
    // The results of these four lookups are not used. They ask for entries by texts with unusual
    // characters, such as a bar, an underscore or an accented letter.
    testing::Module("Aleo S_03 | 150");
    testing::Module("Aleo 180 M");
    testing::Module("Alfasolar 180 M");
    testing::Module("München Solar MSM-255");
    // 39 is also the longest list text expected in the next test: 11 characters of maker, a space
    // and 27 of model.
    EXPECT_EQ(ListText(testing::Module("PVT Austria PVT-210MAE-B monocristalino")).size(), 39u);
    bool schuco = false;
    for (const ModuleRecord& r : kTable) schuco = schuco || FieldText(r.maker) == Cp1252("Schüco");
    EXPECT_TRUE(schuco);
}

// Checks relations that hold for each module by itself and, in the same pass, collects the longest
// texts and the folded list texts.
TEST(ModuleCatalogueFacts, RelationsLongestTextsAndUniqueListTexts) {
    std::set<std::string> folded;
    std::size_t longest[9] = {};
    // In the order of fields below, with the list text last. Lengths are in bytes, which in
    // Windows-1252 are also characters. The list text reaches 39 and not 21 + 1 + 29 = 51, because
    // the longest maker and the longest model belong to different entries.
    const std::size_t expected[9] = {21, 29, 10, 19, 23, 17, 13, 14, 39};
    for (const ModuleRecord& r : kTable) {
        const std::string text = ListText(r);
        SCOPED_TRACE(text);
        EXPECT_LT(r.mppVoltageV, r.openCircuitVoltageV);
        EXPECT_LT(r.mppCurrentA, r.shortCircuitCurrentA);
        // The fields that must not be zero. Tolerances, temperature coefficients, efficiency and
        // cell count are left out, since zero does occur in them.
        for (double v : {r.nominalPowerW, r.mppVoltageV, r.mppCurrentA, r.openCircuitVoltageV, r.shortCircuitCurrentA, r.lengthMm, r.widthMm,
                         r.thicknessMm, r.weightKg})
            EXPECT_GT(v, 0);
        // Holds in this direction only: a module may lack just the power coefficient, as row 0
        // does with -0.33, 0.05 and 0.
        if (r.voltageTempCoeffPct == 0) {
            EXPECT_EQ(r.currentTempCoeffPct, 0);
            EXPECT_EQ(r.powerTempCoeffPct, 0);
        }
        if (r.powerTempCoeffPct == 0) { EXPECT_EQ(r.usable, 1); }
        // The insertion fails if two list texts differ in nothing but case or accents. Such a pair
        // could not be told apart by a lookup that ignores both.
        EXPECT_TRUE(folded.insert(Fold(text)).second);
        const std::string_view fields[8] = {FieldText(r.maker), FieldText(r.model), FieldText(r.country), FieldText(r.cellMaker),
                                            FieldText(r.technology), FieldText(r.cellShape), FieldText(r.frame), FieldText(r.connector)};
        for (int i = 0; i < 8; ++i) longest[i] = std::max(longest[i], fields[i].size());
        longest[8] = std::max(longest[8], text.size());
        // Joins the texts whose characters are restricted; the list text brings in maker and
        // model. Cell maker and connector are not part of this check.
        for (const char c : text + std::string(FieldText(r.country)) + std::string(FieldText(r.technology)) + std::string(FieldText(r.cellShape)) +
                                std::string(FieldText(r.frame))) {
            // Without the cast, an accented byte would be negative where char is signed and would
            // pass as smaller than 0x80.
            const auto b = static_cast<unsigned char>(c);
            // Besides ASCII, the accepted bytes are á, í, ñ, ó and ü in Windows-1252.
            EXPECT_TRUE(b < 0x80 || b == 0xE1 || b == 0xED || b == 0xF1 || b == 0xF3 || b == 0xFC) << int(b);
        }
    }
    for (int i = 0; i < 9; ++i) { EXPECT_EQ(longest[i], expected[i]) << i; }
}

TEST(ModuleCatalogueFacts, TemperatureCorrectedValuesOfUsableModulesStayPositive) {
    // Voc(T) = (T - 25) kV + Voc, Vmp(T) = (T - 25) kV + Vmp, Imp(T) = (T - 25) kI + Imp, linear in T: the ends decide.
    double minVoc = 1e9, minVmp = 1e9, minImp = 1e9;
    std::set<std::string> vocHolders, vmpHolders, impHolders;
    // Keeps the minimum together with everyone who reaches it. A value lower by more than 1e-12
    // starts the holders afresh, and one within 1e-12 joins them, so rounding noise does not hide
    // a tie.
    auto note = [](double value, double& best, std::set<std::string>& holders, const std::string& who) {
        if (value < best - 1e-12) { best = value; holders = {who}; }
        else if (value <= best + 1e-12) holders.insert(who);
    };
    for (const ModuleRecord& r : kTable) {
        if (!r.usable) continue;
        // Turns percent per degree into volts per degree. Row 0 gives -0.33 × 38.1 × 0.01 =
        // -0.12573, so at 100 degrees its Voc is 38.1 - 75 × 0.12573 = 28.67025. The product is
        // rounded to double before it is used.
        const long double kV = static_cast<double>(static_cast<long double>(r.voltageTempCoeffPct) * r.openCircuitVoltageV * 0.01L);
        // The same for the current, taken from the short-circuit current: row 0 gives 0.05 × 4.8 ×
        // 0.01 = 0.0024, and at -50 degrees an Imp of 4.4 - 75 × 0.0024 = 4.22.
        const long double kI = static_cast<double>(static_cast<long double>(r.currentTempCoeffPct) * r.shortCircuitCurrentA * 0.01L);
        for (const int t : {-50, 100}) {
            // The temperature is part of the name, so the holders also show at which end the
            // minimum lies.
            const std::string who = ListText(r) + " at " + std::to_string(t);
            note(static_cast<double>((t - 25) * kV + r.openCircuitVoltageV), minVoc, vocHolders, who);
            note(static_cast<double>((t - 25) * kV + r.mppVoltageV), minVmp, vmpHolders, who);
            note(static_cast<double>((t - 25) * kI + r.mppCurrentA), minImp, impHolders, who);
        }
    }
    // The minima are positive, which proves it for the rest. Both voltages move by the same (T -
    // 25) kV, so the first two minima, which belong to one module, differ by its Voc - Vmp, 1.4.
    EXPECT_NEAR(minVoc, 6.39625, 1e-9);
    EXPECT_NEAR(minVmp, 4.99625, 1e-9);
    EXPECT_NEAR(minImp, 0.15195, 1e-9);
    EXPECT_EQ(vocHolders, (std::set<std::string>{"Sesol Quick Solardachst. D6-E58/48 at 100"}));
    EXPECT_EQ(vmpHolders, (std::set<std::string>{"Sesol Quick Solardachst. D6-E58/48 at 100"}));
    // Two modules share this minimum. It lies at the cold end because no current coefficient is
    // negative, so the current falls with the temperature.
    EXPECT_EQ(impHolders, (std::set<std::string>{"Suntech STP008-12/Kb at -50", "Suntech STP008S-12/Kb at -50"}));
}

}  // namespace
}  // namespace tesvana
