/*
 * Runs the port scan of the real settings page against a reader simulator and a pseudo-terminal
 * that never answers, both reached through comN links in a temporary ports folder. init points
 * ReaderPortFolder at that folder, and cleanup removes it. Each test links devices in, shows the
 * page, supplies the machine device list through setMachineDevices and clicks the scan button.
 * Results are read from the "COMEdit2" box, portName, the "dxqcom" label and the config table.
 */
#include "core/desk/reader_port_folder.h"
#include "gui/local_config/settings_page.h"
#include "support/main_window_fixture.h"
#include "support/reader_sim_process.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace corvanta;

namespace {

// A pseudo-terminal nobody answers on: a port that opens but holds no reader.
class SilentPort {
public:
    // If opening, granting or unlocking fails, the device name stays empty, which init rejects.
    SilentPort() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_device = QString::fromLocal8Bit(ptsname(m_master));
    }
    // Closing the master ends the pseudo-terminal. The test object holds one SilentPort for the
    // whole run, so every test links the same device.
    ~SilentPort() {
        if (m_master >= 0)
            close(m_master);
    }
    const QString& device() const { return m_device; }

private:
    int m_master = -1;
    QString m_device;
};

} // namespace

// The scan on the real settings page against reader-sim and a silent port.
class TestPortScan : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<MainWindowFixture>();
        m_ports = m_fixture->dir() + QStringLiteral("/ports");
        QVERIFY(QDir().mkpath(m_ports));
        // The scan lists each link named comN here as an item starting "COMn " that contains its
        // target device.
        ReaderPortFolder = m_ports;
        QVERIFY(!m_silent.device().isEmpty());
    }
    void cleanup() {
        m_fixture.reset();
        QDir(m_ports).removeRecursively();
    }

    // The two rows swap the reader and the silent port between COM1 and COM3. selected is the box
    // index expected to stay on after the scan.
    void readerFound_data() {
        QTest::addColumn<int>("readerCom");
        QTest::addColumn<int>("silentCom");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("label");
        QTest::newRow("reader after the silent port") << 3 << 1 << 1 << "读写器连接的串口：COM3";
        // Each probe empties the label first, so the silent port probed last
        // leaves it empty while the reader's port stays selected.
        QTest::newRow("reader before the silent port") << 1 << 3 << 0 << "";
    }
    void readerFound() {
        QFETCH(int, readerCom);
        QFETCH(int, silentCom);
        QFETCH(int, selected);
        QFETCH(QString, label);
        ReaderSimProcess sim(m_ports, readerCom, m_fixture->dir() + "/card.mfd");
        QVERIFY(sim.isReady());
        QVERIFY(QFile::link(m_silent.device(), m_ports + QStringLiteral("/com%1").arg(silentCom)));

        SettingsPage* page = showPage();
        // An empty device list keeps the scan to the links already in the folder, giving two items
        // here.
        page->setMachineDevices([] { return QStringList(); });
        m_fixture->click("scanPortsButton");

        auto* box = m_fixture->child<QComboBox>("COMEdit2");
        QCOMPARE(box->count(), 2);
        QVERIFY(box->itemText(0).startsWith("COM1 "));
        QVERIFY(box->itemText(1).startsWith("COM3 "));
        // Items are ordered by port number and carry the device path, so the silent one sits at
        // index 0 or 1 according to its COM number.
        QVERIFY(box->itemText(silentCom == 1 ? 0 : 1).contains(m_silent.device()));
        QCOMPARE(box->currentIndex(), selected);
        QCOMPARE(page->portName(), QStringLiteral("COM%1").arg(readerCom));
        QCOMPARE(m_fixture->child<QLabel>("dxqcom")->text(), label);
        QVERIFY(MessageBox::takeShown().isEmpty());

        // The scan saves nothing; "保存" keeps the selected port.
        QCOMPARE(m_fixture->db().firstRow("config")->value("ComPort"), QStringLiteral("COM1"));
        m_fixture->click("savePortButton");
        QCOMPARE(m_fixture->db().firstRow("config")->value("ComPort"),
                 QStringLiteral("COM%1").arg(readerCom));
    }

    // The simulator's device already has com2 and keeps it. The silent device gets com1, the
    // lowest unused number, and no com3 appears.
    void newSerialDeviceGetsTheLowestFreeNumber() {
        ReaderSimProcess sim(m_ports, 2, m_fixture->dir() + "/card.mfd");
        QVERIFY(sim.isReady());
        const QString simDevice = QFileInfo(m_ports + "/com2").symLinkTarget();
        SettingsPage* page = showPage();
        // The reader's device is named already; the silent one is new.
        page->setMachineDevices([&] { return QStringList{simDevice, m_silent.device()}; });
        m_fixture->click("scanPortsButton");

        QCOMPARE(QFileInfo(m_ports + "/com1").symLinkTarget(), m_silent.device());
        QVERIFY(!QFileInfo::exists(m_ports + "/com3"));
        auto* box = m_fixture->child<QComboBox>("COMEdit2");
        QCOMPARE(box->count(), 2);
        QCOMPARE(page->portName(), QStringLiteral("COM2"));
        QCOMPARE(m_fixture->child<QLabel>("dxqcom")->text(),
                 QStringLiteral("读写器连接的串口：COM2"));
    }

    void noPortAnswersLeavesNothingSelected() {
        QVERIFY(QFile::link(m_silent.device(), m_ports + "/com4"));
        // com5 points at a path that does not exist, yet it is still listed beside the silent
        // com4. With no answer from either, nothing is selected and portName is empty.
        QVERIFY(QFile::link(m_ports + "/no-such-device", m_ports + "/com5"));
        SettingsPage* page = showPage();
        page->setMachineDevices([] { return QStringList(); });
        m_fixture->click("scanPortsButton");
        auto* box = m_fixture->child<QComboBox>("COMEdit2");
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(page->portName(), QString());
        QVERIFY(m_fixture->child<QLabel>("dxqcom")->text().isEmpty());
    }

    // With no links and no devices, the box keeps its single entry and portName stays at the
    // stored COM1, which saving writes back unchanged.
    void noSerialPortAtAllChangesNothing() {
        SettingsPage* page = showPage();
        page->setMachineDevices([] { return QStringList(); });
        m_fixture->click("scanPortsButton");
        QCOMPARE(m_fixture->child<QComboBox>("COMEdit2")->count(), 1);
        QCOMPARE(page->portName(), QStringLiteral("COM1"));
        m_fixture->click("savePortButton");
        QCOMPARE(m_fixture->db().firstRow("config")->value("ComPort"), QStringLiteral("COM1"));
    }

private:
    // Shows the window on the local config tab and returns the settings page found by its object
    // name.
    SettingsPage* showPage() {
        m_fixture->show().tabs()->setCurrentIndex(MainWindow::LocalConfigTabIndex);
        return m_fixture->child<SettingsPage>("settingsPage");
    }

    std::unique_ptr<MainWindowFixture> m_fixture;
    SilentPort m_silent;
    QString m_ports;
};

QTEST_MAIN(TestPortScan)
#include "test_port_scan.moc"
