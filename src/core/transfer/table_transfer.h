#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace corvanta {

class CardStore;

// The tables an operator can take out as CSV and bring back in.
enum class TransferTable { Devices, Owners, PropertyCards };

// "devices", "owners", "property": the card tool's words for the tables.
std::optional<TransferTable> transferTableNamed(const QString& word);
QString transferTableWord(TransferTable table);
// The header of the file: the table's column names. Owners carry their eight
// building slots as kzqname i with lc i beside it, lc i as a floor list.
QStringList transferColumns(TransferTable table);

// The whole table, in table order, as a CSV file: UTF-8 with a byte-order mark
// so spreadsheet programs show the Chinese text, one header row, CRLF lines.
struct TableExport {
    QByteArray bytes;
    int rows = 0;
};
TableExport exportTable(const CardStore& db, TransferTable table);

// A refused line of an import: the line the record starts on (the header is
// line 1) and every reason it is refused.
struct ImportProblem {
    int line = 0;
    QStringList reasons;
    // The only reason is that the key (building name, card number) is already
    // in the database: importing with updateExisting would take the row.
    bool onlyKeyExists = false;
};

struct ImportOutcome {
    QList<ImportProblem> problems;
    int added = 0;
    int updated = 0;
    bool cancelled = false;

    bool stored() const { return problems.isEmpty() && !cancelled; }
    // Refused only because rows exist: the operator may choose to update them.
    bool onlyExistingRows() const;
    // One line per refused line: "第3行：reason；reason".
    QString report() const;
};

struct ImportOptions {
    // Rows whose key already exists are updated instead of refused.
    bool updateExisting = false;
    // Called now and then with rows done of total; returning false cancels
    // the import and nothing is stored.
    std::function<bool(int done, int total)> progress;
    // The file the rows come from, as the change log names the import.
    QString fileName = {};
    // When the file was last saved: the desks' changes since then are ones its
    // author could not see. An updated row keeps those of them the file leaves
    // as they were, and is refused where the file changes the same field too.
    // Invalid: no such look.
    QDateTime fileSaved = {};
};

// Reads a file in the export's own format, its columns in any order. Only the
// columns a record needs must be there (owners 卡号 and 姓名, property cards
// 卡号 and 持卡人姓名, devices ControlNo and ControlName); a column left out
// gives a new row what the add window gives it and leaves an updated row's
// field as stored; a column the table does not know refuses the file. Every
// row is checked as the add windows check what is typed, against the database
// and the rest of the file; then either all rows are stored, in one
// transaction with the one change-log row of the import, or none is and the
// outcome lists each refused line. Throws
// StoreError on a database failure, which stores nothing either.
ImportOutcome importTable(CardStore& db, TransferTable table, const QByteArray& bytes,
                          const ImportOptions& options = {});

} // namespace corvanta
