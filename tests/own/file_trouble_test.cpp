// The words the user reads when a file cannot be read or written, and the
// faults of a table file as messages name them. The causes a test cannot
// bring about (a full disk, a read-only one) are given by hand, as what is
// seen of the folder.
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

#include "own/FileTrouble.h"
#include "own/ProblemText.h"

using namespace tesvana;

// Follows a failure through its two steps: what is seen of a place, or an errno value, becomes a
// FileTrouble, and that becomes Spanish text. Invented looks and error numbers test the steps
// apart from the disk, while a temporary folder tests the functions that look for themselves. A
// last slot covers the wording of row faults and the joining of line numbers. The slots share no
// state and can run in any order.
class FileTroubleTest : public QObject {
    Q_OBJECT

private slots:
    void writeTroubleFromWhatIsSeen_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("permitted");
        QTest::addColumn<bool>("readOnlyDisk");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<bool>("outOfHandles");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no folder") << false << true << false << qint64{-1} << false << "la carpeta «/d» no existe";
        // Permission and free space both look good here, so the read-only flag alone must decide
        // the cause.
        QTest::newRow("a read-only disk, though the folder allows it")
            << true << true << true << qint64{1 << 30} << false << "la carpeta «/d» está en un disco de solo lectura";
        QTest::newRow("no permission") << true << false << false << qint64{1 << 30} << false
                                       << "la carpeta «/d» no se puede escribir (no tiene permiso)";
        QTest::newRow("a full disk") << true << true << false << qint64{0} << false << "el disco está lleno";
        // The full-disk text is expected although 5000 is above the 2000 passed to WriteTroubleOf,
        // so a plain comparison of the two numbers would fail this row.
        QTest::newRow("less room than the file") << true << true << false << qint64{5000} << false
                                                 << "el disco está lleno";
        QTest::newRow("out of file handles") << true << true << false << qint64{1 << 30} << true
                                             << "el programa tiene demasiados archivos abiertos";
        // A negative amount means the free space is not known. Compared as a number, -1 would be
        // below any size and wrongly give a full disk.
        QTest::newRow("nothing to see") << true << true << false << qint64{-1} << false
                                        << "el sistema no ha dicho la causa";
    }
    void writeTroubleFromWhatIsSeen() {
        QFETCH(bool, exists);
        QFETCH(bool, permitted);
        QFETCH(bool, readOnlyDisk);
        QFETCH(qint64, available);
        QFETCH(bool, outOfHandles);
        QFETCH(QString, expected);
        // The values go in by position, and swapped bools would still compile, so this order must
        // follow the declaration of PlaceLook.
        const PlaceLook look{exists, permitted, readOnlyDisk, available, outOfHandles};
        QCOMPARE(WriteTroubleText(WriteTroubleOf(look, 2000), QStringLiteral("/d")), expected);
    }

    void readTroubleFromWhatIsSeen() {
        // Permission is false here too, yet the missing file is what must be told: existence is
        // judged before permission.
        QCOMPARE(ReadTroubleText(ReadTroubleOf(PlaceLook{false, false, false, -1, false})), "no existe");
        QCOMPARE(ReadTroubleText(ReadTroubleOf(PlaceLook{true, false, false, -1, false})), "no tiene permiso para leerlo");
        QCOMPARE(ReadTroubleText(ReadTroubleOf(PlaceLook{true, true, false, -1, true})),
                 "el programa tiene demasiados archivos abiertos");
        QCOMPARE(ReadTroubleText(ReadTroubleOf(PlaceLook{true, true, false, -1, false})), "el sistema no ha dicho la causa");
    }

    void systemErrors() {
        // Several numbers may share one cause, as EMFILE and ENFILE do. EXDEV checks that a number
        // without a cause of its own falls to Unknown.
        const std::pair<int, FileTrouble> cases[] = {
            {EACCES, FileTrouble::NoPermission},   {EPERM, FileTrouble::NoPermission},
            {EROFS, FileTrouble::ReadOnlyDisk},    {ENOSPC, FileTrouble::DiskFull},
            {EDQUOT, FileTrouble::DiskFull},       {ENOENT, FileTrouble::NoFolder},
            {EMFILE, FileTrouble::TooManyOpenFiles}, {ENFILE, FileTrouble::TooManyOpenFiles},
            {EIO, FileTrouble::DeviceError},       {EXDEV, FileTrouble::Unknown},
        };
        for (const auto& [error, trouble] : cases) QCOMPARE(TroubleOfErrno(error), trouble);
        // Every cause has Spanish words of its own, none of the system's.
        QSet<QString> texts;
        for (const auto& [error, trouble] : cases) texts << WriteTroubleText(trouble, QStringLiteral("/d"));
        // The ten errors lead to seven causes, and the set drops repeated texts. Two causes with
        // the same words would give 6; a case with a new cause raises the number.
        QCOMPARE(texts.size(), 7);
    }

    // What is seen of real places.
    void lookingAtRealPlaces() {
        QTemporaryDir dir;
        const PlaceLook folder = LookAtFolder(dir.path());
        QVERIFY(folder.exists && folder.permitted && !folder.readOnlyDisk && !folder.tooManyOpenFiles);
        QVERIFY(folder.bytesAvailable > 0);
        // The path is taken as the folder itself, so the text names it whole, not its missing
        // parent "falta".
        QCOMPARE(WhyNotWritten(dir.filePath("falta/más"), 10), QStringLiteral("la carpeta «%1» no existe").arg(dir.filePath("falta/más")));
        QCOMPARE(WhyNotRead(dir.filePath("ninguno.tsv")), "no existe");
        // A kernel file system has no size: no full disk is made up for it.
        if (QFileInfo(QStringLiteral("/proc/self")).isDir()) QCOMPARE(LookAtFolder(QStringLiteral("/proc")).bytesAvailable, qint64{-1});
    }

    // Fields by their label; the lines of many faults in one phrase.
    void problemTexts() {
        QCOMPARE(ProblemText(RowProblem{4, "mpptMinV", "no es un número decimal: 'x'"}),
                 "línea 4, tensión MPPT mínima: no es un número decimal: 'x'");
        QCOMPARE(ProblemText(RowProblem{2, "voltageTempCoeffPct", "m"}), "línea 2, coeficiente de temperatura de la tensión: m");
        QCOMPARE(ProblemText(RowProblem{3, "", "la línea está vacía"}), "línea 3: la línea está vacía");
        QCOMPARE(ProblemText(RowProblem{0, "", "no es UTF-8"}), "no es UTF-8");
        auto lines = [](std::initializer_list<std::size_t> numbers) {
            std::vector<RowProblem> problems;
            for (const std::size_t line : numbers) problems.push_back(RowProblem{line, "", ""});
            return FaultyLinesText(problems);
        };
        QCOMPARE(lines({}), QString());
        QCOMPARE(lines({0}), QString());
        QCOMPARE(lines({3, 3}), "línea 3");
        // The numbers are sorted first, since faults may come in any order; above, 3 given twice
        // is told once.
        QCOMPARE(lines({12, 3, 7}), "líneas 3, 7 y 12");
        QCOMPARE(lines({3, 4}), "líneas 3 y 4");
        // Three or more consecutive lines become a range, so 3, 4, 5, 6 turn into "3 a 6" and 9
        // stands alone; a run of two, as above, is joined with "y".
        QCOMPARE(lines({3, 4, 5, 6, 9}), "líneas 3 a 6 y 9");
        QCOMPARE(lines({2, 3, 4}), "líneas 2 a 4");
    }
};

QTEST_GUILESS_MAIN(FileTroubleTest)
#include "file_trouble_test.moc"
