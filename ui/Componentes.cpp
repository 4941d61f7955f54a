#include "ui/Componentes.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <span>

#include "catalogue/catalogue.h"
#include "catalogue/table_file.h"
#include "own/DisplayText.h"
#include "own/OwnImport.h"
#include "ui/Application.h"
#include "ui/ComponentForm.h"
#include "ui/Look.h"
#include "ui_Componentes.h"

using namespace tesvana;

namespace {

QString KindNoun(OwnKind kind) {
    return kind == OwnKind::Inverters ? QStringLiteral("inversor") : QStringLiteral("módulo");
}

template <typename Record>
constexpr OwnKind KindOf() {
    return std::is_same_v<Record, InverterRecord> ? OwnKind::Inverters : OwnKind::Modules;
}

// The figures each tab shows after maker and model, as its columns name them.
std::vector<double> Figures(const InverterRecord& r) {
    return {r.maxDcPowerW, r.mpptMinV, r.mpptMaxV, r.maxDcVoltageV, r.maxDcCurrentA};
}
std::vector<double> Figures(const ModuleRecord& r) {
    return {r.nominalPowerW, r.mppVoltageV, r.mppCurrentA, r.openCircuitVoltageV, r.shortCircuitCurrentA};
}

template <typename Record>
void FillTable(QTableWidget& table, std::span<const Record> records, QChar separator) {
    table.setRowCount(static_cast<int>(records.size()));
    for (int row = 0; row < table.rowCount(); ++row) {
        const Record& record = records[static_cast<std::size_t>(row)];
        table.setItem(row, 0, new QTableWidgetItem(FromWindows1252(FieldText(record.maker))));
        table.setItem(row, 1, new QTableWidgetItem(FromWindows1252(FieldText(record.model))));
        int column = 2;
        for (const double figure : Figures(record)) {
            auto* item = new QTableWidgetItem(FieldNumberText(figure, separator));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table.setItem(row, column++, item);
        }
    }
}

template <typename Record>
std::span<const Record> OwnRecords(const OwnStore& store) {
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        return store.Inverters();
    } else {
        return store.Modules();
    }
}

template <typename Record>
std::span<const Record> AllRecords(const CatalogueView& view) {
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        return view.inverters;
    } else {
        return view.modules;
    }
}

// Whether a list text folds like that of an entry of `records`.
template <typename Record>
bool NameTaken(std::span<const Record> records, const std::string& listText) {
    const std::string folded = FoldText(listText);
    return std::any_of(records.begin(), records.end(),
                       [&](const Record& r) { return FoldText(ListText(r)) == folded; });
}

// A copy's model: the model and " (copia)", or " (copia 2)" and on while
// that name is taken, the model cut so that it fits. A copy of a copy is
// numbered, not suffixed twice.
template <typename Record>
Record Copy(Record record, std::span<const Record> taken) {
    std::string model(FieldText(record.model));
    if (const std::size_t at = model.rfind(" (copia"); at != std::string::npos && model.back() == ')' &&
        model.find_first_not_of("0123456789 ", at + 7) == model.size() - 1)
        model.erase(at);
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? std::string(" (copia)") : " (copia " + std::to_string(n) + ")";
        const std::size_t room = sizeof record.model - 1;
        FillText(record.model, model.substr(0, room > suffix.size() ? room - suffix.size() : 0) + suffix);
        if (!NameTaken(taken, ListText(record)) || n > 99) return record;
    }
}

// The keys that move in a list, typed in the filter above it, move in the
// list: the user types and chooses without leaving the filter.
class KeysToList : public QObject {
public:
    KeysToList(QListWidget* list, QObject* parent) : QObject(parent), list_(list) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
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
// The index in `texts`, or -1.
int ChooseEntry(const QStringList& texts, const QString& noun, int preselected, QWidget* parent) {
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

    std::vector<std::string> folded;
    folded.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts) folded.push_back(FoldText(ToWindows1252(text)));
    QObject::connect(filter, &QLineEdit::textChanged, &chooser, [&](const QString& typed) {
        const std::string wanted = FoldText(ToWindows1252(typed.trimmed()));
        QListWidgetItem* first = nullptr;
        for (int i = 0; i < list->count(); ++i) {
            const bool shown = folded[static_cast<std::size_t>(i)].find(wanted) != std::string::npos;
            list->item(i)->setHidden(!shown);
            if (shown && !first) first = list->item(i);
        }
        if (list->currentItem() == nullptr || list->currentItem()->isHidden()) list->setCurrentItem(first);
    });
    const auto update = [&] { accept->setEnabled(list->currentItem() && !list->currentItem()->isHidden()); };
    QObject::connect(list, &QListWidget::currentItemChanged, &chooser, update);
    QObject::connect(filter, &QLineEdit::textChanged, &chooser, update);
    QObject::connect(list, &QListWidget::itemActivated, &chooser, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &chooser, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &chooser, &QDialog::reject);
    if (preselected >= 0 && preselected < list->count()) {
        list->setCurrentRow(preselected);
        list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);
    }
    update();
    filter->setFocus();
    if (chooser.exec() != QDialog::Accepted || !list->currentItem() || list->currentItem()->isHidden()) return -1;
    return list->currentRow();
}

// Opens the form for `record`: a new entry when `replacing` is empty, else a
// change of that own entry. The saved list text, or empty.
template <typename Record>
std::string RunForm(OwnStore& store, const Record* record, const std::string& replacing, QWidget* parent) {
    TFComponentForm form(store, KindOf<Record>(), parent);
    if (record) form.SetRecord(*record);
    if (!replacing.empty()) form.SetReplacing(replacing);
    return form.exec() == QDialog::Accepted ? form.SavedListText() : std::string();
}

template <typename Record>
std::string Duplicate(OwnStore& store, const std::string& selected, QWidget* parent) {
    const std::span<const Record> all = AllRecords<Record>(store.View());
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(all.size()));
    int preselected = -1;
    for (const Record& record : all) {
        const std::string text = ListText(record);
        if (text == selected) preselected = static_cast<int>(texts.size());
        texts << FromWindows1252(text);
    }
    const int chosen = ChooseEntry(texts, KindNoun(KindOf<Record>()), preselected, parent);
    if (chosen < 0) return {};
    const Record copy = Copy(all[static_cast<std::size_t>(chosen)], all);
    TFComponentForm form(store, KindOf<Record>(), parent);
    form.SetRecord(copy);
    // The copy is there to be renamed.
    if (auto* model = qobject_cast<QLineEdit*>(form.Editor("model"))) {
        model->setFocus();
        model->selectAll();
    }
    return form.exec() == QDialog::Accepted ? form.SavedListText() : std::string();
}

// One imported file's entry: saved at once when it is complete and its name
// is new, else through the form, which shows what it lacks.
template <typename Record>
QString ImportEntry(OwnStore& store, const Record& record, const FileImport& file, QWidget* parent,
                    std::string* saved) {
    const QString name = QFileInfo(file.path).fileName();
    const std::vector<FieldFinding> findings =
        [&] { if constexpr (std::is_same_v<Record, InverterRecord>) return CheckInverter(record);
              else return CheckModule(record); }();
    const bool impossible = std::any_of(findings.begin(), findings.end(),
                                        [](const FieldFinding& f) { return f.kind == FieldFinding::Kind::Error; });
    const std::string listText = ListText(record);
    if (file.missing.empty() && file.tooLong.empty() && !impossible &&
        !NameTaken(AllRecords<Record>(store.View()), listText)) {
        QString error;
        if (!store.Add(record, &error)) return QStringLiteral("%1: %2").arg(name, error);
        *saved = listText;
        QStringList unusual;
        for (const FieldFinding& finding : findings) unusual << CoreMessage(finding.message);
        QString line = QStringLiteral("%1: importado «%2».").arg(name, FromWindows1252(listText));
        if (!unusual.isEmpty()) line += QStringLiteral(" Valores poco habituales: %1").arg(unusual.join(u' '));
        return line;
    }
    TFComponentForm form(store, KindOf<Record>(), parent);
    form.setWindowTitle(QStringLiteral("%1: %2").arg(form.windowTitle(), name));
    form.SetRecord(record);
    form.SetImportNotes(file.missing, file.tooLong);
    if (form.exec() != QDialog::Accepted) return QStringLiteral("%1: cancelado, no se ha importado.").arg(name);
    *saved = form.SavedListText();
    return QStringLiteral("%1: importado «%2».").arg(name, FromWindows1252(*saved));
}

}  // namespace

TFComponentes::TFComponentes(OwnStore& store, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFComponentes>()), store_(store) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FComponentes"));
    setFont(WindowFont());
    for (QTableWidget* table : {ui->TablaInversores, ui->TablaModulos}) {
        QHeaderView* header = table->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(1, QHeaderView::Stretch);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        connect(table, &QTableWidget::itemSelectionChanged, this, &TFComponentes::UpdateButtons);
        connect(table, &QTableWidget::cellDoubleClicked, this, &TFComponentes::EditarClick);
    }
    connect(ui->Pestanas, &QTabWidget::currentChanged, this, &TFComponentes::Refresh);
    connect(ui->Anadir, &QPushButton::clicked, this, &TFComponentes::AnadirClick);
    connect(ui->Duplicar, &QPushButton::clicked, this, &TFComponentes::DuplicarClick);
    connect(ui->Editar, &QPushButton::clicked, this, &TFComponentes::EditarClick);
    connect(ui->Eliminar, &QPushButton::clicked, this, &TFComponentes::EliminarClick);
    connect(ui->Importar, &QPushButton::clicked, this, &TFComponentes::ImportarClick);
    connect(ui->Exportar, &QPushButton::clicked, this, &TFComponentes::ExportarClick);
    connect(ui->Cerrar, &QPushButton::clicked, this, &QDialog::accept);
    connect(&store_, &OwnStore::Changed, this, &TFComponentes::Refresh);
    Refresh();
}

TFComponentes::~TFComponentes() = default;

void TFComponentes::ShowKind(OwnKind kind) {
    ui->Pestanas->setCurrentIndex(kind == OwnKind::Inverters ? 0 : 1);
}

OwnKind TFComponentes::CurrentKind() const {
    return ui->Pestanas->currentIndex() == 0 ? OwnKind::Inverters : OwnKind::Modules;
}

QTableWidget* TFComponentes::Table(OwnKind kind) const {
    return kind == OwnKind::Inverters ? ui->TablaInversores : ui->TablaModulos;
}

void TFComponentes::SelectEntry(OwnKind kind, const std::string& listText) {
    ShowKind(kind);
    const auto find = [&](const auto& records) {
        for (std::size_t i = 0; i < records.size(); ++i)
            if (ListText(records[i]) == listText) return static_cast<int>(i);
        return -1;
    };
    const int row = kind == OwnKind::Inverters ? find(store_.Inverters()) : find(store_.Modules());
    if (row >= 0) Table(kind)->selectRow(row);
}

std::string TFComponentes::SelectedEntry() const {
    const QList<QTableWidgetSelectionRange> ranges = Table(CurrentKind())->selectedRanges();
    if (ranges.isEmpty()) return {};
    const auto row = static_cast<std::size_t>(ranges.front().topRow());
    if (CurrentKind() == OwnKind::Inverters)
        return row < store_.Inverters().size() ? ListText(store_.Inverters()[row]) : std::string();
    return row < store_.Modules().size() ? ListText(store_.Modules()[row]) : std::string();
}

void TFComponentes::Refresh() {
    const QChar separator = QChar::fromLatin1(DecimalSeparatorFor(QLocale()));
    for (const OwnKind kind : {OwnKind::Inverters, OwnKind::Modules}) {
        QTableWidget* table = Table(kind);
        // Kept by name: a change may move the selected entry's row.
        const auto rowName = [table](int row) { return table->item(row, 0)->text() + u'\t' + table->item(row, 1)->text(); };
        const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
        const QString selected = ranges.isEmpty() ? QString() : rowName(ranges.front().topRow());
        table->clearSelection();
        if (kind == OwnKind::Inverters) {
            FillTable<InverterRecord>(*table, store_.Inverters(), separator);
        } else {
            FillTable<ModuleRecord>(*table, store_.Modules(), separator);
        }
        for (int row = 0; row < table->rowCount() && !selected.isEmpty(); ++row) {
            if (rowName(row) == selected) {
                table->selectRow(row);
                break;
            }
        }
    }

    // Where the tab's entries live, and the rows of that file that could not be read.
    const OwnKind kind = CurrentKind();
    QString path = store_.FilePath(kind);
    if (const QString home = QDir::homePath() + u'/'; path.startsWith(home)) path = QStringLiteral("~/") + path.mid(home.size());
    QString status = QStringLiteral("Archivo: %1").arg(QDir::toNativeSeparators(path));
    const std::vector<RowProblem>& problems = store_.Problems(kind);
    if (!problems.empty()) {
        status += problems.size() == 1
                      ? QStringLiteral("\nTiene 1 fila con errores, que no se muestra:")
                      : QStringLiteral("\nTiene %1 filas con errores, que no se muestran:").arg(problems.size());
        for (std::size_t i = 0; i < problems.size() && i < 3; ++i) status += QStringLiteral("\n  ") + OwnProblemText(problems[i]);
        if (problems.size() > 3) status += QStringLiteral("\n  …");
    }
    ui->Estado->setText(status);
    UpdateButtons();
}

void TFComponentes::UpdateButtons() {
    const bool selected = !SelectedEntry().empty();
    ui->Editar->setEnabled(selected);
    ui->Eliminar->setEnabled(selected);
    ui->Exportar->setEnabled(Table(CurrentKind())->rowCount() > 0);
}

void TFComponentes::AnadirClick() {
    Guarded([this] {
        const OwnKind kind = CurrentKind();
        const std::string saved = AddOwnComponent(store_, kind, this);
        if (!saved.empty()) SelectEntry(kind, saved);
    });
}

void TFComponentes::DuplicarClick() {
    Guarded([this] {
        const OwnKind kind = CurrentKind();
        const std::string saved = kind == OwnKind::Inverters
                                      ? Duplicate<InverterRecord>(store_, SelectedEntry(), this)
                                      : Duplicate<ModuleRecord>(store_, SelectedEntry(), this);
        if (!saved.empty()) SelectEntry(kind, saved);
    });
}

void TFComponentes::EditarClick() {
    Guarded([this] {
        const std::string selected = SelectedEntry();
        if (selected.empty()) return;
        const OwnKind kind = CurrentKind();
        const auto row = static_cast<std::size_t>(Table(kind)->selectedRanges().front().topRow());
        std::string saved;
        if (kind == OwnKind::Inverters) {
            const InverterRecord record = store_.Inverters()[row];
            saved = RunForm(store_, &record, selected, this);
        } else {
            const ModuleRecord record = store_.Modules()[row];
            saved = RunForm(store_, &record, selected, this);
        }
        if (!saved.empty()) SelectEntry(kind, saved);
    });
}

void TFComponentes::EliminarClick() {
    Guarded([this] {
        const std::string selected = SelectedEntry();
        if (selected.empty()) return;
        const OwnKind kind = CurrentKind();
        QMessageBox ask(QMessageBox::Question, windowTitle(),
                        QStringLiteral("¿Eliminar el %1 «%2» de los componentes propios?")
                            .arg(KindNoun(kind), FromWindows1252(selected)),
                        QMessageBox::NoButton, this);
        QPushButton* remove = ask.addButton(QStringLiteral("&Eliminar"), QMessageBox::DestructiveRole);
        ask.setDefaultButton(ask.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole));
        ask.exec();
        if (ask.clickedButton() != remove) return;
        QString error;
        if (!store_.Remove(kind, selected, &error)) QMessageBox::warning(this, windowTitle(), error);
    });
}

void TFComponentes::ImportarClick() {
    Guarded([this] {
        const QStringList paths = QFileDialog::getOpenFileNames(
            this, QStringLiteral("Importar componentes"), QString(),
            QStringLiteral("Componentes (*.pan *.PAN *.Pan *.ond *.OND *.Ond *.tsv *.TSV);;"
                           "Módulos PVsyst (*.pan *.PAN *.Pan);;Inversores PVsyst (*.ond *.OND *.Ond);;"
                           "Tablas (*.tsv *.TSV);;Todos los archivos (*)"));
        if (paths.isEmpty()) return;
        const auto [kind, saved] = ImportOwnComponents(store_, paths, this);
        if (!saved.empty()) SelectEntry(kind, saved);
    });
}

void TFComponentes::ExportarClick() {
    Guarded([this] {
        const OwnKind kind = CurrentKind();
        const bool inverters = kind == OwnKind::Inverters;
        if ((inverters ? store_.Inverters().size() : store_.Modules().size()) == 0) return;
        QString path = QFileDialog::getSaveFileName(
            this, inverters ? QStringLiteral("Exportar inversores propios") : QStringLiteral("Exportar módulos propios"),
            QDir::home().filePath(inverters ? QStringLiteral("inversores-propios.tsv")
                                            : QStringLiteral("modulos-propios.tsv")),
            QStringLiteral("Tablas (*.tsv)"));
        if (path.isEmpty()) return;
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".tsv");
        const std::string bytes =
            inverters ? WriteInverterTable(store_.Inverters()) : WriteModuleTable(store_.Modules());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                                                    static_cast<qint64>(bytes.size()) ||
            !file.commit()) {
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("No se ha podido guardar «%1»: %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString()));
        }
    });
}

namespace tesvana {

void ShowOwnComponents(OwnStore& store, OwnKind kind, QWidget* parent) {
    TFComponentes window(store, parent);
    window.ShowKind(kind);
    window.exec();
}

std::string AddOwnComponent(OwnStore& store, OwnKind kind, QWidget* parent) {
    if (kind == OwnKind::Inverters) return RunForm<InverterRecord>(store, nullptr, {}, parent);
    return RunForm<ModuleRecord>(store, nullptr, {}, parent);
}

std::pair<OwnKind, std::string> ImportOwnComponents(OwnStore& store, const QStringList& paths, QWidget* parent) {
    std::pair<OwnKind, std::string> last{OwnKind::Modules, {}};
    if (paths.isEmpty()) return last;
    int imported = 0, rejected = 0;
    QStringList lines;
    for (const QString& path : paths) {
        const FileImport file = ReadComponentFile(path, store.View());
        if (!file.error.isEmpty()) {
            ++rejected;
            lines << file.error;
            continue;
        }
        const QString name = QFileInfo(path).fileName();
        const bool table = QFileInfo(path).suffix().compare(QStringLiteral("tsv"), Qt::CaseInsensitive) == 0;
        if (table) {
            // Every good row, each saved on its own.
            int added = 0;
            QStringList refused;
            const auto addAll = [&](const auto& records) {
                for (const auto& record : records) {
                    QString error;
                    if (store.Add(record, &error)) {
                        ++added;
                        last = {file.kind, ListText(record)};
                    } else {
                        refused << error;
                    }
                }
            };
            if (file.kind == OwnKind::Inverters) {
                addAll(file.inverters);
            } else {
                addAll(file.modules);
            }
            // The rows the reader left out: bad, or already listed.
            for (const RowProblem& problem : file.problems) refused << OwnProblemText(problem) + u'.';
            imported += added;
            rejected += static_cast<int>(refused.size());
            QString line = added == 1 ? QStringLiteral("%1: 1 entrada importada.").arg(name)
                                      : QStringLiteral("%1: %2 entradas importadas.").arg(name).arg(added);
            for (const QString& reason : refused) line += QStringLiteral("\n  %1").arg(reason);
            lines << line;
            continue;
        }
        std::string saved;
        if (file.kind == OwnKind::Inverters && !file.inverters.empty()) {
            lines << ImportEntry(store, file.inverters.front(), file, parent, &saved);
        } else if (file.kind == OwnKind::Modules && !file.modules.empty()) {
            lines << ImportEntry(store, file.modules.front(), file, parent, &saved);
        } else {
            lines << QStringLiteral("%1: no trae ninguna entrada.").arg(name);
        }
        if (saved.empty()) {
            ++rejected;
        } else {
            ++imported;
            last = {file.kind, saved};
        }
    }
    QMessageBox summary(rejected == 0 ? QMessageBox::Information : QMessageBox::Warning,
                        QStringLiteral("Importar componentes"),
                        QStringLiteral("Importados: %1. Rechazados: %2.\n\n%3").arg(imported).arg(rejected).arg(lines.join(u'\n')),
                        QMessageBox::Ok, parent);
    summary.setObjectName(QStringLiteral("ResumenImportacion"));
    summary.exec();
    return last;
}

}  // namespace tesvana
