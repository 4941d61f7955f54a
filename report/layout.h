// The two plain forms of the report window's tree: the text copied to the
// clipboard and the positions of the printed lines.
//
// Both take the tree's lines as the window holds them, so that they copy and
// print exactly what the user sees. The texts are byte strings passed through
// untouched: the window hands in UTF-8, the tests Windows-1252 or ASCII.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "report/report.h"

namespace tesvana {

// One line of the tree. Depth 0 is a root (a section title); any other depth
// is a detail line, however deep it stands.
struct TreeLine {
    std::string text;
    int depth = 0;
};

// The report's lines in tree order: each title (depth 0), then its lines
// (depth 1), section after section.
std::vector<TreeLine> TreeLines(const ReportTree& tree);

// The clipboard text: an empty line before every root, two spaces before
// every detail line, each line ended by CR LF, the last one too:
//   {"Inversor" 0, "Potencia DC: 4000 vatios" 1, "Conjunto" 0}
//     -> "\r\nInversor\r\n  Potencia DC: 4000 vatios\r\n\r\nConjunto\r\n"
//   {} -> ""
std::string CopyText(std::span<const TreeLine> lines);

// Where a line is printed: on line position `position` (0 is the top one),
// at `x` printer pixels from the left of the printable area, bold or not.
struct PrintedLine {
    int position = 0;
    int x = 0;
    bool bold = false;
    std::string text;
};

inline constexpr int kPrintRootX = 20;    // printer pixels, not scaled to the resolution
inline constexpr int kPrintDetailX = 80;  // printer pixels
inline constexpr int kPrintTopY = 10;     // printer pixels above position 0

// Positions of the printed lines, one entry per line in the same order. Every
// root is preceded by an empty position, the first one too; the position
// then advances by one after every line. So line m (from 0) lands on m + r,
// where r counts the roots among lines 0 to m:
//   roots only: A B C                 -> A 1, B 3, C 5        (0, 2, 4 empty)
//   root, two details, root: A a b B  -> A 1, a 2, b 3, B 5   (0, 4 empty)
// Roots are bold at x 20, details regular at x 80. All on one page: the
// report has at most 31 lines, so its last one stands on position 33.
std::vector<PrintedLine> PrintLayout(std::span<const TreeLine> lines);

// The top of the text cell of a line: 10 + position x lineStep pixels below
// the top of the printable area. The line step is the height of the 16-point
// font in printer pixels, 16 x dpi / 72 rounded: 67 at 300 dpi, 133 at 600.
constexpr int PrintLineStep(int dotsPerInch) { return (16 * dotsPerInch + 36) / 72; }
constexpr int PrintY(int position, int lineStep) { return kPrintTopY + position * lineStep; }

}  // namespace tesvana
