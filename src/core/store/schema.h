#pragma once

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
    QString defaultFor(const QString& column) const;
};

// Every table the system keeps; windows and rules name nothing else.
const std::vector<TableSchema>& cardDatabaseTables();
const TableSchema* findTable(const QString& name);

// Bumped whenever a table, column or index is added; see TDM4's migrations.
// 1: the eight tables; 2: unique keys, and no NULL where the windows store text.
inline constexpr int kSchemaVersion = 2;

} // namespace corvanta
