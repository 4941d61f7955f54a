/*
 * Checks an entry's record and its extra figures once, in the constructor, and keeps the findings
 * beside copies of what was checked, so that later questions are answered from the stored lists.
 */
#include "own/EntryReview.h"

#include <QLocale>
#include <algorithm>
#include <type_traits>

#include "catalogue/catalogue.h"
#include "own/DisplayText.h"
#include "own/ProblemText.h"

namespace tesvana {

bool AnyError(const std::vector<FieldFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const FieldFinding& finding) { return finding.kind == FieldFinding::Kind::Error; });
}

bool EntryReview::Impossible() const { return AnyError(ofRecord) || AnyError(ofExtras); }

std::vector<FieldFinding> EntryReview::All() const {
    std::vector<FieldFinding> all = ofRecord;
    all.insert(all.end(), ofExtras.begin(), ofExtras.end());
    return all;
}

template <typename Record>
Reviewed<Record>::Reviewed(const Record& record, const ExtrasOf<Record>& extras)
    : Reviewed(record, extras, DecimalSeparatorFor(QLocale())) {}

template <typename Record>
Reviewed<Record>::Reviewed(const Record& record, const ExtrasOf<Record>& extras, char separator)
    : record_(record), extras_(extras) {
    // Only the branch for this Record is compiled, since each checker takes its own record type.
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        review_.ofRecord = CheckInverter(record, separator);
    } else {
        review_.ofRecord = CheckModule(record, separator);
    }
    review_.ofExtras = CheckEntryExtras(record, extras, separator);
}

template <typename Record>
QString Reviewed<Record>::Refusal() const {
    // An error of the record wins over one of the extras, and findings of other kinds are passed
    // over.
    for (const std::vector<FieldFinding>* findings : {&review_.ofRecord, &review_.ofExtras}) {
        for (const FieldFinding& finding : *findings) {
            if (finding.kind != FieldFinding::Kind::Error) continue;
            // The list text is Windows-1252 and the message UTF-8, so each needs its own
            // conversion. A finding without a field gives just "«X»: " and the message.
            return u'«' + FromWindows1252(ListText(record_)) + QStringLiteral("»: ") +
                   (finding.field.empty() ? QString() : FieldInText(finding.field) + QStringLiteral(": ")) +
                   QString::fromStdString(finding.message);
        }
    }
    return QString();
}

// The members are defined in this source, so other sources can link only to the kinds instantiated
// here.
template class Reviewed<InverterRecord>;
template class Reviewed<ModuleRecord>;

}  // namespace tesvana
