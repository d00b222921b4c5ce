#pragma once

#include "core/cards/card_image.h"
#include "core/reader/card_messages.h"
#include "core/reader/card_transfer.h"

#include <QDate>
#include <QList>
#include <QString>

namespace corvanta {

class TDM4;

// One row of the card log `cardlog`: a card command that reached the reader.
struct CardLogEntry {
    QString time; // yyyy-MM-dd HH:mm:ss
    QString operatorName;
    QString command;
    QString cardType;
    QString cardNo;
    QString device; // the device number of a setting or owner blacklist card
    QString result; // the transfer's result code
    QString check;  // what reading the card back showed; empty for a read
};

// The name of a desk command in the log.
QString CardCommandLogName(CardCommand command);
// The log's word for a write check.
QString WriteCheckText(WriteCheck check);

// The row for a command on a card image: the type, number and device as the
// image carries them (first two bytes in either order), the time from the clock.
CardLogEntry CardLogEntryFor(const QString& command, const QString& operatorName,
                             const CardImage& image, int result, const QString& check);

// Adds the row at the end of the log; the log is never changed otherwise.
void AppendCardLog(TDM4& db, const CardLogEntry& entry);

// Which rows to show: a field left empty (an invalid date) does not filter.
struct CardLogFilter {
    QString cardNo;
    QString operatorName;
    QDate from;
    QDate to; // inclusive
};

// The rows that pass the filter, newest first.
QList<CardLogEntry> LoadCardLog(const TDM4& db, const CardLogFilter& filter = {});

// The log's column captions, in the order of the entry's fields.
QStringList CardLogCaptions();
QStringList CardLogFields(const CardLogEntry& entry);

} // namespace corvanta
