// The entry form ("Módulo propio", "Inversor propio") as the user sees it
// while typing: the rows keep their place under the cursor, a note under a
// field says the true reason and shows whole, and the labels are the field
// table's. The rest of the form is driven in componentes_test.cpp.
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/fields.h"
#include "own/OwnStore.h"
#include "ui/Application.h"
#include "ui/ComponentForm.h"

using namespace tesvana;

namespace {

// A built-in module under a new name: every figure good, nothing to say.
ModuleRecord ModuleToType() {
    ModuleRecord record = BuiltInCatalogue().modules[0];
    FillText(record.model, "Prueba 300");
    record.usable = 1;
    return record;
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
    }
};

int main(int argc, char** argv) {
    tesvana::TesvanaApplication application(argc, argv);
    ComponentFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "component_form_test.moc"
