// Build-time converter: reads the two catalogue source files (UTF-8, tab
// separated, a header row of field names, one entry per row) and writes a C++
// source file holding InverterCatalogue and ModuleCatalogue as constant
// arrays of designated initialisers. The files are read by the same code and
// rules as the user's own tables (catalogue/table_file.h), but any problem
// at all stops the build with a message naming the file, line and field, and
// the tables must have exactly the program's entry counts
// (catalogue/catalogue.h). The fields come from catalogue/fields.cpp, which
// the tool checks against the members of records.h. Texts are written as
// octal escapes of their Windows-1252 bytes; each real as the shortest text
// that reads back to the double read from the source, so the compiler makes
// it the same double.
//
// Usage: catalogue_gen <records.h> <inverters.tsv> <modules.tsv> <output.cpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/fields.h"
#include "catalogue/table_file.h"

namespace {

using Kind = tesvana::FieldKind;

struct Field {
    std::string name;
    Kind kind;
    std::size_t capacity;  // bytes of a text field, NUL included
};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The fields of `struct <type>` in records.h, in record order: C++ cannot
// list a struct's members, so the tool reads the header to check the field
// list it reads the tables with, and the compiler checks the names and order
// of the designated initialisers written from it. The members stand one a line: "char name[N];", "double name;" or
// "std::int32_t name;", each with an optional comment; anything else there
// stops the build, so no member can be missed.
std::vector<Field> RecordFields(const std::string& path, const std::string& type) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure(path + ": no se puede leer");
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
            field.capacity = static_cast<std::size_t>(std::max(0, std::atoi(declarator.c_str() + open + 1)));
        } else if (member && kind == "double" && open == std::string::npos) {
            field.kind = Kind::Real;
        } else if (member && kind == "std::int32_t" && open == std::string::npos) {
            field.kind = Kind::Int;
        } else {
            throw Failure(path + ":" + std::to_string(lineNumber) + ": no es un miembro que catalogue_gen sepa leer");
        }
        if (field.name.empty() || (field.kind == Kind::Text && field.capacity < 2))
            throw Failure(path + ":" + std::to_string(lineNumber) + ": no es un miembro que catalogue_gen sepa leer");
        fields.push_back(field);
    }
    throw Failure(path + ": no hay un struct " + type + " completo");
}

// The member list of records.h must be the one the table files are read
// with (catalogue/fields.cpp).
template <typename Record>
void CheckFields(const std::string& path, const std::string& type) {
    const std::vector<Field> declared = RecordFields(path, type);
    const auto fields = tesvana::FieldsOf<Record>();
    for (std::size_t i = 0; i < declared.size() || i < fields.size(); ++i) {
        const bool same = i < declared.size() && i < fields.size() && declared[i].name == fields[i].name &&
                          declared[i].kind == fields[i].kind && declared[i].capacity == fields[i].capacity;
        if (!same)
            throw Failure(path + ": el miembro " + std::to_string(i + 1) + " de struct " + type +
                          " no es el de catalogue/fields.cpp");
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure(path + ": no se puede leer");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string TextLiteral(std::string_view bytes) {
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

// The shortest plain decimal that reads back to the double, which the
// compiler reads back to the same double; ".0" keeps it a floating literal.
std::string RealLiteral(double value) {
    char text[512];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    std::string literal(text, result.ptr);
    if (literal.find('.') == std::string::npos) literal += ".0";
    return literal;
}

// The table read with the same rules as the user's own tables, but any
// problem at all stops the build.
template <typename Record>
std::string ConvertTable(const std::string& path, std::size_t expectedRows, const char* type, const char* name,
                         const char* countName) {
    const std::string bytes = ReadFile(path);
    tesvana::TableRead<Record> read;
    if constexpr (std::is_same_v<Record, tesvana::InverterRecord>) {
        read = tesvana::ReadBuiltInInverterTable(bytes);
    } else {
        read = tesvana::ReadBuiltInModuleTable(bytes);
    }
    if (!read.problems.empty()) {
        const tesvana::RowProblem& problem = read.problems.front();
        std::string where = path;
        if (problem.line != 0) where += ":" + std::to_string(problem.line);
        if (!problem.field.empty()) where += ": " + problem.field;
        throw Failure(where + ": " + problem.message);
    }
    if (read.records.size() != expectedRows)
        throw Failure(path + ": " + std::to_string(read.records.size()) + " entradas, la tabla tiene " +
                      std::to_string(expectedRows));

    std::ostringstream out;
    out << "const " << type << ' ' << name << '[' << countName << "] = {\n";
    const auto fields = tesvana::FieldsOf<Record>();
    for (const Record& record : read.records) {
        out << "    {";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const tesvana::RecordField<Record>& field = fields[i];
            out << (i != 0 ? ", ." : ".") << field.name << " = ";
            switch (field.kind) {
                case Kind::Text: out << TextLiteral(tesvana::TextOf(field, record)); break;
                case Kind::Real: out << RealLiteral(record.*field.real); break;
                case Kind::Int: out << record.*field.integer; break;
            }
        }
        out << "},\n";
    }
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
        CheckFields<tesvana::InverterRecord>(argv[1], "InverterRecord");
        CheckFields<tesvana::ModuleRecord>(argv[1], "ModuleRecord");
        body += ConvertTable<tesvana::InverterRecord>(argv[2], tesvana::kInverterCount, "InverterRecord",
                                                      "InverterCatalogue", "kInverterCount");
        body += ConvertTable<tesvana::ModuleRecord>(argv[3], tesvana::kModuleCount, "ModuleRecord",
                                                    "ModuleCatalogue", "kModuleCount");
        std::ofstream out(output, std::ios::binary);
        out << "// Generated by catalogue_gen from catalogue/data/*.tsv; edit those files, not this one.\n"
               "#include \"catalogue/catalogue.h\"\n\n"
               "namespace tesvana {\n\n"
            << body << "}  // namespace tesvana\n";
        if (!out) throw Failure(std::string(output) + ": no se puede escribir");
    } catch (const Failure& failure) {
        std::cerr << "catalogue_gen: " << failure.what() << '\n';
        std::remove(output);
        return 1;
    }
    return 0;
}
