#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace corvanta {

class Database;

// One table of a database: its columns in their stored order and the value a
// column reads back with when a new row never set it.
struct TableSchema {
    QString name;
    QStringList columns;
    // The column no two rows may share; empty when rows may repeat.
    QString uniqueColumn;
    // The schema version that brought the table, and the columns added to it
    // by later versions with theirs: a file of an older version lacks them
    // until it is upgraded.
    int since = 1;
    QMap<QString, int> columnsSince = {};
    // A restore leaves the table as it is: its rows record what happened to
    // cards, which no earlier copy of the database can undo.
    bool keptOnRestore = false;
    // What a column holds when a new row does not set it; empty text when
    // not named here.
    QMap<QString, QString> defaults = {};
    // Why the row interface writes no row of the table (a log that only its
    // own writer appends to); empty when it may be written.
    QString writeRefusal = {};

    QString defaultFor(const QString& column) const;
    // The columns a file of that schema version holds.
    QStringList columnsAt(int version) const;
};

// Everything a database holds and how an older one is brought up to date:
// the engine opens, checks and upgrades a database by it and knows no table
// of its own.
struct DatabaseSchema {
    // Bumped whenever a table, column or index is added.
    int version = 1;
    std::vector<TableSchema> tables;
    // The table whose row a database must hold before its rows may replace
    // another's.
    QString settingsTable;
    // Brings a database marked with fromVersion (0: none yet, its tables just
    // made) up to version, inside the opening's write-locked transaction.
    // created: this opening made the database, so it starts with its own
    // first rows.
    std::function<void(Database& db, int fromVersion, bool created)> upgrade;

    const TableSchema* find(const QString& name) const;
    // The table of that name, or StoreError.
    const TableSchema& require(const QString& name) const;
    // The schema a file marked with that version holds: a file from before
    // versions were counted holds the first, and a newer one at most what
    // this program knows of (it is refused, after its tables have told
    // whether it is a database of this schema at all).
    int heldVersion(int fileVersion) const;
};

} // namespace corvanta
