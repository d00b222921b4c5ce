/*
 * Drives the main window's owner tab and its record windows against a fixture database that holds
 * nine buildings and owners 7 and 8, with the clock fixed so stored creation dates and times are
 * known. init rebuilds the fixture and the record windows before each test. The private helpers
 * find widgets by object name, open the add or modify window through the tab's buttons, and tick
 * floors in a picker list whose item i is floor i+1. Results are checked through the message boxes
 * taken from MessageBox, the rows read back from UserIcinfo, and the texts and subtitles of the
 * tab's lists.
 */
#include "core/base/clock.h"
#include "gui/main_window/main_window.h"
#include "gui/main_window/record_windows.h"
#include "gui/widgets/hint_line_edit.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/subtitle_delegate.h"
#include "support/floor_flags.h"
#include "support/main_window_fixture.h"
#include "support/record_window.h"
#include "support/report_view.h"
#include "support/second_desk.h"
#include "support/widget_driver.h"
#include "support/window_shots.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

using namespace corvanta;

namespace {

// Takes and clears every box shown since the last take and returns the last one as "caption|text",
// or an empty string when none was shown. An empty expected warning therefore means no box at all.
QString lastText() {
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    return shown.isEmpty() ? QString() : shown.last().caption + u'|' + shown.last().text;
}

QStringList texts(const QListWidget* list) {
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

} // namespace

// Drives the owner tab of the real main window and the five owner windows.
class TestOwnerWindows : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The fixed time shows up later as 创建日期 "2026/03/04", 创建时间 "05:06:07" and the default
        // expiry date.
        Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        m_fixture = std::make_unique<MainWindowFixture>();
        // Nine buildings, so that when eight have been added the picker still has one left, and
        // the ninth refusal comes from the count alone.
        for (const char* building : {"A栋", "B栋", "C栋", "D栋", "E栋", "F栋", "G栋", "H栋", "I栋"})
            m_fixture->addDevice(QStringLiteral("1"), QString::fromUtf8(building));
        // Owner 7 has limits on and buildings in slots 1 and 3, with slot 2 empty. The modify and
        // details tests read these values back.
        m_fixture->addOwner(QStringLiteral("7"), {{"姓名", "张三"},
                                                  {"住址", "1-101"},
                                                  {"注销", "0"},
                                                  {"限制类型", "10"},
                                                  {"有效次数", "30"},
                                                  {"时段标志", "1"},
                                                  {"星期限制", "0000001"},
                                                  {"起始时间", "08:00:00"},
                                                  {"截止时间", "18:00:00"},
                                                  {"kzqname1", "A栋"},
                                                  {"lc1", floorFlags({1, 2})},
                                                  {"kzqname3", "C栋"},
                                                  {"lc3", floorFlags({3})}});
        m_fixture->addOwner(QStringLiteral("8"), {{"姓名", "李四"}, {"住址", "2-202"}});
        m_main = &m_fixture->show();
        // The record windows are created once here; tests later look them up by name with
        // recordWindow, even before opening them.
        createRecordWindows(m_fixture->db(), m_main);
        m_tab = m_main->findChild<QWidget*>(QStringLiteral("ownerTab"));
        m_owners = m_tab->findChild<QTreeView*>(QStringLiteral("spSkinListViewYZ"));
        QCOMPARE(rowCount(m_owners), 2);
        // Clears the boxes shown during setup, so lastText sees only the test's own.
        MessageBox::takeShown();
    }
    void cleanup() {
        // Destroying the fixture also destroys the window that m_main, m_tab and m_owners point
        // into.
        m_fixture.reset();
        Clock::reset();
    }

    // The rows run through the checks in their order. Empty is refused, then a taken number, where
    // "007" counts as 7, then the hint text itself, then 65000 as over the maximum. 64999 and 0
    // both pass, so accepted numbers run from 0 to 64999.
    void nextChecksInOrder_data() {
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty") << ""
                               << "警告|业主卡号不能为空，请重新填写!";
        QTest::newRow("existing") << "7"
                                  << "警告|输入的业主卡号已存在，请重新填写!";
        QTest::newRow("existing with leading zeros") << "007"
                                                     << "警告|输入的业主卡号已存在，请重新填写!";
        QTest::newRow("placeholder") << "1-65000"
                                     << "警告|请输入一个有效卡号!";
        QTest::newRow("65000") << "65000"
                               << "警告|输入的卡号已超出最大值!";
        QTest::newRow("64999") << "64999"
                               << "";
        QTest::newRow("0") << "0"
                           << "";
    }
    void nextChecksInOrder() {
        QFETCH(QString, cardNo);
        QFETCH(QString, warning);
        QDialog* form = openAdd();
        QCOMPARE(line(form, "Yzicno")->text(), QStringLiteral("3")); // {7, 8}
        line(form, "Yzicno")->setText(cardNo);
        click(form, "nextButton");
        QCOMPARE(lastText(), warning);
        // Index 0 means the form stayed on page 1 after a warning; index 1 means it moved on to
        // page 2.
        QCOMPARE(form->findChild<QStackedWidget*>()->currentIndex(), warning.isEmpty() ? 1 : 0);
    }

    void cardNumberFieldTakesDigitsAndShowsItsHint() {
        QDialog* form = openAdd();
        QLineEdit* cardNo = line(form, "Yzicno");
        cardNo->clear();
        // Only digits are kept: "1a2-3" becomes "123".
        QTest::keyClicks(cardNo, QStringLiteral("1a2-3"));
        QCOMPARE(cardNo->text(), QStringLiteral("123"));
        cardNo->clear();
        QEvent leave(QEvent::Leave);
        // A leave event on the empty box puts the hint "1-65000" in it as text.
        QApplication::sendEvent(cardNo, &leave);
        QCOMPARE(cardNo->text(), QStringLiteral("1-65000"));
        // The group is checked so that yxcount, inside it, is enabled and can take the click.
        form->findChild<QGroupBox*>(QStringLiteral("csxz"))->setChecked(true);
        QTest::mouseClick(line(form, "yxcount"), Qt::LeftButton);
        // A click on another field, and then a click on the box itself, leaves the box reading
        // empty rather than holding the hint.
        QCOMPARE(cardNo->text(), QString());
        QApplication::sendEvent(cardNo, &leave);
        QTest::mouseClick(cardNo, Qt::LeftButton);
        QCOMPARE(cardNo->text(), QString());
        line(form, "yxcount")->clear();
        QTest::keyClicks(line(form, "yxcount"), QStringLiteral("4x5"));
        QCOMPARE(line(form, "yxcount")->text(), QStringLiteral("45"));
    }

    // The card-number box shows its hint while empty; the keyboard gets past
    // it as the mouse does.
    void typedDigitReplacesTheHintAndTabSelectsIt() {
        QDialog* form = openAdd();
        HintLineEdit* cardNo = namedChild<HintLineEdit>(form, QStringLiteral("Yzicno"));
        cardNo->clear();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(cardNo, &leave);
        QCOMPARE(cardNo->text(), QStringLiteral("1-65000"));
        QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
        // Tabbing in selects the whole hint. Moving the cursor to the end clears the selection,
        // yet the typed 1 still replaces the hint, giving "1" and not "1-650001".
        QApplication::sendEvent(cardNo, &tabbedIn);
        QCOMPARE(cardNo->selectedText(), QStringLiteral("1-65000"));
        cardNo->end(false);
        QTest::keyClick(cardNo, Qt::Key_1);
        QCOMPARE(cardNo->text(), QStringLiteral("1"));
        QTest::keyClick(cardNo, Qt::Key_2);
        QCOMPARE(cardNo->text(), QStringLiteral("12"));
        click(form, "nextButton");
        // "12" passes every page-1 check, so no box is shown and page 2 opens.
        QCOMPARE(lastText(), QString());
        QCOMPARE(form->findChild<QStackedWidget*>()->currentIndex(), 1);
    }

    void tabLeavesTheRemark() {
        QDialog* form = openAdd();
        form->activateWindow();
        // Key events reach the focused widget only in the active window, so the form must be
        // active first.
        QVERIFY(QTest::qWaitForWindowActive(form));
        auto* remark = namedChild<QPlainTextEdit>(form, QStringLiteral("Yzbzinfo"));
        remark->setFocus();
        QTest::keyClick(remark, Qt::Key_Tab);
        // Tab moves the focus instead of putting a tab character in the remark.
        QCOMPARE(remark->toPlainText(), QString());
        QVERIFY(!remark->hasFocus());
    }

    // Each range ticks its floors and leaves the others as they are.
    void floorRangesTickExactlyTheirFloors_data() {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("floors");
        // Builds an 80-character flag string with '1' at index floor-1 for each floor from first
        // to last. run(1, 0) runs no loop and gives all zeros.
        const auto run = [](int first, int last) {
            QString flags(80, u'0');
            for (int floor = first; floor <= last; ++floor)
                flags[floor - 1] = u'1';
            return flags;
        };
        // Rows that do not use floorRangeButton leave both spin boxes at 1.
        QTest::newRow("全选") << QStringList{"allFloorsButton"} << 1 << 1 << run(1, 80);
        QTest::newRow("清空") << QStringList{"allFloorsButton", "noFloorsButton"} << 1 << 1
                              << run(1, 0);
        QTest::newRow("1-40") << QStringList{"lowFloorsButton"} << 1 << 1 << run(1, 40);
        QTest::newRow("41-80") << QStringList{"highFloorsButton"} << 1 << 1 << run(41, 80);
        QTest::newRow("从 3 到 30 层") << QStringList{"floorRangeButton"} << 3 << 30 << run(3, 30);
        // Reversed bounds tick the same floors as 3 to 30.
        QTest::newRow("从 30 到 3 层") << QStringList{"floorRangeButton"} << 30 << 3 << run(3, 30);
        QTest::newRow("从 80 到 80 层")
            << QStringList{"floorRangeButton"} << 80 << 80 << run(80, 80);
        QTest::newRow("two runs") << QStringList{"lowFloorsButton", "floorRangeButton"} << 75 << 80
                                  << run(1, 40).replace(74, 6, QStringLiteral("111111"));
    }
    void floorRangesTickExactlyTheirFloors() {
        QFETCH(QStringList, buttons);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, floors);
        QDialog* form = openAdd();
        // The floor picker is reached from page 2 through addBuildingButton.
        click(form, "nextButton");
        click(form, "addBuildingButton");
        QDialog* picker = recordWindow(m_main, QStringLiteral("TfloorsetForm"));
        namedChild<QSpinBox>(picker, QStringLiteral("floorRangeFrom"))->setValue(from);
        namedChild<QSpinBox>(picker, QStringLiteral("floorRangeTo"))->setValue(to);
        for (const QString& button : buttons)
            clickNamed(picker, button);
        QCOMPARE(checkedFloors(picker), floors);
    }

    // Page 2, the modify window and the owner details show each building's
    // floors under its name; the entry's caption stays the name.
    void buildingsShowTheirFloorsAsAList() {
        QDialog* form = openAdd();
        line(form, "Yzicno")->setText(QStringLiteral("12"));
        click(form, "nextButton");
        click(form, "addBuildingButton");
        QDialog* picker = recordWindow(m_main, QStringLiteral("TfloorsetForm"));
        namedChild<QSpinBox>(picker, QStringLiteral("floorRangeFrom"))->setValue(1);
        namedChild<QSpinBox>(picker, QStringLiteral("floorRangeTo"))->setValue(5);
        clickNamed(picker, QStringLiteral("floorRangeButton"));
        // Floors 1-5 from the range plus 8 and 80 are shown as the subtitle "1-5,8,80":
        // consecutive floors collapse into a span.
        choose(picker, QStringLiteral("B栋"), {8, 80});
        QCOMPARE(texts(list(form, "kzqListView")), QStringList({"B栋"}));
        QCOMPARE(subtitles(list(form, "kzqListView")), QStringList({"1-5,8,80"}));

        QDialog* modify = openModify(QStringLiteral("7"));
        // The list holds only the filled slots, so C栋 in slot 3 is item 1.
        QCOMPARE(subtitles(list(modify, "kzqListView")), QStringList({"1-2", "3"}));
        list(modify, "kzqListView")->item(1)->setSelected(true);
        click(modify, "modifyFloorsButton");
        QDialog* editor = recordWindow(m_main, QStringLiteral("TModlcForm"));
        clickNamed(editor, QStringLiteral("highFloorsButton"));
        click(editor, "setButton");
        // Ticking 41-80 on top of floor 3 gives the subtitle "3,41-80".
        QCOMPARE(subtitles(list(modify, "kzqListView")), QStringList({"1-2", "3,41-80"}));
        // Cancel discards the edit, so the details below still show "3" for C栋 from the database.
        click(modify, "cancelButton");

        clickOwner(0);
        QCOMPARE(texts(list(m_tab, "yzkzqinfo")), QStringList({"A栋", "C栋"}));
        QCOMPARE(subtitles(list(m_tab, "yzkzqinfo")), QStringList({"1-2", "3"}));
    }

    // The tabs first, the read-only card number passed by.
    void modifyWindowTabOrderFollowsTheReadingOrder() {
        QDialog* modify = openModify(QStringLiteral("7"));
        const QStringList order = tabOrder(modify);
        // The first five and the last three entries are checked, and the read-only card box must
        // not appear anywhere in the order.
        QCOMPARE(order.mid(0, 5),
                 QStringList({"modifyOwnerTabs", "YzName", "YzTel", "YzAddress", "csxz"}));
        QVERIFY(!order.contains(QStringLiteral("Yzicno")));
        QCOMPARE(order.mid(order.size() - 3),
                 QStringList({"Yzbzinfo", "saveButton", "cancelButton"}));
    }

    void enterInTheSearchBoxSearches() {
        typeInto(line(m_tab, "searchcon"), QStringLiteral("李四"));
        QTest::keyClick(line(m_tab, "searchcon"), Qt::Key_Return);
        // Column 1 holds the names; only 李四 is left after Return runs the search.
        QCOMPARE(columnTexts(m_owners, 1), QStringList({"李四"}));
    }

    void limitsOffStoreOffValuesAndTheNewOwnerIsShown() {
        QDialog* form = openAdd();
        line(form, "Yzicno")->setText(QStringLiteral("12"));
        line(form, "YzName")->setText(QStringLiteral("王五"));
        line(form, "YzAddress")->setText(QStringLiteral("3-303"));
        click(form, "nextButton");
        click(form, "saveButton");
        // A save without any building is refused, and the form stays open for one to be added.
        QCOMPARE(lastText(), QStringLiteral("提示|请为此业主添加一个可用楼宇!"));
        pickBuilding(form, QStringLiteral("B栋"), {4, 80});
        click(form, "saveButton");
        QCOMPARE(lastText(), QStringLiteral("提示|保存业主信息成功!"));
        QVERIFY(!form->isVisible());

        const Row row = *m_fixture->db().findFirst("UserIcinfo", "卡号", "12");
        // The values expected with every limit group unchecked, in the order of the columns listed
        // below.
        const QStringList off{"00", "0", "2099/01/01", "0", "0000000", "01:00:00", "23:59:59"};
        QCOMPARE((QStringList{row["限制类型"], row["有效次数"], row["有效日期"], row["时段标志"],
                              row["星期限制"], row["起始时间"], row["截止时间"]}),
                 off);
        QCOMPARE(row["注销"], QStringLiteral("1"));
        // Creation date and time come from the fixed clock.
        QCOMPARE(row["创建日期"], QStringLiteral("2026/03/04"));
        QCOMPARE(row["创建时间"], QStringLiteral("05:06:07"));
        QCOMPARE(row["kzqname1"], QStringLiteral("B栋"));
        QCOMPARE(row["lc1"], floorFlags({4, 80}));

        QCOMPARE(rowCount(m_owners), 3);
        // The new owner is in the list, selected, and its details and floors are shown.
        QCOMPARE(cellText(m_owners, selectedRows(m_owners).first(), 1), QStringLiteral("王五"));
        QVERIFY(basicInfo().startsWith(QStringLiteral("卡号: 12\n姓名: 王五")));
        QCOMPARE(texts(list(m_tab, "lclb")), QStringList({"4层", "80层"}));
    }

    void mondayOnlyWithLimitsOn() {
        QDialog* form = openAdd();
        line(form, "Yzicno")->setText(QStringLiteral("12"));
        form->findChild<QGroupBox*>(QStringLiteral("csxz"))->setChecked(true);
        line(form, "yxcount")->setText(QStringLiteral("20"));
        form->findChild<QGroupBox*>(QStringLiteral("weekGB"))->setChecked(true);
        // Item 6 of Yzweek is 星期一, and it is stored as the last character of 星期限制, "0000001".
        list(form, "Yzweek")->item(6)->setCheckState(Qt::Checked);
        QCOMPARE(list(form, "Yzweek")->item(6)->text(), QStringLiteral("星期一"));
        click(form, "nextButton");
        pickBuilding(form, QStringLiteral("A栋"), {1});
        click(form, "saveButton");
        const Row row = *m_fixture->db().findFirst("UserIcinfo", "卡号", "12");
        QCOMPARE(row["限制类型"], QStringLiteral("10"));
        QCOMPARE(row["有效次数"], QStringLiteral("20"));
        QCOMPARE(row["时段标志"], QStringLiteral("1"));
        QCOMPARE(row["星期限制"], QStringLiteral("0000001"));
        QCOMPARE(row["截止时间"], QStringLiteral("23:59:00")); // the first showing's end time
    }

    void deletedSlotStaysFreeAndModifyFillsItFirst() {
        QDialog* form = openAdd();
        line(form, "Yzicno")->setText(QStringLiteral("12"));
        click(form, "nextButton");
        pickBuilding(form, QStringLiteral("A栋"), {1});
        pickBuilding(form, QStringLiteral("B栋"), {2});
        pickBuilding(form, QStringLiteral("C栋"), {3});
        list(form, "kzqListView")->item(1)->setSelected(true);
        // Deleting B栋 leaves the other entries in their slots: A stays in 1, C in 3, and slot 2 is
        // saved empty.
        click(form, "deleteBuildingButton");
        QCOMPARE(texts(list(form, "kzqListView")), QStringList({"A栋", "C栋"}));
        click(form, "saveButton");
        Row row = *m_fixture->db().findFirst("UserIcinfo", "卡号", "12");
        QCOMPARE(row["kzqname2"], QString());
        QCOMPARE(row["lc2"], QString());
        QCOMPARE(row["kzqname3"], QStringLiteral("C栋"));

        QDialog* modify = openModify(QStringLiteral("12"));
        QCOMPARE(texts(list(modify, "kzqListView")), QStringList({"A栋", "C栋"}));
        click(modify, "addFloorsButton");
        QDialog* picker = recordWindow(m_main, QStringLiteral("TaddmlyForm1"));
        QVERIFY(picker->isVisible());
        // B栋 is offered first because it is free again, while A and C are taken.
        QCOMPARE(texts(list(picker, "devinfolist")).first(), QStringLiteral("B栋"));
        choose(picker, QStringLiteral("D栋"), {9});
        click(modify, "saveButton");
        QCOMPARE(lastText(), QStringLiteral("提示|修改业主信息成功!"));
        row = *m_fixture->db().findFirst("UserIcinfo", "卡号", "12");
        // The added D栋 fills slot 2, the free slot, rather than going after C栋.
        QCOMPARE(row["kzqname2"], QStringLiteral("D栋"));
        QCOMPARE(row["lc2"], floorFlags({9}));
    }

    void pickerRefusalsAndTheNinthBuilding() {
        QDialog* form = openAdd();
        click(form, "nextButton");
        click(form, "addBuildingButton");
        QDialog* picker = recordWindow(m_main, QStringLiteral("TfloorsetForm"));
        // The picker refuses an add with no building selected, then one with no floors, and stays
        // open.
        click(picker, "addButton");
        QCOMPARE(lastText(), QStringLiteral("警告|请选中对应楼宇!"));
        list(picker, "devinfolist")->item(0)->setSelected(true);
        click(picker, "addButton");
        QCOMPARE(lastText(), QStringLiteral("警告|楼层不能为空,请添加!"));
        QVERIFY(picker->isVisible());
        click(picker, "cancelButton");

        for (const char* building : {"A栋", "B栋", "C栋", "D栋", "E栋", "F栋", "G栋", "H栋"})
            pickBuilding(form, QString::fromUtf8(building), {1});
        click(form, "addBuildingButton");
        // Eight buildings is the limit: a ninth add is refused and the picker is not shown.
        QCOMPARE(lastText(), QStringLiteral("警告|不能再添加楼宇,个数已达到上限值!"));
        QVERIFY(!picker->isVisible());
        QCOMPARE(list(form, "kzqListView")->count(), 8);
    }

    void cardTakenMeanwhileIsRefusedOnSave() {
        QDialog* form = openAdd();
        line(form, "Yzicno")->setText(QStringLiteral("15"));
        click(form, "nextButton");
        pickBuilding(form, QStringLiteral("A栋"), {1});
        // The number was free when page 1 was checked; the save checks it again and keeps the
        // other owner's single row.
        m_fixture->addOwner(QStringLiteral("15"), {{"姓名", "别人"}});
        click(form, "saveButton");
        QCOMPARE(lastText(), QStringLiteral("警告|输入的业主卡号已存在，请重新填写!"));
        QVERIFY(form->isVisible());
        QCOMPARE(m_fixture->db().count("UserIcinfo", "卡号", "15"), 1);
    }

    void cardStoredByASecondDeskDuringTheSaveIsRefused() {
        QDialog* form = openAdd();
        line(form, "Yzicno")->setText(QStringLiteral("15"));
        click(form, "nextButton");
        pickBuilding(form, QStringLiteral("A栋"), {1});
        secondDeskSavesFirst(m_fixture->db(), QStringLiteral("UserIcinfo"), QStringLiteral("卡号"));
        click(form, "saveButton");
        QCOMPARE(lastText(), QStringLiteral("警告|输入的业主卡号已存在，请重新填写!"));
        QVERIFY(form->isVisible());
        // At most one row for 15 may exist, whichever desk's insert won.
        QVERIFY(m_fixture->db().count("UserIcinfo", "卡号", "15") <= 1);
    }

    // A file from before the rule may hold owners "8" and "08": one card for
    // both. Neither is saved again, and no card is made for either; the box
    // names the other owner.
    void ownersSharingACardNumberAreNeitherSavedNorMadeACard() {
        // "8" and "08" now share a card number; the list shows both as they are stored.
        m_fixture->addOwner(QStringLiteral("08"), {{"姓名", "王五"}, {"kzqname1", "A栋"}});
        click(m_tab, "ownerShowAllButton");
        QCOMPARE(columnTexts(m_owners, 0), QStringList({"7", "8", "08"}));

        QDialog* modify = openModify(QStringLiteral("08"));
        line(modify, "YzName")->setText(QStringLiteral("王五五"));
        click(modify, "saveButton");
        QCOMPARE(lastText(), QStringLiteral("警告|输入的业主卡号已存在，请重新填写!"));
        QVERIFY(modify->isVisible());
        // No row was renamed, since the modify save was refused.
        QCOMPARE(m_fixture->db().count("UserIcinfo", "姓名", "王五五"), 0);
        click(modify, "cancelButton");

        // Rows 1 and 2 are "8" and "08"; each card refusal names the other owner, with its name in
        // brackets.
        for (int row : {1, 2}) {
            clickOwner(row);
            m_tab->findChild<QPushButton*>(QStringLiteral("makeOwnerCardButton"))->click();
            const QList<MessageBox::Shown> shown = MessageBox::takeShown();
            QCOMPARE(shown.size(), 1);
            const QString other =
                row == 1 ? QStringLiteral("“08”（王五）") : QStringLiteral("“8”（李四）");
            QVERIFY2(shown.first().text.startsWith(
                         QStringLiteral(
                             "业主“%1”与业主%2的卡号是同一个号码，制出的卡无法区分，不能制卡。")
                             .arg(cellText(m_owners, row, 0), other)),
                     qPrintable(shown.first().text));
        }
    }

    void databaseFailureOnSaveKeepsTheWindow() {
        QDialog* form = openAdd();
        line(form, "YzName")->setText(QStringLiteral("王五"));
        click(form, "nextButton");
        pickBuilding(form, QStringLiteral("A栋"), {1});
        // Dropping the table makes the save fail at the database.
        m_fixture->db().exec(QStringLiteral("DROP TABLE UserIcinfo"));
        click(form, "saveButton");
        QCOMPARE(MessageBox::takeShown().last().caption, QStringLiteral("错误"));
        QVERIFY(form->isVisible());
        // The form keeps what the operator typed, so the save can be tried again.
        QCOMPARE(line(form, "YzName")->text(), QStringLiteral("王五"));
    }

    void modifyShowsTheOwnerAndSavesAllSlots() {
        QDialog* modify = openModify(QStringLiteral("7"));
        QCOMPARE(line(modify, "Yzicno")->text(), QStringLiteral("7"));
        QVERIFY(line(modify, "Yzicno")->isReadOnly());
        // Owner 7's limits are loaded: count limit on with 30, expiry limit off, and weekday
        // Monday only as item 6.
        QVERIFY(modify->findChild<QGroupBox*>(QStringLiteral("csxz"))->isChecked());
        QCOMPARE(line(modify, "yxcount")->text(), QStringLiteral("30"));
        QVERIFY(!modify->findChild<QGroupBox*>(QStringLiteral("yxqxz"))->isChecked());
        QVERIFY(modify->findChild<QGroupBox*>(QStringLiteral("weekGB"))->isChecked());
        QCOMPARE(list(modify, "Yzweek")->item(6)->checkState(), Qt::Checked);
        QCOMPARE(list(modify, "Yzweek")->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(texts(list(modify, "kzqListView")), QStringList({"A栋", "C栋"}));

        click(modify, "modifyFloorsButton");
        // modifyFloorsButton needs a selected entry first.
        QCOMPARE(lastText(), QStringLiteral("提示|请选中一个单元!"));
        line(modify, "YzName")->setText(QStringLiteral("张三丰"));
        click(modify, "saveButton");
        QVERIFY(!modify->isVisible());
        // Every column is written back unchanged except the name, including slot 3 and its floors.
        const Row row = *m_fixture->db().findFirst("UserIcinfo", "卡号", "7");
        QCOMPARE(row["注销"], QStringLiteral("1"));
        QCOMPARE(row["限制类型"], QStringLiteral("10"));
        QCOMPARE(row["星期限制"], QStringLiteral("0000001"));
        QCOMPARE(row["起始时间"], QStringLiteral("08:00:00"));
        QCOMPARE(row["lc1"], floorFlags({1, 2}));
        QCOMPARE(row["kzqname3"], QStringLiteral("C栋"));
        QCOMPARE(cellText(m_owners, selectedRows(m_owners).first(), 1), QStringLiteral("张三丰"));
        QVERIFY(basicInfo().contains(QStringLiteral("姓名: 张三丰")));
    }

    void floorEditorCancelRestoresTheFloorsReadOnOpening() {
        QDialog* modify = openModify(QStringLiteral("7"));
        // The editor exists before it is opened, because createRecordWindows built it in init.
        QDialog* editor = recordWindow(m_main, QStringLiteral("TModlcForm"));
        list(modify, "kzqListView")->item(0)->setSelected(true);
        click(modify, "modifyFloorsButton");
        QVERIFY(editor->isVisible());
        QCOMPARE(checkedFloors(editor), floorFlags({1, 2}));
        list(editor, "lc")->item(1)->setCheckState(Qt::Unchecked);
        list(editor, "lc")->item(4)->setCheckState(Qt::Checked);
        click(editor, "setButton");
        click(modify, "modifyFloorsButton");
        // Reopening after "set" shows the set floors {1, 5}.
        QCOMPARE(checkedFloors(editor), floorFlags({1, 5}));
        // Cancel puts back the floors read when the modify window opened, so the save below stores
        // {1, 2}, not {1, 5}.
        click(editor, "cancelButton");

        // A building added meanwhile keeps its chosen floors on "取消".
        click(modify, "addFloorsButton");
        choose(recordWindow(m_main, QStringLiteral("TaddmlyForm1")), QStringLiteral("E栋"), {6});
        // E栋 was appended after A栋 and C栋, so it is item 2; it is saved into the free slot 2.
        list(modify, "kzqListView")->item(2)->setSelected(true);
        click(modify, "modifyFloorsButton");
        click(editor, "cancelButton");

        click(modify, "saveButton");
        const Row row = *m_fixture->db().findFirst("UserIcinfo", "卡号", "7");
        QCOMPARE(row["lc1"], floorFlags({1, 2}));
        QCOMPARE(row["kzqname2"], QStringLiteral("E栋"));
        QCOMPARE(row["lc2"], floorFlags({6}));
    }

    void deleteBuildingAsksAndSaveNeedsOne() {
        QDialog* modify = openModify(QStringLiteral("7"));
        for (int i = 0; i < 2; ++i) {
            list(modify, "kzqListView")->item(0)->setSelected(true);
            click(modify, "deleteFloorsButton");
            // Each delete asks for confirmation; the answer is yes, so both buildings leave the
            // list.
            QCOMPARE(lastText(), QStringLiteral("提示|确认要删除选中的楼宇信息吗?"));
        }
        click(modify, "saveButton");
        QCOMPARE(lastText(), QStringLiteral("提示|请为此业主添加一个可用楼宇!"));
        QVERIFY(modify->isVisible());
        // The refused save left the stored building as it was.
        QCOMPARE(m_fixture->db().findFirst("UserIcinfo", "卡号", "7")->value("kzqname1"),
                 QStringLiteral("A栋"));
    }

    void detailsOfTheClickedOwner() {
        clickOwner(0);
        // The details put each field on its own line; weekday names are followed by a space.
        QCOMPARE(basicInfo(),
                 QStringLiteral("卡号: 7\n姓名: 张三\n电话: \n住址: 1-101\n注销: 已注销\n"
                                "有效次数: 30次\n星期限制: 星期一 \n"
                                "起始时间: 08:00:00\n截止时间: 18:00:00"));
        QCOMPARE(texts(list(m_tab, "yzkzqinfo")), QStringList({"A栋", "C栋"}));
        QCOMPARE(texts(list(m_tab, "lclb")), QStringList({"1层", "2层"}));
        list(m_tab, "yzkzqinfo")->setCurrentRow(1);
        // Selecting the second building switches the floor list to its floors.
        QCOMPARE(texts(list(m_tab, "lclb")), QStringList({"3层"}));
    }

    // A database that fails is told as such, not as an owner with bad data.
    void detailsTheDatabaseCannotGiveAreToldAsItsFailure() {
        m_fixture->db().exec(QStringLiteral("DROP TABLE UserIcinfo"));
        clickOwner(0);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("错误"));
        // Only the error box is shown, and the details stay empty.
        QVERIFY(basicInfo().isEmpty());
    }

    void deleteRemovesTheSelectedEntrysOwner() {
        click(m_tab, "deleteOwnerButton");
        // With nothing selected, each button gives its own prompt.
        QCOMPARE(lastText(), QStringLiteral("提示|请选中一条记录!"));
        click(m_tab, "modifyOwnerButton");
        QCOMPARE(lastText(), QStringLiteral("提示|请选中一条用户信息!"));

        clickOwner(0);
        // Row 1 (owner 8) is selected while the details still show owner 7; delete acts on the
        // selection.
        selectRow(m_owners, 1); // selected, details not loaded
        MessageBox::setNextAnswer(false);
        click(m_tab, "deleteOwnerButton");
        // The "no" answer keeps both rows; the next delete is answered yes.
        QCOMPARE(lastText(), QStringLiteral("提示|确认要删除选中的用户信息吗?"));
        QCOMPARE(m_fixture->db().count("UserIcinfo"), 2);
        click(m_tab, "deleteOwnerButton");
        QCOMPARE(m_fixture->db().count("UserIcinfo", "卡号", "8"), 0);
        QCOMPARE(m_fixture->db().count("UserIcinfo", "卡号", "7"), 1);
        QCOMPARE(rowCount(m_owners), 1);
        // The details of the shown owner are cleared too.
        QVERIFY(basicInfo().isEmpty());
    }

    void modifyOfAnOwnerDeletedElsewhereSaysSoAndWritesNoOtherRow() {
        QDialog* modify = openModify(QStringLiteral("7"));
        // Opening 7 first fills the window, so a window left unfilled would show 7's values.
        click(modify, "cancelButton");
        m_fixture->db().remove("UserIcinfo", "卡号", "8"); // by another desk
        modify = openModify(QStringLiteral("8"));
        QCOMPARE(lastText(), QStringLiteral("警告|未找到该业主信息，可能已被删除!"));
        // The window closes; QTRY waits, as the close may come after the call returns.
        QTRY_VERIFY(!modify->isVisible());
        QCOMPARE(line(modify, "Yzicno")->text(), QString());
        QCOMPARE(line(modify, "YzName")->text(), QString());
        // Owner 7's row is untouched by the failed open.
        const Row row = *m_fixture->db().findFirst("UserIcinfo", "卡号", "7");
        QCOMPARE(row["姓名"], QStringLiteral("张三"));
        QCOMPARE(row["kzqname1"], QStringLiteral("A栋"));
    }

    void saveAfterTheOwnerWasDeletedElsewhereWritesNothing() {
        QDialog* modify = openModify(QStringLiteral("8"));
        click(modify, "addFloorsButton");
        choose(recordWindow(m_main, QStringLiteral("TaddmlyForm1")), QStringLiteral("E栋"), {6});
        m_fixture->db().remove("UserIcinfo", "卡号", "8");
        MessageBox::takeShown();
        click(modify, "saveButton");
        // A save after the row went elsewhere gives a different warning from the open.
        QCOMPARE(lastText(), QStringLiteral("警告|该记录已被其他工作站删除"));
        QVERIFY(modify->isVisible());
        // No row was inserted in place of the deleted one, and owner 7's slot 2 stays empty.
        QCOMPARE(m_fixture->db().count("UserIcinfo"), 1);
        QCOMPARE(m_fixture->db().findFirst("UserIcinfo", "卡号", "7")->value("kzqname2"),
                 QString());
    }

    void unreadableStoredDateOrTimeShowsTheDefaultAndNamesTheField_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        // Each row stores one value the form cannot read; the default shown is the fixed clock's
        // date for the expiry, 01:00:00 for the start and 23:59:59 for the end.
        QTest::newRow("expiry 2024-3-15") << "有效日期"
                                          << "2024-3-15"
                                          << "yxdate"
                                          << "2026/03/04";
        QTest::newRow("start 8:30") << "起始时间"
                                    << "8:30"
                                    << "Yzstime"
                                    << "01:00:00";
        QTest::newRow("end 24:00:00") << "截止时间"
                                      << "24:00:00"
                                      << "Yzetime"
                                      << "23:59:59";
    }
    void unreadableStoredDateOrTimeShowsTheDefaultAndNamesTheField() {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        // All values here are readable. The insert below overwrites the one column under test with
        // its unreadable value.
        Row limits{{"限制类型", "01"},
                   {"有效日期", "2027/05/06"},
                   {"时段标志", "1"},
                   {"起始时间", "09:10:11"},
                   {"截止时间", "12:13:14"}};
        limits.insert(column, stored);
        m_fixture->db().update("UserIcinfo", "卡号", "8", limits);
        // Owner 7 first, so that a field left as it was would show its values.
        click(openModify(QStringLiteral("7")), "cancelButton");
        QDialog* modify = openModify(QStringLiteral("8"));
        QCOMPARE(lastText(),
                 QStringLiteral("警告|存储的%1无法识别，已显示默认值，请核对后保存!").arg(column));
        QCOMPARE(modify->findChild<QDateTimeEdit*>(field)->text(), shown);
    }

    // A refresh shows the table afresh: no entry selected and no details, so
    // no command acts on an owner the operator chose before the refresh.
    void refreshOfASelectedListLeavesNothingSelected_data() {
        // The list is refreshed either by leaving the tab and coming back or by show all.
        QTest::addColumn<bool>("byTab");
        QTest::newRow("tab selected again") << true;
        QTest::newRow("show all") << false;
    }
    void refreshOfASelectedListLeavesNothingSelected() {
        QFETCH(bool, byTab);
        clickOwner(1);
        QVERIFY(!basicInfo().isEmpty());
        // Owner 9 is added straight to the database; the refresh must show it.
        m_fixture->addOwner(QStringLiteral("9"), {{"姓名", "王五"}});
        if (byTab) {
            m_main->tabs()->setCurrentIndex(MainWindow::DeviceTabIndex);
            m_main->tabs()->setCurrentIndex(MainWindow::OwnerTabIndex);
        } else {
            click(m_tab, "ownerShowAllButton");
        }
        QCOMPARE(columnTexts(m_owners, 0), QStringList({"7", "8", "9"}));
        QVERIFY(selectedRows(m_owners).isEmpty());
        QVERIFY(!m_owners->currentIndex().isValid());
        QVERIFY(basicInfo().isEmpty());
        click(m_tab, "modifyOwnerButton");
        // With nothing selected, modify only prompts.
        QCOMPARE(lastText(), QStringLiteral("提示|请选中一条用户信息!"));
    }

    void deleteLeavesNoEntrySelected() {
        clickOwner(0);
        click(m_tab, "deleteOwnerButton");
        QCOMPARE(m_fixture->db().count("UserIcinfo", "卡号", "7"), 0);
        QVERIFY(selectedRows(m_owners).isEmpty());
        MessageBox::takeShown();
        // The second delete finds nothing selected, so owner 8 stays.
        click(m_tab, "deleteOwnerButton");
        QCOMPARE(lastText(), QStringLiteral("提示|请选中一条记录!"));
        QCOMPARE(m_fixture->db().count("UserIcinfo", "卡号", "8"), 1);
    }

    void searchAndShowAll() {
        QLineEdit* text = line(m_tab, "searchcon");
        auto* condition = m_tab->findChild<QComboBox*>(QStringLiteral("searchtj"));
        click(m_tab, "ownerSearchButton");
        // An empty search text is refused with a prompt.
        QCOMPARE(lastText(), QStringLiteral("提示|请选输入姓名!"));
        text->setText(QStringLiteral("张"));
        click(m_tab, "ownerSearchButton");
        // "张" finds none, though 张三 exists.
        QCOMPARE(rowCount(m_owners), 0);
        text->setText(QStringLiteral("2-202"));
        condition->setCurrentText(QStringLiteral("住址"));
        click(m_tab, "ownerSearchButton");
        QCOMPARE(rowCount(m_owners), 1);
        QCOMPARE(cellText(m_owners, 0, 0), QStringLiteral("8"));
        condition->setCurrentText(QStringLiteral("设备"));
        text->setText(QStringLiteral("A栋"));
        click(m_tab, "ownerSearchButton");
        QCOMPARE(rowCount(m_owners), 0);
        click(m_tab, "ownerShowAllButton");
        QCOMPARE(rowCount(m_owners), 2);
    }

    void twentyThousandOwnersFillAndSearch() {
        // One transaction for the whole batch. Cards run from 100 to 20099 and the names from 业主0
        // to 业主99, so each name belongs to 200 owners.
        m_fixture->db().transaction([&] {
            for (int card = 100; card < 20100; ++card)
                m_fixture->addOwner(QString::number(card),
                                    {{"姓名", QStringLiteral("业主%1").arg(card % 100)}});
        });
        QElapsedTimer timer;
        timer.start();
        click(m_tab, "ownerShowAllButton");
        // The times are only logged, never compared.
        qInfo("owner list of %d entries filled in %lld ms", rowCount(m_owners), timer.restart());
        // 20000 added owners plus 7 and 8.
        QCOMPARE(rowCount(m_owners), 20002);
        line(m_tab, "searchcon")->setText(QStringLiteral("业主42"));
        click(m_tab, "ownerSearchButton");
        qInfo("search among 20002 owners in %lld ms", timer.restart());
        QCOMPARE(rowCount(m_owners), 200);
        click(m_tab, "addOwnerButton");
        qInfo("card number suggested among 20002 owners in %lld ms", timer.elapsed());
        // The add window suggests "0" for the card number.
        QCOMPARE(line(recordWindow(m_main, QStringLiteral("TAyzinfoForm")), "Yzicno")->text(),
                 QStringLiteral("0"));
    }

    void shots() {
        // Set CORVANTA_SHOTS to a directory to look at the owner windows.
        if (!windowShotsWanted())
            QSKIP("CORVANTA_SHOTS not set");
        // A fixed size keeps the shots comparable from run to run.
        m_main->resize(991, 589);
        clickOwner(0);
        saveWindowShot(m_main, QStringLiteral("owner_tab"));
        QDialog* add = openAdd();
        add->findChild<QGroupBox*>(QStringLiteral("weekGB"))->setChecked(true);
        saveWindowShot(add, QStringLiteral("TAyzinfoForm_page1"));
        click(add, "nextButton");
        pickBuilding(add, QStringLiteral("B栋"), {1, 2, 3, 4, 5, 8, 80});
        pickBuilding(add, QStringLiteral("D栋"), {12});
        saveWindowShot(add, QStringLiteral("TAyzinfoForm_page2"));
        click(add, "addBuildingButton");
        saveWindowShot(recordWindow(m_main, QStringLiteral("TfloorsetForm")),
                       QStringLiteral("TfloorsetForm"));
        click(recordWindow(m_main, QStringLiteral("TfloorsetForm")), "cancelButton");
        click(add, "floorsCancelButton");
        QDialog* modify = openModify(QStringLiteral("7"));
        saveWindowShot(modify, QStringLiteral("TModifyzinfoForm_info"));
        modify->findChild<QTabWidget*>()->setCurrentIndex(1);
        saveWindowShot(modify, QStringLiteral("TModifyzinfoForm_floors"));
        list(modify, "kzqListView")->item(0)->setSelected(true);
        click(modify, "modifyFloorsButton");
        saveWindowShot(recordWindow(m_main, QStringLiteral("TModlcForm")),
                       QStringLiteral("TModlcForm"));
        click(recordWindow(m_main, QStringLiteral("TModlcForm")), "cancelButton");
        click(modify, "addFloorsButton");
        saveWindowShot(recordWindow(m_main, QStringLiteral("TaddmlyForm1")),
                       QStringLiteral("TaddmlyForm1"));
        click(recordWindow(m_main, QStringLiteral("TaddmlyForm1")), "cancelButton");
        click(modify, "cancelButton");
    }

private:
    QDialog* openAdd() {
        click(m_tab, "addOwnerButton");
        return recordWindow(m_main, QStringLiteral("TAyzinfoForm"));
    }
    QDialog* openModify(const QString& cardNo) {
        // Selects the row whose column 0 equals cardNo, as stored, so "8" and "08" are told apart.
        selectRow(m_owners, int(columnTexts(m_owners, 0).indexOf(cardNo)));
        click(m_tab, "modifyOwnerButton");
        return recordWindow(m_main, QStringLiteral("TModifyzinfoForm"));
    }
    void clickOwner(int index) { clickRow(m_owners, index); }
    // Picks a building with its floors through the add window's picker.
    void pickBuilding(QDialog* form, const QString& building, std::initializer_list<int> floors) {
        click(form, "addBuildingButton");
        choose(recordWindow(m_main, QStringLiteral("TfloorsetForm")), building, floors);
    }
    // The building must be listed: first() on an empty match would fail. Floor n is item n-1 of
    // the list.
    void choose(QDialog* picker, const QString& building, std::initializer_list<int> floors) {
        QListWidget* buildings = list(picker, "devinfolist");
        buildings->findItems(building, Qt::MatchExactly).first()->setSelected(true);
        for (int floor : floors)
            list(picker, "lc")->item(floor - 1)->setCheckState(Qt::Checked);
        click(picker, "addButton");
    }
    // Builds the 80-character '1'/'0' string that the floor tests compare with floorFlags and with
    // run.
    QString checkedFloors(QDialog* editor) {
        QString floors;
        for (int box = 0; box < 80; ++box)
            floors += list(editor, "lc")->item(box)->checkState() == Qt::Checked ? u'1' : u'0';
        return floors;
    }
    QString basicInfo() const {
        return m_tab->findChild<QTextEdit*>(QStringLiteral("yzbasicinfo"))->toPlainText();
    }
    static QStringList subtitles(const QListWidget* list) {
        QStringList result;
        for (int i = 0; i < list->count(); ++i)
            result << list->item(i)->data(kSubtitleRole).toString();
        return result;
    }
    // The find is by object name; callers use the pointer without a null check, so a renamed
    // widget fails the test there.
    static QLineEdit* line(QWidget* in, const char* name) {
        return in->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static QListWidget* list(QWidget* in, const char* name) {
        return in->findChild<QListWidget*>(QString::fromLatin1(name));
    }
    static void click(QWidget* in, const char* name) {
        in->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    // m_main, m_tab and m_owners point into the fixture's window, and are valid only from init
    // until cleanup resets the fixture.
    std::unique_ptr<MainWindowFixture> m_fixture;
    MainWindow* m_main = nullptr;
    QWidget* m_tab = nullptr;
    QTreeView* m_owners = nullptr;
};

QTEST_MAIN(TestOwnerWindows)
#include "test_owner_windows.moc"
