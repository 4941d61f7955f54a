/*
 * Builds both tables in memory from the built-in entries, turns each into text and saves it,
 * inverters first. A failure seen while writing is thrown, so the inverter file may already exist
 * when the module file fails.
 */
#include "bench/own_tables.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/table_file.h"

namespace tesvana::bench {
namespace {

// Goes round the built-in entries as often as needed: with 955 modules, i = 955 takes entry 0
// again, as "Propio 0956".
template <typename Record>
std::vector<Record> Copies(std::span<const Record> builtIn, int count) {
    std::vector<Record> own;
    for (int i = 0; i < count; ++i) {
        Record record = builtIn[static_cast<std::size_t>(i) % builtIn.size()];
        char model[24];
        // Four digits are the least, not the most: the 10,000th copy is "Propio 10000".
        std::snprintf(model, sizeof model, "Propio %04d", i + 1);
        FillText(record.model, model);
        record.usable = 1;
        own.push_back(record);
    }
    return own;
}

void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteOwnTables(const std::string& folder, int inverters, int modules) {
    const CatalogueView builtIn = BuiltInCatalogue();
    std::filesystem::create_directories(folder);
    Write(std::filesystem::path(folder) / "inversores.tsv", WriteInverterTable(Copies(builtIn.inverters, inverters)));
    Write(std::filesystem::path(folder) / "modulos.tsv", WriteModuleTable(Copies(builtIn.modules, modules)));
}

}  // namespace tesvana::bench
