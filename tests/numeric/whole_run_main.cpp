// The MPFR build's side of the whole-run comparison, run by
// whole_run_test.cpp:
//   extended_whole_run_mpfr digests <catalogue>       one line per block: index, digest
//   extended_whole_run_mpfr lines <catalogue> <block>  the block's lines
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "numeric/extended.h"
#include "whole_run.h"

static_assert(tesvana::Extended::kUsesMpfr, "this side of the comparison uses MPFR");

int main(int argc, char** argv) {
    using namespace tesvana::testing;
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "digests" && argc == 3) {
        const tesvana::CatalogueView catalogue = WholeRunCatalogue(argv[2]);
        for (int block = 0; block < WholeRunBlockCount(catalogue); ++block) {
            std::printf("%d %016" PRIx64 "\n", block, WholeRunDigest(catalogue, block).digest);
        }
        return 0;
    }
    if (mode == "lines" && argc == 4) {
        const tesvana::CatalogueView catalogue = WholeRunCatalogue(argv[2]);
        for (const std::string& line : WholeRunLines(catalogue, std::atoi(argv[3]))) std::printf("%s\n", line.c_str());
        return 0;
    }
    std::fprintf(stderr, "usage: %s digests <catalogue> | lines <catalogue> <block>\n", argv[0]);
    return 2;
}
