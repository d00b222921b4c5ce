#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace corvanta {

class CardStore;

// How many rows one statement of many rows carries when each row has
// valuesPerRow bound values: a thousand, fewer for rows so wide that the
// server's limit of 65,535 bound values per statement would be passed.
qsizetype rowsPerStatement(qsizetype valuesPerRow);
// "(?,?),(?,?)": the marks of `rows` rows of valuesPerRow bound values each.
QString valueMarks(qsizetype valuesPerRow, qsizetype rows);

// Inserts rowCount rows: on a file through one prepared statement, as
// setting a statement up for every row would keep a large import or restore
// waiting on that rather than on storing; on a server many rows to a
// statement, since each statement waits for the server's answer across the
// network. fill(row, values) puts the values of row 0, 1, ... in the
// order of `columns` (which may include "id") into values, which keeps its
// size from one row to the next. Call inside a transaction; for a table the
// change log audits, inside CardStore::bulkChange, which counts the rows. Throws
// StoreError.
void insertRows(CardStore& db, const QString& table, const QStringList& columns, qsizetype rowCount,
                const std::function<void(qsizetype row, QVariantList& values)>& fill);

// Puts rows read from another card database into the table as they stand,
// ids included: a backup, or a restore into a table that holds none. Nothing
// is recorded as a change, so the logs may be filled this way too. Call inside
// a transaction. Throws StoreError.
void copyRows(CardStore& db, const QString& table, const QStringList& columns,
              const QList<QVariantList>& rows);

// The largest id of the table, 0 when it is empty: new rows continue the
// table order from the next one.
qint64 lastId(const CardStore& db, const QString& table);

} // namespace corvanta
