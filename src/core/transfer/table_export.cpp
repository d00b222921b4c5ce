/*
 * Exports one table as a CSV file under the table's column header, returning the file's bytes
 * together with the number of rows written.
 */
#include "core/transfer/csv.h"
#include "core/transfer/table_shape.h"
#include "core/transfer/table_transfer.h"

namespace corvanta {

TableExport exportTable(const CardStore& db, TransferTable table) {
    const TableShape& shape = shapeOf(table);
    const QList<QStringList> rows = fileRowsOf(db, table);
    return {csvFile(shape.columns, rows), int(rows.size())};
}

} // namespace corvanta
