/*
 * Tests factorySettingsRefusal, which checks the four factory fields as whole texts and returns an
 * empty string when it accepts them, or otherwise a message naming the field at fault. It also
 * tests the store and load helpers that share the single config row. Each refusals row gives the
 * community number, the first and last sector and the key code, plus the field name the message
 * must contain. storeFactorySettings and savePortName write into the same row: whichever runs
 * first adds it, and the other updates it.
 */
#include "core/desk/settings_rules.h"
#include "core/store/tables/card_store.h"

#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;

class TestSettingsRules : public QObject {
    Q_OBJECT

private slots:
    void refusals_data() {
        QTest::addColumn<QString>("communityNumber");
        QTest::addColumn<QString>("firstSector");
        QTest::addColumn<QString>("lastSector");
        QTest::addColumn<QString>("keyCode");
        QTest::addColumn<QString>("field"); // named in the refusal; empty: accepted

        // Accepted ranges shown by these rows: community 0 to 65535, sectors 1 to 15 with the
        // first not after the last and at most five sectors in all, and a key code of one to six
        // hexadecimal digits in either case.
        QTest::newRow("usual") << "1"
                               << "1"
                               << "4"
                               << "FFFFFF"
                               << "";
        // The upper limits: community 65535, sectors 11 to 15 spanning exactly five, and a
        // one-digit key code is enough.
        QTest::newRow("limits") << "65535"
                                << "11"
                                << "15"
                                << "a"
                                << "";
        // Community 0 is allowed, the first sector may equal the last, and mixed-case hexadecimal
        // is accepted.
        QTest::newRow("community 0, one sector") << "0"
                                                 << "7"
                                                 << "7"
                                                 << "0F0f"
                                                 << "";
        QTest::newRow("community too big") << "65536"
                                           << "1"
                                           << "4"
                                           << "FFFFFF"
                                           << "小区编号";
        QTest::newRow("community negative") << "-1"
                                            << "1"
                                            << "4"
                                            << "FFFFFF"
                                            << "小区编号";
        QTest::newRow("community empty") << ""
                                         << "1"
                                         << "4"
                                         << "FFFFFF"
                                         << "小区编号";
        QTest::newRow("community with text") << "12a"
                                             << "1"
                                             << "4"
                                             << "FFFFFF"
                                             << "小区编号";
        // When the first sector comes after the last, the refusal names the first-sector field.
        QTest::newRow("first after last") << "1"
                                          << "5"
                                          << "4"
                                          << "FFFFFF"
                                          << "开始扇区";
        // Sector 0 is refused even when the span is otherwise within limits.
        QTest::newRow("sector 0 holds the card's own data") << "1"
                                                            << "0"
                                                            << "3"
                                                            << "FFFFFF"
                                                            << "开始扇区";
        // 13 to 16 names the last sector, since 16 lies past sector 15.
        QTest::newRow("beyond the card") << "1"
                                         << "13"
                                         << "16"
                                         << "FFFFFF"
                                         << "截止扇区";
        // 1 to 6 spans six sectors, one more than the accepted five in 11 to 15, so the last
        // sector is named.
        QTest::newRow("more than the image holds") << "1"
                                                   << "1"
                                                   << "6"
                                                   << "FFFFFF"
                                                   << "截止扇区";
        QTest::newRow("sector not a number") << "1"
                                             << "x"
                                             << "4"
                                             << "FFFFFF"
                                             << "开始扇区";
        // Seven digits is one more than the six-digit maximum.
        QTest::newRow("key code too long") << "1"
                                           << "1"
                                           << "4"
                                           << "FFFFFFF"
                                           << "密码标识";
        QTest::newRow("key code empty") << "1"
                                        << "1"
                                        << "4"
                                        << ""
                                        << "密码标识";
        // A single non-hexadecimal character refuses the whole key code.
        QTest::newRow("key code not hexadecimal") << "1"
                                                  << "1"
                                                  << "4"
                                                  << "FFFFFG"
                                                  << "密码标识";
        // Whole-text checks: a line break or a blank is not part of a number.
        QTest::newRow("community with a line break") << "1\n"
                                                     << "1"
                                                     << "4"
                                                     << "FFFFFF"
                                                     << "小区编号";
        QTest::newRow("first sector with a line break") << "1"
                                                        << "1\n"
                                                        << "4"
                                                        << "FFFFFF"
                                                        << "开始扇区";
        QTest::newRow("last sector with a blank") << "1"
                                                  << "1"
                                                  << " 4"
                                                  << "FFFFFF"
                                                  << "截止扇区";
        QTest::newRow("key code with a line break") << "1"
                                                    << "1"
                                                    << "4"
                                                    << "FFFFFF\n"
                                                    << "密码标识";
    }
    // For accepted rows the refusal must be a null QString; for refused rows only the field name
    // is checked, so the rest of the wording may change without breaking the test.
    void refusals() {
        QFETCH(QString, communityNumber);
        QFETCH(QString, firstSector);
        QFETCH(QString, lastSector);
        QFETCH(QString, keyCode);
        QFETCH(QString, field);
        const QString refusal =
            factorySettingsRefusal({communityNumber, firstSector, lastSector, keyCode});
        if (field.isEmpty())
            QCOMPARE(refusal, QString());
        else
            QVERIFY2(refusal.contains(field), qPrintable(refusal));
    }

    // Checks that both helpers write into one config row in either order, and that loading from an
    // empty table gives no factory settings and an empty port name.
    void storeChangesTheRowOrAddsOne() {
        QTemporaryDir dir;
        CardStore db(dir.filePath("CardDbase.db"));
        storeFactorySettings(db, {"7", "2", "5", "A1B2C3"});
        savePortName(db, "COM4");
        // storeFactorySettings added the row, and savePortName then updated it instead of adding a
        // second one.
        QCOMPARE(db.count("config"), 1);
        QCOMPARE(loadFactorySettings(db)->keyCode, QStringLiteral("A1B2C3"));
        QCOMPARE(loadPortName(db), QStringLiteral("COM4"));

        db.removeAll("config");
        // With the table empty, loadFactorySettings returns nothing and loadPortName returns an
        // empty string instead of failing.
        QVERIFY(!loadFactorySettings(db));
        QCOMPARE(loadPortName(db), QString());
        // This time the port is saved first, so savePortName must add the row and
        // storeFactorySettings must fill that same row.
        savePortName(db, "COM2");
        storeFactorySettings(db, {"8", "1", "4", "FF"});
        QCOMPARE(db.count("config"), 1);
        const Row row = *db.firstRow("config");
        // The row holds the saved port in ComPort, community number 8 in xqno and last sector 4 in
        // eSec, so the second write kept the first one's value.
        QCOMPARE(row.value("ComPort"), QStringLiteral("COM2"));
        QCOMPARE(row.value("xqno"), QStringLiteral("8"));
        QCOMPARE(row.value("eSec"), QStringLiteral("4"));
    }
};

QTEST_MAIN(TestSettingsRules)
#include "test_settings_rules.moc"
