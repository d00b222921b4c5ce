#pragma once

#include "core/transfer/table_transfer.h"

#include <functional>

class QByteArray;
class QString;
class QWidget;

namespace corvanta {

class CardStore;

// The commands that take the database's rows out and bring them back in; the
// tabs and the settings page own the buttons and call these.

// Writes bytes to path, readable by its owner alone, replacing an earlier file
// only once the new one is whole; a failure, and a path that is one of the
// database's own files, is shown. True when written.
bool saveWholeFile(QWidget* parent, const CardStore& db, const QString& path,
                   const QByteArray& bytes);

// "导出": the whole table, not only the rows a list shows, to a CSV file the
// operator chooses.
void exportTableToFile(QWidget* parent, CardStore& db, TransferTable table);
// "导入": a CSV file in the export's format. Rows that exist are refused
// unless the operator then chooses to update them; any other bad row stores
// nothing and is told by its line. True when rows were stored.
bool importTableFromFile(QWidget* parent, CardStore& db, TransferTable table);

// "备份数据库": a consistent copy to a file the operator chooses, its name
// suggested with the date and time.
void backupDatabaseToFile(QWidget* parent, CardStore& db);
// "恢复数据库": checks the chosen file, keeps the current database as a dated
// copy beside it, restores the file, has reload read every row again and only
// then tells the operator.
enum class RestoreOutcome {
    NotRestored,
    Restored,
    // The restored accounts hold none by the operator's name: the desk must
    // not go on acting for him. He has been told so.
    OperatorGone
};
RestoreOutcome restoreDatabaseFromFile(QWidget* parent, CardStore& db,
                                       const std::function<void()>& reload);

} // namespace corvanta
