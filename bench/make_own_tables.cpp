// Writes the benchmarks' own components (100 inverters, 1,000 modules) into
// FOLDER, for startup.sh and memory.sh to start the program on.
// Usage: make_own_tables FOLDER
#include <cstdio>
#include <exception>

#include "bench/own_tables.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_own_tables FOLDER\n");
        return 2;
    }
    try {
        tesvana::bench::WriteOwnTables(argv[1], tesvana::bench::kOwnInverters, tesvana::bench::kOwnModules);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_own_tables: %s\n", e.what());
        return 1;
    }
    return 0;
}
