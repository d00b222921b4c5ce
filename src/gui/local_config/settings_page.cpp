#include "gui/local_config/settings_page.h"

#include "core/desk/port_scan.h"
#include "core/desk/reader_port_folder.h"
#include "core/desk/settings_rules.h"
#include "core/reader/serial_transport.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

SettingsPage::SettingsPage(TDM4& db, QWidget* parent)
    : QWidget(parent), m_db(db), m_machineDevices(machineSerialDevices) {
    setObjectName(QStringLiteral("settingsPage"));
    QGroupBox* panel =
        makePanel(this, QStringLiteral("systemConfigPanel"), QStringLiteral("系统配置"));

    m_port = new QComboBox(panel);
    m_port->setObjectName(QStringLiteral("COMEdit2"));
    m_port->setMinimumWidth(260);
    m_readerLabel = new QLabel(panel);
    m_readerLabel->setObjectName(QStringLiteral("dxqcom"));

    auto* notes = new QLabel(QStringLiteral("关于串口扫描的几点说明"), panel);
    notes->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* pcNote = new QLabel(
        QStringLiteral(
            "1.如果您使用的是PC机,在确认读取器驱动已安装正确的情况下，点击右边扫描按钮。"),
        panel);
    auto* notebookNote = new QLabel(
        QStringLiteral(
            "2.如果您使用的是笔记本,在确认读取器驱动已安装正确的情况下，点击右边扫描按钮。"),
        panel);
    pcNote->setWordWrap(true);
    notebookNote->setWordWrap(true);

    auto* layout = new QGridLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("串口编号："), panel), 0, 0);
    layout->addWidget(m_port, 0, 1);
    QPushButton* save = makeButton(panel, QStringLiteral("savePortButton"), QStringLiteral("保存"));
    connect(save, &QPushButton::clicked, this,
            [this] { guardStore(this, [this] { savePort(); }); });
    layout->addWidget(save, 0, 2);
    layout->addWidget(m_readerLabel, 1, 1, 1, 2);
    layout->addWidget(notes, 2, 0, 1, 2);
    layout->addWidget(pcNote, 3, 0, 1, 2);
    layout->addWidget(notebookNote, 4, 0, 1, 2);
    QPushButton* scan = makeButton(panel, QStringLiteral("scanPortsButton"),
                                   QStringLiteral("扫描串口,检查读写器是否已连接"));
    connect(scan, &QPushButton::clicked, this, &SettingsPage::Testallserial);
    layout->addWidget(scan, 3, 2, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(5, 1);

    (new QVBoxLayout(this))->addWidget(panel);
}

QString SettingsPage::loadPort() {
    const QString port = loadPortName(m_db);
    if (!port.isEmpty()) {
        m_port->addItem(port, port);
        m_port->setCurrentIndex(m_port->count() - 1);
    }
    return portName();
}

QString SettingsPage::portName() const {
    return m_port->currentData().toString();
}

void SettingsPage::savePort() {
    savePortName(m_db, portName());
    MessageBox::information(this, QStringLiteral("保存参数成功！"));
}

// Nothing is saved: the operator presses "保存" to keep the port selected.
void SettingsPage::Testallserial() {
    const QList<ScanCandidate> candidates = scanCandidates(ReaderPortFolder, m_machineDevices());
    // A machine without any serial port is like one without a device map:
    // the box keeps the loaded port, so "保存" cannot blank it by accident.
    if (candidates.isEmpty())
        return;
    m_port->clear();
    for (const ScanCandidate& candidate : candidates) {
        const QString name = QStringLiteral("COM%1").arg(candidate.number);
        // The device beside the name tells the operator which adapter it is.
        m_port->addItem(QStringLiteral("%1    %2").arg(name, candidate.device), name);
    }
    m_port->setCurrentIndex(-1);

    SerialTransport port(ReaderPortFolder);
    const ScanOutcome outcome = scanForReader(port, candidates);
    m_readerLabel->setText(outcome.readerPort == 0
                               ? QString()
                               : QStringLiteral("读写器连接的串口：COM%1").arg(outcome.readerPort));
    m_port->setCurrentIndex(outcome.selected);
}

} // namespace corvanta
