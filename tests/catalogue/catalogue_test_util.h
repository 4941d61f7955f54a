// Helpers shared by the catalogue tests: finding entries by list text,
// folding Windows-1252 text for comparisons that ignore case and accents,
// and the statistics of one numeric field.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"

namespace tesvana::testing {

// Lower case, accents removed (the accented letters the tables use).
std::string Fold(std::string_view windows1252);

// Windows-1252 bytes of a UTF-8 literal (Latin-1 range only).
std::string Cp1252(std::string_view utf8);

const InverterRecord& Inverter(std::string_view utf8ListText);
const ModuleRecord& Module(std::string_view utf8ListText);
std::size_t InverterIndex(std::string_view utf8ListText);
std::size_t ModuleIndex(std::string_view utf8ListText);

struct FieldStats {
    double smallest = 0;
    double largest = 0;
    std::map<double, int> counts;
};

template <typename Record>
FieldStats Stats(std::span<const Record> table, const std::function<double(const Record&)>& field) {
    FieldStats stats;
    stats.smallest = stats.largest = field(table[0]);
    for (const Record& record : table) {
        const double value = field(record);
        stats.smallest = std::min(stats.smallest, value);
        stats.largest = std::max(stats.largest, value);
        ++stats.counts[value];
    }
    return stats;
}

// The value held most often, and how often.
std::pair<double, int> MostCommon(const FieldStats& stats, bool skipZero = false);

}  // namespace tesvana::testing
