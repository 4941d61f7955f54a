// The table files of the user's own entries: what the reader refuses, and
// where it says so; what it accepts of other editors (CR LF, a BOM); that
// what the writer writes reads back unchanged, the whole built-in tables
// included.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/fields.h"
#include "catalogue/table_file.h"
#include "text/windows1252.h"

namespace tesvana {
namespace {

// The exact first line of an inverter file: 14 names separated by tabs, with the line feed
// included. The broken headers below are cut out of it by character position, so renaming or
// moving its first or last columns means adjusting those cuts.
const std::string kInverterHeader =
    "maker\tmodel\tmaxDcPowerW\tnominalAcPowerW\tauxFigure\teuroEfficiencyPct\tmpptMinV\tmpptMaxV\t"
    "startVoltageV\tmaxDcVoltageV\tmaxDcCurrentA\tinputCount\tthreePhase\tusable\n";
// The same for modules, with 26 columns. Here too the writer's output for an empty table must
// equal this text.
const std::string kModuleHeader =
    "maker\tmodel\tnominalPowerW\ttolerancePlusPct\ttoleranceMinusPct\tmppVoltageV\tmppCurrentA\t"
    "openCircuitVoltageV\tshortCircuitCurrentA\tvoltageTempCoeffPct\tcurrentTempCoeffPct\tpowerTempCoeffPct\t"
    "maxSystemVoltageV\tcountry\tcellMaker\tefficiencyPct\ttechnology\tcellCount\tcellShape\tlengthMm\twidthMm\t"
    "thicknessMm\tframe\tconnector\tweightKg\tusable\n";

// One inverter row, its fields from the third on given whole or left as a good row's.
std::string InverterRow(const std::string& maker, const std::string& model,
                        const std::string& numbers = "3300\t3000\t0\t95.2\t150\t450\t125\t550\t22\t2\t0\t1") {
    // The default numbers are the 12 fields after maker and model, which makes 14. A test that
    // wants a bad field passes all 12 with that one changed.
    return maker + "\t" + model + "\t" + numbers + "\n";
}

// The fields from the third to maxSystemVoltageV, 11 of them. They are kept apart from the rest so
// that a test can replace them and reuse the remainder.
const std::string kModuleNumbers = "240\t3\t0\t30\t8\t37\t8.6\t-0.33\t0.05\t-0.45\t1000";
// The other 13 fields, with the tab before them and the line feed after them. The accented letter
// is UTF-8, as files are read; in the records it becomes one Windows-1252 byte.
const std::string kModuleRest = "\tEspaña\t-\t14.7\tpolicristalino\t60\tcuadrada\t1640\t992\t40\tAluminio\tMC4\t19.5\t1\n";

std::string ModuleRow(const std::string& maker, const std::string& model) {
    return maker + "\t" + model + "\t" + kModuleNumbers + kModuleRest;
}

// A file with a single fault and what the reader must say of it. Line numbers start at 1 with the
// header, and 0 stands for the file as a whole. The field stays empty when the fault is not in one
// column.
struct BrokenFile {
    const char* what;
    bool modules;  // which reader; the built-in tables are taken either way
    std::string bytes;
    std::size_t line;
    std::string field;
    // Compared in full, so a change of wording in the reader has to be repeated here.
    std::string message;
    std::size_t kept = 0;  // good rows read all the same
};

// GoogleTest prints a parameter through this operator, so a failing case shows its short
// description instead of the raw bytes of its file.
std::ostream& operator<<(std::ostream& out, const BrokenFile& file) { return out << file.what; }

// A row without faults, placed next to broken ones to show whether it survives them.
const std::string kGood = InverterRow("Solvento", "SV 3000");

// Each case breaks one thing, because the test expects exactly one problem. The cuts count
// characters: 11 is the length of maker, a tab and model; 8 is the tab, usable and the line feed
// at the end.
std::vector<BrokenFile> BrokenFiles() {
    // One character more than the 35 that the expected message gives as the room for an inverter's
    // model.
    std::string longModel(36, 'x');
    // A 1 followed by 309 zeros exceeds the largest double, about 1.8e308, and its message quotes
    // the first 40 characters. Files with NUL bytes are built with an explicit length, since a
    // plain literal would end at the first of them.
    return {
        {"columns out of order", false, "model\tmaker" + kInverterHeader.substr(11) + kGood, 1, "",
         "la cabecera no es la de la tabla: la columna 1 es 'model', se esperaba «maker»"},
        {"a column missing from the header", false,
         kInverterHeader.substr(0, kInverterHeader.size() - 8) + "\n" + kGood, 1, "",
         "la cabecera no es la de la tabla: falta la columna «usable»"},
        {"an extra column in the header", false,
         kInverterHeader.substr(0, kInverterHeader.size() - 1) + "\tnotes\n" + kGood, 1, "",
         "la cabecera no es la de la tabla: sobra la columna 'notes'"},
        {"the modules' header in the inverters' file", false, kModuleHeader + ModuleRow("Solvento", "SV 240"), 1, "",
         "la cabecera no es la de la tabla: la columna 3 es 'nominalPowerW', se esperaba «maxDcPowerW»"},
        {"a field missing", false, kInverterHeader + kGood + "Solvento\tSV 2\t3300\t3000\t0\t95.2\t150\t450\t125\t550\t22\t2\n",
         3, "", "se esperaban 14 campos, hay 12", 1},
        {"a field too many", false, kInverterHeader + kGood.substr(0, kGood.size() - 1) + "\t7\n", 2, "",
         "se esperaban 14 campos, hay 15"},
        {"a number with letters", false,
         kInverterHeader + InverterRow("Solvento", "SV", "33O0\t3000\t0\t95.2\t150\t450\t125\t550\t22\t2\t0\t1"), 2,
         "maxDcPowerW", "no es un número decimal: '33O0'"},
        {"a number with an exponent", false,
         kInverterHeader + InverterRow("Solvento", "SV", "3.3e3\t3000\t0\t95.2\t150\t450\t125\t550\t22\t2\t0\t1"), 2,
         "maxDcPowerW", "no es un número decimal: '3.3e3'"},
        {"a decimal comma", false,
         kInverterHeader + InverterRow("Solvento", "SV", "3300\t3000\t0\t95.2\t150\t450\t125\t550\t22,5\t2\t0\t1"), 2,
         "maxDcCurrentA", "no es un número decimal: '22,5'"},
        {"a number beyond any double", false,
         kInverterHeader + InverterRow("Solvento", "SV", "1" + std::string(309, '0') + "\t3000\t0\t95.2\t150\t450\t125\t550\t22\t2\t0\t1"),
         2, "maxDcPowerW", "número fuera de alcance: '1" + std::string(39, '0') + "…'"},
        {"an empty number", false,
         kInverterHeader + InverterRow("Solvento", "SV", "3300\t3000\t\t95.2\t150\t450\t125\t550\t22\t2\t0\t1"), 2,
         "auxFigure", "no es un número decimal: ''"},
        {"an integer beyond 32 bits", false,
         kInverterHeader + InverterRow("Solvento", "SV", "3300\t3000\t0\t95.2\t150\t450\t125\t550\t22\t2\t2147483648\t1"),
         2, "threePhase", "no es un entero de 32 bits: '2147483648'"},
        {"an integer with a fraction", true,
         kModuleHeader + "Solvento\tSV 240\t240\t3\t0\t30\t8\t37\t8.6\t-0.33\t0.05\t-0.45\t1000.0" + kModuleRest, 2,
         "maxSystemVoltageV", "no es un entero de 32 bits: '1000.0'"},
        {"a text one character too long", false, kInverterHeader + InverterRow("Solvento", longModel), 2, "model",
         "el texto de 36 caracteres no cabe en 35"},
        {"a character Windows-1252 lacks", true, kModuleHeader + ModuleRow("Solvento", "SV 240 ℃"), 2, "model",
         "el carácter U+2103 no existe en Windows-1252"},
        {"a control character that has a byte", false, kInverterHeader + InverterRow("Solvento", "SV\xC2\x81"), 2,
         "model", "no se admite el carácter de control U+0081"},
        {"a C0 control character", false, kInverterHeader + InverterRow("Solvento\x01", "SV"), 2, "maker",
         "no se admite el carácter de control U+0001"},
        {"a text that is not UTF-8", true, kModuleHeader + ModuleRow("Solvent\xF3", "SV 240"), 2, "maker",
         "no es UTF-8"},
        {"a stray carriage return", false, kInverterHeader + InverterRow("Solvento", "SV\r3000"), 2, "model",
         "no se admite el carácter de control U+000D"},
        {"NUL bytes", false, kInverterHeader + kGood + std::string("\0\0\0", 3), 0, "",
         "no es un archivo de texto: tiene bytes nulos"},
        {"a picture", false, std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), 0, "",
         "no es un archivo de texto: tiene bytes nulos"},
        {"a header that is not UTF-8", false, "m\xE1ker" + kInverterHeader.substr(5) + kGood, 0, "", "no es UTF-8"},
        {"a built-in entry again, in other case", false, kInverterHeader + InverterRow("delta", "si 2500"), 2,
         "model", "ya existe «Delta SI 2500» (las mayúsculas y los acentos no cuentan)"},
        {"a built-in entry again, without its accent", false, kInverterHeader + InverterRow("Enertron", "SOLETE 2500"),
         2, "model", "ya existe «Enertrón Solete 2500» (las mayúsculas y los acentos no cuentan)"},
        {"an earlier row again", true,
         kModuleHeader + ModuleRow("Solvento", "Ñandú 240") + ModuleRow("SOLVENTO", "nandu 240"), 3, "model",
         "«Solvento Ñandú 240» ya está en la línea 2 (las mayúsculas y los acentos no cuentan)", 1},
        {"an empty line between rows", false, kInverterHeader + "\n" + kGood, 2, "", "la línea está vacía", 1},
        {"an empty file", false, "", 0, "", "el archivo está vacío"},
        {"a byte order mark alone", true, "\xEF\xBB\xBF", 0, "", "el archivo está vacío"},
    };
}

// Puts problems into one text, a line for each in the form line, field, message. It serves as
// failure output and also for comparing a whole list at once, where an empty field leaves two
// colons with a space between.
std::string Listed(const std::vector<RowProblem>& problems) {
    std::string out;
    for (const RowProblem& p : problems) out += std::to_string(p.line) + ": " + p.field + ": " + p.message + "\n";
    return out;
}

class TableFileBroken : public ::testing::TestWithParam<BrokenFile> {};

// Reads the file with the reader it is meant for and expects a single problem in the right place,
// plus the right number of rows kept.
TEST_P(TableFileBroken, NamesLineAndField) {
    const BrokenFile& file = GetParam();
    // The built-in entries are handed over as already taken. The cases that repeat a built-in
    // entry in other case or without its accent depend on that.
    const CatalogueView builtIn = BuiltInCatalogue();
    std::vector<RowProblem> problems;
    std::size_t kept = 0;
    // The two readers return different record types, so the parts common to both are copied out
    // and checked once below.
    if (file.modules) {
        const auto read = ReadModuleTable(file.bytes, builtIn.modules);
        problems = read.problems;
        kept = read.records.size();
    } else {
        const auto read = ReadInverterTable(file.bytes, builtIn.inverters);
        problems = read.problems;
        kept = read.records.size();
    }
    // Stops the test here when the count is wrong, since the lines that follow read problems[0].
    ASSERT_EQ(problems.size(), 1u) << Listed(problems);
    EXPECT_EQ(problems[0].line, file.line);
    EXPECT_EQ(problems[0].field, file.field);
    EXPECT_EQ(problems[0].message, file.message);
    // A broken row costs that row; a broken header or file costs everything.
    EXPECT_EQ(kept, file.kept);
}

// Makes one test of each case, so a case added to BrokenFiles needs nothing more.
INSTANTIATE_TEST_SUITE_P(Files, TableFileBroken, ::testing::ValuesIn(BrokenFiles()));

TEST(TableFile, GoodRowsAroundBadOnesAreKept) {
    const std::string file = kInverterHeader + InverterRow("Solvento", "SV 1") +
                             InverterRow("Solvento", "SV 2", "x\t3000\t0\t95.2\t150\t450\t125\t550\t22\t-\t0\t1") +
                             InverterRow("Solvento", "SV 3");
    const auto read = ReadInverterTable(file, {});
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(FieldText(read.records[0].model), "SV 1");
    EXPECT_EQ(FieldText(read.records[1].model), "SV 3");
    // Runs parallel to records and gives the line each one came from. The refused row leaves a
    // gap, so the line cannot be worked out from the index.
    EXPECT_EQ(read.lines, (std::vector<std::size_t>{2, 4}));
    // Every bad field of the row is named, in column order.
    ASSERT_EQ(read.problems.size(), 2u);
    EXPECT_EQ(read.problems[0].line, 3u);
    EXPECT_EQ(read.problems[0].field, "maxDcPowerW");
    EXPECT_EQ(read.problems[1].line, 3u);
    EXPECT_EQ(read.problems[1].field, "inputCount");
}

// Reads the plain file first and then the same content in four other forms, which must give the
// same records and the same line numbers.
TEST(TableFile, OtherEditorsLineEndsAndByteOrderMarkAreRead) {
    const std::string lf = kModuleHeader + ModuleRow("Solvento", "SV 240") + ModuleRow("Solvento", "SV 250");
    std::string crlf;
    // Doubles the line end alone; the other characters are copied as they are.
    for (const char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The last row without its line feed, as some editors save it.
    const std::string unterminated = lf.substr(0, lf.size() - 1);
    const auto expected = ReadModuleTable(lf, {});
    ASSERT_TRUE(expected.problems.empty()) << expected.problems[0].message;
    ASSERT_EQ(expected.records.size(), 2u);
    // The literal is split because the letter a is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    EXPECT_EQ(FieldText(expected.records[0].country), "Espa\xF1" "a");
    EXPECT_EQ(expected.records[1].shortCircuitCurrentA, 8.6);
    for (const std::string& file : {crlf, "\xEF\xBB\xBF" + lf, "\xEF\xBB\xBF" + crlf, unterminated}) {
        const auto read = ReadModuleTable(file, {});
        ASSERT_TRUE(read.problems.empty()) << read.problems[0].message;
        ASSERT_EQ(read.records.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(SameRecord(read.records[i], expected.records[i]));
        // A CR LF counts as one line end and the byte order mark adds none, so the numbers
        // reported to the user stay right.
        EXPECT_EQ(read.lines, expected.lines);
    }
}

TEST(TableFile, HeaderAloneIsAnEmptyTable) {
    // With and without the final line feed.
    for (const std::string& file : {kInverterHeader, kInverterHeader.substr(0, kInverterHeader.size() - 1)}) {
        const auto read = ReadInverterTable(file, BuiltInCatalogue().inverters);
        EXPECT_TRUE(read.records.empty());
        EXPECT_TRUE(read.problems.empty());
    }
    // Ties the headers of this file to the writer: the tests that cut or extend them work on what
    // the program really writes.
    EXPECT_EQ(WriteInverterTable({}), kInverterHeader);
    EXPECT_EQ(WriteModuleTable({}), kModuleHeader);
}

// Editors leave empty lines at the end of a file: they are no rows, in any
// line end; an empty line with a row after it stays a fault.
TEST(TableFile, EmptyLinesAtTheEndAreNoRows) {
    // kGood already ends in a line feed, so these come on top of it: one empty line, several, the
    // CR LF forms, a lone carriage return and a mixture.
    for (const char* end : {"\n", "\n\n\n", "\r\n", "\r\n\r\n", "\r", "\n\r\n"}) {
        const auto read = ReadInverterTable(kInverterHeader + kGood + end, {});
        EXPECT_TRUE(read.problems.empty()) << Listed(read.problems);
        EXPECT_EQ(read.records.size(), 1u);
        // The same endings straight after the header, where there is no row to end the table.
        const auto header = ReadInverterTable(kInverterHeader + end, {});
        EXPECT_TRUE(header.problems.empty() && header.records.empty()) << Listed(header.problems);
    }
    const std::string second = InverterRow("Solvento", "SV 4000");
    const auto inside = ReadInverterTable(kInverterHeader + kGood + "\n\n" + second + "\n", {});
    EXPECT_EQ(Listed(inside.problems), "3: : la línea está vacía\n4: : la línea está vacía\n");
    EXPECT_EQ(inside.lines, (std::vector<std::size_t>{2, 5}));
}

TEST(TableFile, OwnRowsAreUsableAndTheBuiltInKeepTheirs) {
    // The last field is usable, set to 0 here. The reader of own files gives 1 whatever is written
    // there, while the reader of the built-in sources keeps the 0.
    const std::string file = kInverterHeader + InverterRow("Solvento", "SV", "3300\t3000\t0\t95.2\t150\t450\t125\t550\t22\t2\t0\t0");
    EXPECT_EQ(ReadInverterTable(file, {}).records.at(0).usable, 1);
    EXPECT_EQ(ReadBuiltInInverterTable(file).records.at(0).usable, 0);
}

// A real is read to the nearest double, whatever the locale; the writer's
// shortest text reads back to the same bits.
TEST(TableFile, RealsReadToTheNearestDoubleAndWriteBackExactly) {
    struct Case {
        std::string text;
        double value;
    };
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one. The
    // last text has 17 digits and 292 zeros, 309 digits in all, and is the largest double written
    // out in full.
    const Case cases[] = {
        {"0.1", 0.1},
        {"-0", -0.0},
        {"007.50", 7.5},
        {"9007199254740993", 9007199254740992.0},  // halfway: to even
        {"0.30000000000000004", 0.30000000000000004},
        {"17976931348623157" + std::string(292, '0'), DBL_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string numbers = c.text + "\t3000\t0\t95.2\t150\t450\t125\t550\t22\t2\t0\t1";
        const auto read = ReadInverterTable(kInverterHeader + InverterRow("Solvento", "SV", numbers), {});
        ASSERT_TRUE(read.problems.empty()) << read.problems[0].message;
        const double got = read.records.at(0).maxDcPowerW;
        // Needed besides the comparison of values, because -0.0 == 0.0 is true and a lost sign
        // would go unnoticed.
        EXPECT_EQ(std::signbit(got), std::signbit(c.value));
        EXPECT_EQ(got, c.value);
    }
    // Values no table holds, but which must still come back bit for bit.
    InverterRecord record{};
    FillText(record.maker, "Solvento");
    FillText(record.model, "SV");
    // The reader of own files sets usable to 1, so the record must start with 1 to come back the
    // same.
    record.usable = 1;
    // The smallest subnormal, the smallest normal and the largest doubles, a negative zero, and
    // fractions that need many digits to be read back exactly.
    const double extremes[] = {std::numeric_limits<double>::denorm_min(), DBL_MIN, DBL_MAX, -DBL_MAX, 1e-300,
                               -0.0, 0.1 + 0.2, 1.0 / 3.0, 123456789.125};
    for (const double value : extremes) {
        record.auxFigure = value;
        const std::string text = WriteInverterTable({&record, 1});
        // The writer puts the header first, so skipping its length leaves the one row.
        std::istringstream row(text.substr(kInverterHeader.size()));
        std::string cell;
        // Five reads leave the fifth column in cell; the four before it are overwritten.
        for (int i = 0; i < 5; ++i) std::getline(row, cell, '\t');  // auxFigure
        // The reader refuses an exponent, as the case with 3.3e3 shows, so the writer has to spell
        // out even the largest and smallest values in plain digits.
        EXPECT_EQ(cell.find_first_not_of("-.0123456789"), std::string::npos) << "a plain decimal: " << cell;
        const auto read = ReadInverterTable(text, {});
        ASSERT_TRUE(read.problems.empty()) << value << ": " << read.problems[0].message;
        EXPECT_TRUE(SameRecord(read.records.at(0), record)) << value;
    }
}

// Collects the bytes a text may hold, spreads them over records, and writes and reads those back.
TEST(TableFile, EveryCharacterATextMayHoldComesBack) {
    std::vector<ModuleRecord> records;
    std::string bytes;
    // An int, since an unsigned char would wrap from 0xFF to 0 and the loop would not end.
    for (int b = 0x20; b <= 0xFF; ++b) {
        // Between 0x80 and 0x9F most bytes stand for printable characters with a code above 0x9F,
        // such as 0x80 for the euro sign. A byte whose character stays below 0xA0 is a control
        // character, which the reader refuses, and so is 0x7F.
        const bool control = b == 0x7F || (b >= 0x80 && b < 0xA0 && Windows1252Character(static_cast<unsigned char>(b)) < 0xA0);
        if (!control) bytes += static_cast<char>(b);
    }
    // Texts have limited room, so the bytes go in pieces of 30. The first piece begins with a
    // space, which has to survive as well.
    for (std::size_t start = 0; start < bytes.size(); start += 30) {
        ModuleRecord record{};
        // The number keeps the entries apart. Capitals and small letters fall into different
        // pieces, and the reader takes entries that differ only in case or accents for the same
        // one.
        FillText(record.maker, "Solvento " + std::to_string(start));
        FillText(record.model, bytes.substr(start, 30));
        FillText(record.technology, bytes.substr(start, 31));
        record.usable = 1;
        records.push_back(record);
    }
    const auto read = ReadModuleTable(WriteModuleTable(records), {});
    ASSERT_TRUE(read.problems.empty()) << read.problems[0].field << ": " << read.problems[0].message;
    ASSERT_EQ(read.records.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_TRUE(SameRecord(read.records[i], records[i])) << i;
}

// Writes a table, reads it back with both readers and compares row by row. It works for either
// record type, with if constexpr choosing the matching functions.
template <typename Record>
void ExpectRoundTrip(std::span<const Record> table) {
    // A lambda called on the spot, so that text can be const although its writer depends on the
    // type.
    const std::string text = [&] {
        if constexpr (std::is_same_v<Record, InverterRecord>) {
            return WriteInverterTable(table);
        } else {
            return WriteModuleTable(table);
        }
    }();
    TableRead<Record> own, builtIn;
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        own = ReadInverterTable(text, {});
        builtIn = ReadBuiltInInverterTable(text);
    } else {
        own = ReadModuleTable(text, {});
        builtIn = ReadBuiltInModuleTable(text);
    }
    ASSERT_TRUE(own.problems.empty()) << own.problems[0].line << " " << own.problems[0].message;
    // The sizes must agree before the loop below indexes the results by the table's positions.
    ASSERT_EQ(own.records.size(), table.size());
    ASSERT_EQ(builtIn.records.size(), table.size());
    std::size_t unusable = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A copy of the row as the reader of own files should return it, with usable forced to 1.
        // The original stays as the measure for the built-in reader.
        Record usable = table[i];
        unusable += usable.usable == 0;
        usable.usable = 1;
        EXPECT_TRUE(SameRecord(own.records[i], usable)) << ListText(table[i]);
        EXPECT_TRUE(SameRecord(builtIn.records[i], table[i])) << ListText(table[i]);
        EXPECT_EQ(own.lines[i], i + 2);
    }
    // If a table held no unusable entry, the forced value would agree by itself and prove nothing.
    // Both tables therefore need at least one.
    EXPECT_GT(unusable, 0u) << "the forced usable value was not tried";
    // Written again, the table is the same text.
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        EXPECT_EQ(WriteInverterTable(builtIn.records), text);
    } else {
        EXPECT_EQ(WriteModuleTable(builtIn.records), text);
    }
}

TEST(TableFile, BuiltInTablesRoundTrip) {
    ExpectRoundTrip(BuiltInCatalogue().inverters);
    ExpectRoundTrip(BuiltInCatalogue().modules);
}

// The catalogue tool and the reader read the built-in sources alike: the
// compiled tables are what the reader makes of data/*.tsv.
TEST(TableFile, SourcesReadAsCompiled) {
    // Cuts nine characters, as many as records.h has. What is left must end in the folder's slash,
    // because data/ is appended to it directly.
    const std::string folder = std::string(TESVANA_RECORDS_H).substr(0, std::string(TESVANA_RECORDS_H).size() - 9);
    auto contents = [](const std::string& path) {
        // Opened as binary so that line ends reach the reader as they are in the file. A file that
        // cannot be opened gives an empty text, and the assertions on the result then fail.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    const auto inverters = ReadBuiltInInverterTable(contents(folder + "data/inverters.tsv"));
    const auto modules = ReadBuiltInModuleTable(contents(folder + "data/modules.tsv"));
    ASSERT_TRUE(inverters.problems.empty());
    ASSERT_TRUE(modules.problems.empty());
    // The counts are compared before the loops, which index both sides up to the compiled number.
    ASSERT_EQ(inverters.records.size(), kInverterCount);
    ASSERT_EQ(modules.records.size(), kModuleCount);
    for (std::size_t i = 0; i < kInverterCount; ++i) EXPECT_TRUE(SameRecord(inverters.records[i], InverterCatalogue[i])) << i;
    for (std::size_t i = 0; i < kModuleCount; ++i) EXPECT_TRUE(SameRecord(modules.records[i], ModuleCatalogue[i])) << i;
}

// Works on Windows-1252 bytes, written as escapes. The letters of the first check are those of
// Spanish, with ç added, in capitals and then small.
TEST(TableFile, FoldTextIgnoresCaseAndAccents) {
    EXPECT_EQ(FoldText("\xC1\xC9\xCD\xD3\xDA\xDC\xD1\xC7 \xE1\xE9\xED\xF3\xFA\xFC\xF1\xE7"), "aeiouunc aeiouunc");
    // Letters that lie outside the usual accented range or pair up unusually: 0x9F and 0xFF are
    // the capital and small form of ÿ, and both become y.
    EXPECT_EQ(FoldText("\x8A\x9A\x8E\x9E\x9F\xFF\xC5\xD8"), "sszzyyao");
    // The ligature changes case only and is not split into two letters.
    EXPECT_EQ(FoldText("\x8C\x9C"), "\x9C\x9C");
    // Not letters with accents: they stay.
    EXPECT_EQ(FoldText("\xD7\xF7\xDF\xE6 0-9/_"), "\xD7\xF7\xDF\xE6 0-9/_");
}

}  // namespace
}  // namespace tesvana
