#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvanta {

// Who restored the database, from where and when, as its change log says.
struct RestoreNotice {
    QString desk;
    QString operatorName;
    QString time;
};

// What other desks committed since the last look: the tables they wrote, the
// records of the audited ones the change log names, and the last restore.
struct StoreChanges {
    QSet<QString> tables;
    QMap<QString, QSet<QString>> records;
    std::optional<RestoreNotice> restore;
    // Set when what happened cannot be known (a server connection opened
    // anew): every table is to be read again.
    bool everything = false;

    bool touches(const QString& table) const { return everything || tables.contains(table); }
    bool isEmpty() const { return !everything && tables.isEmpty() && !restore; }
};

} // namespace corvanta
