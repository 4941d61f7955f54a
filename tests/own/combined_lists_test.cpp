// The lists as the windows and the command line show them: built-in
// entries, then own ones marked " (propio)"; the rows of a window's list
// around the separator; an entry found by its list text and by what a user
// types for it.
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "own/CombinedLists.h"
#include "own/OwnStore.h"
#include "tests/own/own_test_support.h"

using namespace tesvana;
using namespace tesvana::owntest;

namespace {

// Three built-in inverters, then two own ones; one own entry differs from a
// built-in one in case only, another in case from nothing.
const std::vector<InverterRecord> kEntries{OwnInverter("A-1"), OwnInverter("B-2"), OwnInverter("Dup"),
                                           OwnInverter("DUP"), OwnInverter("Own-9")};

CombinedList<InverterRecord> List(std::size_t builtIn = 3) { return {kEntries, builtIn}; }

}  // namespace

class CombinedListsTest : public QObject {
    Q_OBJECT

private slots:
    void ownEntriesAreMarked() {
        QCOMPARE(List().Texts(), (QStringList{"Talesun A-1", "Talesun B-2", "Talesun Dup", "Talesun DUP (propio)",
                                              "Talesun Own-9 (propio)"}));
        QCOMPARE(List(kEntries.size()).Texts().filter("(propio)"), QStringList{});
        QCOMPARE(OwnListText(Latin1("Isofotón I-106")), QStringLiteral("Isofotón I-106 (propio)"));
    }

    // A window's list has the separator after the built-in entries: rows
    // past it are one more than the positions, and none chosen stays none.
    void rowsAroundTheSeparator() {
        const CombinedList<InverterRecord> list = List();
        QVERIFY(list.HasOwn());
        const std::vector<std::pair<int, int>> positionAndRow{{-1, -1}, {0, 0}, {2, 2}, {3, 4}, {4, 5}};
        for (const auto& [position, row] : positionAndRow) {
            QCOMPARE(list.RowOf(position), row);
            QCOMPARE(list.PositionAt(row), position);
        }
        QCOMPARE(list.OwnPosition(2), std::nullopt);
        QCOMPARE(list.OwnPosition(4), std::optional<std::size_t>(1));

        const CombinedList<InverterRecord> builtInOnly = List(kEntries.size());
        QVERIFY(!builtInOnly.HasOwn());
        for (const int position : {-1, 0, 3, 4}) QCOMPARE(builtInOnly.RowOf(position), position);
    }

    // By the list text the store and the windows keep (Windows-1252): whole,
    // in its case, without the marker.
    void foundByListText() {
        const CombinedList<InverterRecord> list = List();
        QCOMPARE(list.Find("Talesun DUP"), 3);
        QCOMPARE(list.Find("Talesun Dup"), 2);
        QCOMPARE(list.Find("Talesun DUP (propio)"), -1);
        QCOMPARE(list.Find("Talesun"), -1);
        QCOMPARE(EntryText(std::span<const InverterRecord>(kEntries), 4), std::optional<std::string>("Talesun Own-9"));
        QCOMPARE(EntryText(std::span<const InverterRecord>(kEntries), 5), std::nullopt);
        QCOMPARE(EntryText(std::span<const InverterRecord>(kEntries), -1), std::nullopt);
    }

    void namedAsTheUserTypesIt_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("position");  // -1: none
        QTest::newRow("built-in, whole") << "Talesun B-2" << 1;
        QTest::newRow("own, with its marker") << "Talesun Own-9 (propio)" << 4;
        QTest::newRow("own, without it") << "Talesun Own-9" << 4;
        QTest::newRow("a built-in one is not own") << "Talesun B-2 (propio)" << -1;
        QTest::newRow("another case, one entry") << "talesun b-2" << 1;
        QTest::newRow("another case, marker too") << "TALESUN OWN-9 (PROPIO)" << 4;
        QTest::newRow("exact before another case") << "Talesun DUP" << 3;
        QTest::newRow("another case, two entries") << "talesun dup" << -1;
        QTest::newRow("part of a text") << "Talesun" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void namedAsTheUserTypesIt() {
        QFETCH(QString, given);
        QFETCH(int, position);
        const std::optional<std::size_t> found = List().Named(given);
        QCOMPARE(found ? static_cast<int>(*found) : -1, position);
    }

    // The store's view: its own entries follow the built-in ones.
    void listsOfTheStore() {
        QTemporaryDir dir;
        OwnStore store(dir.path());
        store.Load();
        QString error;
        QVERIFY2(store.Add(OwnModule("Propio 1"), &error), qPrintable(error));
        const CombinedLists lists = ListsOf(store.View(), &store);
        QCOMPARE(lists.inverters.builtIn, kInverterCount);
        QVERIFY(!lists.inverters.HasOwn());
        QCOMPARE(lists.modules.builtIn, kModuleCount);
        QCOMPARE(lists.modules.Texts().back(), QStringLiteral("Talesun Propio 1 (propio)"));
        QCOMPARE(ListsOf(store.View(), nullptr).modules.builtIn, kModuleCount + 1);
    }
};

QTEST_GUILESS_MAIN(CombinedListsTest)

#include "combined_lists_test.moc"
