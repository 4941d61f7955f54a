// The catalogue's table files: UTF-8, tab separated, a header row of the
// record's field names in record order, one entry per row, as in
// catalogue/data/*.tsv. The build-time generator reads the built-in tables
// through this code, and the program the user's own tables, so both apply
// the same rules: the columns, a plain decimal number in a real field, a
// 32-bit integer in an integer field, a text that fits its field and has
// only characters Windows-1252 holds.
//
// Messages are Spanish, in UTF-8: the user reads them in the program. A list
// text quoted in one is converted from the record's Windows-1252 there.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.h"

namespace tesvana {

// One fault of a table file: the line (1 the header; 0 the file as a whole),
// the field's name ("" for the row or file) and what is wrong.
struct RowProblem {
    std::size_t line = 0;
    std::string field;
    std::string message;
};

// A column that the user's own tables may carry after the record's, for a
// figure the records do not hold. A file may lack it; where it has it, it
// stands after the record's columns, in any order with the other extra
// columns, once. Its cells are empty (no figure given) or a plain decimal;
// a flag's are empty, "1" or "0".
struct ExtraColumn {
    std::string_view name;
    bool flag = false;
};

// One row's extra figures, one per extra column asked for, in that order:
// none where the file lacks the column or the cell is empty.
using ExtraCells = std::vector<std::optional<double>>;

// What reading a table file gave: every good row in file order, the line of
// each, and the faults of the others. A file with no problems was read whole.
template <typename Record>
struct TableRead {
    std::vector<Record> records;
    std::vector<std::size_t> lines;
    std::vector<RowProblem> problems;
    // With extra columns asked for, one per record.
    std::vector<ExtraCells> extras;
};

// Reads a whole table file. A row whose list text (maker, blank, model)
// equals, ignoring case and accents, that of an entry of `taken` or of an
// earlier good row is a problem too. Rows of the user's own tables are
// always usable, whatever their "usable" column holds. The header may name
// the `extra` columns after the record's; a cell of one that does not read
// makes its row a problem, named by the column.
TableRead<InverterRecord> ReadInverterTable(std::string_view bytes, std::span<const InverterRecord> taken,
                                            std::span<const ExtraColumn> extra = {});
TableRead<ModuleRecord> ReadModuleTable(std::string_view bytes, std::span<const ModuleRecord> taken,
                                        std::span<const ExtraColumn> extra = {});

// The table file of `records`, header included, which the readers give back
// unchanged: each real as the shortest text that reads back to it. With
// `extra` columns, every one is written after the record's, each record's
// figures from `cells` (a record past its end, or a figure not given, has
// empty cells).
std::string WriteInverterTable(std::span<const InverterRecord> records, std::span<const ExtraColumn> extra = {},
                               std::span<const ExtraCells> cells = {});
std::string WriteModuleTable(std::span<const ModuleRecord> records, std::span<const ExtraColumn> extra = {},
                             std::span<const ExtraCells> cells = {});

template <typename Record>
struct RecordField;

// Sets one field of `record` from a cell's text (UTF-8) as the reader reads
// it: a plain decimal ("41.2"), a 32-bit integer, a text that fits and that
// Windows-1252 holds. Why not, when it cannot; the record is then unchanged.
template <typename Record>
std::optional<std::string> ReadCell(std::string_view cell, const RecordField<Record>& field, Record& record);

// A Windows-1252 text in lower case with its accents removed: two list
// texts that fold alike count as the same.
std::string FoldText(std::string_view windows1252);

}  // namespace tesvana
