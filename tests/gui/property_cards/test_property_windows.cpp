/*
 * Exercises the property-card tab of the real main window through its widgets: the card list, the
 * add, modify and cancellation windows, search, delete and card writing. Before every test, init
 * builds a new fixture database holding three cards, of which only 65002 is cancelled. It then
 * shows the main window, creates the record windows and selects the property tab; cleanup destroys
 * the fixture, so no test sees another's rows. Tests click buttons found by object name and read
 * the boxes shown through shownText, then check both the stored rows and what the list or window
 * shows.
 */
#include "gui/card_runner/card_runner.h"
#include "gui/main_window/main_window.h"
#include "gui/main_window/record_windows.h"
#include "gui/widgets/message_box.h"
#include "support/card_wait.h"
#include "support/main_window_fixture.h"
#include "support/reader_sim_process.h"
#include "support/record_window.h"
#include "support/report_view.h"
#include "support/shown_boxes.h"
#include "support/simulated_card.h"
#include "support/widget_driver.h"
#include "support/window_shots.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace corvanta;
using corvanta::test::cardSlots;
using corvanta::test::shownText;
using corvanta::test::waitForTheCard;

// Drives the property-card tab of the real main window and its three windows.
class TestPropertyWindows : public QObject {
    Q_OBJECT

private slots:
    // Removing the card file first means a card-writing test reads only what its own run wrote.
    // The reader is set up on the fixture's database before the window is shown, and the record
    // windows are created with the shown window as parent, which is where recordWindow later looks
    // for them.
    void init() {
        QFile::remove(cardPath());
        m_fixture = std::make_unique<MainWindowFixture>();
        corvanta::test::useSimulatedReader(m_fixture->db(), m_ports.path(), 2, 2, 5);
        // Only 65002 is stored as cancelled ("1"); 65003's name is lower-case Latin so the name
        // search can show that case counts, and two cards share a department for the department
        // search.
        addCard("65001", "王五", "0", "保安部");
        addCard("65002", "赵六", "1", "保洁部");
        addCard("65003", "wang", "0", "保安部");
        m_main = &m_fixture->show();
        createRecordWindows(m_fixture->db(), m_main);
        // Selecting the tab loads its list, as the "tab selected again" refresh case relies on;
        // the list and tab pointers are looked up only after that.
        m_main->tabs()->setCurrentIndex(MainWindow::PropertyTabIndex);
        m_tab = namedChild<QWidget>(m_main, QStringLiteral("propertyTab"));
        m_list = namedChild<QTreeView>(m_tab, QStringLiteral("wuyelv"));
        // Drops any box shown while starting, so the first shownText in a test reads only that
        // test's messages.
        MessageBox::takeShown();
    }
    // Resetting the fixture tears down the window and database; m_main, m_tab and m_list are left
    // dangling until the next init sets them again.
    void cleanup() { m_fixture.reset(); }

    // Column 4 shows the stored 注销状态 in words, "0" as 否 and "1" as 是, so only the second row reads
    // 是.
    void listShowsCancelledInWords() {
        QCOMPARE(columnTexts(m_list, 0), QStringList({"65001", "65002", "65003"}));
        QCOMPARE(columnTexts(m_list, 4), QStringList({"否", "是", "否"}));
        QCOMPARE(columnTexts(m_list, 3), QStringList({"保安部", "保洁部", "保安部"}));
    }

    // The rows probe both ends of the range: 65000 and 65301 lie just outside it, 65300 is its
    // top, the untouched hint gets its own message, an empty box gets the range warning, and 65002
    // already exists.
    void addChecksTheCardNumber_data() {
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stored");
        const QString range =
            QStringLiteral("警告|物业卡号只能是65001到65300之间的数字，请重新填写!");
        QTest::newRow("placeholder") << "65001-65300"
                                     << "提示|请输入一个有效卡号!" << false;
        QTest::newRow("empty") << "" << range << false;
        QTest::newRow("65000") << "65000" << range << false;
        QTest::newRow("65301") << "65301" << range << false;
        QTest::newRow("taken") << "65002"
                               << "警告|输入的物业卡号已存在，请重新填写!" << false;
        QTest::newRow("65004") << "65004"
                               << "提示|保存物业卡信息成功!" << true;
        QTest::newRow("65300") << "65300"
                               << "提示|保存物业卡信息成功!" << true;
    }
    void addChecksTheCardNumber() {
        QFETCH(QString, cardNo);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        // The form fields are filled the same way for every row, so only the card number decides
        // the outcome.
        QDialog* form = openAdd();
        line(form, "wyicno")->setText(cardNo);
        typeInto(line(form, "wyName"), QStringLiteral("孙七"));
        form->findChild<QPlainTextEdit*>(QStringLiteral("wybzinfo"))
            ->setPlainText(QStringLiteral("夜班\n备用"));
        clickNamed(form, QStringLiteral("saveButton"));
        QCOMPARE(shownText(), message);
        // The window hides only when the card was stored; on any refusal it stays open.
        QCOMPARE(form->isVisible(), !stored);
        // For the duplicate 65002 the old row must still be the only one with that number, so the
        // expected count is 1 even though nothing was stored; every other refused number has none.
        const int taken = cardNo == u"65002" ? 1 : 0;
        QCOMPARE(m_fixture->db().count("wuyecard", "卡号", cardNo), (stored ? 1 : taken));
        // The list grows from three rows to four only on success.
        QCOMPARE(rowCount(m_list), stored ? 4 : 3);
        if (!stored) {
            // The window keeps what was typed.
            QCOMPARE(line(form, "wyName")->text(), QStringLiteral("孙七"));
            return;
        }
        // The count above was 1, so findFirst has a row to dereference here.
        const Row row = *m_fixture->db().findFirst("wuyecard", "卡号", cardNo);
        QCOMPARE(row.value("持卡人姓名"), QStringLiteral("孙七"));
        QCOMPARE(row.value("备注"), QStringLiteral("夜班\n备用"));
        // A new card is stored as not cancelled even though the add window offers no state field.
        QCOMPARE(row.value("注销状态"), QStringLiteral("0"));
        QCOMPARE(cellText(m_list, 3, 0), cardNo);
        QCOMPARE(cellText(m_list, 3, 4), QStringLiteral("否"));
        // The new card is appended as row 3 and becomes the selected row.
        QVERIFY(selectedRows(m_list).contains(3));
        // Switching tabs reloads the list from the database, so the 否 seen afterwards comes from
        // the stored row and not from the row just added to the view.
        switchTabAndBack();
        QCOMPARE(cellText(m_list, 3, 4), QStringLiteral("否"));
    }

    void addWindowOpensWithThePlaceholderAndTakesDigitsOnly() {
        QDialog* form = openAdd();
        QLineEdit* cardNo = line(form, "wyicno");
        QCOMPARE(cardNo->text(), QStringLiteral("65001-65300"));
        // A click on the hint clears it entirely.
        QTest::mouseClick(cardNo, Qt::LeftButton);
        QCOMPARE(cardNo->text(), QString());
        // Only digits are kept and at most five: of "6a5-0019" the letter and the dash are
        // dropped, 6,5,0,0,1 fill the box, and the final 9 is refused, leaving 65001.
        QTest::keyClicks(cardNo, QStringLiteral("6a5-0019"));
        QCOMPARE(cardNo->text(), QStringLiteral("65001"));
        cardNo->clear();
        // A Leave event on an empty box puts the hint back.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(cardNo, &leave);
        QCOMPARE(cardNo->text(), QStringLiteral("65001-65300"));
        // The maximum lengths of the name, phone and wyAddress boxes are part of what the window
        // must keep.
        QCOMPARE(line(form, "wyName")->maxLength(), 30);
        QCOMPARE(line(form, "wyTel")->maxLength(), 12);
        QCOMPARE(line(form, "wyAddress")->maxLength(), 14);
        clickNamed(form, QStringLiteral("cancelButton"));
        QVERIFY(!form->isVisible());
        // Cancelling stores nothing; the table still holds the three cards from init.
        QCOMPARE(m_fixture->db().count("wuyecard"), 3);
    }

    // The window opens with the cursor in the card-number box, behind the hint:
    // the first digit typed replaces the hint, as a mouse press would.
    void typedDigitsReplaceTheHint() {
        QDialog* form = openAdd();
        QLineEdit* cardNo = line(form, "wyicno");
        // Focus with the cursor after the hint copies how the window opens, so the typed digits
        // must replace the hint rather than be appended to it.
        cardNo->setFocus();
        cardNo->end(false);
        QTest::keyClicks(cardNo, QStringLiteral("65004"));
        QCOMPARE(cardNo->text(), QStringLiteral("65004"));
        clickNamed(form, QStringLiteral("saveButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|保存物业卡信息成功!"));
        QCOMPARE(m_fixture->db().count("wuyecard", "卡号", "65004"), 1);

        // A key that types nothing leaves the hint; one that erases takes it away.
        form = openAdd();
        cardNo = line(form, "wyicno");
        // A cursor key inserts nothing, so the hint must stay; Backspace removes the whole hint,
        // not only its last character.
        QTest::keyClick(cardNo, Qt::Key_Left);
        QCOMPARE(cardNo->text(), QStringLiteral("65001-65300"));
        QTest::keyClick(cardNo, Qt::Key_Backspace);
        QCOMPARE(cardNo->text(), QString());
        clickNamed(form, QStringLiteral("cancelButton"));
    }

    void tabLeavesTheRemark() {
        QDialog* form = openAdd();
        // Focus is only tracked in an active window, so the test waits for activation before
        // moving focus.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        auto* remark = namedChild<QPlainTextEdit>(form, QStringLiteral("wybzinfo"));
        remark->setFocus();
        // A QPlainTextEdit takes Tab as text unless told otherwise; here Tab must move focus on
        // and leave the remark empty.
        QTest::keyClick(remark, Qt::Key_Tab);
        QCOMPARE(remark->toPlainText(), QString());
        QVERIFY(!remark->hasFocus());
        clickNamed(form, QStringLiteral("cancelButton"));
    }

    // Opens the modify window on 65002, changes only the department, and checks that the other
    // fields of that row and every other row stay as they were.
    void modifyWritesOnlyTheRowOpened() {
        select("65002");
        clickNamed(m_tab, QStringLiteral("modifyPropertyButton"));
        QDialog* form = recordWindow(m_main, QStringLiteral("TModifywyForm"));
        QVERIFY(form->isVisible());
        QCOMPARE(line(form, "wyicno")->text(), QStringLiteral("65002"));
        // The card number is shown but disabled, so the row being edited cannot be changed to
        // another number.
        QVERIFY(!line(form, "wyicno")->isEnabled());
        QCOMPARE(line(form, "wyName")->text(), QStringLiteral("赵六"));
        // What is typed into wyAddress is stored as 所属部门, as the row check below shows.
        typeInto(line(form, "wyAddress"), QStringLiteral("工程部"));
        clickNamed(form, QStringLiteral("saveButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|修改物业卡信息成功!"));
        QVERIFY(!form->isVisible());
        const Row row = *m_fixture->db().findFirst("wuyecard", "卡号", "65002");
        QCOMPARE(row.value("所属部门"), QStringLiteral("工程部"));
        // 65002 keeps its cancelled state, which the modify window does not touch.
        QCOMPARE(row.value("注销状态"), QStringLiteral("1"));
        QCOMPARE(columnTexts(m_list, 3), QStringList({"保安部", "工程部", "保安部"}));
        QCOMPARE(columnTexts(m_list, 4), QStringList({"否", "是", "否"}));
        QCOMPARE(m_fixture->db().findFirst("wuyecard", "卡号", "65001")->value("所属部门"),
                 QStringLiteral("保安部"));
    }

    // With no row selected the modify window must not open, only the message.
    void modifyWithoutSelectionSaysSo() {
        clickNamed(m_tab, QStringLiteral("modifyPropertyButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|请选中一条用户信息!"));
        QVERIFY(!recordWindow(m_main, QStringLiteral("TModifywyForm"))->isVisible());
    }

    // Another desk deletes the row, or deletes it and adds the number again as
    // a new row, while the window is open: nothing is written, and it says so.
    void modifyAfterTheRowHasGoneSaysNotFound_data() {
        QTest::addColumn<bool>("numberAddedAgain");
        QTest::newRow("deleted") << false;
        QTest::newRow("deleted and added again") << true;
    }
    // The row goes away after the window opened; adding the same number back must still count as
    // gone, so a matching card number alone is not enough for the save to go through.
    void modifyAfterTheRowHasGoneSaysNotFound() {
        QFETCH(bool, numberAddedAgain);
        select("65001");
        clickNamed(m_tab, QStringLiteral("modifyPropertyButton"));
        QDialog* form = recordWindow(m_main, QStringLiteral("TModifywyForm"));
        m_fixture->db().remove("wuyecard", "卡号", "65001");
        if (numberAddedAgain)
            addCard("65001", "新人", "0", "财务部");
        typeInto(line(form, "wyName"), QStringLiteral("改名"));
        clickNamed(form, QStringLiteral("saveButton"));
        QCOMPARE(shownText(), QStringLiteral("警告|该记录已被其他工作站删除"));
        // The window stays open with the typed name, so the operator loses nothing.
        QVERIFY(form->isVisible());
        QCOMPARE(line(form, "wyName")->text(), QStringLiteral("改名"));
        // No row, not even the re-added 65001, receives the new name.
        QCOMPARE(m_fixture->db().count("wuyecard", "持卡人姓名", "改名"), 0);
        QCOMPARE(m_fixture->db().count("wuyecard"), numberAddedAgain ? 3 : 2);
        clickNamed(form, QStringLiteral("cancelButton"));
    }

    // Here the row is removed before the window opens: the window reports it and closes.
    void modifyOfARowAlreadyGoneSaysSoAndCloses() {
        select("65001");
        m_fixture->db().remove("wuyecard", "卡号", "65001");
        clickNamed(m_tab, QStringLiteral("modifyPropertyButton"));
        QDialog* form = recordWindow(m_main, QStringLiteral("TModifywyForm"));
        QCOMPARE(shownText(), QStringLiteral("警告|未找到该物业卡信息，可能已被删除!"));
        // QTRY_VERIFY keeps the event loop running until the window hides, since the close need
        // not happen within the click.
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(m_fixture->db().count("wuyecard"), 2);
    }

    void deleteAsksFirst() {
        // Without a selection, delete only says so.
        clickNamed(m_tab, QStringLiteral("deletePropertyButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|请选中一条记录!"));
        select("65002");
        // A "no" to the confirmation must leave both the table and the list unchanged; the "yes"
        // that follows removes exactly the selected card.
        MessageBox::setNextAnswer(false);
        clickNamed(m_tab, QStringLiteral("deletePropertyButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|确认要删除选中的物业卡信息吗?"));
        QCOMPARE(m_fixture->db().count("wuyecard", "卡号", "65002"), 1);
        QCOMPARE(rowCount(m_list), 3);
        MessageBox::setNextAnswer(true);
        clickNamed(m_tab, QStringLiteral("deletePropertyButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|确认要删除选中的物业卡信息吗?"));
        QCOMPARE(m_fixture->db().count("wuyecard", "卡号", "65002"), 0);
        QCOMPARE(columnTexts(m_list, 0), QStringList({"65001", "65003"}));
    }

    // A deleted entry leaves none selected: the next one would be, and a
    // second "删除物业卡信息" would take a card nobody chose.
    void deleteLeavesNoEntrySelected() {
        // After a delete, neither a selected row nor the wyDBEdit2 box that shows the selected
        // number may point at another card.
        select("65001");
        MessageBox::setNextAnswer(true);
        clickNamed(m_tab, QStringLiteral("deletePropertyButton"));
        QCOMPARE(m_fixture->db().count("wuyecard", "卡号", "65001"), 0);
        QVERIFY(selectedRows(m_list).isEmpty());
        QCOMPARE(line(m_tab, "wyDBEdit2")->text(), QString());
        // Clears the boxes from the first delete so shownText below reads the second delete's
        // message.
        MessageBox::takeShown();
        clickNamed(m_tab, QStringLiteral("deletePropertyButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|请选中一条记录!"));
        // The second delete removed nothing: two cards remain.
        QCOMPARE(m_fixture->db().count("wuyecard"), 2);
    }

    // A refresh shows the table afresh: no entry selected and none current, so
    // no command acts on a card chosen before the refresh.
    void refreshOfASelectedListLeavesNothingSelected_data() {
        // Four ways of refreshing the list: reselecting the tab, show all, a search, and opening
        // then closing the cancellation window.
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"65001", "65002", "65003", "65004"};
        QTest::newRow("tab selected again") << "tab" << all;
        QTest::newRow("show all") << "show all" << all;
        QTest::newRow("search") << "search" << QStringList{"65002"};
        QTest::newRow("cancellation window closed") << "cancellation" << all;
    }
    void refreshOfASelectedListLeavesNothingSelected() {
        QFETCH(QString, refresh);
        QFETCH(QStringList, shown);
        select("65002");
        QCOMPARE(line(m_tab, "wyDBEdit2")->text(), QStringLiteral("65002"));
        // 65004 is written straight to the database after the selection, so seeing it in the list
        // proves the refresh reloaded from the table.
        addCard("65004", "孙七", "0", "保安部");
        if (refresh == u"tab") {
            switchTabAndBack();
        } else if (refresh == u"show all") {
            clickNamed(m_tab, QStringLiteral("propertyShowAllButton"));
        } else if (refresh == u"search") {
            namedChild<QComboBox>(m_tab, QStringLiteral("wysearchtj"))
                ->setCurrentText(QStringLiteral("卡号"));
            typeInto(line(m_tab, "wysearchcon"), QStringLiteral("65002"));
            clickNamed(m_tab, QStringLiteral("propertySearchButton"));
        } else {
            clickNamed(openCancellation(), QStringLiteral("closeButton"));
        }
        QCOMPARE(columnTexts(m_list, 0), shown);
        QVERIFY(selectedRows(m_list).isEmpty());
        // The current index must also be cleared, not only the selection, because a command could
        // act on the current row.
        QVERIFY(!m_list->currentIndex().isValid());
        QCOMPARE(line(m_tab, "wyDBEdit2")->text(), QString());
        MessageBox::takeShown();
        // Modify and card writing both report that nothing is selected after the refresh.
        clickNamed(m_tab, QStringLiteral("modifyPropertyButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|请选中一条用户信息!"));
        clickNamed(m_tab, QStringLiteral("makePropertyCardButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|请选中一条记录!"));
    }

    // Searches compare the whole text exactly: part of a number finds nothing and the name match
    // is case-sensitive, so "Wang" misses "wang".
    void searchMatchesWholeTextExactly_data() {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("card number") << "卡号"
                                     << "65002" << QStringList{"65002"};
        QTest::newRow("part of a number") << "卡号"
                                          << "6500" << QStringList{};
        QTest::newRow("department") << "所属部门"
                                    << "保安部" << QStringList{"65001", "65003"};
        QTest::newRow("name, case counts") << "持卡人姓名"
                                           << "Wang" << QStringList{};
        QTest::newRow("name") << "持卡人姓名"
                              << "wang" << QStringList{"65003"};
    }
    void searchMatchesWholeTextExactly() {
        QFETCH(QString, condition);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        namedChild<QComboBox>(m_tab, QStringLiteral("wysearchtj"))->setCurrentText(condition);
        typeInto(line(m_tab, "wysearchcon"), text);
        clickNamed(m_tab, QStringLiteral("propertySearchButton"));
        // A search shows no box even when it finds nothing.
        QCOMPARE(shownText(), QString());
        QCOMPARE(columnTexts(m_list, 0), found);
        // Show all brings back every card after a search.
        clickNamed(m_tab, QStringLiteral("propertyShowAllButton"));
        QCOMPARE(rowCount(m_list), 3);
    }

    // The condition list starts on 持卡人姓名, and an empty search text gives a message naming that
    // condition.
    void searchWithoutTextNamesTheCondition() {
        QCOMPARE(namedChild<QComboBox>(m_tab, QStringLiteral("wysearchtj"))->currentText(),
                 QStringLiteral("持卡人姓名"));
        clickNamed(m_tab, QStringLiteral("propertySearchButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|请选输入持卡人姓名!"));
        // The list keeps all three rows when the search is refused.
        QCOMPARE(rowCount(m_list), 3);
    }

    void databaseFailureLosesNothingTyped() {
        QDialog* form = openAdd();
        line(form, "wyicno")->setText(QStringLiteral("65010"));
        typeInto(line(form, "wyName"), QStringLiteral("孙七"));
        // Dropping the table makes the insert fail; the fixture is rebuilt in the next init, so
        // the damage stays within this test.
        m_fixture->db().exec(QStringLiteral("DROP TABLE wuyecard"));
        clickNamed(form, QStringLiteral("saveButton"));
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        // Exactly one box is shown, with the 错误 caption.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("错误"));
        QVERIFY(form->isVisible());
        // The typed number and name are still in the open window.
        QCOMPARE(line(form, "wyicno")->text(), QStringLiteral("65010"));
        QCOMPARE(line(form, "wyName")->text(), QStringLiteral("孙七"));
        clickNamed(form, QStringLiteral("cancelButton"));
        select("65001");
        // The delete fails against the dropped table as well, and the list keeps its three rows.
        clickNamed(m_tab, QStringLiteral("deletePropertyButton"));
        QCOMPARE(MessageBox::takeShown().last().caption, QStringLiteral("错误"));
        QCOMPARE(rowCount(m_list), 3);
    }

    void cancellingTwoCardsStoresThemOnClose() {
        QDialog* form = openCancellation();
        // The upper tree lists the cards in service (state "0"), the lower one the cancelled cards
        // (state "1").
        QTreeWidget* inService = tree(form, "videodevinfolist");
        QTreeWidget* cancelled = tree(form, "yzxwycardlv");
        QCOMPARE(columnTexts(inService, 0), QStringList({"65001", "65003"}));
        QCOMPARE(columnTexts(cancelled, 0), QStringList({"65002"}));
        inService->topLevelItem(0)->setCheckState(0, Qt::Checked);
        inService->topLevelItem(1)->setCheckState(0, Qt::Checked);
        // Moves both ticked cards: the in-service list is left empty and each moved entry arrives
        // unticked.
        clickNamed(form, QStringLiteral("cancelCardsButton"));
        QCOMPARE(columnTexts(inService, 0), QStringList());
        // Taken from the last to the first.
        QCOMPARE(columnTexts(cancelled, 0), QStringList({"65002", "65003", "65001"}));
        QCOMPARE(columnTexts(cancelled, 1), QStringList({"赵六", "wang", "王五"}));
        QCOMPARE(cancelled->topLevelItem(1)->checkState(0), Qt::Unchecked);
        // Nothing is stored before the window closes.
        QCOMPARE(state("65001"), QStringLiteral("0"));
        clickNamed(form, QStringLiteral("closeButton"));
        QVERIFY(!form->isVisible());
        // Closing stores the moves, and the main list is reloaded to show every card as 是.
        QCOMPARE(state("65001"), QStringLiteral("1"));
        QCOMPARE(state("65003"), QStringLiteral("1"));
        QCOMPARE(columnTexts(m_list, 4), QStringList({"是", "是", "是"}));
    }

    // Another desk cancels card 65003 after the window showed it in service:
    // closing asks again; no shows the stored states, yes stores the lists.
    void listsAnotherDeskChangedAskAgainOnClose() {
        QDialog* form = openCancellation();
        // A second store on the same database file stands in for another desk; its operator and
        // desk names appear in the question the window asks.
        CardStore other(m_fixture->db().filePath(), MissingFile::Refuse);
        other.setOperator(QStringLiteral("李工"));
        other.setDesk(QStringLiteral("门岗"));
        other.update(QStringLiteral("wuyecard"), QStringLiteral("卡号"), QStringLiteral("65003"),
                     {{QStringLiteral("注销状态"), QStringLiteral("1")}});
        MessageBox::takeShown();
        // A "no" keeps the window open and reloads its lists from the stored states, so 65003 now
        // sits in the cancelled list beside 65002.
        MessageBox::setNextAnswer(false);
        clickNamed(form, QStringLiteral("closeButton"));
        const QString asked = shownText();
        // Only the start and end of the question are compared; the text between them is not fixed
        // by the test.
        QVERIFY2(asked.startsWith(
                     QStringLiteral("提示|以下记录在显示之后已被其他工作站修改：\n"
                                    "物业卡 65003：「注销状态」已由 李工 在工作站 门岗 于 ")),
                 qPrintable(asked));
        QVERIFY2(asked.endsWith(QStringLiteral("修改：0 → 1\n仍要按列表保存注销状态吗?")),
                 qPrintable(asked));
        QVERIFY(form->isVisible());
        QCOMPARE(columnTexts(tree(form, "yzxwycardlv"), 0), QStringList({"65002", "65003"}));
        QCOMPARE(state("65003"), QStringLiteral("1"));

        // The other desk changes 65003 back, so the next close asks again; the "yes" answer stores
        // the window's list, which has 65003 cancelled.
        other.update(QStringLiteral("wuyecard"), QStringLiteral("卡号"), QStringLiteral("65003"),
                     {{QStringLiteral("注销状态"), QStringLiteral("0")}});
        clickNamed(form, QStringLiteral("closeButton")); // yes
        QVERIFY(!form->isVisible());
        QCOMPARE(state("65003"), QStringLiteral("1"));
    }

    // Both the window's close button and closing the window itself must store the lists.
    void aCardMovedAndBackStoresInService_data() {
        QTest::addColumn<bool>("byWindowClose");
        QTest::newRow("关闭") << false;
        QTest::newRow("window closed") << true;
    }
    // Moves 65001 out, then ticks both cancelled entries and moves them back, last to first: 65001
    // at index 1 and then 65002 at index 0 land after 65003.
    void aCardMovedAndBackStoresInService() {
        QFETCH(bool, byWindowClose);
        QDialog* form = openCancellation();
        QTreeWidget* inService = tree(form, "videodevinfolist");
        QTreeWidget* cancelled = tree(form, "yzxwycardlv");
        inService->topLevelItem(0)->setCheckState(0, Qt::Checked);
        clickNamed(form, QStringLiteral("cancelCardsButton"));
        cancelled->topLevelItem(1)->setCheckState(0, Qt::Checked);
        cancelled->topLevelItem(0)->setCheckState(0, Qt::Checked);
        clickNamed(form, QStringLiteral("restoreCardsButton"));
        QCOMPARE(columnTexts(inService, 0), QStringList({"65003", "65001", "65002"}));
        if (byWindowClose)
            form->close();
        else
            clickNamed(form, QStringLiteral("closeButton"));
        QVERIFY(!form->isVisible());
        // 65002 started cancelled; moving it back stores it as in service as well.
        QCOMPARE(state("65001"), QStringLiteral("0"));
        QCOMPARE(state("65002"), QStringLiteral("0"));
        QCOMPARE(columnTexts(m_list, 4), QStringList({"否", "否", "否"}));
    }

    // A move leaves no entry looking chosen: the tick is the only choice.
    void aMoveLeavesNothingSelected() {
        QDialog* form = openCancellation();
        QTreeWidget* inService = tree(form, "videodevinfolist");
        // A mouse click on a row must not leave it selected.
        clickRow(inService, 0);
        QVERIFY(inService->selectedItems().isEmpty());
        inService->topLevelItem(0)->setCheckState(0, Qt::Checked);
        // The ticked row is also made current, yet after the move no entry may look selected and
        // the remaining 65003 stays unticked.
        inService->setCurrentItem(inService->topLevelItem(0));
        clickNamed(form, QStringLiteral("cancelCardsButton"));
        QCOMPARE(columnTexts(inService, 0), QStringList({"65003"}));
        QVERIFY(inService->selectedItems().isEmpty());
        QCOMPARE(inService->topLevelItem(0)->checkState(0), Qt::Unchecked);
    }

    void tabOrderFollowsTheReadingOrder() {
        // The windows' widgets are reached with Tab in the order they are read, top list, its
        // buttons, bottom list, then the card and close buttons.
        QCOMPARE(tabOrder(openCancellation()),
                 QStringList({"videodevinfolist", "cancelCardsButton", "restoreCardsButton",
                              "yzxwycardlv", "makeBlacklistCardButton", "closeButton"}));
    }

    void aMoveWithNothingTickedSaysWhatToTick_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("注销") << "cancelCardsButton"
                              << "提示|请先勾选物业卡列表中要注销的物业卡!";
        QTest::newRow("撤销") << "restoreCardsButton"
                              << "提示|请先勾选已注销物业卡列表中要撤销的物业卡!";
    }
    void aMoveWithNothingTickedSaysWhatToTick() {
        QFETCH(QString, button);
        QFETCH(QString, message);
        QDialog* form = openCancellation();
        // Selected with the keyboard but not ticked: nothing moves.
        selectRow(tree(form, "videodevinfolist"), 0);
        selectRow(tree(form, "yzxwycardlv"), 0);
        clickNamed(form, button);
        QCOMPARE(shownText(), message);
        QCOMPARE(columnTexts(tree(form, "videodevinfolist"), 0), QStringList({"65001", "65003"}));
        QCOMPARE(columnTexts(tree(form, "yzxwycardlv"), 0), QStringList({"65002"}));
    }

    // A store that fails leaves every card as it was and keeps the window open
    // with the moves, so the operator can close it again.
    void aFailedStoreKeepsTheWindowAndItsLists() {
        QDialog* form = openCancellation();
        QTreeWidget* inService = tree(form, "videodevinfolist");
        inService->topLevelItem(0)->setCheckState(0, Qt::Checked);
        inService->topLevelItem(1)->setCheckState(0, Qt::Checked);
        clickNamed(form, QStringLiteral("cancelCardsButton"));
        // The trigger aborts any update on 65001; with 65001 and 65003 both moved, closing fails
        // partway through.
        m_fixture->db().exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON wuyecard WHEN NEW.\"卡号\" = '65001' "
            "BEGIN SELECT RAISE(ABORT, 'planted failure'); END"));
        clickNamed(form, QStringLiteral("closeButton"));
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        // One box, captioned 错误, reports the failure.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("错误"));
        QVERIFY(form->isVisible());
        QCOMPARE(columnTexts(tree(form, "yzxwycardlv"), 0),
                 QStringList({"65002", "65003", "65001"}));
        // 65003 is stored before 65001 fails, and is not kept either.
        QCOMPARE(state("65003"), QStringLiteral("0"));
        QCOMPARE(state("65001"), QStringLiteral("0"));
        // Once the trigger is gone, a second close stores both moves and the window hides.
        m_fixture->db().exec(QStringLiteral("DROP TRIGGER refuse"));
        clickNamed(form, QStringLiteral("closeButton"));
        QVERIFY(!form->isVisible());
        QCOMPARE(state("65001"), QStringLiteral("1"));
        QCOMPARE(state("65003"), QStringLiteral("1"));
    }

    // The number checked is the number written: the selected entry's, also
    // when the list's current entry is another one.
    void propertyCardCarriesTheSelectedNumber() {
        // The simulated reader process works on this test's card file; the test waits until it is
        // ready.
        ReaderSimProcess sim(m_ports.path(), 2, cardPath());
        QVERIFY(sim.isReady());
        // Without a selection no card is written.
        clickNamed(m_tab, QStringLiteral("makePropertyCardButton"));
        QCOMPARE(shownText(), QStringLiteral("提示|请选中一条记录!"));
        select("65003");
        // Makes row 0 current while the selection stays on 65003 (NoUpdate); the card must be
        // written from the selection.
        m_list->selectionModel()->setCurrentIndex(m_list->model()->index(0, 0),
                                                  QItemSelectionModel::NoUpdate);
        clickNamed(m_tab, QStringLiteral("makePropertyCardButton"));
        // waitForTheCard waits for the runner to finish the write before the message and the file
        // are read.
        QVERIFY(waitForTheCard(m_main->cardRunner()));
        QCOMPARE(shownText(), QStringLiteral("制卡提示|物业卡制作成功！"));
        // The expected card holds twelve 32-character slots: the first is the given value padded
        // with F, and the other eleven are all F.
        QStringList expected{"0201FDEB03" + QString(22, u'F')};
        for (int slot = 1; slot < 12; ++slot)
            expected << QString(32, u'F');
        QCOMPARE(cardSlots(cardPath(), 2, 5), expected);
    }

    void anEmptyCardNumberIsNotWritten() {
        // A card stored with an empty number; the tab switch reloads the list so it shows, and
        // select("") finds its empty cell.
        addCard("", "无号", "0", "保安部");
        switchTabAndBack();
        select("");
        clickNamed(m_tab, QStringLiteral("makePropertyCardButton"));
        QCOMPARE(shownText(), QStringLiteral("制卡提示|物业信息出现异常！错误:卡号为空值"));
        // The runner is not busy, so no write was started for the empty number.
        QVERIFY(!m_main->cardRunner().isBusy());
    }

    // "制卡" writes the cancelled list as the window shows it; the states are
    // stored only when the window closes.
    void propertyBlacklistCardCarriesTheListShown() {
        ReaderSimProcess sim(m_ports.path(), 2, cardPath());
        QVERIFY(sim.isReady());
        QDialog* form = openCancellation();
        tree(form, "videodevinfolist")->topLevelItem(0)->setCheckState(0, Qt::Checked);
        clickNamed(form, QStringLiteral("cancelCardsButton"));
        // Writes the cancelled list as the window shows it, including 65001, which is moved but
        // not yet stored.
        clickNamed(form, QStringLiteral("makeBlacklistCardButton"));
        QVERIFY(waitForTheCard(m_main->cardRunner()));
        QCOMPARE(shownText(), QStringLiteral("提示|黑名单制作成功！"));
        // Two slots carry data and are padded with F; the other ten are all F.
        QStringList expected{"0201FFA507" + QString(22, u'F'), "FDEAFDE9" + QString(24, u'F')};
        for (int slot = 2; slot < 12; ++slot)
            expected << QString(32, u'F');
        QCOMPARE(cardSlots(cardPath(), 2, 5), expected);
        // Writing the card neither closes the window nor stores the state; only the close below
        // stores 65001 as cancelled.
        QVERIFY(form->isVisible());
        QCOMPARE(state("65001"), QStringLiteral("0"));
        clickNamed(form, QStringLiteral("closeButton"));
        QCOMPARE(state("65001"), QStringLiteral("1"));
    }

    void shots() {
        // Set CORVANTA_SHOTS to a directory to look at the tab and its windows.
        if (!windowShotsWanted())
            QSKIP("CORVANTA_SHOTS not set");
        // A fixed size keeps the saved pictures comparable from run to run.
        m_main->resize(1100, 640);
        saveWindowShot(m_main, QStringLiteral("property_tab"));
        QDialog* add = openAdd();
        saveWindowShot(add, QStringLiteral("TAddwycardForm"));
        clickNamed(add, QStringLiteral("cancelButton"));
        select("65002");
        clickNamed(m_tab, QStringLiteral("modifyPropertyButton"));
        QDialog* modify = recordWindow(m_main, QStringLiteral("TModifywyForm"));
        saveWindowShot(modify, QStringLiteral("TModifywyForm"));
        clickNamed(modify, QStringLiteral("cancelButton"));
        QDialog* cancel = openCancellation();
        tree(cancel, "videodevinfolist")->topLevelItem(0)->setCheckState(0, Qt::Checked);
        saveWindowShot(cancel, QStringLiteral("TzxwuyeForm"));
    }

private:
    // The card file lives in the temporary directory that is also given to the simulated reader.
    QString cardPath() const { return m_ports.filePath(QStringLiteral("card.mfd")); }
    // Adds a card with a fixed phone number; state is the stored 注销状态 text, "0" or "1".
    void addCard(const QString& cardNo, const QString& name, const QString& state,
                 const QString& department) {
        addPropertyCard(m_fixture->db(), cardNo,
                        {{"持卡人姓名", name},
                         {"持卡人电话", "13800000000"},
                         {"所属部门", department},
                         {"注销状态", state}});
    }
    // Reads the stored cancellation state; the card must exist, as findFirst's result is
    // dereferenced.
    QString state(const QString& cardNo) {
        return m_fixture->db().findFirst("wuyecard", "卡号", cardNo)->value("注销状态");
    }
    static QLineEdit* line(const QWidget* window, const char* name) {
        return namedChild<QLineEdit>(window, QString::fromLatin1(name));
    }
    static QTreeWidget* tree(const QWidget* window, const char* name) {
        return namedChild<QTreeWidget>(window, QString::fromLatin1(name));
    }
    // Finds the row by its column-0 text as the list currently shows it, so the card must be in
    // the list.
    void select(const QString& cardNo) {
        selectRow(m_list, columnTexts(m_list, 0).indexOf(cardNo));
    }
    // Leaving the property tab and coming back makes the tab reload its list.
    void switchTabAndBack() {
        m_main->tabs()->setCurrentIndex(MainWindow::OwnerTabIndex);
        m_main->tabs()->setCurrentIndex(MainWindow::PropertyTabIndex);
    }
    QDialog* openAdd() {
        clickNamed(m_tab, QStringLiteral("addPropertyButton"));
        QDialog* form = recordWindow(m_main, QStringLiteral("TAddwycardForm"));
        // QVERIFY returns from the enclosing function on failure, which a function returning
        // QDialog* cannot do; the lambda records the failure and the form is still returned.
        [&] { QVERIFY(form->isVisible()); }();
        return form;
    }
    QDialog* openCancellation() {
        clickNamed(m_tab, QStringLiteral("cancelPropertyButton"));
        QDialog* form = recordWindow(m_main, QStringLiteral("TzxwuyeForm"));
        // Same lambda for the same reason: the failure is recorded and the window is still
        // returned.
        [&] { QVERIFY(form->isVisible()); }();
        return form;
    }

    // Owns the database and the main window; init replaces it and cleanup destroys it for every
    // test.
    std::unique_ptr<MainWindowFixture> m_fixture;
    // One temporary directory for the whole test object, holding the reader's files and the card
    // file.
    QTemporaryDir m_ports;
    // The three pointers below belong to the fixture's window and are only valid between init and
    // cleanup.
    MainWindow* m_main = nullptr;
    QWidget* m_tab = nullptr;
    QTreeView* m_list = nullptr;
};

// Creates the application and runs each private slot as a test, with init and cleanup around each
// one.
QTEST_MAIN(TestPropertyWindows)
#include "test_property_windows.moc"
