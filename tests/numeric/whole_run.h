// The whole calculation and report over a catalogue, as lines of text, so
// that two builds of the core (x87 and MPFR extended arithmetic) can be
// compared result for result. Both builds compile this file; each gets the
// Extended of its own core.
//
// The work is cut into blocks: one inverter at one pair of temperatures,
// with every module, with and without the nominal power. A block's lines
// are every stored value of SizingResult (as bits), the display, and the
// report tree of the valid runs without the nominal power at three of the
// pairs of temperatures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

namespace tesvana::testing {

// "built-in": the program's tables; "synthetic": made-up entries with data
// sheet-like values (two decimals, coefficients of either sign), so that
// the comparison has something to work on whatever the tables hold.
CatalogueView WholeRunCatalogue(std::string_view name);

int WholeRunBlockCount(const CatalogueView& catalogue);

// What the block is: "inverter 12 at -10/70".
std::string WholeRunBlockName(const CatalogueView& catalogue, int block);

std::vector<std::string> WholeRunLines(const CatalogueView& catalogue, int block);

// A digest of the block's lines, and whether any run in it was valid.
struct BlockDigest {
    std::uint64_t digest = 0;
    int validRuns = 0;
};
BlockDigest WholeRunDigest(const CatalogueView& catalogue, int block);

}  // namespace tesvana::testing
