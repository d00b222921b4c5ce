#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace corvanta {

// One table of the card database: its columns in their stored order and the
// value a column reads back with when a new row never set it.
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

    QString defaultFor(const QString& column) const;
    // The columns a file of that schema version holds.
    QStringList columnsAt(int version) const;
};

// Every table the system keeps; windows and rules name nothing else.
const std::vector<TableSchema>& cardDatabaseTables();
const TableSchema* findTable(const QString& name);

// Bumped whenever a table, column or index is added; see CardStore's migrations.
// 1: the eight tables; 2: unique keys, and no NULL where the windows store text;
// 3: the card log, and the write-verify switch of the configuration;
// 4: the serial number of the card in the card log, and its index;
// 5: the change log of the records, and its index by record.
inline constexpr int kSchemaVersion = 5;

} // namespace corvanta
