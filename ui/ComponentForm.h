// The form of one own entry, "Inversor propio" or "Módulo propio": every
// field of the record but "usable" (own entries are always usable), each
// with its label and unit, and the entry's extra figures for the
// installation check (own/OwnExtras.h), which may be left empty. The fields
// that the calculation or the report read are required, their labels bold
// and marked " *".
//
// As the user types, each field is read (a text must fit its field and hold
// only characters Windows-1252 has; a number is a plain decimal with the
// locale's separator or "."), the list text must not fold like another
// entry's, and once every field reads, the catalogue's checks run on the
// whole entry, with CheckExtras on its extra figures: errors show in red at their field and keep "Guardar"
// disabled, warnings in amber, and "Guardar" asks before saving them. A
// field that an imported file left out, or whose text did not fit, carries
// a note saying so until the user fills it. While the user types in a box,
// the rows keep their place: what shows under each row changes when the user
// leaves the box, and the summary under the fields says it meanwhile.
//
// Saving adds the entry to the store, or replaces the entry being edited; a
// refusal of the store is shown and the form stays open.
#pragma once

#include <QDialog>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/entry_checks.h"
#include "catalogue/records.h"
#include "catalogue/table_file.h"
#include "installation/extras.h"
#include "own/OwnStore.h"

class QLabel;
class QLineEdit;
namespace Ui {
class TFComponentForm;
}

namespace tesvana {

// A number as the form and the tables show it: the shortest plain decimal
// that reads back to the same double, with the given separator.
QString FieldNumberText(double value, QChar decimalSeparator);

// A message of the core (a finding's, UTF-8) as a sentence.
QString CoreMessage(std::string_view utf8);

}  // namespace tesvana

class TFComponentForm : public QDialog {
    Q_OBJECT

public:
    // A form for a new entry of `kind`, every field empty.
    TFComponentForm(tesvana::OwnStore& store, tesvana::OwnKind kind, QWidget* parent = nullptr);
    ~TFComponentForm() override;

    // Fills every field from `record` (of the form's kind).
    void SetRecord(const tesvana::InverterRecord& record);
    void SetRecord(const tesvana::ModuleRecord& record);
    // Fills the extra figures (of the form's kind); empty where not given.
    void SetExtras(const tesvana::InverterExtras& extras);
    void SetExtras(const tesvana::ModuleExtras& extras);
    // The form changes this own entry (named by its list text) instead of
    // adding one; the entry's own name is then no clash.
    void SetReplacing(const std::string& listText);
    // What an imported file left out (field names) and the file's whole
    // texts that did not fit their field (UTF-8).
    void SetImportNotes(const std::vector<std::string>& missing, const std::map<std::string, std::string>& tooLong);

    // The list text (Windows-1252) of the entry saved; empty until saved.
    const std::string& SavedListText() const { return saved_; }

    // The editor of a field, by its name in the table header or its extra
    // column (a QLineEdit, or a QCheckBox for a yes/no field); null for an
    // unknown name.
    QWidget* Editor(const std::string& field) const;

public slots:
    // "Guardar" clicked: saves the entry, asking first if it has unusual values.
    void GuardarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row;
    struct Reading;

    template <typename Record>
    void BuildRows();
    template <typename Record>
    void Fill(const Record& record);
    template <typename Record>
    Reading Read() const;
    template <typename Record>
    void Save();
    void FillExtras(const tesvana::ExtraCells& cells);
    std::vector<tesvana::FieldFinding> Findings(const Reading& reading) const;

    // Reads the fields, shows what is wrong at each and enables "Guardar".
    void Review();
    void SetTakenNames();
    QString FieldName(const Row& row) const;
    Row* FindRow(const std::string& field);
    const Row* FindRow(const std::string& field) const;

    std::unique_ptr<Ui::TFComponentForm> ui;
    tesvana::OwnStore& store_;
    tesvana::OwnKind kind_;
    std::vector<Row> rows_;
    std::string replacing_;            // the own entry being changed; empty for a new one
    std::vector<std::string> taken_;   // folded list texts of the other entries, sorted
    std::string saved_;
    QChar decimalSeparator_;
    bool filling_ = false;
    QObject* typing_ = nullptr;  // the box the user is typing in; its review waits for the user to leave it
};
