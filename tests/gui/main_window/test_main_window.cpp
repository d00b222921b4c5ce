/*
 * Checks the main window's layout and behaviour through a fresh MainWindowFixture for each test
 * slot. The slots cover the tab captions and the starting tab, each named control's place,
 * uniqueness and visible text, the tooltips of icon-only buttons, keyboard tab order, the initial
 * state of controls, the status-bar labels, and which lists reload when a tab is selected. init
 * builds the fixture before every slot and cleanup destroys it, so no window or database state
 * carries from one slot to the next. Most slots call show() first and then reach controls by
 * object name through child<>(). captionOf reduces any control to one comparable string, so a
 * single data-driven slot can check buttons, panels, lists and combo boxes alike.
 */
#include "core/store/tables/accounts.h"
#include "gui/blacklist/owner_check_list.h"
#include "support/main_window_fixture.h"
#include "support/report_view.h"
#include "support/window_shots.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTreeView>
#include <QTreeWidget>

using namespace corvanta;

namespace {

// The texts a control shows of itself: a button's caption, a panel's title, a
// list's column headings or items, a condition box's items.
QString captionOf(QWidget* widget) {
    // The casts are tried in order and the first match wins. A QTreeWidget is also a QTreeView, so
    // it reports its headings and not its items. Any type not handled here, such as a text edit,
    // label or time edit, gives an empty string, which is why many data rows expect "".
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* panel = qobject_cast<QGroupBox*>(widget))
        return panel->title();
    if (auto* list = qobject_cast<QTreeView*>(widget)) {
        QStringList headings;
        // Headings come from the model's horizontal header, one per column and joined by '|'. A
        // two-column list with headings A and B gives "A|B".
        for (int column = 0; column < list->model()->columnCount(); ++column)
            headings << list->model()->headerData(column, Qt::Horizontal).toString();
        return headings.join(u'|');
    }
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        QStringList items;
        for (int row = 0; row < box->count(); ++row)
            items << box->itemText(row);
        // The current text is appended after '>', so items A and B with B current give "A|B>B". A
        // combo with no current item ends in a bare '>', as the devseacbb row expects.
        return items.join(u'|') + u'>' + box->currentText();
    }
    if (auto* list = qobject_cast<QListView*>(widget))
        return columnTexts(list, 0).join(u'|');
    return QString();
}

// Builds the expected item text of the two floor combos (ljlc and lc): 80 entries with the number
// zero-padded to two digits before the suffix. Floor 5 becomes "05" and floor 80 stays "80", all
// joined by '|'.
QString floorItems() {
    QStringList floors;
    for (int floor = 1; floor <= 80; ++floor)
        floors << QStringLiteral("%1层").arg(floor, 2, 10, QLatin1Char('0'));
    return floors.join(u'|');
}

} // namespace

// Each private slot is run by Qt Test. Slots ending in _data supply rows for the slot of the same
// name, which then runs once per row.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every slot, so each slot starts with a new window and database.
    void init() { m_fixture = std::make_unique<MainWindowFixture>(); }
    // Destroying the fixture here closes the window before the next slot builds its own.
    void cleanup() { m_fixture.reset(); }

    void windowOpensOnTheOwnerTab() {
        MainWindow& form = m_fixture->show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Corvanta   V1.07"));
        QCOMPARE(form.minimumSize(), QSize(991, 589));
        const QStringList captions{"读卡信息", "本地配置", "设备信息", "业主信息",
                                   "物业卡",   "黑名单",   "电梯管控", "清零卡"};
        // The count is compared first, so an extra or a missing tab fails here rather than on a
        // caption further down.
        QCOMPARE(form.tabs()->count(), captions.size());
        for (int tab = 0; tab < captions.size(); ++tab)
            QCOMPARE(form.tabs()->tabText(tab), captions.at(tab));
        // OwnerTabIndex must match the fourth caption in the list above, since the window opens
        // there.
        QCOMPARE(form.tabs()->currentIndex(), int(MainWindow::OwnerTabIndex));
        // Tab 1 shows the system configuration page first.
        QCOMPARE(
            m_fixture->child<QStackedWidget>("localConfigPages")->currentWidget()->objectName(),
            QStringLiteral("settingsPage"));
    }

    // Each row gives a tab index, a control's object name and the text captionOf should read from
    // it. An empty caption means captionOf finds no text for that control's type, or the button
    // shows only an icon.
    void everyTabHoldsItsControls_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");

        QTest::newRow("card info panel") << 0 << "cardInfoPanel"
                                         << "卡信息";
        QTest::newRow("iccontent") << 0 << "iccontent"
                                   << "";
        QTest::newRow("read card") << 0 << "readCardButton"
                                   << "读取IC卡信息";
        QTest::newRow("clear content") << 0 << "clearContentButton"
                                       << "清空内容";
        QTest::newRow("copy card") << 0 << "copyCardButton"
                                   << "IC卡复制";
        QTest::newRow("statistics") << 0 << "statisticsButton"
                                    << "统计";

        QTest::newRow("accounts button") << 1 << "accountManagementButton"
                                         << "登录帐户管理";
        QTest::newRow("settings button") << 1 << "systemSettingsButton"
                                         << "系统参数设置";
        QTest::newRow("change password link") << 1 << "changePasswordLink"
                                              << "更改帐户密码";
        QTest::newRow("manage link") << 1 << "manageAccountsLink"
                                     << "管理其他帐户";
        QTest::newRow("create link") << 1 << "createAccountLink"
                                     << "创建一个新帐户";
        QTest::newRow("change password page") << 1 << "changePasswordPage"
                                              << "更改密码";
        QTest::newRow("create page") << 1 << "createAccountPage"
                                     << "创建新帐户";
        QTest::newRow("other accounts page") << 1 << "otherAccountsPage"
                                             << "修改其他帐户";
        QTest::newRow("dlyhname") << 1 << "dlyhname"
                                  << "";
        QTest::newRow("zhlist") << 1 << "zhlist"
                                << "用户名|权限";
        QTest::newRow("change password") << 1 << "changePasswordButton"
                                         << "更改密码";
        QTest::newRow("create account") << 1 << "createAccountButton"
                                        << "创建帐户";
        QTest::newRow("operator") << 1 << "operatorRight"
                                  << "操作员";
        QTest::newRow("administrator") << 1 << "administratorRight"
                                       << "管理员";
        QTest::newRow("delete account") << 1 << "deleteAccountButton"
                                        << "删除帐户";
        QTest::newRow("system config") << 1 << "systemConfigPanel"
                                       << "系统配置";
        QTest::newRow("COMEdit2") << 1 << "COMEdit2"
                                  << "COM1>COM1";
        QTest::newRow("dxqcom") << 1 << "dxqcom"
                                << "";
        QTest::newRow("save port") << 1 << "savePortButton"
                                   << "保存";
        QTest::newRow("scan") << 1 << "scanPortsButton"
                              << "扫描串口,检查读写器是否已连接";

        QTest::newRow("device list panel") << 2 << "devListPanel"
                                           << "设备列表";
        QTest::newRow("devinfolist") << 2 << "devinfolist"
                                     << "";
        QTest::newRow("device search") << 2 << "devSearchPanel"
                                       << "搜索";
        // Two search fields and no current item, hence the trailing '>' with nothing after it; the
        // placeholder text checked elsewhere is not part of currentText.
        QTest::newRow("devseacbb") << 2 << "devseacbb"
                                   << "楼宇名称|设备编号>";
        QTest::newRow("devseacon") << 2 << "devseacon"
                                   << "";
        QTest::newRow("device search button") << 2 << "devSearchButton"
                                              << "";
        QTest::newRow("device show all") << 2 << "devShowAllButton"
                                         << "";
        QTest::newRow("device operations") << 2 << "devOperationPanel"
                                           << "操作面板";
        QTest::newRow("add device") << 2 << "addDeviceButton"
                                    << "添加设备";
        QTest::newRow("modify device") << 2 << "modifyDeviceButton"
                                       << "修改设备";
        QTest::newRow("delete device") << 2 << "deleteDeviceButton"
                                       << "删除设备";
        QTest::newRow("setting card") << 2 << "makeSettingCardButton"
                                      << "制作设置卡";

        QTest::newRow("owner list panel") << 3 << "ownerListPanel"
                                          << "业主卡列表";
        // The heading names of the owner list's three columns, in column order.
        QTest::newRow("spSkinListViewYZ") << 3 << "spSkinListViewYZ"
                                          << "卡号|姓名|住址";
        QTest::newRow("add owner") << 3 << "addOwnerButton"
                                   << "添加";
        QTest::newRow("modify owner") << 3 << "modifyOwnerButton"
                                      << "修改";
        QTest::newRow("delete owner") << 3 << "deleteOwnerButton"
                                      << "删除";
        QTest::newRow("owner card") << 3 << "makeOwnerCardButton"
                                    << "制卡";
        QTest::newRow("owner search") << 3 << "ownerSearchPanel"
                                      << "搜索";
        QTest::newRow("searchtj") << 3 << "searchtj"
                                  << "卡号|姓名|住址|设备|即将到期>姓名";
        QTest::newRow("searchcon") << 3 << "searchcon"
                                   << "";
        QTest::newRow("owner search button") << 3 << "ownerSearchButton"
                                             << "";
        QTest::newRow("owner show all") << 3 << "ownerShowAllButton"
                                        << "";
        QTest::newRow("owner info panel") << 3 << "ownerInfoPanel"
                                          << "业主信息";
        QTest::newRow("basic panel") << 3 << "ownerBasicPanel"
                                     << "基本信息";
        QTest::newRow("yzbasicinfo") << 3 << "yzbasicinfo"
                                     << "";
        QTest::newRow("floors panel") << 3 << "ownerFloorsPanel"
                                      << "可用楼宇及楼层";
        QTest::newRow("yzkzqinfo") << 3 << "yzkzqinfo"
                                   << "";
        QTest::newRow("lclb") << 3 << "lclb"
                              << "";

        QTest::newRow("property list panel") << 4 << "propertyListPanel"
                                             << "物业卡列表";
        QTest::newRow("wuyelv") << 4 << "wuyelv"
                                << "卡号|持卡人姓名|持卡人电话|所属部门|注销|备注";
        QTest::newRow("wyDBEdit2") << 4 << "wyDBEdit2"
                                   << "";
        QTest::newRow("property search") << 4 << "propertySearchPanel"
                                         << "搜索";
        QTest::newRow("wysearchtj") << 4 << "wysearchtj"
                                    << "卡号|持卡人姓名|所属部门>持卡人姓名";
        QTest::newRow("wysearchcon") << 4 << "wysearchcon"
                                     << "";
        QTest::newRow("property search button") << 4 << "propertySearchButton"
                                                << "";
        QTest::newRow("property show all") << 4 << "propertyShowAllButton"
                                           << "";
        QTest::newRow("property operations") << 4 << "propertyOperationPanel"
                                             << "操作面板";
        QTest::newRow("add property") << 4 << "addPropertyButton"
                                      << "添加物业卡信息";
        QTest::newRow("modify property") << 4 << "modifyPropertyButton"
                                         << "修改物业卡信息";
        QTest::newRow("delete property") << 4 << "deletePropertyButton"
                                         << "删除物业卡信息";
        QTest::newRow("property card") << 4 << "makePropertyCardButton"
                                       << "制作物业卡";
        QTest::newRow("cancel property") << 4 << "cancelPropertyButton"
                                         << "注销撤销物业卡";

        QTest::newRow("kzq panel") << 5 << "kzqListPanel"
                                   << "设备列表";
        QTest::newRow("spSkinListViewKZQ") << 5 << "spSkinListViewKZQ"
                                           << "设备编号|楼宇名称";
        QTest::newRow("owner group") << 5 << "kzqOwnerGroup"
                                     << "业主列表";
        QTest::newRow("KZQYZlist") << 5 << "KZQYZlist"
                                   << "";
        QTest::newRow("blacklist group") << 5 << "kzqBlacklistGroup"
                                         << "黑名单";
        QTest::newRow("KZQHMDlist") << 5 << "KZQHMDlist"
                                    << "";
        QTest::newRow("add to blacklist") << 5 << "addToBlacklistButton"
                                          << "加入黑名单";
        QTest::newRow("lift blacklist") << 5 << "liftBlacklistButton"
                                        << "取消注销状态";
        QTest::newRow("blacklist card") << 5 << "makeBlacklistCardButton"
                                        << "制作黑名单卡";
        QTest::newRow("blacklist search") << 5 << "blacklistSearchPanel"
                                          << "搜索";
        QTest::newRow("HMDSearchtj") << 5 << "HMDSearchtj"
                                     << "卡号|姓名|住址|设备>姓名";
        QTest::newRow("HMDSearchCon") << 5 << "HMDSearchCon"
                                      << "";
        QTest::newRow("blacklist search button") << 5 << "blacklistSearchButton"
                                                 << "";
        QTest::newRow("blacklist refresh") << 5 << "blacklistShowAllButton"
                                           << "";

        QTest::newRow("floor control") << 6 << "floorControlPanel"
                                       << "电梯楼层管控";
        // Compared with the full 80-entry string from floorItems; the timed-control combo lc below
        // expects the same list.
        QTest::newRow("ljlc") << 6 << "ljlc" << floorItems();
        QTest::newRow("1-40") << 6 << "spSkinCheckRadioBox1"
                              << "1-40层";
        QTest::newRow("41-80") << 6 << "spSkinCheckRadioBox2"
                               << "41-80层";
        QTest::newRow("mainfloor") << 6 << "mainfloor"
                                   << "主继电器";
        QTest::newRow("immediate card") << 6 << "makeImmediateCardButton"
                                        << "制作管控卡";
        QTest::newRow("week group") << 6 << "weekTimeGroup"
                                    << "星期和时段设置";
        // The weekday items must appear in exactly this order; captionOf joins them as the combo
        // stores them.
        QTest::newRow("Yzweek") << 6 << "Yzweek"
                                << "星期日|星期六|星期五|星期四|星期三|星期二|星期一";
        QTest::newRow("Yzstime") << 6 << "Yzstime"
                                 << "";
        QTest::newRow("Yzetime") << 6 << "Yzetime"
                                 << "";
        QTest::newRow("settrue") << 6 << "settrue"
                                 << "设置";
        QTest::newRow("setfalse") << 6 << "setfalse"
                                  << "解除设置";
        QTest::newRow("lc") << 6 << "lc" << floorItems();
        QTest::newRow("allselect") << 6 << "allselect"
                                   << "1-40层";
        QTest::newRow("sel41") << 6 << "sel41"
                               << "41-80层";
        QTest::newRow("Tmainfloor") << 6 << "Tmainfloor"
                                    << "主继电器";
        QTest::newRow("timed card") << 6 << "makeTimedCardButton"
                                    << "制作定时管控卡";

        QTest::newRow("clear group") << 7 << "clearCardGroup"
                                     << "清零卡";
        QTest::newRow("Crb1") << 7 << "Crb1"
                              << "清除定时管控卡1信息";
        QTest::newRow("Crb2") << 7 << "Crb2"
                              << "清除定时管控卡2信息";
        QTest::newRow("Crb3") << 7 << "Crb3"
                              << "清除业主黑名单信息";
        QTest::newRow("Crb4") << 7 << "Crb4"
                              << "清除物业黑名单信息";
        QTest::newRow("Crb5") << 7 << "Crb5"
                              << "所有楼层取消开放";
        QTest::newRow("clear card") << 7 << "makeClearCardButton"
                                    << "制作清零卡";
    }
    // Runs once per data row. The control is looked up under the tab's page, then across the whole
    // window, and then its caption is compared.
    void everyTabHoldsItsControls() {
        QFETCH(int, tab);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        MainWindow& form = m_fixture->show();
        // findChildren searches recursively by default, so a control nested in panels or inner
        // pages is still found under the tab's page.
        const QList<QWidget*> found = form.tabs()->widget(tab)->findChildren<QWidget*>(name);
        // Exactly one match on that page also proves the control sits on the tab the row names and
        // not on another.
        QCOMPARE(found.size(), 1);
        // Named once in the whole window, so commands can find it unambiguously.
        QCOMPARE(form.findChildren<QWidget*>(name).size(), 1);
        QCOMPARE(captionOf(found.first()), caption);
    }

    // A button that shows only an icon says what it does, to the mouse and
    // to screen readers.
    void iconButtonsSayWhatTheyDo() {
        // Any button with no caption but with an icon counts as icon-only; buttons with text, and
        // text-less buttons without an icon, are skipped.
        MainWindow& form = m_fixture->show();
        QStringList iconButtons;
        for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
            if (!button->text().isEmpty() || button->icon().isNull())
                continue;
            iconButtons << button->objectName();
            // The expected purpose comes from the object name: a name ending in ShowAllButton
            // expects the show-all text, and any other name expects the search text. For example,
            // devShowAllButton expects show-all and devSearchButton expects search.
            const QString purpose = button->objectName().endsWith(u"ShowAllButton")
                                        ? QStringLiteral("显示全部")
                                        : QStringLiteral("搜索");
            // The tooltip serves the mouse and the accessible name serves screen readers, so both
            // must carry the same text.
            QCOMPARE(button->toolTip(), purpose);
            QCOMPARE(button->accessibleName(), purpose);
        }
        // The eight are the search and show-all buttons of the device, owner, property and
        // blacklist tabs. An icon-only button added anywhere else in the window changes this
        // count.
        QCOMPARE(iconButtons.size(), 8); // search and show-all of four tabs
    }

    // Tab goes through a tab as the eye reads it: column by column, each from
    // the top down, rows from left to right.
    void tabOrderFollowsTheReadingOrder_data() {
        // Each row pairs a tab index with the full object-name sequence expected from the support
        // helper tabOrder for that tab's page.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("本地配置")
            << int(MainWindow::LocalConfigTabIndex)
            << QStringList{
                   "accountManagementButton", "systemSettingsButton",    "COMEdit2",
                   "savePortButton",          "scanPortsButton",         "verifyAfterWriteBox",
                   "backupDatabaseButton",    "restoreDatabaseButton",   "backupFolderEdit",
                   "backupsKeptEdit",         "saveBackupSettingsButton"};
        QTest::newRow("设备信息")
            << int(MainWindow::DeviceTabIndex)
            << QStringList{"devinfolist",         "devseacbb",          "devseacon",
                           "devSearchButton",     "devShowAllButton",   "addDeviceButton",
                           "modifyDeviceButton",  "deleteDeviceButton", "makeSettingCardButton",
                           "exportDevicesButton", "importDevicesButton"};
        QTest::newRow("黑名单") << int(MainWindow::BlacklistTabIndex)
                                << QStringList{"spSkinListViewKZQ",
                                               "HMDSearchtj",
                                               "HMDSearchCon",
                                               "blacklistSearchButton",
                                               "blacklistShowAllButton",
                                               "KZQYZlist",
                                               "addToBlacklistButton",
                                               "liftBlacklistButton",
                                               "makeBlacklistCardButton",
                                               "KZQHMDlist"};
    }
    // The tab is made current before the order is read, so the page's widgets are shown when
    // tabOrder walks them.
    void tabOrderFollowsTheReadingOrder() {
        QFETCH(int, tab);
        QFETCH(QStringList, order);
        MainWindow& form = m_fixture->show();
        form.tabs()->setCurrentIndex(tab);
        QCOMPARE(tabOrder(form.tabs()->widget(tab)), order);
    }

    // Checks the starting values a user sees before touching anything: the time range of the timed
    // control, both setting buttons unchecked, the property edit hidden and the device search
    // combo's placeholder.
    void timedControlStartsAsDescribed() {
        m_fixture->show();
        QCOMPARE(m_fixture->child<QTimeEdit>("Yzstime")->text(), QStringLiteral("01:00:00"));
        QCOMPARE(m_fixture->child<QTimeEdit>("Yzetime")->text(), QStringLiteral("23:59:00"));
        QVERIFY(!m_fixture->child<QAbstractButton>("settrue")->isChecked());
        QVERIFY(!m_fixture->child<QAbstractButton>("setfalse")->isChecked());
        // isVisibleTo is measured against the form, so the check holds whether or not the window
        // itself is on screen.
        QVERIFY(!m_fixture->child<QWidget>("wyDBEdit2")->isVisibleTo(m_fixture->form.get()));
        QCOMPARE(m_fixture->child<QComboBox>("devseacbb")->placeholderText(),
                 QStringLiteral("设置卡编号"));
    }

    // The stored port is changed before show(), so the port label can only read COM3 from the
    // database at show time, not from a built-in default.
    void statusBarShowsOperatorPortAndGauge() {
        m_fixture->db().update("config", "ComPort", "COM1", {{"ComPort", "COM3"}});
        m_fixture->show();
        QCOMPARE(m_fixture->child<QLabel>("loginuserp1")->text(),
                 QStringLiteral("登录用户: admin"));
        QCOMPARE(m_fixture->child<QLabel>("comstrp2")->text(), QStringLiteral("COM口：COM3"));
        QCOMPARE(m_fixture->child<QLabel>("dlyhname")->text(), QStringLiteral("admin"));
        auto* gauge = m_fixture->child<QProgressBar>("infoGauge1");
        // The gauge's text follows QProgressBar's default "%p%" format, so value 42 on the default
        // 0–100 range reads "42%".
        gauge->setValue(42);
        QCOMPARE(gauge->text(), QStringLiteral("42%"));
    }

    // Where several desks serve several estates, the window says whose rows
    // these are.
    void statusBarNamesTheDatabase() {
        // The expected path is the fixture's directory plus CardDbase.db, passed through
        // toNativeSeparators, so on Windows the slashes become backslashes.
        MainWindow& form = m_fixture->show();
        auto* label = m_fixture->child<QLabel>("databaseLabel");
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(),
                 QStringLiteral("数据库：") +
                     QDir::toNativeSeparators(m_fixture->dir() + QStringLiteral("/CardDbase.db")));
        saveWindowShot(&form, QStringLiteral("main-window-database"));
    }

    // Rows are added to the database behind the window's back after show(), so a list shows them
    // only if selecting its tab reloads it.
    void tabSelectionRefreshesItsLists() {
        CardStore& db = m_fixture->db();
        // One owner and one device exist before show(), so both lists start with one row and a
        // later count of two proves a reload.
        addOwner(db, "1", {{"姓名", "王五"}, {"住址", "1-101"}});
        addDevice(db, "3", "一号楼");
        MainWindow& form = m_fixture->show();
        auto* owners = m_fixture->child<QTreeView>("spSkinListViewYZ");
        QCOMPARE(rowCount(owners), 1);
        QCOMPARE(rowCount(m_fixture->child<QListView>("devinfolist")), 1);

        addOwner(db, "2", {{"姓名", "赵六"}, {"住址", "1-102"}});
        addPropertyCard(db, "65001", {{"持卡人姓名", "钱七"}, {"注销状态", "1"}});
        // Stale text is planted in the owner details and the building's owner list, so their
        // clearing on tab selection can be seen.
        m_fixture->child<QTextEdit>("yzbasicinfo")->setPlainText("stale");
        m_fixture->child<OwnerCheckList>("KZQYZlist")
            ->owners()
            ->setEntries({{{"9", "stale"}, "stale"}});

        form.tabs()->setCurrentIndex(MainWindow::PropertyTabIndex);
        auto* cards = m_fixture->child<QTreeView>("wuyelv");
        QCOMPARE(rowCount(cards), 1);
        // Column 4 shows the stored cancel flag "1" as a word rather than the digit.
        QCOMPARE(cellText(cards, 0, 4), QStringLiteral("是"));
        form.tabs()->setCurrentIndex(MainWindow::BlacklistTabIndex);
        auto* buildings = m_fixture->child<QTreeWidget>("spSkinListViewKZQ");
        QCOMPARE(buildings->topLevelItemCount(), 1);
        QCOMPARE(buildings->topLevelItem(0)->text(0), QStringLiteral("3"));
        QCOMPARE(buildings->topLevelItem(0)->text(1), QStringLiteral("一号楼"));
        // No building is selected after the reload, so the planted entry is gone and the list is
        // empty.
        QCOMPARE(rowCount(m_fixture->child<QListView>("KZQYZlist")), 0);
        form.tabs()->setCurrentIndex(MainWindow::OwnerTabIndex);
        QCOMPARE(rowCount(owners), 2);
        QCOMPARE(cellText(owners, 1, 1), QStringLiteral("赵六"));
        // Returning to the owner tab reloads two owners and also clears the details, since no
        // owner is selected.
        QVERIFY(m_fixture->child<QTextEdit>("yzbasicinfo")->toPlainText().isEmpty());
        // The device tab refreshes nothing on selection; only its own commands do.
        addDevice(db, "4", "二号楼");
        form.tabs()->setCurrentIndex(MainWindow::DeviceTabIndex);
        QCOMPARE(rowCount(m_fixture->child<QListView>("devinfolist")), 1);
    }

    // Saves a screenshot of every tab and of some inner pages, for a person to inspect; it asserts
    // nothing about the picture.
    void tabsRenderForInspection() {
        // Set CORVANTA_SHOTS to a directory to look at every tab.
        if (!windowShotsWanted())
            QSKIP("CORVANTA_SHOTS not set");
        // Some rows in the lists, one of them selected, to see the selection's colour.
        CardStore& db = m_fixture->db();
        // All three devices share number "1"; only their names differ, which is enough for three
        // rows in the device list.
        for (const char* name : {"一号楼", "二号楼", "三号楼"})
            addDevice(db, "1", name);
        for (const char* card : {"65001", "65002", "65003"})
            addPropertyCard(db, card, {{"持卡人姓名", "钱七"}, {"注销状态", "0"}});
        MainWindow& form = m_fixture->show();
        // The same size as the window's minimum checked in windowOpensOnTheOwnerTab, so the shots
        // show the smallest layout.
        form.resize(991, 589);
        for (int tab = 0; tab < form.tabs()->count(); ++tab) {
            form.tabs()->setCurrentIndex(tab);
            if (tab == MainWindow::DeviceTabIndex)
                selectRow(m_fixture->child<QAbstractItemView>("devinfolist"), 1);
            if (tab == MainWindow::PropertyTabIndex)
                selectRow(m_fixture->child<QAbstractItemView>("wuyelv"), 1);
            // Files are named tab0 to tab7 after the outer tab index.
            saveWindowShot(&form, QStringLiteral("tab%1").arg(tab));
        }
        // The inner pages the tabs open on are not the only ones.
        const auto shoot = [&form](const QString& name) { saveWindowShot(&form, name); };
        form.tabs()->setCurrentIndex(MainWindow::ElevatorControlTabIndex);
        // Index 1 of the inner floor-control tabs is the timed page, which the loop above never
        // opens.
        m_fixture->child<QTabWidget>("floorControlTabs")->setCurrentIndex(1);
        shoot(QStringLiteral("tab6_timed"));
        form.tabs()->setCurrentIndex(MainWindow::LocalConfigTabIndex);
        // The account is stored before the clicks, so the account pages are shot with a stored
        // account in the database.
        Accounts(db).create(QStringLiteral("admin"), QStringLiteral("pw"), QStringLiteral("1"));
        m_fixture->click("accountManagementButton");
        shoot(QStringLiteral("tab1_password"));
        m_fixture->click("createAccountLink");
        shoot(QStringLiteral("tab1_new_account"));
    }

private:
    // Owned for one slot only: created in init, destroyed in cleanup, and null in between.
    std::unique_ptr<MainWindowFixture> m_fixture;
};

// QTEST_MAIN supplies main() for this test. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
