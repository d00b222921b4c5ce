#pragma once

#include "core/reader/card_image.h"
#include "core/reader/card_messages.h"
#include "core/reader/card_transfer.h"
#include "core/store/tables/card_log_table.h"

#include <QDate>
#include <QList>
#include <QString>

namespace corvanta {

class CardStore;

// One row of the card log: a card command that reached the reader.
using CardLogEntry = CardLogRecord;

// The name of a desk command in the log.
QString CardCommandLogName(CardCommand command);
// The log's word for a write check.
QString WriteCheckText(WriteCheck check);

// The row for a command on a card image: the type, number and device as the
// image carries them (first two bytes in either order), the time from the clock.
CardLogEntry CardLogEntryFor(const QString& command, const QString& operatorName,
                             const CardImage& image, int result, const QString& check,
                             const QString& serial = QString());

// The row a write adds when it has found its card, before the first block,
// for EndCardLog to complete: a write that never ends stays on record as
// begun and unfinished.
CardLogEntry WriteStartedEntry(const QString& command, const QString& operatorName,
                               const CardImage& image, const QString& serial);

// True when the last write logged for the card of this serial number did not
// end in success: it never ended, it failed, or the card did not read back as
// written. False for a card no write has been logged for.
bool LastWriteUnfinished(const CardStore& db, const QString& serial);

// Adds the row at the end of the log and returns its id. A row is never
// changed afterwards, but for the row a write began, which EndCardLog
// completes once.
QString AppendCardLog(CardStore& db, const CardLogEntry& entry);

// Logs how a card command ended: completes the row its write began (the id
// AppendCardLog gave for its WriteStartedEntry) with the result and the
// check, or adds the row when none was begun or it is not there.
void EndCardLog(CardStore& db, const QString& startedRow, const CardLogEntry& entry);

// Which rows to show: a field left empty (an invalid date) does not filter.
struct CardLogFilter {
    QString cardNo;
    QString operatorName;
    QDate from;
    QDate to; // inclusive
};

// The rows that pass the filter, newest first.
QList<CardLogEntry> LoadCardLog(const CardStore& db, const CardLogFilter& filter = {});

// The log's column captions, in the order of the entry's fields.
QStringList CardLogCaptions();
QStringList CardLogFields(const CardLogEntry& entry);

} // namespace corvanta
