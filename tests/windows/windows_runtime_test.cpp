// The Windows build's own hazards. Windows starts threads with the x87 set
// to 53-bit precision, which would round every long double operation to a
// double's significand and change the calculation's results without any
// error; and the C library's printf, which the extended arithmetic's decimal
// digits come from, writes the decimal point of the C locale, which a
// program may set to the user's (a comma in Spain).
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdint>
#include <string>
#include <thread>

#include "catalogue/catalogue.h"
#include "numeric/extended.h"
#include "report/report.h"
#include "sizing/sizing.h"
#include "sizing/sizing_display.h"

namespace tesvana {
namespace {

struct X87State {
    std::uint16_t controlWord = 0;
    bool sumKeepsEpsilon = false;  // 1 + LDBL_EPSILON computed at run time differs from 1
};

X87State ReadX87() {
    X87State state;
    __asm__ volatile("fnstcw %0" : "=m"(state.controlWord));
    volatile long double one = 1.0L;
    volatile long double epsilon = LDBL_EPSILON;
    state.sumKeepsEpsilon = one + epsilon != one;
    return state;
}

void ExpectExtendedPrecision(const X87State& state) {
    EXPECT_EQ((state.controlWord >> 8) & 3, 3) << "precision control: 64-bit significand";
    EXPECT_EQ((state.controlWord >> 10) & 3, 0) << "rounding control: to nearest";
    EXPECT_TRUE(state.sumKeepsEpsilon);
}

TEST(WindowsRuntime, X87HasItsFullPrecisionInEveryThread) {
    static_assert(LDBL_MANT_DIG == 64, "MinGW's long double is the x87's");
    {
        SCOPED_TRACE("main thread");
        ExpectExtendedPrecision(ReadX87());
    }
    X87State worker;
    std::thread([&worker] { worker = ReadX87(); }).join();
    SCOPED_TRACE("std::thread");
    ExpectExtendedPrecision(worker);
}

TEST(WindowsRuntime, PrintfIsMinGWsOwnWithLongDouble) {
    // Microsoft's C library takes long double for double and prints nonsense.
    EXPECT_EQ(__USE_MINGW_ANSI_STDIO, 1);
    EXPECT_EQ((Extended(1) / Extended(3)).ToDecimal(20).digits, "33333333333333333334");
}

// Every report line of a spread of built-in pairs, at temperatures with
// decimals, in the C locale and in Windows locales with a decimal comma.
std::string ReportsOfPairs() {
    const CatalogueView catalogue = BuiltInCatalogue();
    std::string text;
    for (std::size_t i = 0; i < catalogue.inverters.size(); i += 23) {
        for (std::size_t m = 0; m < catalogue.modules.size(); m += 71) {
            SizingResult result;
            const SizingDisplay display =
                CalculateSizing({static_cast<int>(i), static_cast<int>(m), "-12.35", "71.05", m % 2 == 0}, result,
                                catalogue, '.');
            if (!display.moreInfoEnabled) continue;
            const ReportTree tree = BuildReportTree(catalogue.inverters[i], catalogue.modules[m], result);
            for (const ReportSection* section : tree.Sections()) {
                text += section->title + '\n';
                for (const std::string& line : section->lines) text += line + '\n';
            }
        }
    }
    return text;
}

TEST(WindowsRuntime, ReportsDoNotDependOnTheCLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const std::string inC = ReportsOfPairs();
    ASSERT_GT(inC.size(), 10000u) << "the spread of pairs has usable ones";
    for (const char* name : {"Spanish_Spain.1252", "German_Germany.1252"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(std::setlocale(LC_ALL, name), nullptr);
        char comma[8];
        std::snprintf(comma, sizeof comma, "%.1Lf", 1.5L);
        EXPECT_STREQ(comma, "1,5") << "the locale's decimal point is a comma";
        EXPECT_EQ(ReportsOfPairs(), inC);
    }
    std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
}  // namespace tesvana
