// "Componentes propios": the user's own inverters and modules, each kind on
// a tab, in the order of their file, with the buttons to add one, duplicate
// any entry (built-in or own) into a new one, edit, delete, import files and
// export the tab's entries to a table file. Above the tabs, the rows of the
// tab's file that could not be read, with a way to drop them. The window
// shows the store and follows its changes; every change goes through the
// store.
//
// The main window reaches it through the three functions at the end.
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>
#include <string>
#include <utility>

#include "own/OwnStore.h"

class OwnTableModel;
class QTableView;
namespace Ui {
class TFComponentes;
}

class TFComponentes : public QDialog {
    Q_OBJECT

public:
    explicit TFComponentes(tesvana::OwnStore& store, QWidget* parent = nullptr);
    ~TFComponentes() override;

    void ShowKind(tesvana::OwnKind kind);
    tesvana::OwnKind CurrentKind() const;
    QTableView* Table(tesvana::OwnKind kind) const;
    // Selects the own entry of that list text (Windows-1252) on its tab.
    void SelectEntry(tesvana::OwnKind kind, const std::string& listText);

public slots:
    // "Añadir…" clicked: the form for a new entry of the tab's kind.
    void AnadirClick();
    // "Duplicar…" clicked: a chooser of every entry of the kind, then the form on a copy.
    void DuplicarClick();
    // "Editar…" clicked, or a row double-clicked: the form on the selected entry.
    void EditarClick();
    // "Eliminar" clicked: removes the selected entry, asking first.
    void EliminarClick();
    // "Importar…" clicked: the files chosen, imported.
    void ImportarClick();
    // "Exportar…" clicked: the tab's entries written to a table file.
    void ExportarClick();
    // "Descartar esas filas" clicked: the file's faulty rows dropped, asking first.
    void DescartarFilasClick();
    // "Abrir la carpeta" clicked: the data folder in the desktop's file manager.
    void AbrirCarpetaClick();

    // Wide enough for every column of either tab at its widest text.
    QSize sizeHint() const override;

private:
    OwnTableModel* Model(tesvana::OwnKind kind) const;
    // Takes the store's entries again, each tab keeping its selected entry.
    void StoreChanged();
    // What belongs to the tab shown: its file, its faults and the buttons.
    void ShowTab();
    void ShowFaults();
    void UpdateButtons();
    // Sizes the columns to the widest texts, the model's taking what is left.
    void FitColumns(tesvana::OwnKind kind);
    void SelectRow(tesvana::OwnKind kind, int row);
    // The list text of the selected own entry of that tab; empty if none.
    std::string SelectedEntry(tesvana::OwnKind kind) const;
    // Opens the form on a record; the list text it saved, or empty.
    template <typename Record>
    std::string OpenForm(const Record& record, const std::string& replacing);

    std::unique_ptr<Ui::TFComponentes> ui;
    tesvana::OwnStore& store_;
    int tableWidth_[2] = {0, 0};  // what each table needs to show every column
    std::string selected_[2];     // each table's selected entry, by list text
};

namespace tesvana {

// Opens the "Componentes propios" window (modal) on the given tab.
void ShowOwnComponents(OwnStore& store, OwnKind kind, QWidget* parent);

// Opens the form for a new entry of that kind; the list text (Windows-1252)
// of the saved entry, or empty if cancelled.
std::string AddOwnComponent(OwnStore& store, OwnKind kind, QWidget* parent);

// Imports the files through the one import (own/ImportWorkflow.h) with the
// windows' dialogs (a form for each PVsyst file not ready to be saved as it
// is, one summary at the end); the kind and list text of the last entry
// imported, or an empty text if none.
std::pair<OwnKind, std::string> ImportOwnComponents(OwnStore& store, const QStringList& paths, QWidget* parent);

}  // namespace tesvana
