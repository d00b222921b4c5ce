/*
 * Checks the device rules against a fixture database that is emptied before every test function
 * and every data row. The rules covered are number suggestion, add and modify with their outcomes,
 * warnings about buildings that share a number, search and delete. Each data-driven check has a
 * _data table of inputs and expected results. The check body seeds rows through the fixture, calls
 * one rule, and compares both the outcome and the rows left in controlinfo. Device numbers clash
 * by value, not by text, so "001" is taken by "1". Numbers from 0 to 254 are accepted.
 */
#include "core/records/device_rules.h"
#include "core/records/shared_device_numbers.h"
#include "support/database_fixture.h"

#include <QTest>

using namespace corvanta;

class TestDeviceRules : public QObject {
    Q_OBJECT

private slots:
    // Running before every data row keeps devices seeded by one row out of the next row's checks.
    void init() { m_fixture.freshDatabase(); }
    void cleanupTestCase() { m_fixture.close(); }

    // These are expected suggestions only. For example, with 1, 5 and 9 taken the rule returns 4,
    // not the lowest free number 2, and a stored "01" blocks 1 just as "1" does.
    void suggestedNumber_data() {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("empty table") << QStringList{} << "1";
        QTest::newRow("1,2") << QStringList{"1", "2"} << "3";
        QTest::newRow("1,3") << QStringList{"1", "3"} << "2";
        QTest::newRow("2,3") << QStringList{"2", "3"} << "1";
        QTest::newRow("text differs from number") << QStringList{"01", "2"} << "3";
        QTest::newRow("largest free, not first") << QStringList{"5", "9", "1"} << "4";
    }
    void suggestedNumber() {
        QFETCH(QStringList, numbers);
        QFETCH(QString, suggested);
        for (const QString& number : numbers)
            m_fixture.addDevice(number, QStringLiteral("楼") + number);
        QCOMPARE(suggestDeviceNo(m_fixture.db()), suggested);
    }

    void thousandDevicesSuggestZero() {
        CardStore& db = m_fixture.db();
        // The thousand inserts run in one transaction. They cover numbers 7 to 1006, which leaves
        // 0 to 6 free.
        db.transaction([&] {
            for (int i = 0; i < 1000; ++i)
                m_fixture.addDevice(QString::number(i + 7), QString::number(i));
        });
        QCOMPARE(suggestDeviceNo(db), QStringLiteral("0"));
    }

    // Every row starts with device 1 named A栋. The rows column is the count of controlinfo rows
    // expected afterwards: 2 when the add went through, 1 when it was refused.
    void addChecks_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("rows");
        QTest::newRow("new") << "2"
                             << "B栋" << int(DeviceSave::Saved) << 2;
        QTest::newRow("number of another building") << "1"
                                                    << "B栋" << int(DeviceSave::NumberTaken) << 1;
        QTest::newRow("the same number with zeros") << "001"
                                                    << "B栋" << int(DeviceSave::NumberTaken) << 1;
        QTest::newRow("0 and 254 fit a byte") << "254"
                                              << "B栋" << int(DeviceSave::Saved) << 2;
        QTest::newRow("repeated name") << "2"
                                       << "A栋" << int(DeviceSave::NameTaken) << 1;
        // The number 300 would be invalid, yet the outcome is NameTaken, so the name is checked
        // before the number's range.
        QTest::newRow("repeated name before a bad number")
            << "300"
            << "A栋" << int(DeviceSave::NameTaken) << 1;
        QTest::newRow("empty name") << "2"
                                    << "" << int(DeviceSave::NameEmpty) << 1;
        QTest::newRow("empty number") << ""
                                      << "B栋" << int(DeviceSave::NumberEmpty) << 1;
        // 254 is the largest number accepted. 255 and above are refused, as are signs, letters and
        // trailing line breaks.
        QTest::newRow("255 is no building") << "255"
                                            << "B栋" << int(DeviceSave::NumberInvalid) << 1;
        QTest::newRow("300 would wrap") << "300"
                                        << "B栋" << int(DeviceSave::NumberInvalid) << 1;
        QTest::newRow("not a number") << "1a"
                                      << "B栋" << int(DeviceSave::NumberInvalid) << 1;
        QTest::newRow("negative") << "-1"
                                  << "B栋" << int(DeviceSave::NumberInvalid) << 1;
        QTest::newRow("number with a line break") << "2\n"
                                                  << "B栋" << int(DeviceSave::NumberInvalid) << 1;
    }
    void addChecks() {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(int, outcome);
        QFETCH(int, rows);
        m_fixture.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        // The four values 9, 8, 7 and 240 are all different, so the checks below show which column
        // each one lands in.
        DeviceFields device{number, name, 9, 8, 7, 240};
        const DeviceSaveResult result = addDevice(m_fixture.db(), device);
        QCOMPARE(int(result.outcome), outcome);
        // The warning names the building that holds the number and repeats the number as typed, so
        // "001" appears as "001".
        if (outcome == int(DeviceSave::NumberTaken))
            QCOMPARE(deviceSaveWarning(result, device),
                     QStringLiteral("设备编号 %1 已被楼宇 A栋 使用").arg(number));
        QCOMPARE(m_fixture.db().count(QStringLiteral("controlinfo")), rows);
        if (outcome == int(DeviceSave::Saved)) {
            // The last row is read as the one just added, and each column is compared with what
            // was passed in.
            const Row row = m_fixture.db().rows(QStringLiteral("controlinfo")).last();
            QCOMPARE(row.value("ControlNo"), number);
            QCOMPARE(row.value("sxtime"), QStringLiteral("9"));
            QCOMPARE(row.value("dxtime"), QStringLiteral("8"));
            QCOMPARE(row.value("kzqtime"), QStringLiteral("7"));
            QCOMPARE(row.value("fkldtime"), QStringLiteral("240"));
        }
    }

    // Modify finds the device by name, so Z栋 gives NotFound. Its own number is accepted even when
    // written "01", and that text is stored. "007" clashes with B栋's 7.
    void modifyKeepsNameAndRefusesBadNumbers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("storedNumber");
        QTest::newRow("changed") << "A栋"
                                 << "12" << int(DeviceSave::Saved) << "12";
        QTest::newRow("empty number") << "A栋"
                                      << "" << int(DeviceSave::NumberEmpty) << "1";
        QTest::newRow("out of range") << "A栋"
                                      << "300" << int(DeviceSave::NumberInvalid) << "1";
        QTest::newRow("unknown building") << "Z栋"
                                          << "12" << int(DeviceSave::NotFound) << "1";
        QTest::newRow("own number") << "A栋"
                                    << "1" << int(DeviceSave::Saved) << "1";
        QTest::newRow("own number with zeros") << "A栋"
                                               << "01" << int(DeviceSave::Saved) << "01";
        QTest::newRow("number of another building") << "A栋"
                                                    << "007" << int(DeviceSave::NumberTaken) << "1";
    }
    void modifyKeepsNameAndRefusesBadNumbers() {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(int, outcome);
        QFETCH(QString, storedNumber);
        m_fixture.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        m_fixture.addDevice(QStringLiteral("7"), QStringLiteral("B栋"));
        // The fifth value, 5, is read back below as visitorWait.
        const DeviceSaveResult result = modifyDevice(m_fixture.db(), {number, name, 2, 3, 4, 5});
        QCOMPARE(int(result.outcome), outcome);
        // numberHolder is set only for NumberTaken. For every other outcome it is an empty string.
        QCOMPARE(result.numberHolder,
                 outcome == int(DeviceSave::NumberTaken) ? QStringLiteral("B栋") : QString());
        const DeviceFields stored = *loadDevice(m_fixture.db(), QStringLiteral("A栋"));
        QCOMPARE(stored.ControlNo, storedNumber);
        // A refused modify leaves A栋 as the fixture wrote it, and its visitorWait reads back as 0.
        QCOMPARE(stored.visitorWait, outcome == int(DeviceSave::Saved) ? 5 : 0);
    }

    void startUpWarningNamesBuildingsSharingANumber() {
        CardStore& db = m_fixture.db();
        m_fixture.addDevice(QStringLiteral("7"), QStringLiteral("A座"));
        m_fixture.addDevice(QStringLiteral("12"), QStringLiteral("C座"));
        // With the numbers 7 and 12 nothing is shared, so there is no warning text at all.
        QCOMPARE(sharedDeviceNumbersWarning(db), QString());
        m_fixture.addDevice(QStringLiteral("007"), QStringLiteral("B座"));
        m_fixture.addDevice(QStringLiteral("7"), QStringLiteral("D座"));
        m_fixture.addDevice(QStringLiteral("0"), QStringLiteral("E座"));
        m_fixture.addDevice(QStringLiteral("00"), QStringLiteral("F座"));
        // The first line of the warning is dropped and the rest is compared. There is one line per
        // shared value, 0 before 7, and each building shows the number as it is stored, separated
        // by 、.
        QCOMPARE(sharedDeviceNumbersWarning(db).split(u'\n').mid(1),
                 (QStringList{"E座（设备编号 0）、F座（设备编号 00）",
                              "A座（设备编号 7）、B座（设备编号 007）、D座（设备编号 7）"}));
        // "07" matches A座's 7 by value. The asking building is left out, and B座 is returned even
        // though D座 also holds 7.
        QCOMPARE(otherBuildingOfNumber(db, QStringLiteral("07"), QStringLiteral("A座")),
                 std::optional<QString>(QStringLiteral("B座")));
        QCOMPARE(otherBuildingOfNumber(db, QStringLiteral("12"), QStringLiteral("C座")),
                 std::nullopt);
    }

    // Both buildings hold 7, and the number search returns only A栋. Both searches compare whole
    // text, so "07" and "B" find nothing.
    void searchShowsFirstMatchOnly() {
        m_fixture.addDevice(QStringLiteral("7"), QStringLiteral("A栋"));
        m_fixture.addDevice(QStringLiteral("7"), QStringLiteral("B栋"));
        CardStore& db = m_fixture.db();
        QCOMPARE(searchDevice(db, DeviceSearch::ByDeviceNo, QStringLiteral("7")),
                 std::optional<QString>(QStringLiteral("A栋")));
        QCOMPARE(searchDevice(db, DeviceSearch::ByBuildingName, QStringLiteral("B栋")),
                 std::optional<QString>(QStringLiteral("B栋")));
        QVERIFY(!searchDevice(db, DeviceSearch::ByBuildingName, QStringLiteral("B")));
        QVERIFY(!searchDevice(db, DeviceSearch::ByDeviceNo, QStringLiteral("07")));
    }

    void deleteLeavesOwnersBuildingNames() {
        m_fixture.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        m_fixture.addOwner(QStringLiteral("5"), {{"kzqname1", "A栋"}});
        // A second delete of the same name returns false because no device is left to remove.
        QVERIFY(deleteDevice(m_fixture.db(), QStringLiteral("A栋")));
        QVERIFY(!deleteDevice(m_fixture.db(), QStringLiteral("A栋")));
        QCOMPARE(m_fixture.db().count(QStringLiteral("controlinfo")), 0);
        // Deleting the device leaves the owner's kzqname1 pointing at A栋.
        QCOMPARE(m_fixture.db().firstRow(QStringLiteral("UserIcinfo"))->value("kzqname1"),
                 QStringLiteral("A栋"));
    }

private:
    // One fixture serves all the test functions. It is reset in init and closed once in
    // cleanupTestCase.
    DatabaseFixture m_fixture;
};

QTEST_GUILESS_MAIN(TestDeviceRules)
#include "test_device_rules.moc"
