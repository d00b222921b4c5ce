#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace corvanta {

class TDM4;

// Inserts many rows, several per statement: one statement per row would keep
// a large import or restore waiting on statement set-up rather than on
// storing. Each row holds its values in the order of `columns`, which may
// include "id". Call inside a transaction; afterStatement, when given, hears
// how many rows each statement stored. Throws StoreError.
void insertRows(TDM4& db, const QString& table, const QStringList& columns,
                const QList<QVariantList>& rows,
                const std::function<void(qsizetype stored)>& afterStatement = {});

// The largest id of the table, 0 when it is empty: new rows continue the
// table order from the next one.
qint64 lastId(const TDM4& db, const QString& table);

} // namespace corvanta
