/*
 * Builds the system configuration page from two panels: one for the reader's serial port, the port
 * scan and the check after writing, and one for the database file, backup, restore and the daily
 * backup fields. The page tracks each stored column twice: in m_opened as it was read from the
 * store, and in m_shown as the controls showed it. showStored refreshes only the column groups
 * that are named or that the operator left untouched. saveSettings hands both maps to
 * storeSettings so that changes another desk made meanwhile are kept or refused. Every store
 * access goes through guardStore. Nothing is compared until the first showEvent fills both maps.
 */
#include "gui/local_config/settings_page.h"

#include "core/desk/port_scan.h"
#include "core/desk/reader_port_folder.h"
#include "core/desk/settings_rules.h"
#include "core/reader/serial_transport.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/config_table.h"
#include "core/transfer/daily_backup.h"
#include "gui/transfer/data_commands.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/other_desk_boxes.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace corvanta {

namespace {

using namespace config_columns;

// The columns each saved by one command: a group is shown again as a whole.
const QList<QStringList>& savedTogether() {
    // Each column sits in exactly one group. The backup folder and count are saved by one command,
    // so they are refreshed as a pair. A column missing from this list is never shown by
    // showStored.
    static const QList<QStringList> groups{
        {kPort}, {kVerifyAfterWrite}, {kBackupFolder, kBackupsKept}};
    return groups;
}

// Flattens the groups in order, giving kPort, kVerifyAfterWrite, kBackupFolder, kBackupsKept.
QStringList allColumns() {
    QStringList all;
    for (const QStringList& group : savedTogether())
        all << group;
    return all;
}

QString settingCaption(const QString& column) {
    static const QMap<QString, QString> captions{
        {kPort, QStringLiteral("串口编号")},
        {kVerifyAfterWrite, QStringLiteral("写卡后校验")},
        {kBackupFolder, QStringLiteral("自动备份文件夹")},
        {kBackupsKept, QStringLiteral("保留份数")},
    };
    // An unmapped column falls back to its own name, so the conflict box always has something to
    // show.
    return captions.value(column, column);
}

} // namespace

SettingsPage::SettingsPage(CardStore& db, QWidget* parent)
    : QWidget(parent), m_db(db), m_machineDevices(machineSerialDevices) {
    setObjectName(QStringLiteral("settingsPage"));
    QGroupBox* portPanel = buildPortPanel();
    QGroupBox* databasePanel = buildDatabasePanel();
    // The build calls must come before the layout and the connections, because those use the
    // member widgets the builders create.
    arrangePanels(portPanel, databasePanel);
    connectControls();
}

QGroupBox* SettingsPage::buildPortPanel() {
    QGroupBox* panel =
        makePanel(this, QStringLiteral("systemConfigPanel"), QStringLiteral("系统配置"));
    // Each entry carries the bare port name as its data. portName reads that data, so the shown
    // text can carry extra words such as the device name.
    m_port = new QComboBox(panel);
    m_port->setObjectName(QStringLiteral("COMEdit2"));
    m_port->setMinimumWidth(260);
    m_readerLabel = new QLabel(panel);
    m_readerLabel->setObjectName(QStringLiteral("dxqcom"));
    const QList<QLabel*> notes = buildScanNotes(panel);
    auto* portLabel = new QLabel(QStringLiteral("串口编号："), panel);
    m_savePort = makeButton(panel, QStringLiteral("savePortButton"), QStringLiteral("保存"));
    m_scan = makeButton(panel, QStringLiteral("scanPortsButton"),
                        QStringLiteral("扫描串口,检查读写器是否已连接"));
    m_verifyAfterWrite =
        makeCheckBox(panel, QStringLiteral("verifyAfterWriteBox"), QStringLiteral("写卡后校验"));
    m_verifyAfterWrite->setToolTip(
        QStringLiteral("写卡后读回卡片内容并与写入内容比较，不一致时提示重新制卡"));
    arrangePortPanel(panel, portLabel, notes);
    return panel;
}

QList<QLabel*> SettingsPage::buildScanNotes(QGroupBox* panel) {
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
    return {notes, pcNote, notebookNote};
}

void SettingsPage::arrangePortPanel(QGroupBox* panel, QLabel* portLabel,
                                    const QList<QLabel*>& notes) {
    auto* layout = new QGridLayout(panel);
    layout->addWidget(portLabel, 0, 0);
    layout->addWidget(m_port, 0, 1);
    layout->addWidget(m_savePort, 0, 2);
    layout->addWidget(m_readerLabel, 1, 1, 1, 2);
    // The title and the two numbered notes land on rows 2 to 4. The scan button spans rows 3 and 4
    // beside the numbered notes.
    for (int line = 0; line < notes.size(); ++line)
        layout->addWidget(notes[line], 2 + line, 0, 1, 2);
    layout->addWidget(m_scan, 3, 2, 2, 1);
    // Apart from the notes on the scan, which it has nothing to do with.
    layout->setRowMinimumHeight(5, 12);
    layout->addWidget(m_verifyAfterWrite, 6, 0, 1, 2, Qt::AlignLeft);
    layout->setColumnStretch(1, 1);
    // The stretch on the empty row 7 keeps the controls packed at the top of the panel.
    layout->setRowStretch(7, 1);
}

QGroupBox* SettingsPage::buildDatabasePanel() {
    QGroupBox* database =
        makePanel(this, QStringLiteral("databasePanel"), QStringLiteral("数据库"));
    auto* databaseFile = new QLabel(
        QStringLiteral("数据库文件：%1").arg(QDir::toNativeSeparators(m_db.filePath())), database);
    databaseFile->setObjectName(QStringLiteral("databaseFileLabel"));
    databaseFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* backupNote = new QLabel(
        QStringLiteral("备份时其他电脑可以继续使用数据库。恢复前，现在的数据库会在它旁边另存一份；"
                       "恢复后各工作站自动重新载入数据。"),
        database);
    backupNote->setWordWrap(true);
    m_backup =
        makeButton(database, QStringLiteral("backupDatabaseButton"), QStringLiteral("备份数据库"));
    m_restore =
        makeButton(database, QStringLiteral("restoreDatabaseButton"), QStringLiteral("恢复数据库"));
    auto* databaseLayout = new QGridLayout(database);
    databaseLayout->addWidget(databaseFile, 0, 0);
    databaseLayout->addWidget(backupNote, 1, 0);
    databaseLayout->addWidget(m_backup, 0, 1);
    databaseLayout->addWidget(m_restore, 1, 1, Qt::AlignTop);
    // The daily backup fields span both columns under the backup and restore rows.
    databaseLayout->addLayout(buildDailyBackupFields(database), 2, 0, 1, 2);
    databaseLayout->setColumnStretch(0, 1);
    return database;
}

QGridLayout* SettingsPage::buildDailyBackupFields(QGroupBox* database) {
    auto* note =
        new QLabel(QStringLiteral("每天第一次登录时自动备份数据库，保留最新的若干份。"), database);
    note->setWordWrap(true);
    m_backupFolder = new QLineEdit(database);
    m_backupFolder->setObjectName(QStringLiteral("backupFolderEdit"));
    // Empty is the default place, which the box shows greyed.
    guardStore(this, [this] {
        m_backupFolder->setPlaceholderText(QDir::toNativeSeparators(defaultBackupFolder(m_db)));
    });
    m_backupsKept = new QLineEdit(database);
    m_backupsKept->setObjectName(QStringLiteral("backupsKeptEdit"));
    m_backupsKept->setMaximumWidth(80);
    m_saveBackupSettings = makeButton(database, QStringLiteral("saveBackupSettingsButton"),
                                      QStringLiteral("保存备份设置"));
    auto* fields = new QGridLayout;
    fields->addWidget(note, 0, 0, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("自动备份文件夹："), database), 1, 0);
    fields->addWidget(m_backupFolder, 1, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("保留份数："), database), 2, 0);
    fields->addWidget(m_backupsKept, 2, 1, Qt::AlignLeft);
    fields->addWidget(m_saveBackupSettings, 2, 2, Qt::AlignRight);
    fields->setColumnStretch(1, 1);
    return fields;
}

void SettingsPage::arrangePanels(QGroupBox* portPanel, QGroupBox* databasePanel) {
    auto* pageLayout = new QVBoxLayout(this);
    // The panels as tall as what they hold; the room left stays below them.
    pageLayout->addWidget(portPanel);
    pageLayout->addWidget(databasePanel);
    pageLayout->addStretch();
}

void SettingsPage::connectControls() {
    connect(m_savePort, &QPushButton::clicked, this,
            [this] { guardStore(this, [this] { savePort(); }); });
    // The scan is not wrapped in guardStore: it only probes ports and fills the box.
    connect(m_scan, &QPushButton::clicked, this, &SettingsPage::scanPorts);
    // Stored as soon as it is changed: a tick that looked set but was not
    // saved would let unchecked cards out.
    connect(m_verifyAfterWrite, &QCheckBox::clicked, this, &SettingsPage::saveVerifyAfterWrite);
    connect(m_backup, &QPushButton::clicked, this, [this] { backupDatabaseToFile(this, m_db); });
    connect(m_restore, &QPushButton::clicked, this, [this] {
        // databaseRestored is emitted from inside the restore, through the callback. operatorGone
        // is emitted afterwards, and only for that outcome.
        if (restoreDatabaseFromFile(this, m_db, [this] { emit databaseRestored(); }) ==
            RestoreOutcome::OperatorGone)
            emit operatorGone();
    });
    connect(m_saveBackupSettings, &QPushButton::clicked, this,
            [this] { guardStore(this, [this] { saveDailyBackupSettings(); }); });
}

// A stored port that is not in the box is added with its name as both text and data. For example,
// stored "COM3" with an empty box adds "COM3" and selects it. An empty stored port leaves the
// current selection as it is.
QString SettingsPage::loadPort() {
    const QString port = loadPortName(m_db);
    if (!port.isEmpty()) {
        if (m_port->findData(port) < 0)
            m_port->addItem(port, port);
        // findData is looked up again because addItem may just have appended the entry.
        m_port->setCurrentIndex(m_port->findData(port));
    }
    return portName();
}

void SettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // At first every control; from then on those the operator left as shown.
    guardStore(this, [this] { showStored(m_shown.isEmpty() ? allColumns() : QStringList{}); });
}

void SettingsPage::showAllStored() {
    showStored(allColumns());
}

void SettingsPage::followOtherDesks(const StoreChanges& changes) {
    // Before the first show there is nothing to compare against. Changes to other tables are
    // ignored.
    if (m_shown.isEmpty() || !changes.touches(kTable))
        return;
    try {
        showStored({});
    } catch (const StoreError&) {
        // The next command tells the database's trouble, once.
    }
}

Row SettingsPage::shownValues() const {
    // Both sides of the untouched comparison in showStored come from here. Trimming and the
    // native-separator conversion therefore never count as an edit by the operator.
    return {{kPort, portName()},
            {kVerifyAfterWrite,
             m_verifyAfterWrite->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
            {kBackupFolder, QDir::fromNativeSeparators(m_backupFolder->text().trimmed())},
            {kBackupsKept, m_backupsKept->text().trimmed()}};
}

// The stored values are read before the controls read them: a change landing
// in between then counts as another desk's at the next save, and is kept.
void SettingsPage::showStored(const QStringList& columns) {
    // This captures the controls' values before any reload, so they can be compared with what the
    // page last showed.
    const Row before = shownValues();
    const Row opened = storedSettings(m_db);
    QStringList shownAgain;
    for (const QStringList& group : savedTogether()) {
        const bool named = std::ranges::any_of(
            group, [&](const QString& column) { return columns.contains(column); });
        // Suppose the operator changed the count from 7 to 9. Then m_shown holds "7" and before
        // holds "9", so the backup group is not untouched. An unnamed refresh then skips both
        // backup fields, while the port group can still reload.
        const bool untouched = std::ranges::all_of(group, [&](const QString& column) {
            return m_shown.contains(column) && before.value(column) == m_shown.value(column);
        });
        if (named || untouched)
            shownAgain << group;
    }
    if (shownAgain.contains(kPort))
        loadPort();
    if (shownAgain.contains(kVerifyAfterWrite))
        m_verifyAfterWrite->setChecked(corvanta::loadVerifyAfterWrite(m_db));
    if (shownAgain.contains(kBackupFolder)) {
        const BackupSettings settings = loadBackupSettings(m_db);
        m_backupFolder->setText(QDir::toNativeSeparators(settings.folder));
        m_backupsKept->setText(QString::number(settings.kept));
    }
    const Row now = shownValues();
    // Only the groups shown again get new entries. The others keep their old opened and shown
    // values, so a later save still compares against what the operator started from.
    for (const QString& column : shownAgain) {
        m_opened.insert(column, opened.value(column));
        m_shown.insert(column, now.value(column));
    }
}

std::optional<OtherDeskEdits> SettingsPage::saveSettings(const Row& values) {
    OtherDeskEdits edits;
    // A failed store access returns nullopt without re-showing anything.
    if (!guardStore(this, [&] { edits = storeSettings(m_db, m_opened, m_shown, values); }))
        return std::nullopt;
    // After a conflict, the saved columns are re-shown only when refuseForOtherDesk returns true.
    // In every case nullopt is returned, so the caller shows no success message.
    if (edits.refused()) {
        if (refuseForOtherDesk(this, edits, settingCaption))
            guardStore(this, [&] { showStored(values.keys()); });
        return std::nullopt;
    }
    // Another desk's values kept beside this page's show in their controls.
    guardStore(this, [&] { showStored(values.keys()); });
    return edits;
}

// What is typed is checked before anything is stored: a count that is no
// number would otherwise keep no backup at all.
void SettingsPage::saveDailyBackupSettings() {
    const QString kept = m_backupsKept->text().trimmed();
    // A non-empty refusal text means the count is refused before any store access.
    if (const QString refusal = backupsKeptRefusal(kept); !refusal.isEmpty()) {
        MessageBox::warning(this, refusal);
        return;
    }
    // Only the folder and count are saved. The count is stored as its number, so a typed " 05 " is
    // stored as "5".
    if (const std::optional<OtherDeskEdits> edits =
            saveSettings({{kBackupFolder, shownValues().value(kBackupFolder)},
                          {kBackupsKept, QString::number(kept.toInt())}}))
        MessageBox::information(this, savedText(QStringLiteral("保存参数成功！"), *edits));
}

// A tick not stored goes back to the stored one: one that looked set but was
// not saved would let unchecked cards out.
void SettingsPage::saveVerifyAfterWrite(bool verify) {
    // On a failed or refused save, the checkbox is set back to the stored value.
    if (!saveSettings({{kVerifyAfterWrite, verify ? QStringLiteral("1") : QStringLiteral("0")}}))
        guardStore(this, [this] { showStored({kVerifyAfterWrite}); });
}

QString SettingsPage::portName() const {
    // Data rather than text, so the device suffix added by a scan is left out. With no entry
    // selected, the data is invalid and the result is empty.
    return m_port->currentData().toString();
}

void SettingsPage::savePort() {
    const std::optional<OtherDeskEdits> edits = saveSettings({{kPort, portName()}});
    if (!edits)
        return;
    // portSaved is emitted only after the store accepted the port.
    emit portSaved(portName());
    MessageBox::information(this, savedText(QStringLiteral("保存参数成功！"), *edits));
}

// Nothing is saved: the operator presses "保存" to keep the port selected.
void SettingsPage::scanPorts() {
    const QList<ScanCandidate> candidates = scanCandidates(ReaderPortFolder, m_machineDevices());
    // A machine without any serial port is like one without a device map:
    // the box keeps the loaded port, so "保存" cannot blank it by accident.
    if (candidates.isEmpty())
        return;
    // Clearing the box also drops any stored port that loadPort added.
    m_port->clear();
    for (const ScanCandidate& candidate : candidates) {
        const QString name = QStringLiteral("COM%1").arg(candidate.number);
        // The device beside the name tells the operator which adapter it is.
        m_port->addItem(QStringLiteral("%1    %2").arg(name, candidate.device), name);
    }
    // Nothing is selected while the reader is probed, so portName stays empty until the outcome is
    // known.
    m_port->setCurrentIndex(-1);

    SerialTransport port(ReaderPortFolder);
    const ScanOutcome outcome = scanForReader(port, candidates);
    // A readerPort of 0 means no reader answered, and the label is cleared.
    m_readerLabel->setText(outcome.readerPort == 0
                               ? QString()
                               : QStringLiteral("读写器连接的串口：COM%1").arg(outcome.readerPort));
    // The entry is selected by the index scanForReader returns, among the entries just added in
    // candidate order.
    m_port->setCurrentIndex(outcome.selected);
}

} // namespace corvanta
