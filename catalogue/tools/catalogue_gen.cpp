// Build-time converter: reads the two catalogue source files (UTF-8, tab
// separated, a header row of field names, one entry per row) and writes a C++
// source file holding InverterCatalogue and ModuleCatalogue as constant
// arrays of designated initialisers. The fields, their order, kinds and text
// capacities are read from catalogue/records.h, the entry counts are the
// program's own (catalogue/catalogue.h). Texts become Windows-1252 bytes
// written as octal escapes; numbers are written as the decimal text of the
// source, so each double is the one nearest to that text. Any malformed row
// stops the build with a message naming the file, line and field.
//
// Usage: catalogue_gen <records.h> <inverters.tsv> <modules.tsv> <output.cpp>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "text/windows1252.h"

namespace {

enum class Kind { Text, Real, Int };

struct Field {
    std::string name;
    Kind kind;
    int capacity;  // bytes of a text field, NUL included
};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The fields of `struct <type>` in records.h, in record order: C++ cannot
// list a struct's members, so the tool reads the header, and the compiler
// checks the names and order of the designated initialisers written from
// it. The members stand one a line: "char name[N];", "double name;" or
// "std::int32_t name;", each with an optional comment; anything else there
// stops the build, so no member can be missed.
std::vector<Field> RecordFields(const std::string& path, const std::string& type) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure(path + ": cannot be read");
    std::vector<Field> fields;
    bool inside = false;
    std::string line;
    for (std::size_t lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (!inside) {
            inside = line == "struct " + type + " {";
            continue;
        }
        if (line == "};") return fields;
        std::istringstream words(line.substr(0, line.find("//")));
        std::string kind, declarator, rest;
        if (!(words >> kind)) continue;
        words >> declarator >> rest;
        const auto open = declarator.find('[');
        Field field{declarator.substr(0, open == std::string::npos ? declarator.size() - 1 : open), Kind::Real, 0};
        const bool member = rest.empty() && declarator.size() > 1 && declarator.back() == ';';
        if (member && kind == "char" && open != std::string::npos && declarator.ends_with("];")) {
            field.kind = Kind::Text;
            field.capacity = std::atoi(declarator.c_str() + open + 1);
        } else if (member && kind == "double" && open == std::string::npos) {
            field.kind = Kind::Real;
        } else if (member && kind == "std::int32_t" && open == std::string::npos) {
            field.kind = Kind::Int;
        } else {
            throw Failure(path + ":" + std::to_string(lineNumber) + ": not a member catalogue_gen reads");
        }
        if (field.name.empty() || (field.kind == Kind::Text && field.capacity < 2))
            throw Failure(path + ":" + std::to_string(lineNumber) + ": not a member catalogue_gen reads");
        fields.push_back(field);
    }
    throw Failure(path + ": no complete struct " + type);
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string::size_type start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return cells;
        start = tab + 1;
    }
}

// A text's Windows-1252 bytes. Control characters have no place in a text;
// U+0080 to U+009F are rejected with them, though five have a byte.
std::string ToWindows1252(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        const tesvana::Utf8Character c = tesvana::FirstUtf8Character(utf8);
        if (c.length == 0) throw Failure("not UTF-8");
        const auto byte = tesvana::Windows1252Byte(c.value);
        if (!byte) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.value));
            throw Failure(std::string("character ") + code + " has no Windows-1252 byte");
        }
        if (*byte == 0 || *byte == '\t' || *byte == '\r' || *byte == '\n' || (c.value >= 0x80 && c.value < 0xA0))
            throw Failure("control character in a text");
        out += static_cast<char>(*byte);
        utf8.remove_prefix(c.length);
    }
    return out;
}

std::string TextLiteral(const std::string& bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?') {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", b);
            out += escape;
        }
    }
    return out + "\"";
}

// A real is written as its source text, which must be a plain decimal:
// optional minus, digits, optional point and digits.
std::string RealLiteral(const std::string& text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digitsStart) throw Failure("not a decimal number: '" + text + "'");
    bool point = false;
    if (i < text.size() && text[i] == '.') {
        point = true;
        const std::size_t fractionStart = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == fractionStart) throw Failure("not a decimal number: '" + text + "'");
    }
    if (i != text.size()) throw Failure("not a decimal number: '" + text + "'");
    return point ? text : text + ".0";
}

std::string IntLiteral(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX)
        throw Failure("not a 32-bit integer: '" + text + "'");
    return std::to_string(value);
}

std::string ConvertTable(const std::string& path, const std::vector<Field>& fields, std::size_t expectedRows,
                         const char* type, const char* name, const char* countName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure(path + ": cannot be read");
    std::ostringstream out;
    out << "const " << type << ' ' << name << '[' << countName << "] = {\n";
    std::string line;
    std::size_t lineNumber = 0;
    std::size_t rows = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto cells = SplitTabs(line);
        auto where = [&](const std::string& what) { return Failure(path + ":" + std::to_string(lineNumber) + ": " + what); };
        if (cells.size() != fields.size())
            throw where("expected " + std::to_string(fields.size()) + " fields, found " + std::to_string(cells.size()));
        if (lineNumber == 1) {
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (cells[i] != fields[i].name)
                    throw where("header field " + std::to_string(i + 1) + " is '" + cells[i] + "', expected '" + fields[i].name + "'");
            continue;
        }
        ++rows;
        out << "    {";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field& field = fields[i];
            try {
                out << (i != 0 ? ", ." : ".") << field.name << " = ";
                switch (field.kind) {
                    case Kind::Text: {
                        const std::string bytes = ToWindows1252(cells[i]);
                        if (static_cast<int>(bytes.size()) > field.capacity - 1)
                            throw Failure("text of " + std::to_string(bytes.size()) + " characters does not fit " +
                                          std::to_string(field.capacity) + " bytes");
                        out << TextLiteral(bytes);
                        break;
                    }
                    case Kind::Real: out << RealLiteral(cells[i]); break;
                    case Kind::Int: out << IntLiteral(cells[i]); break;
                }
            } catch (const Failure& failure) {
                throw where(field.name + ": " + failure.what());
            }
        }
        out << "},\n";
    }
    if (lineNumber == 0) throw Failure(path + ": empty file");
    if (rows != expectedRows)
        throw Failure(path + ": " + std::to_string(rows) + " entries, the table holds " + std::to_string(expectedRows));
    out << "};\n\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: catalogue_gen <records.h> <inverters.tsv> <modules.tsv> <output.cpp>\n";
        return 2;
    }
    const char* output = argv[4];
    try {
        std::string body;
        body += ConvertTable(argv[2], RecordFields(argv[1], "InverterRecord"), tesvana::kInverterCount,
                             "InverterRecord", "InverterCatalogue", "kInverterCount");
        body += ConvertTable(argv[3], RecordFields(argv[1], "ModuleRecord"), tesvana::kModuleCount, "ModuleRecord",
                             "ModuleCatalogue", "kModuleCount");
        std::ofstream out(output, std::ios::binary);
        out << "// Generated by catalogue_gen from catalogue/data/*.tsv; edit those files, not this one.\n"
               "#include \"catalogue/catalogue.h\"\n\n"
               "namespace tesvana {\n\n"
            << body << "}  // namespace tesvana\n";
        if (!out) throw Failure(std::string(output) + ": cannot be written");
    } catch (const Failure& failure) {
        std::cerr << "catalogue_gen: " << failure.what() << '\n';
        std::remove(output);
        return 1;
    }
    return 0;
}
