/*
 * Tests the daily backup that a shown main window starts after login. Each test fixes the clock at
 * 2026-12-14 09:00, builds a fresh fixture database and picks its own backup folder name. The
 * tests then drive the window's DailyBackup through startIfDue and wait for its ended signal in
 * runBackup. They check the file written and the last-backup label, that a second window on the
 * same database an hour later starts nothing, that a failed run shows exactly one warning box and
 * leaves the day claimable, and that the settings page stores the folder and count but refuses a
 * count that is not an integer.
 */
#include "core/base/clock.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/daily_backup_table.h"
#include "core/transfer/daily_backup.h"
#include "gui/local_config/settings_page.h"
#include "gui/main_window/daily_backup.h"
#include "support/main_window_fixture.h"
#include "support/server_database.h"
#include "support/shown_boxes.h"
#include "support/window_shots.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace corvanta;
using namespace corvanta::test;

// The daily backup as the desk makes it after a login: in the background, once
// a day for every desk on the database, told on the status line.
class TestDailyBackupDesk : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The fixed time is why the written file must end in -20261214-090000.db and why the label
        // reads 2026-12-14 09:00.
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        m_desk = std::make_unique<MainWindowFixture>();
        m_desk->freshDatabase();
        // The incremented serial gives each test a distinct folder name, daily-1, daily-2 and so
        // on, because QTest runs every test on this one object.
        m_folder = QDir(m_desk->dir()).filePath(QStringLiteral("daily-%1").arg(++m_serial));
    }
    void cleanup() {
        m_desk.reset();
        Clock::reset();
    }

    void theFirstLoginOfTheDayBacksUpForEveryDesk() {
        saveBackupSettings(m_desk->db(), {m_folder, 30});
        MainWindow& window = m_desk->show();
        // runBackup is false either when startIfDue started nothing or when the run did not end
        // within 60 seconds.
        QVERIFY(runBackup(window));
        QVERIFY(takeShownBoxes().isEmpty());
        const QStringList written = QDir(m_folder).entryList(QDir::Files);
        QCOMPARE(written.size(), 1);
        QVERIFY(written[0].endsWith(QStringLiteral("-20261214-090000.db")));
        QCOMPARE(statusLine(window), QStringLiteral("上次备份：2026-12-14 09:00"));
        saveWindowShot(&window, QStringLiteral("main-window-last-backup"));

        // A later login that day, at another desk, finds it done.
        Clock::setFixed(Clock::now().addSecs(3600));
        CardStore second(m_desk->db().filePath());
        MainWindow otherWindow(second);
        otherWindow.dailyBackup().startIfDue();
        QVERIFY(!otherWindow.dailyBackup().isRunning());
        QCOMPARE(statusLine(otherWindow), QStringLiteral("上次备份：2026-12-14 09:00"));
        QCOMPARE(QDir(m_folder).entryList(QDir::Files).size(), 1);
    }

    // Told once, and the day is left for the next login to try again.
    void aFailingBackupIsToldOnceAndTheDeskGoesOn() {
        // An ordinary file at m_folder means the backups folder beneath it cannot be created, so
        // the run fails at folder creation.
        QFile blocker(m_folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        saveBackupSettings(m_desk->db(), {m_folder + QStringLiteral("/backups"), 30});
        MainWindow& window = m_desk->show();
        QVERIFY(runBackup(window));
        const QStringList boxes = takeShownBoxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(
            boxes[0].startsWith(QStringLiteral("警告|今天的自动备份没有完成：无法建立备份文件夹")),
            qPrintable(boxes[0]));
        // With no successful run, the label shows no last backup at all.
        QCOMPARE(statusLine(window), QStringLiteral("上次备份：无"));
        // claimBackupDay still succeeds for today, which shows the failed run did not use up the
        // day.
        QVERIFY(claimBackupDay(m_desk->db(), Clock::now().date()));
    }

    // The folder and the count in the settings page; a count that is no
    // number is refused and nothing stored.
    void theSettingsPageKeepsWhereAndHowMany() {
        SettingsPage page(m_desk->db());
        page.resize(900, 640);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* folder = namedChild<QLineEdit>(&page, QStringLiteral("backupFolderEdit"));
        auto* kept = namedChild<QLineEdit>(&page, QStringLiteral("backupsKeptEdit"));
        // On a fresh database the count defaults to 30, the folder box is empty and its
        // placeholder is the default folder in native separators.
        QCOMPARE(kept->text(), QStringLiteral("30"));
        QVERIFY(folder->text().isEmpty());
        QCOMPARE(folder->placeholderText(),
                 QDir::toNativeSeparators(defaultBackupFolder(m_desk->db())));
        saveWindowShot(&page, QStringLiteral("settings-page-daily-backup"));

        typeInto(folder, m_folder);
        // A count typed as non-digits gets a warning that repeats the typed text. The load
        // afterwards proves the stored count is still 30.
        typeInto(kept, QStringLiteral("几份"));
        clickNamed(&page, QStringLiteral("saveBackupSettingsButton"));
        QCOMPARE(takeShownBoxes(),
                 QStringList{QStringLiteral("警告|保留份数必须是从 1 起的整数：几份")});
        QCOMPARE(loadBackupSettings(m_desk->db()).kept, 30);

        typeInto(kept, QStringLiteral("7"));
        clickNamed(&page, QStringLiteral("saveBackupSettingsButton"));
        QCOMPARE(takeShownBoxes(), QStringList{QStringLiteral("信息提示|保存参数成功！")});
        const BackupSettings stored = loadBackupSettings(m_desk->db());
        QCOMPARE(stored.folder, m_folder);
        QCOMPARE(stored.kept, 7);
    }

private:
    // Starts the day's backup and waits for its end, the window usable meanwhile.
    static bool runBackup(MainWindow& window) {
        // The spy is attached before startIfDue, so an ended signal sent early is still counted.
        // During wait the spy keeps processing events, so the window stays responsive.
        QSignalSpy ended(&window.dailyBackup(), &DailyBackup::ended);
        window.dailyBackup().startIfDue();
        // isRunning is checked first: if nothing was due, the && short-circuits and no 60 second
        // wait happens.
        return window.dailyBackup().isRunning() && ended.wait(60000);
    }
    static QString statusLine(MainWindow& window) {
        return namedChild<QLabel>(&window, QStringLiteral("lastBackupLabel"))->text();
    }

    std::unique_ptr<MainWindowFixture> m_desk;
    QString m_folder;
    // The serial is never reset, so folder names stay unique across all tests in one run.
    int m_serial = 0;
};

QTEST_MAIN(TestDailyBackupDesk)
#include "test_daily_backup_desk.moc"
