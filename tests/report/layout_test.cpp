#include "report/layout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/report_fixture.h"
#include "text/windows1252.h"

namespace tesvana {
namespace {

using namespace report_testing;

// Where one line is expected on paper.
struct Placement {
    int position;
    int x;
    bool bold;
};

bool operator==(const PrintedLine& printed, const Placement& expected) {
    return printed.position == expected.position && printed.x == expected.x && printed.bold == expected.bold;
}

struct LayoutCase {
    const char* name;
    std::vector<TreeLine> lines;
    std::string copied;
    std::vector<Placement> printed;
};

TEST(ReportLayoutTest, CopiedTextAndPrintPositions) {
    const LayoutCase cases[] = {
        {"roots only",
         {{"Inversor", 0}, {"Módulo"_w1252, 0}, {"Conjunto", 0}},
         "\r\nInversor\r\n\r\nMódulo\r\n\r\nConjunto\r\n"_w1252,
         {{1, 20, true}, {3, 20, true}, {5, 20, true}}},
        {"a root with two details, then a root",
         {{"A", 0}, {"a1", 1}, {"a2", 1}, {"B", 0}},
         "\r\nA\r\n  a1\r\n  a2\r\n\r\nB\r\n",
         {{1, 20, true}, {2, 80, false}, {3, 80, false}, {5, 20, true}}},
        {"any depth below the root is a detail line",
         {{"A", 0}, {"a", 1}, {"a.1", 2}, {"a.1.1", 3}},
         "\r\nA\r\n  a\r\n  a.1\r\n  a.1.1\r\n",
         {{1, 20, true}, {2, 80, false}, {3, 80, false}, {4, 80, false}}},
        {"texts pass byte for byte (UTF-8 from the window)",
         {{"M\xc3\xb3" "dulo", 0}, {"Potencia (25\xc2\xba): 330.2 vatios", 1}, {"  two blanks kept  ", 1}},
         "\r\nM\xc3\xb3" "dulo\r\n  Potencia (25\xc2\xba): 330.2 vatios\r\n    two blanks kept  \r\n",
         {{1, 20, true}, {2, 80, false}, {3, 80, false}}},
        {"details before any root", {{"x", 1}, {"A", 0}}, "  x\r\n\r\nA\r\n", {{0, 80, false}, {2, 20, true}}},
        {"an empty line of text is still a line", {{"", 0}, {"", 1}}, "\r\n\r\n  \r\n", {{1, 20, true}, {2, 80, false}}},
        {"nothing", {}, "", {}},
    };
    for (const LayoutCase& c : cases) {
        EXPECT_EQ(CopyText(c.lines), c.copied) << c.name;

        const std::vector<PrintedLine> printed = PrintLayout(c.lines);
        ASSERT_EQ(printed.size(), c.printed.size()) << c.name;
        for (std::size_t i = 0; i < printed.size(); ++i) {
            EXPECT_TRUE(printed[i] == c.printed[i])
                << c.name << ", line " << i << ": position " << printed[i].position << ", x " << printed[i].x
                << ", bold " << printed[i].bold;
            EXPECT_EQ(printed[i].text, c.lines[i].text) << c.name << ", line " << i;
        }
    }
}

TEST(ReportLayoutTest, DefaultReport) {
    ReportTree tree;
    tree.inverter = {"Inversor", kDefaultInverterLines};
    tree.module = {"Módulo"_w1252, kDefaultModuleLines};
    tree.array = {"Conjunto", kDefaultArrayLines};
    const std::vector<TreeLine> lines = TreeLines(tree);

    // Tree order: each title at depth 0, then its lines at depth 1.
    std::vector<TreeLine> expectedLines;
    for (const ReportSection* section : tree.Sections()) {
        expectedLines.push_back({section->title, 0});
        for (const std::string& line : section->lines) expectedLines.push_back({line, 1});
    }
    ASSERT_EQ(lines.size(), 31u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expectedLines[i].text) << i;
        EXPECT_EQ(lines[i].depth, expectedLines[i].depth) << i;
    }

    // "Inversor" on 1, its lines on 2 to 10, "Módulo" on 12, its lines on 13
    // to 27, "Conjunto" on 29, its lines on 30 to 33.
    std::vector<Placement> expectedPlaces;
    auto section = [&](int title, int firstLine, int lastLine) {
        expectedPlaces.push_back({title, 20, true});
        for (int n = firstLine; n <= lastLine; ++n) expectedPlaces.push_back({n, 80, false});
    };
    section(1, 2, 10);
    section(12, 13, 27);
    section(29, 30, 33);
    const std::vector<PrintedLine> printed = PrintLayout(lines);
    ASSERT_EQ(printed.size(), expectedPlaces.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
        EXPECT_TRUE(printed[i] == expectedPlaces[i]) << "line " << i << " on " << printed[i].position;
    }

    // 34 copied lines: an empty line before each title, two blanks before
    // each detail line, every line ended by CR LF.
    std::string expectedCopy = "\r\nInversor\r\n";
    for (const std::string& line : kDefaultInverterLines) expectedCopy += "  " + line + "\r\n";
    expectedCopy += "\r\nMódulo\r\n"_w1252;
    for (const std::string& line : kDefaultModuleLines) expectedCopy += "  " + line + "\r\n";
    expectedCopy += "\r\nConjunto\r\n";
    for (const std::string& line : kDefaultArrayLines) expectedCopy += "  " + line + "\r\n";
    const std::string copied = CopyText(lines);
    EXPECT_EQ(copied, expectedCopy);
    EXPECT_EQ(copied.rfind("\r\nInversor\r\n  Referencia: PowerOne/Quirvel TRV-3300-OUTD-ES\r\n", 0), 0u);
    std::size_t lineEnds = 0;
    for (std::size_t at = copied.find("\r\n"); at != std::string::npos; at = copied.find("\r\n", at + 2)) {
        ++lineEnds;
    }
    EXPECT_EQ(lineEnds, 34u);
}

// The worked example on paper: where the tops of its text cells fall, in
// printer pixels, at 300 and 600 dpi (line steps 67 and 133), as the printing
// module places them: position from PrintLayout, then PrintY.
TEST(ReportLayoutTest, WorkedExampleInPrinterPixels) {
    ReportTree tree;
    tree.inverter = {"Inversor", kDefaultInverterLines};
    tree.module = {"Módulo"_w1252, kDefaultModuleLines};
    tree.array = {"Conjunto", kDefaultArrayLines};
    const std::vector<PrintedLine> printed = PrintLayout(TreeLines(tree));
    ASSERT_EQ(printed.size(), 31u);

    struct Case {
        int dpi;
        std::size_t line;  // in tree order
        int y;
    };
    const Case cases[] = {
        // "Inversor" on position 1, its first line on 2, "Módulo" on 12,
        // "Conjunto" on 29, the last line on 33.
        {300, 0, 77},  {300, 1, 144}, {300, 10, 814},  {300, 26, 1953}, {300, 30, 2221},
        {600, 0, 143}, {600, 1, 276}, {600, 10, 1606}, {600, 26, 3867}, {600, 30, 4399},
        {72, 0, 26},   {72, 30, 538},
    };
    for (const Case& c : cases) {
        const int step = PrintLineStep(c.dpi);
        EXPECT_EQ(PrintY(printed[c.line].position, step), c.y) << c.dpi << " dpi, line " << c.line;
    }
    // Everything on one sheet: the last line's cell ends within Letter's 11
    // inches (A4 is taller) at either resolution.
    for (int dpi : {300, 600}) EXPECT_LT(PrintY(printed.back().position + 1, PrintLineStep(dpi)), 11 * dpi);
}

}  // namespace
}  // namespace tesvana
