/*
 * Tests that a desk's MainWindow picks up rows committed by a second CardStore opened on the same
 * database file, as another desk would, with no click from the operator. The areas covered are the
 * owner, property, device and blacklist lists, the card and change logs, and restores made by
 * either desk. init builds a fresh database with three owners, shows the window on it, and only
 * then opens m_other on db.filePath() under its own desk and operator names; cleanup tears these
 * down in reverse order. Message boxes are answered automatically, and takeShown drains those
 * recorded so far, which lets each slot assert that no box appeared. Most slots change data
 * through m_other, wait with QTRY_ macros until the window shows it, and then check that the
 * selection, scroll position and ticks survived the reload.
 */
#include "core/base/clock.h"
#include "core/desk/login_session.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/card_log_table.h"
#include "core/store/tables/change_watch.h"
#include "core/store/tables/database_copy.h"
#include "core/store/tables/device_table.h"
#include "core/store/tables/owner_table.h"
#include "core/store/tables/property_card_table.h"
#include "core/transfer/daily_backup.h"
#include "gui/login/login_window.h"
#include "gui/main_window/main_window.h"
#include "gui/widgets/chinese_texts.h"
#include "gui/widgets/file_dialog.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/subtitle_delegate.h"
#include "support/database_fixture.h"
#include "support/login_window.h"
#include "support/report_view.h"
#include "support/widget_driver.h"
#include "support/window_shots.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>

using namespace corvanta;

namespace {

// Reads the second line a row shows through kSubtitleRole on column 0. The device list carries its
// number there, for example "设备编号：201".
QString subtitleOf(const QAbstractItemView* list, int row) {
    return list->model()->index(row, 0).data(kSubtitleRole).toString();
}

// Returns the first row whose column-0 text equals name, or -1 when none does, because
// QStringList::indexOf returns -1.
int rowNamed(const QAbstractItemView* list, const QString& name) {
    return int(columnTexts(list, 0).indexOf(name));
}

// Collects every cell of one row in column order, so a change in any column, such as a log's
// result, makes two snapshots differ.
QStringList rowTexts(const QAbstractItemView* list, int row) {
    QStringList texts;
    for (int column = 0; column < list->model()->columnCount(); ++column)
        texts << cellText(list, row, column);
    return texts;
}

QStringList captionsOf(const QAbstractItemView* list) {
    return columnTexts(list, 0);
}

// Check states of column 0, top to bottom. For two rows with only the second ticked it gives
// {Unchecked, Checked}.
QList<Qt::CheckState> checksOf(const QAbstractItemView* list) {
    QList<Qt::CheckState> checks;
    for (int row = 0; row < rowCount(list); ++row)
        checks << list->model()->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
    return checks;
}

} // namespace

// A desk's window beside a second connection to its database, as another
// desk: what that one commits shows here without a click.
class TestOtherDesks : public QObject {
    Q_OBJECT

private slots:
    // LoginUserName is set before the window is built, so the window and the status bar start
    // under that operator. Owners 1 and 3 share one name so that a name search returns two rows.
    void init() {
        useChineseTexts();
        MessageBox::setAnswering(true);
        LoginUserName = QStringLiteral("admin");
        CardStore& db = m_fixture.freshDatabase();
        db.setDesk(QStringLiteral("前台"));
        db.setOperator(LoginUserName);
        m_fixture.addOwner(QStringLiteral("1"), {{owner_columns::kName, QStringLiteral("王一")},
                                                 {owner_columns::kAddress, QStringLiteral("1栋")}});
        m_fixture.addOwner(QStringLiteral("2"), {{owner_columns::kName, QStringLiteral("李二")},
                                                 {owner_columns::kAddress, QStringLiteral("2栋")}});
        m_fixture.addOwner(QStringLiteral("3"), {{owner_columns::kName, QStringLiteral("王一")},
                                                 {owner_columns::kAddress, QStringLiteral("3栋")}});
        m_window = std::make_unique<MainWindow>(db);
        m_window->show();
        // The window is exposed before the second connection opens, so everything m_other commits
        // happens while the window already watches the file.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_other = std::make_unique<CardStore>(db.filePath());
        // QVERIFY2 prints openError, so a failed second open reports why.
        QVERIFY2(m_other->isOpen(), qPrintable(m_other->openError()));
        m_other->setDesk(QStringLiteral("门岗"));
        m_other->setOperator(QStringLiteral("值班员"));
        // Drains any box shown during startup, so each slot's later isEmpty check sees only its
        // own boxes.
        MessageBox::takeShown();
    }
    // The second connection and the window are destroyed before the fixture closes the database
    // they use. Answering is then switched off again.
    void cleanup() {
        m_other.reset();
        m_window.reset();
        m_fixture.close();
        MessageBox::takeShown();
        MessageBox::setAnswering(false);
    }

    // The expected column-0 order after one click on the first heading. The name search keeps only
    // owners 3 and 1, which share a name.
    void ownerListFollowsAnotherDesk_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("every owner") << QString() << QStringList{"3", "2", "1"};
        QTest::newRow("under a search") << QStringLiteral("王一") << QStringList{"3", "1"};
    }
    // Sorted by card number from the top, the last owner selected and its
    // details shown; the other desk changes that owner's address.
    void ownerListFollowsAnotherDesk() {
        QFETCH(QString, search);
        QFETCH(QStringList, cards);
        auto* list = namedChild<QTreeView>(m_window.get(), QStringLiteral("spSkinListViewYZ"));
        if (!search.isEmpty()) {
            typeInto(namedChild<QLineEdit>(m_window.get(), QStringLiteral("searchcon")), search);
            clickNamed(m_window.get(), QStringLiteral("ownerSearchButton"));
        }
        // Clicks 10 by 5 pixels inside the header's top-left corner, which lands on the first
        // column's heading. One click gives the order 3, 2, 1.
        QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                          list->header()->viewport()->rect().topLeft() + QPoint(10, 5));
        QCOMPARE(columnTexts(list, 0), cards);
        clickRow(list, 0);
        auto* details = namedChild<QTextEdit>(m_window.get(), QStringLiteral("yzbasicinfo"));
        QVERIFY(details->toPlainText().contains(QStringLiteral("3栋")));

        // Only the address of the selected owner changes, so the row keeps its card number and
        // sort position.
        m_other->update(owner_columns::kTable, owner_columns::kCardNo, QStringLiteral("3"),
                        {{owner_columns::kAddress, QStringLiteral("新3栋")}});

        // QTRY_VERIFY polls until the reload arrives. The checks after it then show that the
        // reload kept the sort order, the selection on row 0 and the details pane.
        QTRY_VERIFY(columnTexts(list, 2).contains(QStringLiteral("新3栋")));
        QCOMPARE(columnTexts(list, 0), cards);
        QCOMPARE(selectedRows(list), QList<int>{0});
        QTRY_VERIFY(details->toPlainText().contains(QStringLiteral("新3栋")));
        QVERIFY(MessageBox::takeShown().isEmpty());
        saveWindowShot(m_window.get(), QStringLiteral("other-desks-owner-list"));
    }

    // The property list starts empty because init adds only owners. The row appended by m_other
    // must appear with no tab change or click.
    void propertyListFollowsAnotherDesk() {
        m_window->tabs()->setCurrentIndex(MainWindow::PropertyTabIndex);
        auto* list = namedChild<QTreeView>(m_window.get(), QStringLiteral("wuyelv"));
        QCOMPARE(rowCount(list), 0);
        m_other->append(property_card_columns::kTable,
                        {{property_card_columns::kCardNo, QStringLiteral("900")}});
        QTRY_COMPARE(rowCount(list), 1);
        QCOMPARE(cellText(list, 0, 0), QStringLiteral("900"));
    }

    // The search text matches exactly one building, the one chosen below.
    void deviceListFollowsAnotherDesk_data() {
        QTest::addColumn<QString>("search");
        QTest::newRow("every device") << QString();
        QTest::newRow("under a search") << QStringLiteral("楼090");
    }
    // Enough buildings to scroll, one far down chosen; the other desk gives
    // it a new number and adds a building.
    void deviceListFollowsAnotherDesk() {
        QFETCH(QString, search);
        // Names are zero-padded to three digits, so n = 90 gives 楼090 and name order equals number
        // order. The new 楼000 therefore sorts before all of them.
        for (int n = 1; n <= 100; ++n)
            m_fixture.addDevice(QString::number(n),
                                QStringLiteral("楼%1").arg(n, 3, 10, QChar(u'0')));
        m_window->tabs()->setCurrentIndex(MainWindow::DeviceTabIndex);
        // Show-all fills the list with all 100 buildings before any search narrows it.
        clickNamed(m_window.get(), QStringLiteral("devShowAllButton"));
        auto* list = namedChild<QListView>(m_window.get(), QStringLiteral("devinfolist"));
        if (!search.isEmpty()) {
            // Index 0 selects the first search field of devseacbb, the building name, as listed in
            // the other test's data.
            namedChild<QComboBox>(m_window.get(), QStringLiteral("devseacbb"))->setCurrentIndex(0);
            typeInto(namedChild<QLineEdit>(m_window.get(), QStringLiteral("devseacon")), search);
            clickNamed(m_window.get(), QStringLiteral("devSearchButton"));
            QCOMPARE(rowCount(list), 1);
        }
        const int chosen = rowNamed(list, QStringLiteral("楼090"));
        QVERIFY(chosen >= 0);
        list->scrollTo(list->model()->index(chosen, 0));
        clickRow(list, chosen);
        const int scrolled = list->verticalScrollBar()->value();
        // Without a search, row 89 of 100 can only be reached by scrolling, so the bar is above 0.
        // Under the search there is one row and the bar stays at 0.
        QVERIFY(search.isEmpty() ? scrolled > 0 : scrolled == 0);

        // The building is found by name and given number 201. The test then expects the new number
        // in the subtitle, not a new row.
        m_other->update(device_columns::kTable, device_columns::kName, QStringLiteral("楼090"),
                        {{device_columns::kNumber, QStringLiteral("201")}});
        // The new building, number 200, sorts first by name, so every existing row moves down one.
        // This is why the selection is then checked by name and not by row index.
        addDevice(*m_other, QStringLiteral("200"), QStringLiteral("楼000"));

        QTRY_COMPARE(subtitleOf(list, rowNamed(list, QStringLiteral("楼090"))),
                     QStringLiteral("设备编号：201"));
        // Under the search, the new building does not match, so the list stays at one row.
        QCOMPARE(rowCount(list), search.isEmpty() ? 101 : 1);
        // Still sorted by name: the new building comes first.
        if (search.isEmpty())
            QCOMPARE(cellText(list, 0, 0), QStringLiteral("楼000"));
        QCOMPARE(selectedRows(list), QList<int>{rowNamed(list, QStringLiteral("楼090"))});
        // The scroll position must equal its value before the change, even though a row was
        // inserted above the chosen one.
        QCOMPARE(list->verticalScrollBar()->value(), scrolled);
        QVERIFY(MessageBox::takeShown().isEmpty());
        saveWindowShot(m_window.get(),
                       QStringLiteral("other-desks-device-list") +
                           (search.isEmpty() ? QString() : QStringLiteral("-search")));
    }

    // On show, with a building chosen and an owner ticked, the other desk
    // adds an owner to the building: the lists show it, the choice and the
    // tick stay. Owners moved by the operator are his work and stay as moved.
    void blacklistFollowsAnotherDeskWhileShown() {
        // Owners 5 and 6 both carry flag "1" and building B. They are expected in the in-service
        // list once B is chosen.
        m_fixture.addDevice(QStringLiteral("12"), QStringLiteral("A栋"));
        m_fixture.addDevice(QStringLiteral("7"), QStringLiteral("B栋"));
        m_fixture.addOwner(QStringLiteral("5"),
                           {{owner_columns::kName, QStringLiteral("甲")},
                            {QStringLiteral("注销"), QStringLiteral("1")},
                            {QStringLiteral("kzqname1"), QStringLiteral("B栋")}});
        m_fixture.addOwner(QStringLiteral("6"),
                           {{owner_columns::kName, QStringLiteral("乙")},
                            {QStringLiteral("注销"), QStringLiteral("1")},
                            {QStringLiteral("kzqname1"), QStringLiteral("B栋")}});
        m_window->tabs()->setCurrentIndex(MainWindow::BlacklistTabIndex);
        auto* buildings =
            namedChild<QTreeWidget>(m_window.get(), QStringLiteral("spSkinListViewKZQ"));
        auto* inService = namedChild<QListView>(m_window.get(), QStringLiteral("KZQYZlist"));
        auto* blacklisted = namedChild<QListView>(m_window.get(), QStringLiteral("KZQHMDlist"));
        QCOMPARE(buildings->topLevelItemCount(), 2);
        // Building order in the tree is not fixed, so the row holding B is found from its second
        // column.
        clickRow(buildings, buildings->topLevelItem(0)->text(1) == u"B栋" ? 0 : 1);
        QCOMPARE(rowCount(inService), 2);
        // Clicking row 1 ticks that owner, which the check states below confirm.
        clickRow(inService, 1);
        QCOMPARE(checksOf(inService), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked}));

        // Owner 8 on building B carries flag "0", and the blacklisted list is expected to reach
        // one row. A new building C is added at the same time.
        addOwner(*m_other, QStringLiteral("8"),
                 {{owner_columns::kName, QStringLiteral("丙")},
                  {QStringLiteral("注销"), QStringLiteral("0")},
                  {QStringLiteral("kzqname1"), QStringLiteral("B栋")}});
        addDevice(*m_other, QStringLiteral("1"), QStringLiteral("C栋"));

        QTRY_COMPARE(rowCount(blacklisted), 1);
        QCOMPARE(buildings->topLevelItemCount(), 3);
        // After the reload, B is still the only selected building and the two in-service rows keep
        // their ticks.
        QCOMPARE(buildings->selectedItems().size(), 1);
        QCOMPARE(buildings->selectedItems().first()->text(1), QStringLiteral("B栋"));
        QCOMPARE(rowCount(inService), 2);
        QCOMPARE(checksOf(inService), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked}));
        saveWindowShot(m_window.get(), QStringLiteral("other-desks-blacklist"));

        // Moves the ticked owner into the blacklisted list, which then holds two rows. This move
        // is the operator's own work and is not yet confirmed.
        clickNamed(m_window.get(), QStringLiteral("addToBlacklistButton"));
        const QStringList inServiceMoved = captionsOf(inService);
        const QStringList blacklistedMoved = captionsOf(blacklisted);
        QCOMPARE(blacklistedMoved.size(), 2);
        // The spy is attached after the move, so it counts only the change notice caused by the
        // rename below.
        QSignalSpy told(m_window->changeWatch(), &ChangeWatch::changed);
        m_other->update(owner_columns::kTable, owner_columns::kCardNo, QStringLiteral("5"),
                        {{owner_columns::kName, QStringLiteral("甲二")}});
        // Waits until the window has been told of the rename. The lists must still show the moved
        // state, since a plain reload from the database would undo the move.
        QTRY_VERIFY(!told.isEmpty());
        QCOMPARE(captionsOf(inService), inServiceMoved);
        QCOMPARE(captionsOf(blacklisted), blacklistedMoved);
        QCOMPARE(buildings->selectedItems().first()->text(1), QStringLiteral("B栋"));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // Another desk writes a card: the open card log shows its row, then its
    // result, without a click.
    void cardLogFollowsAnotherDesk() {
        m_window->tabs()->setCurrentIndex(MainWindow::CardReadingTabIndex);
        // Opens the card log from the card-reading tab. The log starts empty because init writes
        // no card records.
        clickNamed(m_window.get(), QStringLiteral("cardLogButton"));
        auto* log = namedChild<QTreeView>(m_window.get(), QStringLiteral("cardLogList"));
        QTRY_VERIFY(log->isVisible());
        QCOMPARE(rowCount(log), 0);

        CardLogRecord record;
        record.time = QStringLiteral("2026-03-04 05:06:07");
        record.operatorName = QStringLiteral("值班员");
        record.command = QStringLiteral("制作业主卡");
        record.cardType = QStringLiteral("业主卡");
        record.cardNo = QStringLiteral("9001");
        // The returned id identifies the same record, which is completed further down.
        const QString id = appendCardLogRecord(*m_other, record);
        QTRY_COMPARE(rowCount(log), 1);
        QVERIFY(rowTexts(log, 0).contains(QStringLiteral("9001")));
        // The row is snapshotted before completion, so the completion is detected by any cell
        // differing, whichever column shows the result.
        const QStringList writing = rowTexts(log, 0);
        clickRow(log, 0);

        // Completing the record must change the existing row in place. Row 0 stays selected and no
        // second row appears.
        completeCardLogRecord(*m_other, id, QStringLiteral("0"), QStringLiteral("校验通过"));
        QTRY_VERIFY(rowTexts(log, 0) != writing);
        QCOMPARE(selectedRows(log), QList<int>{0});
        QVERIFY(MessageBox::takeShown().isEmpty());
        saveWindowShot(log->window(), QStringLiteral("other-desks-card-log"));
        log->window()->close();
    }

    // Another desk's change joins the open change log; the row the operator
    // chose stays chosen, its changes shown below.
    void changeLogFollowsAnotherDesk() {
        m_window->tabs()->setCurrentIndex(MainWindow::CardReadingTabIndex);
        // The change log is not empty here because init's three owners were recorded as changes.
        clickNamed(m_window.get(), QStringLiteral("changeLogButton"));
        auto* log = namedChild<QTreeView>(m_window.get(), QStringLiteral("changeLogList"));
        QTRY_VERIFY(log->isVisible());
        const int rows = rowCount(log);
        QVERIFY(rows > 0);
        clickRow(log, 0);
        const QStringList chosen = rowTexts(log, 0);
        auto* details = namedChild<QTableWidget>(m_window.get(), QStringLiteral("changeDetails"));
        QVERIFY(details->rowCount() > 0);
        const int detailRows = details->rowCount();

        // A later time than the rows before it, so that none is mistaken for another.
        Clock::setFixed(QDateTime::currentDateTime().addDays(1));
        m_other->update(owner_columns::kTable, owner_columns::kCardNo, QStringLiteral("2"),
                        {{owner_columns::kAddress, QStringLiteral("改后")}});
        Clock::reset();

        QTRY_COMPARE(rowCount(log), rows + 1);
        // The new row takes row 0, so the operator's row moves to row 1 with the same texts, and
        // its details table keeps its row count.
        QCOMPARE(selectedRows(log), QList<int>{1});
        QCOMPARE(rowTexts(log, 1), chosen);
        QCOMPARE(details->rowCount(), detailRows);
        QVERIFY(MessageBox::takeShown().isEmpty());
        log->window()->close();
    }

    // Every table replaced in one go is read once, and the desk is told who
    // restored it.
    void restoreIsToldOnce() {
        // The backup is taken through m_other before the address change, so restoring it must
        // bring back the old address.
        const QString backup = m_fixture.dir() + QStringLiteral("/backup.db");
        backupDatabase(*m_other, backup);
        auto* list = namedChild<QTreeView>(m_window.get(), QStringLiteral("spSkinListViewYZ"));
        m_other->update(owner_columns::kTable, owner_columns::kCardNo, QStringLiteral("2"),
                        {{owner_columns::kAddress, QStringLiteral("改后")}});
        QTRY_VERIFY(columnTexts(list, 2).contains(QStringLiteral("改后")));
        // Attached after the earlier change has shown, so told counts only what the restore
        // causes.
        QSignalSpy told(m_window->changeWatch(), &ChangeWatch::changed);
        restoreDatabase(*m_other, backup);

        QTRY_VERIFY(columnTexts(list, 2).contains(QStringLiteral("2栋")));
        // A restore replaces several tables, yet the window is expected to get exactly one change
        // notice and one box.
        QCOMPARE(told.size(), 1);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        // The box names the restoring desk and operator, as set on m_other in init, followed by a
        // time and a fixed ending.
        QVERIFY2(shown.first().text.startsWith(QStringLiteral("数据库已由 门岗/值班员 于 ")),
                 qPrintable(shown.first().text));
        QVERIFY(shown.first().text.endsWith(QStringLiteral(" 恢复，数据已重新载入。")));
        // With answering off, the next box really shows and blocks until it is closed.
        MessageBox::setAnswering(false);
        // The box itself, as the operator sees it over the refilled list.
        QTimer closer;
        closer.setInterval(50);
        // Every 50 ms the timer looks for an active modal QMessageBox. When it finds one, it stops
        // itself, saves a shot and accepts the box, so the restore below can return.
        connect(&closer, &QTimer::timeout, this, [&closer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                closer.stop();
                saveWindowShot(box->window(), QStringLiteral("other-desks-restore-notice"));
                box->accept();
            }
        });
        closer.start();
        m_other->update(owner_columns::kTable, owner_columns::kCardNo, QStringLiteral("2"),
                        {{owner_columns::kAddress, QStringLiteral("再改")}});
        restoreDatabase(*m_other, backup);
        // The timer stops only after the box was found, so this wait proves the notice appeared
        // for the second restore.
        QTRY_VERIFY(!closer.isActive());
        MessageBox::setAnswering(true);
    }

    void restoringDeskReadsEveryRowAgain_data() {
        // Chooses whether the backup already contains the operator's account or gets it only after
        // the backup was taken.
        QTest::addColumn<bool>("operatorKept");
        QTest::newRow("the operator's account restored") << true;
        QTest::newRow("no account of the operator's restored") << false;
    }
    // The desk that restores shows the restored rows at once, where the
    // operator left each list, and works on without a restart; an operator
    // the restored accounts do not know logs in again.
    void restoringDeskReadsEveryRowAgain() {
        QFETCH(bool, operatorKept);
        Accounts accounts(m_fixture.db());
        // The second account always exists in the backup. It is the one used to log in again when
        // the operator's account is missing.
        accounts.create(QStringLiteral("李四"), QStringLiteral("pw4"), QStringLiteral("1"));
        if (operatorKept)
            accounts.create(LoginUserName, QStringLiteral("secret"), QStringLiteral("1"));
        m_fixture.addDevice(QStringLiteral("12"), QStringLiteral("A栋"));
        const QString backup = m_fixture.dir() + QStringLiteral("/backup.db");
        backupDatabase(m_fixture.db(), backup);
        // Created after the backup, so the restored accounts do not know the operator in this
        // case.
        if (!operatorKept)
            accounts.create(LoginUserName, QStringLiteral("secret"), QStringLiteral("1"));
        // The kept-backups value is read before m_other stores 12, so the restore must bring this
        // earlier value back.
        const QString keptBefore = QString::number(loadBackupSettings(m_fixture.db()).kept);
        saveBackupSettings(*m_other, {QString(), 12});

        auto* owners = namedChild<QTreeView>(m_window.get(), QStringLiteral("spSkinListViewYZ"));
        auto* devices = namedChild<QListView>(m_window.get(), QStringLiteral("devinfolist"));
        m_other->update(owner_columns::kTable, owner_columns::kCardNo, QStringLiteral("2"),
                        {{owner_columns::kAddress, QStringLiteral("改后")}});
        addDevice(*m_other, QStringLiteral("7"), QStringLiteral("B栋"));
        QTRY_VERIFY(columnTexts(owners, 2).contains(QStringLiteral("改后")));
        QTRY_COMPARE(rowCount(devices), 2);
        const int chosen = rowNamed(owners, QStringLiteral("2"));
        clickRow(owners, chosen);

        m_window->tabs()->setCurrentIndex(MainWindow::LocalConfigTabIndex);
        auto* kept = namedChild<QLineEdit>(m_window.get(), QStringLiteral("backupsKeptEdit"));
        // The config page already shows the 12 that m_other stored, so it follows other desks too.
        QCOMPARE(kept->text(), QStringLiteral("12"));
        MessageBox::takeShown();
        // The file dialog is answered with the backup path, so clicking restore does not wait for
        // a person.
        FileDialog::setAnswering(true);
        FileDialog::setNextPath(backup);
        bool asked = false;
        if (!operatorKept)
            test::logInWhenAsked(QStringLiteral("李四"), QStringLiteral("pw4"), &asked);
        clickNamed(m_window.get(), QStringLiteral("restoreDatabaseButton"));
        FileDialog::setAnswering(false);

        // Read again by the time the operator is told, not a second later.
        QVERIFY(columnTexts(owners, 2).contains(QStringLiteral("2栋")));
        QVERIFY(!columnTexts(owners, 2).contains(QStringLiteral("改后")));
        // The selection follows owner 2 by card number, wherever the reload puts that row.
        QCOMPARE(selectedRows(owners), QList<int>{rowNamed(owners, QStringLiteral("2"))});
        QCOMPARE(columnTexts(devices, 0), QStringList{QStringLiteral("A栋")});
        QCOMPARE(kept->text(), keptBefore);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        // Box 1 is the restore notice. When the operator's account is missing, box 2 asks for a
        // new login.
        QCOMPARE(shown.size(), operatorKept ? 2 : 3);
        QVERIFY2(shown.at(1).text.startsWith(
                     QStringLiteral("数据库已恢复，数据已重新载入。原来的数据库已另存为 ")),
                 qPrintable(shown.at(1).text));
        // The restore notice must not contain the restart wording, since the desk goes on without
        // a restart.
        QVERIFY(!shown.at(1).text.contains(QStringLiteral("重新启动")));
        if (!operatorKept)
            QCOMPARE(shown.at(2).text,
                     QStringLiteral("恢复的数据库中没有账户“admin”，请重新登录。"));
        QCOMPARE(asked, !operatorKept);
        const QString now = operatorKept ? QStringLiteral("admin") : QStringLiteral("李四");
        // After the new login the operator name and the status label switch to the second account;
        // otherwise they stay admin.
        QCOMPARE(LoginUserName, now);
        QCOMPARE(namedChild<QLabel>(m_window.get(), QStringLiteral("loginuserp1"))->text(),
                 QStringLiteral("登录用户: ") + now);
        QVERIFY(m_window->isVisible());

        // The desk goes on with the restored rows: other desks' changes still show.
        m_other->update(owner_columns::kTable, owner_columns::kCardNo, QStringLiteral("2"),
                        {{owner_columns::kAddress, QStringLiteral("再改")}});
        // Shows that the window still watches the database after the restore, by waiting for one
        // more change from m_other.
        QTRY_VERIFY(columnTexts(owners, 2).contains(QStringLiteral("再改")));
        QVERIFY(MessageBox::takeShown().isEmpty());
        // The owner tab as it stands behind the page the restore was made on.
        QCOMPARE(selectedRows(owners), QList<int>{rowNamed(owners, QStringLiteral("2"))});
        const QString shot = QStringLiteral("restoring-desk-after-restore") +
                             (operatorKept ? QString() : QStringLiteral("-login"));
        saveWindowShot(m_window.get(), shot);
        saveWindowShot(namedChild<QWidget>(m_window.get(), QStringLiteral("ownerTab")),
                       shot + QStringLiteral("-owners"));
    }

private:
    // Owns the database file both connections use; it is closed in cleanup after both users of the
    // file are gone.
    DatabaseFixture m_fixture;
    std::unique_ptr<MainWindow> m_window;
    // The second connection acting as another desk. It is created in init after the window is
    // shown and destroyed first in cleanup.
    std::unique_ptr<CardStore> m_other;
};

// QTEST_MAIN supplies main() for this test. The .moc include is required because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestOtherDesks)
#include "test_other_desks.moc"
