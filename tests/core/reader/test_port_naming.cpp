/*
 * Checks how a COM port name becomes a number and how a number becomes a device path.
 * PortNumberFromName accepts 'COM' in any case followed by a positive decimal number, leading
 * zeros allowed, with nothing after it. SerialDevicePath prefers a link named com<n> in the port
 * folder, even one whose target is gone, and otherwise falls back to /dev/ttyS<n-1>.
 * DefaultPortFolder places that folder, 'ports', beside the database file. The temporary directory
 * lives as long as the test object, so links made by one slot remain for later slots.
 */
#include "core/desk/reader_port_folder.h"
#include "core/reader/codecs.h"
#include "core/reader/port_naming.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;

class TestPortNaming : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void portNumberOfName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("COM3") << "COM3" << 3;
        QTest::newRow("two digits") << "COM12" << 12;
        QTest::newRow("lower case") << "com4" << 4;
        QTest::newRow("leading zero") << "COM03" << 3;
    }
    void portNumberOfName() {
        QFETCH(QString, name);
        QFETCH(int, number);
        QCOMPARE(PortNumberFromName(name), number);
    }

    void unusablePortNameIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("no number") << "COM";
        QTest::newRow("zero") << "COM0";
        QTest::newRow("other device") << "LPT1";
        QTest::newRow("trailing text") << "COM3x";
        QTest::newRow("negative") << "COM-1";
        // The name must match exactly; a trailing line break is not trimmed away.
        QTest::newRow("line break after the number") << "COM3\n";
    }
    void unusablePortNameIsRefused() {
        QFETCH(QString, name);
        QVERIFY_THROWS_EXCEPTION(ConversionError, PortNumberFromName(name));
    }

    void portFolderIsBesideTheDatabase() {
        QCOMPARE(DefaultPortFolder(m_dir.filePath("CardDbase.db")), m_dir.filePath("ports"));
    }

    void linkInThePortFolderNamesThePort() {
        const QString ports = m_dir.filePath("ports");
        QVERIFY(QDir(m_dir.path()).mkpath("ports"));
        QVERIFY(QFile::link("/dev/null", ports + "/com3"));
        // A link whose device has gone still names the port, so the open fails.
        QVERIFY(QFile::link(m_dir.filePath("gone"), ports + "/com4"));
        QCOMPARE(SerialDevicePath(3, ports), ports + "/com3");
        QCOMPARE(SerialDevicePath(4, ports), ports + "/com4");
        // Port 1 has no link in the folder, so it falls back to ttyS numbering from zero: COM1
        // becomes /dev/ttyS0, and with a missing folder COM12 becomes /dev/ttyS11.
        QCOMPARE(SerialDevicePath(1, ports), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(SerialDevicePath(12, m_dir.filePath("none")), QStringLiteral("/dev/ttyS11"));
    }

    // A port folder given relative to the working directory still names the
    // link in it, not a device under /dev.
    void relativePortFolderNamesItsLink() {
        QVERIFY(QDir(m_dir.path()).mkpath("relative"));
        QVERIFY(QFile::link("/dev/null", m_dir.filePath("relative/com5")));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const QString device = SerialDevicePath(5, "relative");
        // The working directory is restored before comparing, since a failed QCOMPARE returns from
        // the slot and would leave it changed for later tests.
        QDir::setCurrent(before);
        // The result is the link's absolute path, so the relative folder was resolved against the
        // working directory at the time of the call.
        QCOMPARE(device, m_dir.filePath("relative/com5"));
    }
};

QTEST_GUILESS_MAIN(TestPortNaming)
#include "test_port_naming.moc"
