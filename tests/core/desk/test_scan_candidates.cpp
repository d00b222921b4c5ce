/*
 * Tests scanCandidates, which takes a folder of comN symbolic links and a list of device paths,
 * returns the numbered ports to probe, and creates new comN links for devices that have none.
 * Existing links keep their numbers, new devices take the lowest numbers nobody answers to, and
 * the result is listed in number order, capped at kMaxScannedPorts. SerialDevicePath is read
 * before and after a scan to check that a stored number still opens the same device. The device
 * helper creates empty files, so links point at real targets.
 */
#include "core/desk/port_scan.h"
#include "core/reader/port_naming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;

// Which ports the scan probes, and the numbers new serial devices receive.
class TestScanCandidates : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString ports() const { return m_dir.filePath("ports"); }
    // Creates an empty file only if it is missing and returns its path, so repeated calls for one
    // name give the same path.
    QString device(const QString& name) const {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.close();
        return path;
    }

private slots:
    void entriesThenNewDevicesInComOrder() {
        QVERIFY(QDir().mkpath(ports()));
        QVERIFY(QFile::link(device("ttyA"), ports() + "/com3"));
        QVERIFY(QFile::link(m_dir.filePath("gone"), ports() + "/com1")); // unplugged
        QVERIFY(QFile::link(device("ttyZ"), ports() + "/com51"));        // beyond the scan
        QVERIFY(QFile::link(device("ttyY"), ports() + "/comx"));         // not a port name

        // Expected: com1, a dangling link to gone, and com3, pointing at ttyA, keep their numbers;
        // ttyB and ttyC have no entry and take the free numbers 2 and 4; com51 and comx are not
        // listed.
        const QList<ScanCandidate> candidates =
            scanCandidates(ports(), {device("ttyA"), device("ttyB"), device("ttyC")});
        QList<int> numbers;
        QStringList devices;
        for (const ScanCandidate& candidate : candidates) {
            numbers << candidate.number;
            devices << QFileInfo(candidate.device).fileName();
        }
        QCOMPARE(numbers, QList<int>({1, 2, 3, 4}));
        QCOMPARE(devices, QStringList({"gone", "ttyB", "ttyA", "ttyC"}));
        // New devices are recorded as links, so later scans and SerialDevicePath find them.
        QCOMPARE(QFileInfo(ports() + "/com2").symLinkTarget(), device("ttyB"));
        QCOMPARE(QFileInfo(ports() + "/com4").symLinkTarget(), device("ttyC"));

        // A second scan finds the same ports and adds nothing.
        QCOMPARE(scanCandidates(ports(), {device("ttyA"), device("ttyB"), device("ttyC")}).size(),
                 4);
        // Because the second scan reused the links from the first, no com5 was created.
        QVERIFY(!QFileInfo::exists(ports() + "/com5"));
    }

    // A stored COMn keeps opening what it opened before the scan: a new device
    // never takes a number that an entry or a built-in port answers to.
    void scanMovesNoStoredPort_data() {
        QTest::addColumn<QStringList>("entries"); // "n device"
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("candidates"); // "n device", in COM order

        // A built-in ttySn answers to number n + 1, so ttyS0 takes 1 and the adapter takes 2, even
        // though the adapter is listed first.
        QTest::newRow("adapter beside a built-in port")
            << QStringList{} << QStringList{"/dev/ttyUSB0", "/dev/ttyS0"}
            << QStringList{"1 /dev/ttyS0", "2 /dev/ttyUSB0"};
        QTest::newRow("two built-in ports")
            << QStringList{} << QStringList{"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyS0"}
            << QStringList{"1 /dev/ttyS0", "2 /dev/ttyS1", "3 /dev/ttyACM0"};
        // ttyS1 keeps 2, and the gap at 1 goes to the first adapter.
        QTest::newRow("built-in port after a gap")
            << QStringList{} << QStringList{"/dev/ttyUSB0", "/dev/ttyS1", "/dev/ttyUSB1"}
            << QStringList{"1 /dev/ttyUSB0", "2 /dev/ttyS1", "3 /dev/ttyUSB1"};
        // The existing com1 entry outranks ttyS0's usual number, so ttyS0 and ttyUSB0 take the
        // next free numbers, 2 and 3.
        QTest::newRow("entry in the place of a built-in port")
            << QStringList{"1 /dev/ttyUSB9"} << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}
            << QStringList{"1 /dev/ttyUSB9", "2 /dev/ttyS0", "3 /dev/ttyUSB0"};
    }
    void scanMovesNoStoredPort() {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, devices);
        QFETCH(QStringList, candidates);
        QTemporaryDir dir;
        const QString folder = dir.filePath("ports");
        QVERIFY(QDir().mkpath(folder));
        for (const QString& entry : entries) {
            const QStringList parts = entry.split(' ');
            QVERIFY(QFile::link(parts[1], folder + "/com" + parts[0]));
        }
        // Records what COM1 to COM6 resolve to before the scan, so the numbers can be checked for
        // stability afterwards.
        QStringList before;
        for (int n = 1; n <= 6; ++n)
            before << SerialDevicePath(n, folder);

        QStringList found;
        for (const ScanCandidate& candidate : scanCandidates(folder, devices))
            found << QStringLiteral("%1 %2").arg(candidate.number).arg(candidate.device);
        QCOMPARE(found, candidates);

        for (int n = 1; n <= 6; ++n) {
            const bool hadEntry =
                std::any_of(entries.begin(), entries.end(),
                            [n](const QString& e) { return e.section(' ', 0, 0).toInt() == n; });
            // Only numbers held by an entry or answered to by a present ttyS(n-1) must resolve as
            // before; other numbers may gain new links.
            if (hadEntry || devices.contains(QStringLiteral("/dev/ttyS%1").arg(n - 1)))
                QCOMPARE(SerialDevicePath(n, folder), before[n - 1]);
        }
        // Every candidate opens the device it was listed with.
        for (const QString& candidate : candidates) {
            const int n = candidate.section(' ', 0, 0).toInt();
            const QString device = candidate.section(' ', 1);
            const QString path = SerialDevicePath(n, folder);
            // A number answered to by a built-in port may resolve straight to the device path
            // rather than through a link, so a path that is not a link is compared as it is.
            QCOMPARE(QFileInfo(path).isSymLink() ? QFileInfo(path).symLinkTarget() : path, device);
        }
    }

    // scanCandidates creates the ports folder, including its missing parent, when it has to link
    // the first device.
    void folderIsMadeForTheFirstDevice() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("fresh/ports");
        const QList<ScanCandidate> candidates = scanCandidates(folder, {device("ttyUSB0")});
        QCOMPARE(candidates.size(), 1);
        QCOMPARE(candidates.first().number, 1);
        QCOMPARE(QFileInfo(folder + "/com1").symLinkTarget(), device("ttyUSB0"));
    }

    // Of 52 devices, only kMaxScannedPorts become candidates, numbered up to 50; the remaining two
    // get no number.
    void noMoreThanFiftyPorts() {
        QTemporaryDir dir;
        QStringList devices;
        for (int n = 0; n < 52; ++n)
            devices << device(QStringLiteral("ttyUSB%1").arg(n));
        const QList<ScanCandidate> candidates = scanCandidates(dir.filePath("ports"), devices);
        QCOMPARE(candidates.size(), kMaxScannedPorts);
        QCOMPARE(candidates.last().number, 50);
    }
};

QTEST_MAIN(TestScanCandidates)
#include "test_scan_candidates.moc"
