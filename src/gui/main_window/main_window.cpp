#include "gui/main_window/main_window.h"

#include "core/desk/login_session.h"
#include "core/records/expiring_owners.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/owner_table.h"
#include "gui/blacklist/blacklist_tab.h"
#include "gui/card_commands/card_reading_tab.h"
#include "gui/card_commands/clear_card_tab.h"
#include "gui/card_commands/elevator_control_tab.h"
#include "gui/card_runner/card_runner.h"
#include "gui/devices/device_tab.h"
#include "gui/local_config/accounts_page.h"
#include "gui/local_config/local_config_tab.h"
#include "gui/local_config/settings_page.h"
#include "gui/main_window/daily_backup.h"
#include "gui/main_window/global_hot_key.h"
#include "gui/owners/owner_tab.h"
#include "gui/property_cards/property_tab.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/elided_label.h"
#include "gui/widgets/list_sorting.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/store_guard.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>

namespace corvanta {

MainWindow::MainWindow(CardStore& db, QWidget* parent) : QMainWindow(parent), m_db(db) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Corvanta   V1.07"));
    setMinimumSize(991, 589);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("mainTabs"));
    m_gauge = new QProgressBar(this);
    m_cardRunner = new CardRunner(db, this, m_gauge);
    m_localConfig = new LocalConfigTab(db);
    m_devices = new DeviceTab(db, *m_cardRunner);
    m_owners = new OwnerTab(db, *m_cardRunner);
    m_properties = new PropertyTab(db, *m_cardRunner);
    m_blacklist = new BlacklistTab(db, *m_cardRunner);
    auto* cardReading = new CardReadingTab(db, *m_cardRunner);
    m_tabs->addTab(cardReading, QStringLiteral("读卡信息"));
    m_tabs->addTab(m_localConfig, QStringLiteral("本地配置"));
    m_tabs->addTab(m_devices, QStringLiteral("设备信息"));
    m_tabs->addTab(m_owners, QStringLiteral("业主信息"));
    m_tabs->addTab(m_properties, QStringLiteral("物业卡"));
    m_tabs->addTab(m_blacklist, QStringLiteral("黑名单"));
    m_tabs->addTab(new ElevatorControlTab(*m_cardRunner), QStringLiteral("电梯管控"));
    m_tabs->addTab(new ClearCardTab(*m_cardRunner), QStringLiteral("清零卡"));
    m_cardRunner->addCardControl(m_localConfig->settingsPage()->scanButton());
    m_tabs->setCurrentIndex(OwnerTabIndex);
    setCentralWidget(m_tabs);
    buildStatusBar();
    // An owner's history is the change log's window, which lives with the card log's.
    connect(m_owners, &OwnerTab::historyRequested, cardReading,
            [cardReading](const QString& cardNo) {
                cardReading->showChanges(owner_columns::kTable, cardNo);
            });
    sortByHeaderClicks(m_owners->ownerList());
    sortByHeaderClicks(m_properties->propertyList());
    registerFactorySettingsKey();

    guardStore(this, [this] { m_devices->fillDeviceList(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::refreshTab);
}

void MainWindow::buildStatusBar() {
    m_loginUser = new QLabel(this);
    m_loginUser->setObjectName(QStringLiteral("loginuserp1"));
    m_loginUser->setMinimumWidth(200);
    m_comPort = new QLabel(QStringLiteral("COM口："), this);
    m_comPort->setObjectName(QStringLiteral("comstrp2"));
    m_comPort->setMinimumWidth(160);
    m_gauge->setObjectName(QStringLiteral("infoGauge1"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_gauge->setFormat(QStringLiteral("%p%"));
    m_gauge->setTextVisible(true);
    auto* cardWork = new QLabel(this);
    cardWork->setObjectName(QStringLiteral("cardWorkLabel"));
    m_cardRunner->setStatusLine(cardWork);
    auto* lastBackup = new QLabel(this);
    m_dailyBackup = new DailyBackup(m_db, lastBackup, this);
    statusBar()->addWidget(m_loginUser);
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
        m_owners->showExpiring(kDefaultExpiryDays);
    });
    statusBar()->addWidget(m_expiring);
    // Which estate's rows these are, where several desks may serve several.
    auto* database = new ElidedLabel(QStringLiteral("数据库：") + m_db.shownName(), this);
    database->setObjectName(QStringLiteral("databaseLabel"));
    statusBar()->addPermanentWidget(database);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        onFirstShow();
    }
}

void MainWindow::onFirstShow() {
    m_loginUser->setText(QStringLiteral("登录用户: ") + LoginUserName);
    m_localConfig->accountsPage()->showLoginName(LoginUserName);
    guardStore(this, [this] {
        m_comPort->setText(QStringLiteral("COM口：") + m_localConfig->settingsPage()->loadPort());
    });
    guardStore(this, [this] { m_owners->fillOwnerList(); });
    guardStore(
        this, [this] { m_expiring->setText(expiringNotice(expiringCount(expiringOwners(m_db)))); });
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
    default:
        break;
    }
}

void MainWindow::sortByHeaderClicks(ReportList* list) {
    connect(list->header(), &QHeaderView::sectionClicked, this,
            [this, list](int column) { sortReportList(list, column, m_sortDirection); });
}

// Alt+F8 works from any window of the desk and, where the session lets the
// desk grab it, from the whole desktop.
void MainWindow::registerFactorySettingsKey() {
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F8), this);
    shortcut->setObjectName(QStringLiteral("factorySettingsKey"));
    shortcut->setContext(Qt::ApplicationShortcut);
    connect(shortcut, &QShortcut::activated, this, &MainWindow::openFactorySettings);
    auto* desktopKey = new GlobalHotKey(this);
    connect(desktopKey, &GlobalHotKey::activated, this, &MainWindow::openFactorySettings);
}

void MainWindow::openFactorySettings() {
    if (m_factorySettings && !m_factorySettings->isVisible()) {
        m_factorySettings->activateWindow();
        m_factorySettings->exec();
    }
}

} // namespace corvanta
