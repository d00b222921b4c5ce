/*
 * Drives the export, import, backup and restore buttons of the main window through a
 * MainWindowFixture and checks the files, boxes and rows that result. Each test gets a new fixture
 * from init: an administrator, devices "1" (A栋) and "2" (B栋), owner "7" named 旧名, a clock fixed at
 * 2026-03-04 05:06:07, and file choosers that answer on their own. A test sets the path the next
 * chooser returns with FileDialog::setNextPath, clicks a button, then drains what was asked and
 * shown with FileDialog::takeAsked and MessageBox::takeShown. Expected export bytes come from
 * exportTable on the same store, so these tests follow the exporter's format instead of fixing it.
 */
#include "core/base/clock.h"
#include "core/store/tables/database_copy.h"
#include "core/transfer/csv.h"
#include "core/transfer/table_transfer.h"
#include "gui/widgets/file_dialog.h"
#include "support/file_mode.h"
#include "support/floor_flags.h"
#include "support/main_window_fixture.h"
#include "support/report_view.h"
#include "support/window_shots.h"

#include <QComboBox>
#include <QDir>
#include <QListView>
#include <QTabWidget>
#include <QTreeView>

using namespace corvanta;

namespace {

// A file that cannot be opened reads as an empty array, so a missing export fails the comparison
// instead of stopping the helper.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One complete owner record, 33 fields in the owner transfer column order, where only the card
// number and name vary; the "1-3" floor field is what later shows up in lc1 as floorFlags({1, 2,
// 3}).
QString ownerLine(const QString& cardNo, const QString& name) {
    return csvLine({cardNo,       name,       "1-101", "555",     "1",        "00",       "0",
                    "2099/01/01", "",         "0",     "0000000", "01:00:00", "23:59:59", "0",
                    "2026/01/02", "03:04:05", "",      "A栋",     "1-3",      "",         "",
                    "",           "",         "",      "",        "",         "",         "",
                    "",           "",         "",      "",        ""});
}

} // namespace

// "导出" and "导入" on the device, owner and property-card tabs, "备份数据库" and "恢复数据库"
// on the page "系统配置", through their real buttons; the file choosers and
// the boxes answer as the test says.
class TestDataWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> m_fixture;

    // Every file a test writes or expects sits in the fixture's folder, which is also where the
    // choosers' suggested names are checked to point.
    QString path(const QString& name) const { return QDir(m_fixture->dir()).filePath(name); }
    // The fixture's own store, the one the window writes through, so counts read here see what a
    // click just did.
    CardStore& db() { return m_fixture->db(); }

    // Truncates, so a file left by an earlier step of the same test is fully replaced.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // show() is called on every switch and returns the window, so a test may switch tabs before
    // anything else has shown it.
    void showTab(int index) { m_fixture->show().tabs()->setCurrentIndex(index); }

    // Writes a BOM-led UTF-8 sheet with the full owner header and clicks import; csvLine ends each
    // record itself, which is why the lines are joined with no separator. The resulting boxes are
    // left for the caller to take.
    void importOwners(const QStringList& lines) {
        writeFile(
            "owners.csv",
            utf8ByteOrderMark() +
                (csvLine(transferColumns(TransferTable::Owners)) + lines.join(QString())).toUtf8());
        FileDialog::setNextPath(path("owners.csv"));
        m_fixture->click("importOwnersButton");
    }

private slots:
    // The clock is fixed before anything runs, so imported creation dates and the dated backup
    // names are known in advance.
    void init() {
        m_fixture = std::make_unique<MainWindowFixture>();
        m_fixture->addAdministrator();
        FileDialog::setAnswering(true);
        Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        m_fixture->addDevice("1", "A栋");
        m_fixture->addDevice("2", "B栋");
        m_fixture->addOwner("7", {{"姓名", "旧名"}, {"kzqname1", "A栋"}});
    }
    // The fixture is dropped first, while the chooser answering and the fixed clock it may still
    // rely on are in place.
    void cleanup() {
        m_fixture.reset();
        FileDialog::setAnswering(false);
        Clock::reset();
    }

    // The whole table goes out, not only what a search left in the list.
    void deviceExportWritesTheWholeTable() {
        showTab(MainWindow::DeviceTabIndex);
        // The first search field is chosen and the search for B栋 leaves one of the two devices in
        // the list.
        m_fixture->child<QComboBox>("devseacbb")->setCurrentIndex(0);
        m_fixture->type("devseacon", "B栋");
        m_fixture->click("devSearchButton");
        QCOMPARE(rowCount(m_fixture->child<QListView>("devinfolist")), 1);

        FileDialog::setNextPath(path("devices.csv"));
        // Two records are expected below even though the list shows one: the export ignores the
        // search.
        m_fixture->click("exportDevicesButton");
        const QList<FileDialog::Asked> asked = FileDialog::takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().caption, QStringLiteral("导出设备信息"));
        // The suggested name sits in the database's folder, not in the path the chooser returned
        // last time.
        QCOMPARE(asked.first().suggested, path("设备信息.csv"));
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        // The message gives the path in native separators, so the check must convert it too.
        QCOMPARE(shown.first().text, QStringLiteral("导出成功：2条记录已写入 %1。")
                                         .arg(QDir::toNativeSeparators(path("devices.csv"))));
        QCOMPARE(bytesOf(path("devices.csv")), exportTable(db(), TransferTable::Devices).bytes);
    }

    // An export holds names, addresses and telephone numbers: it is its
    // owner's alone, as the database is, also where an open file was before.
    void exportedFileIsItsOwnersAlone() {
        // An existing file readable by group and others is made first; the export must end it as
        // 0600, so permissions are set on an overwritten file, not only on a new one.
        QFile earlier(path("owners.csv"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.close();
        QVERIFY(QFile::setPermissions(path("owners.csv"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
        showTab(MainWindow::OwnerTabIndex);
        FileDialog::setNextPath(path("owners.csv"));
        m_fixture->click("exportOwnersButton");
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QCOMPARE(bytesOf(path("owners.csv")), exportTable(db(), TransferTable::Owners).bytes);
        QCOMPARE(permissionBits(path("owners.csv")), 0600);
    }

    // Property cards go out and come back through the property tab's buttons.
    void propertyCardsRoundTripThroughTheTab() {
        addPropertyCard(db(), "65001", {{"持卡人姓名", "钱七"}, {"注销状态", "0"}});
        // A name with an apostrophe, a comma and double quotes exercises CSV quoting on the way
        // out and back.
        addPropertyCard(db(), "65002", {{"持卡人姓名", "O'Brien, \"保安\""}});
        showTab(MainWindow::PropertyTabIndex);
        FileDialog::setNextPath(path("property.csv"));
        m_fixture->click("exportPropertyButton");
        QCOMPARE(FileDialog::takeAsked().size(), 1);
        QCOMPARE(bytesOf(path("property.csv")),
                 exportTable(db(), TransferTable::PropertyCards).bytes);
        MessageBox::takeShown();

        // Emptying the table and refreshing the list first means the two rows checked at the end
        // can only have been listed by the import itself.
        db().removeAll("wuyecard");
        m_fixture->click("propertyShowAllButton");
        FileDialog::setNextPath(path("property.csv"));
        m_fixture->click("importPropertyButton");
        QCOMPARE(db().count("wuyecard"), 2);
        QCOMPARE(db().findFirst("wuyecard", "卡号", "65002")->value("持卡人姓名"),
                 QStringLiteral("O'Brien, \"保安\""));
        auto* list = m_fixture->child<QTreeView>("wuyelv");
        QCOMPARE(columnTexts(list, 0), QStringList({"65001", "65002"}));
    }

    // No next path is set, so each chooser comes back empty and is taken as cancelled: one
    // question asked, no box, and the one owner from init untouched.
    void cancelledChooserDoesNothing() {
        showTab(MainWindow::OwnerTabIndex);
        for (const char* button : {"exportOwnersButton", "importOwnersButton"}) {
            m_fixture->click(button);
            QCOMPARE(FileDialog::takeAsked().size(), 1);
            QCOMPARE(MessageBox::takeShown().size(), 0);
        }
        QCOMPARE(db().count("UserIcinfo"), 1);
    }

    void ownerImportAddsRowsAndListsThem() {
        showTab(MainWindow::OwnerTabIndex);
        auto* list = m_fixture->child<QTreeView>("spSkinListViewYZ");
        QCOMPARE(columnTexts(list, 0), QStringList{"7"});
        importOwners({ownerLine("8", "甲"), ownerLine("9", "乙")});
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("提示"));
        QCOMPARE(shown.first().text, QStringLiteral("导入成功：新增2条记录。"));
        QCOMPARE(columnTexts(list, 0), (QStringList{"7", "8", "9"}));
        // The sheet's "1-3" is stored as the flags for floors 1, 2 and 3.
        QCOMPARE(db().findFirst("UserIcinfo", "卡号", "9")->value("lc1"), floorFlags({1, 2, 3}));
    }

    void badRowsAreToldAndNothingIsStored() {
        showTab(MainWindow::OwnerTabIndex);
        QStringList lines;
        for (int card = 65000; card < 65012; ++card)
            lines << ownerLine(QString::number(card), "甲");
        importOwners(QStringList{ownerLine("8", "甲")} + lines);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("警告"));
        QVERIFY2(
            shown.first().text.startsWith(
                "文件中有12行不能导入，没有保存任何记录：\n第3行：卡号“65000”超出最大值64999\n"),
            qPrintable(shown.first().text));
        // The box text lists ten of the twelve refused lines, hence 12 − 10 = 2 more pointed to
        // the details, which hold all twelve.
        QVERIFY(shown.first().text.endsWith("……另有2行，见详细信息。"));
        QCOMPARE(shown.first().details.split('\n').size(), 12);
        QVERIFY(shown.first().details.endsWith("第14行：卡号“65011”超出最大值64999"));
        // Import is all or nothing: the valid card 8 is not stored either, and the list still
        // shows only "7".
        QCOMPARE(db().count("UserIcinfo"), 1);
        QCOMPARE(columnTexts(m_fixture->child<QTreeView>("spSkinListViewYZ"), 0), QStringList{"7"});
    }

    // A file of a few hundred refused lines lists the first fifty in the
    // box's details, then how many more there are.
    void longReportsStopAfterFiftyLines() {
        showTab(MainWindow::OwnerTabIndex);
        QStringList lines;
        for (int card = 65000; card < 65060; ++card)
            lines << ownerLine(QString::number(card), "甲");
        importOwners(lines);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        const QStringList details = shown.first().details.split('\n');
        QCOMPARE(details.size(), 51);
        QCOMPARE(details[49], QStringLiteral("第51行：卡号“65049”超出最大值64999"));
        QCOMPARE(details[50], QStringLiteral("……另有10行不能导入。"));
    }

    // A sheet with only the columns a record needs is taken; every field it
    // leaves out holds what the add window stores for a new record.
    void sheetWithTheRequiredColumnsTakesTheAddWindowsDefaults_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Row>("stored");
        QTest::newRow("devices") << int(MainWindow::DeviceTabIndex) << "importDevicesButton"
                                 << "controlinfo"
                                 << "ControlName"
                                 << QByteArray("ControlNo,ControlName\r\n3,C栋\r\n")
                                 << addedDeviceRow("3", "C栋");
        // Creation date and time come from the fixed clock, and lc1 from the sheet's "1-3".
        const Row owner = withEmptySlots(fullOwnerRow("8", {{"姓名", "甲"},
                                                            {"创建日期", "2026/03/04"},
                                                            {"创建时间", "05:06:07"},
                                                            {"kzqname1", "A栋"},
                                                            {"lc1", floorFlags({1, 2, 3})}}));
        QTest::newRow("owners, the sheet of an estate office")
            << int(MainWindow::OwnerTabIndex) << "importOwnersButton"
            << "UserIcinfo"
            << "卡号"
            << QByteArray("卡号,姓名,住址,电话,kzqname1,lc1\r\n8,甲,1-101,555,A栋,1-3\r\n")
            << owner;
        QTest::newRow("property cards")
            << int(MainWindow::PropertyTabIndex) << "importPropertyButton"
            << "wuyecard"
            << "卡号" << QByteArray("卡号,持卡人姓名\r\n65003,甲\r\n")
            << Row{{"卡号", "65003"}, {"持卡人姓名", "甲"}, {"持卡人电话", ""},
                   {"所属部门", ""},  {"注销状态", "0"},    {"备注", ""}};
    }
    void sheetWithTheRequiredColumnsTakesTheAddWindowsDefaults() {
        QFETCH(int, tab);
        QFETCH(QString, button);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QByteArray, file);
        QFETCH(Row, stored);
        showTab(tab);
        writeFile("sheet.csv", utf8ByteOrderMark() + file);
        FileDialog::setNextPath(path("sheet.csv"));
        m_fixture->click(button);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("导入成功：新增1条记录。"));
        std::optional<Row> row = db().findFirst(table, key, stored.value(key));
        QVERIFY(row);
        // The id is assigned by the database, so it is dropped before comparing with the expected
        // row.
        row->remove("id");
        QCOMPARE(*row, stored);
    }

    // A header without a column a record needs names just that column, and a
    // column the table does not know is named rather than dropped.
    void headerNamesWhatIsMissingOrUnknown_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("told");
        QTest::newRow("owner without a name")
            << int(MainWindow::OwnerTabIndex) << "importOwnersButton"
            << QByteArray("卡号,住址,kzqname1,lc1") << "第1行：标题行不对（缺少列 姓名）";
        QTest::newRow("property card without its number")
            << int(MainWindow::PropertyTabIndex) << "importPropertyButton"
            << QByteArray("持卡人姓名,所属部门") << "第1行：标题行不对（缺少列 卡号）";
        QTest::newRow("device without either")
            << int(MainWindow::DeviceTabIndex) << "importDevicesButton" << QByteArray("sxtime")
            << "第1行：标题行不对（缺少列 ControlNo、ControlName）";
        QTest::newRow("misspelt column")
            << int(MainWindow::PropertyTabIndex) << "importPropertyButton"
            << QByteArray("卡号,持卡人姓名,所属部分")
            << "第1行：标题行不对（不认识的列 所属部分），可用的列："
               "卡号,持卡人姓名,持卡人电话,所属部门,注销状态,备注";
    }
    void headerNamesWhatIsMissingOrUnknown() {
        QFETCH(int, tab);
        QFETCH(QString, button);
        QFETCH(QByteArray, header);
        QFETCH(QString, told);
        showTab(tab);
        // Counts taken before the import so each table can be shown unchanged; property cards are
        // compared with zero because init adds none.
        const int devices = db().count("controlinfo");
        const int owners = db().count("UserIcinfo");
        // A header line only, so any refusal comes from the header and not from a record.
        writeFile("sheet.csv", utf8ByteOrderMark() + header + "\r\n");
        FileDialog::setNextPath(path("sheet.csv"));
        m_fixture->click(button);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("警告"));
        QCOMPARE(shown.first().details, told);
        QCOMPARE(db().count("controlinfo"), devices);
        QCOMPARE(db().count("UserIcinfo"), owners);
        QCOMPARE(db().count("wuyecard"), 0);
    }

    void existingRowsAreUpdatedOnlyWhenTheOperatorSaysSo() {
        showTab(MainWindow::OwnerTabIndex);
        // The first run answers no to the question about existing rows: nothing is stored, not
        // even the new card 8, and "7" keeps its old name.
        MessageBox::setNextAnswer(false);
        importOwners({ownerLine("7", "新名"), ownerLine("8", "甲")});
        QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("文件中有1行的记录已存在：\n"
                                                    "第2行：卡号“7”已存在\n"
                                                    "要用文件中的内容更新这些记录吗?"));
        QCOMPARE(db().count("UserIcinfo"), 1);
        QCOMPARE(db().findFirst("UserIcinfo", "卡号", "7")->value("姓名"), QStringLiteral("旧名"));

        MessageBox::setNextAnswer(true);
        importOwners({ownerLine("7", "新名"), ownerLine("8", "甲")});
        shown = MessageBox::takeShown();
        // Answering yes gives two boxes, the question and the result, with card 8 added and card 7
        // updated.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().text, QStringLiteral("导入成功：新增1条记录，更新1条记录。"));
        QCOMPARE(db().findFirst("UserIcinfo", "卡号", "7")->value("姓名"), QStringLiteral("新名"));
        QCOMPARE(db().count("UserIcinfo"), 2);
    }

    void deviceImportRefreshesTheList() {
        showTab(MainWindow::DeviceTabIndex);
        // The byte order mark is written out by hand here; the list goes from the two init devices
        // to three.
        writeFile("devices.csv", "\xEF\xBB\xBF"
                                 "ControlNo,ControlName,sxtime,dxtime,kzqtime,fkldtime\r\n"
                                 "3,C栋,5,1,5,120\r\n");
        FileDialog::setNextPath(path("devices.csv"));
        m_fixture->click("importDevicesButton");
        QCOMPARE(MessageBox::takeShown().first().text, QStringLiteral("导入成功：新增1条记录。"));
        QCOMPARE(rowCount(m_fixture->child<QListView>("devinfolist")), 3);
    }

    void backupSuggestsADatedNameAndWritesACopy() {
        showTab(MainWindow::LocalConfigTabIndex);
        const QString backup = path("backup.db");
        FileDialog::setNextPath(backup);
        m_fixture->click("backupDatabaseButton");
        const QList<FileDialog::Asked> asked = FileDialog::takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().caption, QStringLiteral("备份数据库"));
        // The suggested name carries the fixed clock's date and time, 2026-03-04 05:06:07 giving
        // 20260304-050607.
        QCOMPARE(asked.first().suggested, path("CardDbase-20260304-050607.db"));
        QCOMPARE(MessageBox::takeShown().first().text,
                 QStringLiteral("数据库已备份到 %1。").arg(QDir::toNativeSeparators(backup)));
        QCOMPARE(CardStore(backup).count("UserIcinfo"), 1);
    }

    // An operator's restore would replace every desk's records, accounts
    // included: it stops before the chooser.
    void restoreIsTheAdministratorsOnly() {
        // An account created with "0" in place of the administrator's level, made the logged-in
        // user, is turned away before any chooser opens.
        Accounts(db()).create("值班员", "pw", "0");
        LoginUserName = QStringLiteral("值班员");
        showTab(MainWindow::LocalConfigTabIndex);
        m_fixture->click("restoreDatabaseButton");
        QVERIFY(FileDialog::takeAsked().isEmpty());
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("没有权限!"));
        QCOMPARE(db().count("UserIcinfo"), 1);
    }

    void restoreRefusesAFileNamingWhy() {
        showTab(MainWindow::LocalConfigTabIndex);
        // A CSV text is not a database file, so the restore is refused with that reason and the
        // store keeps its one owner.
        writeFile("owners.csv", "卡号,姓名\r\n");
        FileDialog::setNextPath(path("owners.csv"));
        m_fixture->click("restoreDatabaseButton");
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("警告"));
        QCOMPARE(
            shown.first().text,
            QStringLiteral("不能用文件 %1 恢复数据库：文件不是数据库文件。数据库没有任何改变。")
                .arg(QDir::toNativeSeparators(path("owners.csv"))));
        QCOMPARE(db().count("UserIcinfo"), 1);
    }

    void restoreAsksKeepsACopyAndReloads() {
        showTab(MainWindow::LocalConfigTabIndex);
        const QString backup = path("backup.db");
        // The backup holds one owner; adding "8" afterwards leaves two in the store, so a restore
        // is visible as a drop back to one.
        backupDatabase(db(), backup);
        m_fixture->addOwner("8", {{"kzqname1", "A栋"}});

        // Answering no to the restore question leaves both owners and shows only that question.
        MessageBox::setNextAnswer(false);
        FileDialog::setNextPath(backup);
        m_fixture->click("restoreDatabaseButton");
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QCOMPARE(db().count("UserIcinfo"), 2);

        FileDialog::setNextPath(backup);
        m_fixture->click("restoreDatabaseButton");
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        // The second run shows the question and then the result; the replaced database is kept
        // under the dated name and still holds both owners.
        QCOMPARE(shown.size(), 2);
        const QString kept = path("CardDbase-20260304-050607.db");
        QCOMPARE(shown.last().text,
                 QStringLiteral("数据库已恢复，数据已重新载入。原来的数据库已另存为 %1。")
                     .arg(QDir::toNativeSeparators(kept)));
        QCOMPARE(db().count("UserIcinfo"), 1);
        QCOMPARE(CardStore(kept).count("UserIcinfo"), 2);
    }

    void pagesWithTheNewButtonsRender() {
        // Set CORVANTA_SHOTS to a directory to look at the pages.
        if (!windowShotsWanted())
            QSKIP("CORVANTA_SHOTS not set");
        MainWindow& form = m_fixture->show();
        // A fixed size so the saved pages come out alike from run to run.
        form.resize(991, 589);
        for (const int tab : {int(MainWindow::LocalConfigTabIndex), int(MainWindow::DeviceTabIndex),
                              int(MainWindow::OwnerTabIndex)}) {
            form.tabs()->setCurrentIndex(tab);
            saveWindowShot(&form, QStringLiteral("data-tab%1").arg(tab));
        }
    }
};

// Supplies the test program's main, which runs every private slot above in turn.
QTEST_MAIN(TestDataWindows)
#include "test_data_windows.moc"
