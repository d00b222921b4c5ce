#include "gui/main_window/daily_backup.h"

#include "core/base/clock.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/daily_backup_table.h"
#include "core/transfer/daily_backup.h"
#include "gui/widgets/message_box.h"

#include <QLabel>
#include <QThread>

namespace corvanta {

DailyBackup::DailyBackup(CardStore& db, QLabel* statusLine, QWidget* window)
    : QObject(window), m_db(db), m_statusLine(statusLine), m_window(window) {
    m_statusLine->setObjectName(QStringLiteral("lastBackupLabel"));
}

// A desk closed while its backup is written still records the day, so that
// no other desk writes a second one; a failure is no one's to tell then.
DailyBackup::~DailyBackup() {
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    try {
        settle();
    } catch (const StoreError&) {
        // The day stays claimed without a time; tomorrow is a new one.
    }
}

void DailyBackup::startIfDue() {
    // A database this desk may not change takes no claim of the day; another
    // desk's backup serves it.
    if (m_thread || m_db.isReadOnly()) {
        showLastBackup();
        return;
    }
    const QDateTime moment = Clock::now();
    QString folder;
    int kept = 0;
    try {
        const BackupSettings settings = loadBackupSettings(m_db);
        folder = backupFolderOf(m_db, settings);
        kept = settings.kept;
        if (!claimBackupDay(m_db, moment.date())) {
            showLastBackup();
            return;
        }
    } catch (const StoreError& error) {
        tellFailure(error.message());
        return;
    }
    m_day = moment.date();
    m_outcome = std::make_shared<Outcome>();
    // The desk's connection stays the desk's: the copy is read on one opened
    // in the backup's own thread.
    m_thread =
        QThread::create([open = m_db.connector(), outcome = m_outcome, folder, kept, moment] {
            try {
                const std::unique_ptr<CardStore> db = open();
                if (!db->isOpen())
                    throw StoreError(db->openError());
                outcome->path = writeDatedBackup(*db, folder, kept, moment);
            } catch (const StoreError& error) {
                outcome->failure = error.message();
            }
        });
    connect(m_thread, &QThread::finished, this, &DailyBackup::finish);
    m_statusLine->setText(QStringLiteral("正在备份数据库…"));
    m_thread->start();
}

void DailyBackup::finish() {
    m_thread->deleteLater();
    m_thread = nullptr;
    try {
        settle();
        if (!m_outcome->failure.isEmpty())
            tellFailure(m_outcome->failure);
    } catch (const StoreError& error) {
        tellFailure(error.message());
    }
    showLastBackup();
    emit ended();
}

void DailyBackup::settle() {
    if (m_outcome->failure.isEmpty())
        finishBackupDay(m_db, m_day, Clock::now(), m_outcome->path);
    else
        releaseBackupDay(m_db, m_day);
}

void DailyBackup::tellFailure(const QString& why) {
    MessageBox::warning(m_window, QStringLiteral("今天的自动备份没有完成：%1").arg(why));
}

void DailyBackup::showLastBackup() {
    std::optional<QDateTime> last;
    try {
        last = lastBackupTime(m_db);
    } catch (const StoreError&) {
        // The line only informs; the desk's own work tells of a lost database.
    }
    m_statusLine->setText(
        QStringLiteral("上次备份：%1")
            .arg(last ? last->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QStringLiteral("无")));
}

} // namespace corvanta
