#pragma once

#include "core/store/engine/row.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

class CardStore;

// The rows whose column holds one of keys, whole and with their ids, by that
// column's value, each key's in table order: many rows in one read per
// thousand keys. A key no row holds is not there. Throws StoreError.
QHash<QString, QList<Row>> rowsWithKeys(const CardStore& db, const QString& table,
                                        const QString& column, const QStringList& keys);

// Gives every row whose keyColumn holds the key of one of changes the other
// values of that change; each change holds keyColumn and the same columns.
// On a server a thousand changes go in one statement. Call inside
// CardStore::bulkChange, which counts the rows whose values differed. Throws
// StoreError.
void updateRows(CardStore& db, const QString& table, const QString& keyColumn,
                const QList<Row>& changes);

} // namespace corvanta
