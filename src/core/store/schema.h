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
    QString defaultFor(const QString& column) const;
};

// Every table the system keeps; windows and rules name nothing else.
const std::vector<TableSchema>& cardDatabaseTables();
const TableSchema* findTable(const QString& name);

// Bumped whenever a table or column is added; see TDM4's migrations.
inline constexpr int kSchemaVersion = 1;

} // namespace corvanta
