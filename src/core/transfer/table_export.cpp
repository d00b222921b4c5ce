#include "core/store/tables/owner_table.h"
#include "core/transfer/csv.h"
#include "core/transfer/floor_list.h"
#include "core/transfer/table_shape.h"
#include "core/transfer/table_transfer.h"

namespace corvanta {

TableExport exportTable(const CardStore& db, TransferTable table) {
    const TableShape& shape = shapeOf(table);
    QString text = csvLine(shape.columns);
    int rows = 0;
    const bool owners = table == TransferTable::Owners;
    const qsizetype firstSlot = shape.columns.indexOf(owner_columns::building(0));
    for (QStringList& fields : db.columnsOf(shape.table, shape.columns)) {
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
