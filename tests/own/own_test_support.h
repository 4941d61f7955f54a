// What the tests of the user's own entries share: entries to save, the
// table rows they make, and reading and writing whole files.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/table_file.h"
#include "tests/support/fixture_catalogue.h"

namespace tesvana::owntest {

inline InverterRecord OwnInverter(const char* model = "TS-5000") {
    return testing::Inverter("Talesun", model, 4000, 90, 580, 200, 600, 12, 2);
}
inline ModuleRecord OwnModule(const char* model = "TP672P-330") {
    ModuleRecord record = testing::Module("Talesun", model, 330, 37.78, 8.74, 46.1, 9.36, -0.32, 0.048, 1000);
    for (char* text : {record.country, record.cellMaker, record.technology, record.cellShape, record.frame,
                       record.connector})
        std::strcpy(text, "-");
    return record;
}
// `count` modules named "<stem> 1", "<stem> 2", ...
inline std::vector<ModuleRecord> OwnModules(int count, const std::string& stem = "M") {
    std::vector<ModuleRecord> records;
    for (int i = 1; i <= count; ++i) records.push_back(OwnModule((stem + ' ' + std::to_string(i)).c_str()));
    return records;
}

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
inline bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
inline QByteArray Bytes(const std::string& text) { return QByteArray::fromStdString(text); }

inline std::vector<std::string> Texts(const std::vector<InverterRecord>& records) {
    std::vector<std::string> texts;
    for (const InverterRecord& record : records) texts.push_back(ListText(record));
    return texts;
}

// The table file row of an entry, with its line end.
inline QByteArray Row(const InverterRecord& record) {
    return Bytes(WriteInverterTable(std::vector{record})).split('\n')[1] + '\n';
}
inline QByteArray Row(const ModuleRecord& record) {
    return Bytes(WriteModuleTable(std::vector{record})).split('\n')[1] + '\n';
}
// A row whose maxDcPowerW is not a number.
inline QByteArray BadRow() { return Row(OwnInverter("Malo")).replace("\t4000\t", "\tcuatro mil\t"); }
// An inverter table with one good row and, on line 3, a bad one.
inline QByteArray TableWithABadRow() {
    return Bytes(WriteInverterTable(std::vector{OwnInverter("Bueno")})) + BadRow();
}
// Windows-1252 of a text of Latin-1 characters.
inline std::string Latin1(const QString& text) { return text.toLatin1().toStdString(); }

// The copies of faulty files the store kept in `folder`.
inline QStringList KeptCopies(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.dañado-*")}, QDir::Files | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

}  // namespace tesvana::owntest
