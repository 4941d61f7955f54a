#include "own/ProblemText.h"

#include <QStringList>
#include <algorithm>

#include "catalogue/fields.h"
#include "own/OwnExtras.h"

namespace tesvana {

QString FieldInText(std::string_view column) {
    // The two tables share only maker, model and usable, whose labels agree.
    std::string label = FieldLabelInText<InverterRecord>(column);
    // A label equal to the column name counts as not found, so the search goes on from inverter to
    // module to extra labels.
    if (label == column) label = FieldLabelInText<ModuleRecord>(column);
    if (label == column) {
        const std::string extra = ExtraLabelInText(column);
        if (!extra.empty()) label = extra;
    }
    return QString::fromStdString(label);
}

QString ProblemText(const RowProblem& problem) {
    QString text;
    if (problem.line > 0) text += QStringLiteral("línea %1").arg(problem.line);
    if (!problem.field.empty())
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + FieldInText(problem.field);
    const QString message = QString::fromStdString(problem.message);
    return text.isEmpty() ? message : text + QStringLiteral(": ") + message;
}

QString FaultyLinesText(const std::vector<RowProblem>& problems) {
    std::vector<std::size_t> lines;
    for (const RowProblem& problem : problems)
        if (problem.line > 0) lines.push_back(problem.line);
    std::sort(lines.begin(), lines.end());
    // unique() drops only neighbouring duplicates, hence the sort first; a repeated number would
    // also break a run below.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    if (lines.empty()) return QString();

    // Runs of three or more lines in a row are written as a range.
    QStringList parts;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
        if (j - i >= 2) {
            parts << QStringLiteral("%1 a %2").arg(lines[i]).arg(lines[j]);
        } else {
            for (std::size_t k = i; k <= j; ++k) parts << QString::number(lines[k]);
        }
        i = j + 1;
    }
    // Counts lines, not parts: a lone range is one part but still takes the plural.
    if (lines.size() == 1) return QStringLiteral("línea ") + parts.front();
    const QString last = parts.takeLast();
    if (parts.isEmpty()) return QStringLiteral("líneas ") + last;
    return QStringLiteral("líneas ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" y ") + last;
}

}  // namespace tesvana
