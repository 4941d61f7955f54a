// The one import the windows and the command line share: every file and
// entry accounted for in the order given, each entry reviewed after the
// caller completed it, impossible entries kept away from the store, the
// caller's own saving respected, and a refused change told once.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "own/ImportWorkflow.h"
#include "own/OwnStore.h"
#include "tests/own/own_test_support.h"

using namespace tesvana;
using namespace tesvana::owntest;

namespace {

InverterRecord Impossible(const char* model) {
    InverterRecord record = OwnInverter(model);
    record.mpptMinV = 700;  // above mpptMaxV
    return record;
}
InverterRecord Unusual(const char* model) {
    InverterRecord record = OwnInverter(model);
    record.euroEfficiencyPct = 40;
    return record;
}

// A PVsyst inverter file that lacks its start voltage.
QByteArray Ond(const char* model) {
    return QByteArray("PVObject_=pvGInverter\n"
                      "  PVObject_Commercial=pvCommercial\n"
                      "    Manufacturer=Ondas\n    Model=") +
           model +
           "\n  End of PVObject pvCommercial\n"
           "  Converter=TConverter\n"
           "    PNomConv=40.000\n    PMaxDC=45.000\n    VMppMin=200\n    VMPPMax=1000\n"
           "    VAbsMax=1100\n    EfficEuro=98.10\n    MonoTri=Tri\n    IMaxDC=88.0\n"
           "  End of TConverter\n"
           "  NbInputs=8\n  NbMPPT=4\n"
           "End of PVObject pvGInverter\n";
}

// The start voltage given for "OS 40K", which makes "OS 50K" impossible
// (above its maximum DC voltage); "OS 60K" refused; "OS 70K" saved by the
// caller itself. What each saw is noted.
struct Caller : ImportChoices {
    QStringList completed, savedElsewhere;
    bool reviewedImpossible = false;

    QString Complete(const FileImport& file, InverterRecord& record, InverterExtras&) override {
        const std::string model(FieldText(record.model));
        completed << QString::fromStdString(model);
        if (model == "OS 60K") return EntrySource(file.path) + QStringLiteral(": no");
        record.startVoltageV = model == "OS 50K" ? 5000 : 250;
        return QString();
    }
    bool SavedElsewhere(std::size_t, const FileImport&, const Reviewed<InverterRecord>& entry) override {
        reviewedImpossible = reviewedImpossible || entry.Review().Impossible();
        if (FieldText(entry.Entry().model) != std::string_view("OS 70K")) return false;
        savedElsewhere << QString::fromStdString(ListText(entry.Entry()));
        return true;
    }
};

}  // namespace

class ImportWorkflowTest : public QObject {
    Q_OBJECT

private slots:
    void everyFileAndEntryAccountedFor() {
        QTemporaryDir dir;
        const QString table = dir.filePath("tabla.tsv");
        QVERIFY(WriteAll(table, Bytes(WriteInverterTable(std::vector{OwnInverter("Bueno"), Impossible("Imposible"),
                                                                      Unusual("Raro")})) +
                                    BadRow()));
        QStringList paths{table, dir.filePath("nada.tsv")};
        for (const char* model : {"OS 40K", "OS 50K", "OS 60K", "OS 70K"}) {
            paths << dir.filePath(QStringLiteral("%1.OND").arg(model));
            QVERIFY(WriteAll(paths.back(), Ond(model)));
        }
        OwnStore store(dir.filePath("store"));
        store.Load();
        Caller caller;
        const ImportResult result = ImportFiles(store, paths, caller);

        QCOMPARE(result.files.size(), std::size_t{6});
        QCOMPARE(result.files[0].read.problems.size(), std::size_t{1});
        QVERIFY(result.files[1].read.error.contains("nada.tsv"));
        QCOMPARE(caller.completed, (QStringList{"OS 40K", "OS 50K", "OS 60K", "OS 70K"}));
        QCOMPARE(result.files[4].refusal, QStringLiteral("«OS 60K.OND»: no"));
        QVERIFY(result.files[5].savedElsewhere);
        QCOMPARE(caller.savedElsewhere, QStringList{"Ondas OS 70K"});
        // Reviewed once completed: the start voltage given made it impossible.
        QVERIFY(caller.reviewedImpossible);

        // In the order given, each with its source and what became of it.
        QStringList told;
        for (const ImportedEntry<InverterRecord>& entry : result.inverters)
            told << entry.Source() + u' ' + QString::fromStdString(ListText(entry.entry.Entry())) + u' ' +
                        (entry.outcome ? (entry.outcome->result == AddOutcome::Result::Added ? "added" : "refused")
                                       : entry.entry.Review().Impossible() ? "impossible" : "none");
        QCOMPARE(told, (QStringList{"«tabla.tsv», línea 2 Talesun Bueno added",
                                    "«tabla.tsv», línea 3 Talesun Imposible impossible",
                                    "«tabla.tsv», línea 4 Talesun Raro added",
                                    "«OS 40K.OND» Ondas OS 40K added", "«OS 50K.OND» Ondas OS 50K impossible"}));
        QVERIFY(result.modules.empty());
        QVERIFY(result.failure.isEmpty());
        const ImportedEntry<InverterRecord>& unusual = result.inverters[2];
        QCOMPARE(unusual.entry.Review().ofRecord.size(), std::size_t{1});
        QCOMPARE(unusual.entry.Review().ofRecord[0].field, std::string("euroEfficiencyPct"));
        QCOMPARE(result.inverters[3].entry.Extras().trackers, std::optional<double>(4));
        QCOMPARE(Texts(store.Inverters()), (std::vector<std::string>{"Talesun Bueno", "Talesun Raro", "Ondas OS 40K"}));
    }

    // An impossible entry is told as the store would refuse it, and the
    // store is not even asked: nothing is written, no folder made.
    void impossibleEntriesNeverReachTheStore() {
        QTemporaryDir dir;
        const QString table = dir.filePath("imposibles.tsv");
        QVERIFY(WriteAll(table, Bytes(WriteInverterTable(std::vector{Impossible("Imposible")}))));
        OwnStore store(dir.filePath("store"));
        store.Load();
        ImportChoices asGiven;
        const ImportResult result = ImportFiles(store, {table}, asGiven);
        QCOMPARE(result.inverters.size(), std::size_t{1});
        QVERIFY(!result.inverters[0].outcome);
        QVERIFY(result.failure.isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath("store")));

        QString refusal;
        QVERIFY(!store.Add(Impossible("Imposible"), &refusal));
        QCOMPARE(result.inverters[0].entry.Refusal(), refusal);
        QVERIFY(refusal.startsWith(QStringLiteral("«Talesun Imposible»: tensión MPPT mínima: ")));
    }

    // When the store refuses the change itself, no entry has an outcome and
    // the reason is given once.
    void aRefusedChangeIsToldOnce() {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("store")));
        QVERIFY(WriteAll(dir.filePath("store/inversores.tsv"), TableWithABadRow()));
        const QString table = dir.filePath("nuevos.tsv");
        QVERIFY(WriteAll(table, Bytes(WriteInverterTable(std::vector{OwnInverter("X"), OwnInverter("Y")}))));
        QVERIFY(WriteAll(dir.filePath("modulos.tsv"), Bytes(WriteModuleTable(std::vector{OwnModule("M")}))));
        OwnStore store(dir.filePath("store"));
        store.Load();
        ImportChoices asGiven;
        const ImportResult result = ImportFiles(store, {table, dir.filePath("modulos.tsv")}, asGiven);
        QVERIFY(result.failure.contains("inversores.tsv"));
        QCOMPARE(result.inverters.size(), std::size_t{2});
        for (const auto& entry : result.inverters) QVERIFY(!entry.outcome);
        // Nothing after the refused change is saved either.
        QCOMPARE(result.modules.size(), std::size_t{1});
        QVERIFY(!result.modules[0].outcome);
        QVERIFY(store.Modules().empty());
    }
};

QTEST_GUILESS_MAIN(ImportWorkflowTest)

#include "import_workflow_test.moc"
