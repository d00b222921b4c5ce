#pragma once

#include "core/store/tables/card_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvanta {

// The stored names of the card log.
namespace card_log_columns {
inline const QString kTable = QStringLiteral("cardlog");
inline const QString kTime = QStringLiteral("时间");
inline const QString kOperator = QStringLiteral("操作员");
inline const QString kCommand = QStringLiteral("命令");
inline const QString kCardType = QStringLiteral("卡片类型");
inline const QString kCardNo = QStringLiteral("卡号");
inline const QString kDevice = QStringLiteral("设备");
inline const QString kResult = QStringLiteral("结果");
inline const QString kCheck = QStringLiteral("校验");
inline const QString kSerial = QStringLiteral("卡片序列号");
inline const QString kDesk = QStringLiteral("工作站");
} // namespace card_log_columns

// One row of the card log: a card command that reached the reader.
struct CardLogRecord {
    QString time; // yyyy-MM-dd HH:mm:ss, so that text order is time order
    QString operatorName;
    QString command;
    QString cardType;
    QString cardNo;
    QString device;      // the device number of a setting or owner blacklist card
    QString result;      // the transfer's result code; empty while a write runs
    QString check;       // what reading the card back showed; empty for a read
    QString serial = {}; // the serial number of the card that answered (SerialText)
    QString desk = {};   // the desk that wrote the row; empty for rows of before
    QString id = {};     // the row's insertion-order key; empty for a row not stored yet
};

// Which rows to read: a field left empty does not filter.
struct CardLogSelection {
    QString cardNo; // exactly this number
    QString operatorName;
    QString fromTime;   // at or after
    QString beforeTime; // before
};

// How far the card log has got: its newest row and the rows still being
// written (no result yet). The mark moves when a desk adds a row or finishes one.
struct CardLogMark {
    qint64 newest = 0;
    QList<qint64> writing;

    bool operator==(const CardLogMark&) const = default;
};
// The mark as stored now, the rows being written looked for past since's
// newest and among since's: rows finished long ago are never read again.
CardLogMark cardLogMark(const CardStore& db, const CardLogMark& since = {});

// Adds the row at the end of the log, naming the store's desk, and returns its id.
QString appendCardLogRecord(CardStore& db, const CardLogRecord& record);
// Sets the result and the check of the row of that id, nothing else of it; the
// number of rows changed.
int completeCardLogRecord(CardStore& db, const QString& id, const QString& result,
                          const QString& check);
// The newest row for the card of that serial number whose check is not empty.
std::optional<CardLogRecord> newestCheckedCardLogRecord(const CardStore& db, const QString& serial);
// The rows the selection passes, newest first.
QList<CardLogRecord> cardLogRecords(const CardStore& db, const CardLogSelection& selection);

// How many rows of a month (yyyy-MM) and card type there are.
struct CardLogMonthCount {
    QString month;
    QString cardType;
    int count;
};
// The counts of the rows at or after fromTime with this result and one of
// these checks, by month and card type: the database counts.
QList<CardLogMonthCount> cardLogCountsByMonth(const CardStore& db, const QString& fromTime,
                                              const QString& result, const QStringList& checks);

} // namespace corvanta
