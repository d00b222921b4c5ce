#include "core/transfer/csv.h"
#include "core/transfer/floor_list.h"
#include "core/transfer/table_shape.h"
#include "core/transfer/table_transfer.h"

namespace corvanta {

TableExport exportTable(const TDM4& db, TransferTable table) {
    const TableShape& shape = shapeOf(table);
    QStringList selected;
    for (const QString& column : shape.columns)
        selected << quoted(column);
    QString text = csvLine(shape.columns);
    int rows = 0;
    const bool owners = table == TransferTable::Owners;
    const qsizetype firstSlot = shape.columns.indexOf(QStringLiteral("kzqname1"));
    for (QSqlQuery query = db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"id\"")
                                       .arg(selected.join(u','), quoted(shape.table)));
         query.isValid(); query.next()) {
        QStringList fields;
        fields.reserve(shape.columns.size());
        for (int i = 0; i < shape.columns.size(); ++i)
            fields << query.value(i).toString();
        if (owners) {
            // A free slot has no floors, whatever its floor column holds.
            for (qsizetype name = firstSlot; name < fields.size(); name += 2)
                fields[name + 1] =
                    fields[name].isEmpty() ? QString() : floorListFromFlags(fields[name + 1]);
        }
        appendCsvLine(text, fields);
        ++rows;
    }
    return {utf8ByteOrderMark() + text.toUtf8(), rows};
}

} // namespace corvanta
