#pragma once

#include "core/records/other_desk_edits.h"
#include "core/store/tables/store_changes.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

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
    // Every control as stored now, what the operator changed too: a restore
    // replaced them all. Throws StoreError.
    void showAllStored();
    // The port name of the selected entry ("COMn"); empty when none is selected.
    QString portName() const;
    // The scan talks to the reader, so it waits while a card is in the works.
    QPushButton* scanButton() const { return m_scan; }
    // Where the scan learns the machine's serial devices; tests give their own.
    void setMachineDevices(std::function<QStringList()> devices) {
        m_machineDevices = std::move(devices);
    }

    // For ChangeWatch::changed: what another desk saved shows in each
    // control the operator has not changed since the page showed it.
    void followOtherDesks(const StoreChanges& changes);

signals:
    // The port saved, for what shows the desk's port.
    void portSaved(const QString& port);
    // "恢复数据库" replaced every row: whatever shows them reads them again
    // before the operator is told.
    void databaseRestored();
    // ...and the restored accounts hold none by the operator's name.
    void operatorGone();

protected:
    // The settings are read afresh each time, but for those the operator
    // changed and has not saved: another desk may have changed them.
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
    void saveDailyBackupSettings();
    // The controls' values by stored column, in the form a save writes them.
    Row shownValues() const;
    // Shows the stored values again: in the controls of the columns named,
    // and in every other the operator has not changed since it was shown.
    // Throws StoreError.
    void showStored(const QStringList& columns);
    // Stores values, some of the columns, beside what other desks changed
    // since the page showed them; refuses one both changed, in the
    // conflict box. What was found of the other desks when stored.
    std::optional<OtherDeskEdits> saveSettings(const Row& values);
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
    // The stored values as the page read them, and as its controls showed
    // them; empty until it is first shown.
    Row m_opened;
    Row m_shown;
};

} // namespace corvanta
