// Build-time converter: reads the two catalogue source files (UTF-8, tab
// separated, a header row of field names, one entry per row) and writes a C++
// source file holding InverterCatalogue and ModuleCatalogue as constant
// arrays. Texts become Windows-1252 bytes written as octal escapes; numbers
// are written as the decimal text of the source, so each double is the one
// nearest to that text. Any malformed row stops the build with a message
// naming the file, line and field.
//
// Usage: catalogue_gen <inverters.tsv> <modules.tsv> <output.cpp>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

enum class Kind { Text, Real, Int };

struct Field {
    const char* name;
    Kind kind;
    int capacity;  // bytes of a text field, NUL included
};

// Field lists in record order; they must match catalogue/records.h.
const std::vector<Field> kInverterFields = {
    {"maker", Kind::Text, 20},          {"model", Kind::Text, 36},
    {"maxDcPowerW", Kind::Real, 0},     {"nominalAcPowerW", Kind::Real, 0},
    {"auxFigure", Kind::Real, 0},       {"euroEfficiencyPct", Kind::Real, 0},
    {"mpptMinV", Kind::Real, 0},        {"mpptMaxV", Kind::Real, 0},
    {"startVoltageV", Kind::Real, 0},   {"maxDcVoltageV", Kind::Real, 0},
    {"maxDcCurrentA", Kind::Real, 0},   {"inputCount", Kind::Real, 0},
    {"threePhase", Kind::Int, 0},       {"usable", Kind::Int, 0},
};

const std::vector<Field> kModuleFields = {
    {"maker", Kind::Text, 25},
    {"model", Kind::Text, 31},
    {"nominalPowerW", Kind::Real, 0},
    {"tolerancePlusPct", Kind::Real, 0},
    {"toleranceMinusPct", Kind::Real, 0},
    {"mppVoltageV", Kind::Real, 0},
    {"mppCurrentA", Kind::Real, 0},
    {"openCircuitVoltageV", Kind::Real, 0},
    {"shortCircuitCurrentA", Kind::Real, 0},
    {"voltageTempCoeffPct", Kind::Real, 0},
    {"currentTempCoeffPct", Kind::Real, 0},
    {"powerTempCoeffPct", Kind::Real, 0},
    {"maxSystemVoltageV", Kind::Int, 0},
    {"country", Kind::Text, 20},
    {"cellMaker", Kind::Text, 24},
    {"efficiencyPct", Kind::Real, 0},
    {"technology", Kind::Text, 32},
    {"cellCount", Kind::Int, 0},
    {"cellShape", Kind::Text, 20},
    {"lengthMm", Kind::Real, 0},
    {"widthMm", Kind::Real, 0},
    {"thicknessMm", Kind::Real, 0},
    {"frame", Kind::Text, 20},
    {"connector", Kind::Text, 20},
    {"weightKg", Kind::Real, 0},
    {"usable", Kind::Int, 0},
};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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

// Windows-1252 byte of a Unicode code point, or -1 when it has none.
int Windows1252Byte(std::uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    static const std::uint32_t kHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp) return 0x80 + i;
    return -1;
}

std::string ToWindows1252(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = 0;
        int extra = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            throw Failure("not UTF-8");
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= utf8.size()) throw Failure("truncated UTF-8 sequence");
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) throw Failure("not UTF-8");
            cp = (cp << 6) | (next & 0x3F);
        }
        const int byte = Windows1252Byte(cp);
        if (byte < 0) throw Failure("character U+" + std::to_string(cp) + " has no Windows-1252 byte");
        if (byte == 0 || byte == '\t' || byte == '\r' || byte == '\n') throw Failure("control character in a text");
        out += static_cast<char>(byte);
        i += 1 + extra;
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
                if (i != 0) out << ", ";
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
                throw where(std::string(field.name) + ": " + failure.what());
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
    if (argc != 4) {
        std::cerr << "usage: catalogue_gen <inverters.tsv> <modules.tsv> <output.cpp>\n";
        return 2;
    }
    try {
        std::string body;
        body += ConvertTable(argv[1], kInverterFields, 279, "InverterRecord", "InverterCatalogue", "kInverterCount");
        body += ConvertTable(argv[2], kModuleFields, 955, "ModuleRecord", "ModuleCatalogue", "kModuleCount");
        std::ofstream out(argv[3], std::ios::binary);
        out << "// Generated by catalogue_gen from catalogue/data/*.tsv; edit those files, not this one.\n"
               "#include \"catalogue/catalogue.h\"\n\n"
               "namespace tesvana {\n\n"
            << body << "}  // namespace tesvana\n";
        if (!out) throw Failure(std::string(argv[3]) + ": cannot be written");
    } catch (const Failure& failure) {
        std::cerr << "catalogue_gen: " << failure.what() << '\n';
        std::remove(argv[3]);
        return 1;
    }
    return 0;
}
