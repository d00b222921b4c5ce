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

// The decimal number text as a card field of first..last carries it. Throws
// CliFailure (bad data) for anything else: an encoder takes a number modulo
// its field, and a number cut to fit makes a card for someone else.
int FieldNumber(const QString& text, int first, int last, const QString& what);

// "1-40,45,80": floors 1 to 80, single or as ranges.
FloorTicks ParseFloors(const QString& text);
// "mon,tue,...": any of sun, sat, fri, thu, wed, tue, mon.
WeekdayTicks ParseDays(const QString& text);
// "1,2,3,4,5": the clear card's boxes in their tab order.
ClearCardItems ParseClearItems(const QString& text);
// "YYYY/MM/DD HH:MM:SS", a year the card's two year digits can mean.
QDateTime ParseClock(const QString& text);

// The years a card's two year digits stand for.
inline constexpr int kFirstCardYear = 2000;
inline constexpr int kLastCardYear = 2099;

} // namespace corvanta
