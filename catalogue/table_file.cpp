/*
 * Reads tables of inverters or modules from tab-separated UTF-8 text and writes them back, with
 * one template for both record types driven by their field lists. The reader first judges the file
 * and its header, where a fault ends the reading, and then each row by itself, where a fault costs
 * only that row. Cells are converted one by one, and a row whose cells are all good is kept if its
 * list text, folded, has not been met before. Kept rows and reported problems go back together in
 * one result. The writer produces the same layout, and ListText and FoldText define when two
 * entries count as the same.
 */
#include "catalogue/table_file.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <system_error>

#include "catalogue/catalogue.h"
#include "catalogue/cell_text.h"
#include "catalogue/fields.h"
#include "text/windows1252.h"

namespace tesvana {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSameFold = " (las mayúsculas y los acentos no cuentan)";


// A cell as a message quotes it: always UTF-8 the message box can show,
// whatever the file held, and short.
std::string Quoted(std::string_view cell) {
    std::string out = "'";
    // Counts characters, not bytes, so the cut after 40 does not split a character of several
    // bytes.
    for (std::size_t shown = 0; !cell.empty(); ++shown) {
        if (shown == 40) {
            out += "…";
            break;
        }
        const Utf8Character c = FirstUtf8Character(cell);
        // A length of 0 means that the bytes at the front are not UTF-8.
        if (c.length == 0 || IsControlCharacter(c.value)) {
            out += "\uFFFD";
        } else {
            out += cell.substr(0, c.length);
        }
        // A bad byte is stepped over singly; removing 0 bytes would leave the loop on the same
        // spot for good.
        cell.remove_prefix(c.length == 0 ? 1 : c.length);
    }
    return out + "'";
}

std::string Count(std::size_t n) { return std::to_string(n); }

// The Windows-1252 bytes of a text cell, or why it cannot be one.
std::optional<std::string> TextCell(std::string_view utf8, std::size_t capacity, std::string& bytes) {
    // The function returns nothing on success. After a fault `bytes` may hold the start of the
    // text, which ReadCell throws away.
    bytes.clear();
    while (!utf8.empty()) {
        const Utf8Character c = FirstUtf8Character(utf8);
        if (c.length == 0) return "no es UTF-8";
        // U+0080 to U+009F are controls too, though five have a byte.
        if (IsControlCharacter(c.value)) return "no se admite el carácter de control " + CodePointText(c.value);
        const std::optional<unsigned char> byte = Windows1252Byte(c.value);
        if (!byte) return "el carácter " + CodePointText(c.value) + " no existe en Windows-1252";
        bytes += static_cast<char>(*byte);
        utf8.remove_prefix(c.length);
    }
    // The length is measured after the conversion, where a character takes one byte: \"ñ\" has two
    // in UTF-8 but counts as one. A field of 20 bytes takes 19, since the NUL needs the last.
    if (bytes.size() > capacity - 1)
        return "el texto de " + Count(bytes.size()) + " caracteres no cabe en " + Count(capacity - 1);
    return std::nullopt;
}

// Optional minus, digits, optionally a point and digits: no exponent, no
// blanks, no plus, the same in every locale.
bool PlainDecimal(std::string_view text) {
    // Accepts \"7\" and \"-12.5\"; refuses \"\", \"-\", \".5\", \"5.\", \"+5\" and \"1e3\".
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t whole = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == whole) return false;
    if (i < text.size() && text[i] == '.') {
        // Steps past the point and remembers where its digits must start, so a point with none
        // after it can be told.
        const std::size_t fraction = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == fraction) return false;
    }
    // Anything left over, such as a blank or a comma, makes the text no plain decimal.
    return i == text.size();
}

std::optional<std::string> RealCell(std::string_view text, double& value) {
    // Checked first because from_chars would also take \"inf\" and \"nan\".
    if (!PlainDecimal(text)) return "no es un número decimal: " + Quoted(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // A well-formed number can still be too large for a double, such as a 1 followed by 400 zeros.
    if (error != std::errc() || end != text.data() + text.size()) return "número fuera de alcance: " + Quoted(text);
    return std::nullopt;
}

std::optional<std::string> IntCell(std::string_view text, std::int32_t& value) {
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // False for an empty cell and for a lone minus, which have no digit.
    bool plain = text.size() > digits;
    for (std::size_t i = digits; i < text.size(); ++i) plain = plain && text[i] >= '0' && text[i] <= '9';
    if (plain) {
        // The range is left to from_chars: 2147483647 fits, while 2147483648 is an overflow and
        // gets the same message as a cell that is no integer.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size()) return std::nullopt;
    }
    return "no es un entero de 32 bits: " + Quoted(text);
}

template <typename Record>
std::string JoinMakerAndModel(const Record& record) {
    // Two entries are told apart by this joined text alone: maker \"A\" with model \"B C\" and
    // maker \"A B\" with model \"C\" both give \"A B C\". It stays in Windows-1252.
    std::string text(FieldText(record.maker));
    text += ' ';
    text += FieldText(record.model);
    return text;
}

// A line with n tabs gives n + 1 cells, empty ones included, and an empty line gives one empty
// cell. The cells are views into the line, not copies.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    for (;;) {
        const std::size_t tab = line.find('\t');
        cells.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return cells;
        line.remove_prefix(tab + 1);
    }
}

// Why a header row is not the table's, or nothing when it is. `present`
// gets, for each column after the record's, the index in `extra` of the
// column it names.
template <typename Record>
std::optional<std::string> HeaderFault(const std::vector<std::string_view>& cells, std::span<const ExtraColumn> extra,
                                       std::vector<std::size_t>& present) {
    const auto fields = FieldsOf<Record>();
    const std::string what = "la cabecera no es la de la tabla: ";
    // The record's own columns must all be there, in record order.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Comes before the comparison, which would otherwise read past the end of a short header.
        if (i == cells.size()) return what + "falta la columna «" + std::string(fields[i].name) + "»";
        if (cells[i] != fields[i].name)
            return what + "la columna " + Count(i + 1) + " es " + Quoted(cells[i]) + ", se esperaba «" +
                   std::string(fields[i].name) + "»";
    }
    // The extra columns may come in any order and some may be absent. With 14 record columns, a
    // 15th cell naming extra[2] and a 16th naming extra[0] make `present` {2, 0}.
    for (std::size_t i = fields.size(); i < cells.size(); ++i) {
        const auto known = std::find_if(extra.begin(), extra.end(),
                                        [&](const ExtraColumn& column) { return column.name == cells[i]; });
        if (known == extra.end()) return what + "sobra la columna " + Quoted(cells[i]);
        const auto index = static_cast<std::size_t>(known - extra.begin());
        if (std::find(present.begin(), present.end(), index) != present.end())
            return what + "la columna " + Quoted(cells[i]) + " está dos veces";
        present.push_back(index);
    }
    return std::nullopt;
}

// An extra column's cell: empty, none; else a plain decimal, or a flag's 1 or 0.
std::optional<std::string> ExtraCell(std::string_view text, const ExtraColumn& column, std::optional<double>& value) {
    // Cleared first, so an empty or faulty cell ends up as no value instead of an old one.
    value.reset();
    if (text.empty()) return std::nullopt;
    // A flag is stored as 1.0 or 0.0 and so shares its type with the figures; \"1.0\" as text is
    // refused.
    if (column.flag) {
        if (text != "1" && text != "0") return "debe ser 1 (sí), 0 (no) o nada: " + Quoted(text);
        value = text == "1" ? 1.0 : 0.0;
        return std::nullopt;
    }
    double number = 0;
    if (std::optional<std::string> fault = RealCell(text, number)) return fault;
    value = number;
    return std::nullopt;
}

// `bytes` without the empty lines at its end, which editors leave and
// which are no rows; "\r" alone counts as empty, as the reader drops a
// line's last carriage return.
std::string_view WithoutTrailingEmptyLines(std::string_view bytes) {
    // Each turn drops one empty line. \"a\\n\\n\" becomes \"a\\n\", whose own line end stays, and
    // the next turn returns it. A lone \"\\n\" is kept and later fails as a header.
    for (;;) {
        std::string_view body = bytes;
        if (body.ends_with('\n')) body.remove_suffix(1);
        if (body.ends_with('\r')) body.remove_suffix(1);
        // The last line is empty when nothing but its end was removed and a
        // line end comes before it.
        if (body.size() == bytes.size() || !body.ends_with('\n')) return bytes;
        bytes = body;
    }
}

}  // namespace

// A cell with a fault leaves the field as it was: a text is set only once it has converted whole,
// and from_chars does not touch its target when it fails.
template <typename Record>
std::optional<std::string> ReadCell(std::string_view cell, const RecordField<Record>& field, Record& record) {
    switch (field.kind) {
        case FieldKind::Text: {
            std::string bytes;
            std::optional<std::string> fault = TextCell(cell, field.capacity, bytes);
            if (!fault) field.setText(record, bytes);
            return fault;
        }
        case FieldKind::Real: return RealCell(cell, record.*field.real);
        case FieldKind::Int: return IntCell(cell, record.*field.integer);
    }
    return std::nullopt;
}
// Instantiated for both records, as the template's body is in this file alone.
template std::optional<std::string> ReadCell(std::string_view, const RecordField<InverterRecord>&, InverterRecord&);
template std::optional<std::string> ReadCell(std::string_view, const RecordField<ModuleRecord>&, ModuleRecord&);

namespace {

// Whether a kept row holds on to the \"usable\" value of the file or gets 1 in its place.
enum class Usable { Keep, Force };

template <typename Record>
TableRead<Record> ReadTable(std::string_view bytes, std::span<const Record> taken, Usable usable,
                            std::span<const ExtraColumn> extra) {
    TableRead<Record> read;
    auto fileProblem = [&read](std::size_t line, std::string message) {
        read.problems.push_back(RowProblem{line, "", std::move(message)});
        return read;
    };
    // Left in place, the mark would become part of the first column's name and the header would be
    // refused.
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    bytes = WithoutTrailingEmptyLines(bytes);
    if (bytes.empty()) return fileProblem(0, "el archivo está vacío");
    // UTF-16 text has such bytes wherever it holds plain letters, so it gets a clear message here
    // instead of a puzzling one about the header.
    if (bytes.find('\0') != std::string_view::npos) return fileProblem(0, "no es un archivo de texto: tiene bytes nulos");

    // The list texts already taken, folded, with where each was found (line 0: `taken`).
    struct Holder {
        std::string text;  // Windows-1252
        std::size_t line;
    };
    // The key is the folded list text; the holder keeps the text as it was written, for the
    // message. Lines in the file count from 1, so 0 cannot be mistaken for one of them.
    std::map<std::string, Holder> listed;
    for (const Record& record : taken) {
        const std::string text = ListText(record);
        listed.try_emplace(FoldText(text), Holder{text, 0});
    }

    const auto fields = FieldsOf<Record>();
    std::vector<std::size_t> present;  // the extra column of each cell after the record's
    for (std::size_t lineNumber = 1; !bytes.empty(); ++lineNumber) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // A last line without a line end takes all that is left, which also ends the loop.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::vector<std::string_view> cells = SplitTabs(line);

        if (lineNumber == 1) {
            // Only the header is tested as a whole. Bad bytes in a later row are found cell by
            // cell and cost that row, not the file.
            if (!IsUtf8(line)) return fileProblem(0, "no es UTF-8");
            if (const auto fault = HeaderFault<Record>(cells, extra, present)) return fileProblem(1, *fault);
            continue;
        }
        // Only an empty line between others gets here, as those at the end were cut off. It is
        // reported and still counted, so later line numbers match the file.
        if (line.empty()) {
            read.problems.push_back(RowProblem{lineNumber, "", "la línea está vacía"});
            continue;
        }
        // Each row must have as many cells as the header: 14 record columns and 2 extra ones make
        // 16. The indexing below depends on this.
        const std::size_t columns = fields.size() + present.size();
        if (cells.size() != columns) {
            read.problems.push_back(
                RowProblem{lineNumber, "", "se esperaban " + Count(columns) + " campos, hay " + Count(cells.size())});
            continue;
        }

        Record record{};
        // The loops go on after a fault, so one reading reports all the bad cells of a row.
        bool good = true;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const RecordField<Record>& field = fields[i];
            std::optional<std::string> fault = ReadCell(cells[i], field, record);
            if (fault) {
                read.problems.push_back(RowProblem{lineNumber, std::string(field.name), std::move(*fault)});
                good = false;
            }
        }
        // One slot for each column the caller knows, not for each the file has. The slots of
        // absent columns stay empty, and `present` puts each cell in its own slot.
        ExtraCells figures(extra.size());
        for (std::size_t i = 0; i < present.size(); ++i) {
            const ExtraColumn& column = extra[present[i]];
            std::optional<std::string> fault = ExtraCell(cells[fields.size() + i], column, figures[present[i]]);
            if (fault) {
                read.problems.push_back(RowProblem{lineNumber, std::string(column.name), std::move(*fault)});
                good = false;
            }
        }
        // A refused row leaves before its text is listed, so a good row further down with the same
        // maker and model is still accepted.
        if (!good) continue;
        // The file's own value is replaced only after it was read, so it still has to be a valid
        // integer.
        if (usable == Usable::Force) record.usable = 1;

        const std::string text = ListText(record);
        const auto [held, added] = listed.try_emplace(FoldText(text), Holder{text, lineNumber});
        if (!added) {
            const std::string quoted = "«" + Utf8FromWindows1252(held->second.text) + "»";
            read.problems.push_back(RowProblem{
                lineNumber, "model",
                held->second.line == 0 ? "ya existe " + quoted + std::string(kSameFold)
                                       : quoted + " ya está en la línea " + Count(held->second.line) + std::string(kSameFold)});
            continue;
        }
        // The lists grow together, so one index finds a record, its line and its figures. `extras`
        // stays empty when the caller named no extra columns.
        read.records.push_back(record);
        read.lines.push_back(lineNumber);
        if (!extra.empty()) read.extras.push_back(std::move(figures));
    }
    return read;
}

// The shortest plain decimal that reads back to `value`: no exponent, which
// the reader refuses.
void AppendReal(std::string& out, double value) {
    char text[512];  // the longest, 2^-1074 or DBL_MAX, take some 330
    // For a finite value the buffer is large enough, so the error code is not looked at. 0.1 is
    // written as \"0.1\" and 1e21 as a 1 with 21 zeros.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    out.append(text, result.ptr);
}

template <typename Record>
std::string WriteTable(std::span<const Record> records, std::span<const ExtraColumn> extra,
                       std::span<const ExtraCells> cells) {
    const auto fields = FieldsOf<Record>();
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) out += '\t';
        out += fields[i].name;
    }
    // Each extra column gets its heading, even when no row has a value for it.
    for (const ExtraColumn& column : extra) (out += '\t') += column.name;
    out += '\n';
    for (std::size_t row = 0; row < records.size(); ++row) {
        const Record& record = records[row];
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i != 0) out += '\t';
            const RecordField<Record>& field = fields[i];
            switch (field.kind) {
                // Nothing is escaped, so a tab or line break inside a text would shift the cells;
                // the entry checks refuse such texts.
                case FieldKind::Text: out += Utf8FromWindows1252(TextOf(field, record)); break;
                case FieldKind::Real: AppendReal(out, record.*field.real); break;
                case FieldKind::Int: out += std::to_string(record.*field.integer); break;
            }
        }
        for (std::size_t i = 0; i < extra.size(); ++i) {
            out += '\t';
            // The tab is already written, so a missing value leaves an empty cell and the row
            // keeps its number of columns. `cells` may be shorter than the records, and a row of
            // it shorter than `extra`.
            if (row >= cells.size() || i >= cells[row].size() || !cells[row][i]) continue;
            const double value = *cells[row][i];
            if (extra[i].flag) {
                out += value != 0 ? '1' : '0';
            } else {
                AppendReal(out, value);
            }
        }
        // The last row ends in a line break too, which the reader does not take for a further row.
        out += '\n';
    }
    return out;
}

}  // namespace

// An accepted row from this reader is marked usable whatever its cell says, and its text may not
// repeat one in `taken`.
TableRead<InverterRecord> ReadInverterTable(std::string_view bytes, std::span<const InverterRecord> taken,
                                            std::span<const ExtraColumn> extra) {
    return ReadTable(bytes, taken, Usable::Force, extra);
}

TableRead<ModuleRecord> ReadModuleTable(std::string_view bytes, std::span<const ModuleRecord> taken,
                                        std::span<const ExtraColumn> extra) {
    return ReadTable(bytes, taken, Usable::Force, extra);
}

// The built-in tables take no extra column.
TableRead<InverterRecord> ReadBuiltInInverterTable(std::string_view bytes) {
    // With no extra columns allowed, a header that goes on after the record's columns is refused
    // as having one too many.
    return ReadTable(bytes, std::span<const InverterRecord>(), Usable::Keep, {});
}

TableRead<ModuleRecord> ReadBuiltInModuleTable(std::string_view bytes) {
    return ReadTable(bytes, std::span<const ModuleRecord>(), Usable::Keep, {});
}

std::string WriteInverterTable(std::span<const InverterRecord> records, std::span<const ExtraColumn> extra,
                               std::span<const ExtraCells> cells) {
    return WriteTable(records, extra, cells);
}
std::string WriteModuleTable(std::span<const ModuleRecord> records, std::span<const ExtraColumn> extra,
                             std::span<const ExtraCells> cells) {
    return WriteTable(records, extra, cells);
}

// Here, beside the reader that keeps list texts apart, so the catalogue
// tool, which has no tables, lists entries as the program does.
std::string ListText(const InverterRecord& record) { return JoinMakerAndModel(record); }
std::string ListText(const ModuleRecord& record) { return JoinMakerAndModel(record); }

// Makes the key for comparing list texts: lower case, accents dropped, one byte out for each byte
// in. It works on bytes and not on the locale, so a text folds alike on any machine. The result is
// for comparing, not for showing.
std::string FoldText(std::string_view windows1252) {
    // à to ÿ without their accents; æ, ð, ÷ and þ stay.
    static constexpr std::string_view kLowerBase = "aaaaaa\xE6"
                                                   "ceeeeiiii\xF0"
                                                   "nooooo\xF7"
                                                   "ouuuuy\xFEy";
    // One byte for each of 0xE0 to 0xFF, so the subtraction below cannot run past the end. The
    // literal has to break after \\xE6, because the c that follows would be read as a further hex
    // digit.
    static_assert(kLowerBase.size() == 32);
    std::string out;
    out.reserve(windows1252.size());
    for (const char c : windows1252) {
        auto b = static_cast<unsigned char>(c);
        // Capitals become small letters first, so one table of bases serves both: É, 0xC9, turns
        // into é, 0xE9, and entry 9 of the table gives e.
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 0x20);
        else if (b >= 0xC0 && b <= 0xDE && b != 0xD7) b = static_cast<unsigned char>(b + 0x20);  // À-Þ, not ×
        else if (b == 0x8A || b == 0x8C || b == 0x8E) b = static_cast<unsigned char>(b + 0x10);  // Š Œ Ž
        else if (b == 0x9F) b = 0xFF;                                                            // Ÿ
        // Must follow the lowering above: Ÿ has just become 0xFF and turns into y here, and Š has
        // become 0x9A and turns into s.
        if (b >= 0xE0) b = static_cast<unsigned char>(kLowerBase[b - 0xE0]);
        else if (b == 0x9A) b = 's';
        else if (b == 0x9E) b = 'z';
        out += static_cast<char>(b);
    }
    return out;
}

}  // namespace tesvana
