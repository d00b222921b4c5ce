/*
 * Drives the device tab of the real main window with the add, modify and setting-card windows it
 * opens. init builds a fixture holding three buildings, two of which share device number 7, shows
 * the main window and creates its record windows; tests then find widgets by object name and click
 * buttons as a person would. entries and numbers read the names and the subtitle line of each list
 * entry, and shownText flattens the message boxes shown since the last take. The tests cover
 * sorting, offered defaults, refused input, duplicate device numbers, deletes, refreshes that drop
 * the selection, searches, rows changed by another desk, database failures, and saving pictures
 * when asked.
 */
#include "gui/main_window/main_window.h"
#include "gui/main_window/record_windows.h"
#include "gui/startup/startup_notices.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/subtitle_delegate.h"
#include "support/main_window_fixture.h"
#include "support/record_window.h"
#include "support/report_view.h"
#include "support/second_desk.h"
#include "support/window_shots.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace corvanta;

using Shown = QList<MessageBox::Shown>;

namespace {

// One line "caption|text" per box, joined with newlines, so a sequence of boxes compares as a
// single string.
QString shownText(const Shown& shown) {
    QStringList lines;
    for (const MessageBox::Shown& box : shown)
        lines << box.caption + QLatin1Char('|') + box.text;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Drives the device tab of the real main window and the two device windows.
class TestDeviceWindows : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<MainWindowFixture>();
        // C栋 is added before B栋, so a sorted list proves the tab sorts rather than keeping
        // insertion order; both share number 7.
        m_fixture->addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        m_fixture->addDevice(QStringLiteral("7"), QStringLiteral("C栋"));
        m_fixture->addDevice(QStringLiteral("7"), QStringLiteral("B栋"));
        m_main = &m_fixture->show();
        // The windows the tab's buttons open; recordWindow finds them by object name even while
        // they are hidden.
        createRecordWindows(m_fixture->db(), m_main);
        m_tab = m_main->findChild<QWidget*>(QStringLiteral("deviceTab"));
        QVERIFY(m_tab);
    }
    void cleanup() { m_fixture.reset(); }

    void listIsSortedByName() { QCOMPARE(entries(), QStringList({"A栋", "B栋", "C栋"})); }

    // Each entry shows its device number under the building name, as saved.
    void entriesShowTheirDeviceNumbers() {
        // Numbers follow the sorted entries: A栋 1, B栋 7, C栋 7.
        QCOMPARE(numbers(), QStringList({"设备编号：1", "设备编号：7", "设备编号：7"}));
        select(QStringLiteral("C栋"));
        click(m_tab, "modifyDeviceButton");
        QDialog* modify = recordWindow(m_main, QStringLiteral("TModifdevForm"));
        // The modify window now holds C栋, so number 9 must appear on the third entry only.
        field(modify, "devNo")->setText(QStringLiteral("9"));
        click(modify, "saveButton");
        QCOMPARE(numbers(), QStringList({"设备编号：1", "设备编号：7", "设备编号：9"}));
        QDialog* add = openAdd();
        field(add, "devname")->setText(QStringLiteral("AB栋"));
        click(add, "saveButton");
        // "AB栋" comes before "A栋" because "B" sorts below "栋".
        QCOMPARE(entries(), QStringList({"AB栋", "A栋", "B栋", "C栋"}));
        // The number is compared with the stored row, not with a fixed value.
        QCOMPARE(numbers().at(0),
                 QStringLiteral("设备编号：") + m_fixture->db()
                                                    .findFirst("controlinfo", "ControlName", "AB栋")
                                                    ->value("ControlNo"));
        // The building name is not to be typed over.
        QVERIFY(field(modify, "devname")->isReadOnly());
        // The read-only name is painted with the window colour, so it does not look like a field
        // that can be typed in.
        QCOMPARE(field(modify, "devname")->palette().color(QPalette::Base),
                 field(modify, "devname")->palette().color(QPalette::Window));
    }

    void addOffersNumberAndKeepsTheRestForNextTime() {
        QDialog* form = openAdd();
        // The offered number for the three saved devices, with the timing spins at their defaults.
        QCOMPARE(field(form, "devNo")->text(), QStringLiteral("4")); // {1, 7, 7}
        QCOMPARE(spin(form, "sxtime")->value(), 5);
        QCOMPARE(spin(form, "dxtime")->value(), 1);
        QCOMPARE(spin(form, "kzqtime")->value(), 5);
        QCOMPARE(spin(form, "fkldtime")->value(), 120);
        field(form, "devname")->setText(QStringLiteral("D栋"));
        spin(form, "kzqtime")->setValue(9);
        click(form, "saveButton");
        QCOMPARE(shownText(MessageBox::takeShown()), QStringLiteral("提示|添加设备成功!"));
        QVERIFY(!form->isVisible());
        QCOMPARE(entries(), QStringList({"A栋", "B栋", "C栋", "D栋"}));
        const Row row = *m_fixture->db().findFirst("controlinfo", "ControlName", "D栋");
        QCOMPARE(row.value("ControlNo"), QStringLiteral("4"));
        QCOMPARE(row.value("kzqtime"), QStringLiteral("9"));

        // After a save the add window keeps the last name and timings and offers the next number,
        // so saving at once repeats D栋 and is refused.
        form = openAdd();
        QCOMPARE(field(form, "devNo")->text(), QStringLiteral("5"));
        QCOMPARE(field(form, "devname")->text(), QStringLiteral("D栋"));
        QCOMPARE(spin(form, "kzqtime")->value(), 9);
        click(form, "saveButton");
        QCOMPARE(shownText(MessageBox::takeShown()),
                 QStringLiteral("警告|楼宇名称不能重名，请修改!"));
        QVERIFY(form->isVisible());
        // The refused save leaves four rows: three from init plus D栋.
        QCOMPARE(m_fixture->db().count("controlinfo"), 4);
    }

    void addRefusals_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty name") << "3"
                                    << ""
                                    << "楼宇名称不能为空，请添加!";
        QTest::newRow("empty number") << ""
                                      << "D栋"
                                      << "设备编号不能为空值，请添加!";
        QTest::newRow("not a number") << "x1"
                                      << "D栋"
                                      << "设备编号只能是0到254之间的整数，请修改!";
        QTest::newRow("300") << "300"
                             << "D栋"
                             << "设备编号只能是0到254之间的整数，请修改!";
        // "01" is refused as A栋's 1, so numbers clash by value, while the warning quotes the
        // number as typed.
        QTest::newRow("number of another building") << "01"
                                                    << "D栋"
                                                    << "设备编号 01 已被楼宇 A栋 使用";
    }
    void addRefusals() {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, warning);
        QDialog* form = openAdd();
        field(form, "devNo")->setText(number);
        field(form, "devname")->setText(name);
        click(form, "saveButton");
        QCOMPARE(shownText(MessageBox::takeShown()), QStringLiteral("警告|") + warning);
        QVERIFY(form->isVisible());
        // Every refusal keeps the window open and writes no row.
        QCOMPARE(m_fixture->db().count("controlinfo"), 3);
    }

    void spinLimits_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maximum");
        QTest::newRow("sxtime") << "sxtime" << 250;
        QTest::newRow("dxtime") << "dxtime" << 250;
        QTest::newRow("kzqtime") << "kzqtime" << 250;
        // fkldtime alone tops out lower, at 240; each spin's minimum is 1.
        QTest::newRow("fkldtime") << "fkldtime" << 240;
    }
    void spinLimits() {
        QFETCH(QString, name);
        QFETCH(int, maximum);
        // Both windows are checked, hidden or not, because each has its own spin boxes.
        for (const char* window : {"TAdevForm", "TModifdevForm"}) {
            QSpinBox* box = spin(recordWindow(m_main, QString::fromLatin1(window)), name);
            box->setValue(1000);
            QCOMPARE(box->value(), maximum);
            box->setValue(0);
            QCOMPARE(box->value(), 1);
        }
    }

    void modifyLoadsSelectedAndChecksNumber() {
        click(m_tab, "modifyDeviceButton");
        QDialog* form = recordWindow(m_main, QStringLiteral("TModifdevForm"));
        // With no entry selected, modify opens nothing.
        QVERIFY(!form->isVisible()); // nothing selected

        // Changed in the database only, so the spin value below proves the window loads the stored
        // row and not the list.
        m_fixture->db().update("controlinfo", "ControlName", "B栋", {{"fkldtime", "33"}});
        select(QStringLiteral("B栋"));
        click(m_tab, "modifyDeviceButton");
        QVERIFY(form->isVisible());
        QCOMPARE(field(form, "devNo")->text(), QStringLiteral("7"));
        QCOMPARE(field(form, "devname")->text(), QStringLiteral("B栋"));
        QVERIFY(field(form, "devname")->isReadOnly());
        QCOMPARE(spin(form, "fkldtime")->value(), 33);

        // Empty and 255 are each refused with exactly one box, leaving the window open.
        for (const QString& bad : {QString(), QStringLiteral("255")}) {
            field(form, "devNo")->setText(bad);
            click(form, "saveButton");
            QCOMPARE(MessageBox::takeShown().size(), 1);
            QVERIFY(form->isVisible());
        }
        field(form, "devNo")->setText(QStringLiteral("12"));
        click(form, "saveButton");
        QCOMPARE(shownText(MessageBox::takeShown()), QStringLiteral("提示|修改设备信息成功!"));
        QVERIFY(!form->isVisible());
        QCOMPARE(m_fixture->db().findFirst("controlinfo", "ControlName", "B栋")->value("ControlNo"),
                 QStringLiteral("12"));
        // C栋 keeps 7: saving B栋 writes B栋's row alone although both had the same number.
        QCOMPARE(m_fixture->db().findFirst("controlinfo", "ControlName", "C栋")->value("ControlNo"),
                 QStringLiteral("7"));
    }

    // A building keeps its own number; one of two that share a number (a
    // file from before they were refused) must take another to be saved.
    void modifyRefusesTheNumberOfAnotherBuilding() {
        QDialog* form = recordWindow(m_main, QStringLiteral("TModifdevForm"));
        // A building saving its own number is not a clash.
        select(QStringLiteral("A栋"));
        click(m_tab, "modifyDeviceButton");
        spin(form, "kzqtime")->setValue(9);
        click(form, "saveButton");
        QCOMPARE(shownText(MessageBox::takeShown()), QStringLiteral("提示|修改设备信息成功!"));

        const Row before = *m_fixture->db().findFirst("controlinfo", "ControlName", "B栋");
        select(QStringLiteral("B栋"));
        click(m_tab, "modifyDeviceButton");
        // B栋 still holds 7, shared with C栋, so it cannot be saved until it takes a free number.
        spin(form, "kzqtime")->setValue(9);
        click(form, "saveButton");
        QCOMPARE(shownText(MessageBox::takeShown()),
                 QStringLiteral("警告|设备编号 7 已被楼宇 C栋 使用"));
        QVERIFY(form->isVisible());
        field(form, "devNo")->setText(QStringLiteral("001"));
        click(form, "saveButton");
        QCOMPARE(shownText(MessageBox::takeShown()),
                 QStringLiteral("警告|设备编号 001 已被楼宇 A栋 使用"));
        // The refused saves left B栋's row exactly as before.
        QCOMPARE(*m_fixture->db().findFirst("controlinfo", "ControlName", "B栋"), before);
        field(form, "devNo")->setText(QStringLiteral("8"));
        click(form, "saveButton");
        QCOMPARE(shownText(MessageBox::takeShown()), QStringLiteral("提示|修改设备信息成功!"));
        // Entries stay in name order, so B栋's new 8 sits between A栋's 1 and C栋's 7.
        QCOMPARE(numbers(), QStringList({"设备编号：1", "设备编号：8", "设备编号：7"}));
    }

    void deleteAsksFirst() {
        m_fixture->addOwner(QStringLiteral("5"), {{"kzqname1", "A栋"}});
        select(QStringLiteral("A栋"));
        // The next confirmation is answered no, so nothing may be deleted.
        MessageBox::setNextAnswer(false);
        click(m_tab, "deleteDeviceButton");
        QCOMPARE(shownText(MessageBox::takeShown()),
                 QStringLiteral("提示|确认要删除选中的设备信息吗?"));
        QCOMPARE(m_fixture->db().count("controlinfo"), 3);

        click(m_tab, "deleteDeviceButton");
        QCOMPARE(MessageBox::takeShown().last().text, QStringLiteral("删除设备成功!"));
        QCOMPARE(entries(), QStringList({"B栋", "C栋"}));
        // The owner's building field still names A栋: deleting a device does not touch owner rows.
        QCOMPARE(m_fixture->db().firstRow("UserIcinfo")->value("kzqname1"), QStringLiteral("A栋"));
    }

    void modifyOfADeviceDeletedElsewhereSaysSoAndWritesNoOtherRow() {
        QDialog* form = recordWindow(m_main, QStringLiteral("TModifdevForm"));
        select(QStringLiteral("A栋"));
        click(m_tab, "modifyDeviceButton");
        // Cancel after loading A栋, so the window holds A栋's values when the next load fails.
        click(form, "cancelButton");
        m_fixture->db().remove("controlinfo", "ControlName", "B栋"); // by another desk
        select(QStringLiteral("B栋"));
        click(m_tab, "modifyDeviceButton");
        QCOMPARE(shownText(MessageBox::takeShown()),
                 QStringLiteral("警告|未找到该设备信息，可能已被删除!"));
        // The window closes and its fields are cleared, so A栋's values are not left to be saved
        // under the wrong building.
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(field(form, "devname")->text(), QString());
        QCOMPARE(m_fixture->db().findFirst("controlinfo", "ControlName", "A栋")->value("ControlNo"),
                 QStringLiteral("1"));
    }

    void saveAfterTheDeviceWasDeletedElsewhereWritesNothing() {
        QDialog* form = recordWindow(m_main, QStringLiteral("TModifdevForm"));
        select(QStringLiteral("C栋"));
        click(m_tab, "modifyDeviceButton");
        m_fixture->db().remove("controlinfo", "ControlName", "C栋");
        field(form, "devNo")->setText(QStringLiteral("9"));
        click(form, "saveButton");
        // The row vanished between load and save: the window warns, stays open, and neither
        // inserts nor updates anything.
        QCOMPARE(shownText(MessageBox::takeShown()),
                 QStringLiteral("警告|该记录已被其他工作站删除"));
        QVERIFY(form->isVisible());
        QCOMPARE(m_fixture->db().count("controlinfo", "ControlNo", "9"), 0);
        QCOMPARE(m_fixture->db().count("controlinfo"), 2);
    }

    void deleteLeavesNoDeviceSelected() {
        select(QStringLiteral("A栋"));
        click(m_tab, "deleteDeviceButton");
        // The confirmation and success boxes are dropped; only the selection is checked.
        MessageBox::takeShown();
        QVERIFY(selectedRows(list()).isEmpty());
        click(m_tab, "deleteDeviceButton");
        // With nothing selected, delete asks nothing and removes no row.
        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(m_fixture->db().count("controlinfo"), 2);
    }

    // A refresh shows the devices afresh with none selected, so modify, delete
    // and the setting card wait for a new choice.
    void refreshOfASelectedListLeavesNothingSelected_data() {
        QTest::addColumn<QString>("searchedName");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("show all") << QString() << QStringList{"A栋", "B栋", "C栋", "D栋"};
        QTest::newRow("search for the selected") << "B栋" << QStringList{"B栋"};
    }
    void refreshOfASelectedListLeavesNothingSelected() {
        QFETCH(QString, searchedName);
        QFETCH(QStringList, shown);
        select(QStringLiteral("B栋"));
        // The new device is in the database but not yet in the list; only the refresh can show it.
        m_fixture->addDevice(QStringLiteral("9"), QStringLiteral("D栋"));
        if (searchedName.isEmpty()) {
            click(m_tab, "devShowAllButton");
        } else {
            m_tab->findChild<QComboBox*>(QStringLiteral("devseacbb"))
                ->setCurrentText(QStringLiteral("楼宇名称"));
            field(m_tab, "devseacon")->setText(searchedName);
            click(m_tab, "devSearchButton");
        }
        QCOMPARE(entries(), shown);
        // After the refresh, neither a selection nor a current index remains.
        QVERIFY(selectedRows(list()).isEmpty());
        QVERIFY(!list()->currentIndex().isValid());
        // With nothing chosen, modify, setting card and delete each do nothing.
        click(m_tab, "modifyDeviceButton");
        QVERIFY(!recordWindow(m_main, QStringLiteral("TModifdevForm"))->isVisible());
        click(m_tab, "makeSettingCardButton");
        QVERIFY(!recordWindow(m_main, QStringLiteral("Ttishiform"))->isVisible());
        click(m_tab, "deleteDeviceButton");
        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(m_fixture->db().count("controlinfo"), 4);
    }

    // The list stays sorted by name when a device is added.
    void anAddedDeviceTakesItsPlaceByName() {
        QDialog* form = openAdd();
        field(form, "devname")->setText(QStringLiteral("B1栋"));
        click(form, "saveButton");
        QCOMPARE(shownText(MessageBox::takeShown()), QStringLiteral("提示|添加设备成功!"));
        QCOMPARE(entries(), QStringList({"A栋", "B1栋", "B栋", "C栋"}));
    }

    void deleteThatFindsNoRowWarns_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("told");
        // Deleted by another desk since the list showed it.
        QTest::newRow("row vanished") << "DELETE FROM controlinfo WHERE ControlName = 'A栋'"
                                      << "警告|该记录已被其他工作站删除";
        // The database's own failure is told in the error box, not as a missing row.
        QTest::newRow("database refuses") << "DROP TABLE controlinfo"
                                          << "错误|";
    }
    void deleteThatFindsNoRowWarns() {
        QFETCH(QString, statement);
        QFETCH(QString, told);
        select(QStringLiteral("A栋"));
        m_fixture->db().exec(statement);
        click(m_tab, "deleteDeviceButton");
        const Shown shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shownText(shown).startsWith(QStringLiteral("提示|确认要删除选中的设备信息吗?\n") +
                                             told),
                 qPrintable(shownText(shown)));
        // The list still holds three entries; it is not refreshed after a failed delete.
        QCOMPARE(entries().size(), 3);
    }

    void searchShowsFirstMatchThenShowAll() {
        auto* condition = m_tab->findChild<QComboBox*>(QStringLiteral("devseacbb"));
        field(m_tab, "devseacon")->setText(QStringLiteral("7"));
        // Without a chosen condition the search leaves the list as it is.
        click(m_tab, "devSearchButton"); // no condition chosen yet
        QCOMPARE(entries().size(), 3);
        condition->setCurrentText(QStringLiteral("设备编号"));
        click(m_tab, "devSearchButton");
        // Only one entry is shown although B栋 also has number 7.
        QCOMPARE(entries(), QStringList({"C栋"}));
        field(m_tab, "devseacon")->setText(QStringLiteral("99"));
        click(m_tab, "devSearchButton");
        // A search with no match keeps the previous result on screen.
        QCOMPARE(entries(), QStringList({"C栋"}));
        condition->setCurrentText(QStringLiteral("楼宇名称"));
        field(m_tab, "devseacon")->setText(QStringLiteral("A栋"));
        click(m_tab, "devSearchButton");
        QCOMPARE(entries(), QStringList({"A栋"}));
        click(m_tab, "devShowAllButton");
        QCOMPARE(entries(), QStringList({"A栋", "B栋", "C栋"}));
    }

    // The name is free when the window checks it, but a second desk stores it
    // before the write: the unique key refuses the row, the window says why.
    void nameTakenMeanwhileIsRefusedAsRepeated() {
        QDialog* form = openAdd();
        field(form, "devname")->setText(QStringLiteral("D栋"));
        // The second desk stores the same name into the table's unique name column between the
        // check and the save.
        secondDeskSavesFirst(m_fixture->db(), QStringLiteral("controlinfo"),
                             QStringLiteral("ControlName"));
        click(form, "saveButton");
        QCOMPARE(shownText(MessageBox::takeShown()),
                 QStringLiteral("警告|楼宇名称不能重名，请修改!"));
        QVERIFY(form->isVisible());
        // At most one D栋 row exists: the unique key keeps the second desk's row and refuses this
        // one.
        QVERIFY(m_fixture->db().count("controlinfo", "ControlName", "D栋") <= 1);
        QCOMPARE(entries(), QStringList({"A栋", "B栋", "C栋"}));
    }

    // The table is dropped, so the save fails inside the database; the window stays open with the
    // typed name kept.
    void databaseFailureKeepsTheWindowOpen() {
        QDialog* form = openAdd();
        field(form, "devname")->setText(QStringLiteral("D栋"));
        m_fixture->db().exec(QStringLiteral("DROP TABLE controlinfo"));
        click(form, "saveButton");
        const Shown shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("错误"));
        QVERIFY(form->isVisible());
        QCOMPARE(field(form, "devname")->text(), QStringLiteral("D栋"));
    }

    void shots() {
        // Set CORVANTA_SHOTS to a directory to look at the device windows.
        if (!windowShotsWanted())
            QSKIP("CORVANTA_SHOTS not set");
        // Each window is saved as a picture before the boxes its buttons bring.
        QDialog* add = openAdd();
        saveWindowShot(add, QStringLiteral("TAdevForm"));
        field(add, "devNo")->setText(QStringLiteral("7"));
        field(add, "devname")->setText(QStringLiteral("D栋"));
        shootTheBoxOf([&] { click(add, "saveButton"); }, QStringLiteral("device-number-taken"));
        click(add, "cancelButton");
        select(QStringLiteral("B栋"));
        click(m_tab, "modifyDeviceButton");
        QDialog* modify = recordWindow(m_main, QStringLiteral("TModifdevForm"));
        saveWindowShot(modify, QStringLiteral("TModifdevForm"));
        click(modify, "cancelButton");
        click(m_tab, "makeSettingCardButton");
        QDialog* settingCard = recordWindow(m_main, QStringLiteral("Ttishiform"));
        saveWindowShot(settingCard, QStringLiteral("Ttishiform"));
        settingCard->reject();
        // B栋 and C栋 share device number 7, as the desk tells after a login.
        shootTheBoxOf([&] { showStartupNotices(m_main, m_fixture->db()); },
                      QStringLiteral("shared-device-numbers"));
    }

private:
    // Shows the box the click brings as a person would see it, saves its
    // picture and closes it.
    static void shootTheBoxOf(const std::function<void()>& click, const QString& name) {
        // Polls every 10 ms, because click() blocks inside the box's own event loop; the timer
        // keeps firing there, saves the active modal box once it is visible, then closes it so
        // click() returns.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible())
                return;
            poll.stop();
            saveWindowShot(box, name);
            box->close();
        });
        poll.start();
        // Answering is switched off so a real modal box is shown, and switched back on for the
        // tests that follow.
        MessageBox::setAnswering(false);
        click();
        MessageBox::setAnswering(true);
    }

    QDialog* openAdd() {
        click(m_tab, "addDeviceButton");
        QDialog* form = recordWindow(m_main, QStringLiteral("TAdevForm"));
        // QVERIFY returns from the function it sits in, so the lambda lets openAdd record a
        // failure and still return the form.
        [&] { QVERIFY(form->isVisible()); }();
        return form;
    }
    QListView* list() const { return m_tab->findChild<QListView*>(QStringLiteral("devinfolist")); }
    QStringList entries() const { return columnTexts(list(), 0); }
    QStringList numbers() const {
        QStringList result;
        // Each entry's device number is read from the subtitle role of its row.
        for (int row = 0; row < rowCount(list()); ++row)
            result << list()->model()->index(row, 0).data(kSubtitleRole).toString();
        return result;
    }
    // Selects the entry by its position among the names shown.
    void select(const QString& name) { selectRow(list(), entries().indexOf(name)); }
    static QLineEdit* field(QWidget* in, const char* name) {
        return in->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static QSpinBox* spin(QWidget* in, const QString& name) {
        return in->findChild<QSpinBox*>(name);
    }
    static QSpinBox* spin(QWidget* in, const char* name) {
        return spin(in, QString::fromLatin1(name));
    }
    static void click(QWidget* in, const char* name) {
        in->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    std::unique_ptr<MainWindowFixture> m_fixture;
    MainWindow* m_main = nullptr;
    QWidget* m_tab = nullptr;
};

QTEST_MAIN(TestDeviceWindows)
#include "test_device_windows.moc"
