/*
 * Builds the desk's main window and wires it. The constructor creates the progress gauge and card
 * runner first, since every tab is given the runner. It then adds the tabs, builds the status bar
 * and registers Alt+F8, and connects the change watch so that other desks' commits refresh the
 * lists. The first show fills the port, owner list and expiry notice. Later tab switches refill
 * only the owner, property and blacklist lists. Switching operator hides the window behind a modal
 * login, and a cancelled login closes it.
 */
#include "gui/main_window/main_window.h"

#include "core/desk/login_session.h"
#include "core/desk/settings_rules.h"
#include "core/records/expiring_owners.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/change_watch.h"
#include "core/store/tables/device_table.h"
#include "core/store/tables/owner_table.h"
#include "core/store/tables/property_card_table.h"
#include "gui/blacklist/blacklist_tab.h"
#include "gui/card_commands/card_reading_tab.h"
#include "gui/card_commands/clear_card_tab.h"
#include "gui/card_commands/elevator_control_tab.h"
#include "gui/card_runner/card_runner.h"
#include "gui/devices/device_tab.h"
#include "gui/local_config/accounts_page.h"
#include "gui/local_config/local_config_tab.h"
#include "gui/local_config/settings_page.h"
#include "gui/login/login_window.h"
#include "gui/main_window/daily_backup.h"
#include "gui/main_window/global_hot_key.h"
#include "gui/owners/owner_tab.h"
#include "gui/property_cards/property_tab.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/elided_label.h"
#include "gui/widgets/list_sorting.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/store_guard.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>

namespace corvanta {

MainWindow::MainWindow(CardStore& db, QWidget* parent, TransportFactory transport)
    : QMainWindow(parent), m_db(db) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Corvanta   V1.07"));
    setMinimumSize(991, 589);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("mainTabs"));
    m_gauge = new QProgressBar(this);
    // The gauge must exist before the runner that is handed it; buildStatusBar later only formats
    // it and places it in the bar.
    m_cardRunner = new CardRunner(db, this, m_gauge, std::move(transport));
    m_localConfig = new LocalConfigTab(db);
    m_devices = new DeviceTab(db, *m_cardRunner);
    m_owners = new OwnerTab(db, *m_cardRunner);
    m_properties = new PropertyTab(db, *m_cardRunner);
    m_blacklist = new BlacklistTab(db, *m_cardRunner);
    m_cardReading = new CardReadingTab(db, *m_cardRunner);
    // The addTab order must follow the Tab enum, because setCurrentIndex and refreshTab select
    // tabs by those numbers: OwnerTabIndex is 3, the fourth tab added, 业主信息.
    m_tabs->addTab(m_cardReading, QStringLiteral("读卡信息"));
    m_tabs->addTab(m_localConfig, QStringLiteral("本地配置"));
    m_tabs->addTab(m_devices, QStringLiteral("设备信息"));
    m_tabs->addTab(m_owners, QStringLiteral("业主信息"));
    m_tabs->addTab(m_properties, QStringLiteral("物业卡"));
    m_tabs->addTab(m_blacklist, QStringLiteral("黑名单"));
    m_tabs->addTab(new ElevatorControlTab(*m_cardRunner), QStringLiteral("电梯管控"));
    m_tabs->addTab(new ClearCardTab(*m_cardRunner), QStringLiteral("清零卡"));
    m_cardRunner->addCardControl(m_localConfig->settingsPage()->scanButton());
    // This is set before currentChanged is connected below, so refreshTab does not run here; the
    // owner list is filled on first show instead.
    m_tabs->setCurrentIndex(OwnerTabIndex);
    setCentralWidget(m_tabs);
    // This needs m_localConfig, m_cardRunner and m_gauge, all created above.
    buildStatusBar();
    // An owner's history is the change log's window, which lives with the card log's.
    connect(m_owners, &OwnerTab::historyRequested, m_cardReading, [this](const QString& cardNo) {
        m_cardReading->showChanges(owner_columns::kTable, cardNo);
    });
    // Both lists share the one m_sortDirection, so a header click on either list uses the same
    // switch.
    sortByHeaderClicks(m_owners->ownerList());
    sortByHeaderClicks(m_properties->propertyList());
    registerFactorySettingsKey();

    // The device list is filled here, while the owner list waits for the first show.
    guardStore(this, [this] { m_devices->fillDeviceList(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::refreshTab);
    m_changeWatch = new ChangeWatch(db, this);
    connect(m_changeWatch, &ChangeWatch::changed, this, &MainWindow::followOtherDesks);
    connect(m_changeWatch, &ChangeWatch::changed, m_localConfig->settingsPage(),
            &SettingsPage::followOtherDesks);
    connect(m_changeWatch, &ChangeWatch::changed, m_localConfig->accountsPage(),
            &AccountsPage::followOtherDesks);
    // This desk's own restore reads every row again as another desk's does.
    connect(m_localConfig->settingsPage(), &SettingsPage::databaseRestored, this, [this] {
        // A StoreChanges with everything set makes every list reload, as for another desk's
        // restore. Its restore field stays empty, so followOtherDesks shows no notice and returns
        // early, and the settings are redisplayed by the explicit call that follows.
        m_changeWatch->seenAll();
        StoreChanges everything;
        everything.everything = true;
        followOtherDesks(everything);
        showRestoredSettings();
    });
    // Unlike switchOperator, this closes any open windows without asking first.
    connect(m_localConfig->settingsPage(), &SettingsPage::operatorGone, this,
            [this] { returnToLogin(openWindows()); });
}

// Each list shows what another desk committed as the operator left it. A
// failure here is not the operator's doing: the next command tells it.
void MainWindow::followOtherDesks(const StoreChanges& changes) {
    // Worked cases: a commit that touches only the device table refreshes devices, owners and both
    // blacklist lists, but not the expiry notice. A commit that touches only property cards
    // refreshes the property list alone.
    const bool owners = changes.touches(owner_columns::kTable);
    const bool devices = changes.touches(device_columns::kTable);
    // The first StoreError skips every refresh after it in this block, but a restore notice below
    // is still shown.
    try {
        if (devices)
            m_devices->refreshList();
        if (owners || devices)
            m_owners->refreshList();
        if (changes.touches(property_card_columns::kTable))
            m_properties->refreshList();
        if (owners || devices)
            m_blacklist->refreshLists();
        if (owners)
            m_expiring->setText(expiringNotice(expiringCount(expiringOwners(m_db))));
        m_cardReading->followOtherDesks(changes);
    } catch (const StoreError&) {
    }
    if (!changes.restore)
        return;
    showRestoredSettings();
    // Fills in the restoring desk, its operator and the time, as carried by changes.restore.
    MessageBox::information(this, QStringLiteral("数据库已由 %1/%2 于 %3 恢复，数据已重新载入。")
                                      .arg(changes.restore->desk, changes.restore->operatorName,
                                           changes.restore->time));
}

// Only a restore replaces the settings under the operator's eyes: a page he
// may be typing into is read again for nothing less.
void MainWindow::showRestoredSettings() {
    // The port label and the settings page are refreshed inside one guard, so a failure while
    // loading the port also skips the page.
    guardStore(this, [this] {
        m_comPort->setText(QStringLiteral("COM口：") + loadPortName(m_db));
        m_localConfig->settingsPage()->showAllStored();
    });
}

void MainWindow::buildStatusBar() {
    m_loginUser = new QLabel(this);
    m_loginUser->setObjectName(QStringLiteral("loginuserp1"));
    m_loginUser->setMinimumWidth(200);
    m_comPort = new QLabel(QStringLiteral("COM口："), this);
    m_comPort->setObjectName(QStringLiteral("comstrp2"));
    m_comPort->setMinimumWidth(160);
    // A saved port updates the label at once, without a database read.
    connect(m_localConfig->settingsPage(), &SettingsPage::portSaved, m_comPort,
            [this](const QString& port) { m_comPort->setText(QStringLiteral("COM口：") + port); });
    m_gauge->setObjectName(QStringLiteral("infoGauge1"));
    // With a 0 to 100 range and the %p% format, the bar shows a percentage, for example 42%.
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_gauge->setFormat(QStringLiteral("%p%"));
    m_gauge->setTextVisible(true);
    auto* cardWork = new QLabel(this);
    cardWork->setObjectName(QStringLiteral("cardWorkLabel"));
    m_cardRunner->setStatusLine(cardWork);
    auto* lastBackup = new QLabel(this);
    // DailyBackup takes this window as its QObject parent, so its destructor, which waits for a
    // running backup, runs when the window is destroyed.
    m_dailyBackup = new DailyBackup(m_db, lastBackup, this);
    auto* switchOperator = new QPushButton(QStringLiteral("切换操作员"), this);
    switchOperator->setObjectName(QStringLiteral("switchOperatorButton"));
    connect(switchOperator, &QPushButton::clicked, this, &MainWindow::switchOperator);
    // Widgets appear left to right in the order they are added; the gauge's stretch of 1 gives it
    // the spare width.
    statusBar()->addWidget(m_loginUser);
    statusBar()->addWidget(switchOperator);
    statusBar()->addWidget(m_comPort);
    statusBar()->addWidget(lastBackup);
    statusBar()->addWidget(m_gauge, 1);
    statusBar()->addWidget(cardWork);
    // Cards about to expire bring residents back to the desk: a click lists them.
    m_expiring = new ClickableLabel(this);
    m_expiring->setObjectName(QStringLiteral("expiringNotice"));
    m_expiring->setStyleSheet(QStringLiteral("color: #1a5fb4; text-decoration: underline;"));
    connect(m_expiring, &ClickableLabel::clicked, this, [this] {
        m_tabs->setCurrentIndex(OwnerTabIndex);
        // Lists the owners whose cards expire within kDefaultExpiryDays, matching the count shown
        // in the label.
        m_owners->showExpiring(kDefaultExpiryDays);
    });
    statusBar()->addWidget(m_expiring);
    // Which estate's rows these are, where several desks may serve several.
    auto* database = new ElidedLabel(QStringLiteral("数据库：") + m_db.shownName(), this);
    database->setObjectName(QStringLiteral("databaseLabel"));
    // As a permanent widget, it sits at the right end and is not hidden by temporary status
    // messages.
    statusBar()->addPermanentWidget(database);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // returnToLogin calls show() again later; m_shown keeps onFirstShow to the first show only.
    if (!m_shown) {
        m_shown = true;
        onFirstShow();
    }
}

void MainWindow::onFirstShow() {
    showOperator();
    // Each load has its own guard, so a failure in one still lets the others run.
    guardStore(this, [this] {
        m_comPort->setText(QStringLiteral("COM口：") + m_localConfig->settingsPage()->loadPort());
    });
    guardStore(this, [this] { m_owners->fillOwnerList(); });
    guardStore(
        this, [this] { m_expiring->setText(expiringNotice(expiringCount(expiringOwners(m_db)))); });
}

void MainWindow::showOperator() {
    // Both labels take LoginUserName as it stands when called, which is why returnToLogin calls
    // this again after a new login.
    m_loginUser->setText(QStringLiteral("登录用户: ") + LoginUserName);
    m_localConfig->accountsPage()->showLoginName(LoginUserName);
}

// The desk, its database and its reader stay as they are; only who works at
// it changes. A window left open would act for the operator who opened it, so
// each is closed first. A login cancelled leaves no one at the desk: it ends,
// as at its start.
void MainWindow::switchOperator() {
    // Switching operator while a card is being written is refused.
    if (m_cardRunner->isBusy()) {
        MessageBox::notice(this, QStringLiteral("正在写卡，写卡完成后才能切换操作员。"));
        return;
    }
    const QList<QWidget*> open = openWindows();
    // The operator is asked to confirm only when another top-level window is visible.
    if (!open.isEmpty() &&
        !MessageBox::confirm(this, QStringLiteral("提示"),
                             QStringLiteral("还有打开的窗口，其中未保存的修改将会丢失。"
                                            "确定要切换操作员吗？")))
        return;
    returnToLogin(open);
}

QList<QWidget*> MainWindow::openWindows() const {
    QList<QWidget*> open;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            open << window;
    return open;
}

void MainWindow::returnToLogin(const QList<QWidget*>& open) {
    // Windows are closed before hiding, so none stays on screen under the login dialog.
    for (QWidget* window : open)
        window->close();
    hide();
    LoginWindow login;
    login.show();
    // The login window can be drawn without a database, so it is shown first and given the
    // accounts afterwards.
    login.useDatabase(m_db);
    if (login.exec() != QDialog::Accepted) {
        close();
        return;
    }
    // The database takes the new operator's name before the window reappears.
    m_db.setOperator(LoginUserName);
    showOperator();
    show();
}

void MainWindow::refreshTab(int index) {
    switch (index) {
    case OwnerTabIndex:
        guardStore(this, [this] { m_owners->fillOwnerList(); });
        break;
    case PropertyTabIndex:
        guardStore(this, [this] { m_properties->fillPropertyList(); });
        break;
    case BlacklistTabIndex:
        guardStore(this, [this] { m_blacklist->fillBuildingList(); });
        break;
    // The other tabs read nothing when selected; they follow other desks only through
    // followOtherDesks.
    default:
        break;
    }
}

void MainWindow::sortByHeaderClicks(ReportList* list) {
    // The list pointer is captured, so the connection relies on the list outliving this window's
    // use of it.
    connect(list->header(), &QHeaderView::sectionClicked, this,
            [this, list](int column) { sortReportList(list, column, m_sortDirection); });
}

// Alt+F8 works from any window of the desk and, where the session lets the
// desk grab it, from the whole desktop.
void MainWindow::registerFactorySettingsKey() {
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F8), this);
    shortcut->setObjectName(QStringLiteral("factorySettingsKey"));
    // ApplicationShortcut makes the key work from any of the desk's windows. GlobalHotKey consumes
    // the key presses it grabs, so both paths do not fire for the same press.
    shortcut->setContext(Qt::ApplicationShortcut);
    connect(shortcut, &QShortcut::activated, this, &MainWindow::openFactorySettings);
    auto* desktopKey = new GlobalHotKey(this);
    connect(desktopKey, &GlobalHotKey::activated, this, &MainWindow::openFactorySettings);
}

void MainWindow::openFactorySettings() {
    // Does nothing until useFactorySettings has supplied the window, or while it is already
    // visible, so it is never run modally twice.
    if (m_factorySettings && !m_factorySettings->isVisible()) {
        m_factorySettings->activateWindow();
        m_factorySettings->exec();
    }
}

} // namespace corvanta
