#pragma once

#include "core/card_jobs/card_job.h"
#include "core/desk/list_sort.h"
#include "core/store/tables/store_changes.h"

#include <QMainWindow>

class QDialog;
class QLabel;
class QProgressBar;
class QTabWidget;

namespace corvanta {

class BlacklistTab;
class CardReadingTab;
class ClickableLabel;
class DailyBackup;
class CardRunner;
class DeviceTab;
class LocalConfigTab;
class OwnerTab;
class PropertyTab;
class ReportList;
class CardStore;
class ChangeWatch;

// The hub of the desk: eight tabs carry every command; the status bar shows
// who is logged in, the reader port, the last backup, the progress of a card
// transfer, what the reader is doing and how many owner cards are about to
// expire.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    enum Tab {
        CardReadingTabIndex,
        LocalConfigTabIndex,
        DeviceTabIndex,
        OwnerTabIndex,
        PropertyTabIndex,
        BlacklistTabIndex,
        ElevatorControlTabIndex,
        ClearCardTabIndex
    };

    // Without a transport factory the reader is the serial port the
    // configuration names.
    explicit MainWindow(CardStore& db, QWidget* parent = nullptr, TransportFactory transport = {});

    QTabWidget* tabs() const { return m_tabs; }
    DeviceTab* deviceTab() const { return m_devices; }
    OwnerTab* ownerTab() const { return m_owners; }
    PropertyTab* propertyTab() const { return m_properties; }
    BlacklistTab* blacklistTab() const { return m_blacklist; }
    QProgressBar* progressGauge() const { return m_gauge; }
    // Alt+F8 opens this window once the record windows exist.
    void useFactorySettings(QDialog* window) { m_factorySettings = window; }
    // Every card command of the desk runs through it.
    CardRunner& cardRunner() const { return *m_cardRunner; }
    // The day's backup, started by the login; its status line is this window's.
    DailyBackup& dailyBackup() const { return *m_dailyBackup; }
    // What other desks commit to the database, as this desk learns it.
    ChangeWatch* changeWatch() const { return m_changeWatch; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildStatusBar();
    void onFirstShow();
    void refreshTab(int index);
    void followOtherDesks(const StoreChanges& changes);
    void showRestoredSettings();
    void showOperator();
    // "切换操作员": the login window again, for the next operator of the desk.
    void switchOperator();
    // The desk's other windows on screen.
    QList<QWidget*> openWindows() const;
    // Closes those windows and asks for the next operator; the desk ends when
    // no one logs in.
    void returnToLogin(const QList<QWidget*>& open);
    void sortByHeaderClicks(ReportList* list);
    void registerFactorySettingsKey();
    void openFactorySettings();

    CardStore& m_db;
    QTabWidget* m_tabs;
    QProgressBar* m_gauge;
    CardRunner* m_cardRunner;
    CardReadingTab* m_cardReading;
    LocalConfigTab* m_localConfig;
    DeviceTab* m_devices;
    OwnerTab* m_owners;
    PropertyTab* m_properties;
    BlacklistTab* m_blacklist;
    QLabel* m_loginUser;
    QLabel* m_comPort;
    DailyBackup* m_dailyBackup;
    ClickableLabel* m_expiring;
    QDialog* m_factorySettings = nullptr;
    ChangeWatch* m_changeWatch;
    ListSortSwitch m_sortDirection;
    bool m_shown = false;
};

} // namespace corvanta
