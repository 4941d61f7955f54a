// The entry form ("Módulo propio", "Inversor propio") as the user sees it
// while typing: the rows keep their place under the cursor, a note under a
// field says the true reason and shows whole, the labels are the field
// table's, and the extra figures for the installation check are typed,
// checked and saved with the entry. The rest of the form is driven in
// componentes_test.cpp.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <map>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/fields.h"
#include "own/DisplayText.h"
#include "own/OwnStore.h"
#include "pvsyst/pvsyst_import.h"
#include "ui/Application.h"
#include "ui/ComponentForm.h"

using namespace tesvana;

using QStringMap = QMap<QString, QString>;

namespace {

// A built-in module under a new name: every figure good, nothing to say.
ModuleRecord ModuleToType() {
    ModuleRecord record = BuiltInCatalogue().modules[0];
    FillText(record.model, "Prueba 300");
    record.usable = 1;
    return record;
}

// A built-in inverter under a new name, with two inputs.
InverterRecord InverterToType() {
    InverterRecord record = BuiltInCatalogue().inverters[0];
    FillText(record.model, "Prueba 2T");
    record.inputCount = 2;
    record.usable = 1;
    return record;
}

QString Figure(const std::optional<double>& value) { return value ? QString::number(*value) : QStringLiteral("-"); }
// "2|11.5|-", "45|-|bifacial": the extras as the tests write them.
QString Text(const InverterExtras& e) {
    return Figure(e.trackers) + u'|' + Figure(e.maxCurrentPerTrackerA) + u'|' + Figure(e.maxShortCircuitPerTrackerA);
}
QString Text(const ModuleExtras& e) {
    return Figure(e.noctC) + u'|' + Figure(e.maxSeriesFuseA) + u'|' + (e.bifacial ? "bifacial" : "no");
}

// Types `typed` (field name -> text, "," for the decimal separator; "sí"
// ticks a check box) into the form.
void Type(TFComponentForm& form, const QMap<QString, QString>& typed) {
    const QChar separator = QChar::fromLatin1(DecimalSeparatorFor(QLocale()));
    for (auto it = typed.begin(); it != typed.end(); ++it) {
        QWidget* editor = form.Editor(it.key().toStdString());
        QVERIFY2(editor, qPrintable(it.key()));
        if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            check->setChecked(it.value() == QStringLiteral("sí"));
        } else {
            QString text = it.value();
            qobject_cast<QLineEdit*>(editor)->setText(text.replace(u',', separator));
        }
    }
}

// Where every field's box stands in the form.
std::vector<QPoint> EditorPlaces(TFComponentForm& form) {
    std::vector<QPoint> places;
    for (const RecordField<ModuleRecord>& field : ModuleFields()) {
        if (QWidget* editor = form.Editor(std::string(field.name))) places.push_back(editor->mapTo(&form, QPoint()));
    }
    return places;
}

QLabel* Label(TFComponentForm& form, const char* field, const char* part) {
    return form.findChild<QLabel*>(QLatin1String(field) + QLatin1String(part));
}

}  // namespace

class ComponentFormTest : public QObject {
    Q_OBJECT

private slots:
    // A user clears a figure and types another, key by key: no row moves
    // while the keys come, though the box is empty, then "3", then "34."
    // (not yet a number) and the entry unusual on the way. Leaving the box
    // shows at its row what is still wrong.
    void rowsStayWhileTyping() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        TFComponentForm form(store, OwnKind::Modules);
        const ModuleRecord record = ModuleToType();
        form.SetRecord(record);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* voltage = qobject_cast<QLineEdit*>(form.Editor("mppVoltageV"));
        voltage->setFocus();
        QTRY_VERIFY(voltage->hasFocus());
        voltage->selectAll();
        const std::vector<QPoint> before = EditorPlaces(form);

        QTest::keyClick(voltage, Qt::Key_Backspace);
        QCOMPARE(voltage->text(), QString());
        QCOMPARE(EditorPlaces(form), before);
        for (const char* keys : {"3", "4", ".", "9"}) {
            QTest::keyClicks(voltage, keys);
            QApplication::processEvents();
            QCOMPARE(EditorPlaces(form), before);
        }
        // Meanwhile the summary under the fields says what is wrong.
        auto* summary = form.findChild<QLabel*>(QStringLiteral("Mensajes"));
        QVERIFY(summary->isVisible());

        // 34.9 V at the module's current is far from its power: said at the row once the user leaves it.
        form.Editor("mppCurrentA")->setFocus();
        QTRY_VERIFY(Label(form, "mppVoltageV", "Mensaje")->isVisible() ||
                    Label(form, "nominalPowerW", "Mensaje")->isVisible());
    }

    // An imported model longer than its field: the file has it, so the note
    // says it is too long (not that the file lacks it), and every line of
    // the note shows, however long the model.
    void aTooLongTextIsNamedAndShownWhole() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        TFComponentForm form(store, OwnKind::Modules);
        ModuleRecord record = ModuleToType();
        FillText(record.model, "");
        form.SetRecord(record);
        const std::string whole =
            "BSM-285 Wp monocristalino de alta eficiencia, marco negro, caja de conexiones IP68 y cables de 1,2 m";
        form.SetImportNotes({"model"}, {{"model", whole}});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QLabel* note = Label(form, "model", "Nota");
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().startsWith(QStringLiteral("El archivo dice «")), qPrintable(note->text()));
        QVERIFY2(!note->text().contains(QStringLiteral("no trae")), qPrintable(note->text()));
        QVERIFY(note->text().contains(QString::fromStdString(whole)));
        QTRY_VERIFY2(note->height() >= note->heightForWidth(note->width()),
                     qPrintable(QStringLiteral("%1 of %2 pixels").arg(note->height()).arg(note->heightForWidth(note->width()))));
        // A figure the file lacks is still named as lacking.
        TFComponentForm other(store, OwnKind::Modules);
        ModuleRecord lacking = ModuleToType();
        lacking.voltageTempCoeffPct = 0;
        other.SetRecord(lacking);
        other.SetImportNotes({"voltageTempCoeffPct"}, {});
        QVERIFY(Label(other, "voltageTempCoeffPct", "Nota")->text().startsWith(QStringLiteral("El archivo no trae")));
    }

    // A maker written in Windows-1252 by a PVsyst file, too long for its
    // field: the reader quotes it in UTF-8, and the note shows it as the
    // file has it, accents and all.
    void anImportedMakersAccentsShowInItsNote() {
        QFile file(QStringLiteral(TESVANA_PVSYST_FIXTURES "/module_w1252_long_maker.PAN"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const PvsystImport<ModuleRecord> imported =
            ImportPan(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        QVERIFY2(imported.error.empty(), imported.error.c_str());
        QTemporaryDir folder;
        OwnStore store(folder.path());
        TFComponentForm form(store, OwnKind::Modules);
        form.SetRecord(imported.record);
        form.SetImportNotes(imported.missing, imported.tooLong);
        QCOMPARE(Label(form, "maker", "Nota")->text(),
                 "El archivo dice «Isofotón Energía Solar Fotovoltaica» (35 caracteres) y caben 24: escríbalo más "
                 "corto.");
        QCOMPARE(qobject_cast<QLineEdit*>(form.Editor("model"))->text(), "IS-405 «Pro»");
    }

    // The extra figures: optional, each read and checked as the user types,
    // an impossible one at its row in red and "Guardar" disabled, an unusual
    // one in amber; saved with the entry.
    void extrasAreCheckedAndSavedWithTheEntry_data() {
        QTest::addColumn<bool>("inverter");
        QTest::addColumn<QStringMap>("typed");
        QTest::addColumn<QString>("saved");  // the entry's extras once saved; empty: not saved
        QTest::addColumn<QString>("field");  // the row with a message
        QTest::addColumn<QString>("message");
        QTest::newRow("none given") << true << QStringMap{} << "-|-|-" << QString() << QString();
        QTest::newRow("all given") << true
                                   << QStringMap{{"trackers", "2"}, {"maxCurrentPerTrackerA", "11,5"},
                                                 {"maxShortCircuitPerTrackerA", "15"}}
                                   << "2|11.5|15" << QString() << QString();
        QTest::newRow("no trackers") << true << QStringMap{{"trackers", "0"}} << QString() << "trackers"
                                     << "Debe ser un número entero de 1 en adelante.";
        QTest::newRow("no current") << true << QStringMap{{"trackers", "2"}, {"maxCurrentPerTrackerA", "0"}}
                                    << QString() << "maxCurrentPerTrackerA" << "Debe ser mayor que cero.";
        QTest::newRow("more trackers than inputs")
            << true << QStringMap{{"trackers", "3"}} << QString() << "trackers"
            << "Más seguidores MPP (3) que entradas DC (2).";
        QTest::newRow("a bifacial module") << false << QStringMap{{"noctC", "44,5"}, {"bifacial", "sí"}}
                                           << "44.5|-|bifacial" << QString() << QString();
        QTest::newRow("a fuse") << false << QStringMap{{"maxSeriesFuseA", "20"}} << "-|20|no" << QString() << QString();
        QTest::newRow("an impossible NOCT") << false << QStringMap{{"noctC", "110"}} << QString() << "noctC"
                                            << "Debe estar entre 20 y 100 °C.";
    }
    void extrasAreCheckedAndSavedWithTheEntry() {
        QFETCH(bool, inverter);
        QFETCH(QStringMap, typed);
        QFETCH(QString, saved);
        QFETCH(QString, field);
        QFETCH(QString, message);
        QTemporaryDir folder;
        OwnStore store(folder.path());
        store.Load();
        TFComponentForm form(store, inverter ? OwnKind::Inverters : OwnKind::Modules);
        if (inverter) {
            form.SetRecord(InverterToType());
        } else {
            form.SetRecord(ModuleToType());
        }
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Type(form, typed);
        auto* guardar = form.findChild<QPushButton*>(QStringLiteral("Guardar"));
        if (!field.isEmpty()) {
            QLabel* shown = Label(form, field.toLatin1().constData(), "Mensaje");
            QVERIFY(shown->isVisible());
            QCOMPARE(shown->text(), message);
            // An impossible figure keeps the entry from being saved; an unusual one does not.
            QCOMPARE(guardar->isEnabled(), !message.startsWith(QStringLiteral("Debe")));
            return;
        }
        QVERIFY(guardar->isEnabled());
        form.GuardarClick();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(inverter ? Text(store.OwnInverterExtras().at(0)) : Text(store.OwnModuleExtras().at(0)), saved);
        // A later start reads them from the file.
        OwnStore later(folder.path());
        later.Load();
        QCOMPARE(inverter ? Text(later.OwnInverterExtras().at(0)) : Text(later.OwnModuleExtras().at(0)), saved);
    }

    // An entry edited shows its extras; a figure cleared is saved as not given.
    void editingShowsAndChangesTheExtras() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        store.Load();
        QString error;
        ModuleExtras extras;
        extras.noctC = 43;
        extras.maxSeriesFuseA = 25;
        extras.bifacial = true;
        QVERIFY2(store.Add(ModuleToType(), extras, &error), qPrintable(error));
        TFComponentForm form(store, OwnKind::Modules);
        form.SetRecord(store.Modules()[0]);
        form.SetExtras(store.OwnModuleExtras()[0]);
        form.SetReplacing(ListText(store.Modules()[0]));
        QCOMPARE(qobject_cast<QLineEdit*>(form.Editor("noctC"))->text(), QStringLiteral("43"));
        QVERIFY(qobject_cast<QCheckBox*>(form.Editor("bifacial"))->isChecked());
        Type(form, {{"maxSeriesFuseA", ""}});
        form.GuardarClick();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(store.Modules().size(), std::size_t{1});
        QCOMPARE(Text(store.OwnModuleExtras()[0]), QStringLiteral("43|-|bifacial"));
    }

    // The labels and units are the field table's, the ones messages use too.
    void labelsComeFromTheFieldTable() {
        QTemporaryDir folder;
        OwnStore store(folder.path());
        TFComponentForm form(store, OwnKind::Modules);
        QCOMPARE(Label(form, "voltageTempCoeffPct", "Etiqueta")->text(),
                 QStringLiteral("Coeficiente de temperatura de la tensión (%/°C) *"));
        QCOMPARE(form.Editor("voltageTempCoeffPct")->accessibleName(), QStringLiteral("Coeficiente de temperatura de la tensión"));
        QCOMPARE(QString::fromStdString(FieldLabelInText<ModuleRecord>("voltageTempCoeffPct")),
                 QStringLiteral("coeficiente de temperatura de la tensión"));
        // The extra figures' labels, with their units; none is required.
        QCOMPARE(Label(form, "noctC", "Etiqueta")->text(), QStringLiteral("NOCT (°C)"));
        QCOMPARE(Label(form, "maxSeriesFuseA", "Etiqueta")->text(), QStringLiteral("Fusible máx. en serie (A)"));
        QCOMPARE(qobject_cast<QCheckBox*>(form.Editor("bifacial"))->text(), QStringLiteral("Bifacial"));
        TFComponentForm inverter(store, OwnKind::Inverters);
        QCOMPARE(Label(inverter, "trackers", "Etiqueta")->text(), QStringLiteral("Seguidores MPP"));
        QCOMPARE(Label(inverter, "maxCurrentPerTrackerA", "Etiqueta")->text(),
                 QStringLiteral("Corriente máx. por seguidor (A)"));
        QCOMPARE(Label(inverter, "maxShortCircuitPerTrackerA", "Etiqueta")->text(),
                 QStringLiteral("Cortocircuito máx. por seguidor (A)"));
    }
};

int main(int argc, char** argv) {
    tesvana::TesvanaApplication application(argc, argv);
    ComponentFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "component_form_test.moc"
