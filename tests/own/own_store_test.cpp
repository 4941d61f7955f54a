// The user's own entries on disk: the store's two files, how every change is
// written (lock, re-read, backup, atomic write), what it refuses, and what a
// file the user gives to import is read as. Every store lives in a temporary
// folder of its own.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "own/OwnImport.h"
#include "own/OwnStore.h"
#include "own/TableSize.h"
#include "catalogue/fields.h"
#include "tests/own/own_test_support.h"

using namespace tesvana;
using namespace tesvana::owntest;

class OwnStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp_;
    QString Folder(const char* name) const { return temp_.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(temp_.isValid());
    }

    // --- The store --------------------------------------------------------

    // No files: nothing own, no change to tell, and the view is the built-in
    // catalogue itself.
    void withoutFilesTheViewIsTheBuiltInCatalogue() {
        OwnStore store(Folder("none"));
        QSignalSpy changed(&store, &OwnStore::Changed);
        store.Load();
        QCOMPARE(changed.size(), 0);
        QVERIFY(store.Inverters().empty());
        QVERIFY(store.Modules().empty());
        const CatalogueView view = store.View();
        QCOMPARE(view.inverters.data(), InverterCatalogue);
        QCOMPARE(view.inverters.size(), kInverterCount);
        QCOMPARE(view.modules.data(), ModuleCatalogue);
        QCOMPARE(view.modules.size(), kModuleCount);
        QVERIFY(store.Problems(OwnKind::Inverters).empty());
        QVERIFY(store.Writable(OwnKind::Modules));
        QVERIFY2(!QDir(Folder("none")).exists(), "reading makes no folder");
    }

    // Each change is written at once, in the format of the built-in tables,
    // and a later start reads it back; the own entries follow the built-in
    // ones in the view.
    void changesAreWrittenAndReadBack() {
        const QString folder = Folder("written/deeper");
        OwnStore store(folder);
        store.Load();
        QSignalSpy changed(&store, &OwnStore::Changed);
        QString error;
        InverterRecord inverter = OwnInverter();
        inverter.usable = 0;  // own entries are always usable
        QVERIFY2(store.Add(inverter, &error), qPrintable(error));
        QVERIFY2(store.Add(OwnModule(), &error), qPrintable(error));
        QVERIFY2(store.Add(OwnInverter("TS-6000"), &error), qPrintable(error));
        QCOMPARE(changed.size(), 3);
        QCOMPARE(store.FilePath(OwnKind::Inverters), folder + "/inversores.tsv");
        QCOMPARE(store.FilePath(OwnKind::Modules), folder + "/modulos.tsv");
        QCOMPARE(ReadAll(folder + "/modulos.tsv"), Bytes(WriteModuleTable(std::vector{OwnModule()})));

        OwnStore later(folder);
        QSignalSpy laterChanged(&later, &OwnStore::Changed);
        later.Load();
        later.Load();  // the same again: no change to tell
        QCOMPARE(laterChanged.size(), 1);
        QCOMPARE(Texts(later.Inverters()), (std::vector<std::string>{"Talesun TS-5000", "Talesun TS-6000"}));
        QCOMPARE(later.Inverters()[0].usable, 1);
        const CatalogueView view = later.View();
        QCOMPARE(view.inverters.size(), kInverterCount + 2);
        QCOMPARE(view.modules.size(), kModuleCount + 1);
        QCOMPARE(ListText(view.inverters[kInverterCount - 1]), ListText(InverterCatalogue[kInverterCount - 1]));
        QCOMPARE(ListText(view.inverters[kInverterCount + 1]), "Talesun TS-6000");
        QCOMPARE(view.modules[kModuleCount].openCircuitVoltageV, 46.1);
        QVERIFY(later.Problems(OwnKind::Inverters).empty());
    }

    // Replace and Remove name the entry by its list text; the previous file
    // is kept as ".bak" at every write.
    void replaceRemoveAndBackup() {
        const QString folder = Folder("replace");
        OwnStore store(folder);
        store.Load();
        QString error;
        QVERIFY(store.Add(OwnInverter("A"), &error));
        QVERIFY(store.Add(OwnInverter("B"), &error));
        const QByteArray twoEntries = ReadAll(store.FilePath(OwnKind::Inverters));

        InverterRecord edited = OwnInverter("A2");
        edited.maxDcVoltageV = 700;
        QVERIFY2(store.Replace("Talesun A", edited, &error), qPrintable(error));
        QCOMPARE(ReadAll(store.FilePath(OwnKind::Inverters) + ".bak"), twoEntries);
        QCOMPARE(Texts(store.Inverters()), (std::vector<std::string>{"Talesun A2", "Talesun B"}));
        QCOMPARE(store.Inverters()[0].maxDcVoltageV, 700.0);
        // The same text again is no duplicate of itself.
        edited.maxDcVoltageV = 650;
        QVERIFY2(store.Replace("Talesun A2", edited, &error), qPrintable(error));

        QVERIFY(store.Remove(OwnKind::Inverters, "Talesun A2", &error));
        QCOMPARE(Texts(store.Inverters()), std::vector<std::string>{"Talesun B"});
        QVERIFY(!store.Remove(OwnKind::Inverters, "Talesun A2", &error));
        QVERIFY2(error.contains("«Talesun A2»"), qPrintable(error));
        QVERIFY(!store.Replace("Talesun A2", edited, &error));
    }

    // A write the system cuts short (a full disk; here the limit on a file's
    // size, which fails the same way without root) is a failure, told in
    // Spanish, and the table stays as it was.
    void aWriteCutShortChangesNothing() {
        const QString folder = Folder("cut-short");
        OwnStore store(folder);
        store.Load();
        QString error;
        QVERIFY(store.Add(OwnInverter("A"), &error));
        QVERIFY(store.Add(OwnInverter("B"), &error));
        const QString path = store.FilePath(OwnKind::Inverters);
        const QByteArray before = ReadAll(path);
        const pid_t child = fork();
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(before.size()), static_cast<rlim_t>(before.size())};
            setrlimit(RLIMIT_FSIZE, &limit);
            OwnStore again(folder);
            again.Load();
            QString why;
            const bool added = again.Add(OwnInverter("C"), &why);
            _exit(!added && why.startsWith(QStringLiteral("«inversores.tsv»: no se puede")) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the cut-short write was not refused");
        QCOMPARE(ReadAll(path), before);
    }

    // What a change refuses; the file stays as it was and nothing is signalled.
    void refusals_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<double>("mpptMinV");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("ownTextToo");  // refused as the replacement of the own entry too
        QTest::newRow("a built-in entry, other case and accents")
            << "trv-3300-outd-es" << "POWERÖNE/quirvel" << 90.0 << "catálogo del programa" << true;
        QTest::newRow("another own entry, other case")
            << "ts-5000" << "TALESUN" << 90.0 << "componentes propios" << false;
        QTest::newRow("an impossible value") << "TS-9" << "Talesun" << 590.0 << "»: tensión MPPT mínima: " << true;
        // The figures as the user types them: "." in the tests' C locale.
        QTest::newRow("a figure in the user's separator")
            << "TS-9" << "Talesun" << 590.5 << "(590.5 V) debe ser menor" << true;
        QTest::newRow("no maker") << "TS-9" << "" << 90.0 << "»: fabricante: " << true;
    }
    void refusals() {
        QFETCH(QString, model);
        QFETCH(QString, maker);
        QFETCH(double, mpptMinV);
        QFETCH(QString, expected);
        QFETCH(bool, ownTextToo);
        const QString folder = Folder("refusals");
        QDir(folder).removeRecursively();
        OwnStore store(folder);
        store.Load();
        QString error;
        QVERIFY(store.Add(OwnInverter(), &error));
        const QByteArray before = ReadAll(store.FilePath(OwnKind::Inverters));
        QSignalSpy changed(&store, &OwnStore::Changed);
        InverterRecord record = OwnInverter();
        FillText(record.maker, Latin1(maker));
        FillText(record.model, Latin1(model));
        record.mpptMinV = mpptMinV;
        QVERIFY(!store.Add(record, &error));
        QVERIFY2(error.contains(expected), qPrintable(error));
        QCOMPARE(ReadAll(store.FilePath(OwnKind::Inverters)), before);
        QCOMPARE(store.Inverters().size(), std::size_t{1});
        QVERIFY(!QFile::exists(store.FilePath(OwnKind::Inverters) + ".bak"));
        QCOMPARE(changed.size(), 0);
        // Written over the one own entry: only its own text may be repeated.
        QCOMPARE(store.Replace("Talesun TS-5000", record, &error), !ownTextToo);
        QCOMPARE(ReadAll(store.FilePath(OwnKind::Inverters)) == before, ownTextToo);
    }

    // Two running copies: each change applies to the file as it is now, so
    // neither loses the other's entries.
    void twoCopiesKeepEachOthersChanges() {
        const QString folder = Folder("two");
        OwnStore first(folder), second(folder);
        first.Load();
        second.Load();
        QString error;
        QVERIFY(first.Add(OwnInverter("Primero"), &error));
        QVERIFY(second.Add(OwnInverter("Segundo"), &error));
        QCOMPARE(Texts(second.Inverters()), (std::vector<std::string>{"Talesun Primero", "Talesun Segundo"}));
        QVERIFY(first.Remove(OwnKind::Inverters, "Talesun Primero", &error));
        QCOMPARE(Texts(first.Inverters()), std::vector<std::string>{"Talesun Segundo"});
        // The other copy's entry is a duplicate even before this one re-read it.
        QVERIFY(!first.Add(OwnInverter("SEGUNDO"), &error));
    }

    // While another copy holds the lock nothing is written; a lock left by a
    // copy that died does not stop the next change.
    void theLockIsHonoured() {
        const QString folder = Folder("locked");
        OwnStore store(folder);
        store.Load();
        QString error;
        QVERIFY(store.Add(OwnInverter("Primero"), &error));
        {
            QLockFile other(store.FilePath(OwnKind::Inverters) + ".lock");
            QVERIFY(other.lock());
            QVERIFY(!store.Add(OwnInverter("Segundo"), &error));
            QVERIFY2(error.contains("otra copia"), qPrintable(error));
            QCOMPARE(store.Inverters().size(), std::size_t{1});
        }
        // A lock file naming a process that no longer runs.
        const pid_t child = fork();
        if (child == 0) _exit(0);
        QVERIFY(child > 0);
        QCOMPARE(waitpid(child, nullptr, 0), child);
        QVERIFY(WriteAll(store.FilePath(OwnKind::Inverters) + ".lock",
                         QByteArray::number(child) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
                             QSysInfo::machineHostName().toUtf8() + '\n'));
        QVERIFY2(store.Add(OwnInverter("Segundo"), &error), qPrintable(error));
    }

    // A lock nobody holds is taken at once; one that cannot be had says why.
    void theLockTellsTheTrueCause_data() {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QString>("expected");  // empty: the change is written
        QTest::newRow("an empty lock left by a killed copy") << "empty" << "";
        QTest::newRow("a lock file of garbage") << "garbage" << "";
        QTest::newRow("a dead copy's lock dated in the future") << "future" << "";
        QTest::newRow("an empty lock a live copy holds") << "live" << "otra copia del programa lo está cambiando";
        QTest::newRow("a folder the system refuses") << "system" << "no se puede escribir: ";
        QTest::newRow("a read-only folder") << "readonly" << "no se puede escribir: la carpeta «";
    }
    void theLockTellsTheTrueCause() {
        QFETCH(QString, lock);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QString folder = dir.path();
        const QString lockPath = folder + "/modulos.tsv.lock";
        QLockFile other(lockPath);
        if (lock == "empty") QVERIFY(WriteAll(lockPath, QByteArray()));
        if (lock == "garbage") QVERIFY(WriteAll(lockPath, "\xFF\xFE basura\n"));
        if (lock == "future") {
            const pid_t child = fork();
            if (child == 0) _exit(0);
            QCOMPARE(waitpid(child, nullptr, 0), child);
            QVERIFY(WriteAll(lockPath, QByteArray::number(child) + '\n' + QCoreApplication::applicationName().toUtf8() +
                                           '\n' + QSysInfo::machineHostName().toUtf8() + '\n'));
            QFile file(lockPath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
        }
        if (lock == "live") {
            // Between creating its lock and writing in it, a live copy's lock is empty.
            QVERIFY(other.lock());
            QVERIFY(QFile(lockPath).resize(0));
        }
        if (lock == "system") {
            // The kernel's folder: it exists, and no file can be made in it, not even by root.
            if (!QFileInfo(QStringLiteral("/sys/kernel")).isDir()) QSKIP("no /sys here");
            folder = QStringLiteral("/sys");
        }
        if (lock == "readonly") {
            if (geteuid() == 0) QSKIP("root writes in every folder; the folder the system refuses shows the same");
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }

        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { messages << message; });
        OwnStore store(folder);
        QString error;
        const bool added = store.Add(OwnModule(), &error);
        qInstallMessageHandler(previous);
        if (lock == "readonly") QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                          QFileDevice::ExeOwner));

        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        if (expected.isEmpty()) {
            QVERIFY2(added, qPrintable(error));
            QVERIFY(!QFile::exists(lockPath));
            return;
        }
        QVERIFY(!added);
        QVERIFY2(error.startsWith("«modulos.tsv»: " + expected), qPrintable(error));
        QVERIFY2(!error.contains("Permission") && !error.contains("Unknown"), qPrintable(error));
        if (lock == "live") QVERIFY2(QFile::exists(lockPath), "a live copy's lock is left alone");
    }

    // A save refused for faulty rows names every faulty line, and how to
    // agree that they be dropped.
    void refusalNamesEveryFaultyLine_data() {
        QTest::addColumn<QList<int>>("bad");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << QList<int>{3} << "tiene errores en la línea 3 (línea 3, potencia nominal: ";
        QTest::newRow("three") << QList<int>{3, 7, 12} << "tiene errores en las líneas 3, 7 y 12 (línea 3, ";
        QTest::newRow("a run") << QList<int>{3, 4, 5, 6, 9} << "tiene errores en las líneas 3 a 6 y 9 (";
        QTest::newRow("the whole file") << QList<int>{0} << "no se puede leer como tabla (no es un archivo de texto";
    }
    void refusalNamesEveryFaultyLine() {
        QFETCH(QList<int>, bad);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QByteArray bytes = Bytes(WriteModuleTable({}));
        for (int line = 2; line <= 13; ++line) {
            const QByteArray row = Row(OwnModule(("M " + std::to_string(line)).c_str()));
            bytes += bad.contains(line) ? QByteArray(row).replace("\t330\t", "\tmucho\t") : row;
        }
        if (bad.contains(0)) bytes[20] = '\0';
        QVERIFY(WriteAll(dir.filePath("modulos.tsv"), bytes));
        OwnStore store(dir.path());
        store.Load();
        QString error;
        QVERIFY(!store.Add(OwnModule("Nuevo"), &error));
        QVERIFY2(error.startsWith("«modulos.tsv» " + expected), qPrintable(error));
        QVERIFY2(error.contains("«Descartar esas filas» en la ventana «Componentes propios»") &&
                     error.contains("--descartar-filas-dañadas"),
                 qPrintable(error));
        QVERIFY(ReadAll(dir.filePath("modulos.tsv")) == bytes);
    }

    // Empty lines an editor leaves at the end are no faults.
    void emptyLinesAtTheEndBlockNothing() {
        for (const char* end : {"\n", "\r\n\r\n", "\n\n\n"}) {
            QTemporaryDir dir;
            QVERIFY(WriteAll(dir.filePath("modulos.tsv"), Bytes(WriteModuleTable(std::vector{OwnModule()})) + end));
            OwnStore store(dir.path());
            store.Load();
            QVERIFY(store.Problems(OwnKind::Modules).empty());
            QString error;
            QVERIFY2(store.Add(OwnModule("Nuevo"), &error), qPrintable(error));
        }
    }

    // A maker's whole range fits: ten thousand rows of the longest kind are
    // within the limit, and a store of ten thousand catalogue-like modules
    // is read and written.
    void tenThousandModulesFit() {
        ModuleRecord longest = OwnModule();
        for (const auto& field : FieldsOf<ModuleRecord>()) {
            if (field.kind == FieldKind::Text) {
                const std::string full(field.capacity - 1, '\xF1');  // ñ: two bytes in the file
                field.setText(longest, full);
            }
            if (field.kind == FieldKind::Real) longest.*field.real = -1234.5678901234567;
            if (field.kind == FieldKind::Int) longest.*field.integer = -2000000000;
        }
        const std::size_t rowBytes = WriteModuleTable(std::vector{longest}).size() - WriteModuleTable({}).size();
        qInfo("the longest module row takes %zu bytes", rowBytes);
        QVERIFY2(static_cast<qint64>(10000 * rowBytes) < kLargestTableBytes, qPrintable(QString::number(rowBytes)));

        std::vector<ModuleRecord> range;
        for (int i = 0; i < 10000; ++i) {
            ModuleRecord record = ModuleCatalogue[static_cast<std::size_t>(i) % kModuleCount];
            FillText(record.model, "Serie " + std::to_string(i));
            range.push_back(record);
        }
        QTemporaryDir dir;
        const QByteArray table = Bytes(WriteModuleTable(range));
        QVERIFY(WriteAll(dir.filePath("modulos.tsv"), table));
        OwnStore store(dir.path());
        store.Load();
        QVERIFY(store.Problems(OwnKind::Modules).empty());
        QCOMPARE(store.Modules().size(), std::size_t{10000});
        QString error;
        QVERIFY2(store.Add(OwnModule("Nuevo"), &error), qPrintable(error));
        QCOMPARE(store.Modules().size(), std::size_t{10001});
    }

    // A file with bad rows: the good ones are read, the faults named by line
    // and field, and the file is not written until the user fixed it or
    // agreed to drop them.
    void badRowsAreKeptUntilDroppedOrFixed() {
        const QString folder = Folder("bad");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/inversores.tsv";
        QVERIFY(WriteAll(path, TableWithABadRow()));
        OwnStore store(folder);
        store.Load();
        QCOMPARE(Texts(store.Inverters()), std::vector<std::string>{"Talesun Bueno"});
        QCOMPARE(store.Problems(OwnKind::Inverters).size(), std::size_t{1});
        QCOMPARE(store.Problems(OwnKind::Inverters)[0].line, std::size_t{3});
        QCOMPARE(store.Problems(OwnKind::Inverters)[0].field, "maxDcPowerW");
        QVERIFY(OwnProblemText(store.Problems(OwnKind::Inverters)[0]).startsWith("línea 3, potencia DC máxima: "));
        QVERIFY(!store.Writable(OwnKind::Inverters));
        QVERIFY(store.Writable(OwnKind::Modules));

        QString error;
        QVERIFY(!store.Add(OwnInverter("Nuevo"), &error));
        QVERIFY2(error.contains("«inversores.tsv»") && error.contains("línea 3"), qPrintable(error));
        QCOMPARE(ReadAll(path), TableWithABadRow());
        // The other file is not concerned.
        QVERIFY2(store.Add(OwnModule(), &error), qPrintable(error));

        store.DropBadRows(OwnKind::Inverters);
        QVERIFY(store.Writable(OwnKind::Inverters));
        QVERIFY2(store.Add(OwnInverter("Nuevo"), &error), qPrintable(error));
        QCOMPARE(ReadAll(path + ".bak"), TableWithABadRow());
        QCOMPARE(ReadAll(path), Bytes(WriteInverterTable(std::vector{OwnInverter("Bueno"), OwnInverter("Nuevo")})));
        // The dropped row is kept, with the file as it was, under a name no save touches.
        QCOMPARE(KeptCopies(folder).size(), 1);
        QCOMPARE(ReadAll(folder + '/' + KeptCopies(folder)[0]), TableWithABadRow());
        QVERIFY(store.Problems(OwnKind::Inverters).empty());

        // Fixed by hand: the re-read finds no fault, so the change is written.
        QVERIFY(WriteAll(path, TableWithABadRow()));
        OwnStore again(folder);
        again.Load();
        QVERIFY(!again.Writable(OwnKind::Inverters));
        QVERIFY(WriteAll(path, Bytes(WriteInverterTable(std::vector{OwnInverter("Bueno")}))));
        QVERIFY2(again.Add(OwnInverter("Nuevo"), &error), qPrintable(error));
        QCOMPARE(Texts(again.Inverters()), (std::vector<std::string>{"Talesun Bueno", "Talesun Nuevo"}));
    }

    // What is not a small regular file is not read at all, and named as a
    // fault of the whole file.
    void filesRefusedWhole_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder") << "folder" << "carpeta";
        QTest::newRow("over the limit") << "large" << "ocupa más de 16 MB, el máximo de una tabla";
        QTest::newRow("device") << "device" << "archivo normal";
        QTest::newRow("pipe") << "pipe" << "archivo normal";
        QTest::newRow("unreadable") << "unreadable" << "leer";
    }
    void filesRefusedWhole() {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("modulos.tsv");
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "large") {
            QByteArray bytes = Bytes(WriteModuleTable(std::vector{OwnModule()}));
            bytes += QByteArray(kLargestTableBytes, 'x');
            QVERIFY(WriteAll(path, bytes));
        } else if (kind == "device") {
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == "pipe") {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            if (geteuid() == 0) QSKIP("root reads every file");
            QVERIFY(WriteAll(path, Bytes(WriteModuleTable(std::vector{OwnModule()}))));
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        }
        OwnStore store(dir.path());
        store.Load();
        QVERIFY(store.Modules().empty());
        QCOMPARE(store.Problems(OwnKind::Modules).size(), std::size_t{1});
        QCOMPARE(store.Problems(OwnKind::Modules)[0].line, std::size_t{0});
        QVERIFY2(QString::fromStdString(store.Problems(OwnKind::Modules)[0].message).contains(expected),
                 store.Problems(OwnKind::Modules)[0].message.c_str());
        QVERIFY(!store.Writable(OwnKind::Modules));
        QString error;
        QVERIFY(!store.Add(OwnModule(), &error));
    }

    // Many entries in one change: each checked as Add checks it, against the
    // built-in entries, the own ones and the batch's earlier ones; one write,
    // ".bak" the file as it was before, one signal; nothing written when
    // nothing is new.
    void addAllSavesABatchInOneChange() {
        QTemporaryDir dir;
        OwnStore store(dir.path());
        store.Load();
        QString error;
        QVERIFY(store.Add(OwnModule("A 1"), &error));
        QVERIFY(store.Add(OwnModule("A 2"), &error));
        const QString path = store.FilePath(OwnKind::Modules);
        const QByteArray before = ReadAll(path);

        ModuleRecord impossible = OwnModule("Imposible");
        impossible.mppVoltageV = 50;  // above the open-circuit voltage
        ModuleRecord builtIn = ModuleCatalogue[0];
        FillText(builtIn.model, FoldText(FieldText(builtIn.model)));  // other case and accents
        const std::vector<ModuleRecord> batch{OwnModule("X 1"), OwnModule("a 1"), builtIn, impossible,
                                              OwnModule("X 2"), OwnModule("x 1")};
        QSignalSpy changed(&store, &OwnStore::Changed);
        std::vector<AddOutcome> outcomes;
        QVERIFY2(store.AddAll(batch, &outcomes, &error), qPrintable(error));
        using R = AddOutcome::Result;
        const std::vector<std::pair<R, std::string>> expected{
            {R::Added, ""},   {R::AlreadyThere, "Talesun A 1"}, {R::AlreadyThere, ListText(ModuleCatalogue[0])},
            {R::Refused, ""}, {R::Added, ""},                    {R::AlreadyThere, "Talesun X 1"}};
        QCOMPARE(outcomes.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(outcomes[i].result, expected[i].first);
            QCOMPARE(outcomes[i].existing, expected[i].second);
        }
        QVERIFY(outcomes[0].text.isEmpty());
        QVERIFY2(outcomes[1].text.contains("ya está entre los componentes propios como «Talesun A 1»"),
                 qPrintable(outcomes[1].text));
        QVERIFY2(outcomes[2].text.contains("ya está en el catálogo del programa"), qPrintable(outcomes[2].text));
        QVERIFY2(outcomes[3].text.startsWith("«Talesun Imposible»: tensión en el punto de máxima potencia: "),
                 qPrintable(outcomes[3].text));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(ReadAll(path + ".bak"), before);
        QCOMPARE(ReadAll(path), Bytes(WriteModuleTable(std::vector{OwnModule("A 1"), OwnModule("A 2"), OwnModule("X 1"),
                                                                   OwnModule("X 2")})));
        QCOMPARE(store.Modules().size(), std::size_t{4});

        // All there already: counted, and nothing written.
        const QByteArray after = ReadAll(path);
        QVERIFY(store.AddAll(std::vector{OwnModule("X 1"), OwnModule("A 2")}, &outcomes, &error));
        QCOMPARE(std::count_if(outcomes.begin(), outcomes.end(),
                               [](const AddOutcome& o) { return o.result == R::AlreadyThere; }),
                 2);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(ReadAll(path), after);
        QCOMPARE(ReadAll(path + ".bak"), before);

        // A file with faults not yet accepted: nothing added, and why.
        QVERIFY(WriteAll(path, after + "roto\n"));
        QVERIFY(!store.AddAll(std::vector{OwnModule("X 3")}, &outcomes, &error));
        QVERIFY(outcomes.empty());
        QVERIFY2(error.contains("línea 6"), qPrintable(error));
        QCOMPARE(ReadAll(path), after + "roto\n");
    }

    // --- Files to import --------------------------------------------------

    void importRefusesBeforeReading_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown extension") << "panel.txt" << "file" << "«panel.txt»: no es un archivo PVsyst";
        QTest::newRow("missing") << "panel.PAN" << "" << "«panel.PAN»: no existe";
        QTest::newRow("folder") << "carpeta.OND" << "folder" << "«carpeta.OND»: es una carpeta";
        QTest::newRow("device") << "cero.pan" << "device" << "«cero.pan»: no es un archivo normal";
        QTest::newRow("pipe") << "tubo.tsv" << "pipe" << "«tubo.tsv»: no es un archivo normal";
        QTest::newRow("over 1 MB") << "grande.ond" << "large" << "«grande.ond»: ocupa más de 1 MB";
        QTest::newRow("a table over the limit") << "grande.tsv" << "largeTable"
                                                << "«grande.tsv»: ocupa más de 16 MB, el máximo de una tabla.";
        QTest::newRow("no permission") << "cerrado.PAN" << "unreadable" << "«cerrado.PAN»: no se puede leer: no tiene permiso para leerlo.";
        QTest::newRow("an empty table") << "vacia.tsv" << "header" << "«vacia.tsv»: la tabla no tiene";
        QTest::newRow("a table of bad rows") << "mala.TSV" << "bad" << "«mala.TSV»: línea 2, potencia DC máxima: ";
    }
    void importRefusesBeforeReading() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (kind == "file") QVERIFY(WriteAll(path, "x"));
        if (kind == "folder") QVERIFY(QDir().mkpath(path));
        if (kind == "device") QVERIFY(QFile::link("/dev/zero", path));
        if (kind == "pipe") QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == "large") QVERIFY(WriteAll(path, QByteArray(kLargestPvsystBytes + 1, 'x')));
        if (kind == "largeTable") QVERIFY(WriteAll(path, QByteArray(kLargestTableBytes + 1, 'x')));
        if (kind == "unreadable") {
            if (geteuid() == 0) QSKIP("root reads every file");
            QVERIFY(WriteAll(path, "x"));
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        }
        if (kind == "header") QVERIFY(WriteAll(path, Bytes(WriteInverterTable({}))));
        if (kind == "bad") QVERIFY(WriteAll(path, Bytes(WriteInverterTable({})) + BadRow()));
        const FileImport read = ReadComponentFile(path, BuiltInCatalogue());
        QVERIFY2(read.error.startsWith(expected), qPrintable(read.error));
        QVERIFY(read.inverters.empty() && read.modules.empty());
        QCOMPARE(read.path, path);
    }

    // A table file is an inverter table when its header is one, else a
    // module table; good rows come in file order, the others as problems.
    void importTables() {
        QTemporaryDir dir;
        const QString inverters = dir.filePath("Inversores.TSV");
        QVERIFY(WriteAll(inverters, TableWithABadRow() + Row(InverterCatalogue[0]) + Row(OwnInverter("Otro"))));
        FileImport read = ReadComponentFile(inverters, BuiltInCatalogue());
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.kind, OwnKind::Inverters);
        QCOMPARE(Texts(read.inverters), (std::vector<std::string>{"Talesun Bueno", "Talesun Otro"}));
        QCOMPARE(read.problems.size(), std::size_t{2});
        QCOMPARE(read.problems[0].line, std::size_t{3});
        QCOMPARE(read.problems[1].line, std::size_t{4});  // a built-in entry
        QVERIFY(read.modules.empty());

        const QString modules = dir.filePath("modulos.tsv");
        QVERIFY(WriteAll(modules, Bytes(WriteModuleTable(std::vector{OwnModule("A"), OwnModule("B")}))));
        read = ReadComponentFile(modules, BuiltInCatalogue());
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.kind, OwnKind::Modules);
        QCOMPARE(read.modules.size(), std::size_t{2});
        QVERIFY(read.problems.empty());
        // Entries already taken by the caller's view are problems too.
        const std::vector<ModuleRecord> taken{OwnModule("A")};
        read = ReadComponentFile(modules, CatalogueView{{}, taken});
        QCOMPARE(read.modules.size(), std::size_t{1});
        QCOMPARE(read.problems.size(), std::size_t{1});
    }
};

QTEST_GUILESS_MAIN(OwnStoreTest)
#include "own_store_test.moc"
