/*
 * Drives the blacklist tab of the real main window through real mouse clicks and key presses.
 * Before each test function, init builds a fresh MainWindowFixture with three buildings and a set
 * of owners, shows the window, switches to the blacklist tab and finds the building tree and the
 * two owner lists by object name. Tests click a building to fill the in-service and blacklisted
 * lists, tick entries, and move them with the add and lift buttons. They then check the captions,
 * the ticks, the message boxes shown and the 注销 value stored per owner. The card tests start a
 * reader simulator in m_ports and wait on the window's card runner before reading the card file
 * and the stored states.
 */
#include "gui/card_runner/card_runner.h"
#include "gui/main_window/main_window.h"
#include "gui/main_window/record_windows.h"
#include "gui/widgets/message_box.h"
#include "support/card_wait.h"
#include "support/main_window_fixture.h"
#include "support/reader_sim_process.h"
#include "support/report_view.h"
#include "support/shown_boxes.h"
#include "support/simulated_card.h"
#include "support/widget_driver.h"
#include "support/window_shots.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace corvanta;
using corvanta::test::cardSlots;
using corvanta::test::shownText;
using corvanta::test::waitForTheCard;

namespace {

// A caption is the column-0 text: the card number padded to six characters, then the name. So "5
// 甲" has five spaces and "300   乙" three, while a seven-digit number gets none ("1234567己"). An
// entry moved into the blacklisted list shows instead the number, two spaces and the name.
QStringList captions(const QListView* list) {
    return columnTexts(list, 0);
}

// Reads the tick from the model's CheckStateRole on column 0. A row without check data converts to
// 0, which is Qt::Unchecked.
Qt::CheckState checkState(const QListView* list, int row) {
    return Qt::CheckState(list->model()->index(row, 0).data(Qt::CheckStateRole).toInt());
}

} // namespace

// Drives the blacklist tab of the real main window.
class TestBlacklistTab : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The card file lives in m_ports, which lasts as long as the test object, so it is removed
        // here to keep one test's card out of the next test.
        QFile::remove(cardPath());
        m_fixture = std::make_unique<MainWindowFixture>();
        // Each device is a building number and a name. C栋 gets no owner, so clicking it leaves
        // both lists empty.
        m_fixture->addDevice(QStringLiteral("12"), QStringLiteral("A栋"));
        m_fixture->addDevice(QStringLiteral("7"), QStringLiteral("B栋"));
        m_fixture->addDevice(QStringLiteral("3"), QStringLiteral("C栋"));
        // 5 names A栋 twice, the second slot must not list it again.
        m_fixture->addOwner("5", {{"姓名", "甲"},
                                  {"住址", "1-1"},
                                  {"注销", "1"},
                                  {"kzqname2", "A栋"},
                                  {"kzqname5", "A栋"}});
        // Owner 300 names A栋 and B栋, so it is in service in both buildings' lists.
        m_fixture->addOwner("300", {{"姓名", "乙"},
                                    {"住址", "1-2"},
                                    {"注销", "1"},
                                    {"kzqname1", "A栋"},
                                    {"kzqname2", "B栋"}});
        // 注销 "0" puts owner 64999 in A栋's blacklisted list, while "1" puts 5 and 300 in service,
        // as the data rows of aBuildingClickSplitsItsOwners expect.
        m_fixture->addOwner("64999",
                            {{"姓名", "丙"}, {"住址", "1-3"}, {"注销", "0"}, {"kzqname8", "A栋"}});
        // An empty 注销 keeps owner 41 out of both lists, and a blacklist card leaves its value
        // empty.
        m_fixture->addOwner("41",
                            {{"姓名", "丁"}, {"住址", "1-2"}, {"注销", ""}, {"kzqname1", "A栋"}});
        // 注销 "2" keeps owner 42 out of both lists, and a card written for A栋 leaves the value as
        // it is.
        m_fixture->addOwner("42",
                            {{"姓名", "戊"}, {"住址", "1-2"}, {"注销", "2"}, {"kzqname1", "A栋"}});
        // This owner belongs only to B栋. Its seven-digit number checks that the caption is not
        // cut.
        m_fixture->addOwner("1234567",
                            {{"姓名", "己"}, {"住址", "9-9"}, {"注销", "1"}, {"kzqname3", "B栋"}});
        // The building name carries a trailing space, so owner 77 matches no building and is
        // listed nowhere.
        m_fixture->addOwner("77",
                            {{"姓名", "庚"}, {"住址", "1-2"}, {"注销", "1"}, {"kzqname1", "A栋 "}});
        // The widget pointers fetched below belong to this window and stay valid only until
        // cleanup resets the fixture.
        m_main = &m_fixture->show();
        createRecordWindows(m_fixture->db(), m_main);
        m_main->tabs()->setCurrentIndex(MainWindow::BlacklistTabIndex);
        m_tab = namedChild<QWidget>(m_main, QStringLiteral("blacklistTab"));
        m_buildings = namedChild<QTreeWidget>(m_tab, QStringLiteral("spSkinListViewKZQ"));
        m_inService = namedChild<QListView>(m_tab, QStringLiteral("KZQYZlist"));
        m_blacklisted = namedChild<QListView>(m_tab, QStringLiteral("KZQHMDlist"));
        // Drains the boxes raised while the window starts, so shownText in a test returns only
        // what that test's clicks raise.
        MessageBox::takeShown();
    }
    // Destroys the window and the database, so every test function starts from init's data. The
    // widget pointers are fetched again by the next init.
    void cleanup() { m_fixture.reset(); }

    // Before any building is clicked, both owner lists hold no rows.
    void buildingsAreListedWithTheirNumbers() {
        QCOMPARE(m_buildings->topLevelItemCount(), 3);
        QCOMPARE(m_buildings->topLevelItem(0)->text(0), QStringLiteral("12"));
        QCOMPARE(m_buildings->topLevelItem(0)->text(1), QStringLiteral("A栋"));
        QCOMPARE(rowCount(m_inService), 0);
        QCOMPARE(rowCount(m_blacklisted), 0);
    }

    void aBuildingClickSplitsItsOwners_data() {
        QTest::addColumn<int>("building");
        QTest::addColumn<QStringList>("inService");
        QTest::addColumn<QStringList>("blacklisted");
        // Row 0 is A栋: owners 5 and 300 are in service and 64999 is blacklisted, while 41, 42 and
        // 77 show in neither list.
        QTest::newRow("A栋") << 0 << QStringList{"5     甲", "300   乙"} << QStringList{"64999 丙"};
        // An owner of two buildings is in both; a number longer than six
        // characters is not cut.
        QTest::newRow("B栋") << 1 << QStringList{"300   乙", "1234567己"} << QStringList{};
        QTest::newRow("C栋") << 2 << QStringList{} << QStringList{};
    }
    // Besides the captions, the test checks that a freshly filled in-service list has no ticked
    // entry.
    void aBuildingClickSplitsItsOwners() {
        QFETCH(int, building);
        QFETCH(QStringList, inService);
        QFETCH(QStringList, blacklisted);
        clickBuilding(building);
        QCOMPARE(captions(m_inService), inService);
        QCOMPARE(captions(m_blacklisted), blacklisted);
        for (int row = 0; row < rowCount(m_inService); ++row)
            QCOMPARE(checkState(m_inService, row), Qt::Unchecked);
    }

    // A click toggles the tick but never selects the row. Clicking an entry in the owner lists
    // also leaves the building tree's selection in place.
    void aClickOnAnEntryTurnsItsCheck() {
        clickBuilding(0);
        clickEntry(m_inService, 1);
        QCOMPARE(checkState(m_inService, 1), Qt::Checked);
        QVERIFY(selectedRows(m_inService).isEmpty());
        clickEntry(m_inService, 1);
        QCOMPARE(checkState(m_inService, 1), Qt::Unchecked);
        clickEntry(m_blacklisted, 0);
        QCOMPARE(checkState(m_blacklisted, 0), Qt::Checked);
        // The chosen building stays selected while the owner lists are used.
        QCOMPARE(m_buildings->selectedItems().size(), 1);
        QCOMPARE(m_buildings->selectedItems().first()->text(1), QStringLiteral("A栋"));
    }

    void movesChangeNoRowAndAreDiscardedByAnotherBuilding() {
        clickBuilding(0);
        clickEntry(m_inService, 0);
        clickEntry(m_inService, 1);
        // Rows 0 and 1 (5 and 300) are ticked. The add button appends them after 64999, starting
        // from the last ticked row, so the list reads 64999, 300, 5.
        clickNamed(m_tab, QStringLiteral("addToBlacklistButton"));
        QCOMPARE(captions(m_inService), QStringList());
        // From the last to the first, with the short caption.
        QCOMPARE(captions(m_blacklisted), QStringList({"64999 丙", "300  乙", "5  甲"}));
        QCOMPARE(checkState(m_blacklisted, 1), Qt::Unchecked);
        clickEntry(m_blacklisted, 0);
        clickEntry(m_blacklisted, 2);
        // Ticks 64999 and 5, then lifts them. They are appended to the in-service list from the
        // last ticked row to the first, so 5 comes before 64999.
        clickNamed(m_tab, QStringLiteral("liftBlacklistButton"));
        // Lifted entries keep their caption.
        QCOMPARE(captions(m_inService), QStringList({"5  甲", "64999 丙"}));
        QCOMPARE(captions(m_blacklisted), QStringList({"300  乙"}));
        // The stored values stay as they were: a move changes only the lists, and the database
        // changes only when a blacklist card is written.
        QCOMPARE(state("300"), QStringLiteral("1"));
        QCOMPARE(state("64999"), QStringLiteral("0"));

        // Clicking another building and then A栋 again reloads both lists from the database, which
        // drops the moves.
        clickBuilding(1);
        clickBuilding(0);
        QCOMPARE(captions(m_inService), QStringList({"5     甲", "300   乙"}));
        QCOMPARE(captions(m_blacklisted), QStringList({"64999 丙"}));
        // A click on the building already chosen discards the moves too.
        clickEntry(m_inService, 0);
        clickNamed(m_tab, QStringLiteral("addToBlacklistButton"));
        clickBuilding(0);
        QCOMPARE(captions(m_blacklisted), QStringList({"64999 丙"}));
        // And so does the show-all button, which empties both lists.
        clickNamed(m_tab, QStringLiteral("blacklistShowAllButton"));
        QCOMPARE(rowCount(m_inService), 0);
        QCOMPARE(rowCount(m_blacklisted), 0);
        QCOMPARE(m_buildings->topLevelItemCount(), 3);
    }

    // After a move the entry that takes the moved one's place is not shown
    // chosen: only ticks choose.
    void aMoveLeavesNoEntryLookingChosen() {
        clickBuilding(0);
        clickEntry(m_inService, 0);
        // The click makes row 0 the current index without selecting it.
        QCOMPARE(m_inService->currentIndex().row(), 0);
        clickNamed(m_tab, QStringLiteral("addToBlacklistButton"));
        // Owner 300 moves up into row 0. The test then checks it neither looks selected nor
        // carries the tick that 5 had.
        QCOMPARE(captions(m_inService), QStringList({"300   乙"}));
        QVERIFY(selectedRows(m_inService).isEmpty());
        QCOMPARE(checkState(m_inService, 0), Qt::Unchecked);
        // The space bar ticks the current entry, as a click does.
        m_inService->setCurrentIndex(m_inService->model()->index(0, 0));
        QTest::keyClick(m_inService, Qt::Key_Space);
        QCOMPARE(checkState(m_inService, 0), Qt::Checked);
        QVERIFY(selectedRows(m_inService).isEmpty());
    }

    void aMoveWithNothingTickedSaysWhatToTick_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("加入黑名单") << "addToBlacklistButton"
                                    << "提示|请先勾选业主列表中要加入黑名单的业主!";
        QTest::newRow("取消注销状态") << "liftBlacklistButton"
                                      << "提示|请先勾选黑名单中要取消注销状态的业主!";
    }
    void aMoveWithNothingTickedSaysWhatToTick() {
        QFETCH(QString, button);
        QFETCH(QString, message);
        clickBuilding(0);
        // Rows are only selected, not ticked, and a selection does not count as a choice. Each
        // button shows its own prompt and moves nothing.
        selectRow(m_inService, 0);
        selectRow(m_blacklisted, 0);
        clickNamed(m_tab, button);
        QCOMPARE(shownText(), message);
        QCOMPARE(captions(m_inService), QStringList({"5     甲", "300   乙"}));
        QCOMPARE(captions(m_blacklisted), QStringList({"64999 丙"}));
    }

    // A refresh shows the owners afresh: no entry selected, current or ticked.
    void refreshOfASelectedListLeavesNothingSelectedOrTicked_data() {
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QStringList>("inService");
        QTest::newRow("building clicked again")
            << "building" << QStringList{"5     甲", "300   乙"};
        QTest::newRow("search") << "search" << QStringList{"300  乙"};
        QTest::newRow("show all") << "show all" << QStringList{};
        QTest::newRow("tab selected again") << "tab" << QStringList{};
    }
    void refreshOfASelectedListLeavesNothingSelectedOrTicked() {
        QFETCH(QString, refresh);
        QFETCH(QStringList, inService);
        clickBuilding(0);
        clickEntry(m_inService, 1);
        // The row is both ticked and selected, so the refresh has to clear the selection and the
        // tick as well as the current index.
        selectRow(m_inService, 1);
        QCOMPARE(selectedRows(m_inService), QList<int>{1});
        if (refresh == u"building") {
            clickBuilding(0);
        } else if (refresh == u"search") {
            // Searching by card number for 300 lists it again with the short, two-space caption.
            namedChild<QComboBox>(m_tab, QStringLiteral("HMDSearchtj"))
                ->setCurrentText(QStringLiteral("卡号"));
            typeInto(namedChild<QLineEdit>(m_tab, QStringLiteral("HMDSearchCon")),
                     QStringLiteral("300"));
            clickNamed(m_tab, QStringLiteral("blacklistSearchButton"));
        } else if (refresh == u"show all") {
            clickNamed(m_tab, QStringLiteral("blacklistShowAllButton"));
        } else {
            // Leaving the tab and coming back empties both lists, just as show all does.
            m_main->tabs()->setCurrentIndex(MainWindow::OwnerTabIndex);
            m_main->tabs()->setCurrentIndex(MainWindow::BlacklistTabIndex);
        }
        QCOMPARE(captions(m_inService), inService);
        QVERIFY(selectedRows(m_inService).isEmpty());
        QVERIFY(!m_inService->currentIndex().isValid());
        for (int row = 0; row < rowCount(m_inService); ++row)
            QCOMPARE(checkState(m_inService, row), Qt::Unchecked);
    }

    void searchFindsOnlyOwnersInServiceOfTheBuilding_data() {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("address") << "住址"
                                 << "1-2" << QStringList{"300  乙"};
        QTest::newRow("card number") << "卡号"
                                     << "5" << QStringList{"5  甲"};
        QTest::newRow("blacklisted owner") << "卡号"
                                           << "64999" << QStringList{};
        QTest::newRow("other building") << "卡号"
                                        << "1234567" << QStringList{};
        QTest::newRow("part of a name") << "姓名"
                                        << "甲甲" << QStringList{};
        QTest::newRow("device") << "设备"
                                << "A栋" << QStringList{};
    }
    void searchFindsOnlyOwnersInServiceOfTheBuilding() {
        QFETCH(QString, condition);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        clickBuilding(0);
        clickEntry(m_inService, 0);
        // Moves owner 5 into the blacklisted list in the tab only; its stored 注销 is still "1".
        clickNamed(m_tab, QStringLiteral("addToBlacklistButton"));
        namedChild<QComboBox>(m_tab, QStringLiteral("HMDSearchtj"))->setCurrentText(condition);
        typeInto(namedChild<QLineEdit>(m_tab, QStringLiteral("HMDSearchCon")), text);
        // The search reads the database, so "5" is still found in service even though the tab
        // lists it as blacklisted. The address "1-2" finds only 300, because 41, 42 and 77 are not
        // in service in A栋. Card numbers match only whole: "5" does not bring up 64999.
        clickNamed(m_tab, QStringLiteral("blacklistSearchButton"));
        QCOMPARE(shownText(), QString());
        QCOMPARE(captions(m_inService), found);
        // The search refills only the in-service list and leaves the blacklisted list as the move
        // made it.
        QCOMPARE(captions(m_blacklisted), QStringList({"64999 丙", "5  甲"}));
    }

    void searchRefusesWithoutTextOrBuilding() {
        QCOMPARE(namedChild<QComboBox>(m_tab, QStringLiteral("HMDSearchtj"))->currentText(),
                 QStringLiteral("姓名"));
        // The default condition is 姓名. With the text empty, the text prompt comes before any check
        // of the building.
        clickNamed(m_tab, QStringLiteral("blacklistSearchButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|请选输入姓名!"));
        typeInto(namedChild<QLineEdit>(m_tab, QStringLiteral("HMDSearchCon")),
                 QStringLiteral("甲"));
        // Text is given but no building was clicked, so the building prompt is shown.
        clickNamed(m_tab, QStringLiteral("blacklistSearchButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|请选选择一座楼宇!"));
    }

    void blacklistCardNeedsABuilding() {
        clickNamed(m_tab, QStringLiteral("makeBlacklistCardButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|请选择楼宇"));
    }

    // Another desk lifts owner 64999 from the blacklist and deletes owner 300
    // after the lists showed them: the card is made only when asked again.
    void aCardFromListsAnotherDeskChangedAsksAgain() {
        // The lists are loaded here, before the other store changes the rows behind them.
        clickBuilding(0);
        // A second CardStore on the same database file stands in for another desk. The operator
        // and desk names set here appear in the warning text.
        CardStore other(m_fixture->db().filePath(), MissingFile::Refuse);
        other.setOperator(QStringLiteral("李工"));
        other.setDesk(QStringLiteral("门岗"));
        other.update(QStringLiteral("UserIcinfo"), QStringLiteral("卡号"), QStringLiteral("64999"),
                     {{QStringLiteral("注销"), QStringLiteral("1")}});
        other.remove(QStringLiteral("UserIcinfo"), QStringLiteral("卡号"), QStringLiteral("300"));
        // Answers No to the warning, so no card is started and the in-service list stays enabled.
        MessageBox::setNextAnswer(false);
        clickNamed(m_tab, QStringLiteral("makeBlacklistCardButton"));
        const QString asked = shownText();
        QVERIFY2(
            asked.startsWith(QStringLiteral("提示|以下记录在显示之后已被其他工作站修改：\n"
                                            "业主 300：该记录已被其他工作站删除\n"
                                            "业主 64999：「注销」已由 李工 在工作站 门岗 于 ")),
            qPrintable(asked));
        QVERIFY2(asked.endsWith(QStringLiteral("修改：0 → 1\n仍要按列表制作黑名单卡吗?")),
                 qPrintable(asked));
        QVERIFY(m_inService->isEnabled());
        // Owner 64999 keeps the "1" the other desk stored. Declining does not restore what the
        // lists showed.
        QCOMPARE(state("64999"), QStringLiteral("1"));
    }

    // Owners 5, 300 and 64999 blacklisted for device 12, as moved in the tab;
    // owner 9, lifted from the blacklist, goes back into service.
    void aWrittenBlacklistCardStoresTheStatesShown() {
        ReaderSimProcess sim(m_ports.path(), 2, cardPath());
        QVERIFY(sim.isReady());
        prepareExampleLists();
        clickNamed(m_tab, QStringLiteral("makeBlacklistCardButton"));
        // Nothing can move while the card is written.
        QVERIFY(!m_inService->isEnabled());
        QVERIFY(waitForTheCard(m_main->cardRunner()));
        QCOMPARE(shownText(), QStringLiteral("提示|黑名单制作成功！"));
        // Sectors 2 to 5 give 4 × 3 = 12 data-block slots. The first two hold the blacklist, and
        // the other ten are all F (32 hex digits each).
        QStringList expected{"0201FFA4060C" + QString(20, u'F'),
                             "0005012CFDE7" + QString(20, u'F')};
        for (int slot = 2; slot < 12; ++slot)
            expected << QString(32, u'F');
        QCOMPARE(cardSlots(cardPath(), 2, 5), expected);
        // Every owner in the blacklisted list is stored with 注销 "0", and owner 9, lifted into
        // service, with "1".
        for (const char* cardNo : {"5", "300", "64999"})
            QCOMPARE(state(cardNo), QStringLiteral("0"));
        QCOMPARE(state("9"), QStringLiteral("1"));
        // Untouched: owners of the building in neither list, and other buildings.
        QCOMPARE(state("41"), QString());
        QCOMPARE(state("42"), QStringLiteral("2"));
        QCOMPARE(state("1234567"), QStringLiteral("1"));
        QVERIFY(m_inService->isEnabled());
    }

    void aFailedWriteStoresNothing_data() {
        QTest::addColumn<QStringList>("simArguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no card") << QStringList{"--no-card"} << "提示|没有检测到IC卡！";
        QTest::newRow("failing block") << QStringList{"--fail-block", "9"} << "提示|数据写入失败！";
    }
    void aFailedWriteStoresNothing() {
        QFETCH(QStringList, simArguments);
        QFETCH(QString, message);
        ReaderSimProcess sim(m_ports.path(), 2, cardPath(), simArguments);
        QVERIFY(sim.isReady());
        prepareExampleLists();
        clickNamed(m_tab, QStringLiteral("makeBlacklistCardButton"));
        QVERIFY(waitForTheCard(m_main->cardRunner()));
        QCOMPARE(shownText(), message);
        // A failed write leaves every stored state as it was before the click.
        QCOMPARE(state("5"), QStringLiteral("1"));
        QCOMPARE(state("300"), QStringLiteral("1"));
        QCOMPARE(state("9"), QStringLiteral("0"));
        // The lists stay as they were, ready for another try.
        QCOMPARE(captions(m_inService), QStringList({"9     丑"}));
        QCOMPARE(captions(m_blacklisted), QStringList({"5  甲", "300  乙", "64999  丙"}));
    }

    // A card that does not read back as written is no blacklist card: no
    // state changes until one is made that does; turned off, the check is
    // not made and the same write counts as written.
    void aCardThatFailsItsCheckStoresNoState_data() {
        QTest::addColumn<QString>("verify");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("ownerFiveState");
        QTest::newRow("checked") << "1"
                                 << "提示|写卡校验失败，请重新制卡！"
                                 << "1";
        QTest::newRow("check turned off") << "0"
                                          << "提示|黑名单制作成功！"
                                          << "0";
    }
    void aCardThatFailsItsCheckStoresNoState() {
        QFETCH(QString, verify);
        QFETCH(QString, message);
        QFETCH(QString, ownerFiveState);
        // Config row 1's xkjy turns the read-back check on with "1" and off with "0".
        m_fixture->db().update("config", "id", "1", {{"xkjy", verify}});
        // The simulator changes block 9 as it writes, so the card does not read back as written.
        ReaderSimProcess sim(m_ports.path(), 2, cardPath(), {"--flip-on-write", "9"});
        QVERIFY(sim.isReady());
        prepareExampleLists();
        clickNamed(m_tab, QStringLiteral("makeBlacklistCardButton"));
        QVERIFY(waitForTheCard(m_main->cardRunner()));
        QCOMPARE(shownText(), message);
        // Owner 5 stays "1" when the check fails and becomes "0" when the check is off.
        QCOMPARE(state("5"), ownerFiveState);
        // Both rows log exactly one cardlog row, so the write is logged even when the check fails.
        QCOMPARE(m_fixture->db().count(QStringLiteral("cardlog")), 1);
    }

    // The card is written, then the database refuses the states: the operator
    // learns, in one box instead of a success, that the card is out and no
    // state changed, and can make it again. The card is on record all the same.
    void aFailedStoreSaysTheCardWasWritten() {
        ReaderSimProcess sim(m_ports.path(), 2, cardPath());
        QVERIFY(sim.isReady());
        prepareExampleLists();
        // The trigger aborts any update that sets 注销 to '0'. That refuses the blacklisting of 5,
        // 300 and 64999 after the card is already written.
        m_fixture->db().exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON UserIcinfo WHEN NEW.\"注销\" = '0' "
            "BEGIN SELECT RAISE(ABORT, 'planted failure'); END"));
        clickNamed(m_tab, QStringLiteral("makeBlacklistCardButton"));
        QVERIFY(waitForTheCard(m_main->cardRunner()));
        // Takes every box at once, so the test can require exactly one box and no success box.
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("错误"));
        QVERIFY(shown[0].text.startsWith(QStringLiteral(
            "黑名单卡已写入，但业主的注销状态未能保存，所有业主的注销状态均未改变。")));
        QVERIFY(shown[0].text.contains(QStringLiteral("planted failure")));
        QCOMPARE(m_fixture->db().count(QStringLiteral("cardlog")), 1);
        // Slot 1 holds what aWrittenBlacklistCardStoresTheStatesShown expects, which proves the
        // card was written.
        QCOMPARE(cardSlots(cardPath(), 2, 5).value(1), "0005012CFDE7" + QString(20, u'F'));
        // "1" for owner 9 was stored before the refusal, and is not kept either.
        QCOMPARE(state("9"), QStringLiteral("0"));
        // Owner 5 keeps its "1", since the store was refused as a whole.
        QCOMPARE(state("5"), QStringLiteral("1"));
        QCOMPARE(captions(m_inService), QStringList({"9     丑"}));
        QCOMPARE(captions(m_blacklisted), QStringList({"5  甲", "300  乙", "64999  丙"}));
    }

    void moreThanTheCardHoldsIsRefusedBeforeTheReader() {
        ReaderSimProcess sim(m_ports.path(), 2, cardPath());
        QVERIFY(sim.isReady());
        // Snapshot of the card before the click, to show it is left untouched.
        const QStringList before = cardSlots(cardPath(), 2, 5);
        // Adds 88 blacklisted owners, 1000 to 1087, to A栋. Together with 64999 the list holds 89,
        // one more than a card takes.
        for (int owner = 1000; owner < 1088; ++owner)
            m_fixture->addOwner(QString::number(owner), {{"注销", "0"}, {"kzqname1", "A栋"}});
        clickBuilding(0);
        QCOMPARE(rowCount(m_blacklisted), 89);
        clickNamed(m_tab, QStringLiteral("makeBlacklistCardButton"));
        // The runner never started, so the reader was not used. The card and owner 1000's "0" stay
        // as they were.
        QVERIFY(!m_main->cardRunner().isBusy());
        QCOMPARE(shownText(),
                 QStringLiteral("提示|黑名单卡最多只能写入88个卡号，当前有89个，未制卡！"));
        QCOMPARE(cardSlots(cardPath(), 2, 5), before);
        QCOMPARE(state("1000"), QStringLiteral("0"));
    }

    void shots() {
        // Set CORVANTA_SHOTS to a directory to look at the tab.
        if (!windowShotsWanted())
            QSKIP("CORVANTA_SHOTS not set");
        m_main->resize(1100, 640);
        clickBuilding(0);
        clickEntry(m_inService, 1);
        saveWindowShot(m_main, QStringLiteral("blacklist_tab"));
    }

private:
    // The card file inside m_ports. The same path goes to ReaderSimProcess, and init removes it.
    QString cardPath() const { return m_ports.filePath(QStringLiteral("card.mfd")); }
    // A栋: 5, 300 and 64999 in the blacklist in that order, 9 in service.
    void prepareExampleLists() {
        // Points the database's reader settings at the simulator in m_ports. The card tests call
        // this before making a card.
        corvanta::test::useSimulatedReader(m_fixture->db(), m_ports.path(), 2, 2, 5);
        // Owner 9 is added only here, so only the tests that call this helper see it.
        m_fixture->addOwner("9", {{"姓名", "丑"}, {"注销", "0"}, {"kzqname4", "A栋"}});
        clickBuilding(0);
        QCOMPARE(captions(m_blacklisted), QStringList({"64999 丙", "9     丑"}));
        clickEntry(m_blacklisted, 0);
        clickEntry(m_blacklisted, 1);
        // Lifts both blacklisted entries, then adds back 5, 300 and 64999. Each add shrinks the
        // in-service list, so row 0 is first 5 and then 300, and row 1 of the remaining 9 and
        // 64999 is 64999.
        clickNamed(m_tab, QStringLiteral("liftBlacklistButton"));
        QCOMPARE(captions(m_inService),
                 QStringList({"5     甲", "300   乙", "9     丑", "64999 丙"}));
        clickEntry(m_inService, 0);
        clickNamed(m_tab, QStringLiteral("addToBlacklistButton"));
        clickEntry(m_inService, 0);
        clickNamed(m_tab, QStringLiteral("addToBlacklistButton"));
        clickEntry(m_inService, 1);
        clickNamed(m_tab, QStringLiteral("addToBlacklistButton"));
        QCOMPARE(captions(m_inService), QStringList({"9     丑"}));
        QCOMPARE(captions(m_blacklisted), QStringList({"5  甲", "300  乙", "64999  丙"}));
        // Drains any box raised so far, so the test's shownText sees only the card command's
        // boxes.
        MessageBox::takeShown();
    }
    QString state(const QString& cardNo) {
        // The result is dereferenced without a check, so cardNo must name an existing owner.
        return m_fixture->db().findFirst("UserIcinfo", "卡号", cardNo)->value("注销");
    }
    void clickBuilding(int row) {
        // Clicks the centre of the item's rectangle on the viewport, so the tree's own click
        // handling runs. That includes the reload on a click of the building already chosen.
        QTreeWidgetItem* item = m_buildings->topLevelItem(row);
        const QRect rect = m_buildings->visualItemRect(item);
        QTest::mouseClick(m_buildings->viewport(), Qt::LeftButton, {}, rect.center());
    }
    static void clickEntry(QListView* list, int row) { clickRow(list, row); }

    // Recreated by each init and destroyed by each cleanup.
    std::unique_ptr<MainWindowFixture> m_fixture;
    // One directory for the whole test object. It holds the simulator's ports and card.mfd across
    // test functions.
    QTemporaryDir m_ports;
    MainWindow* m_main = nullptr;
    QWidget* m_tab = nullptr;
    QTreeWidget* m_buildings = nullptr;
    QListView* m_inService = nullptr;
    QListView* m_blacklisted = nullptr;
};

QTEST_MAIN(TestBlacklistTab)
#include "test_blacklist_tab.moc"
