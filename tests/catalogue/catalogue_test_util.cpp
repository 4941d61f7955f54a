/*
 * Finds catalogue entries by their list text and supplies the text folding and the commonest-value
 * search the table tests use. A lookup converts its UTF-8 argument with Cp1252 before walking the
 * table for an exact match. Inverter and Module go through the index functions, so a text with no
 * entry ends in std::out_of_range there too.
 */
#include "catalogue_test_util.h"

#include <stdexcept>

namespace tesvana::testing {

std::string Fold(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        char folded = c;
        if (b >= 'A' && b <= 'Z') folded = static_cast<char>(b + 32);
        else if (b == 0xE1 || b == 0xC1) folded = 'a';
        else if (b == 0xE9 || b == 0xC9) folded = 'e';
        else if (b == 0xED || b == 0xCD) folded = 'i';
        else if (b == 0xF3 || b == 0xD3) folded = 'o';
        else if (b == 0xFA || b == 0xDA || b == 0xFC || b == 0xDC) folded = 'u';
        else if (b == 0xF1 || b == 0xD1) folded = 'n';
        out += folded;
    }
    return out;
}

std::string Cp1252(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b == 0xC3 && i + 1 < utf8.size()) {
            // C3 leads U+00C0 to U+00FF: the low six bits of the next byte are kept and C0 is put
            // back, so C3 B3 (ó) gives 33, then F3.
            out += static_cast<char>((static_cast<unsigned char>(utf8[++i]) & 0x3F) | 0xC0);
        } else if (b == 0xC2 && i + 1 < utf8.size()) {
            // After C2 the second byte already is the Latin-1 value.
            out += utf8[++i];
        } else {
            out += utf8[i];
        }
    }
    return out;
}

std::size_t InverterIndex(std::string_view utf8ListText) {
    const std::string wanted = Cp1252(utf8ListText);
    for (std::size_t i = 0; i < kInverterCount; ++i)
        if (ListText(InverterCatalogue[i]) == wanted) return i;
    throw std::out_of_range("no inverter " + std::string(utf8ListText));
}

std::size_t ModuleIndex(std::string_view utf8ListText) {
    const std::string wanted = Cp1252(utf8ListText);
    for (std::size_t i = 0; i < kModuleCount; ++i)
        if (ListText(ModuleCatalogue[i]) == wanted) return i;
    throw std::out_of_range("no module " + std::string(utf8ListText));
}

const InverterRecord& Inverter(std::string_view text) { return InverterCatalogue[InverterIndex(text)]; }
const ModuleRecord& Module(std::string_view text) { return ModuleCatalogue[ModuleIndex(text)]; }

std::pair<double, int> MostCommon(const FieldStats& stats, bool skipZero) {
    std::pair<double, int> best{0, 0};
    for (const auto& [value, count] : stats.counts) {
        if (skipZero && value == 0) continue;
        // The map runs in ascending order and the test is strict, so a tie goes to the smallest
        // value. With nothing counted the result stays {0, 0}.
        if (count > best.second) best = {value, count};
    }
    return best;
}

}  // namespace tesvana::testing
