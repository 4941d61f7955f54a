/*
 * Flattens the report into title and detail lines, then turns such a list into clipboard text or
 * print positions, both telling titles by the same depth test.
 */
#include "report/layout.h"

namespace tesvana {

namespace {
bool IsRoot(const TreeLine& line) { return line.depth == 0; }
}  // namespace

std::vector<TreeLine> TreeLines(const ReportTree& tree) {
    std::vector<TreeLine> lines;
    for (const ReportSection* section : tree.Sections()) {
        // Texts are copied, so the list stays valid once the tree is gone.
        lines.push_back({section->title, 0});
        for (const std::string& line : section->lines) lines.push_back({line, 1});
    }
    return lines;
}

std::string CopyText(std::span<const TreeLine> lines) {
    std::string text;
    for (const TreeLine& line : lines) {
        if (IsRoot(line)) {
            text += "\r\n";
        } else {
            text += "  ";
        }
        text += line.text;
        text += "\r\n";
    }
    return text;
}

std::vector<PrintedLine> PrintLayout(std::span<const TreeLine> lines) {
    std::vector<PrintedLine> printed;
    printed.reserve(lines.size());
    int position = 0;
    for (const TreeLine& line : lines) {
        const bool root = IsRoot(line);
        // Here `position` is the next free one: after a detail on 3 it is 4, so a root skips to 5
        // and leaves 4 empty.
        if (root) ++position;  // an empty position before every root
        printed.push_back({position, root ? kPrintRootX : kPrintDetailX, root, line.text});
        ++position;
    }
    return printed;
}

}  // namespace tesvana
