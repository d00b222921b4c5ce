/*
 * Tests what one desk's windows do when a second CardStore on the same database file, with its own
 * operator and desk name, changes, deletes or restores the records those windows show. init makes
 * a fresh database with one device, one owner and one property card, shows the main window and
 * opens that second connection as m_other. The three Record constants drive data-driven tests
 * through the helpers openModify, otherDeskSets, typeInto, field and stored. A modify window's
 * save merges columns that only the other desk changed, refuses a column both desks changed with a
 * box naming who changed it, and reports a deletion or a restore. List deletes, the blacklist
 * move, cancellation, factory settings, the settings page and the account list either ask again or
 * follow the other desk. Answers for message boxes are queued with MessageBox::setNextAnswer
 * before a click, and the boxes shown are read back with takeShown or shownText.
 */
#include "core/base/clock.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/change_watch.h"
#include "core/store/tables/database_copy.h"
#include "gui/local_config/factory_settings_dialog.h"
#include "gui/main_window/main_window.h"
#include "gui/main_window/record_windows.h"
#include "gui/widgets/message_box.h"
#include "support/floor_flags.h"
#include "support/main_window_fixture.h"
#include "support/record_window.h"
#include "support/report_view.h"
#include "support/shown_boxes.h"
#include "support/window_shots.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTest>
#include <QTreeWidget>

using namespace corvanta;

namespace {

// One of the records two desks edit at once: where the desk shows it, the
// field its modify window changes and one only the other desk changes.
struct Record {
    // Index given to the main window's tab widget by showList.
    int tab;
    const char* tabName;
    // Object name of the list whose first column holds key; showList finds the row there.
    const char* listName;
    const char* modifyButton;
    // Object name that recordWindow looks up after modifyButton is clicked.
    const char* windowName;
    // table, keyColumn and key name the single row that m_other updates or removes and that stored
    // reads back.
    const char* table;
    const char* keyColumn;
    const char* key;
    const char* field;   // this desk's line edit
    const char* column;  // its stored column
    const char* caption; // as the window names it
    // A column only the other desk writes in the merge tests, so it never clashes with field.
    const char* theirColumn;
    // Success text of the save, checked after a "提示|" caption.
    const char* saved;
};

// Owner 7 from init. Its window edits the address, and the other desk changes the phone number.
const Record kOwner{MainWindow::OwnerTabIndex,
                    "ownerTab",
                    "spSkinListViewYZ",
                    "modifyOwnerButton",
                    "TModifyzinfoForm",
                    "UserIcinfo",
                    "卡号",
                    "7",
                    "YzAddress",
                    "住址",
                    "业主地址",
                    "电话",
                    "修改业主信息成功!"};
// The device row keyed by its name A栋. Its window edits devNo, which is stored as ControlNo; init
// stores 3 there, the value the delete tests show.
const Record kBuilding{MainWindow::DeviceTabIndex,
                       "deviceTab",
                       "devinfolist",
                       "modifyDeviceButton",
                       "TModifdevForm",
                       "controlinfo",
                       "ControlName",
                       "A栋",
                       "devNo",
                       "ControlNo",
                       "设备编号",
                       "sxtime",
                       "修改设备信息成功!"};
// Property card 65001. Its window edits the holder name, and the other desk changes the holder
// phone.
const Record kPropertyCard{MainWindow::PropertyTabIndex,
                           "propertyTab",
                           "wuyelv",
                           "modifyPropertyButton",
                           "TModifywyForm",
                           "wuyecard",
                           "卡号",
                           "65001",
                           "wyName",
                           "持卡人姓名",
                           "持卡人姓名",
                           "持卡人电话",
                           "修改物业卡信息成功!"};

// The Record strings are UTF-8 literals holding Chinese text, so they are converted with fromUtf8.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// Lets QTest data columns and QFETCH carry pointers to the three Record constants.
Q_DECLARE_METATYPE(const Record*)

// A desk's modify windows beside a second desk on the same records: a second
// connection to the same database, which saves while the window is open.
class TestEditsFromTwoDesks : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // This fixed time is the time every refusal box gives for the other desk's change,
        // 2026-03-04 05:06:07, because both connections read the same clock.
        Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        m_fixture = std::make_unique<MainWindowFixture>();
        CardStore& db = m_fixture->freshDatabase();
        addDevice(db, addedDeviceRow(QStringLiteral("3"), QStringLiteral("A栋")));
        // Owner 7 belongs to building A栋 with floors 1 and 2. Its phone 111 is the old value in
        // the later ask-again texts.
        m_fixture->addOwner(QStringLiteral("7"), {{"姓名", "张三"},
                                                  {"住址", "1-101"},
                                                  {"电话", "111"},
                                                  {"kzqname1", "A栋"},
                                                  {"lc1", floorFlags({1, 2})}});
        addPropertyCard(db, QStringLiteral("65001"),
                        {{"持卡人姓名", "王五"}, {"持卡人电话", "555"}, {"注销状态", "0"}});
        m_main = &m_fixture->show();
        // Builds the record windows that openModify and recordWindow later look up by object name.
        createRecordWindows(db, m_main);
        // Refuse makes the second connection open the existing file, never create a new one. A
        // failed open stops init with the connection's own error text.
        m_other = std::make_unique<CardStore>(db.filePath(), MissingFile::Refuse);
        QVERIFY2(m_other->isOpen(), qPrintable(m_other->openError()));
        // This operator and desk name are what the refusal and notice texts must show as the one
        // who changed the row.
        m_other->setOperator(QStringLiteral("李工"));
        m_other->setDesk(QStringLiteral("门岗"));
        // Drops boxes shown during setup, so each test's takeShown sees only its own.
        MessageBox::takeShown();
    }
    void cleanup() {
        m_other.reset();
        m_fixture.reset();
        Clock::reset();
    }

    void fieldsOnlyTheOtherDeskChangedAreKept_data() { records(); }
    void fieldsOnlyTheOtherDeskChangedAreKept() {
        QFETCH(const Record*, record);
        QDialog* window = openModify(*record);
        // The other desk saves 42 in a column this window does not edit, after the window has read
        // the row.
        otherDeskSets(*record, text(record->theirColumn), QStringLiteral("42"));
        typeInto(window, *record, QStringLiteral("8"));
        clickNamed(window, QStringLiteral("saveButton"));
        // The merge is told as an extra line under the usual success text. The window closes, and
        // both the typed 8 and the other desk's 42 are stored.
        QCOMPARE(test::shownText(), QStringLiteral("提示|") + text(record->saved) +
                                        QStringLiteral("\n已合并其他工作站的修改"));
        QVERIFY(!window->isVisible());
        QCOMPARE(stored(*record, text(record->column)), QStringLiteral("8"));
        QCOMPARE(stored(*record, text(record->theirColumn)), QStringLiteral("42"));
    }

    void aSaveWithNoOtherChangeSaysNothingMore_data() { records(); }
    void aSaveWithNoOtherChangeSaysNothingMore() {
        QFETCH(const Record*, record);
        QDialog* window = openModify(*record);
        typeInto(window, *record, QStringLiteral("8"));
        clickNamed(window, QStringLiteral("saveButton"));
        // With nothing changed elsewhere, the box is only the record's own success text.
        QCOMPARE(test::shownText(), QStringLiteral("提示|") + text(record->saved));
        QCOMPARE(stored(*record, text(record->column)), QStringLiteral("8"));
    }

    void aFieldChangedByBothIsRefusedAndNamesWhoChangedIt_data() { records(); }
    void aFieldChangedByBothIsRefusedAndNamesWhoChangedIt() {
        QFETCH(const Record*, record);
        QDialog* window = openModify(*record);
        // Both desks now change the same column: the other to 9, this window to 8.
        otherDeskSets(*record, text(record->column), QStringLiteral("9"));
        typeInto(window, *record, QStringLiteral("8"));
        // A no cancels the save. The window stays open with 8 typed, and the stored 9 is
        // untouched.
        MessageBox::setNextAnswer(false); // 取消
        clickNamed(window, QStringLiteral("saveButton"));
        const QList<MessageBox::Shown> boxes = MessageBox::takeShown();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().caption, QStringLiteral("警告"));
        const QString said = boxes.first().text;
        QVERIFY2(said.contains(
                     QStringLiteral("「%1」已由 李工 在工作站 门岗 于 2026-03-04 05:06:07 修改")
                         .arg(text(record->caption))),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("本窗口的值：8")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("已保存的值：9")), qPrintable(said));
        QVERIFY(window->isVisible());
        QCOMPARE(field(window, *record)->text(), QStringLiteral("8"));
        QCOMPARE(stored(*record, text(record->column)), QStringLiteral("9"));

        // 重新载入, and yes to dropping the edits: the stored row shows, and
        // a save from there is no conflict.
        MessageBox::setNextAnswer(true);
        MessageBox::setNextAnswer(true);
        clickNamed(window, QStringLiteral("saveButton"));
        QCOMPARE(MessageBox::takeShown().size(), 2);
        QVERIFY(window->isVisible());
        QCOMPARE(field(window, *record)->text(), QStringLiteral("9"));
        typeInto(window, *record, QStringLiteral("10"));
        clickNamed(window, QStringLiteral("saveButton"));
        QCOMPARE(test::shownText(), QStringLiteral("提示|") + text(record->saved));
        QCOMPARE(stored(*record, text(record->column)), QStringLiteral("10"));
    }

    void reloadAskedAgainKeepsTheEdits_data() { records(); }
    void reloadAskedAgainKeepsTheEdits() {
        QFETCH(const Record*, record);
        QDialog* window = openModify(*record);
        otherDeskSets(*record, text(record->column), QStringLiteral("9"));
        typeInto(window, *record, QStringLiteral("8"));
        // Reload is chosen, but the second box keeps the edits, so the field still shows 8 and
        // nothing is written.
        MessageBox::setNextAnswer(true);  // 重新载入
        MessageBox::setNextAnswer(false); // but keep the edits after all
        clickNamed(window, QStringLiteral("saveButton"));
        QCOMPARE(field(window, *record)->text(), QStringLiteral("8"));
        QCOMPARE(stored(*record, text(record->column)), QStringLiteral("9"));
    }

    void aRecordDeletedMeanwhileIsTold_data() { records(); }
    void aRecordDeletedMeanwhileIsTold() {
        QFETCH(const Record*, record);
        QDialog* window = openModify(*record);
        // Removed through the second connection after the window has opened.
        m_other->remove(text(record->table), text(record->keyColumn), text(record->key));
        typeInto(window, *record, QStringLiteral("8"));
        clickNamed(window, QStringLiteral("saveButton"));
        // The save only warns and keeps the window open. The count of 0 shows it did not write the
        // row back.
        QCOMPARE(test::shownText(), QStringLiteral("警告|该记录已被其他工作站删除"));
        QVERIFY(window->isVisible());
        QCOMPARE(
            m_fixture->db().count(text(record->table), text(record->keyColumn), text(record->key)),
            0);
    }

    // Told in the window while it is open, the operator's typing untouched;
    // the save then merges as ever.
    void theWindowTellsAnotherDesksChangeBeforeTheSave_data() { records(); }
    void theWindowTellsAnotherDesksChangeBeforeTheSave() {
        QFETCH(const Record*, record);
        QDialog* window = openModify(*record);
        QLabel* notice = namedChild<QLabel>(window, QStringLiteral("otherDeskNotice"));
        // The notice starts hidden and appears only after the other desk's change.
        QVERIFY(!notice->isVisible());
        typeInto(window, *record, QStringLiteral("8"));
        otherDeskSets(*record, text(record->theirColumn), QStringLiteral("42"));
        // QTRY polls while processing events, because the notice comes from the change watch and
        // not from any call made here.
        QTRY_VERIFY(notice->isVisible());
        QVERIFY2(notice->text().startsWith(QStringLiteral("其他工作站已修改此记录")),
                 qPrintable(notice->text()));
        QCOMPARE(field(window, *record)->text(), QStringLiteral("8"));
        // The notice alone tells of the change: no message box appears, and the typed 8 is kept.
        QVERIFY(MessageBox::takeShown().isEmpty());
        clickNamed(window, QStringLiteral("saveButton"));
        QCOMPARE(test::shownText(), QStringLiteral("提示|") + text(record->saved) +
                                        QStringLiteral("\n已合并其他工作站的修改"));

        // The next opening starts without it.
        window = openModify(*record);
        QVERIFY(!namedChild<QLabel>(window, QStringLiteral("otherDeskNotice"))->isVisible());
    }

    void theWindowTellsItsRecordDeleted_data() { records(); }
    void theWindowTellsItsRecordDeleted() {
        QFETCH(const Record*, record);
        QDialog* window = openModify(*record);
        QLabel* notice = namedChild<QLabel>(window, QStringLiteral("otherDeskNotice"));
        typeInto(window, *record, QStringLiteral("8"));
        m_other->remove(text(record->table), text(record->keyColumn), text(record->key));
        // The same notice label reports a deletion, again without touching the typed value.
        QTRY_COMPARE(notice->text(), QStringLiteral("该记录已被其他工作站删除"));
        QVERIFY(notice->isVisible());
        QCOMPARE(field(window, *record)->text(), QStringLiteral("8"));
    }

    void aSaveAfterARestoreIsRefused_data() {
        QTest::addColumn<const Record*>("record");
        QTest::addColumn<bool>("byThisDesk");
        // Six rows: each record restored once through the other connection and once through this
        // desk's own.
        for (const Record* record : {&kOwner, &kBuilding, &kPropertyCard}) {
            QTest::addRow("%s, another desk's restore", record->table) << record << false;
            QTest::addRow("%s, this desk's restore", record->table) << record << true;
        }
    }
    // The row as the window opened it means nothing after a restore: no
    // merge, a refusal that offers to reload or to close.
    void aSaveAfterARestoreIsRefused() {
        QFETCH(const Record*, record);
        QFETCH(bool, byThisDesk);
        const QString backup = m_fixture->dir() + QStringLiteral("/before.db");
        // The backup is taken before the window opens, so restoring it takes the database back
        // past that opening.
        backupDatabase(*m_other, backup);
        QDialog* window = openModify(*record);
        QLabel* notice = namedChild<QLabel>(window, QStringLiteral("otherDeskNotice"));
        otherDeskSets(*record, text(record->theirColumn), QStringLiteral("42"));
        restoreDatabase(byThisDesk ? m_fixture->db() : *m_other, backup);
        // Only another desk's restore is checked in the notice, which names that desk and operator
        // and says the window cannot save.
        if (!byThisDesk) {
            QTRY_VERIFY(notice->text().startsWith(QStringLiteral("数据库已由 门岗/李工 于 ")));
            QVERIFY(notice->isVisible());
            QVERIFY(notice->text().contains(QStringLiteral("不能保存")));
        }
        // Clears any box that appeared during the restore, so the refusal is the only box counted.
        MessageBox::takeShown();
        typeInto(window, *record, QStringLiteral("8"));
        // The refusal offers reload or close; yes reloads, so the window stays, the notice hides
        // and the field shows the stored value.
        MessageBox::setNextAnswer(true); // 重新载入
        clickNamed(window, QStringLiteral("saveButton"));
        const QList<MessageBox::Shown> refused = MessageBox::takeShown();
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().caption, QStringLiteral("警告"));
        QVERIFY2(refused.first().text.startsWith(QStringLiteral("数据库在本窗口打开之后已被恢复")),
                 qPrintable(refused.first().text));
        QVERIFY(window->isVisible());
        QVERIFY(!notice->isVisible());
        QCOMPARE(field(window, *record)->text(), stored(*record, text(record->column)));

        // Reloaded, the window saves again; refused once more, "关闭" closes it.
        typeInto(window, *record, QStringLiteral("8"));
        // After the reload the same value saves normally. The other desk's 42 is gone, because it
        // was written after the backup.
        clickNamed(window, QStringLiteral("saveButton"));
        QCOMPARE(test::shownText(), QStringLiteral("提示|") + text(record->saved));
        QCOMPARE(stored(*record, text(record->column)), QStringLiteral("8"));
        // The other desk's change went with the restore.
        QVERIFY(stored(*record, text(record->theirColumn)) != QStringLiteral("42"));

        window = openModify(*record);
        // A window opened after the first restore is refused again by a second restore. A no
        // closes it, and the 9 is never saved.
        restoreDatabase(byThisDesk ? m_fixture->db() : *m_other, backup);
        typeInto(window, *record, QStringLiteral("9"));
        MessageBox::setNextAnswer(false); // 关闭
        clickNamed(window, QStringLiteral("saveButton"));
        QVERIFY(test::shownText().contains(QStringLiteral("警告|数据库在本窗口打开之后已被恢复")));
        QVERIFY(!window->isVisible());
        QVERIFY(stored(*record, text(record->column)) != QStringLiteral("9"));
    }

    void aDeleteOfARowChangedSinceShownAsksAgain_data() {
        QTest::addColumn<const Record*>("record");
        QTest::addColumn<QString>("deleteButton");
        QTest::addColumn<QString>("shownColumn");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("changed");
        // Empty for owner and property card: their deletes show no success box, so the row count
        // drops to two.
        QTest::addColumn<QString>("deleted"); // what the delete says when done
        QTest::newRow("owner") << &kOwner << "deleteOwnerButton"
                               << "姓名"
                               << "姓名"
                               << "张三"
                               << "赵七"
                               << "";
        QTest::newRow("building") << &kBuilding << "deleteDeviceButton"
                                  << "ControlNo"
                                  << "设备编号"
                                  << "3"
                                  << "9"
                                  << "提示|删除设备成功!";
        QTest::newRow("property card") << &kPropertyCard << "deletePropertyButton"
                                       << "持卡人姓名"
                                       << "持卡人姓名"
                                       << "王五"
                                       << "赵七"
                                       << "";
    }
    void aDeleteOfARowChangedSinceShownAsksAgain() {
        QFETCH(const Record*, record);
        QFETCH(QString, deleteButton);
        QFETCH(QString, shownColumn);
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QFETCH(QString, changed);
        QFETCH(QString, deleted);
        QAbstractItemView* list = showList(*record);
        otherDeskSets(*record, shownColumn, changed);
        // The yes answers the delete's own question and the no answers the ask-again box, so the
        // row must survive.
        MessageBox::setNextAnswer(true);
        MessageBox::setNextAnswer(false);
        clickNamed(m_main, deleteButton);
        const QList<MessageBox::Shown> asked = MessageBox::takeShown();
        QCOMPARE(asked.size(), 2);
        // The ask-again box names the shown column's caption with the old and new value in the
        // change log's wording.
        QVERIFY2(asked.last().text.startsWith(
                     QStringLiteral(
                         "该记录在显示之后已被其他工作站修改：\n「%1」已由 李工 在工作站 门岗 "
                         "于 2026-03-04 05:06:07 修改：%2 → %3\n")
                         .arg(caption, shown, changed)),
                 qPrintable(asked.last().text));
        QVERIFY(m_fixture->db().findFirst(text(record->table), text(record->keyColumn),
                                          text(record->key)));

        selectRow(list, int(columnTexts(list, 0).indexOf(text(record->key))));
        clickNamed(m_main, deleteButton); // yes, and yes again
        const QList<MessageBox::Shown> done = MessageBox::takeShown();
        // The second delete shows two boxes, plus a success box for the building, and the row is
        // gone.
        QCOMPARE(done.size(), deleted.isEmpty() ? 2 : 3);
        if (!deleted.isEmpty())
            QCOMPARE(done.last().caption + u'|' + done.last().text, deleted);
        QVERIFY(!m_fixture->db().findFirst(text(record->table), text(record->keyColumn),
                                           text(record->key)));
    }

    void aDeleteOfARowDeletedSinceShownSaysSo() {
        showList(kOwner);
        m_other->remove(QStringLiteral("UserIcinfo"), QStringLiteral("卡号"), QStringLiteral("7"));
        clickNamed(m_main, QStringLiteral("deleteOwnerButton"));
        // shownText joins boxes with a newline: the usual confirm question first, then the warning
        // that the row is already deleted.
        QCOMPARE(test::shownText(),
                 QStringLiteral("提示|确认要删除选中的用户信息吗?\n警告|该记录已被其他工作站删除"));
    }

    // The lists compare only what they show; a change of any other column by
    // another desk since the list was read asks again too, named in the change
    // log's words, and no keeps the row as it is.
    void anActionAfterAChangeOfAColumnNotShownAsksAgain_data() {
        QTest::addColumn<const Record*>("record");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("asked");
        // Shared parts of the expected texts: who changed the row and when, and the heading for
        // one record.
        const QString who = QStringLiteral("已由 李工 在工作站 门岗 于 2026-03-04 05:06:07 修改：");
        const QString one = QStringLiteral("该记录在显示之后已被其他工作站修改：\n");
        QTest::newRow("owner delete")
            << &kOwner << "deleteOwnerButton"
            << "电话"
            << "999" << one + QStringLiteral("「业主电话」") + who + QStringLiteral("111 → 999\n");
        QTest::newRow("building delete")
            << &kBuilding << "deleteDeviceButton"
            << "sxtime"
            << "9"
            << one + QStringLiteral("「手动选层响应时间」") + who + QStringLiteral("5 → 9\n");
        QTest::newRow("property card delete")
            << &kPropertyCard << "deletePropertyButton"
            << "注销状态"
            << "1" << one + QStringLiteral("「状态」") + who + QStringLiteral("使用中 → 已注销\n");
        QTest::newRow("blacklist move")
            << &kOwner << "makeBlacklistCardButton"
            << "电话"
            << "999"
            << QStringLiteral("以下记录在显示之后已被其他工作站修改：\n业主 7：「业主电话」") +
                   who + QStringLiteral("111 → 999\n仍要按列表制作黑名单卡吗?");
    }
    void anActionAfterAChangeOfAColumnNotShownAsksAgain() {
        QFETCH(const Record*, record);
        QFETCH(QString, button);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, asked);
        const bool blacklist = button == u"makeBlacklistCardButton";
        QAbstractItemView* owners = nullptr;
        if (blacklist) {
            // This desk first sets the owner's 注销 flag to 1 through its own connection, so the
            // blacklist owner list shows exactly this one owner.
            QCOMPARE(m_fixture->db().update(QStringLiteral("UserIcinfo"), QStringLiteral("卡号"),
                                            QStringLiteral("7"), {{"注销", "1"}}),
                     1);
            owners = showBlacklistOwners();
            QCOMPARE(columnTexts(owners, 0).size(), 1);
        } else {
            showList(*record);
        }
        otherDeskSets(*record, column, value);
        MessageBox::takeShown();
        if (!blacklist)
            MessageBox::setNextAnswer(true); // the delete's own question
        // This no is the answer to the ask-again box, so the action must not happen.
        MessageBox::setNextAnswer(false);
        clickNamed(m_main, button);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.last().text.startsWith(asked), qPrintable(shown.last().text));
        QVERIFY(m_fixture->db().findFirst(text(record->table), text(record->keyColumn),
                                          text(record->key)));
        // After the no, the blacklist list still shows the owner, and the flag stays 1.
        if (blacklist) {
            QCOMPARE(columnTexts(owners, 0).size(), 1);
            QCOMPARE(stored(kOwner, QStringLiteral("注销")), QStringLiteral("1"));
        }
    }

    // A change the list has read again, or this desk's own, is in the list:
    // the delete asks its question alone.
    void aDeleteAfterAChangeTheListShowsAsksNothingMore_data() {
        QTest::addColumn<const Record*>("record");
        QTest::addColumn<QString>("deleteButton");
        QTest::addColumn<QString>("showAllButton");
        // True when the change goes through this desk's own connection, with no show-all click to
        // reread the list.
        QTest::addColumn<bool>("here");
        QTest::newRow("owner read again") << &kOwner << "deleteOwnerButton"
                                          << "ownerShowAllButton" << false;
        QTest::newRow("owner changed here") << &kOwner << "deleteOwnerButton"
                                            << "" << true;
        QTest::newRow("building read again") << &kBuilding << "deleteDeviceButton"
                                             << "devShowAllButton" << false;
        QTest::newRow("property card read again") << &kPropertyCard << "deletePropertyButton"
                                                  << "propertyShowAllButton" << false;
    }
    void aDeleteAfterAChangeTheListShowsAsksNothingMore() {
        QFETCH(const Record*, record);
        QFETCH(QString, deleteButton);
        QFETCH(QString, showAllButton);
        QFETCH(bool, here);
        showList(*record);
        CardStore& desk = here ? m_fixture->db() : *m_other;
        QCOMPARE(desk.update(text(record->table), text(record->keyColumn), text(record->key),
                             {{text(record->theirColumn), QStringLiteral("8")}}),
                 1);
        // The show-all click rereads the list, and showList then selects the row again by key.
        if (!showAllButton.isEmpty()) {
            clickNamed(m_main, showAllButton);
            showList(*record);
        }
        MessageBox::takeShown();
        MessageBox::setNextAnswer(true);
        // Had the delete asked again, this no would keep the row. The row being gone proves it did
        // not ask.
        MessageBox::setNextAnswer(false); // were it asked again
        clickNamed(m_main, deleteButton);
        const QString asked = test::shownText();
        QVERIFY2(!asked.contains(QStringLiteral("在显示之后")), qPrintable(asked));
        QVERIFY(!m_fixture->db().findFirst(text(record->table), text(record->keyColumn),
                                           text(record->key)));
    }

    // The cancellation lists show a card's number and holder; a change of
    // any other column since asks again too, named.
    void aCancellationAsksAgainAfterAChangeOfAColumnNotShown() {
        m_main->tabs()->setCurrentIndex(MainWindow::PropertyTabIndex);
        clickNamed(m_main, QStringLiteral("cancelPropertyButton"));
        // The property card cancellation window, opened from its tab.
        QDialog* window = recordWindow(m_main, QStringLiteral("TzxwuyeForm"));
        QVERIFY(window->isVisible());
        otherDeskSets(kPropertyCard, QStringLiteral("持卡人电话"), QStringLiteral("999"));
        MessageBox::takeShown();
        // The no keeps the window open and saves nothing.
        MessageBox::setNextAnswer(false);
        clickNamed(window, QStringLiteral("closeButton"));
        QCOMPARE(test::shownText(),
                 QStringLiteral(
                     "提示|以下记录在显示之后已被其他工作站修改：\n物业卡 65001：「持卡人电话」"
                     "已由 李工 在工作站 门岗 于 2026-03-04 05:06:07 修改：555 → 999\n"
                     "仍要按列表保存注销状态吗?"));
        QVERIFY(window->isVisible());
        // The window now holds the reread row, so closing asks nothing. The other desk's phone 999
        // survives the save.
        clickNamed(window, QStringLiteral("closeButton")); // shown again: nothing to ask
        QVERIFY(MessageBox::takeShown().isEmpty());
        QVERIFY(!window->isVisible());
        QCOMPARE(stored(kPropertyCard, QStringLiteral("持卡人电话")), QStringLiteral("999"));
    }

    void factorySettingsMergeAndRefuseAsTheRecordsDo() {
        FactorySettingsDialog window(m_fixture->db(), m_main);
        window.show();
        const auto box = [&](const char* name) {
            return namedChild<QLineEdit>(&window, text(name));
        };
        // The config table's first row; both connections update it by its id.
        const QString row = m_fixture->db().rows(QStringLiteral("config")).first().value("id");
        m_other->update(QStringLiteral("config"), QStringLiteral("id"), row,
                        {{QStringLiteral("xqno"), QStringLiteral("5")}});
        box("sysp")->setText(QStringLiteral("ABC"));
        clickNamed(&window, QStringLiteral("modifyButton"));
        QCOMPARE(test::shownText(), QStringLiteral("提示|已合并其他工作站的修改"));
        QVERIFY(!window.isVisible());
        const Row merged = m_fixture->db().rows(QStringLiteral("config")).first();
        QCOMPARE(merged.value(QStringLiteral("xqno")), QStringLiteral("5"));
        QCOMPARE(merged.value(QStringLiteral("sysp")), QStringLiteral("ABC"));

        // Shown again, both desks now change xqno. The no keeps the window open, and the other
        // desk's 7 stays stored.
        window.show();
        m_other->update(QStringLiteral("config"), QStringLiteral("id"), row,
                        {{QStringLiteral("xqno"), QStringLiteral("7")}});
        box("xqno")->setText(QStringLiteral("8"));
        MessageBox::setNextAnswer(false);
        clickNamed(&window, QStringLiteral("modifyButton"));
        const QString said = test::shownText();
        QVERIFY2(said.contains(QStringLiteral("「小区编号」已由 李工 在工作站 门岗")),
                 qPrintable(said));
        QVERIFY(window.isVisible());
        QCOMPARE(m_fixture->db().rows(QStringLiteral("config")).first().value("xqno"),
                 QStringLiteral("7"));
    }

    // The settings page saves each value alone, as soon as the operator
    // saves it: another desk's value of another control is kept, one both
    // changed is refused in the same box as a record's.
    void theSettingsPageMergesAndRefusesAsTheRecordsDo() {
        QWidget* page = showSettingsPage();
        // The saves come before the desk hears of the other desk's changes.
        const QSignalBlocker unheard(m_main->changeWatch());
        otherDeskSetsSetting(QStringLiteral("备份保留份数"), QStringLiteral("7"));
        settingBox(page, "backupFolderEdit")->setText(QStringLiteral("/srv/backups"));
        clickNamed(page, QStringLiteral("saveBackupSettingsButton"));
        QCOMPARE(test::shownText(),
                 QStringLiteral("信息提示|保存参数成功！\n已合并其他工作站的修改"));
        QCOMPARE(storedSetting(QStringLiteral("备份文件夹")), QStringLiteral("/srv/backups"));
        QCOMPARE(storedSetting(QStringLiteral("备份保留份数")), QStringLiteral("7"));
        // After the merge, the count box shows the other desk's 7.
        QCOMPARE(settingBox(page, "backupsKeptEdit")->text(), QStringLiteral("7"));

        otherDeskSetsSetting(QStringLiteral("备份保留份数"), QStringLiteral("8"));
        settingBox(page, "backupsKeptEdit")->setText(QStringLiteral("9"));
        // The same refusal box as a record's. Cancel leaves 8 stored and the typed 9 in the box.
        MessageBox::setNextAnswer(false); // 取消
        clickNamed(page, QStringLiteral("saveBackupSettingsButton"));
        const QString said = test::shownText();
        QVERIFY2(said.startsWith(QStringLiteral("警告|")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral(
                     "「保留份数」已由 李工 在工作站 门岗 于 2026-03-04 05:06:07 修改")),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("本窗口的值：9")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("已保存的值：8")), qPrintable(said));
        QCOMPARE(storedSetting(QStringLiteral("备份保留份数")), QStringLiteral("8"));
        QCOMPARE(settingBox(page, "backupsKeptEdit")->text(), QStringLiteral("9"));

        // Reload, then drop the typed value: two boxes, and the box shows the stored 8.
        MessageBox::setNextAnswer(true); // 重新载入
        MessageBox::setNextAnswer(true); // and drop the typed value
        clickNamed(page, QStringLiteral("saveBackupSettingsButton"));
        QCOMPARE(MessageBox::takeShown().size(), 2);
        QCOMPARE(settingBox(page, "backupsKeptEdit")->text(), QStringLiteral("8"));
        QCOMPARE(storedSetting(QStringLiteral("备份保留份数")), QStringLiteral("8"));
    }

    // Without a click, in every control the operator has not changed since.
    void theSettingsPageFollowsAnotherDesk() {
        QWidget* page = showSettingsPage();
        auto* verify = namedChild<QCheckBox>(page, QStringLiteral("verifyAfterWriteBox"));
        // verifyAfterWriteBox follows the config column xkjy: the other desk's 0 unchecks it and 1
        // checks it again.
        QVERIFY(verify->isChecked());
        otherDeskSetsSetting(QStringLiteral("备份保留份数"), QStringLiteral("12"));
        otherDeskSetsSetting(QStringLiteral("xkjy"), QStringLiteral("0"));
        QTRY_VERIFY(!verify->isChecked());
        QTRY_COMPARE(settingBox(page, "backupsKeptEdit")->text(), QStringLiteral("12"));

        // Once the folder box has been typed in, the test expects the folder text to be kept and
        // the count box to stay at 12, while the check box still follows.
        settingBox(page, "backupFolderEdit")->setText(QStringLiteral("/mine"));
        otherDeskSetsSetting(QStringLiteral("备份保留份数"), QStringLiteral("13"));
        otherDeskSetsSetting(QStringLiteral("xkjy"), QStringLiteral("1"));
        QTRY_VERIFY(verify->isChecked());
        QCOMPARE(settingBox(page, "backupFolderEdit")->text(), QStringLiteral("/mine"));
        QCOMPARE(settingBox(page, "backupsKeptEdit")->text(), QStringLiteral("12"));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void anAccountDeleteAsksAgainAfterARightsChange() {
        QTreeWidget* list = showAccountList();
        // With the change watch muted the list keeps its old copy, so only the delete can find the
        // rights change. It shows the rights 0 to 1 in words as 操作员 → 管理员.
        const QSignalBlocker unheard(m_main->changeWatch());
        QCOMPARE(m_other->update(QStringLiteral("login"), QStringLiteral("用户名"),
                                 QStringLiteral("clerk"), {{QStringLiteral("用户权限"), "1"}}),
                 1);
        // The no keeps the clerk account, and the list still shows two.
        MessageBox::setNextAnswer(false);
        clickNamed(m_main, QStringLiteral("deleteAccountButton"));
        QCOMPARE(test::shownText(),
                 QStringLiteral(
                     "提示|该记录在显示之后已被其他工作站修改：\n「权限」已由 李工 在工作站 "
                     "门岗 于 2026-03-04 05:06:07 修改：操作员 → 管理员\n确认要删除该帐户吗?"));
        QVERIFY(Accounts(m_fixture->db()).exists(QStringLiteral("clerk")));
        QCOMPARE(list->topLevelItemCount(), 2);

        // Asked again, a single box follows, so the change is not asked about twice; the yes
        // deletes the account.
        MessageBox::setNextAnswer(true);
        clickNamed(m_main, QStringLiteral("deleteAccountButton"));
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QVERIFY(!Accounts(m_fixture->db()).exists(QStringLiteral("clerk")));
        QCOMPARE(list->topLevelItemCount(), 1);
    }

    void theAccountListFollowsAnotherDesk() {
        QTreeWidget* list = showAccountList();
        Accounts(*m_other).create(QStringLiteral("guard"), QStringLiteral("pw"),
                                  QStringLiteral("0"));
        // The third account appears through the change watch, and the selection stays on clerk.
        QTRY_COMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->selectedItems().first()->text(0), QStringLiteral("clerk"));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void otherDeskBoxShots() {
        // Screenshots are taken only when the CORVANTA_SHOTS environment setting asks for them.
        if (!windowShotsWanted())
            QSKIP("CORVANTA_SHOTS not set");
        QString shot;
        // Each box is saved under the name held in shot when it appears, so shot is set before the
        // click that shows it.
        MessageBox::setShooter([&shot](QWidget* box) {
            box->show();
            saveWindowShot(box, shot);
            box->hide();
        });
        shot = QStringLiteral("other_desk_conflict");
        QDialog* window = openModify(kOwner);
        otherDeskSets(kOwner, QStringLiteral("住址"), QStringLiteral("3-303"));
        typeInto(window, kOwner, QStringLiteral("2-202"));
        MessageBox::setNextAnswer(false);
        clickNamed(window, QStringLiteral("saveButton"));
        clickNamed(window, QStringLiteral("cancelButton"));

        shot = QStringLiteral("other_desk_merged");
        window = openModify(kOwner);
        otherDeskSets(kOwner, QStringLiteral("电话"), QStringLiteral("222"));
        typeInto(window, kOwner, QStringLiteral("2-202"));
        clickNamed(window, QStringLiteral("saveButton"));

        shot = QStringLiteral("other_desk_delete_asks_again");
        showList(kOwner);
        otherDeskSets(kOwner, QStringLiteral("姓名"), QStringLiteral("赵七"));
        otherDeskSets(kOwner, QStringLiteral("电话"), QStringLiteral("444"));
        MessageBox::setNextAnswer(true); // the later box, asking again, is the shot kept
        MessageBox::setNextAnswer(false);
        clickNamed(m_main, QStringLiteral("deleteOwnerButton"));

        window = openModify(kOwner);
        typeInto(window, kOwner, QStringLiteral("2-202"));
        otherDeskSets(kOwner, QStringLiteral("电话"), QStringLiteral("333"));
        auto* notice = namedChild<QLabel>(window, QStringLiteral("otherDeskNotice"));
        QTRY_VERIFY(notice->isVisible());
        saveWindowShot(window, QStringLiteral("other_desk_notice"));
        const QString backup = m_fixture->dir() + QStringLiteral("/before.db");
        backupDatabase(*m_other, backup);
        shot = QStringLiteral("other_desk_restore_told");
        restoreDatabase(*m_other, backup);
        QTRY_VERIFY(notice->text().startsWith(QStringLiteral("数据库已由")));
        saveWindowShot(window, QStringLiteral("other_desk_notice_restored"));
        shot = QStringLiteral("other_desk_restore_refused");
        MessageBox::setNextAnswer(false);
        clickNamed(window, QStringLiteral("saveButton"));
        // Clears the shooter, which captures the local shot by reference, before this test
        // returns.
        MessageBox::setShooter({});
    }

private:
    // Data for the tests run once per record: one column, one row for each Record.
    static void records() {
        QTest::addColumn<const Record*>("record");
        QTest::newRow("owner") << &kOwner;
        QTest::newRow("building") << &kBuilding;
        QTest::newRow("property card") << &kPropertyCard;
    }
    // The record's tab with the record selected in its list.
    QAbstractItemView* showList(const Record& record) {
        m_main->tabs()->setCurrentIndex(record.tab);
        auto* tab = namedChild<QWidget>(m_main, text(record.tabName));
        auto* list = namedChild<QAbstractItemView>(tab, text(record.listName));
        // Selects the row whose first column equals the key, so later actions work on that record.
        selectRow(list, int(columnTexts(list, 0).indexOf(text(record.key))));
        return list;
    }
    // The blacklist tab with building A栋 chosen: its owners in service.
    QAbstractItemView* showBlacklistOwners() {
        m_main->tabs()->setCurrentIndex(MainWindow::BlacklistTabIndex);
        auto* tab = namedChild<QWidget>(m_main, QStringLiteral("blacklistTab"));
        auto* buildings = namedChild<QTreeWidget>(tab, QStringLiteral("spSkinListViewKZQ"));
        // Clicks the centre of the first building, A栋, so the owner list fills for it.
        const QRect rect = buildings->visualItemRect(buildings->topLevelItem(0));
        QTest::mouseClick(buildings->viewport(), Qt::LeftButton, {}, rect.center());
        return namedChild<QAbstractItemView>(tab, QStringLiteral("KZQYZlist"));
    }
    QWidget* showSettingsPage() {
        m_main->tabs()->setCurrentIndex(MainWindow::LocalConfigTabIndex);
        clickNamed(m_main, QStringLiteral("systemSettingsButton"));
        auto* page = namedChild<QWidget>(m_main, QStringLiteral("settingsPage"));
        // qFatal stops the whole run, because a helper returning a pointer cannot use QVERIFY.
        if (!page->isVisible())
            qFatal("the settings page is not shown");
        return page;
    }
    static QLineEdit* settingBox(QWidget* page, const char* name) {
        return namedChild<QLineEdit>(page, text(name));
    }
    // QCOMPARE inside a void helper fails the test and returns from this helper only, so callers
    // carry on after a failed update.
    void otherDeskSetsSetting(const QString& column, const QString& value) {
        const QString row = m_fixture->db().rows(QStringLiteral("config")).first().value("id");
        QCOMPARE(
            m_other->update(QStringLiteral("config"), QStringLiteral("id"), row, {{column, value}}),
            1);
    }
    QString storedSetting(const QString& column) const {
        return m_fixture->db().rows(QStringLiteral("config")).first().value(column);
    }
    // The accounts of another administrator's list, "clerk" an operator,
    // selected.
    QTreeWidget* showAccountList() {
        // An administrator and the operator clerk make two accounts; the second item, selected
        // here, is the one the delete tests remove.
        m_fixture->addAdministrator();
        Accounts(m_fixture->db())
            .create(QStringLiteral("clerk"), QStringLiteral("pw"), QStringLiteral("0"));
        m_main->tabs()->setCurrentIndex(MainWindow::LocalConfigTabIndex);
        clickNamed(m_main, QStringLiteral("accountManagementButton"));
        clickNamed(m_main, QStringLiteral("manageAccountsLink"));
        auto* list = namedChild<QTreeWidget>(m_main, QStringLiteral("zhlist"));
        if (list->topLevelItemCount() != 2)
            qFatal("the account list shows %d accounts", list->topLevelItemCount());
        list->topLevelItem(1)->setSelected(true);
        MessageBox::takeShown();
        return list;
    }
    QDialog* openModify(const Record& record) {
        showList(record);
        clickNamed(m_main, text(record.modifyButton));
        QDialog* window = recordWindow(m_main, text(record.windowName));
        if (!window->isVisible())
            qFatal("%s did not open: %s", record.windowName, qPrintable(test::shownText()));
        MessageBox::takeShown();
        return window;
    }
    void otherDeskSets(const Record& record, const QString& column, const QString& value) {
        // The update must touch exactly one row, which proves the key still names the record.
        QCOMPARE(m_other->update(text(record.table), text(record.keyColumn), text(record.key),
                                 {{column, value}}),
                 1);
    }
    static QLineEdit* field(QDialog* window, const Record& record) {
        return namedChild<QLineEdit>(window, text(record.field));
    }
    static void typeInto(QDialog* window, const Record& record, const QString& value) {
        field(window, record)->setText(value);
    }
    // findFirst is dereferenced without a check, so the row must still exist when this is called.
    QString stored(const Record& record, const QString& column) const {
        return m_fixture->db()
            .findFirst(text(record.table), text(record.keyColumn), text(record.key))
            ->value(column);
    }

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<CardStore> m_other;
    MainWindow* m_main = nullptr;
};

QTEST_MAIN(TestEditsFromTwoDesks)
#include "test_edits_from_two_desks.moc"
