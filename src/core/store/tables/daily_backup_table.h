#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace corvanta {

class CardStore;

// The stored names of the days of the daily backup.
namespace backup_day_columns {
inline const QString kTable = QStringLiteral("backupday");
inline const QString kDay = QStringLiteral("日期");
inline const QString kDesk = QStringLiteral("工作站");
inline const QString kFinished = QStringLiteral("完成时间");
inline const QString kFile = QStringLiteral("文件");
} // namespace backup_day_columns

// Takes the day's backup for this desk: true for the first desk to ask that
// day, false for every other, however many ask at once. Throws StoreError.
bool claimBackupDay(CardStore& db, const QDate& day);
// The day's backup is written: when, and where.
void finishBackupDay(CardStore& db, const QDate& day, const QDateTime& finished,
                     const QString& file);
// The day's backup failed: the next login may try again.
void releaseBackupDay(CardStore& db, const QDate& day);
// When the estate's last daily backup was written; none before the first.
std::optional<QDateTime> lastBackupTime(const CardStore& db);

} // namespace corvanta
