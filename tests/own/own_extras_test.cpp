// The extra figures of the user's own entries (MPP trackers and their
// currents; NOCT, series fuse, bifacial): kept in optional columns after the
// record's, read from tables written before there were any, in step with the
// entries through every change, checked as the entry is, and brought in by
// the files given to import.
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "own/ImportWorkflow.h"
#include "own/OwnExtras.h"
#include "own/OwnImport.h"
#include "own/OwnStore.h"
#include "own/ProblemText.h"
#include "tests/own/own_test_support.h"

Q_DECLARE_METATYPE(tesvana::InverterExtras)

using namespace tesvana;
using namespace tesvana::owntest;

namespace {

QString Figure(const std::optional<double>& value) { return value ? QString::number(*value) : QStringLiteral("-"); }

// "4|22.5|-": trackers, current and short-circuit current per tracker.
QString Text(const InverterExtras& extras) {
    return Figure(extras.trackers) + u'|' + Figure(extras.maxCurrentPerTrackerA) + u'|' +
           Figure(extras.maxShortCircuitPerTrackerA);
}
// "45|15|bifacial": NOCT, series fuse, bifacial or not.
QString Text(const ModuleExtras& extras) {
    return Figure(extras.noctC) + u'|' + Figure(extras.maxSeriesFuseA) + u'|' +
           (extras.bifacial ? QStringLiteral("bifacial") : QStringLiteral("no"));
}
template <typename Extras>
QStringList Texts(const std::vector<Extras>& all) {
    QStringList texts;
    for (const Extras& extras : all) texts << Text(extras);
    return texts;
}

InverterExtras Inverter(std::optional<double> trackers, std::optional<double> current = {},
                        std::optional<double> shortCircuit = {}) {
    InverterExtras extras;
    extras.trackers = trackers;
    extras.maxCurrentPerTrackerA = current;
    extras.maxShortCircuitPerTrackerA = shortCircuit;
    return extras;
}
ModuleExtras Module(std::optional<double> noct, std::optional<double> fuse = {}, bool bifacial = false) {
    ModuleExtras extras;
    extras.noctC = noct;
    extras.maxSeriesFuseA = fuse;
    extras.bifacial = bifacial;
    return extras;
}

QStringList Faults(const std::vector<RowProblem>& problems) {
    QStringList texts;
    for (const RowProblem& problem : problems) texts << ProblemText(problem);
    return texts;
}

// A table's header line with `extra` columns after the record's, and a
// row of `record` with `cells` after its own.
QByteArray Header(const char* extra) {
    QByteArray header = Bytes(WriteModuleTable({}));
    header.chop(1);
    return header + extra + '\n';
}
QByteArray RowWith(const ModuleRecord& record, const char* cells) {
    QByteArray row = Row(record);
    row.chop(1);
    return row + cells + '\n';
}

}  // namespace

class OwnExtrasTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp_;

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(temp_.isValid());
    }

    // A table written before the extra columns existed reads as it did, its
    // entries without extras; a change that gives none writes it as it
    // always was, and the first figure given adds the columns, with empty
    // cells for the entries that have none, which read back as none.
    void anOldTableLoadsAndGainsTheColumnsWithTheFirstFigure() {
        QTemporaryDir dir;
        const QString path = dir.filePath("inversores.tsv");
        const QByteArray old = Bytes(WriteInverterTable(std::vector{OwnInverter("A"), OwnInverter("B")}));
        QVERIFY(WriteAll(path, old));
        OwnStore store(dir.path());
        store.Load();
        QVERIFY(store.Problems(OwnKind::Inverters).empty());
        QCOMPARE(Texts(store.Inverters()), (std::vector<std::string>{"Talesun A", "Talesun B"}));
        QCOMPARE(Texts(store.OwnInverterExtras()), (QStringList{"-|-|-", "-|-|-"}));

        QString error;
        QVERIFY2(store.Add(OwnInverter("C"), &error), qPrintable(error));
        QCOMPARE(ReadAll(path), old + Row(OwnInverter("C")));

        QVERIFY2(store.Add(OwnInverter("D"), Inverter(2, 11.5, 15), &error), qPrintable(error));
        const QList<QByteArray> lines = ReadAll(path).split('\n');
        QCOMPARE(lines[0], old.split('\n')[0] + "\ttrackers\tmaxCurrentPerTrackerA\tmaxShortCircuitPerTrackerA");
        QCOMPARE(lines[1], Row(OwnInverter("A")).chopped(1) + "\t\t\t");
        QCOMPARE(lines[4], Row(OwnInverter("D")).chopped(1) + "\t2\t11.5\t15");

        OwnStore later(dir.path());
        later.Load();
        QVERIFY(later.Problems(OwnKind::Inverters).empty());
        QCOMPARE(Texts(later.OwnInverterExtras()), (QStringList{"-|-|-", "-|-|-", "-|-|-", "2|11.5|15"}));
        // Written again as it reads: nothing changes.
        QVERIFY2(later.Replace("Talesun A", OwnInverter("A"), &error), qPrintable(error));
        QCOMPARE(ReadAll(path), lines.join('\n'));
    }

    // A table may carry any of the extra columns, in any order after the
    // record's; empty cells are figures not given, and a table the store
    // writes back reads the same.
    void extraColumnsRoundTrip_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        const ModuleRecord a = OwnModule("A"), b = OwnModule("B");
        QTest::newRow("all three") << Header("\tnoctC\tmaxSeriesFuseA\tbifacial") + RowWith(a, "\t44.5\t20\t1") +
                                          RowWith(b, "\t\t\t")
                                   << QStringList{"44.5|20|bifacial", "-|-|no"};
        QTest::newRow("one") << Header("\tmaxSeriesFuseA") + RowWith(a, "\t25") + RowWith(b, "\t")
                             << QStringList{"-|25|no", "-|-|no"};
        QTest::newRow("another order") << Header("\tbifacial\tnoctC") + RowWith(a, "\t0\t47") + RowWith(b, "\t1\t")
                                       << QStringList{"47|-|no", "-|-|bifacial"};
        QTest::newRow("only empty cells") << Header("\tnoctC\tmaxSeriesFuseA\tbifacial") + RowWith(a, "\t\t\t")
                                          << QStringList{"-|-|no"};
    }
    void extraColumnsRoundTrip() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("modulos.tsv");
        QVERIFY(WriteAll(path, file));
        OwnStore store(dir.path());
        store.Load();
        QCOMPARE(Faults(store.Problems(OwnKind::Modules)), QStringList());
        QCOMPARE(Texts(store.OwnModuleExtras()), expected);
        QCOMPARE(store.OwnModuleExtras().size(), store.Modules().size());

        // A change rewrites the file; every entry keeps its figures.
        QString error;
        QVERIFY2(store.Add(OwnModule("Nuevo"), &error), qPrintable(error));
        OwnStore later(dir.path());
        later.Load();
        QVERIFY(later.Problems(OwnKind::Modules).empty());
        QCOMPARE(Texts(later.OwnModuleExtras()), expected + QStringList{"-|-|no"});
        // What is exported is the file itself.
        QCOMPARE(Bytes(later.TableText(OwnKind::Modules)), ReadAll(path));
    }

    // A cell of an extra column that does not read is a fault of its row,
    // named by line and column as any other; the good rows keep their own
    // figures. A header naming a column twice, or one that is no column, is
    // a fault of the whole file.
    void badExtraCellsAreRowFaults_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("kept");  // the good rows' extras
        const ModuleRecord a = OwnModule("A"), bad = OwnModule("Malo"), c = OwnModule("C");
        const QByteArray header = Header("\tnoctC\tmaxSeriesFuseA\tbifacial");
        QTest::newRow("a word") << header + RowWith(a, "\t44\t\t") + RowWith(bad, "\tcuarenta\t\t") +
                                       RowWith(c, "\t48\t\t1")
                                << "línea 3, NOCT: no es un número decimal: 'cuarenta'"
                                << QStringList{"44|-|no", "48|-|bifacial"};
        QTest::newRow("a comma") << header + RowWith(a, "\t44\t\t") + RowWith(bad, "\t\t15,5\t") +
                                        RowWith(c, "\t48\t\t1")
                                 << "línea 3, fusible máx. en serie: no es un número decimal: '15,5'"
                                 << QStringList{"44|-|no", "48|-|bifacial"};
        QTest::newRow("a flag that is no flag")
            << header + RowWith(a, "\t44\t\t") + RowWith(bad, "\t\t\tsí") + RowWith(c, "\t48\t\t1")
            << "línea 3, bifacial: debe ser 1 (sí), 0 (no) o nada: 'sí'" << QStringList{"44|-|no", "48|-|bifacial"};
        QTest::newRow("a cell short") << header + RowWith(a, "\t44\t\t") + RowWith(bad, "\t\t") + RowWith(c, "\t48\t\t1")
                                      << "línea 3: se esperaban 29 campos, hay 28"
                                      << QStringList{"44|-|no", "48|-|bifacial"};
        QTest::newRow("a column twice") << Header("\tnoctC\tnoctC") + RowWith(a, "\t44\t45")
                                        << "línea 1: la cabecera no es la de la tabla: la columna 'noctC' está dos veces"
                                        << QStringList{};
        QTest::newRow("a column of the other table")
            << Header("\ttrackers") + RowWith(a, "\t2")
            << "línea 1: la cabecera no es la de la tabla: sobra la columna 'trackers'" << QStringList{};
    }
    void badExtraCellsAreRowFaults() {
        QFETCH(QByteArray, file);
        QFETCH(QString, fault);
        QFETCH(QStringList, kept);
        QTemporaryDir dir;
        QVERIFY(WriteAll(dir.filePath("modulos.tsv"), file));
        OwnStore store(dir.path());
        store.Load();
        QCOMPARE(store.Problems(OwnKind::Modules).size(), std::size_t{1});
        QCOMPARE(ProblemText(store.Problems(OwnKind::Modules)[0]), fault);
        QCOMPARE(Texts(store.OwnModuleExtras()), kept);
        QCOMPARE(store.OwnModuleExtras().size(), store.Modules().size());
        // Not written over until the user agrees, as any faulty file.
        QString error;
        QVERIFY(!store.Add(OwnModule("Nuevo"), Module(45), &error));
        QCOMPARE(ReadAll(dir.filePath("modulos.tsv")), file);
        // Dropped, the good rows keep their figures.
        if (kept.isEmpty()) return;
        QVERIFY2(store.DiscardBadRows(OwnKind::Modules, &error), qPrintable(error));
        OwnStore later(dir.path());
        later.Load();
        QCOMPARE(Texts(later.OwnModuleExtras()), kept);
    }

    // Every change keeps the extras beside their entries: added one by one
    // or many at once, replaced with or without them, removed.
    void changesKeepTheExtrasInStep() {
        QTemporaryDir dir;
        OwnStore store(dir.path());
        store.Load();
        QString error;
        QVERIFY2(store.Add(OwnInverter("A"), Inverter(2, 12), &error), qPrintable(error));
        QVERIFY2(store.Add(OwnInverter("B"), &error), qPrintable(error));
        std::vector<AddOutcome> outcomes;
        const std::vector<InverterRecord> batch{OwnInverter("C"), OwnInverter("A"), OwnInverter("D"), OwnInverter("E")};
        const std::vector<InverterExtras> batchExtras{Inverter(1), Inverter(3), Inverter(2, {}, 30)};
        QVERIFY2(store.AddAll(batch, batchExtras, &outcomes, &error), qPrintable(error));
        QCOMPARE(outcomes[1].result, AddOutcome::Result::AlreadyThere);
        QCOMPARE(Texts(store.Inverters()),
                 (std::vector<std::string>{"Talesun A", "Talesun B", "Talesun C", "Talesun D", "Talesun E"}));
        // E is past the extras given: it has none.
        QCOMPARE(Texts(store.OwnInverterExtras()), (QStringList{"2|12|-", "-|-|-", "1|-|-", "2|-|30", "-|-|-"}));

        QVERIFY(store.Remove(OwnKind::Inverters, "Talesun B", &error));
        InverterRecord renamed = OwnInverter("A2");
        renamed.maxDcVoltageV = 650;
        QVERIFY2(store.Replace("Talesun A", renamed, &error), qPrintable(error));
        QVERIFY2(store.Replace("Talesun C", OwnInverter("C"), Inverter({}, 9.5), &error), qPrintable(error));
        const QStringList expected{"2|12|-", "-|9.5|-", "2|-|30", "-|-|-"};
        QCOMPARE(Texts(store.OwnInverterExtras()), expected);

        OwnStore later(dir.path());
        later.Load();
        QCOMPARE(Texts(later.Inverters()),
                 (std::vector<std::string>{"Talesun A2", "Talesun C", "Talesun D", "Talesun E"}));
        QCOMPARE(Texts(later.OwnInverterExtras()), expected);

        // A change of the extras alone is a change the windows are told of.
        QSignalSpy changed(&later, &OwnStore::Changed);
        QVERIFY(later.Replace("Talesun E", OwnInverter("E"), Inverter(2), &error));
        QCOMPARE(changed.size(), 1);
        OwnStore other(dir.path());
        other.Load();
        QSignalSpy otherChanged(&other, &OwnStore::Changed);
        QVERIFY(later.Replace("Talesun E", OwnInverter("E"), Inverter(3), &error));
        other.Load();
        QCOMPARE(otherChanged.size(), 1);
        QCOMPARE(Text(other.OwnInverterExtras().back()), QStringLiteral("3|-|-"));
    }

    // Extras are checked with the entry: an impossible one refuses it, named
    // by its label; an unusual one does not.
    void impossibleExtrasAreRefused_data() {
        QTest::addColumn<InverterExtras>("extras");
        QTest::addColumn<QString>("refusal");  // empty: saved
        QTest::newRow("no trackers") << Inverter(0) << "«Talesun X»: seguidores MPP: debe ser un número entero de 1 en adelante";
        QTest::newRow("half a tracker") << Inverter(1.5) << "«Talesun X»: seguidores MPP: debe ser un número entero de 1 en adelante";
        QTest::newRow("no current") << Inverter(2, 0) << "«Talesun X»: corriente máx. por seguidor: debe ser mayor que cero";
        QTest::newRow("a negative short circuit")
            << Inverter(2, 10, -1) << "«Talesun X»: cortocircuito máx. por seguidor: debe ser mayor que cero";
        // OwnInverter has 2 inputs: more trackers than that is unusual only.
        QTest::newRow("more trackers than inputs") << Inverter(3) << QString();
    }
    void impossibleExtrasAreRefused() {
        QFETCH(InverterExtras, extras);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        OwnStore store(dir.path());
        store.Load();
        QString error;
        QCOMPARE(store.Add(OwnInverter("X"), extras, &error), refusal.isEmpty());
        QCOMPARE(error, refusal);
        // The same in a batch: that entry refused, the others added.
        std::vector<AddOutcome> outcomes;
        QVERIFY(store.AddAll(std::vector{OwnInverter("Y"), OwnInverter("X")}, std::vector{Inverter(2), extras},
                             &outcomes, &error));
        QCOMPARE(outcomes[0].result, AddOutcome::Result::Added);
        QCOMPARE(outcomes[1].result, refusal.isEmpty() ? AddOutcome::Result::AlreadyThere : AddOutcome::Result::Refused);
        if (!refusal.isEmpty()) QCOMPARE(outcomes[1].text, refusal);
        if (refusal.isEmpty()) return;
        // Given to an entry that is there, refused too; the entry stays as it was.
        QVERIFY(!store.Replace("Talesun Y", OwnInverter("Y"), extras, &error));
        QCOMPARE(Text(store.OwnInverterExtras()[0]), QStringLiteral("2|-|-"));
    }

    // A table given to import brings its extra columns; a PVsyst file its
    // trackers; both reach the store through the one import.
    void importsBringTheirExtras() {
        QTemporaryDir dir;
        const QString table = dir.filePath("propios.tsv");
        QVERIFY(WriteAll(table, Header("\tbifacial\tnoctC") + RowWith(OwnModule("A"), "\t1\t43") +
                                    RowWith(OwnModule("B"), "\t\t") + RowWith(OwnModule("Malo"), "\t2\t")));
        const FileImport read = ReadComponentFile(table, CatalogueView{});
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.problems.size(), std::size_t{1});
        QCOMPARE(ProblemText(read.problems[0]), QStringLiteral("línea 4, bifacial: debe ser 1 (sí), 0 (no) o nada: '2'"));
        QCOMPARE(Texts(read.moduleExtras), (QStringList{"43|-|bifacial", "-|-|no"}));

        const QString ond = dir.filePath("inversor.OND");
        QVERIFY(WriteAll(ond, "PVObject_=pvGInverter\n"
                              "  PVObject_Commercial=pvCommercial\n"
                              "    Manufacturer=Ondas\n    Model=OS 40K\n"
                              "  End of PVObject pvCommercial\n"
                              "  Converter=TConverter\n"
                              "    PNomConv=40.000\n    PMaxDC=45.000\n    VMppMin=200\n    VMPPMax=1000\n"
                              "    VAbsMax=1100\n    EfficEuro=98.10\n    MonoTri=Tri\n    IMaxDC=88.0\n"
                              "  End of TConverter\n"
                              "  NbInputs=8\n  NbMPPT=4\n"
                              "End of PVObject pvGInverter\n"));
        const FileImport inverter = ReadComponentFile(ond, CatalogueView{});
        QVERIFY2(inverter.error.isEmpty(), qPrintable(inverter.error));
        QCOMPARE(Texts(inverter.inverterExtras), QStringList{"4|-|-"});

        // The one figure such files lack, given as the command line does.
        struct StartVoltage : ImportChoices {
            using ImportChoices::Complete;
            QString Complete(const FileImport&, InverterRecord& record, InverterExtras&) override {
                record.startVoltageV = 250;
                return QString();
            }
        } choices;
        OwnStore store(dir.filePath("store"));
        store.Load();
        const ImportResult report = ImportFiles(store, {ond, table}, choices);
        QVERIFY2(report.failure.isEmpty(), qPrintable(report.failure));
        QCOMPARE(Texts(store.Inverters()), std::vector<std::string>{"Ondas OS 40K"});
        QCOMPARE(Texts(store.OwnInverterExtras()), QStringList{"4|-|-"});
        QCOMPARE(Texts(store.OwnModuleExtras()), (QStringList{"43|-|bifacial", "-|-|no"}));
    }
};

QTEST_GUILESS_MAIN(OwnExtrasTest)

#include "own_extras_test.moc"
