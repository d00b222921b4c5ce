#pragma once

#include "core/cards/clear_card.h"
#include "core/cards/shared_encodings.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QStringList>

namespace corvanta {

// The words after a command: positional words, options with a value
// ("--floors 1-40") and flags ("--set"). Throws CliFailure (usage) for an
// option the command does not know or one that lacks its value.
struct CommandArguments {
    QStringList positional;
    QMap<QString, QString> values;
    QSet<QString> flags;
};
CommandArguments ParseCommandArguments(const QStringList& words, const QStringList& valueOptions,
                                       const QStringList& flagOptions);

// "1-40,45,80": floors 1 to 80, single or as ranges.
FloorTicks ParseFloors(const QString& text);
// "mon,tue,...": any of sun, sat, fri, thu, wed, tue, mon.
WeekdayTicks ParseDays(const QString& text);
// "1,2,3,4,5": the clear card's boxes in their tab order.
ClearCardItems ParseClearItems(const QString& text);
// "YYYY/MM/DD HH:MM:SS".
QDateTime ParseClock(const QString& text);

} // namespace corvanta
