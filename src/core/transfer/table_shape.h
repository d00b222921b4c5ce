#pragma once

#include "core/store/engine/statement_names.h"
#include "core/store/tables/card_store.h"
#include "core/transfer/file_row.h"
#include "core/transfer/table_transfer.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace corvanta {

// What the add window stores for a new row with nothing typed.
using NewRow = Row (*)();

// A table as its files hold it: its columns, its key and the check of a row.
struct TableShape {
    TableShape(QString tableName, QString keyColumn, QStringList fileColumns,
               QStringList requiredColumns, NewRow newRow, RowCheck rowCheck);
    QString table;
    QString key;
    QStringList columns; // the file's, in the file's order
    // The columns a file must have; any other one may be left out, and its
    // field then takes what the add window gives a new row.
    QStringList required;
    NewRow fresh;
    RowCheck check;
    QHash<QString, qsizetype> positions;
};

const TableShape& shapeOf(TransferTable table);

// Every row of the table as its file spells it, in the file's column order
// and table order: an owner's floors as a floor list, none in a free slot.
QList<QStringList> fileRowsOf(const CardStore& db, TransferTable table);

// The key's name in a refusal: "楼宇名称", or the card number's column.
QString keyLabel(const TableShape& shape);
// What makes two keys one: a card holds its number, so "7" and "07" are one
// card; a building is its name.
QString sameKey(const TableShape& shape, const QString& key);

} // namespace corvanta
