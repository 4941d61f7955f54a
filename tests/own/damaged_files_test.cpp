// Table files the store cannot read whole, or reads with faults: nothing the
// user had is lost when they agree to drop what cannot be read. The file as
// it was is kept aside before it is written over; a file that cannot be read
// at all, and whatever a link leads to that is not the user's own table, are
// never written over; a backup is only ever replaced by a good new one.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

#include "own/OwnStore.h"
#include "tests/exhaustive.h"
#include "own/TableSize.h"
#include "tests/own/own_test_support.h"

using namespace tesvana;
using namespace tesvana::owntest;

namespace {

// A good module table of five rows, lines 2 to 6.
const std::vector<ModuleRecord>& Originals() {
    static const std::vector<ModuleRecord> records = OwnModules(5, "Original");
    return records;
}
QByteArray FiveRows() { return Bytes(WriteModuleTable(Originals())); }

// Where line `line` (1 the header) of `bytes` starts.
qsizetype LineStart(const QByteArray& bytes, int line) {
    qsizetype at = 0;
    for (int i = 1; i < line; ++i) at = bytes.indexOf('\n', at) + 1;
    return at;
}

QByteArray Damaged(const QString& damage) {
    QByteArray bytes = FiveRows();
    if (damage == "nul") bytes[LineStart(bytes, 3) + 4] = '\0';
    if (damage == "header") bytes.replace(0, 5, "m\xE1ker");  // Windows-1252 á, not UTF-8
    if (damage == "large") bytes += QByteArray(kLargestTableBytes, 'x') + '\n';
    if (damage == "spreadsheet") bytes.replace('\t', ';');
    if (damage == "row") bytes.replace(LineStart(bytes, 4) + Row(Originals()[2]).indexOf("\t330\t") + 1, 3, "abc");
    return bytes;
}

// Each original row the damage spared is in the file, or in the kept copy.
bool EverySparedRowKept(const QByteArray& damaged, const QByteArray& file, const QByteArray& kept) {
    for (const ModuleRecord& record : Originals()) {
        const QByteArray row = '\n' + Row(record);
        if (damaged.contains(row) && !file.contains(row) && !kept.contains(row)) return false;
    }
    return true;
}

}  // namespace

class DamagedFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A NUL byte, a header that is not UTF-8, a file over the limit, a file
    // that is no table, a bad row: once the user agrees to drop what cannot
    // be read, two changes later every original row is in the file or in
    // the kept copy, which is the file as it was, byte for byte.
    void faultyFilesAreKeptWholeBeforeBeingWrittenOver_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("now");  // DiscardBadRows, else DropBadRows and the next write
        for (const bool now : {false, true}) {
            const char* when = now ? "discarded now" : "dropped at the next write";
            QTest::addRow("a NUL byte in row 3, %s", when) << "nul" << now;
            QTest::addRow("a Windows-1252 byte in the header, %s", when) << "header" << now;
            QTest::addRow("over the size limit, %s", when) << "large" << now;
            QTest::addRow("a spreadsheet's export, %s", when) << "spreadsheet" << now;
            QTest::addRow("a bad row, %s", when) << "row" << now;
        }
    }
    void faultyFilesAreKeptWholeBeforeBeingWrittenOver() {
        QFETCH(QString, damage);
        QFETCH(bool, now);
        QTemporaryDir dir;
        const QString path = dir.filePath("modulos.tsv");
        const QByteArray damaged = Damaged(damage);
        QVERIFY(WriteAll(path, damaged));
        OwnStore store(dir.path());
        store.Load();
        QVERIFY(!store.Problems(OwnKind::Modules).empty());
        QVERIFY(!store.NeverWritten(OwnKind::Modules));

        QString error;
        if (now) {
            QVERIFY2(store.DiscardBadRows(OwnKind::Modules, &error), qPrintable(error));
            QVERIFY(store.Problems(OwnKind::Modules).empty());
        } else {
            store.DropBadRows(OwnKind::Modules);
            QVERIFY2(store.Add(OwnModule("Nuevo 1"), &error), qPrintable(error));
        }
        const QString kept = store.LastKeptCopy();
        QVERIFY2(QFileInfo(kept).fileName().startsWith("modulos.tsv.dañado-"), qPrintable(kept));
        QVERIFY2(store.KeptCopyNote().contains(QDir::toNativeSeparators(kept)), qPrintable(store.KeptCopyNote()));
        if (now) QVERIFY2(store.Add(OwnModule("Nuevo 1"), &error), qPrintable(error));
        QVERIFY2(store.Add(OwnModule("Nuevo 2"), &error), qPrintable(error));
        QVERIFY2(store.LastKeptCopy().isEmpty(), "a change that drops nothing keeps no copy");

        QCOMPARE(KeptCopies(dir.path()), QStringList{QFileInfo(kept).fileName()});
        QVERIFY(ReadAll(kept) == damaged);
        QVERIFY(EverySparedRowKept(damaged, ReadAll(path), ReadAll(kept)));
        OwnStore later(dir.path());
        later.Load();
        QVERIFY(later.Problems(OwnKind::Modules).empty());
        QVERIFY(ReadAll(path).contains(Row(OwnModule("Nuevo 1"))) && ReadAll(path).contains(Row(OwnModule("Nuevo 2"))));
    }

    // Copies made within one second get names of their own.
    void keptCopiesNeverReplaceEachOther() {
        QTemporaryDir dir;
        const QString path = dir.filePath("modulos.tsv");
        OwnStore store(dir.path());
        QString error;
        for (const char* damage : {"nul", "row", "header"}) {
            QVERIFY(WriteAll(path, Damaged(damage)));
            QVERIFY2(store.DiscardBadRows(OwnKind::Modules, &error), qPrintable(error));
        }
        const QStringList kept = KeptCopies(dir.path());
        QCOMPARE(kept.size(), 3);
        QList<QByteArray> contents;
        for (const QString& name : kept) contents << ReadAll(dir.filePath(name));
        for (const char* damage : {"nul", "row", "header"}) QVERIFY(contents.contains(Damaged(damage)));
    }

    // What cannot be read at all is never written over, whatever the user
    // agreed, and the backup of the last good file stays.
    void unreadableFilesAreNeverWrittenOver_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a link to itself") << "loop";
        QTest::newRow("a link to nothing") << "dangling";
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("a file without read permission") << "unreadable";
    }
    void unreadableFilesAreNeverWrittenOver() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("modulos.tsv");
        if (kind == "folder") QVERIFY(QDir().mkpath(path));
        if (kind == "loop") QVERIFY(QFile::link(path, path));
        if (kind == "dangling") QVERIFY(QFile::link(dir.filePath("ninguno.tsv"), path));
        if (kind == "pipe") QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == "unreadable") {
            // As root it reads; the rows above show the same without that.
            if (geteuid() == 0) QSKIP("root reads every file");
            QVERIFY(WriteAll(path, FiveRows()));
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        }
        const QByteArray backup = Bytes(WriteModuleTable(OwnModules(2, "Anterior")));
        QVERIFY(WriteAll(path + ".bak", backup));
        const QFileInfo before(path);

        OwnStore store(dir.path());
        store.Load();
        QCOMPARE(store.Problems(OwnKind::Modules).size(), std::size_t{1});
        store.DropBadRows(OwnKind::Modules);
        QString error;
        const bool added = store.Add(OwnModule("Nuevo"), &error);
        QVERIFY(ReadAll(path + ".bak") == backup);
        QVERIFY(!added);
        QVERIFY2(error.startsWith("«modulos.tsv» ") && error.contains("no se cambiará"), qPrintable(error));
        QVERIFY2(!error.contains("Permission") && !error.contains("No such"), qPrintable(error));
        QVERIFY(!store.DiscardBadRows(OwnKind::Modules, &error));
        QVERIFY(!store.Writable(OwnKind::Modules));
        QVERIFY(store.NeverWritten(OwnKind::Modules));
        QVERIFY(store.LastKeptCopy().isEmpty());

        QVERIFY(KeptCopies(dir.path()).isEmpty());
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.symLinkTarget(), before.symLinkTarget());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.permissions(), before.permissions());
    }

    // A link in the store's folder is followed and its target written in
    // place, when it is a table of the user's own; anything else it leads
    // to is left as it is.
    void linksLeadOnlyToTheUsersOwnTables_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("refusal");  // empty: written through
        QTest::newRow("the user's own table") << "table" << "";
        QTest::newRow("a copy of the password file") << "passwd" << "que no es una tabla de componentes";
        QTest::newRow("an empty file") << "empty" << "que no es una tabla de componentes";
        QTest::newRow("another user's table") << "others" << "que es de otro usuario";
    }
    void linksLeadOnlyToTheUsersOwnTables() {
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        QTemporaryDir synced, store_;
        const QString file = synced.filePath("mis módulos.tsv");
        QByteArray bytes = FiveRows();
        if (target == "passwd") bytes = QFile::exists("/etc/passwd") ? ReadAll("/etc/passwd") : "root:x:0:0:root:/root:/bin/sh\n";
        if (target == "empty") bytes.clear();
        QVERIFY(WriteAll(file, bytes));
        if (target == "others") {
            // Only root can give a file away; as a user the test cannot make one.
            if (geteuid() != 0) QSKIP("needs root to give the table to another user");
            QCOMPARE(chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
        }
        const QString path = store_.filePath("modulos.tsv");
        QVERIFY(QFile::link(file, path));

        OwnStore store(store_.path());
        store.Load();
        store.DropBadRows(OwnKind::Modules);
        QString error;
        const bool added = store.Add(OwnModule("Nuevo"), &error);
        QVERIFY2(QFileInfo(path).isSymLink() && QFileInfo(path).symLinkTarget() == file, "the link stays a link");
        if (refusal.isEmpty()) {
            QVERIFY2(added, qPrintable(error));
            std::vector<ModuleRecord> expected = Originals();
            expected.push_back(OwnModule("Nuevo"));
            QVERIFY(ReadAll(file) == Bytes(WriteModuleTable(expected)));
            QVERIFY(ReadAll(path + ".bak") == bytes);
            return;
        }
        QVERIFY(!added);
        QVERIFY2(error.startsWith("«modulos.tsv» es un enlace a ") && error.contains(refusal), qPrintable(error));
        QVERIFY(!store.DiscardBadRows(OwnKind::Modules, &error));
        QVERIFY(ReadAll(file) == bytes);
        QVERIFY(KeptCopies(store_.path()).isEmpty());
    }

    // A backup that is a link is not followed: what it leads to stays.
    void aLinkedBackupIsNotWrittenThrough() {
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath("otro.tsv");
        QVERIFY(WriteAll(elsewhere, "de otro programa\n"));
        OwnStore store(dir.path());
        QString error;
        QVERIFY(store.Add(OwnModule("A"), &error));
        QVERIFY(QFile::link(elsewhere, store.FilePath(OwnKind::Modules) + ".bak"));
        const QByteArray before = ReadAll(store.FilePath(OwnKind::Modules));
        QVERIFY(!store.Add(OwnModule("B"), &error));
        QVERIFY2(error.contains("«modulos.tsv.bak» no es un archivo normal"), qPrintable(error));
        QVERIFY(ReadAll(elsewhere) == "de otro programa\n");
        QVERIFY(ReadAll(store.FilePath(OwnKind::Modules)) == before);
    }

    // A thousand random damages of a good file, each followed by the user's
    // agreement and a change: no original row is ever lost. Under the
    // sanitizers, which make each round many times slower, the same sequence
    // is cut short (every Nth round's worth: the first 1000 / N).
    void randomDamageLosesNoRow() {
        // tmpfs when there is one: a thousand synced writes on a disk are slow.
        QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/tesvana-XXXXXX")
                                                                          : QString());
        QVERIFY(dir.isValid());
        const QByteArray good = FiveRows();
        std::mt19937 random(20240131);
        auto below = [&random](qsizetype n) { return static_cast<qsizetype>(random() % static_cast<unsigned>(n)); };
        const int rounds = static_cast<int>(1000 / testing::SweepStride());
        for (int round = 0; round < rounds; ++round) {
            QByteArray bytes = good;
            for (int edits = 1 + below(3); edits > 0 && !bytes.isEmpty(); --edits) {
                const qsizetype at = below(bytes.size());
                switch (below(7)) {
                    case 0: bytes[at] = static_cast<char>(below(256)); break;
                    case 1: bytes.insert(at, QByteArray(1 + below(4), static_cast<char>(32 + below(95)))); break;
                    case 2: bytes.truncate(at); break;
                    case 3: bytes[at] = '\0'; break;
                    case 4: bytes.insert(at, static_cast<char>(0x80 + below(128))); break;
                    case 5: bytes.insert(at, QByteArray(1000 + below(100000), 'x')); break;
                    case 6: bytes.remove(at, 1 + below(40)); break;
                }
            }
            const QString folder = dir.filePath(QString::number(round));
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(WriteAll(folder + "/modulos.tsv", bytes));
            OwnStore store(folder);
            store.Load();
            QString error;
            bool changed;
            if (round % 2) {
                store.DropBadRows(OwnKind::Modules);
                changed = store.Add(OwnModule("Nuevo"), &error);
            } else {
                changed = store.DiscardBadRows(OwnKind::Modules, &error) && store.Add(OwnModule("Nuevo"), &error);
            }
            const QString where = QStringLiteral("round %1: ").arg(round);
            QVERIFY2(changed, qPrintable(where + error));
            const QStringList kept = KeptCopies(folder);
            QVERIFY2(kept.size() <= 1, qPrintable(where + kept.join(' ')));
            const QByteArray copy = kept.isEmpty() ? QByteArray() : ReadAll(folder + '/' + kept.front());
            if (!kept.isEmpty()) QVERIFY2(copy == bytes, qPrintable(where + "the kept copy differs"));
            // A row the damage spared is in the file, or kept with the rest.
            const QByteArray file = ReadAll(folder + "/modulos.tsv");
            for (const ModuleRecord& record : Originals()) {
                const QByteArray row = Row(record);
                const bool spared = bytes.contains('\n' + row);
                QVERIFY2(!spared || file.contains('\n' + row) || !kept.isEmpty(),
                         qPrintable(where + QString::fromLatin1(row)));
            }
            QVERIFY(QDir(folder).removeRecursively());
        }
    }
};

QTEST_GUILESS_MAIN(DamagedFilesTest)
#include "damaged_files_test.moc"
