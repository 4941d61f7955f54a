// The review of an entry given to save or to import: the checks of its
// record (catalogue/entry_checks.h) and of its extra figures. An impossible
// figure keeps it out; unusual ones are told. Figures in the messages are
// written in the user's decimal separator.
//
// An entry is reviewed once, when it is taken: a Reviewed entry carries its
// review, so the store and whoever tells what became of an import read it
// rather than checking again.
#pragma once

#include <QString>
#include <vector>

#include "catalogue/entry_checks.h"
#include "own/OwnExtras.h"

namespace tesvana {

struct EntryReview {
    std::vector<FieldFinding> ofRecord;  // CheckInverter or CheckModule
    std::vector<FieldFinding> ofExtras;  // CheckEntryExtras
    bool Impossible() const;
    // Both, the record's first.
    std::vector<FieldFinding> All() const;
};

// True when a finding is an error.
bool AnyError(const std::vector<FieldFinding>& findings);

template <typename Record>
class Reviewed {
public:
    // Reviews the entry, its figures written with `decimalSeparator`.
    Reviewed(const Record& record, const ExtrasOf<Record>& extras, char decimalSeparator);
    // The same in the user's locale's separator.
    Reviewed(const Record& record, const ExtrasOf<Record>& extras);

    const Record& Entry() const { return record_; }
    const ExtrasOf<Record>& Extras() const { return extras_; }
    const EntryReview& Review() const { return review_; }
    // Why it cannot be saved, as the store refuses it: "«X»: tensión MPP:
    // ..." for its first impossible figure; empty when it can.
    QString Refusal() const;

private:
    Record record_;
    ExtrasOf<Record> extras_;
    EntryReview review_;
};

}  // namespace tesvana
