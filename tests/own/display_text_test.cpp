// The texts between the core and the windows: Windows-1252 both ways, the
// decimal separator taken from a locale.
#include <QLocale>
#include <QTest>

#include "own/DisplayText.h"

using namespace tesvana;

// Qt Test runs each checking slot once for every row its _data twin adds, and the slot fetches the
// columns by name, so a renamed column must change in both. The slots share no state. The two
// directions differ: every byte has a character to become, while a character outside the code page
// is expected as a single question mark.
class DisplayTextTest : public QObject {
    Q_OBJECT

private slots:
    void fromWindows1252_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("PowerOne/Quirvel TRV-3300") << "PowerOne/Quirvel TRV-3300";
        QTest::newRow("o acute F3") << QByteArray("Isofot\xF3n") << QString("Isofotón");
        QTest::newRow("masculine ordinal BA") << QByteArray("\xBA") << QString("º");
        QTest::newRow("euro 80") << QByteArray("\x80") << QString("€");
        QTest::newRow("en dash 96") << QByteArray("\x96") << QString("–");
        // Windows-1252 assigns no character to 0x81, so the code point of the same number is
        // expected, which lets the byte survive the round trip below.
        QTest::newRow("unassigned 81 kept as U+0081") << QByteArray("\x81") << QString(QChar(0x81));
        QTest::newRow("y diaeresis FF") << QByteArray("\xFF") << QString("ÿ");
        QTest::newRow("euro among Latin-1 letters") << QByteArray("Isofot\xF3n 5 \x80 \xBA") << QString("Isofotón 5 € º");
    }
    void fromWindows1252() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(FromWindows1252(std::string_view(bytes.constData(), bytes.size())), text);
    }

    void toWindows1252_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("temperature") << "-10" << QByteArray("-10");
        QTest::newRow("o acute") << QString("ó") << QByteArray("\xF3");
        QTest::newRow("euro") << QString("€") << QByteArray("\x80");
        QTest::newRow("degree sign is in the code page") << QString("5°") << QByteArray("5\xB0");
        QTest::newRow("degree Celsius sign is not") << QString("5℃") << QByteArray("5?");
        QTest::newRow("Arabic digit") << QString("٥") << QByteArray("?");
        QTest::newRow("character beyond 16 bits is one ?") << QString("1😀2") << QByteArray("1?2");
    }
    void toWindows1252() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(ToWindows1252(text)), bytes);
    }

    // Every byte comes back as itself, the unassigned ones included.
    void everyByteRoundTrips() {
        for (int b = 0; b < 256; ++b) {
            // The count-and-character constructor gives a string of length one even for b = 0,
            // where a C string would come out empty.
            const std::string byte(1, static_cast<char>(b));
            QCOMPARE(ToWindows1252(FromWindows1252(byte)), byte);
        }
    }

    void decimalSeparator_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<char>("separator");
        QTest::newRow("C") << QLocale::c() << '.';
        QTest::newRow("English, United States") << QLocale(QLocale::English, QLocale::UnitedStates) << '.';
        QTest::newRow("Spanish, Spain") << QLocale(QLocale::Spanish, QLocale::Spain) << ',';
        QTest::newRow("German, Germany") << QLocale(QLocale::German, QLocale::Germany) << ',';
        // The separator is returned as one char, which cannot hold U+066B, so a point is expected
        // in its place.
        QTest::newRow("Persian: U+066B is not Latin-1") << QLocale(QLocale::Persian, QLocale::Iran) << '.';
    }
    void decimalSeparator() {
        QFETCH(QLocale, locale);
        QFETCH(char, separator);
        QCOMPARE(DecimalSeparatorFor(locale), separator);
    }
};

// No application object is created; strings and locales work without one.
QTEST_APPLESS_MAIN(DisplayTextTest)
#include "display_text_test.moc"
