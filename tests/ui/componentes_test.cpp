// The "Componentes propios" window and the entry form, driven as a user
// drives them: the form's fields, its checks as the user types, saving with
// and without unusual values, a store that refuses; duplicating a built-in
// entry, editing, deleting, exporting and importing again, and importing a
// PVsyst file that lacks a figure.
//
// Every store lives in a temporary folder, and main() points HOME and the
// XDG folders at another, so nothing of the user's is read or written. The
// modal windows are driven by ModalScript, whose actions never block: a
// click that opens another modal window is made from the event loop.
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLockFile>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue/entry_checks.h"
#include "catalogue/fields.h"
#include "catalogue/table_file.h"
#include "own/DisplayText.h"
#include "own/OwnStore.h"
#include "tests/support/fixture_catalogue.h"
#include "text/windows1252.h"
#include "ui/Application.h"
#include "ui/ComponentForm.h"
#include "ui/Componentes.h"

using namespace tesvana;

namespace {

// The exact colours the form's message lines must have. The tests compare them for equality with
// the label's WindowText, so a shade changed in the form has to be changed here as well.
const QColor kRed(0xB0, 0x00, 0x00);
const QColor kAmber(0x9A, 0x5B, 0x00);

// Runs steps on the modal windows as they come up: each waits until the
// active modal window is one it accepts, then looks at it and acts. A step
// never acts twice on the same window in a row.
class ModalScript {
public:
    // One turn of the script. `what` is the text a failure shows if the script stalls here.
    // `accepts` is asked again at every poll, so it should only look; `act` runs once, on the
    // first window accepted.
    struct Step {
        QString what;
        std::function<bool(QWidget*)> accepts;
        std::function<void(QWidget*)> act;
    };
    // Polling starts here, but timers fire only while an event loop runs, which in most tests is
    // the one of the modal window under test. So the script has to exist before the call that
    // opens that window, and the variables its actions capture by reference have to be declared
    // before it.
    explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start();
        // A window that never comes, or never goes, must not hang the test.
        guard_.setSingleShot(true);
        // Thirty seconds for the whole script, not for each step. The guard only sets the flag;
        // the closing is left to the next calls of Poll(), which still run inside the event loop
        // of the window that is stuck.
        QObject::connect(&guard_, &QTimer::timeout, [this] { timedOut_ = true; });
        guard_.start(30000);
    }
    // Empty when every step ran; else the step waited for.
    QString Pending() const { return next_ < steps_.size() ? steps_[next_].what : QString(); }
    // The captions of the message boxes it acted on, in turn.
    const QStringList& BoxCaptions() const { return captions_; }
    // Once set it stays set, even if every step has run: a window that refuses to close after the
    // last step shows up here and not in Pending().
    bool TimedOut() const { return timedOut_; }

private:
    // Called every 10 ms. It either does nothing or runs exactly one step on the active modal
    // window, so steps happen strictly in the order given; a window that no step expects makes the
    // script wait until the guard fires.
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // After the time-out each call closes one window, the innermost at that moment, so nested
        // modal loops unwind one by one until the function under test returns and the test can
        // report its failure.
        if (timedOut_) {
            // Closed one by one, each named in the log of the failure.
            if (modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                qWarning("closing %s %s", modal->metaObject()->className(), box ? qPrintable(box->text()) : "");
                modal->close();
            }
            return;
        }
        // The comparison with `last_` gives a window that has just been acted on time to close or
        // to open another. The same window is accepted again once a step has acted on a different
        // one in between, as when a form comes back after a question box.
        if (next_ >= steps_.size() || !modal || !modal->isVisible() || modal == last_) return;
        if (!steps_[next_].accepts(modal)) return;
        // The window, the caption and the step number are all recorded before the action body
        // runs. An action may close the window or spin the event loop, and must then find the
        // script already waiting for the next step.
        last_ = modal;
        if (qobject_cast<QMessageBox*>(modal)) captions_ << modal->windowTitle();
        steps_[next_++].act(modal);
    }
    std::vector<Step> steps_;
    // Index of the step waited for; equal to the number of steps when the script is done.
    std::size_t next_ = 0;
    // A QPointer turns null when its window is destroyed, so a new window that happens to get the
    // same address is not mistaken for the old one.
    QPointer<QWidget> last_;
    QStringList captions_;
    QTimer poll_, guard_;
    bool timedOut_ = false;
};

// A macro and not a function, because QVERIFY2 returns from the function it stands in: in a helper
// it would leave the helper and let the test run on. The time-out is checked first, since it can
// be set with no step pending.
#define VERIFY_SCRIPT(script)                                              \
    do {                                                                   \
        QVERIFY2(!(script).TimedOut(), qPrintable((script).Pending()));    \
        QVERIFY2((script).Pending().isEmpty(), qPrintable((script).Pending())); \
    } while (false)

// Every message box of the window bears the program's title, as its
// other windows' do.
#define VERIFY_CAPTIONS(script)                                                   \
    do {                                                                          \
        QVERIFY(!(script).BoxCaptions().isEmpty());                               \
        for (const QString& caption : (script).BoxCaptions())                    \
            QCOMPARE(caption, QString::fromUtf16(kApplicationTitle));             \
    } while (false)

// Clicks from the event loop, after the current action has returned.
void ClickLater(QAbstractButton* button) {
    // click() returns when the button's handler does, and a handler that runs a modal window
    // returns when that window closes. Clicking straight from a step would keep Poll() on the
    // stack all that time. The button is also the timer's context, so the click is dropped if the
    // button is destroyed first.
    QTimer::singleShot(0, button, [button] { button->click(); });
}
// The same delay for an action that is not a single click. `context` must outlive the wait for the
// action to run: if it is destroyed first, the action is dropped.
void Later(QObject* context, std::function<void()> action) { QTimer::singleShot(0, context, std::move(action)); }

std::function<bool(QWidget*)> IsForm() {
    return [](QWidget* w) { return qobject_cast<TFComponentForm*>(w) != nullptr; };
}
// The lambda keeps the pointer, not a copy of the text, so `name` must live as long as the script;
// the callers pass string literals.
std::function<bool(QWidget*)> IsNamed(const char* name) {
    return [name](QWidget* w) { return w->objectName() == QLatin1String(name); };
}
// The window once the dialogs it opened are gone: a dialog shows it active
// again before its handler has finished (and, say, selected what it saved).
std::function<bool(QWidget*)> IsTheWindow() {
    // Message boxes and file dialogs are QDialogs too, and findChildren searches all levels, so
    // any dialog still owned by the window makes this step wait, even one already hidden but not
    // yet deleted.
    return [](QWidget* w) {
        return w->objectName() == QLatin1String("FComponentes") && w->findChildren<QDialog*>().isEmpty();
    };
}
// The text is matched by substring and with case. Pass a piece long enough to tell the expected
// box from the others the same script can meet, such as the question before a deletion and the
// refusal after it.
std::function<bool(QWidget*)> IsBox(const QString& containing) {
    return [containing](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        return box && box->text().contains(containing);
    };
}
std::function<bool(QWidget*)> IsFileDialog() {
    return [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; };
}

// Types a file's name into a file dialog, as the user does, and accepts
// it. The dialog reads its folders in the background and may put back its
// first file name when it has, so the name is typed again until the dialog
// shows it, and accepted at once then.
void ChooseFile(QWidget* w, const QString& path) {
    // Returns at once: the timer does the work from the dialog's own event loop. The cast relies
    // on the step having accepted the window with IsFileDialog().
    auto* dialog = static_cast<QFileDialog*>(w);
    // Owned by the dialog, so the retries end with it even if the file is never accepted.
    auto* retry = new QTimer(dialog);
    QObject::connect(retry, &QTimer::timeout, dialog, [dialog, path, retry] {
        const QFileInfo wanted(path);
        // "fileNameEdit" is the object name Qt's own file dialog gives its name box. If the box is
        // not found, nothing is accepted and the script's guard ends the wait.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) return;
        // Both the name and the folder must already be what was asked for, because the name alone
        // is resolved against the folder the dialog shows. At least one round therefore sets them
        // and a later one checks them.
        if (name->text() == wanted.fileName() && dialog->directory() == wanted.absoluteDir()) {
            retry->stop();
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object. The timer is stopped first, so that no later tick accepts a second time
            // while this call is still running.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        } else {
            dialog->setDirectory(wanted.absoluteDir());
            name->setText(wanted.fileName());
        }
    });
    retry->start(50);
}

// Finds a button by its caption with the mnemonic mark taken out, so "&Eliminar" matches
// "Eliminar". The rest must be equal, in the language shown. Null if the box has no such button.
QAbstractButton* BoxButton(QWidget* w, const QString& text) {
    for (QAbstractButton* button : static_cast<QMessageBox*>(w)->buttons())
        if (button->text().remove(u'&') == text) return button;
    return nullptr;
}
// A step answering a message box that holds `containing` with its button `button`; its text goes to `*shown`.
ModalScript::Step Answer(const QString& containing, const QString& button, QString* shown = nullptr) {
    // If the box lacks the button it is closed instead, so the script goes on and the test fails
    // at a later check without waiting thirty seconds. `shown` is written when the step runs, so
    // it must point to something that outlives the script.
    return {QStringLiteral("la caja «%1»").arg(containing), IsBox(containing), [button, shown](QWidget* w) {
                if (shown) *shown = static_cast<QMessageBox*>(w)->text();
                if (QAbstractButton* b = BoxButton(w, button)) {
                    ClickLater(b);
                } else {
                    w->close();
                }
            }};
}

template <typename Widget = QWidget>
Widget* Child(QWidget* window, const QString& name) {
    // Searches all levels below the window, and both the name and the type must match: a widget
    // renamed or changed to another class gives null. Most callers use the result unchecked, so a
    // rename in the interface ends here in a crash and not in a failed check.
    return window->findChild<Widget*>(name);
}
QPushButton* Button(QWidget* window, const char* name) { return Child<QPushButton>(window, QLatin1String(name)); }

// What a table shows at a cell, and at a column of its selected row (empty if none).
QString Cell(const QTableView* table, int row, int column) {
    return table->model()->index(row, column).data().toString();
}
// Counts rows selected in all their columns and takes the first. Empty can also mean that the
// selected cell itself is empty, so use it on columns that are filled, such as the model.
QString SelectedCell(const QTableView* table, int column) {
    const QModelIndexList rows = table->selectionModel()->selectedRows(column);
    return rows.isEmpty() ? QString() : rows.front().data().toString();
}

// What a form shows at one field.
struct FieldView {
    // Message and note are empty when their label is hidden, whatever text the label still holds.
    // The colour is read in either case, so it means something only together with a message.
    QString message;
    QColor colour;
    QString note;
};
// Relies on the form naming the labels of a field "<field>Mensaje" and "<field>Nota"; both must
// exist. isVisibleTo() asks whether the label would show if the form did, so this works on a form
// that was never shown.
FieldView At(QWidget* form, const QString& field) {
    auto* message = Child<QLabel>(form, field + QStringLiteral("Mensaje"));
    auto* note = Child<QLabel>(form, field + QStringLiteral("Nota"));
    return {message->isVisibleTo(form) ? message->text() : QString(), message->palette().color(QPalette::WindowText),
            note->isVisibleTo(form) ? note->text() : QString()};
}
// The fields whose message line shows.
QStringList FieldsWithMessages(QWidget* form) {
    // The 7 cut off is the length of "Mensaje": "modelMensaje" gives "model". The form's summary
    // label is called "Mensajes", with a final s, so it is not taken for a field.
    QStringList fields;
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->objectName().endsWith(QStringLiteral("Mensaje")) && label->isVisibleTo(form))
            fields << label->objectName().chopped(7);
    return fields;
}

// Two entries that pass every check with no warning, each field a
// different value, so that a field shown or read in another's place shows.
ModuleRecord GoodModule(const char* model = "LB-300M") {
    // The numbers agree with each other so that no check speaks up: 32.5 V × 9.23 A is 299.975 W,
    // next to the nominal 300 W, and the operating point lies below 40.1 V and 9.8 A. Tests break
    // one value at a time from here, so a change to any of them can move the expected messages.
    return testing::WithSheet(testing::Module("Lumbrera", model, 300, 32.5, 9.23, 40.1, 9.8, -0.29, 0.048, 1000),
                              {.tolerancePlusPct = 5,
                               .toleranceMinusPct = 3,
                               .powerTempCoeffPct = -0.37,
                               .country = "España"_w1252,
                               .cellMaker = "Celdas del Sur",
                               .efficiencyPct = 18.4,
                               .technology = "monocristalino",
                               .cellCount = 60,
                               .cellShape = "cuadrada",
                               .lengthMm = 1650,
                               .widthMm = 992,
                               .thicknessMm = 35,
                               .frame = "aluminio",
                               .connector = "MC4",
                               .weightKg = 18.5});
}

// The model is a parameter so that a store can hold several entries that differ only in name; the
// list text is then "Lumbrera " followed by it, which is how the tests look an entry up.
InverterRecord GoodInverter(const char* model = "LV-5000") {
    return testing::WithSheet(testing::Inverter("Lumbrera", model, 5500, 120, 500, 100, 550, 22, 2),
                              {.nominalAcPowerW = 5000, .auxFigure = 0.2, .euroEfficiencyPct = 96.5, .threePhase = 1});
}

// Types a record into a form field by field, as the user does, with the
// locale's decimal separator.
template <typename Record>
void TypeRecord(TFComponentForm& form, const Record& record, QChar separator) {
    // Walks the program's own field table, so a field added to the record is typed here, and
    // expected in the form, without touching the test. The pointers to members in the table give
    // the value, and the kind decides how it is entered.
    for (const RecordField<Record>& field : FieldsOf<Record>()) {
        if (field.name == "usable") continue;
        QWidget* editor = form.Editor(std::string(field.name));
        if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            // The box is set directly, so it ends in the record's state whatever it was before; a
            // simulated click would toggle it.
            check->setChecked(record.*field.integer != 0);
            continue;
        }
        auto* line = qobject_cast<QLineEdit*>(editor);
        // Emptied first, so that typing into a form that already shows a record replaces the text
        // and does not add to it.
        line->clear();
        QString text;
        if (field.kind == FieldKind::Text) {
            // Qt Test types only ASCII keys; the rest comes as an input method would give it.
            line->insert(FromWindows1252(TextOf(field, record)));
            continue;
        } else if (field.kind == FieldKind::Real) {
            text = FieldNumberText(record.*field.real, separator);
        } else {
            text = QString::number(record.*field.integer);
        }
        // Numbers go in key by key, so they pass the filter of the number boxes just as a user's
        // typing does; a separator the box rejected would show up as a wrong figure in the saved
        // record.
        QTest::keyClicks(line, text);
    }
}

void SetField(QWidget* form, const char* field, const QString& text) {
    // setText() replaces the whole content and skips the validator, so this can put in what the
    // keyboard could not, such as "60.5" in a box for whole numbers. The focus is moved first, as
    // when a user enters the field. The field must be a line edit, not the check box.
    static_cast<TFComponentForm*>(form)->Editor(field)->setFocus();
    qobject_cast<QLineEdit*>(static_cast<TFComponentForm*>(form)->Editor(field))->setText(text);
}

// TESVANA_UI_FIXTURES must be defined by the build as a string literal, since it is joined to "/"
// at compile time.
QString FixturePath(const char* name) { return QStringLiteral(TESVANA_UI_FIXTURES "/") + QLatin1String(name); }

// A modules file of the store in `folder` with six rows, four of them bad,
// each in another field, as a hand-edited file may be: its faults.
std::vector<RowProblem> WriteDamagedModules(const QString& folder) {
    std::vector<ModuleRecord> records;
    for (const char* model : {"LB-300M", "LB-310M", "LB-320M", "LB-330M", "LB-340M", "LB-350M"})
        records.push_back(GoodModule(model));
    // Latin-1 maps each byte to one character and back, so splitting and joining the lines leaves
    // the other bytes of the written file as they were.
    QStringList lines = QString::fromLatin1(WriteModuleTable(records)).split(u'\n');
    const QStringList fields = lines[0].split(u'\t');
    const std::pair<int, const char*> damage[] = {{2, "nominalPowerW"}, {4, "mppVoltageV"}, {5, "cellCount"}, {6, "weightKg"}};
    for (const auto& [line, field] : damage) {
        QStringList cells = lines[line].split(u'\t');
        // A word where a number belongs spoils real and whole-number fields alike. The column is
        // looked up by name in the header, so the order of the columns may change.
        cells[fields.indexOf(QLatin1String(field))] = QStringLiteral("mucho");
        lines[line] = cells.join(u'\t');
    }
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QStringLiteral("modulos.tsv")));
    // No file means no faults returned; the test that counts four then fails there and not later
    // inside a script.
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(lines.join(u'\n').toLatin1());
    file.close();
    // The expected faults come from the table reader itself, not from a list kept here, so the
    // window is tested for showing what the reader reports and not for its wording.
    TableRead<ModuleRecord> read = ReadModuleTable(lines.join(u'\n').toStdString(), {});
    return read.problems;
}

// The window's panel of the faults of the tab's file, as the user sees it.
struct FaultsPanel {
    // When the panel is hidden the heading and the rows stay empty, even if the widgets still hold
    // old text.
    bool shown = false;
    QString heading;
    QList<QStringList> rows;  // line, field, problem
};
FaultsPanel FaultsOf(QWidget* window) {
    FaultsPanel panel;
    QWidget* frame = Child(window, "Fallos");
    // A missing frame counts as hidden. Visibility is asked relative to the window, so a panel
    // that belongs to another tab reads as not shown.
    if (!frame || !frame->isVisibleTo(window)) return panel;
    panel.shown = true;
    panel.heading = Child<QLabel>(window, "FallosTitulo")->text();
    QTreeWidget* list = Child<QTreeWidget>(window, "ListaFallos");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c) row << list->topLevelItem(i)->text(c);
        panel.rows << row;
    }
    return panel;
}

// Where QDesktopServices was asked to open files and folders.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Takes over "file" addresses for the whole process, so a click on the folder button is
    // recorded here and starts no file manager. Qt calls the slot by its name, so "Open" must stay
    // a slot with that spelling. The destructor gives the scheme back before this object dies.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

}  // namespace

class ComponentesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each of its data rows, and cleanup() after
    // it, even when a check made the test return early. A Spanish locale set by one row therefore
    // cannot reach the next, where "." is expected again.
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void theFixturesAreGoodEntries() {
        // The other tests lean on this: they read each message as the effect of their own edit,
        // and a warning here would also raise a question box on saving that their scripts have no
        // step for.
        QVERIFY(CheckModule(GoodModule()).empty());
        QVERIFY(CheckInverter(GoodInverter()).empty());
    }

    // --- The form ------------------------------------------------------------

    // Every field but "usable" typed in, in either locale's decimal
    // separator, is saved as typed, field by field.
    void everyFieldTypedIsSaved_data() {
        QTest::addColumn<bool>("module");
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("módulo, punto") << true << QLocale::c();
        QTest::newRow("módulo, coma") << true << QLocale(QLocale::Spanish, QLocale::Spain);
        QTest::newRow("inversor, punto") << false << QLocale::c();
        QTest::newRow("inversor, coma") << false << QLocale(QLocale::Spanish, QLocale::Spain);
    }
    void everyFieldTypedIsSaved() {
        QFETCH(bool, module);
        QFETCH(QLocale, locale);
        // Set before the form is built, which happens inside AddOwnComponent() below.
        QLocale::setDefault(locale);
        const QChar separator = locale.decimalPoint().front();
        QTemporaryDir folder;
        OwnStore store(folder.path());
        store.Load();
        // Results are collected in variables and checked after the script. A QVERIFY inside an
        // action would leave only the action, before it clicks the button that lets the window
        // close.
        bool allShown = true, saveable = false;
        QString caption;
        ModalScript script({{"el formulario", IsForm(), [&](QWidget* w) {
                                 auto& form = *static_cast<TFComponentForm*>(w);
                                 caption = form.windowTitle();
                                 const auto check = [&](const auto& record) {
                                     // The comparison asks two things at once: "usable" must have
                                     // no editor, and each other field must have one. For "model",
                                     // false == !editor holds when the editor exists; for
                                     // "usable", true == !editor holds when it does not.
                                     for (const auto& field : FieldsOf<std::decay_t<decltype(record)>>())
                                         allShown = allShown && (field.name == "usable") == !form.Editor(std::string(field.name));
                                     TypeRecord(form, record, separator);
                                 };
                                 if (module) {
                                     check(GoodModule());
                                 } else {
                                     check(GoodInverter());
                                 }
                                 saveable = Button(w, "Guardar")->isEnabled();
                                 ClickLater(Button(w, "Guardar"));
                             }}});
        // Blocks until the form closes, with the script working inside it, and returns the list
        // text of the saved entry, or an empty string if nothing was saved. The variables filled
        // by the script are ready only after this line.
        const std::string saved = AddOwnComponent(store, module ? OwnKind::Modules : OwnKind::Inverters, nullptr);
        VERIFY_SCRIPT(script);
        QCOMPARE(caption, module ? "Módulo propio" : "Inversor propio");
        QVERIFY(allShown);
        QVERIFY(saveable);
        if (module) {
            QCOMPARE(saved, ListText(GoodModule()));
            QCOMPARE(store.Modules().size(), 1u);
            QVERIFY(SameRecord(store.Modules()[0], GoodModule()));
        } else {
            QCOMPARE(saved, ListText(GoodInverter()));
            QCOMPARE(store.Inverters().size(), 1u);
            QVERIFY(SameRecord(store.Inverters()[0], GoodInverter()));
        }
    }

    // Labels name the unit; the fields the calculation or the report read are
    // bold and starred; a text takes at most its field's capacity less one.
    void labelsUnitsAndRequiredFields() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        struct Label {
            const char* field;
            const char* text;
        };
        const Label moduleLabels[] = {
            {"nominalPowerW", "Potencia nominal (W) *"},
            {"mppVoltageV", "Tensión en el punto de máxima potencia (V) *"},
            {"currentTempCoeffPct", "Coeficiente de temperatura de la corriente (%/°C) *"},
            {"maxSystemVoltageV", "Tensión máxima del sistema (V) *"},
            {"weightKg", "Peso (kg) *"},
            {"country", "País"},
            {"cellMaker", "Fabricante de las células"},
            {"frame", "Marco"},
            {"connector", "Conector"},
        };
        const Label inverterLabels[] = {
            {"maxDcPowerW", "Potencia DC máxima (W) *"},
            {"maxDcCurrentA", "Corriente DC máxima, todas las entradas (A) *"},
            {"inputCount", "Número de entradas DC *"},
            {"auxFigure", "Otro dato de la hoja de datos"},
        };
        // What neither the calculation nor the report reads.
        const std::set<std::string> optional = {"auxFigure", "country", "cellMaker", "frame", "connector"};
        // A generic lambda, since the two field tables and label arrays have different types. A
        // failed check returns from the lambda only: the test is marked as failed but goes on to
        // the other kind of entry.
        const auto verify = [&](OwnKind kind, const auto& labels, const auto& fields) {
            TFComponentForm form(store, kind);
            for (const Label& label : labels) {
                auto* shown = Child<QLabel>(&form, QLatin1String(label.field) + QStringLiteral("Etiqueta"));
                QVERIFY2(shown, label.field);
                QCOMPARE(shown->text(), QString::fromUtf8(label.text));
            }
            for (const auto& field : fields) {
                const QString name = QString::fromLatin1(field.name.data(), field.name.size());
                // "usable" is not in the form, and "threePhase" is a check box that carries its
                // own caption, checked at the end of the test.
                if (field.name == "usable" || field.name == "threePhase") continue;
                auto* label = Child<QLabel>(&form, name + QStringLiteral("Etiqueta"));
                QVERIFY2(label, qPrintable(name));
                const bool required = !optional.count(std::string(field.name));
                QVERIFY2(label->font().bold() == required, qPrintable(name));
                QVERIFY2(label->text().endsWith(QStringLiteral(" *")) == required, qPrintable(name));
                if (field.kind == FieldKind::Text)
                    QCOMPARE(qobject_cast<QLineEdit*>(form.Editor(std::string(field.name)))->maxLength(),
                             static_cast<int>(field.capacity) - 1);
            }
        };
        verify(OwnKind::Modules, moduleLabels, ModuleFields());
        verify(OwnKind::Inverters, inverterLabels, InverterFields());
        TFComponentForm inverter(store, OwnKind::Inverters);
        auto* threePhase = qobject_cast<QCheckBox*>(inverter.Editor("threePhase"));
        QVERIFY(threePhase);
        QCOMPARE(threePhase->text(), "Trifásico");
    }

    // A new form says what is lacking without marking untouched fields red;
    // a field the user empties is marked once the user leaves it.
    void aNewFormCountsWhatIsLacking() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        TFComponentForm form(store, OwnKind::Modules);
        // Lacking data disables the button from the start, even though no field is marked yet: the
        // state of the button does not wait for a field to be touched.
        QVERIFY(!Button(&form, "Guardar")->isEnabled());
        QCOMPARE(FieldsWithMessages(&form), QStringList());
        // The 25 fields but the four optional texts.
        auto* summary = Child<QLabel>(&form, "Mensajes");
        QCOMPARE(summary->text(), "Faltan 21 datos obligatorios.");
        QVERIFY(summary->palette().color(QPalette::WindowText) != kRed);  // nothing is wrong yet
        // The form has to be on screen here: the mark appears when a field loses the focus, and
        // focus changes need an active window.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* power = qobject_cast<QLineEdit*>(form.Editor("nominalPowerW"));
        power->setFocus();
        QTRY_VERIFY(power->hasFocus());
        // Typing one digit and deleting it leaves the field as empty as before, but now the user
        // has been in it, which is the difference this test is about.
        QTest::keyClicks(power, "3");
        QTest::keyClick(power, Qt::Key_Backspace);
        form.Editor("mppVoltageV")->setFocus();
        QTRY_COMPARE(FieldsWithMessages(&form), QStringList{"nominalPowerW"});
        QCOMPARE(At(&form, "nominalPowerW").message, "Falta este dato.");
        // Twenty and not twenty-one: the power now has its own red message, so it is no longer
        // counted among those lacking, and the second line points to it.
        QCOMPARE(summary->text(), "Faltan 20 datos obligatorios.\nCorrija lo marcado en rojo para poder guardar.");
        QCOMPARE(summary->palette().color(QPalette::WindowText), kRed);
    }

    // A number box takes digits, a leading minus and one separator (the
    // locale's or "."); a whole number, no separator.
    void numberBoxesTakeOnlyNumbers_data() {
        // Each row gives the keys typed and what the box must hold after them. A refused key is
        // dropped by itself and the typing goes on: "32.5.1" loses its second point and becomes
        // "32.51", "3e2" loses the letter and becomes "32".
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        const QLocale spanish(QLocale::Spanish, QLocale::Spain);
        QTest::newRow("letras") << QLocale::c() << "nominalPowerW" << "3x0y0" << "300";
        QTest::newRow("punto") << QLocale::c() << "mppVoltageV" << "32.5.1" << "32.51";
        // In the C locale the comma is no separator, so it is dropped and the digits close up:
        // "325". The next row types the same keys under the Spanish locale and keeps them.
        QTest::newRow("coma en C") << QLocale::c() << "mppVoltageV" << "32,5" << "325";
        QTest::newRow("coma en español") << spanish << "mppVoltageV" << "32,5" << "32,5";
        QTest::newRow("punto en español") << spanish << "mppVoltageV" << "32.5" << "32.5";
        QTest::newRow("signo") << QLocale::c() << "voltageTempCoeffPct" << "-0.3-" << "-0.3";
        QTest::newRow("exponente") << QLocale::c() << "nominalPowerW" << "3e2" << "32";
        QTest::newRow("entero") << QLocale::c() << "cellCount" << "60.5" << "605";
    }
    void numberBoxesTakeOnlyNumbers() {
        QFETCH(QLocale, locale);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLocale::setDefault(locale);
        QTemporaryDir folder;
        OwnStore store(folder.path());
        TFComponentForm form(store, OwnKind::Modules);
        auto* line = qobject_cast<QLineEdit*>(form.Editor(field.toStdString()));
        // Real key events, not SetField(), because setText() would pass by the filter this test
        // looks at.
        QTest::keyClicks(line, typed);
        QCOMPARE(line->text(), shown);
    }

    // What the checks say as the user types, at the field that is wrong and
    // nowhere else: errors red and "Guardar" disabled, warnings amber.
    void checksAtTheField_data() {
        // A flat list of pairs, applied in order, because a clash of names needs maker and model
        // changed together while the rest need one edit.
        QTest::addColumn<QStringList>("edits");  // field, text, field, text...
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("error");
        // 40.1 V is exactly the open-circuit voltage of the good module, so the row tests the
        // limit itself: equal is already an error. The product 40.1 × 9.23 is also about 370 W,
        // far from 300 W, yet the power must stay without a message while this error stands.
        QTest::newRow("Vmp no menor que Voc") << QStringList{"mppVoltageV", "40.1"} << "mppVoltageV"
                                             << "debe ser menor que la de circuito abierto" << true;
        QTest::newRow("cero") << QStringList{"shortCircuitCurrentA", "0"} << "shortCircuitCurrentA"
                              << "Debe ser mayor que cero." << true;
        // One space, not an empty string: blanks alone count as missing.
        QTest::newRow("vacío") << QStringList{"cellShape", " "} << "cellShape" << "Falta este dato." << true;
        QTest::newRow("carácter que Windows-1252 no tiene")
            << QStringList{"technology", "mono ℃"} << "technology" << "El carácter «℃» no se puede guardar" << true;
        // A tab separates the cells of the stored table, so one inside a text would split its row.
        QTest::newRow("tabulador") << QStringList{"frame", "alu\tminio"} << "frame" << "tabuladores" << true;
        QTest::newRow("entero con decimales") << QStringList{"cellCount", "60.5"} << "cellCount"
                                              << "Escriba un número entero." << true;
        // Three thousand million is above 2147483647, the largest value of a signed 32-bit whole
        // number, so the text is a well-formed number that still has to be refused.
        QTest::newRow("entero enorme") << QStringList{"maxSystemVoltageV", "3000000000"} << "maxSystemVoltageV"
                                       << "demasiado grande" << true;
        QTest::newRow("solo un signo") << QStringList{"weightKg", "-"} << "weightKg" << "Escriba un número" << true;
        // The catalogue has this module in capitals, so the row also shows that names are compared
        // without case. The message goes to the model, the field the user is told to change, and
        // quotes the name as typed.
        QTest::newRow("nombre de un módulo del catálogo")
            << QStringList{"maker", "QUIRVEL", "model", "ktv-330-6ma"} << "model"
            << "Ya hay un módulo «QUIRVEL ktv-330-6ma»" << true;
        QTest::newRow("nombre con acentos de un módulo del catálogo")
            << QStringList{"maker", "Isofotón", "model", "I-150/12"} << "model"
            << "Ya hay un módulo «Isofotón I-150/12» (sin contar mayúsculas ni acentos): cambie el modelo." << true;
        // This one clashes with the module LB-400M that the test puts in the store, not with the
        // catalogue: own entries are compared too, without case or accents.
        QTest::newRow("nombre con otros acentos") << QStringList{"maker", "Lúmbrera", "model", "lb-400m"} << "model"
                                                  << "Ya hay un módulo" << true;
        QTest::newRow("coeficiente de corriente") << QStringList{"currentTempCoeffPct", "0.5"} << "currentTempCoeffPct"
                                                  << "lo habitual es de 0 a 0.15" << false;
        // 32.5 × 9.23 is 299.975 W, so 350 W lies about 17 % above it, well past the 5 % allowed.
        // It is a warning, so saving stays possible.
        QTest::newRow("potencia lejos de Vmp × Imp") << QStringList{"nominalPowerW", "350"} << "nominalPowerW"
                                                     << "más de un 5 % lejos" << false;
    }
    void checksAtTheField() {
        QFETCH(QStringList, edits);
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(bool, error);
        QTemporaryDir folder;
        OwnStore store(folder.path());
        store.Load();
        QString refusal;
        QVERIFY(store.Add(GoodModule("LB-400M"), &refusal));
        TFComponentForm form(store, OwnKind::Modules);
        // Starting from a record with no messages, and with the button enabled, makes whatever
        // shows afterwards the work of the edits.
        form.SetRecord(GoodModule());
        QVERIFY(Button(&form, "Guardar")->isEnabled());
        // Steps by two through field and text; the condition on i + 1 skips a last field that has
        // no text.
        for (qsizetype i = 0; i + 1 < edits.size(); i += 2) SetField(&form, edits[i].toLatin1().constData(), edits[i + 1]);
        // Compares the whole list, so a second message at another field fails the row even if the
        // expected one is there.
        QCOMPARE(FieldsWithMessages(&form), QStringList{field});
        const FieldView view = At(&form, field);
        QVERIFY2(view.message.contains(message), qPrintable(view.message));
        QCOMPARE(view.colour, error ? kRed : kAmber);
        QCOMPARE(Button(&form, "Guardar")->isEnabled(), !error);
    }

    // An imported file's gaps: a figure it lacks is empty and marked until
    // filled; a text too long for its field is shown whole, to be shortened.
    void importNotes() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        TFComponentForm form(store, OwnKind::Modules);
        ModuleRecord record = GoodModule();
        // A record has no way of its own to say "missing": the figure is 0 there, and the names
        // passed to SetImportNotes() below tell the form which zeros are gaps. The notes are given
        // after the record.
        record.voltageTempCoeffPct = 0;
        form.SetRecord(record);
        const std::string whole = "LB-300M de alta eficiencia con marco negro";
        form.SetImportNotes({"voltageTempCoeffPct"}, {{"model", whole}});
        auto* coefficient = qobject_cast<QLineEdit*>(form.Editor("voltageTempCoeffPct"));
        // The gap must show as an empty box, not as "0", which could be taken for a figure from
        // the file.
        QCOMPARE(coefficient->text(), QString());
        QVERIFY(At(&form, "voltageTempCoeffPct").note.contains("El archivo no trae este dato"));
        QVERIFY(coefficient->palette().color(QPalette::Base) != QApplication::palette(coefficient).color(QPalette::Base));
        QVERIFY(!Button(&form, "Guardar")->isEnabled());
        // The text has 42 characters against the 30 that fit. The note quotes it whole, so the
        // user can shorten it without opening the file.
        QCOMPARE(At(&form, "model").note,
                 QStringLiteral("El archivo dice «%1» (42 caracteres) y caben 30: escríbalo más corto.")
                     .arg(QString::fromStdString(whole)));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        coefficient->setFocus();
        QTRY_VERIFY(coefficient->hasFocus());
        QTest::keyClicks(coefficient, "-0.29");
        // The focus moves on after the typing, so the note and the tinted background are checked
        // once the user has left the filled field.
        form.Editor("model")->setFocus();
        QTRY_COMPARE(At(&form, "voltageTempCoeffPct").note, QString());
        QCOMPARE(coefficient->palette().color(QPalette::Base), QApplication::palette(coefficient).color(QPalette::Base));
        QVERIFY(Button(&form, "Guardar")->isEnabled());
    }

    // Errors keep the entry out even when "Guardar" is clicked regardless;
    // unusual values are saved only once the user confirms.
    void errorsBlockAndWarningsAsk() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        store.Load();
        ModuleRecord unusual = GoodModule();
        unusual.currentTempCoeffPct = 0.5;
        QString asked, askedAgain;
        // These start at the failing value, so a step that did not reach its assignment cannot
        // pass for a good result.
        bool savedWithError = true, savedBeforeConfirming = true;
        ModalScript script({
            {"el formulario", IsForm(),
             [&](QWidget* w) {
                 auto& form = *static_cast<TFComponentForm*>(w);
                 TypeRecord(form, unusual, u'.');
                 // 41 V is above the open-circuit 40.1 V, which is an error and not a mere
                 // warning.
                 SetField(w, "mppVoltageV", "41");
                 form.GuardarClick();  // disabled, but called all the same
                 // Two signs of a wrong save: an entry in the store, or a form that has closed
                 // itself.
                 savedWithError = !store.Modules().empty() || !form.isVisible();
                 SetField(w, "mppVoltageV", "32.5");
                 ClickLater(Button(w, "Guardar"));
             }},
            Answer("Valores poco habituales", "Revisar", &asked),
            {"el formulario otra vez", IsForm(),
             [&](QWidget* w) {
                 // Read on the way back from "Revisar", so it shows that declining the question
                 // leaves the store empty and the form open.
                 savedBeforeConfirming = !store.Modules().empty();
                 ClickLater(Button(w, "Guardar"));
             }},
            Answer("Valores poco habituales", "Guardar", &askedAgain),
        });
        const std::string saved = AddOwnComponent(store, OwnKind::Modules, nullptr);
        VERIFY_SCRIPT(script);
        QVERIFY(!savedWithError);
        QVERIFY(!savedBeforeConfirming);
        QCOMPARE(asked,
                 "Valores poco habituales:\n\n• Coeficiente de corriente de 0.5 %/°C: lo habitual es de 0 a 0.15 %/°C."
                 "\n\n¿Guardar de todos modos?");
        // Nothing was changed between the two questions, so confirming once must not be
        // remembered: the second save asks the same again.
        QCOMPARE(askedAgain, asked);
        QCOMPARE(saved, ListText(unusual));
        QCOMPARE(store.Modules().size(), 1u);
        QVERIFY(SameRecord(store.Modules()[0], unusual));
    }

    // Another copy of the program saved the same name meanwhile: the store
    // refuses, the form says so and stays open with what was typed.
    void aRefusalOfTheStoreKeepsTheForm() {
        QTemporaryDir folder;
        // Two stores on one folder stand for two running copies. Both load while the file holds
        // nothing, so neither knows of what the other adds later.
        OwnStore store(folder.path()), otherCopy(folder.path());
        store.Load();
        otherCopy.Load();
        QString refusal;
        bool stillOpen = false;
        QString typedModel;
        ModalScript script({
            {"el formulario", IsForm(),
             [&](QWidget* w) {
                 TypeRecord(*static_cast<TFComponentForm*>(w), GoodInverter(), u'.');
                 QString error;
                 // The entry is added behind the form's back, after the form was opened and
                 // filled. The clash is therefore met when saving, and the store is the one to
                 // report it.
                 QVERIFY(otherCopy.Add(GoodInverter(), &error));
                 ClickLater(Button(w, "Guardar"));
             }},
            Answer("ya está entre los componentes propios", "OK", &refusal),
            {"el formulario, abierto aún", IsForm(),
             [&](QWidget* w) {
                 stillOpen = w->isVisible();
                 typedModel = qobject_cast<QLineEdit*>(static_cast<TFComponentForm*>(w)->Editor("model"))->text();
                 ClickLater(Button(w, "Cancelar"));
             }},
        });
        const std::string saved = AddOwnComponent(store, OwnKind::Inverters, nullptr);
        VERIFY_SCRIPT(script);
        QCOMPARE(refusal, "«Lumbrera LV-5000» ya está entre los componentes propios como «Lumbrera LV-5000».");
        QVERIFY(stillOpen);
        QCOMPARE(typedModel, "LV-5000");
        QCOMPARE(saved, std::string());
    }

    // --- The window ----------------------------------------------------------

    // A built-in module duplicated: the chooser filters without case, the
    // form opens with its figures and " (copia)", then " (copia 2)".
    void duplicateABuiltInEntry() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        store.Load();
        // Points into the built-in catalogue and is used until the end of the test, to build the
        // record expected in the store.
        const ModuleRecord* builtIn = nullptr;
        for (const ModuleRecord& r : BuiltInCatalogue().modules)
            if (ListText(r) == kDefaultModuleText) builtIn = &r;
        QVERIFY(builtIn);
        // If the built-in entry itself has unusual values, each save raises the question box. The
        // step for it is added only in that case, because a step whose window does not come would
        // stall the script.
        const bool warns = !CheckModule(*builtIn).empty();
        std::vector<QStringList> listed;
        QStringList chosen;
        QString firstModel, secondModel, selectedRow;
        int rows = -1;
        std::vector<ModalScript::Step> steps;
        // Adds the two steps of one duplication: press the button, then pick in the chooser. They
        // only run later, from the script, so `listed.size()` tells at that time whether this is
        // the first or the second pass.
        const auto choose = [&](const char* what) {
            steps.push_back({"la ventana", IsTheWindow(), [](QWidget* w) { ClickLater(Button(w, "Duplicar")); }});
            steps.push_back({what, IsNamed("FDuplicar"), [&](QWidget* w) {
                                 QTest::keyClicks(Child<QLineEdit>(w, "Filtro"), "ktv-330-6ma");
                                 auto* list = Child<QListWidget>(w, "Lista");
                                 // The filter hides items and does not remove them, so the hidden
                                 // ones are skipped to get what the user sees.
                                 QStringList shown;
                                 for (int i = 0; i < list->count(); ++i)
                                     if (!list->item(i)->isHidden()) shown << list->item(i)->text();
                                 listed.push_back(shown);
                                 // The second time the copy is preselected: Up, typed in the filter, moves to the built-in one.
                                 if (listed.size() == 2) QTest::keyClick(Child<QLineEdit>(w, "Filtro"), Qt::Key_Up);
                                 chosen << list->currentItem()->text();
                                 for (QPushButton* b : w->findChildren<QPushButton*>())
                                     if (b->text() == "&Duplicar") ClickLater(b);
                             }});
        };
        const auto save = [&](QString* model) {
            // `model` is captured by value because it is a parameter of this lambda and will be
            // gone when the step runs; the string it points to belongs to the test and is still
            // there.
            steps.push_back({"el formulario", IsForm(), [&, model](QWidget* w) {
                                 *model = qobject_cast<QLineEdit*>(static_cast<TFComponentForm*>(w)->Editor("model"))->text();
                                 ClickLater(Button(w, "Guardar"));
                             }});
            if (warns) steps.push_back(Answer("Valores poco habituales", "Guardar"));
        };
        choose("el selector");
        save(&firstModel);
        choose("el selector otra vez");
        save(&secondModel);
        steps.push_back({"la ventana al final", IsTheWindow(), [&](QWidget* w) {
                             auto* table = Child<QTableView>(w, "TablaModulos");
                             rows = table->model()->rowCount();
                             selectedRow = SelectedCell(table, 1);
                             ClickLater(Button(w, "Cerrar"));
                         }});
        ModalScript script(std::move(steps));
        ShowOwnComponents(store, OwnKind::Modules, nullptr);
        VERIFY_SCRIPT(script);
        // Own entries are offered too, after the built-in ones.
        QCOMPARE(listed.size(), 2u);
        QCOMPARE(listed[0], QStringList{FromWindows1252(kDefaultModuleText)});
        QCOMPARE(listed[1], (QStringList{FromWindows1252(kDefaultModuleText), "Quirvel KTV-330-6MA (copia)"}));
        QCOMPARE(chosen, QStringList(2, FromWindows1252(kDefaultModuleText)));
        QCOMPARE(firstModel, "KTV-330-6MA (copia)");
        QCOMPARE(secondModel, "KTV-330-6MA (copia 2)");
        QCOMPARE(rows, 2);
        QCOMPARE(selectedRow, "KTV-330-6MA (copia 2)");
        // The copy is the built-in record with two differences: the new model name, and `usable`
        // set to 1 whatever the built-in entry has.
        ModuleRecord expected = *builtIn;
        FillText(expected.model, "KTV-330-6MA (copia)");
        expected.usable = 1;
        QVERIFY(SameRecord(store.Modules()[0], expected));
    }

    // Editing by double-click: the entry keeps its place, and may take its
    // own name in another case. Deleting asks first.
    void editAndDelete() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        store.Load();
        QString error;
        QVERIFY(store.Add(GoodModule("LB-300M"), &error));
        QVERIFY(store.Add(GoodModule("LB-310M"), &error));
        QString shownModel, shownPower, asked, powerCell;
        int rowsAfterCancel = -1, rowsAfterDelete = -1;
        bool editEnabled = true;
        ModalScript script({
            {"la ventana", IsTheWindow(),
             [&](QWidget* w) {
                 auto* table = Child<QTableView>(w, "TablaModulos");
                 const QPoint cell = table->visualRect(table->model()->index(1, 1)).center();
                 // The double click opens the modal form, so it is put off like a button's click.
                 // The cell is worked out beforehand, in the coordinates of the table's viewport,
                 // which is the widget that receives the mouse.
                 Later(w, [table, cell] {
                     QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
                     QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
                 });
             }},
            {"el formulario", IsForm(),
             [&](QWidget* w) {
                 auto& form = *static_cast<TFComponentForm*>(w);
                 shownModel = qobject_cast<QLineEdit*>(form.Editor("model"))->text();
                 shownPower = qobject_cast<QLineEdit*>(form.Editor("nominalPowerW"))->text();
                 // The same name in small letters would clash with the entry itself if the check
                 // did not leave out the entry being edited.
                 SetField(w, "model", "lb-310m");
                 SetField(w, "nominalPowerW", "301");
                 ClickLater(Button(w, "Guardar"));
             }},
            {"la ventana tras editar", IsTheWindow(),
             [&](QWidget* w) {
                 auto* table = Child<QTableView>(w, "TablaModulos");
                 // Row 1 again: had the edit removed the entry and added it back in another place,
                 // this cell would show another row's power.
                 powerCell = Cell(table, 1, 2);
                 table->selectRow(0);
                 ClickLater(Button(w, "Eliminar"));
             }},
            Answer("¿Eliminar el módulo «Lumbrera LB-300M»", "Cancelar"),
            {"la ventana tras cancelar", IsTheWindow(),
             [&](QWidget* w) {
                 rowsAfterCancel = Child<QTableView>(w, "TablaModulos")->model()->rowCount();
                 // No row is selected anew here: cancelling must leave LB-300M selected, or this
                 // click would have nothing to delete.
                 ClickLater(Button(w, "Eliminar"));
             }},
            Answer("¿Eliminar el módulo «Lumbrera LB-300M»", "Eliminar", &asked),
            {"la ventana tras eliminar", IsTheWindow(),
             [&](QWidget* w) {
                 rowsAfterDelete = Child<QTableView>(w, "TablaModulos")->model()->rowCount();
                 // One entry is left after the deletion but none is selected, so both buttons must
                 // be off; the test fails if either is on.
                 editEnabled = Button(w, "Editar")->isEnabled() || Button(w, "Eliminar")->isEnabled();
                 ClickLater(Button(w, "Cerrar"));
             }},
        });
        ShowOwnComponents(store, OwnKind::Modules, nullptr);
        VERIFY_SCRIPT(script);
        VERIFY_CAPTIONS(script);
        QCOMPARE(shownModel, "LB-310M");
        QCOMPARE(shownPower, "300");
        QCOMPARE(powerCell, "301");
        QCOMPARE(rowsAfterCancel, 2);
        QCOMPARE(asked, "¿Eliminar el módulo «Lumbrera LB-300M» de los componentes propios?");
        QCOMPARE(rowsAfterDelete, 1);
        QVERIFY(!editEnabled);
        QCOMPARE(store.Modules().size(), 1u);
        QCOMPARE(ListText(store.Modules()[0]), "Lumbrera lb-310m");
        QCOMPARE(store.Modules()[0].nominalPowerW, 301.0);
    }

    // The own inverters exported to a table and imported into another
    // store through the window; imported again, every row is refused as
    // already listed, and the summary says why.
    void exportThenImport() {
        QTemporaryDir folder, otherFolder, files;
        OwnStore store(folder.path()), other(otherFolder.path());
        store.Load();
        other.Load();
        QString error;
        QVERIFY(store.Add(GoodInverter("LV-5000"), &error));
        QVERIFY(store.Add(GoodInverter("LV-6000"), &error));
        const QString path = files.filePath("mis inversores");  // the window adds ".tsv"
        ModalScript exporting({
            {"la ventana", IsTheWindow(), [](QWidget* w) { ClickLater(Button(w, "Exportar")); }},
            {"el diálogo de guardar", IsFileDialog(),
             [&](QWidget* w) { ChooseFile(w, path); }},
            {"la ventana", IsTheWindow(), [](QWidget* w) { ClickLater(Button(w, "Cerrar")); }},
        });
        ShowOwnComponents(store, OwnKind::Inverters, nullptr);
        VERIFY_SCRIPT(exporting);
        QFile exported(path + ".tsv");
        QVERIFY2(exported.open(QIODevice::ReadOnly), qPrintable(QDir(files.path()).entryList().join(',')));
        // Compared byte by byte with the table writer's output, so the export must add nothing of
        // its own.
        QCOMPARE(exported.readAll().toStdString(), WriteInverterTable(store.Inverters()));

        QString summary, again;
        int rows = -1;
        QString selected;
        ModalScript importing({
            {"la ventana", IsTheWindow(), [](QWidget* w) { ClickLater(Button(w, "Importar")); }},
            {"el diálogo de abrir", IsFileDialog(),
             [&](QWidget* w) { ChooseFile(w, path + ".tsv"); }},
            Answer("Importados:", "OK", &summary),
            {"la ventana", IsTheWindow(),
             [&](QWidget* w) {
                 auto* table = Child<QTableView>(w, "TablaInversores");
                 rows = table->model()->rowCount();
                 selected = SelectedCell(table, 1);
                 ClickLater(Button(w, "Cerrar"));
             }},
        });
        // Opened on the modules on purpose: the file holds inverters, and the rows and the
        // selection are looked for in the inverters' table.
        ShowOwnComponents(other, OwnKind::Modules, nullptr);
        VERIFY_SCRIPT(importing);
        VERIFY_CAPTIONS(importing);
        QCOMPARE(summary, "Importados: 2. Rechazados: 0.\n\nmis inversores.tsv: 2 entradas importadas.");
        QCOMPARE(rows, 2);
        // The last row imported is the one left selected.
        QCOMPARE(selected, "LV-6000");
        QCOMPARE(other.Inverters().size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) QVERIFY(SameRecord(other.Inverters()[i], store.Inverters()[i]));

        // Again, with one of the two removed meanwhile: the other is refused.
        QVERIFY(other.Remove(OwnKind::Inverters, "Lumbrera LV-5000", &error));
        // The rows of a file are saved in one change: one backup of the file
        // as it was, one word to the windows.
        QFile before(other.FilePath(OwnKind::Inverters));
        QVERIFY(before.open(QIODevice::ReadOnly));
        // Kept from before the import, to be compared with the backup. Had each row been saved by
        // itself, the backup could hold a state in between and the signal would come more than
        // once.
        const QByteArray asItWas = before.readAll();
        QSignalSpy changed(&other, &OwnStore::Changed);
        ModalScript twice({Answer("Importados:", "OK", &again)});
        const auto last = ImportOwnComponents(other, {path + ".tsv"}, nullptr);
        QCOMPARE(changed.count(), 1);
        QFile backup(other.FilePath(OwnKind::Inverters) + ".bak");
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), asItWas);
        VERIFY_SCRIPT(twice);
        VERIFY_CAPTIONS(twice);
        QCOMPARE(last, std::pair(OwnKind::Inverters, std::string("Lumbrera LV-5000")));
        QCOMPARE(again, "Importados: 1. Rechazados: 1.\n\nmis inversores.tsv: 1 entrada importada.\n"
                        "  línea 3: «Lumbrera LV-6000» ya está entre los componentes propios como «Lumbrera LV-6000».");
        QCOMPARE(other.Inverters().size(), 2u);
    }

    // A PVsyst module file without the voltage coefficient opens the form
    // with that field marked; a broken file beside it is refused; one
    // summary tells both. Cancelling the form refuses the file.
    void importAFileThatLacksAFigure_data() {
        QTest::addColumn<bool>("fill");
        QTest::newRow("rellenado") << true;
        QTest::newRow("cancelado") << false;
    }
    void importAFileThatLacksAFigure() {
        QFETCH(bool, fill);
        QTemporaryDir folder;
        OwnStore store(folder.path());
        store.Load();
        QString caption, note, summary;
        bool blockedWhileEmpty = false;
        ModalScript script({
            {"el formulario", IsForm(),
             [&](QWidget* w) {
                 auto& form = *static_cast<TFComponentForm*>(w);
                 caption = form.windowTitle();
                 note = At(w, "voltageTempCoeffPct").note;
                 blockedWhileEmpty = !Button(w, "Guardar")->isEnabled();
                 if (!fill) {
                     ClickLater(Button(w, "Cancelar"));
                     return;
                 }
                 QTest::keyClicks(qobject_cast<QLineEdit*>(form.Editor("voltageTempCoeffPct")), "-0.29");
                 ClickLater(Button(w, "Guardar"));
             }},
            Answer("Importados:", "OK", &summary),
        });
        // The two files go in one call, so the broken one must not stop the other, nor raise a box
        // of its own: the script has steps for the form and the single summary only.
        const auto [kind, saved] =
            ImportOwnComponents(store, {FixturePath("sin_coeficiente.PAN"), FixturePath("roto.OND")}, nullptr);
        VERIFY_SCRIPT(script);
        VERIFY_CAPTIONS(script);
        QCOMPARE(caption, "Módulo propio: sin_coeficiente.PAN");
        QCOMPARE(note, "El archivo no trae este dato: tómelo de la hoja de datos.");
        QVERIFY(blockedWhileEmpty);
        const QStringList lines = summary.split(u'\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], fill ? "Importados: 1. Rechazados: 1." : "Importados: 0. Rechazados: 2.");
        QCOMPARE(lines[2], fill ? "sin_coeficiente.PAN: importado «Lumbrera LB-300M»."
                                : "sin_coeficiente.PAN: cancelado, no se ha importado.");
        // Only the beginning is compared, so the reason may be reworded without breaking this
        // test.
        QVERIFY2(lines[3].startsWith("«roto.OND»: "), qPrintable(lines[3]));
        if (fill) {
            QCOMPARE(kind, OwnKind::Modules);
            QCOMPARE(saved, "Lumbrera LB-300M");
            QCOMPARE(store.Modules().size(), 1u);
            QCOMPARE(store.Modules()[0].voltageTempCoeffPct, -0.29);
            QCOMPARE(store.Modules()[0].openCircuitVoltageV, 40.1);
        } else {
            QCOMPARE(saved, std::string());
            QVERIFY(store.Modules().empty());
        }
    }

    // A complete file is saved without the form; imported again, its name
    // is taken, and the form opens with the name marked, to be changed.
    void importACompleteFileTwice() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        store.Load();
        QString first, second, clash;
        // No step for the form: if it opened, the script would wait in vain for the summary and
        // the test would fail by time-out.
        ModalScript once({Answer("Importados:", "OK", &first)});
        const auto saved = ImportOwnComponents(store, {FixturePath("completo.PAN")}, nullptr);
        VERIFY_SCRIPT(once);
        VERIFY_CAPTIONS(once);
        QCOMPARE(first, "Importados: 1. Rechazados: 0.\n\ncompleto.PAN: importado «Lumbrera LB-300M».");
        QCOMPARE(saved, std::pair(OwnKind::Modules, std::string("Lumbrera LB-300M")));
        QCOMPARE(store.Modules().size(), 1u);
        QCOMPARE(store.Modules()[0].voltageTempCoeffPct, -0.29);

        ModalScript twice({
            {"el formulario", IsForm(),
             [&](QWidget* w) {
                 // The clash must be marked as soon as the form opens, before anything is typed.
                 clash = At(w, "model").message;
                 SetField(w, "model", "LB-300M bis");
                 ClickLater(Button(w, "Guardar"));
             }},
            Answer("Importados:", "OK", &second),
        });
        const auto again = ImportOwnComponents(store, {FixturePath("completo.PAN")}, nullptr);
        VERIFY_SCRIPT(twice);
        QCOMPARE(clash, "Ya hay un módulo «Lumbrera LB-300M» (sin contar mayúsculas ni acentos): cambie el modelo.");
        QCOMPARE(second, "Importados: 1. Rechazados: 0.\n\ncompleto.PAN: importado «Lumbrera LB-300M bis».");
        QCOMPARE(again.second, "Lumbrera LB-300M bis");
        QCOMPARE(store.Modules().size(), 2u);
    }

    // A tab switch shows what is there: neither table is filled again.
    void aTabSwitchLeavesTheTablesAlone() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        store.Load();
        QString error;
        QVERIFY(store.Add(GoodModule("LB-300M"), &error));
        QVERIFY(store.Add(GoodInverter("LV-5000"), &error));
        TFComponentes window(store);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Held by pointer because a QSignalSpy can be neither copied nor moved, which a vector of
        // values would need.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const OwnKind kind : {OwnKind::Inverters, OwnKind::Modules}) {
            // The spies are attached once the window is on screen, so the first filling of the
            // tables is not counted.
            const QAbstractItemModel* model = window.Table(kind)->model();
            spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::dataChanged));
            spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::modelReset));
            spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::layoutChanged));
            spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::rowsInserted));
            spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::rowsRemoved));
        }
        for (const OwnKind kind : {OwnKind::Modules, OwnKind::Inverters, OwnKind::Modules}) {
            window.ShowKind(kind);
            // Lets posted events run after each switch, so a refill put off to the event loop
            // would be counted too.
            QCoreApplication::processEvents();
        }
        for (const auto& spy : spies) QCOMPARE(spy->count(), 0);
        // Without this, two empty tables would pass as well, having sent no signal either.
        QCOMPARE(Cell(window.Table(OwnKind::Modules), 0, 1), "LB-300M");
        QCOMPARE(Cell(window.Table(OwnKind::Inverters), 0, 1), "LV-5000");
    }

    // A change of the store shows at once on its tab, and each tab's
    // selected entry stays selected wherever the change moves it; one
    // removed leaves nothing to edit.
    void theTablesFollowTheStoreAndKeepTheSelection() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        store.Load();
        QString error;
        for (const char* model : {"LB-300M", "LB-310M", "LB-320M"}) QVERIFY(store.Add(GoodModule(model), &error));
        QVERIFY(store.Add(GoodInverter("LV-5000"), &error));
        QVERIFY(store.Add(GoodInverter("LV-6000"), &error));
        TFComponentes window(store);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView* modules = window.Table(OwnKind::Modules);
        QTableView* inverters = window.Table(OwnKind::Inverters);
        // The modules are selected last because "Editar" is checked next and follows the tab in
        // view.
        window.SelectEntry(OwnKind::Inverters, "Lumbrera LV-6000");
        window.SelectEntry(OwnKind::Modules, "Lumbrera LB-320M");
        QVERIFY(Button(&window, "Editar")->isEnabled());

        QVERIFY(store.Remove(OwnKind::Modules, "Lumbrera LB-300M", &error));
        // Read straight after the change with no event loop in between, so the table has to be up
        // to date by the time Remove() returns.
        QCOMPARE(modules->model()->rowCount(), 2);
        QCOMPARE(SelectedCell(modules, 1), "LB-320M");
        ModuleRecord renamed = GoodModule("LB-310M");
        FillText(renamed.model, "LB-305M");
        // A replacement keeps its place although the name changes. The rows go from 300, 310, 320
        // to 310, 320 after the removal, then 305, 320, and 305, 320, 330 after the addition,
        // while the selection follows LB-320M from row 2 to row 1.
        QVERIFY(store.Replace("Lumbrera LB-310M", renamed, &error));
        QVERIFY(store.Add(GoodModule("LB-330M"), &error));
        QCOMPARE(Cell(modules, 0, 1), "LB-305M");
        QCOMPARE(Cell(modules, 2, 1), "LB-330M");
        QCOMPARE(SelectedCell(modules, 1), "LB-320M");
        QCOMPARE(SelectedCell(inverters, 1), "LV-6000");

        // The inverters' tab is not in view here, and its selection still has to move with its
        // entry, from row 1 to row 0.
        QVERIFY(store.Remove(OwnKind::Inverters, "Lumbrera LV-5000", &error));
        QCOMPARE(SelectedCell(inverters, 1), "LV-6000");
        QVERIFY(store.Remove(OwnKind::Modules, "Lumbrera LB-320M", &error));
        QCOMPARE(SelectedCell(modules, 1), QString());
        QVERIFY(!Button(&window, "Editar")->isEnabled());
        QVERIFY(!Button(&window, "Eliminar")->isEnabled());
    }

    // The longest model the form takes: at the size the window asks for,
    // its column shows it whole with every other column in view; and its
    // tooltip holds it whole, for a window made narrower.
    void aLongModelIsShownWhole() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        store.Load();
        QString error;
        const QString longest = QStringLiteral("MWM-450 BIFACIAL DOBLE VIDRIO");
        QVERIFY(store.Add(GoodModule("LB-300M"), &error));
        QVERIFY2(store.Add(GoodModule(longest.toLatin1().constData()), &error), qPrintable(error));
        for (const OwnKind kind : {OwnKind::Modules, OwnKind::Inverters}) {
            // A new window for each tab, so the size it asks for is worked out afresh with that
            // tab in front.
            TFComponentes window(store);
            window.ShowKind(kind);
            window.resize(window.sizeHint());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QTableView* table = window.Table(OwnKind::Modules);
            // Widths are measured only when the modules' tab is the one shown, since a hidden
            // table need not be laid out. The tooltips come from the model and are checked in both
            // rounds.
            if (kind == OwnKind::Modules) {
                QVERIFY2(table->horizontalHeader()->sectionSize(1) > table->fontMetrics().horizontalAdvance(longest),
                         qPrintable(QString::number(table->horizontalHeader()->sectionSize(1))));
                // The columns together must fit the visible part of the table, so none is reached
                // only by scrolling sideways.
                QVERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(),
                         qPrintable(QStringLiteral("%1 > %2").arg(table->horizontalHeader()->length()).arg(table->viewport()->width())));
            }
            QCOMPARE(table->model()->index(1, 1).data(Qt::ToolTipRole).toString(), longest);
            QCOMPARE(table->model()->index(1, 0).data(Qt::ToolTipRole).toString(), "Lumbrera");
        }
    }

    // "Duplicar…" copies any entry of the tab's kind, built-in ones too,
    // chosen in a list of them all: it needs nothing selected in the table.
    // The list's button waits until an entry is chosen, and forgets one the
    // user unselects or the filter hides.
    void duplicatingWaitsForAChosenEntry() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        store.Load();
        bool windowButton = false;
        std::vector<std::pair<QString, bool>> states;
        ModalScript script({
            {"la ventana", IsTheWindow(),
             [&](QWidget* w) {
                 windowButton = Button(w, "Duplicar")->isEnabled();
                 ClickLater(Button(w, "Duplicar"));
             }},
            {"el selector", IsNamed("FDuplicar"),
             [&](QWidget* w) {
                 QPushButton* accept = nullptr;
                 for (QPushButton* b : w->findChildren<QPushButton*>())
                     if (b->text() == "&Duplicar") accept = b;
                 auto* list = Child<QListWidget>(w, "Lista");
                 auto* filter = Child<QLineEdit>(w, "Filtro");
                 const auto note = [&](const char* what) { states.emplace_back(QString::fromUtf8(what), accept->isEnabled()); };
                 const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
                     // The list takes the mouse through its viewport, and visualItemRect() gives
                     // the item's place in that widget's coordinates.
                     QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                                       list->visualItemRect(list->item(row)).center());
                 };
                 note("al abrirse");
                 click(0, {});
                 note("elegida la primera");
                 // A click with Ctrl on the selected row unselects it, which leaves the list with
                 // nothing chosen.
                 click(0, Qt::ControlModifier);
                 note("desmarcada");
                 click(1, {});
                 note("elegida la segunda");
                 QTest::keyClicks(filter, "no existe tal cosa");
                 note("oculta por el filtro");
                 filter->clear();
                 // Emptying the filter brings the rows back, and the button must be enabled again
                 // without another click.
                 note("filtro vacío");
                 for (QPushButton* b : w->findChildren<QPushButton*>())
                     if (b->text() == "Cancelar") ClickLater(b);
             }},
            {"la ventana otra vez", IsTheWindow(), [](QWidget* w) { ClickLater(Button(w, "Cerrar")); }},
        });
        ShowOwnComponents(store, OwnKind::Modules, nullptr);
        VERIFY_SCRIPT(script);
        // The store is empty, so the table had no row to select, and the window's button still had
        // to be enabled.
        QVERIFY(windowButton);
        const std::vector<std::pair<QString, bool>> expected = {
            {"al abrirse", false},         {"elegida la primera", true},   {"desmarcada", false},
            {"elegida la segunda", true},  {"oculta por el filtro", false}, {"filtro vacío", true},
        };
        QCOMPARE(states, expected);
    }

    // A file with bad rows: the tab shows them all, with the file's name,
    // and the panel goes with them. "Abrir la carpeta" opens the file's
    // folder; "Descartar esas filas" asks, naming how many, and drops them.
    void theFaultsOfAFileAreShownAndCanBeDropped() {
        QTemporaryDir folder;
        const std::vector<RowProblem> faults = WriteDamagedModules(folder.path());
        // Makes sure the file was written and is damaged as planned before the window is judged by
        // it.
        QCOMPARE(faults.size(), 4u);
        OwnStore store(folder.path());
        store.Load();
        QCOMPARE(store.Modules().size(), 2u);
        // The fields as the form names them.
        const std::map<std::string, QString> labels = {{"nominalPowerW", "Potencia nominal"},
                                                       {"mppVoltageV", "Tensión en el punto de máxima potencia"},
                                                       {"cellCount", "Número de células"},
                                                       {"weightKg", "Peso"}};
        QList<QStringList> expectedRows;
        for (const RowProblem& p : faults)
            expectedRows << QStringList{QString::number(p.line), labels.at(p.field), QString::fromStdString(p.message)};
        OpenedUrls opened;
        FaultsPanel modules, inverters, afterCancel, afterDrop;
        QString asked, told;
        int rowsAfterDrop = -1;
        ModalScript script({
            {"la ventana", IsTheWindow(),
             [&](QWidget* w) {
                 auto* window = static_cast<TFComponentes*>(w);
                 modules = FaultsOf(w);
                 // Clicked directly and not later: it opens no modal window, and the address is
                 // caught by `opened`, which has to exist by now.
                 Button(w, "AbrirCarpeta")->click();
                 window->ShowKind(OwnKind::Inverters);
                 inverters = FaultsOf(w);
                 // Back to the modules before going on, because the button acts on the faults of
                 // the tab in view.
                 window->ShowKind(OwnKind::Modules);
                 ClickLater(Button(w, "DescartarFilas"));
             }},
            Answer("¿Descartar", "Cancelar"),
            {"la ventana tras cancelar", IsTheWindow(),
             [&](QWidget* w) {
                 afterCancel = FaultsOf(w);
                 ClickLater(Button(w, "DescartarFilas"));
             }},
            Answer("¿Descartar", "Descartar", &asked),
            {"el aviso de hecho", [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
             [&](QWidget* w) {
                 told = static_cast<QMessageBox*>(w)->text();
                 ClickLater(static_cast<QMessageBox*>(w)->buttons().front());
             }},
            {"la ventana tras descartar", IsTheWindow(),
             [&](QWidget* w) {
                 afterDrop = FaultsOf(w);
                 rowsAfterDrop = static_cast<TFComponentes*>(w)->Table(OwnKind::Modules)->model()->rowCount();
                 ClickLater(Button(w, "Cerrar"));
             }},
        });
        ShowOwnComponents(store, OwnKind::Modules, nullptr);
        VERIFY_SCRIPT(script);
        VERIFY_CAPTIONS(script);
        QVERIFY(modules.shown);
        QVERIFY2(modules.heading.contains("modulos.tsv") && modules.heading.contains("4 filas"), qPrintable(modules.heading));
        QCOMPARE(modules.rows, expectedRows);
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(folder.path())});
        QVERIFY(!inverters.shown);
        QVERIFY(afterCancel.shown);
        QCOMPARE(afterCancel.rows, expectedRows);
        QVERIFY2(asked.contains("4 filas"), qPrintable(asked));
        QVERIFY(!told.isEmpty());
        QVERIFY(!afterDrop.shown);
        QCOMPARE(rowsAfterDrop, 2);
        QVERIFY(store.Problems(OwnKind::Modules).empty());
        QVERIFY(store.Writable(OwnKind::Modules));
        // A second store reads the same folder from scratch, which shows that the rows are gone
        // from the file and not just from the first store's memory.
        OwnStore again(folder.path());
        again.Load();
        QVERIFY(again.Problems(OwnKind::Modules).empty());
        QCOMPARE(again.Modules().size(), 2u);
    }

    // The store cannot drop the rows (another copy of the program holds the
    // file): the window says why, and the faults stay shown.
    void aRefusedDropIsExplained() {
        QTemporaryDir folder;
        WriteDamagedModules(folder.path());
        OwnStore store(folder.path());
        store.Load();
        // The lock is named after the file with ".lock" added, which must match what the store
        // uses. A QLockFile keeps out another one even in the same process, so this object can
        // play the other copy; it holds the lock until the test ends.
        QLockFile otherCopy(QDir(folder.path()).filePath("modulos.tsv.lock"));
        QVERIFY(otherCopy.lock());
        QString refusal;
        FaultsPanel after;
        ModalScript script({
            {"la ventana", IsTheWindow(), [](QWidget* w) { ClickLater(Button(w, "DescartarFilas")); }},
            Answer("¿Descartar", "Descartar"),
            Answer("otra copia", "OK", &refusal),
            {"la ventana", IsTheWindow(),
             [&](QWidget* w) {
                 after = FaultsOf(w);
                 ClickLater(Button(w, "Cerrar"));
             }},
        });
        ShowOwnComponents(store, OwnKind::Modules, nullptr);
        VERIFY_SCRIPT(script);
        VERIFY_CAPTIONS(script);
        QVERIFY2(refusal.contains("modulos.tsv"), qPrintable(refusal));
        QVERIFY(after.shown);
        // Faults and good entries are both as before: a refused drop changes nothing.
        QCOMPARE(after.rows.size(), 4);
        QCOMPARE(store.Modules().size(), 2u);
    }

    // The toolkit's texts that the user meets in its dialogs and menus are
    // Spanish: Qt's translation is installed and loaded, and the few it
    // lacks are ours.
    void theToolkitSpeaksSpanish_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("spanish");
        // Context and English text must be spelt as in Qt's sources, since both are the key of the
        // translation.
        QTest::newRow("botón") << "QPlatformTheme" << "Cancel" << "Cancelar";
        QTest::newRow("diálogo de archivos") << "QFileDialog" << "Look in:" << "Ver en:";
        QTest::newRow("columna") << "QFileSystemModel" << "Size" << "Tamaño";
        QTest::newRow("menú de edición") << "QLineEdit" << "&Copy" << "&Copiar";
        QTest::newRow("carpeta") << "QAbstractFileIconProvider" << "Folder" << "Carpeta";
        QTest::newRow("tipo de archivo") << "QAbstractFileIconProvider" << "%1 File" << "Archivo %1";
    }
    void theToolkitSpeaksSpanish() {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QFETCH(QString, spanish);
        // translate() gives back the English text when it finds no translation, so a missing one
        // shows up as a difference. The translators are those installed by the application object
        // made in main().
        QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), english.toLatin1().constData()), spanish);
    }

    // The dialogs of "Importar…" and "Exportar…", the toolkit's own, speak
    // Spanish: no English word in any text, tooltip, header, cell, menu or
    // list of places; and in the detail view no column cuts its header or
    // a cell (a folder and a 5 KB table).
    void theFileDialogsSpeakSpanish_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("importar") << "Importar";
        QTest::newRow("exportar") << "Exportar";
    }
    void theFileDialogsSpeakSpanish() {
        QFETCH(QString, button);
        QTemporaryDir folder, files;
        OwnStore store(folder.path());
        store.Load();
        QString error;
        QVERIFY(store.Add(GoodInverter(), &error));
        QVERIFY(QDir(files.path()).mkdir("carpeta"));
        QFile table(QDir(files.path()).filePath("datos.tsv"));
        QVERIFY(table.open(QIODevice::WriteOnly));
        // 5000 bytes, so that the size column has a real figure with its unit to show and to be
        // measured.
        table.write(QByteArray(5000, 'x'));
        table.close();
        QStringList texts, cut;
        ModalScript script({
            {"la ventana", IsTheWindow(), [&](QWidget* w) { ClickLater(Button(w, button.toLatin1().constData())); }},
            {"el diálogo", IsFileDialog(),
             [&](QWidget* w) {
                 auto* dialog = static_cast<QFileDialog*>(w);
                 dialog->setDirectory(files.path());
                 dialog->setViewMode(QFileDialog::Detail);
                 auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
                 QVERIFY(view);
                 // The dialog lists the folder in the background; two rows are the subfolder and
                 // the file. Reading earlier would find the table empty and pass without looking
                 // at any cell.
                 QVERIFY(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 2; }));
                 QTest::qWait(50);
                 const auto note = [&](const QString& text) {
                     if (!text.isEmpty()) texts << text;
                 };
                 for (QWidget* child : dialog->findChildren<QWidget*>()) {
                     // Hidden widgets are left out because the user cannot read them. The actions
                     // below are taken whether shown or not, as their menus are closed at this
                     // moment.
                     if (!child->isVisibleTo(dialog)) continue;
                     note(child->toolTip());
                     note(child->accessibleName());
                     note(child->whatsThis());
                     if (auto* label = qobject_cast<QLabel*>(child)) note(label->text());
                     if (auto* b = qobject_cast<QAbstractButton*>(child)) note(b->text());
                     if (auto* combo = qobject_cast<QComboBox*>(child))
                         for (int i = 0; i < combo->count(); ++i) note(combo->itemText(i));
                 }
                 for (QAction* action : dialog->findChildren<QAction*>()) note(action->text());
                 if (auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar")))
                     for (int i = 0; i < places->model()->rowCount(); ++i) note(places->model()->index(i, 0).data().toString());
                 const QAbstractItemModel* model = view->model();
                 QHeaderView* header = view->header();
                 const QFontMetrics metrics = view->fontMetrics();
                 for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                     if (header->isSectionHidden(c)) continue;
                     // The header goes in the same list as the cells, so both get the language
                     // check and the width check.
                     QStringList column{model->headerData(c, Qt::Horizontal).toString()};
                     for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
                         column << model->index(r, c, view->rootIndex()).data().toString();
                     for (const QString& text : column) {
                         note(text);
                         // The first column also holds the icon.
                         const int room = header->sectionSize(c) - (c == 0 ? view->iconSize().width() + 8 : 0);
                         // The model gives the full text even where the view shortens it with
                         // dots, so a cut can be found only by measuring. The 6 pixels are an
                         // allowance for the margins of the cell.
                         if (metrics.horizontalAdvance(text) + 6 > room) cut << text;
                     }
                 }
                 // Called directly, since rejecting opens no other window; the script can then go
                 // on to the window's step.
                 dialog->reject();
             }},
            {"la ventana otra vez", IsTheWindow(), [](QWidget* w) { ClickLater(Button(w, "Cerrar")); }},
        });
        ShowOwnComponents(store, OwnKind::Inverters, nullptr);
        VERIFY_SCRIPT(script);
        // Whole words and exact case, so a Spanish word that merely contains one of these is not
        // caught.
        const QRegularExpression english(QStringLiteral(
            "\\b(Folder|File|Files|KiB|MiB|Cancel|Open|Save|Name|Size|Type|Date|Modified|Look|Directory|Back|Forward|"
            "Parent|Create|New|Detail|List|View|Computer|Drive|Rename|Delete|Show|hidden|Recent|Places|Sidebar|"
            "document|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\b"));
        QStringList inEnglish;
        for (const QString& text : texts)
            if (english.match(text).hasMatch()) inEnglish << text;
        QVERIFY2(inEnglish.isEmpty(), qPrintable(inEnglish.join(QStringLiteral(" | "))));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        // A check against an empty harvest: if the dialog had given no texts, the search for
        // English words would have passed.
        QVERIFY(texts.size() > 20);
    }

    // Nothing is cut: every label, button and column header is at least as
    // wide as its text. With TESVANA_SCREENSHOT_DIR set, the window and the
    // form are saved there as pictures for the README.
    void nothingIsCut() {
        // In the data folder, as the program's store: main() made it a temporary one.
        OwnStore store;
        store.Load();
        // This store is shared by the whole run, unlike the others, so the test also relies on no
        // earlier test having saved into it.
        QVERIFY(store.Modules().empty());
        QString error;
        for (const char* model : {"LB-300M", "LB-310M", "LB-320M Negro"}) {
            ModuleRecord r = GoodModule(model);
            // The store grows by one each time, giving 300, 310 and 320 W. The current follows
            // from the power, 310 / 32.5 = 9.54 A, and the short-circuit current is 6 % above it,
            // 10.11 A, so each module stays consistent and passes the checks.
            r.nominalPowerW += 10 * static_cast<double>(store.Modules().size());
            r.mppCurrentA = std::round(r.nominalPowerW / r.mppVoltageV * 100) / 100;
            r.shortCircuitCurrentA = std::round(r.mppCurrentA * 106) / 100;
            QVERIFY2(store.Add(r, &error), qPrintable(error));
        }
        QVERIFY(store.Add(GoodInverter(), &error));
        const auto verifyWidths = [](QWidget* window) {
            for (QLabel* label : window->findChildren<QLabel*>()) {
                // A label that wraps its words may rightly be narrower than the width it would
                // like, so it is not measured.
                if (!label->isVisibleTo(window) || label->wordWrap()) continue;
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            }
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (!button->isVisibleTo(window)) continue;
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
            }
        };
        TFComponentes window(store);
        window.ShowKind(OwnKind::Modules);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Table(OwnKind::Modules)->selectRow(1);
        verifyWidths(&window);
        // The status line shortens the home folder to "~". This holds because main() puts
        // XDG_DATA_HOME inside the temporary HOME, at the usual place.
        QVERIFY2(Child<QLabel>(&window, "Estado")->text().startsWith("Archivo: ~/.local/share/"),
                 qPrintable(Child<QLabel>(&window, "Estado")->text()));
        for (const OwnKind kind : {OwnKind::Inverters, OwnKind::Modules}) {
            QTableView* table = window.Table(kind);
            QHeaderView* header = table->horizontalHeader();
            for (int c = 0; c < table->model()->columnCount(); ++c) {
                const QString text = table->model()->headerData(c, Qt::Horizontal).toString();
                QVERIFY2(header->sectionSize(c) >= header->fontMetrics().horizontalAdvance(text), qPrintable(text));
            }
        }
        TFComponentForm form(store, OwnKind::Modules);
        ModuleRecord record = GoodModule("LB-330M");
        // An unusual value on purpose, so that the form is measured, and pictured, with a warning
        // showing. LB-330M is not in the store, so there is no clash of names besides.
        record.currentTempCoeffPct = 0.5;
        form.SetRecord(record);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        verifyWidths(&form);

        const QString pictures = qEnvironmentVariable("TESVANA_SCREENSHOT_DIR");
        // Without the variable nothing is written. With it, the folder must already exist: save()
        // does not create it, and the check would fail.
        if (!pictures.isEmpty()) {
            // Takes the highlight off the first field, so the picture shows its text plain.
            qobject_cast<QLineEdit*>(form.Editor("maker"))->deselect();
            QVERIFY(window.grab().save(pictures + "/componentes-propios.png"));
            QVERIFY(form.grab().save(pictures + "/formulario-modulo.png"));
        }
    }
};

// The test's own HOME and XDG folders, before the application reads them.
int main(int argc, char** argv) {
    // Declared before the application and the test, so it is destroyed after both, and its folder
    // is removed once nothing uses it any more.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    // Setting HOME alone would not do: XDG variables already in the user's environment take
    // precedence over it, and would lead the program to the real folders.
    for (const auto& [variable, folder] : {std::pair{"XDG_DATA_HOME", "/.local/share"}, std::pair{"XDG_CONFIG_HOME", "/.config"},
                                           std::pair{"XDG_CACHE_HOME", "/.cache"}, std::pair{"XDG_STATE_HOME", "/.local/state"}})
        qputenv(variable, QFile::encodeName(home.path() + QLatin1String(folder)));
    tesvana::TesvanaApplication application(argc, argv);
    ComponentesTest test;
    // Zero if every test passed, otherwise the number of failures, which becomes the program's
    // exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "componentes_test.moc"
