/*
 * Drives a simulated card desk through each card command and checks the card log, then checks the
 * log window that shows, filters and exports that log. Each test builds a CardDesk, and the
 * command tests may also start a reader simulator. The command tests click through perform,
 * collect the message boxes and compare the stored rows, via logRows and logged, with the expected
 * fields. The window tests seed the store with writeSampleLog, open the window through openLog and
 * compare shownRows with sampleRows. init fixes the clock so every written row carries kClockText,
 * and cleanup undoes the clock, the MessageBox answerer and the FileDialog answering, which copy
 * commands and export tests set globally.
 */
#include "card_desk.h"
#include "core/base/clock.h"
#include "core/cards/clear_card.h"
#include "core/records/card_log.h"
#include "core/transfer/csv.h"
#include "gui/card_commands/card_log_window.h"
#include "gui/widgets/file_dialog.h"
#include "gui/widgets/report_list.h"
#include "support/file_mode.h"
#include "support/report_view.h"
#include "support/window_shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// The time init hands to Clock; kClockText must be the same instant in the log's text form, or
// every logged() row would miss.
const QDateTime kClock(QDate(2014, 7, 30), QTime(8, 5, 0));
const QString kClockText = QStringLiteral("2014-07-30 08:05:00");
// The operator's name goes into the log as typed at the login, quote included.
const QString kOperator = QStringLiteral("O'Brien 王");
// The desk name writeSampleLog sets on the store; sampleRows expects it in the last shown column.
const QString kDesk = QStringLiteral("前台一");

// Settings for the clear-card image written to the simulated card. That card is what "read" reads
// and what "copy" takes as its source, and every other field keeps its default.
CardSettings community258() {
    CardSettings info;
    info.communityNumber = QStringLiteral("258");
    return info;
}

// Sets up and gives one card command of the desk the way the operator does,
// and waits until its card is done. A copy puts the target card on the
// reader when it asks for it, or declines.
bool perform(CardDesk& desk, const QString& command, ReaderSimProcess* reader) {
    // Commands match by exact text; anything unknown falls through to the warning and returns
    // false, which fails the caller's QVERIFY.
    if (command == u"owner") {
        desk.showTab(MainWindow::OwnerTabIndex);
        // Takes the first owner row; the card made is whichever owner the desk's data lists there.
        desk.child<ReportList>("spSkinListViewYZ")->selectRow(0);
        return desk.run("makeOwnerCardButton");
    }
    if (command == u"property") {
        desk.showTab(MainWindow::PropertyTabIndex);
        auto* cards = desk.child<QTreeView>("wuyelv");
        // Finds the row whose first column reads 65001, the property card the command test adds
        // with addPropertyCard; if it is absent, indexOf gives -1.
        selectRow(cards, columnTexts(cards, 0).indexOf("65001"));
        return desk.run("makePropertyCardButton");
    }
    if (command == u"setting") {
        desk.showTab(MainWindow::DeviceTabIndex);
        auto* devices = desk.child<QListView>("devinfolist");
        selectRow(devices, columnTexts(devices, 0).indexOf("B栋"));
        // The setting card opens a form first; processEvents lets it come up before clockGroup is
        // looked for and unchecked.
        desk.click("makeSettingCardButton");
        QCoreApplication::processEvents();
        desk.child<QGroupBox>("clockGroup")->setChecked(false);
        return desk.run("makeSettingButton");
    }
    if (command == u"blacklist") {
        desk.showTab(MainWindow::BlacklistTabIndex);
        auto* tab = desk.child<QWidget>("blacklistTab");
        auto* buildings = namedChild<QTreeWidget>(tab, "spSkinListViewKZQ");
        // Picks the first building of the blacklist tab's own tree. The button is clicked through
        // clickNamed rather than desk.run, so the card is awaited separately with waitForTheCard.
        buildings->setCurrentItem(buildings->topLevelItem(0));
        clickNamed(tab, "makeBlacklistCardButton");
        return waitForTheCard(desk.runner());
    }
    if (command == u"property blacklist") {
        desk.showTab(MainWindow::PropertyTabIndex);
        desk.click("cancelPropertyButton");
        // The property blacklist card is made from the record window that comes up after
        // cancelPropertyButton. The result is taken before closeButton, so closing the form cannot
        // change what perform returns.
        QDialog* form = recordWindow(desk.form.get(), "TzxwuyeForm");
        clickNamed(form, "makeBlacklistCardButton");
        const bool done = waitForTheCard(desk.runner());
        clickNamed(form, "closeButton");
        return done;
    }
    if (command == u"clear") {
        desk.showTab(MainWindow::ClearCardTabIndex);
        desk.tickBox("Crb1");
        return desk.run("makeClearCardButton");
    }
    if (command == u"immediate") {
        // Immediate cards use sub-tab 0 of floorControlTabs, and timed cards use sub-tab 1.
        desk.showTab(MainWindow::ElevatorControlTabIndex, "floorControlTabs", 0);
        desk.tick("ljlc", 2);
        return desk.run("makeImmediateCardButton");
    }
    if (command == u"timed") {
        desk.showTab(MainWindow::ElevatorControlTabIndex, "floorControlTabs", 1);
        desk.tickBox("setfalse");
        return desk.run("makeTimedCardButton");
    }
    if (command == u"read") {
        desk.showTab(MainWindow::CardReadingTabIndex);
        return desk.run("readCardButton");
    }
    if (command == u"copy" || command == u"copy declined") {
        // The copy target is a fresh blank card image saved in the desk's directory. If saving
        // fails, the command is not attempted and perform returns false.
        const QString target = desk.path("target.mfd");
        if (!readersim::MifareCard::blank(QByteArray::fromHex("FFFFFFFF")).save(target))
            return false;
        const bool yes = command == u"copy";
        // The answerer captures the reader pointer and target by value. It says yes only for
        // "copy", and only when a reader exists and placeCard succeeds. For "copy declined" every
        // box is answered no, so just the source-read row is expected. It stays installed until
        // cleanup clears it.
        MessageBox::setAnswerer([reader, target, yes](const QString&, const QString&) {
            return yes && reader && reader->placeCard(target);
        });
        desk.showTab(MainWindow::CardReadingTabIndex);
        // Short-circuit: the wait for the card runs only when the button's run succeeded.
        return desk.run("copyCardButton") && waitForTheCard(desk.runner());
    }
    qWarning("no such command %s", qPrintable(command));
    return false;
}

// A log row as the test writes it: command, card type, card number, device,
// result, check; the time and operator are the fixed ones.
QStringList logged(const QStringList& row) {
    // Puts the fixed time and operator in front, e.g. {"读卡", "清零卡", "65500", "", "0", ""} becomes
    // eight fields starting with kClockText and kOperator.
    return QStringList{kClockText, kOperator} + row;
}

// The rows as stored but for the card's serial number and the desk, last.
QList<QStringList> logRows(const CardStore& db) {
    // Rows come in LoadCardLog's order, which the expectations treat as newest first.
    QList<QStringList> rows;
    for (const CardLogEntry& entry : LoadCardLog(db))
        rows << CardLogFields(entry).mid(0, CardLogCaptions().size() - 2);
    return rows;
}

// Reads every cell of every row, serial and desk columns included, so it is compared with full
// rows from sampleRows or the expectations built in the tests.
QList<QStringList> shownRows(const QAbstractItemView* list) {
    QList<QStringList> rows;
    for (int row = 0; row < rowCount(list); ++row) {
        QStringList texts;
        for (int column = 0; column < list->model()->columnCount(); ++column)
            texts << cellText(list, row, column);
        rows << texts;
    }
    return rows;
}

// The card log's window over a desk with a log written over a few days.
struct LogSample {
    // Times are stored as text in the log's format. The window's date filter works on them, as the
    // midnight pair of samples shows.
    QString time;
    QString operatorName;
    QString command;
    QString cardType;
    QString cardNo;
    QString device;
};

const QList<LogSample>& logSamples() {
    // Built once and kept in oldest-first order, so sample n is at index n-1. Samples 3 and 4
    // straddle midnight to test date ends, and cards 1234 and 12345 test that a card number must
    // match whole.
    static const QList<LogSample> samples{
        {"2014-07-28 09:00:00", "admin", "制作业主卡", "业主卡", "1234", ""},
        {"2014-07-29 10:00:00", "O'Brien", "读卡", "业主卡", "1234", ""},
        {"2014-07-30 23:59:59", "admin", "制作清零卡", "清零卡", "65500", ""},
        {"2014-07-31 00:00:00", "O'Brien", "制作业主卡", "业主卡", "12345", ""},
        // A name with a comma and quotes tries the CSV's quoting.
        {"2014-08-01 08:00:00", "王, \"五\"", "制作设置卡", "设置卡", "65534", "12"},
    };
    return samples;
}

void writeSampleLog(CardStore& db) {
    // Set before appending, so every sample row is shown with kDesk as its desk.
    db.setDesk(kDesk);
    for (const LogSample& sample : logSamples()) {
        // Each sample gets result "0" and no serial; read rows carry an empty check, the rest
        // "校验通过".
        const bool read = sample.command == u"读卡";
        AppendCardLog(db, {sample.time, sample.operatorName, sample.command, sample.cardType,
                           sample.cardNo, sample.device, "0", read ? "" : "校验通过"});
    }
}

// The sample rows, by their numbers (1 the oldest), as the window shows them:
// the result in words, no serial, the desk that wrote them.
QList<QStringList> sampleRows(const QList<int>& numbers) {
    QList<QStringList> rows;
    for (const int number : numbers) {
        // Numbers are 1-based; 0 or anything above the sample count is out of range.
        const LogSample& sample = logSamples()[number - 1];
        rows << QStringList{sample.time,
                            sample.operatorName,
                            sample.command,
                            sample.cardType,
                            sample.cardNo,
                            sample.device,
                            "成功",
                            sample.command == u"读卡" ? "" : "校验通过",
                            "",
                            kDesk};
    }
    return rows;
}

CardLogWindow* openLog(CardDesk& desk) {
    // The log button sits on the card reading tab, so that tab is shown before clicking.
    desk.showTab(MainWindow::CardReadingTabIndex);
    desk.click("cardLogButton");
    auto* window = desk.child<CardLogWindow>("cardLogWindow");
    // Only a warning; callers that need the window open verify it themselves.
    if (!window->isVisible())
        qWarning("the card log window did not open");
    return window;
}

} // namespace

// The card log: one row for every card command that reached the reader, the
// window that shows and exports it.
class TestCardLog : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, so rows written by commands carry kClockText.
    void init() { Clock::setFixed(kClock); }
    // Without these resets a later test would inherit the fixed clock, a copy's answerer still
    // holding a reader pointer, or an answering file dialog.
    void cleanup() {
        Clock::reset();
        MessageBox::setAnswerer({});
        FileDialog::setAnswering(false);
    }

    // Every command once with success, every result once with some command:
    // each leaves exactly its row (a copy one for each of its two transfers),
    // with the card the command meant, and the result and check it had.
    void everyCardCommandIsLoggedOnce_data() {
        QTest::addColumn<QString>("command");
        // The list is passed to startReader as the simulator's arguments; "none" starts no
        // simulator, so the port cannot open.
        QTest::addColumn<QStringList>("reader"); // "none": no reader at all
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QString>("box");
        // Each expected row holds command, card type, card number, device, result code and check;
        // logged adds time and operator.
        QTest::addColumn<QList<QStringList>>("rows"); // newest first
        const QString checked = QStringLiteral("校验通过");
        const QString unchecked = QStringLiteral("未校验");
        const QString differs = QStringLiteral("校验失败：读回内容不一致");
        const QString failedCheck = QStringLiteral("写卡校验失败，请重新制卡！");
        using Rows = QList<QStringList>;
        QTest::newRow("owner") << "owner" << QStringList() << true << "业主卡制作成功！"
                               << Rows{{"制作业主卡", "业主卡", "1234", "", "0", checked}};
        QTest::newRow("property") << "property" << QStringList() << true << "物业卡制作成功！"
                                  << Rows{{"制作物业卡", "物业卡", "65001", "", "0", checked}};
        QTest::newRow("setting") << "setting" << QStringList() << true << "设置卡制作成功！"
                                 << Rows{{"制作设置卡", "设置卡", "65534", "12", "0", checked}};
        QTest::newRow("blacklist")
            << "blacklist" << QStringList() << true << "黑名单制作成功！"
            << Rows{{"制作黑名单卡", "黑名单卡", "65444", "12", "0", checked}};
        QTest::newRow("property blacklist")
            << "property blacklist" << QStringList() << true << "黑名单制作成功！"
            << Rows{{"制作黑名单卡", "物业黑名单卡", "65445", "", "0", checked}};
        QTest::newRow("clear") << "clear" << QStringList() << true << "清零卡制作成功！"
                               << Rows{{"制作清零卡", "清零卡", "65500", "", "0", checked}};
        QTest::newRow("immediate")
            << "immediate" << QStringList() << true << "楼层立即管控卡制作成功！"
            << Rows{{"制作立即管控卡", "立即管控卡", "65446", "", "0", checked}};
        QTest::newRow("timed") << "timed" << QStringList() << true << "楼层定时管控卡制作成功！"
                               << Rows{{"制作定时管控卡", "定时管控卡", "65447", "", "0", checked}};
        QTest::newRow("read") << "read" << QStringList() << true << ""
                              << Rows{{"读卡", "清零卡", "65500", "", "0", ""}};
        // A copy logs two transfers; newest first, the write to the target comes before the read
        // of the source.
        QTest::newRow("copy") << "copy" << QStringList() << true << "复制卡信息成功！"
                              << Rows{{"复制卡", "清零卡", "65500", "", "0", checked},
                                      {"复制卡（读取源卡）", "清零卡", "65500", "", "0", ""}};
        QTest::newRow("copy declined")
            << "copy declined" << QStringList() << true << ""
            << Rows{{"复制卡（读取源卡）", "清零卡", "65500", "", "0", ""}};

        // The card meant is on record even when the reader never saw it.
        QTest::newRow("clear, no reader")
            << "clear" << QStringList{"none"} << true << "计算机COM口未能打开!"
            << Rows{{"制作清零卡", "清零卡", "65500", "", "1", unchecked}};
        QTest::newRow("owner, no card")
            << "owner" << QStringList{"--no-card"} << true << "未检测到有效IC卡！"
            << Rows{{"制作业主卡", "业主卡", "1234", "", "2", unchecked}};
        QTest::newRow("setting, failing block")
            << "setting" << QStringList{"--fail-block", "9"} << true << "设置卡信息写入失败！"
            << Rows{{"制作设置卡", "设置卡", "65534", "12", "4", unchecked}};
        // The card is written, so the result is "0", but the read-back differs and the check
        // records why; the box is the failed-check message.
        QTest::newRow("blacklist, verify fails")
            << "blacklist" << QStringList{"--flip-on-write", "5"} << true << failedCheck
            << Rows{{"制作黑名单卡", "黑名单卡", "65444", "12", "0", differs}};
        QTest::newRow("copy, verify fails")
            << "copy" << QStringList{"--flip-on-write", "6"} << true << failedCheck
            << Rows{{"复制卡", "清零卡", "65500", "", "0", differs},
                    {"复制卡（读取源卡）", "清零卡", "65500", "", "0", ""}};
        QTest::newRow("timed, card taken before the read-back")
            << "timed" << QStringList{"--remove-after", "12"} << true << failedCheck
            << Rows{{"制作定时管控卡", "定时管控卡", "65447", "", "0", "校验失败：无法读回"}};
        // The verify column is false here, which the test turns into xkjy 0 in config, so a good
        // write is logged "未校验".
        QTest::newRow("immediate, verify off")
            << "immediate" << QStringList() << false << "楼层立即管控卡制作成功！"
            << Rows{{"制作立即管控卡", "立即管控卡", "65446", "", "0", unchecked}};
        // A read that got no first block knows nothing of the card.
        QTest::newRow("read, no reader")
            << "read" << QStringList{"none"} << true << "" << Rows{{"读卡", "", "", "", "1", ""}};
        QTest::newRow("read, no card") << "read" << QStringList{"--no-card"} << true << ""
                                       << Rows{{"读卡", "", "", "", "2", ""}};
        QTest::newRow("read, first block fails")
            << "read" << QStringList{"--fail-block", "4"} << true << ""
            << Rows{{"读卡", "", "", "", "4", ""}};
        // The source read fails on a block, so there is only the source-read row with result "4"
        // and no copy write row.
        QTest::newRow("copy, source read fails")
            << "copy" << QStringList{"--fail-block", "9"} << true << "错误：读取IC信息失败！"
            << Rows{{"复制卡（读取源卡）", "清零卡", "65500", "", "4", ""}};
    }
    void everyCardCommandIsLoggedOnce() {
        QFETCH(QString, command);
        QFETCH(QStringList, reader);
        QFETCH(bool, verify);
        QFETCH(QString, box);
        QFETCH(QList<QStringList>, rows);
        CardDesk desk;
        // The global login name the commands write into the log; it must match kOperator for
        // logged() rows to agree.
        LoginUserName = kOperator;
        // Gives the "property" command its card 65001 to find.
        addPropertyCard(desk.db(), "65001", {{"持卡人姓名", "王五"}});
        if (!verify)
            desk.db().update("config", "id", "1", {{"xkjy", "0"}});
        // The card on the reader, for the read and as the copy's source.
        QVERIFY(writeCardDump(desk.cardPath(),
                              BuildClearImage(community258(), {false, false, false, false, true})));
        // When the column says "none", sim stays null and perform gets a null reader, which the
        // copy answerer checks for.
        std::unique_ptr<ReaderSimProcess> sim;
        if (reader != QStringList{"none"}) {
            sim = desk.startReader(reader);
            QVERIFY(sim);
        }
        QVERIFY(perform(desk, command, sim.get()));
        const QStringList boxes = desk.takeBoxes();
        // An empty expected box means no box at all, except for copy commands, whose boxes go
        // unchecked then. Otherwise boxes are recorded as "title | text", and only the last is
        // matched by its ending.
        if (box.isEmpty())
            QVERIFY2(boxes.isEmpty() || command.startsWith("copy"), qPrintable(boxes.join('\n')));
        else
            QVERIFY2(!boxes.isEmpty() && boxes.last().endsWith(" | " + box),
                     qPrintable(boxes.join('\n')));
        QList<QStringList> expected;
        for (const QStringList& row : std::as_const(rows))
            expected << logged(row);
        // Exact comparison, so one row too many or too few, or a wrong order, fails.
        QCOMPARE(logRows(desk.db()), expected);
        // Each row names this desk, and the card that answered by its serial.
        static const QRegularExpression serialForm(QStringLiteral("^[0-9A-F]{8}$"));
        for (const CardLogEntry& entry : LoadCardLog(desk.db())) {
            QCOMPARE(entry.desk, desk.db().desk());
            // Only successful transfers must carry a serial; failed ones are not checked for one.
            if (entry.result == u"0")
                QVERIFY2(serialForm.match(entry.serial).hasMatch(), qPrintable(entry.serial));
        }
    }

    // A command stopped before the port, by a refusal or a number that cannot
    // be written, leaves no row.
    void commandsStoppedBeforeThePortAreNotLogged_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("trouble");
        // This command is not one perform knows; the test body clicks it directly, with no trouble
        // set.
        QTest::newRow("timed card without mode") << "timed without mode"
                                                 << "";
        QTest::newRow("owner deleted meanwhile") << "owner"
                                                 << "owner gone";
        QTest::newRow("community number not a number, clear") << "clear"
                                                              << "bad community";
        QTest::newRow("sector range not a number, setting") << "setting"
                                                            << "bad range";
        QTest::newRow("sector range not a number, read") << "read"
                                                         << "bad range";
        QTest::newRow("sector range not a number, copy") << "copy"
                                                         << "bad range";
    }
    void commandsStoppedBeforeThePortAreNotLogged() {
        QFETCH(QString, command);
        QFETCH(QString, trouble);
        CardDesk desk;
        const auto reader = desk.startReader();
        QVERIFY(reader);
        // Snapshot of the card image, compared at the end to prove nothing reached the card.
        const QByteArray before = cardDump(desk.cardPath());
        if (trouble == u"owner gone")
            desk.db().remove("UserIcinfo", "卡号", "1234");
        else if (trouble == u"bad community")
            desk.db().update("config", "id", "1", {{"xqno", "2五8"}});
        else if (trouble == u"bad range")
            desk.db().update("config", "id", "1", {{"eSec", "四"}});
        if (command == u"timed without mode") {
            desk.showTab(MainWindow::ElevatorControlTabIndex, "floorControlTabs", 1);
            // Ticks in "lc" but chooses no mode before asking for the timed card, which should be
            // refused.
            desk.tick("lc", 4);
            QVERIFY(desk.run("makeTimedCardButton"));
        } else {
            QVERIFY(perform(desk, command, reader.get()));
        }
        const QStringList boxes = desk.takeBoxes();
        // Exactly one box, the refusal, no log row at all, and an unchanged card.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(desk.db().count("cardlog"), 0);
        QCOMPARE(cardDump(desk.cardPath()), before);
    }

    // The window lists the log newest first; each filter narrows it, and
    // together they narrow it to what passes all of them. The date range
    // holds the whole of its last day.
    void windowFiltersTheLog_data() {
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<bool>("byDate");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QList<int>>("shown");
        const QDate jul28(2014, 7, 28);
        const QDate jul29(2014, 7, 29);
        const QDate jul30(2014, 7, 30);
        const QDate jul31(2014, 7, 31);
        const QDate aug1(2014, 8, 1);
        // The dates are given but byDate is off, so they must be ignored and all five rows shown.
        QTest::newRow("no filter") << ""
                                   << "" << false << jul29 << jul30 << QList<int>{5, 4, 3, 2, 1};
        // 12345 is another card than 1234.
        QTest::newRow("card number") << "1234"
                                     << "" << false << jul28 << aug1 << QList<int>{2, 1};
        // A leading blank in the card number is ignored, yet a trailing blank in the operator
        // further down counts.
        QTest::newRow("card number with blanks")
            << " 1234"
            << "" << false << jul28 << aug1 << QList<int>{2, 1};
        QTest::newRow("operator with a quote")
            << ""
            << "O'Brien" << false << jul28 << aug1 << QList<int>{4, 2};
        QTest::newRow("operator with a comma")
            << ""
            << "王, \"五\"" << false << jul28 << aug1 << QList<int>{5};
        QTest::newRow("operator, blanks are part of the name")
            << ""
            << "admin " << false << jul28 << aug1 << QList<int>{};
        // 01234 still finds the 1234 rows.
        QTest::newRow("card number with leading zeros")
            << "01234"
            << "" << false << jul28 << aug1 << QList<int>{2, 1};
        QTest::newRow("unknown operator") << ""
                                          << "nobody" << false << jul28 << aug1 << QList<int>{};
        // From Jul 29 to Jul 30 takes sample 3 at 23:59:59 on the 30th but not sample 4 at
        // 00:00:00 on the 31st.
        QTest::newRow("dates, last day whole") << ""
                                               << "" << true << jul29 << jul30 << QList<int>{3, 2};
        QTest::newRow("dates, one day") << ""
                                        << "" << true << jul31 << jul31 << QList<int>{4};
        QTest::newRow("dates, after the log")
            << ""
            << "" << true << aug1.addDays(1) << aug1.addDays(9) << QList<int>{};
        QTest::newRow("card and operator") << "1234"
                                           << "O'Brien" << false << jul28 << aug1 << QList<int>{2};
        QTest::newRow("card, operator and dates")
            << "1234"
            << "admin" << true << jul28 << jul28 << QList<int>{1};
        // admin wrote on Jul 28 and Jul 30, so Jul 29 alone shows nothing.
        QTest::newRow("operator and dates missing each other")
            << ""
            << "admin" << true << jul29 << jul29 << QList<int>{};
    }
    void windowFiltersTheLog() {
        QFETCH(QString, cardNo);
        QFETCH(QString, operatorName);
        QFETCH(bool, byDate);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QList<int>, shown);
        CardDesk desk;
        writeSampleLog(desk.db());
        CardLogWindow* window = openLog(desk);
        QVERIFY(window->isVisible());
        auto* list = namedChild<ReportList>(window, "cardLogList");
        // Unfiltered on opening, newest first.
        QCOMPARE(shownRows(list), sampleRows({5, 4, 3, 2, 1}));
        typeInto(namedChild<QLineEdit>(window, "logCardNoEdit"), cardNo);
        typeInto(namedChild<QLineEdit>(window, "logOperatorEdit"), operatorName);
        namedChild<QCheckBox>(window, "logByDateBox")->setChecked(byDate);
        // The date edits follow the check box, enabled only while it is ticked.
        for (const char* name : {"logFromDate", "logToDate"})
            QCOMPARE(namedChild<QDateEdit>(window, name)->isEnabled(), byDate);
        // Dates are set even while disabled, so the search must ignore them then.
        namedChild<QDateEdit>(window, "logFromDate")->setDate(from);
        namedChild<QDateEdit>(window, "logToDate")->setDate(to);
        clickNamed(window, "logSearchButton");
        QCOMPARE(shownRows(list), sampleRows(shown));
        // E.g. two rows shown gives "共2条记录".
        QCOMPARE(namedChild<QLabel>(window, "logCountLabel")->text(),
                 QStringLiteral("共%1条记录").arg(shown.size()));
        // Filtering, even to nothing, raises no box.
        QVERIFY(desk.takeBoxes().isEmpty());
    }

    // The window is read again each time it opens: a card made since is on
    // top, under the filters left in place.
    void reopenedWindowShowsNewRows() {
        CardDesk desk;
        LoginUserName = kOperator;
        writeSampleLog(desk.db());
        CardLogWindow* window = openLog(desk);
        // This filter is left in place across closing and reopening the window.
        typeInto(namedChild<QLineEdit>(window, "logCardNoEdit"), "65500");
        clickNamed(window, "logSearchButton");
        QCOMPARE(rowCount(namedChild<ReportList>(window, "cardLogList")), 1);
        clickNamed(window, "logCloseButton");
        QVERIFY(!window->isVisible());

        const auto reader = desk.startReader();
        QVERIFY(reader);
        QVERIFY(perform(desk, "clear", reader.get()));
        desk.takeBoxes();
        // Reopening gives back the same window object, which reloads its rows.
        QCOMPARE(openLog(desk), window);
        // Row 0 is the newest, the clear card just made; its serial is read so the expected row
        // can include it.
        const QString serial = LoadCardLog(desk.db()).value(0).serial;
        QCOMPARE(serial.size(), 8);
        // The new 65500 row, with the fixed time and this test's operator, above sample 3, the
        // only other row that passes the kept filter.
        const QList<QStringList> expected =
            QList<QStringList>{{kClockText, kOperator, "制作清零卡", "清零卡", "65500", "", "成功",
                                "校验通过", serial, kDesk}} +
            sampleRows({3});
        QCOMPARE(shownRows(namedChild<ReportList>(window, "cardLogList")), expected);
    }

    // The window says what became of each card in words; the log keeps the
    // transfer's code and the stored time.
    void windowShowsResultsInWords_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("shown");
        QTest::newRow("written") << "制作业主卡"
                                 << "0"
                                 << "校验通过"
                                 << "成功";
        QTest::newRow("written unchecked") << "制作业主卡"
                                           << "0"
                                           << "未校验"
                                           << "成功";
        QTest::newRow("read") << "读卡"
                              << "0"
                              << ""
                              << "成功";
        QTest::newRow("no port") << "制作业主卡"
                                 << "1"
                                 << "未校验"
                                 << "串口打开失败";
        QTest::newRow("no card") << "读卡"
                                 << "2"
                                 << ""
                                 << "未检测到IC卡";
        QTest::newRow("block failed on a write") << "制作业主卡"
                                                 << "4"
                                                 << "未校验"
                                                 << "写卡失败";
        QTest::newRow("block failed on a read") << "读卡"
                                                << "4"
                                                << ""
                                                << "读卡失败";
        QTest::newRow("read back other") << "复制卡"
                                         << "0"
                                         << "校验失败：读回内容不一致"
                                         << "校验失败";
        QTest::newRow("not read back") << "制作业主卡"
                                       << "0"
                                       << "校验失败：无法读回"
                                       << "校验失败";
        QTest::newRow("write never ended") << "制作业主卡"
                                           << ""
                                           << "写卡未完成"
                                           << "未完成";
        QTest::newRow("unknown code") << "制作业主卡"
                                      << "9"
                                      << "未校验"
                                      << "9";
    }
    void windowShowsResultsInWords() {
        QFETCH(QString, command);
        QFETCH(QString, result);
        QFETCH(QString, check);
        QFETCH(QString, shown);
        CardDesk desk;
        // No serial is given, so the shown serial column is empty.
        const CardLogEntry entry{
            "2026-11-13 08:05:00", "admin", command, "业主卡", "1234", "", result, check};
        AppendCardLog(desk.db(), entry);
        CardLogWindow* window = openLog(desk);
        // Only the result column changes in the window, e.g. "4" on a read shows "读卡失败", an empty
        // result "未完成" and an unknown "9" as itself. The check is shown as stored.
        const QList<QStringList> expected{{"2026-11-13 08:05:00", "admin", command, "业主卡",
                                           "1234", "", shown, check, "", desk.db().desk()}};
        QCOMPARE(shownRows(namedChild<ReportList>(window, "cardLogList")), expected);
        // The store keeps the raw code and the given time, untouched by how the window words them.
        QCOMPARE(logRows(desk.db()),
                 QList<QStringList>{CardLogFields(entry).mid(0, CardLogCaptions().size() - 2)});
    }

    // The rows shown, and only those, go to the file under the captions, as
    // UTF-8 with the byte-order mark; the project's CSV reader gets them back.
    void exportWritesTheRowsShown_data() {
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("all") << "" << QList<int>{5, 4, 3, 2, 1};
        QTest::newRow("one operator") << "O'Brien" << QList<int>{4, 2};
        QTest::newRow("none") << "nobody" << QList<int>{};
    }
    void exportWritesTheRowsShown() {
        QFETCH(QString, operatorName);
        QFETCH(QList<int>, shown);
        CardDesk desk;
        writeSampleLog(desk.db());
        CardLogWindow* window = openLog(desk);
        typeInto(namedChild<QLineEdit>(window, "logOperatorEdit"), operatorName);
        clickNamed(window, "logSearchButton");
        auto* list = namedChild<ReportList>(window, "cardLogList");
        const QList<QStringList> rows = shownRows(list);
        // The shown rows after filtering are what the file must hold.
        QCOMPARE(rows, sampleRows(shown));

        // With answering on and a path queued, the export gets that path instead of a real dialog.
        FileDialog::setAnswering(true);
        const QString file = desk.path("log.csv");
        FileDialog::setNextPath(file);
        clickNamed(window, "logExportButton");
        const QList<FileDialog::Asked> asked = FileDialog::takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].caption, QStringLiteral("导出制卡记录"));
        // One box only, naming the row count and the path in native separators.
        QCOMPARE(desk.takeBoxes(),
                 QStringList{QStringLiteral("提示 | 导出成功：%1条记录已写入 %2。")
                                 .arg(shown.size())
                                 .arg(QDir::toNativeSeparators(file))});

        // It holds who made which card: its owner's alone, as the database is.
        QCOMPARE(permissionBits(file), 0600);
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        // The file must begin with the byte-order mark, and decodeUtf8 must find no bad line.
        QVERIFY(bytes.startsWith(utf8ByteOrderMark()));
        const DecodedText decoded = decodeUtf8(bytes);
        QCOMPARE(decoded.badLine, 0);
        const CsvParse parsed = parseCsv(decoded.text);
        // An empty error means the whole file parsed.
        QCOMPARE(parsed.error, QString());
        QList<QStringList> records;
        for (const CsvRecord& record : parsed.records)
            records << record.fields;
        QStringList captions;
        // The captions come from the list's own header, so the file must be that header row
        // followed by exactly the shown rows; with "nobody" it holds the header alone.
        for (int column = 0; column < list->model()->columnCount(); ++column)
            captions << list->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(records, QList<QStringList>{captions} + rows);
    }

    // A cancelled file chooser writes nothing and says nothing.
    void cancelledExportWritesNothing() {
        CardDesk desk;
        writeSampleLog(desk.db());
        CardLogWindow* window = openLog(desk);
        // Answering is on but no path is queued, which the dialog treats as a cancel.
        FileDialog::setAnswering(true);
        clickNamed(window, "logExportButton");
        QCOMPARE(FileDialog::takeAsked().size(), 1);
        QVERIFY(desk.takeBoxes().isEmpty());
        // No CSV file may appear in the desk's directory.
        QVERIFY(QDir(desk.dir()).entryList({"*.csv"}).isEmpty());
    }

    void shots() {
        // Set CORVANTA_SHOTS to a directory to look at the window.
        if (!windowShotsWanted())
            QSKIP("CORVANTA_SHOTS not set");
        CardDesk desk;
        writeSampleLog(desk.db());
        // The longest texts the columns take.
        AppendCardLog(desk.db(), {"2014-08-02 10:11:12", "admin", "复制卡（读取源卡）",
                                  "物业黑名单卡", "65445", "", "0", "", "1A2B3C4D"});
        AppendCardLog(desk.db(), {"2014-08-02 10:11:30", "admin", "复制卡", "物业黑名单卡", "65445",
                                  "", "0", "校验失败：读回内容不一致", "0A0B0C0D"});
        CardLogWindow* window = openLog(desk);
        // Ticked so the date edits appear enabled in the shot.
        namedChild<QCheckBox>(window, "logByDateBox")->setChecked(true);
        saveWindowShot(window, QStringLiteral("card_log_window"));
        desk.showTab(MainWindow::CardReadingTabIndex);
        saveWindowShot(desk.form.get(), QStringLiteral("card_reading_tab"));
    }
};

// QTEST_MAIN creates the application and runs the private slots with init and cleanup around each;
// the moc include is needed because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestCardLog)
#include "test_card_log.moc"
