// The whole calculation and report with the x87's extended arithmetic (this
// binary) against the same with MPFR (a second build of the
// core, run as a separate program): every stored value, text, colour and
// report line, for every pair of a catalogue at a grid of temperatures.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "numeric/extended.h"
#include "whole_run.h"

static_assert(!tesvana::Extended::kUsesMpfr, "this side of the comparison uses the x87");

namespace tesvana::testing {
namespace {

// The output of a command, line by line; empty with a failure when it fails.
std::vector<std::string> CommandLines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return lines;
    }
    std::string line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
    }
    if (pclose(pipe) != 0) {
        ADD_FAILURE() << command << " failed";
        lines.clear();
    }
    return lines;
}

std::string Mpfr(const std::string& arguments) { return std::string(TESVANA_MPFR_WHOLE_RUN) + " " + arguments; }

// Compares block digests; for the first blocks that differ, finds the first
// line that differs and shows both.
void CompareWithMpfr(const std::string& catalogueName) {
    const CatalogueView catalogue = WholeRunCatalogue(catalogueName);
    const int blocks = WholeRunBlockCount(catalogue);

    // The MPFR side runs in its own process while this one computes.
    FILE* pipe = popen(Mpfr("digests " + catalogueName).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::uint64_t> native(static_cast<std::size_t>(blocks));
    int validRuns = 0;
    for (int block = 0; block < blocks; ++block) {
        const BlockDigest d = WholeRunDigest(catalogue, block);
        native[static_cast<std::size_t>(block)] = d.digest;
        validRuns += d.validRuns;
    }
    std::vector<std::uint64_t> mpfr;
    int index = 0;
    std::uint64_t digest = 0;
    while (std::fscanf(pipe, "%d %" SCNx64, &index, &digest) == 2) mpfr.push_back(digest);
    ASSERT_EQ(pclose(pipe), 0) << "the MPFR side failed";
    ASSERT_EQ(mpfr.size(), native.size()) << "the MPFR side gave another number of blocks";
    EXPECT_GT(validRuns, 0) << "no valid run: the comparison would show nothing";

    int shown = 0;
    for (int block = 0; block < blocks && shown < 3; ++block) {
        if (mpfr[static_cast<std::size_t>(block)] == native[static_cast<std::size_t>(block)]) continue;
        ++shown;
        const std::vector<std::string> nativeLines = WholeRunLines(catalogue, block);
        const std::vector<std::string> mpfrLines =
            CommandLines(Mpfr("lines " + catalogueName + " " + std::to_string(block)));
        std::size_t line = 0;
        while (line < nativeLines.size() && line < mpfrLines.size() && nativeLines[line] == mpfrLines[line]) {
            ++line;
        }
        ADD_FAILURE() << WholeRunBlockName(catalogue, block) << ", line " << line + 1 << ":\n  x87:      "
                      << (line < nativeLines.size() ? nativeLines[line] : "(none)")
                      << "\n  MPFR:     " << (line < mpfrLines.size() ? mpfrLines[line] : "(none)");
    }
}

TEST(WholeRun, MpfrAgreesWithX87OnSyntheticTables) { CompareWithMpfr("synthetic"); }

TEST(WholeRun, MpfrAgreesWithX87OnBuiltInTables) {
    const CatalogueView catalogue = BuiltInCatalogue();
    bool anyUsable = false;
    for (const InverterRecord& inverter : catalogue.inverters) anyUsable = anyUsable || inverter.usable != 0;
    if (!anyUsable) GTEST_SKIP() << "the built-in tables are empty";
    CompareWithMpfr("built-in");
}

}  // namespace
}  // namespace tesvana::testing
