#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanta {

class CardStore;

// Page "系统配置" of tab 1: the reader's serial port, saved to `ComPort`,
// the scan that looks for the reader, and where the daily backup goes and how
// many are kept.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPage(CardStore& db, QWidget* parent = nullptr);

    // Puts the stored `ComPort` into the port box and returns the box's text;
    // without a `config` row the box stays empty.
    QString loadPort();
    // Sets "写卡后校验" as stored.
    void loadVerifyAfterWrite();
    // The tick and the backup settings as stored now.
    void showStored();
    // The port name of the selected entry ("COMn"); empty when none is selected.
    QString portName() const;
    // The scan talks to the reader, so it waits while a card is in the works.
    QPushButton* scanButton() const { return m_scan; }
    // Where the scan learns the machine's serial devices; tests give their own.
    void setMachineDevices(std::function<QStringList()> devices) {
        m_machineDevices = std::move(devices);
    }

signals:
    // The port saved, for what shows the desk's port.
    void portSaved(const QString& port);
    // "恢复数据库" replaced every row: whatever shows them reads them again
    // before the operator is told.
    void databaseRestored();
    // ...and the restored accounts hold none by the operator's name.
    void operatorGone();

protected:
    // The tick and the backup settings are read afresh each time: another
    // desk may have changed them.
    void showEvent(QShowEvent* event) override;

private:
    // The reader's port, the scan that finds it and the check after each write.
    QGroupBox* buildPortPanel();
    QList<QLabel*> buildScanNotes(QGroupBox* panel);
    void arrangePortPanel(QGroupBox* panel, QLabel* portLabel, const QList<QLabel*>& notes);
    // Where the database file is, and its backup and restore.
    QGroupBox* buildDatabasePanel();
    QGridLayout* buildDailyBackupFields(QGroupBox* database);
    void arrangePanels(QGroupBox* portPanel, QGroupBox* databasePanel);
    void connectControls();

    void savePort();
    void saveVerifyAfterWrite(bool verify);
    void loadDailyBackupSettings();
    void saveDailyBackupSettings();
    // `scanPorts`: lists and probes the candidate ports, selects the
    // reader's and labels it.
    void scanPorts();

    CardStore& m_db;
    QComboBox* m_port;
    QLabel* m_readerLabel;
    QPushButton* m_savePort;
    QPushButton* m_scan;
    QCheckBox* m_verifyAfterWrite;
    QPushButton* m_backup;
    QPushButton* m_restore;
    QLineEdit* m_backupFolder;
    QLineEdit* m_backupsKept;
    QPushButton* m_saveBackupSettings;
    std::function<QStringList()> m_machineDevices;
};

} // namespace corvanta
