/*
 * Lets the user see and manage their own inverters and modules, one tab per kind, over a store
 * that holds the entries. The click handlers change the store and leave the tables alone; the
 * store's Changed signal reloads both tables, finds the selected entry again and refreshes the
 * file path, the faults and the buttons. Entries are passed around by list text, in Windows-1252,
 * and an empty text means nothing selected or nothing saved. An import sends the entries that need
 * the user through the form, lets the others be saved together, and adds up what became of each
 * file for one summary.
 */
#include "ui/Componentes.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <span>

#include "catalogue/catalogue.h"
#include "catalogue/entry_checks.h"
#include "catalogue/fields.h"
#include "catalogue/table_file.h"
#include "own/DisplayText.h"
#include "own/ImportWorkflow.h"
#include "own/OwnExtras.h"
#include "own/OwnImport.h"
#include "own/StoredFile.h"
#include "ui/Application.h"
#include "ui/ComponentForm.h"
#include "ui/FileDialogs.h"
#include "ui/Look.h"
#include "ui/OwnTableModel.h"
#include "ui_Componentes.h"

using namespace tesvana;

namespace {

// Every message box of the window bears the program's title, as the error
// display does.
QString Caption() { return QString::fromUtf16(kApplicationTitle); }

// The place of a kind in selected_ and tableWidth_. It matches the order of the tabs in ShowKind
// and CurrentKind.
int Slot(OwnKind kind) { return kind == OwnKind::Inverters ? 0 : 1; }

// Both nouns are masculine, so the sentences that take one can have "el" written in them; a
// feminine noun would need those texts changed.
QString KindNoun(OwnKind kind) {
    return kind == OwnKind::Inverters ? QStringLiteral("inversor") : QStringLiteral("módulo");
}

// Settled at compile time from the record type. Whatever is not InverterRecord counts as a module,
// so a third record type would need its own case here and in the templates below.
template <typename Record>
constexpr OwnKind KindOf() {
    return std::is_same_v<Record, InverterRecord> ? OwnKind::Inverters : OwnKind::Modules;
}

// A column of a table file as the form names it: "nominalPowerW" ->
// "Potencia nominal"; a name that is no column as it is.
template <typename Record>
QString FieldLabelText(const std::string& name) {
    return FromUtf8(FieldLabel<Record>(name));
}

// The span owns nothing: it is good for as long as the data behind the view stays as it is, so
// take it afresh after a change of the store.
template <typename Record>
std::span<const Record> AllRecords(const CatalogueView& view) {
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        return view.inverters;
    } else {
        return view.modules;
    }
}

// The extras stand in the same order as the own records of the kind: one index serves for both,
// which Duplicate and EditarClick rely on.
template <typename Record>
const std::vector<ExtrasOf<Record>>& OwnExtrasOf(const OwnStore& store) {
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        return store.OwnInverterExtras();
    } else {
        return store.OwnModuleExtras();
    }
}

// Whether a list text folds like that of an entry of `records`.
template <typename Record>
bool NameTaken(std::span<const Record> records, const std::string& listText) {
    // The name sought is folded once, each record's as the scan reaches it. Folded texts are
    // compared, so names that differ just in what folding removes count as the same.
    const std::string folded = FoldText(listText);
    return std::any_of(records.begin(), records.end(),
                       [&](const Record& r) { return FoldText(ListText(r)) == folded; });
}

// A copy's model: the model and " (copia)", or " (copia 2)" and on while
// that name is taken, the model cut so that it fits. A copy of a copy is
// numbered, not suffixed twice.
template <typename Record>
Record Copy(Record record, std::span<const Record> taken) {
    // Takes off an earlier suffix first. In "X (copia 2)" the search finds " (copia", 7 characters
    // long, and after it just digits and spaces may come before the closing parenthesis, so the
    // model becomes "X". "X (copiado)" stays whole, as its "d" stops the test.
    std::string model(FieldText(record.model));
    if (const std::size_t at = model.rfind(" (copia"); at != std::string::npos && model.back() == ')' &&
        model.find_first_not_of("0123456789 ", at + 7) == model.size() - 1)
        model.erase(at);
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? std::string(" (copia)") : " (copia " + std::to_string(n) + ")";
        // One byte of the field is kept for the terminator. With a room of 40, " (copia)" takes 8
        // characters and leaves 32 for the model; " (copia 2)" takes 10 and leaves 30. The
        // comparison comes before the subtraction because the sizes are unsigned and would wrap
        // round.
        const std::size_t room = sizeof record.model - 1;
        FillText(record.model, model.substr(0, room > suffix.size() ? room - suffix.size() : 0) + suffix);
        // The list text is made again on each turn, from the model just filled in. The search ends
        // at " (copia 100)" even if that is taken too; the form then shows the clash and the user
        // gives another name.
        if (!NameTaken(taken, ListText(record)) || n > 99) return record;
    }
}

// The keys that move in a list, typed in the filter above it, move in the
// list: the user types and chooses without leaving the filter.
class KeysToList : public QObject {
public:
    // The list is borrowed, not owned; the parent, here the filter box, deletes this object.
    KeysToList(QListWidget* list, QObject* parent) : QObject(parent), list_(list) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // sendEvent delivers at once and leaves the event with its owner. Returning true
                // then keeps the key from the text box; the keys not named above go on to the box
                // as usual.
                QApplication::sendEvent(list_, event);
                return true;
            default:
                return false;
        }
    }

private:
    QListWidget* list_;
};

// Chooses the entry to duplicate: every entry of the kind, built-in and own,
// in list order, filtered by a text typed above (without case or accents).
// `folded` holds each entry's list text folded. The index in `texts`, or -1.
int ChooseEntry(const QStringList& texts, const std::vector<std::string>& folded, const QString& noun, int preselected,
                QWidget* parent) {
    // The dialog is on the stack and owns its widgets, and the handlers below capture locals by
    // reference, so they are good just while this function runs. Rows are hidden, not removed,
    // when the filter changes: a row's number stays its index in `texts` and `folded`.
    QDialog chooser(parent);
    chooser.setObjectName(QStringLiteral("FDuplicar"));
    chooser.setWindowTitle(QStringLiteral("Duplicar %1").arg(noun));
    chooser.setFont(WindowFont());
    auto* layout = new QVBoxLayout(&chooser);
    auto* explanation = new QLabel(
        QStringLiteral("Elija el %1 que quiere copiar; el formulario se abre con sus datos y el modelo terminado en "
                       "«(copia)», para que le dé su nombre.")
            .arg(noun),
        &chooser);
    explanation->setWordWrap(true);
    auto* filter = new QLineEdit(&chooser);
    filter->setObjectName(QStringLiteral("Filtro"));
    filter->setPlaceholderText(QStringLiteral("Buscar…"));
    filter->setClearButtonEnabled(true);
    auto* list = new QListWidget(&chooser);
    list->setObjectName(QStringLiteral("Lista"));
    list->setAccessibleName(QStringLiteral("Entradas"));
    list->addItems(texts);
    filter->installEventFilter(new KeysToList(list, filter));
    auto* buttons = new QDialogButtonBox(&chooser);
    QPushButton* accept = buttons->addButton(QStringLiteral("&Duplicar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    layout->addWidget(explanation);
    layout->addWidget(filter);
    layout->addWidget(list);
    layout->addWidget(buttons);
    chooser.resize(420, 460);

    QObject::connect(filter, &QLineEdit::textChanged, &chooser, [&](const QString& typed) {
        // Folded and in Windows-1252 like the texts in `folded`, or the search would compare
        // different encodings. An empty filter is found in every text, so it shows the whole list.
        const std::string wanted = FoldText(ToWindows1252(typed.trimmed()));
        QListWidgetItem* first = nullptr;
        for (int i = 0; i < list->count(); ++i) {
            const bool shown = folded[static_cast<std::size_t>(i)].find(wanted) != std::string::npos;
            list->item(i)->setHidden(!shown);
            if (shown && !first) first = list->item(i);
        }
        // The current entry stays while the filter still shows it; otherwise the first one shown
        // takes its place, so that typing and Enter are enough to choose. With no match `first` is
        // null and there is no current entry.
        if (list->currentItem() == nullptr || list->currentItem()->isHidden()) list->setCurrentItem(first);
    });
    // The entry chosen is the one selected, while the filter shows it: the
    // current item stays when the user unselects it, and is no choice.
    const auto chosen = [list]() -> QListWidgetItem* {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() || selected.front()->isHidden() ? nullptr : selected.front();
    };
    const auto update = [&] { accept->setEnabled(chosen() != nullptr); };
    QObject::connect(list, &QListWidget::itemSelectionChanged, &chooser, update);
    // The filter can hide the selected row without the selection changing, so the button listens
    // to both. Qt calls slots in the order they were connected: this one, connected after the
    // handler that hides the rows, sees the new state.
    QObject::connect(filter, &QLineEdit::textChanged, &chooser, update);
    // Activating an item bypasses the button, so the choice is tested here too.
    QObject::connect(list, &QListWidget::itemActivated, &chooser, [&] {
        if (chosen()) chooser.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &chooser, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &chooser, &QDialog::reject);
    // -1 means that nothing was selected in the window; the list then opens with no choice made.
    if (preselected >= 0 && preselected < list->count()) {
        list->setCurrentRow(preselected);
        list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);
    }
    // Called by hand for the first state: with no preselected entry no signal has come to disable
    // the button.
    update();
    filter->setFocus();
    if (chooser.exec() != QDialog::Accepted || !chosen()) return -1;
    return list->row(chosen());
}

// Opens the form for `record`: a new entry when `replacing` is empty, else a
// change of that own entry. The saved list text, or empty.
template <typename Record>
std::string RunForm(OwnStore& store, const Record* record, const std::string& replacing, QWidget* parent,
                    const ExtrasOf<Record>& extras = {}) {
    TFComponentForm form(store, KindOf<Record>(), parent);
    // A null record leaves the form empty, for a new entry.
    if (record) form.SetRecord(*record);
    form.SetExtras(extras);
    // Without this the form would add a second entry, and would take the entry's own name for a
    // clash.
    if (!replacing.empty()) form.SetReplacing(replacing);
    return form.exec() == QDialog::Accepted ? form.SavedListText() : std::string();
}

// Lets the user pick an entry of the kind and opens the form on a copy of it under a free name, as
// a new entry. `selected` is the list text to preselect, or empty. Returns the list text saved,
// empty if either dialog is cancelled.
template <typename Record>
std::string Duplicate(OwnStore& store, const std::string& selected, QWidget* parent) {
    // Nothing reads this span, or the extras taken from the store below, once the form runs: a
    // save there changes the store they look into.
    const std::span<const Record> all = AllRecords<Record>(store.View());
    QStringList texts;
    std::vector<std::string> folded;
    texts.reserve(static_cast<qsizetype>(all.size()));
    folded.reserve(all.size());
    int preselected = -1;
    for (const Record& record : all) {
        const std::string text = ListText(record);
        // The size before the text is added is the index it will get.
        if (text == selected) preselected = static_cast<int>(texts.size());
        texts << FromWindows1252(text);
        folded.push_back(FoldText(text));
    }
    const int chosen = ChooseEntry(texts, folded, KindNoun(KindOf<Record>()), preselected, parent);
    if (chosen < 0) return {};
    // The free name is sought among the built-in entries as well as the own ones, since a clash
    // with either would keep the form from saving.
    const Record copy = Copy(all[static_cast<std::size_t>(chosen)], all);
    TFComponentForm form(store, KindOf<Record>(), parent);
    form.SetRecord(copy);
    // An own entry's extra figures come with it; the built-in ones have none.
    const std::size_t builtIn = AllRecords<Record>(BuiltInCatalogue()).size();
    // The view lists the built-in entries first and the own ones after them. With 500 built-in
    // entries, choice 502 is own entry 2, counting from 0, and choice 499 is a built-in one and
    // gets no extras.
    const auto& ownExtras = OwnExtrasOf<Record>(store);
    // The first test also guards the subtraction, which would wrap round for a built-in entry as
    // the sizes are unsigned.
    if (static_cast<std::size_t>(chosen) >= builtIn && static_cast<std::size_t>(chosen) - builtIn < ownExtras.size())
        form.SetExtras(ownExtras[static_cast<std::size_t>(chosen) - builtIn]);
    // The copy is there to be renamed.
    if (auto* model = qobject_cast<QLineEdit*>(form.Editor("model"))) {
        model->setFocus();
        model->selectAll();
    }
    return form.exec() == QDialog::Accepted ? form.SavedListText() : std::string();
}

// Whether a PVsyst file's entry can be saved as it is: complete, possible
// and named like no other entry. Any other opens the form.
template <typename Record>
bool SavedAsItIs(const OwnStore& store, const Reviewed<Record>& entry, const FileImport& file) {
    // A field left out or cut short needs the user even if the rest of the entry passes the
    // checks.
    if (!file.missing.empty() || !file.tooLong.empty()) return false;
    // Findings that are not errors do not call for the form; Count adds them to the file's line in
    // the summary as unusual values. The name is tested against the store as it is now, with what
    // earlier files have saved through the form.
    return !AnyError(entry.Review().ofRecord) && !NameTaken(AllRecords<Record>(store.View()), ListText(entry.Entry()));
}

// A PVsyst file's entry through the form, which shows what it lacks; the
// summary's line of the file, and the list text saved (empty if none).
template <typename Record>
QString ImportThroughForm(OwnStore& store, const Reviewed<Record>& entry, const FileImport& file, QWidget* parent,
                          std::string* saved) {
    const QString name = QFileInfo(file.path).fileName();
    TFComponentForm form(store, KindOf<Record>(), parent);
    // Several forms may open one after another in an import, so the title says which file this one
    // is for.
    form.setWindowTitle(QStringLiteral("%1: %2").arg(form.windowTitle(), name));
    form.SetRecord(entry.Entry());
    form.SetExtras(entry.Extras());
    form.SetImportNotes(file.missing, file.tooLong);
    // `*saved` is left untouched here; ThroughForm passes it empty and reads it, still empty, as a
    // file not imported.
    if (form.exec() != QDialog::Accepted) return QStringLiteral("%1: cancelado, no se ha importado.").arg(name);
    *saved = form.SavedListText();
    // The name comes from the form, as the user may have changed it there. Both texts go in
    // through one arg() call: with two calls, a "%2" in the file's name would be filled with the
    // entry's.
    return QStringLiteral("%1: importado «%2».").arg(name, FromWindows1252(*saved));
}

// What one file to import came to, for the summary.
struct FileOutcome {
    QString name;
    // A table tells a count and the rows that failed; another file has its one entry told in
    // `line`.
    bool table = false;
    int imported = 0;
    int rejected = 0;
    QString line;        // a PVsyst file's, or a file refused whole
    QStringList reasons;  // a table's rows not imported
    // The last entry imported from the file, for the window to select. The kind means something
    // just when the text is not empty.
    std::pair<OwnKind, std::string> last{OwnKind::Modules, {}};
};

// The windows' part of an import: a PVsyst file's entry that is not ready
// to be saved as it is goes through the form, at once.
class FormWhereNeeded : public ImportChoices {
public:
    FormWhereNeeded(OwnStore& store, QWidget* parent) : store_(store), parent_(parent) {}
    // False leaves the entry to the import, to be saved with the others; true says that the form
    // has dealt with it, whether the user saved it or cancelled.
    bool SavedElsewhere(std::size_t file, const FileImport& read, const Reviewed<InverterRecord>& entry) override {
        return ThroughForm(file, read, entry);
    }
    bool SavedElsewhere(std::size_t file, const FileImport& read, const Reviewed<ModuleRecord>& entry) override {
        return ThroughForm(file, read, entry);
    }
    // What the form made of the entry of each file that went through it.
    std::map<std::size_t, FileOutcome> formed;

private:
    template <typename Record>
    bool ThroughForm(std::size_t file, const FileImport& read, const Reviewed<Record>& entry) {
        if (SavedAsItIs(store_, entry, read)) return false;
        std::string saved;
        // Keyed by the file's position in the import, under which ImportOwnComponents looks it up
        // when it builds the summary.
        FileOutcome& outcome = formed[file];
        outcome.line = ImportThroughForm(store_, entry, read, parent_, &saved);
        // The conditional yields the counter itself, so the increment reaches the field chosen. A
        // cancelled form counts as rejected.
        ++(saved.empty() ? outcome.rejected : outcome.imported);
        if (!saved.empty()) outcome.last = {read.kind, saved};
        return true;
    }

    OwnStore& store_;
    QWidget* parent_;
};

// Adds what the import made of each entry to its file's outcome.
template <typename Record>
void Count(const std::vector<ImportedEntry<Record>>& entries, const ImportResult& report,
           std::vector<FileOutcome>& files) {
    for (const ImportedEntry<Record>& entry : entries) {
        // `entry.file` indexes `files`, so the caller must have made one outcome per file, in the
        // report's order, before this runs.
        FileOutcome& file = files[entry.file];
        const bool added = entry.outcome && entry.outcome->result == AddOutcome::Result::Added;
        // The reason comes from the nearest cause: what the store said of this entry if it was
        // offered there, else the refusal of an impossible entry, else the failure of the import
        // as a whole.
        const QString why = entry.outcome                           ? entry.outcome->text
                            : entry.entry.Review().Impossible() ? entry.entry.Refusal()
                                                                : report.failure;
        const std::string listText = ListText(entry.entry.Entry());
        if (added) {
            ++file.imported;
            // Overwritten by each entry added, so the last one stays.
            file.last = {KindOf<Record>(), listText};
        } else {
            ++file.rejected;
        }
        // A table tells just the rows that failed, since the successes are counted; a file with
        // one entry gets its full line either way.
        if (file.table) {
            if (!added) file.reasons << QStringLiteral("línea %1: %2").arg(entry.line).arg(why);
        } else if (added) {
            file.line = QStringLiteral("%1: importado «%2».").arg(file.name, FromWindows1252(listText));
            QStringList unusual;
            for (const FieldFinding& finding : entry.entry.Review().ofRecord) unusual << CoreMessage(finding.message);
            if (!unusual.isEmpty()) file.line += QStringLiteral(" Valores poco habituales: %1").arg(unusual.join(u' '));
        } else {
            file.line = QStringLiteral("%1: %2").arg(file.name, why);
        }
    }
}

}  // namespace

TFComponentes::TFComponentes(OwnStore& store, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFComponentes>()), store_(store) {
    // Has to come first: Table() and the connections below use the widgets it makes.
    ui->setupUi(this);
    setObjectName(QStringLiteral("FComponentes"));
    setFont(WindowFont());
    for (const OwnKind kind : {OwnKind::Inverters, OwnKind::Modules}) {
        QTableView* table = Table(kind);
        // The model comes before the header and selection set-up: the "Model" column must exist to
        // get its own resize mode, and setModel gives the table a new selection model, so a
        // connection made earlier would hang on the old one.
        table->setModel(new OwnTableModel(store_, kind, table));
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        table->horizontalHeader()->setSectionResizeMode(OwnTableModel::Model, QHeaderView::Stretch);
        // Rows of one height, as the item delegate draws a line of text: a
        // table of thousands is laid out without measuring a row.
        const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, table) + 1;
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 2 * margin);
        // Also notes the table's full width, which sizeHint needs at the end of this constructor.
        FitColumns(kind);
        // Noted as it is selected: when the store says it changed, the rows
        // are already the new ones.
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, kind] {
            selected_[Slot(kind)] = SelectedEntry(kind);
            UpdateButtons();
        });
        connect(table, &QTableView::doubleClicked, this, &TFComponentes::EditarClick);
    }
    ui->ListaFallos->header()->setSectionResizeMode(QHeaderView::Interactive);
    connect(ui->Pestanas, &QTabWidget::currentChanged, this, &TFComponentes::ShowTab);
    connect(ui->Anadir, &QPushButton::clicked, this, &TFComponentes::AnadirClick);
    connect(ui->Duplicar, &QPushButton::clicked, this, &TFComponentes::DuplicarClick);
    connect(ui->Editar, &QPushButton::clicked, this, &TFComponentes::EditarClick);
    connect(ui->Eliminar, &QPushButton::clicked, this, &TFComponentes::EliminarClick);
    connect(ui->Importar, &QPushButton::clicked, this, &TFComponentes::ImportarClick);
    connect(ui->Exportar, &QPushButton::clicked, this, &TFComponentes::ExportarClick);
    connect(ui->DescartarFilas, &QPushButton::clicked, this, &TFComponentes::DescartarFilasClick);
    connect(ui->AbrirCarpeta, &QPushButton::clicked, this, &TFComponentes::AbrirCarpetaClick);
    connect(ui->Cerrar, &QPushButton::clicked, this, &QDialog::accept);
    // The one way in which the tables learn of a change. SelectEntry, called by the handlers after
    // a save, counts on the rows having been reloaded by then.
    connect(&store_, &OwnStore::Changed, this, &TFComponentes::StoreChanged);
    // The tab shown at the start sends no currentChanged, so its path, faults and buttons are
    // filled in by hand.
    ShowTab();
    // Every column in view, where the screen has the room.
    const int screenWidth = (parent ? parent->screen() : screen())->availableGeometry().width();
    // The screen has the last word: a hint of 1200 over a width of 700 gives 1200, but 1024 on a
    // screen that wide. The parent's screen is used as this window has not been shown yet.
    resize(std::min(std::max(sizeHint().width(), width()), screenWidth), height());
}

// Defined here because the unique_ptr needs the complete Ui::TFComponentes to delete it, and
// ui_Componentes.h is included here.
TFComponentes::~TFComponentes() = default;

QSize TFComponentes::sizeHint() const {
    // The layout's width holds the tables at their own (small) size hint.
    const QSize laidOut = QDialog::sizeHint();
    // What the window needs beside a table: laid out at 400 with a table hint of 256, that is 144.
    // If the wider table wants 900, the hint becomes 1044. The wider of the two is taken so that
    // changing tab does not call for another width.
    const int around = laidOut.width() - ui->TablaModulos->sizeHint().width();
    return {std::max(laidOut.width(), around + std::max(tableWidth_[0], tableWidth_[1])), laidOut.height()};
}

// Tab 0 holds the inverters; CurrentKind reads the same order back. Moving the tabs in the form
// means changing both.
void TFComponentes::ShowKind(OwnKind kind) {
    ui->Pestanas->setCurrentIndex(kind == OwnKind::Inverters ? 0 : 1);
}

OwnKind TFComponentes::CurrentKind() const {
    return ui->Pestanas->currentIndex() == 0 ? OwnKind::Inverters : OwnKind::Modules;
}

QTableView* TFComponentes::Table(OwnKind kind) const {
    return kind == OwnKind::Inverters ? ui->TablaInversores : ui->TablaModulos;
}

// The cast holds because the constructor gives both tables an OwnTableModel directly, with no
// proxy between, so a row of the view is also a row of the model.
OwnTableModel* TFComponentes::Model(OwnKind kind) const {
    return static_cast<OwnTableModel*>(Table(kind)->model());
}

// Turns to the kind's tab first, so that the selected entry is in view. A text that is not in the
// table clears the selection.
void TFComponentes::SelectEntry(OwnKind kind, const std::string& listText) {
    ShowKind(kind);
    SelectRow(kind, Model(kind)->RowOf(listText));
}

void TFComponentes::SelectRow(OwnKind kind, int row) {
    QTableView* table = Table(kind);
    if (row < 0) {
        table->clearSelection();
        return;
    }
    table->selectRow(row);
    table->scrollTo(table->model()->index(row, 0));
}

// The list text of the selected row, or empty if there is none; callers use the empty text as
// their test for no selection.
std::string TFComponentes::SelectedEntry(OwnKind kind) const {
    const QModelIndexList rows = Table(kind)->selectionModel()->selectedRows();
    return rows.isEmpty() ? std::string() : Model(kind)->ListTextAt(rows.front().row());
}

void TFComponentes::StoreChanged() {
    for (const OwnKind kind : {OwnKind::Inverters, OwnKind::Modules}) {
        // Kept by name: a change may move the selected entry's row.
        const std::string selected = selected_[Slot(kind)];
        // `selected` is a copy on purpose: selecting a row below may run the selectionChanged
        // handler, which writes to selected_ itself.
        Model(kind)->Reload();
        FitColumns(kind);
        const int row = selected.empty() ? -1 : Model(kind)->RowOf(selected);
        SelectRow(kind, row);
        // Written by hand too, because a selection that does not change sends no signal. After the
        // selected entry is removed, clearing a selection already empty would leave the old name
        // noted here.
        selected_[Slot(kind)] = row < 0 ? std::string() : selected;
    }
    // The faults and the file's state may have changed along with the rows.
    ShowTab();
}

void TFComponentes::FitColumns(OwnKind kind) {
    QTableView* table = Table(kind);
    const OwnTableModel* model = Model(kind);
    QHeaderView* header = table->horizontalHeader();
    const QFontMetrics metrics = table->fontMetrics();
    // As the item delegate pads a line of text, and a little air.
    const int padding = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + 8;
    int total = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        // The title sets the least width. With a focus margin of 2 the padding is 14, so a text of
        // 100 pixels asks for 114 and wins over a title of 90. The model proposes the texts to
        // measure, which spares a walk through the whole table.
        int width = header->sectionSizeHint(column);
        for (const QString& text : model->WidestCandidates(column))
            width = std::max(width, metrics.horizontalAdvance(text) + padding);
        // The "Model" column stretches, so it takes what the others leave and gets no size here;
        // its width still counts in the total, so that the window asks for enough room for it.
        if (column != OwnTableModel::Model) header->resizeSection(column, width);
        total += width;
    }
    // Includes the frame on both sides and the scroll bar, which would otherwise take its width
    // from the columns when it appears.
    tableWidth_[Slot(kind)] = total + 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
}

void TFComponentes::ShowTab() {
    const OwnKind kind = CurrentKind();
    QString path = store_.FilePath(kind);
    // The slash at the end of `home` keeps a folder that just begins alike from matching: with
    // home "/home/a", "/home/a/x.tsv" becomes "~/x.tsv" and "/home/ab/x.tsv" stays. This runs
    // before the change to native separators, as Qt's own paths use "/".
    if (const QString home = QDir::homePath() + u'/'; path.startsWith(home)) path = QStringLiteral("~/") + path.mid(home.size());
    ui->Estado->setText(QStringLiteral("Archivo: %1").arg(QDir::toNativeSeparators(path)));
    ShowFaults();
    UpdateButtons();
}

void TFComponentes::ShowFaults() {
    const OwnKind kind = CurrentKind();
    const std::vector<RowProblem>& problems = store_.Problems(kind);
    QTreeWidget* list = ui->ListaFallos;
    list->clear();
    // The whole panel goes when there is nothing to tell, and leaves its room to the table.
    ui->Fallos->setVisible(!problems.empty());
    if (problems.empty()) return;

    const QString name = QFileInfo(store_.FilePath(kind)).fileName();
    std::set<std::size_t> lines;
    for (const RowProblem& problem : problems) lines.insert(problem.line);
    if (lines.count(0)) {
        ui->FallosTitulo->setText(QStringLiteral("«%1» no se puede leer:").arg(name));
    } else if (lines.size() == 1) {
        ui->FallosTitulo->setText(QStringLiteral("«%1» tiene 1 fila con errores, que no se muestra:").arg(name));
    } else {
        ui->FallosTitulo->setText(QStringLiteral("«%1» tiene %2 filas con errores, que no se muestran:").arg(name).arg(lines.size()));
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(problems.size()));
    for (const RowProblem& problem : problems) {
        auto* item = new QTreeWidgetItem(QStringList{problem.line > 0 ? QString::number(problem.line) : QStringLiteral("—"),
                                                     kind == OwnKind::Inverters ? FieldLabelText<InverterRecord>(problem.field)
                                                                                : FieldLabelText<ModuleRecord>(problem.field),
                                                     FromUtf8(problem.message)});
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        // The message can be wider than its column; the tooltip gives it whole.
        item->setToolTip(2, item->text(2));
        items << item;
    }
    list->addTopLevelItems(items);
    list->resizeColumnToContents(0);
    list->resizeColumnToContents(1);
    // Up to five faults in view; more scroll.
    const int shown = std::min<int>(static_cast<int>(problems.size()), 5);
    // Measured after the items are in, since an empty list has no row to give a height. With 8
    // faults, a header of 24, rows of 20 and a frame of 1, the height is 24 + 5 × 20 + 2 = 126.
    list->setFixedHeight(list->header()->sizeHint().height() + shown * list->sizeHintForRow(0) + 2 * list->frameWidth());
}

void TFComponentes::UpdateButtons() {
    const OwnKind kind = CurrentKind();
    const bool selected = !SelectedEntry(kind).empty();
    ui->Editar->setEnabled(selected);
    ui->Eliminar->setEnabled(selected);
    // Duplicar chooses among every entry of the kind, the catalogue's too:
    // it needs no selection here.
    const CatalogueView all = store_.View();
    ui->Duplicar->setEnabled(kind == OwnKind::Inverters ? !all.inverters.empty() : !all.modules.empty());
    // Goes by the rows in the table, so a file in which no row could be read offers nothing to
    // export.
    ui->Exportar->setEnabled(Model(kind)->rowCount() > 0);
}

void TFComponentes::AnadirClick() {
    Guarded([this] {
        const OwnKind kind = CurrentKind();
        const std::string saved = AddOwnComponent(store_, kind, this);
        // An empty text means that the user cancelled, and the selection stays as it was.
        // Duplicar, Editar and Importar end with the same test.
        if (!saved.empty()) SelectEntry(kind, saved);
    });
}

void TFComponentes::DuplicarClick() {
    Guarded([this] {
        const OwnKind kind = CurrentKind();
        const std::string saved = kind == OwnKind::Inverters
                                      ? Duplicate<InverterRecord>(store_, SelectedEntry(kind), this)
                                      : Duplicate<ModuleRecord>(store_, SelectedEntry(kind), this);
        if (!saved.empty()) SelectEntry(kind, saved);
    });
}

// Opens the form on the selected entry. A double click in a table comes here as well, without
// passing through the button, so the selection is tested again.
void TFComponentes::EditarClick() {
    Guarded([this] {
        const OwnKind kind = CurrentKind();
        const std::string selected = SelectedEntry(kind);
        if (selected.empty()) return;
        // The row is found, since the text was just read from the same model. It indexes the
        // store's records and their extras alike, so the model must keep the store's order.
        const auto row = static_cast<std::size_t>(Model(kind)->RowOf(selected));
        std::string saved;
        if (kind == OwnKind::Inverters) {
            const InverterRecord record = store_.Inverters()[row];
            saved = RunForm(store_, &record, selected, this, store_.OwnInverterExtras()[row]);
        } else {
            const ModuleRecord record = store_.Modules()[row];
            saved = RunForm(store_, &record, selected, this, store_.OwnModuleExtras()[row]);
        }
        // The user may have renamed the entry. StoreChanged then no longer finds the old name and
        // clears the selection, and this selects the entry under its new one.
        if (!saved.empty()) SelectEntry(kind, saved);
    });
}

void TFComponentes::EliminarClick() {
    Guarded([this] {
        const OwnKind kind = CurrentKind();
        const std::string selected = SelectedEntry(kind);
        if (selected.empty()) return;
        QMessageBox ask(QMessageBox::Question, Caption(),
                        QStringLiteral("¿Eliminar el %1 «%2» de los componentes propios?")
                            .arg(KindNoun(kind), FromWindows1252(selected)),
                        QMessageBox::NoButton, this);
        QPushButton* remove = ask.addButton(QStringLiteral("&Eliminar"), QMessageBox::DestructiveRole);
        // Cancelar is the default button, so an Enter pressed without reading removes nothing.
        ask.setDefaultButton(ask.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole));
        ask.exec();
        // Compared with the one button that removes: Escape or closing the box counts as
        // cancelling.
        if (ask.clickedButton() != remove) return;
        QString error;
        // Success needs nothing more here, as the store's signal updates the table. A refusal is
        // shown in the store's own words.
        if (!store_.Remove(kind, selected, &error)) QMessageBox::warning(this, Caption(), error);
    });
}

void TFComponentes::ImportarClick() {
    Guarded([this] {
        // The patterns are written in several cases because name filters can be case-sensitive,
        // depending on the platform's dialog.
        const QStringList paths = ChooseFilesToOpen(
            this, QStringLiteral("Importar componentes"),
            QStringLiteral("Componentes (*.pan *.PAN *.Pan *.ond *.OND *.Ond *.tsv *.TSV);;"
                           "Módulos PVsyst (*.pan *.PAN *.Pan);;Inversores PVsyst (*.ond *.OND *.Ond);;"
                           "Tablas (*.tsv *.TSV);;Todos los archivos (*)"));
        if (paths.isEmpty()) return;
        // The last entry imported is selected, even if that means turning to the other tab.
        const auto [kind, saved] = ImportOwnComponents(store_, paths, this);
        if (!saved.empty()) SelectEntry(kind, saved);
    });
}

void TFComponentes::ExportarClick() {
    Guarded([this] {
        const OwnKind kind = CurrentKind();
        const bool inverters = kind == OwnKind::Inverters;
        if ((inverters ? store_.Inverters().size() : store_.Modules().size()) == 0) return;
        QString path = ChooseFileToSave(
            this, inverters ? QStringLiteral("Exportar inversores propios") : QStringLiteral("Exportar módulos propios"),
            QDir::home().filePath(inverters ? QStringLiteral("inversores-propios.tsv")
                                            : QStringLiteral("modulos-propios.tsv")),
            QStringLiteral("Tablas (*.tsv)"));
        if (path.isEmpty()) return;
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".tsv");
        // The text is complete in memory before the file is opened for writing.
        const std::string bytes = store_.TableText(kind);
        QString why;
        if (!WriteWholeFile(path, bytes, &why))
            QMessageBox::warning(this, Caption(),
                                 QStringLiteral("No se ha podido guardar «%1»: %2.").arg(QDir::toNativeSeparators(path), why));
    });
}

void TFComponentes::DescartarFilasClick() {
    Guarded([this] {
        const OwnKind kind = CurrentKind();
        const std::vector<RowProblem>& problems = store_.Problems(kind);
        if (problems.empty()) return;
        // Taken before the rows are discarded, for the question and for the closing note.
        const QString name = QFileInfo(store_.FilePath(kind)).fileName();
        std::set<std::size_t> lines;
        for (const RowProblem& problem : problems) lines.insert(problem.line);
        QString question;
        if (lines.count(0)) {
            question = QStringLiteral("¿Descartar «%1» entero? No se puede leer, así que la pestaña se quedará vacía.").arg(name);
        } else if (lines.size() == 1) {
            question = QStringLiteral("¿Descartar la fila con errores de «%1»?").arg(name);
        } else {
            question = QStringLiteral("¿Descartar las %1 filas con errores de «%2»?").arg(lines.size()).arg(name);
        }
        question += QStringLiteral("\n\nAntes se guarda una copia del archivo tal como está.");
        QMessageBox ask(QMessageBox::Question, Caption(), question, QMessageBox::NoButton, this);
        QPushButton* discard = ask.addButton(QStringLiteral("&Descartar"), QMessageBox::DestructiveRole);
        ask.setDefaultButton(ask.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole));
        ask.exec();
        if (ask.clickedButton() != discard) return;
        QString error;
        // On failure the reason is shown and the method ends there, without the note that says the
        // rows are gone.
        if (!store_.DiscardBadRows(kind, &error)) {
            QMessageBox::warning(this, Caption(), error);
            return;
        }
        // The store's note names the copy of the file as it was.
        QString note = QStringLiteral("Se han descartado las filas con errores de «%1».").arg(name);
        // The store may have no such note, and then the message ends with its first sentence.
        if (!store_.KeptCopyNote().isEmpty()) note += u'\n' + store_.KeptCopyNote();
        QMessageBox::information(this, Caption(), note);
    });
}

void TFComponentes::AbrirCarpetaClick() {
    Guarded([this] {
        const QString folder = QFileInfo(store_.FilePath(CurrentKind())).absolutePath();
        // fromLocalFile encodes the path, so a "#" or "%" in a folder's name is not read as part
        // of a URL's syntax. openUrl answers false if the folder could not be opened.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
            QMessageBox::warning(this, Caption(),
                                 QStringLiteral("No se ha podido abrir la carpeta «%1».").arg(QDir::toNativeSeparators(folder)));
    });
}

namespace tesvana {

// Returns when the user closes the window. If the kind's tab is already the current one, turning
// to it sends no signal, but the constructor has filled it in.
void ShowOwnComponents(OwnStore& store, OwnKind kind, QWidget* parent) {
    TFComponentes window(store, parent);
    window.ShowKind(kind);
    window.exec();
}

std::string AddOwnComponent(OwnStore& store, OwnKind kind, QWidget* parent) {
    // The record type is named because it cannot be deduced from a null pointer.
    if (kind == OwnKind::Inverters) return RunForm<InverterRecord>(store, nullptr, {}, parent);
    return RunForm<ModuleRecord>(store, nullptr, {}, parent);
}

std::pair<OwnKind, std::string> ImportOwnComponents(OwnStore& store, const QStringList& paths, QWidget* parent) {
    // The empty text tells the caller that nothing was imported; the kind beside it then means
    // nothing.
    std::pair<OwnKind, std::string> last{OwnKind::Modules, {}};
    if (paths.isEmpty()) return last;
    // Every file read first; the entries that need the user go through the
    // form as they come, the others are saved together at the end.
    FormWhereNeeded choices(store, parent);
    const ImportResult report = ImportFiles(store, paths, choices);
    std::vector<FileOutcome> files;
    files.reserve(report.files.size());
    for (std::size_t i = 0; i < report.files.size(); ++i) {
        const FileImport& read = report.files[i].read;
        FileOutcome& file = files.emplace_back();
        // The form's outcome is copied in before the name and the type are set, as it carries
        // neither of them.
        if (const auto formed = choices.formed.find(i); formed != choices.formed.end()) file = formed->second;
        file.name = QFileInfo(read.path).fileName();
        file.table = read.type == FileType::Table;
        // A file refused whole counts as one rejection, with the error as its line; it has no rows
        // to go through.
        if (!read.error.isEmpty()) {
            ++file.rejected;
            file.line = read.error;
            continue;
        }
        // The rows the reader left out.
        for (const RowProblem& problem : read.problems) file.reasons << OwnProblemText(problem) + u'.';
        file.rejected += static_cast<int>(read.problems.size());
    }
    // Needs the outcomes of all the files in place, and comes before the totals below, which add
    // up what it counts.
    Count(report.inverters, report, files);
    Count(report.modules, report, files);

    int imported = 0, rejected = 0;
    QStringList lines;
    for (const FileOutcome& file : files) {
        imported += file.imported;
        rejected += file.rejected;
        // Files go in the order they were given, so the entry returned is from the last file that
        // brought one in.
        if (!file.last.second.empty()) last = file.last;
        QString line = file.line;
        if (file.table && line.isEmpty())
            line = file.imported == 1 ? QStringLiteral("%1: 1 entrada importada.").arg(file.name)
                                      : QStringLiteral("%1: %2 entradas importadas.").arg(file.name).arg(file.imported);
        // A table of thousands of rows already there is told in a few lines.
        constexpr qsizetype kShown = 10;
        for (const QString& reason : file.reasons.mid(0, kShown)) line += QStringLiteral("\n  %1").arg(reason);
        // With 13 reasons, 10 are listed and the line ends with "y 3 más".
        if (file.reasons.size() > kShown) line += QStringLiteral("\n  y %1 más.").arg(file.reasons.size() - kShown);
        lines << line;
    }
    if (!report.keptCopyNote.isEmpty()) lines << report.keptCopyNote;
    // One rejection is enough for the warning icon. The lines go in with the last arg() call: file
    // names and reasons can hold a "%1" of their own, which a later call would fill in.
    QMessageBox summary(rejected == 0 ? QMessageBox::Information : QMessageBox::Warning, Caption(),
                        QStringLiteral("Importados: %1. Rechazados: %2.\n\n%3").arg(imported).arg(rejected).arg(lines.join(u'\n')),
                        QMessageBox::Ok, parent);
    summary.setObjectName(QStringLiteral("ResumenImportacion"));
    summary.exec();
    return last;
}

}  // namespace tesvana
