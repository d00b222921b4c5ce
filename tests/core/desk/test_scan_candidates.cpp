#include "core/desk/port_scan.h"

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
        QCOMPARE(QFileInfo(ports() + "/com2").symLinkTarget(), device("ttyB"));
        QCOMPARE(QFileInfo(ports() + "/com4").symLinkTarget(), device("ttyC"));

        // A second scan finds the same ports and adds nothing.
        QCOMPARE(scanCandidates(ports(), {device("ttyA"), device("ttyB"), device("ttyC")}).size(),
                 4);
        QVERIFY(!QFileInfo::exists(ports() + "/com5"));
    }

    void folderIsMadeForTheFirstDevice() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("fresh/ports");
        const QList<ScanCandidate> candidates = scanCandidates(folder, {device("ttyUSB0")});
        QCOMPARE(candidates.size(), 1);
        QCOMPARE(candidates.first().number, 1);
        QCOMPARE(QFileInfo(folder + "/com1").symLinkTarget(), device("ttyUSB0"));
    }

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
