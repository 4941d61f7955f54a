// Any bytes as an inverter table file and as a module table file.
// Invariants: every good row has its line, lines rise; a whole-file problem
// comes alone and keeps nothing; messages are UTF-8 the user can be shown;
// the built-in tables' reader keeps the same rows and finds the same
// problems, only "usable" differs; and the good rows, written and read
// again, come back identical, the second text the same as the first.
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/fields.h"
#include "catalogue/table_file.h"
#include "fuzz_check.h"
#include "text/windows1252.h"

using namespace tesvana;

namespace {

// Decodes one character per turn and drops its bytes until nothing is left. The length test must
// come before remove_prefix: a length of 0 would remove nothing and the loop would never end. 0x20
// to 0x7E and everything from 0xA0 up pass, so a tab or a line break fails. Empty text passes,
// which is why CheckRead tests messages for emptiness separately.
bool ShowableUtf8(std::string_view text) {
    while (!text.empty()) {
        const Utf8Character c = FirstUtf8Character(text);
        if (c.length == 0 || c.value < 0x20 || (c.value >= 0x7F && c.value < 0xA0)) return false;
        text.remove_prefix(c.length);
    }
    return true;
}

// Both arguments must come from the same bytes, since rows and problems are compared position by
// position. The sizes are compared before each loop that indexes two lists with one counter.
template <typename Record>
void CheckRead(const TableRead<Record>& read, const TableRead<Record>& builtIn) {
    FUZZ_CHECK(read.records.size() == read.lines.size(), "%zu records, %zu lines", read.records.size(),
               read.lines.size());
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
        FUZZ_CHECK(read.lines[i] >= 2 && (i == 0 || read.lines[i] > read.lines[i - 1]), "line %zu", read.lines[i]);
        FUZZ_CHECK(read.records[i].usable == 1, "own rows are usable");
    }
    for (const RowProblem& problem : read.problems) {
        FUZZ_CHECK(!problem.message.empty() && ShowableUtf8(problem.message), "message '%s'", problem.message.c_str());
        FUZZ_CHECK(ShowableUtf8(problem.field), "field '%s'", problem.field.c_str());
        if (problem.line <= 1) {
            FUZZ_CHECK(read.problems.size() == 1 && read.records.empty(), "a whole-file problem comes alone");
        }
    }

    FUZZ_CHECK(builtIn.records.size() == read.records.size() && builtIn.lines == read.lines, "same rows kept");
    FUZZ_CHECK(builtIn.problems.size() == read.problems.size(), "same problems");
    for (std::size_t i = 0; i < read.problems.size(); ++i) {
        const RowProblem& a = read.problems[i];
        const RowProblem& b = builtIn.problems[i];
        FUZZ_CHECK(a.line == b.line && a.field == b.field && a.message == b.message, "problem %zu", i);
    }
    for (std::size_t i = 0; i < read.records.size(); ++i) {
        // The flag is levelled on a copy, so that it cannot decide the comparison.
        Record usable = builtIn.records[i];
        usable.usable = 1;
        FUZZ_CHECK(SameRecord(usable, read.records[i]), "row %zu read alike", i);
    }
}

// Only kept rows are written, so reading them back must give no problems even where the first read
// had some.
template <typename Record>
void CheckRoundTrip(const TableRead<Record>& read) {
    std::string text, again;
    TableRead<Record> back;
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        text = WriteInverterTable(read.records);
        back = ReadInverterTable(text, {});
        again = WriteInverterTable(back.records);
    } else {
        text = WriteModuleTable(read.records);
        back = ReadModuleTable(text, {});
        again = WriteModuleTable(back.records);
    }
    // The conditionals keep problems[0] from being read when the list is empty.
    FUZZ_CHECK(back.problems.empty(), "written rows read back: line %zu, %s: %s",
               back.problems.empty() ? 0 : back.problems[0].line,
               back.problems.empty() ? "" : back.problems[0].field.c_str(),
               back.problems.empty() ? "" : back.problems[0].message.c_str());
    FUZZ_CHECK(back.records.size() == read.records.size(), "%zu rows back of %zu", back.records.size(),
               read.records.size());
    for (std::size_t i = 0; i < back.records.size(); ++i) {
        FUZZ_CHECK(SameRecord(back.records[i], read.records[i]), "row %zu back unchanged", i);
        FUZZ_CHECK(back.lines[i] == i + 2, "row %zu on line %zu", i, back.lines[i]);
    }
    FUZZ_CHECK(again == text, "written twice alike");
}

}  // namespace

// There is no minimum size, so empty input reaches the readers too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const TableRead<InverterRecord> inverters = ReadInverterTable(bytes, {});
    CheckRead(inverters, ReadBuiltInInverterTable(bytes));
    CheckRoundTrip(inverters);

    const TableRead<ModuleRecord> modules = ReadModuleTable(bytes, {});
    CheckRead(modules, ReadBuiltInModuleTable(bytes));
    CheckRoundTrip(modules);
    return 0;
}
