/*
 * Tests the change-log window against six changes written under a fixed clock. It checks the
 * filters, the before-and-after table for a selected row, CSV export and the owner tab's history
 * button. The ChangeDesk fixture writes the changes and shows the main window, and openChanges
 * reaches the log from the card-reading tab. Tests name each change by its sample number (1 the
 * oldest), which samples turns into kSamples strings; shownKeys rebuilds the same strings from
 * list columns 4 and 5. cleanup then undoes the fixed clock and the file dialog's answering mode.
 */
#include "core/base/clock.h"
#include "core/records/change_log.h"
#include "core/transfer/csv.h"
#include "gui/card_commands/change_log_window.h"
#include "gui/owners/owner_tab.h"
#include "gui/widgets/file_dialog.h"
#include "gui/widgets/report_list.h"
#include "support/file_mode.h"
#include "support/main_window_fixture.h"
#include "support/report_view.h"
#include "support/shown_boxes.h"
#include "support/window_shots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Six changes over four days, by two operators at two desks; sample k (1 the
// oldest) is shown as "key action", the action in words.
const QStringList kSamples{"1 号楼 新增", "12 新增",    "12 修改",
                           "13 新增",     "guard 新增", "guard 密码已更改"};

// Each change is stamped with the clock, operator and desk set just before it, so the filters in
// the tests can tell the changes apart by date, operator and desk.
void writeSampleChanges(CardStore& db) {
    const auto at = [&](int day, const QString& operatorName, const QString& desk) {
        // Every sample gets 10:00 on its day, so a range ending on 30 July only holds sample 3 if
        // the window takes in the whole of that day.
        Clock::setFixed(QDateTime(QDate(2014, 7, day), QTime(10, 0)));
        db.setOperator(operatorName);
        db.setDesk(desk);
    };
    at(28, "admin", "前台");
    db.append("controlinfo", {{"ControlNo", "1"}, {"ControlName", "1 号楼"}});
    at(29, "admin", "前台");
    db.append("UserIcinfo", {{"卡号", "12"}, {"姓名", "李四"}, {"kzqname1", "1 号楼"}});
    at(30, "clerk", "后台");
    db.update("UserIcinfo", "卡号", "12", {{"姓名", "王五"}, {"电话", "555"}});
    at(31, "clerk", "后台");
    db.append("UserIcinfo", {{"卡号", "13"}, {"姓名", "赵六"}});
    // Samples 5 and 6 share one timestamp, yet the unfiltered list expects 6 above 5, so ties are
    // ordered by the order the changes were written.
    at(31, "admin", "后台");
    db.append("login", {{"用户名", "guard"}, {"用户密码", "hash-1"}, {"用户权限", "0"}});
    db.update("login", "用户名", "guard", {{"用户密码", "hash-2"}});
    // Leaves the clock the day after the last change; cleanup resets it after each test.
    Clock::setFixed(QDateTime(QDate(2014, 8, 1), QTime(9, 0)));
}

// Maps sample numbers to their shown strings; for example {3, 2} gives "12 修改", "12 新增".
QStringList samples(const QList<int>& numbers) {
    QStringList shown;
    for (const int number : numbers)
        shown << kSamples[number - 1];
    return shown;
}

// Columns 4 and 5 are the record key and the action in words, joined by one space to match
// kSamples.
QStringList shownKeys(const QAbstractItemView* list) {
    QStringList shown;
    for (int row = 0; row < rowCount(list); ++row)
        shown << cellText(list, row, 4) + u' ' + cellText(list, row, 5);
    return shown;
}

class ChangeDesk : public MainWindowFixture {
public:
    ChangeDesk() {
        writeSampleChanges(db());
        show();
    }
    // The change-log button is clicked with the card-reading tab current, then the window is found
    // by its object name.
    ChangeLogWindow* openChanges() {
        form->tabs()->setCurrentIndex(MainWindow::CardReadingTabIndex);
        click("changeLogButton");
        return child<ChangeLogWindow>("changeLogWindow");
    }
};

} // namespace

// "操作记录": the change log, filtered, each row's before and after, exported.
class TestChangeLogWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test, so a fixed clock or a queued file-dialog answer cannot carry over
    // into the next test.
    void cleanup() {
        Clock::reset();
        FileDialog::setAnswering(false);
    }

    // Newest first; each filter narrows the rows, together they narrow them
    // to what passes all. The date range holds the whole of its last day.
    void windowFiltersTheLog_data() {
        QTest::addColumn<int>("table"); // index in the box: 0 all, 2 owners
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("desk");
        QTest::addColumn<bool>("byDate");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QList<int>>("shown");
        const QDate jul29(2014, 7, 29);
        const QDate jul30(2014, 7, 30);
        // The sample lists are newest first: 6 at the top, 1 at the bottom.
        QTest::newRow("no filter") << 0 << ""
                                   << ""
                                   << "" << false << jul29 << jul30 << QList<int>{6, 5, 4, 3, 2, 1};
        QTest::newRow("owners") << 2 << ""
                                << ""
                                << "" << false << jul29 << jul30 << QList<int>{4, 3, 2};
        QTest::newRow("one record") << 0 << "12"
                                    << ""
                                    << "" << false << jul29 << jul30 << QList<int>{3, 2};
        // The blanks around the key must be ignored, so this gives the same rows as plain "12".
        QTest::newRow("record with blanks") << 0 << " 12 "
                                            << ""
                                            << "" << false << jul29 << jul30 << QList<int>{3, 2};
        QTest::newRow("operator") << 0 << ""
                                  << "clerk"
                                  << "" << false << jul29 << jul30 << QList<int>{4, 3};
        QTest::newRow("desk") << 0 << ""
                              << ""
                              << "前台" << false << jul29 << jul30 << QList<int>{2, 1};
        QTest::newRow("dates, last day whole") << 0 << ""
                                               << ""
                                               << "" << true << jul29 << jul30 << QList<int>{3, 2};
        QTest::newRow("owners at one desk")
            << 2 << ""
            << ""
            << "后台" << false << jul29 << jul30 << QList<int>{4, 3};
        // No sample passes table index 1 together with key "12", so the list ends up empty and the
        // count label shows 0.
        QTest::newRow("nothing passes") << 1 << "12"
                                        << ""
                                        << "" << false << jul29 << jul30 << QList<int>{};
    }
    void windowFiltersTheLog() {
        QFETCH(int, table);
        QFETCH(QString, key);
        QFETCH(QString, operatorName);
        QFETCH(QString, desk);
        QFETCH(bool, byDate);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QList<int>, shown);
        ChangeDesk deskFixture;
        ChangeLogWindow* window = deskFixture.openChanges();
        QVERIFY(window->isVisible());
        auto* list = namedChild<ReportList>(window, "changeLogList");
        // Before any search, all six changes are listed newest first.
        QCOMPARE(shownKeys(list), samples({6, 5, 4, 3, 2, 1}));
        namedChild<QComboBox>(window, "changeTableBox")->setCurrentIndex(table);
        typeInto(namedChild<QLineEdit>(window, "changeKeyEdit"), key);
        typeInto(namedChild<QLineEdit>(window, "changeOperatorEdit"), operatorName);
        typeInto(namedChild<QLineEdit>(window, "changeDeskEdit"), desk);
        namedChild<QCheckBox>(window, "logByDateBox")->setChecked(byDate);
        namedChild<QDateEdit>(window, "logFromDate")->setDate(from);
        namedChild<QDateEdit>(window, "logToDate")->setDate(to);
        clickNamed(window, "changeSearchButton");
        QCOMPARE(shownKeys(list), samples(shown));
        // The count label follows the rows shown; for example "one record" gives 共2条记录.
        QCOMPARE(namedChild<QLabel>(window, "changeCountLabel")->text(),
                 QStringLiteral("共%1条记录").arg(shown.size()));
        // A search, even an empty one, must not raise a message box.
        QVERIFY(takeShownBoxes().isEmpty());
    }

    // A selected row shows each changed field with its value before and after;
    // a password shows only that it changed.
    void selectedRowShowsBeforeAndAfter_data() {
        QTest::addColumn<int>("sample");
        QTest::addColumn<QList<QStringList>>("fields");
        QTest::newRow("owner modified")
            << 3 << QList<QStringList>{{"业主姓名", "李四", "王五"}, {"业主电话", "", "555"}};
        QTest::newRow("device added")
            << 1 << QList<QStringList>{{"设备编号", "", "1"}, {"楼宇名称", "", "1 号楼"}};
        // The stored hash never appears: the before value is blank and the after value is the
        // words 密码已更改.
        QTest::newRow("password changed") << 6 << QList<QStringList>{{"密码", "", "密码已更改"}};
    }
    void selectedRowShowsBeforeAndAfter() {
        QFETCH(int, sample);
        QFETCH(QList<QStringList>, fields);
        ChangeDesk desk;
        ChangeLogWindow* window = desk.openChanges();
        auto* list = namedChild<ReportList>(window, "changeLogList");
        // The list is newest first, so sample k sits at row 6 − k; sample 3 is at row 3 and sample
        // 1 at row 5.
        clickRow(list, int(kSamples.size()) - sample);
        auto* details = namedChild<QTableWidget>(window, "changeDetails");
        QList<QStringList> shown;
        for (int row = 0; row < details->rowCount(); ++row)
            shown << QStringList{details->item(row, 0)->text(), details->item(row, 1)->text(),
                                 details->item(row, 2)->text()};
        QCOMPARE(shown, fields);
    }

    // "导出" writes the rows shown, changes in words, as CSV that
    // reads back with the desk's own parser; the file is its owner's alone.
    void exportWritesTheRowsShown() {
        ChangeDesk desk;
        ChangeLogWindow* window = desk.openChanges();
        // Narrows the export to key 12, which leaves samples 3 and 2.
        typeInto(namedChild<QLineEdit>(window, "changeKeyEdit"), "12");
        clickNamed(window, "changeSearchButton");
        // With answering on, the dialog records what it was asked and returns the path set next
        // instead of opening.
        FileDialog::setAnswering(true);
        const QString file = desk.dir() + QStringLiteral("/changes.csv");
        FileDialog::setNextPath(file);
        clickNamed(window, "changeExportButton");
        QCOMPARE(FileDialog::takeAsked().value(0).caption, QStringLiteral("导出操作记录"));
        // The message reports the row count, 2, and the path in native separators.
        QCOMPARE(takeShownBoxes(), QStringList{QStringLiteral("提示|导出成功：2条记录已写入 %1。")
                                                   .arg(QDir::toNativeSeparators(file))});
        // Only the owner may read or write the exported file.
        QCOMPARE(permissionBits(file), 0600);
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        QVERIFY(bytes.startsWith(utf8ByteOrderMark()));
        // The text is read back through decodeUtf8 and parsed with the same CSV parser the desk
        // uses elsewhere.
        const CsvParse parsed = parseCsv(decodeUtf8(bytes).text);
        QCOMPARE(parsed.error, QString());
        QList<QStringList> records;
        for (const CsvRecord& record : parsed.records)
            records << record.fields;
        // The expected file is the captions row followed by the fields of each entry that
        // LoadChangeLog returns for key "12" alone.
        QList<QStringList> expected{ChangeLogCaptions()};
        for (const ChangeLogEntry& entry : LoadChangeLog(desk.db(), {{}, "12", {}, {}, {}, {}}))
            expected << ChangeLogFields(entry);
        // Header plus two rows; this stops an empty load from making the comparison below pass
        // trivially.
        QCOMPARE(expected.size(), 3);
        QCOMPARE(records, expected);
        // Row 1 is sample 3, the newest. A field with an old value shows old→new, and one that was
        // blank before shows only its new value.
        QCOMPARE(records[1][6], QStringLiteral("业主姓名：李四→王五；业主电话：555"));
    }

    // "历史" of the owner details: that owner's rows alone, in the same window.
    void ownerHistoryShowsThatOwnersRows() {
        ChangeDesk desk;
        desk.form->tabs()->setCurrentIndex(MainWindow::OwnerTabIndex);
        // Fills the owner list from the two owner records, 12 and 13.
        desk.form->ownerTab()->fillOwnerList();
        // History stays disabled until an owner is selected.
        QVERIFY(!desk.child<QPushButton>("ownerHistoryButton")->isEnabled());
        auto* owners = desk.child<ReportList>("spSkinListViewYZ");
        QCOMPARE(columnTexts(owners, 0), (QStringList{"12", "13"}));
        clickRow(owners, 0);
        desk.click("ownerHistoryButton");
        auto* window = desk.child<ChangeLogWindow>("changeLogWindow");
        QVERIFY(window->isVisible());
        // Opening from an owner sets the table box to owners and the key to that owner, so only
        // samples 3 and 2 remain.
        QCOMPARE(shownKeys(namedChild<ReportList>(window, "changeLogList")), samples({3, 2}));
        QCOMPARE(namedChild<QComboBox>(window, "changeTableBox")->currentText(),
                 QStringLiteral("业主"));
        QCOMPARE(namedChild<QLineEdit>(window, "changeKeyEdit")->text(), QStringLiteral("12"));

        // The other owner's history replaces the filters; the button keeps them.
        clickNamed(window, "changeCloseButton");
        // Picking owner 13 and asking again reuses the same window and replaces the key, leaving
        // only sample 4.
        clickRow(owners, 1);
        desk.click("ownerHistoryButton");
        QCOMPARE(shownKeys(namedChild<ReportList>(window, "changeLogList")), samples({4}));
        clickNamed(window, "changeCloseButton");
        // Sample 4 was made by clerk, so adding this filter keeps the row; reopening from the
        // change-log button must show the kept filters, not reset them.
        typeInto(namedChild<QLineEdit>(window, "changeOperatorEdit"), "clerk");
        desk.form->tabs()->setCurrentIndex(MainWindow::CardReadingTabIndex);
        desk.click("changeLogButton");
        QVERIFY(window->isVisible());
        QCOMPARE(shownKeys(namedChild<ReportList>(window, "changeLogList")), samples({4}));
    }

    void shots() {
        // Screenshots are only taken when the shots switch is set, so normal runs skip this test.
        if (!windowShotsWanted())
            QSKIP("CORVANTA_SHOTS not set");
        ChangeDesk desk;
        ChangeLogWindow* window = desk.openChanges();
        // Row 3 is sample 3, the owner change, so the details table is filled in the saved
        // picture.
        clickRow(namedChild<ReportList>(window, "changeLogList"), 3);
        saveWindowShot(window, QStringLiteral("change_log_window"));
    }
};

QTEST_MAIN(TestChangeLogWindow)
#include "test_change_log_window.moc"
