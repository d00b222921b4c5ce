#include "core/store/tables/owner_table.h"
#include "core/transfer/csv.h"
#include "core/transfer/floor_list.h"
#include "core/transfer/table_shape.h"
#include "core/transfer/table_transfer.h"

namespace corvanta {

TableExport exportTable(const CardStore& db, TransferTable table) {
    const TableShape& shape = shapeOf(table);
    QList<QStringList> rows = db.columnsOf(shape.table, shape.columns);
    if (table == TransferTable::Owners) {
        const qsizetype firstSlot = shape.columns.indexOf(owner_columns::building(0));
        // A free slot has no floors, whatever its floor column holds.
        for (QStringList& fields : rows)
            for (qsizetype name = firstSlot; name < fields.size(); name += 2)
                fields[name + 1] =
                    fields[name].isEmpty() ? QString() : floorListFromFlags(fields[name + 1]);
    }
    return {csvFile(shape.columns, rows), int(rows.size())};
}

} // namespace corvanta
