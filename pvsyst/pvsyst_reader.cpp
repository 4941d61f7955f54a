#include "pvsyst/pvsyst_reader.h"

#include <algorithm>
#include <set>

#include "text/windows1252.h"

namespace tesvana {

namespace {

// Real files nest four levels at most; the bound keeps each close's search
// of the open sections short whatever the input.
constexpr std::size_t kDeepestNesting = 32;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerChar(x) == LowerChar(y);
           });
}

bool StartsIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Control bytes other than tab, line ends, form feed and the old end-of-file
// mark (1A) are not in a text file.
bool IsText(std::string_view bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A;
    });
}

// Calls `line` with each line, trimmed; LF, CR LF and CR all end a line.
// Stops when `line` returns false.
template <typename Line>
void ForEachLine(std::string_view bytes, Line line) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        const std::string_view text = Trim(bytes.substr(0, end));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!text.empty() && !line(text)) return;
    }
}

// The section an "End of ..." line closes: "End of PVObject pvCommercial" ->
// "pvCommercial", "End of Remarks=..." -> "Remarks". Empty if it is no close.
std::string_view ClosedName(std::string_view line) {
    constexpr std::string_view kEnd = "End of ";
    if (!StartsIgnoringCase(line, kEnd)) return {};
    std::string_view name = Trim(line.substr(kEnd.size()));
    constexpr std::string_view kObject = "PVObject ";
    if (StartsIgnoringCase(name, kObject)) name = Trim(name.substr(kObject.size()));
    return name.substr(0, name.find_first_of("=, \t"));
}

}  // namespace

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerChar);
    return lower;
}

std::optional<std::string_view> PvsystText::Find(std::string_view section, std::string_view key) const {
    const auto found = values.find({LowerAscii(section), LowerAscii(key)});
    if (found == values.end()) return std::nullopt;
    return found->second;
}

PvsystText ReadPvsystText(std::string_view bytes, const std::vector<std::string_view>& keys) {
    PvsystText file;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    if (bytes.find_first_not_of(" \t\f\r\n") == std::string_view::npos) {
        file.error = "el archivo está vacío";
        return file;
    }
    if (!IsText(bytes)) {
        file.error = "no es un archivo de texto";
        return file;
    }
    file.utf8 = IsUtf8(bytes);

    // First pass: the names that some line closes, so that "Converter=
    // TConverter" can be told from an ordinary value.
    std::set<std::string> closed;
    ForEachLine(bytes, [&](std::string_view line) {
        const std::string_view name = ClosedName(line);
        if (!name.empty()) closed.insert(LowerAscii(name));
        return true;
    });

    std::vector<std::string_view> open;
    ForEachLine(bytes, [&](std::string_view line) {
        const std::string_view name = ClosedName(line);
        if (!name.empty()) {
            if (open.empty()) return false;
            const auto at = std::find_if(open.rbegin(), open.rend(),
                                         [&](std::string_view section) { return EqualIgnoringCase(section, name); });
            if (at == open.rend()) return true;
            open.erase(std::prev(at.base()), open.end());
            file.complete = open.empty();
            return !file.complete;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return !open.empty();
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (open.empty()) {
            // The first line names the object; anything else is no such file.
            if (!EqualIgnoringCase(key, "PVObject_") || value.empty()) return false;
            file.topObject = value;
            open.push_back(value);
            return true;
        }
        std::string_view opens;
        if (StartsIgnoringCase(key, "PVObject_") && !value.empty()) {
            opens = value;
        } else if (const std::size_t comma = key.find(','); comma != std::string_view::npos) {
            if (closed.count(LowerAscii(Trim(key.substr(0, comma))))) opens = Trim(key.substr(0, comma));
        } else if (!value.empty() && closed.count(LowerAscii(value))) {
            opens = value;
        }
        if (!opens.empty()) {
            if (open.size() == kDeepestNesting) {
                file.error = "las secciones del archivo están anidadas a demasiada profundidad";
                return false;
            }
            open.push_back(opens);
            return true;
        }
        if (std::any_of(keys.begin(), keys.end(), [&](std::string_view k) { return EqualIgnoringCase(k, key); }))
            file.values.emplace(std::pair{LowerAscii(open.back()), LowerAscii(key)}, value);
        return true;
    });
    return file;
}

}  // namespace tesvana
