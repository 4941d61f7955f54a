// The user's own components for the benchmarks: `inverters` inverters and
// `modules` modules written into `folder` as the store keeps them
// ("inversores.tsv", "modulos.tsv"), copies of built-in entries in turn
// under model names of their own ("Propio 0001", ...).
#pragma once

#include <string>

namespace tesvana::bench {

void WriteOwnTables(const std::string& folder, int inverters, int modules);

// The counts the start-up goal is stated for.
inline constexpr int kOwnInverters = 100;
inline constexpr int kOwnModules = 1000;

}  // namespace tesvana::bench
