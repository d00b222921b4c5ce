#pragma once

#include "core/store/database_address.h"
#include "core/store/server_password.h"
#include "core/store/store_error.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>

namespace corvanta {

// One row as text by column name. Rows read from a table also carry "id", the
// insertion-order key, so a caller can come back to exactly that row.
using Row = QMap<QString, QString>;

// The changes of many rows at once that the change log holds as one row each.
enum class BulkChange { Import, Restore };

// What opening does when the file is not there yet: the desk starts a new
// card database, the card tool refuses to invent one.
enum class MissingFile { Create, Refuse };

// The data module: owns the one connection to the card database file for the
// whole run. Every value crosses it as text; rows are found by equality of one
// column with a bound value, so any character is stored and found as typed.
// Every failure after construction throws StoreError; a write that would
// repeat a unique key throws DuplicateKeyError.
//
// Only a missing file is ever created, readable by its owner alone. Any other
// file that is not a card database this program can use (empty, foreign,
// damaged, newer, holding duplicate keys) is refused without a byte written,
// and the refused object answers every call with StoreError.
class CardStore {
public:
    // filePath is what --database names: a file, or a database server's
    // address, whose empty database is set up as a missing file is. A
    // server's password, when the operator typed one, is kept in this object
    // alone: never in the address, on disk or in the change log.
    explicit CardStore(const QString& filePath, MissingFile missing = MissingFile::Create,
                       const QString& serverPassword = QString());
    ~CardStore();
    CardStore(const CardStore&) = delete;
    CardStore& operator=(const CardStore&) = delete;

    bool isOpen() const { return m_openError.isEmpty(); }
    // The reason the file could not be opened or prepared; empty when open.
    QString openError() const { return m_openError; }
    // Whether the server turned the opening away for its password.
    PasswordTrouble passwordTrouble() const { return m_passwordTrouble; }
    // Whether opening failed because the database server could not be reached.
    bool serverUnreachable() const { return m_serverUnreachable; }
    QString filePath() const { return m_filePath; }
    DatabaseEngine engine() const { return m_engine; }
    // Open for reading only: the file, or its folder, may not be changed by
    // this process. Every write then throws StoreError saying so.
    bool isReadOnly() const { return m_readOnly; }

    QList<Row> rows(const QString& table) const;
    QList<Row> find(const QString& table, const QString& column, const QString& value) const;
    std::optional<Row> findFirst(const QString& table, const QString& column,
                                 const QString& value) const;
    std::optional<Row> firstRow(const QString& table) const;
    int count(const QString& table) const;
    // The listed columns of every row, in table order: a list of tens of
    // thousands of rows fills in milliseconds, where whole rows would take
    // most of a second.
    QList<QStringList> columnsOf(const QString& table, const QStringList& columns) const;
    QStringList columnValues(const QString& table, const QString& column) const;
    int count(const QString& table, const QString& column, const QString& value) const;
    // The rows whose column holds the whole number `number` stands for,
    // whatever leading zeros either is written with ("7", "07", "007"). Text
    // that is not all decimal digits stands for no number and finds nothing.
    QList<Row> findNumber(const QString& table, const QString& column, const QString& number) const;
    // Every group of two or more rows whose column holds one number written
    // in different ways; groups in the order of their numbers, rows in table
    // order.
    QList<QList<Row>> rowsSharingNumber(const QString& table, const QString& column) const;

    // Who changes the records from here on and at which desk, as the change
    // log names them. The desk starts as the machine's host name.
    void setOperator(const QString& name) { m_operator = name; }
    void setDesk(const QString& desk) { m_desk = desk; }
    QString operatorName() const { return m_operator; }
    QString desk() const { return m_desk; }

    // The writes. A write to a record the change log audits adds its row to
    // the log in the same transaction: one per record added, changed (only
    // when a value differs) or removed. The log itself takes no write.
    //
    // Appends at the end of table order; columns left out take their defaults.
    // Returns the new row's id.
    QString append(const QString& table, const Row& values);
    // Changes the given columns of every row whose column equals value.
    int update(const QString& table, const QString& column, const QString& value,
               const Row& values);
    // Changes the given columns of every row whose column holds one of
    // matches: many rows in a few statements.
    int updateEach(const QString& table, const QString& column, const QStringList& matches,
                   const Row& values);
    int remove(const QString& table, const QString& column, const QString& value);
    int removeAll(const QString& table);

    // Runs work as one transaction whose record changes the change log holds
    // as one row: the operation, the file it came from and how many rows of
    // each table were added, changed and removed. A work that changes nothing
    // leaves no row.
    template <typename Work>
    void bulkChange(BulkChange kind, const QString& sourceFile, Work&& work) {
        transaction([&] {
            startBulk(kind, sourceFile);
            try {
                work();
            } catch (...) {
                m_bulk.reset();
                throw;
            }
            finishBulk();
        });
    }
    // Rows the store's bulk insert added, for the bulk change it belongs to;
    // StoreError for an audited table outside one.
    void countBulkInsert(const QString& table, qsizetype rows);

    // Runs work as one transaction: all of it is stored, or nothing when it
    // throws. Nested calls join the outermost transaction.
    template <typename Work> void transaction(Work&& work) {
        begin();
        endAfter(work);
    }

    // Runs work, which only reads, on one snapshot of the database: what
    // other desks commit meanwhile is not seen, and none of them waits for it.
    // Inside a transaction it joins that one.
    template <typename Work> void snapshot(Work&& work) {
        beginSnapshot();
        endAfter(work);
    }

    // For rules that need more than equality lookups (suggested numbers,
    // searches); the statement must use bound values, never pasted text.
    //
    // A server connection found lost throws ServerUnreachableError. Between
    // transactions the next statement opens a new one; within a transaction
    // every statement up to its end fails, since its work went with the
    // connection.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {}) const;

private:
    // Ends the transaction begun for work: committed, or rolled back when
    // work throws.
    template <typename Work> void endAfter(Work& work) {
        try {
            work();
        } catch (...) {
            rollback();
            throw;
        }
        commit();
    }

    QSqlDatabase connection() const;
    QSqlQuery run(const QString& sql, const QVariantList& values) const;
    void reopenConnection() const;
    void open(MissingFile missing);
    void openFile(MissingFile missing);
    void openServer(const DatabaseAddress& address, MissingFile missing);
    void createPrivateFile();
    int schemaVersion();
    void migrate();
    void addMissingSchema();
    void discardCreatedFile();
    void begin();
    void beginSnapshot();
    void start(const QStringList& statements);
    void commit();
    void rollback();
    void endTransaction(const QString& statement);

    QString insertRow(const QString& table, const Row& values);
    int updateRows(const QString& table, const QString& column, const QString& value,
                   const Row& values);
    int deleteRows(const QString& table, const std::optional<std::pair<QString, QString>>& match);
    // The change log's side of the writes (tdm4_change_log).
    void logAppend(const QString& table, const Row& values);
    void logUpdate(const QString& table, const QList<Row>& before, const Row& values);
    void logRemove(const QString& table, const QList<Row>& before, int removed);
    void writeChange(const QString& table, const QString& key, const QString& operation,
                     const QString& changes);
    void startBulk(BulkChange kind, const QString& sourceFile);
    void finishBulk();

    // What a bulk change did so far: per table, rows added, changed, removed.
    struct BulkTally {
        QString operation;
        QString sourceFile;
        QMap<QString, std::array<qsizetype, 3>> counts;
    };

    QString m_filePath;
    QString m_connectionName;
    QString m_openError;
    QString m_serverPassword;
    PasswordTrouble m_passwordTrouble = PasswordTrouble::None;
    DatabaseEngine m_engine = DatabaseEngine::File;
    bool m_serverUnreachable = false;
    // The connection is this object's cache of a server session: a read may
    // find it dead and open it afresh.
    mutable bool m_connectionLost = false;
    bool m_created = false;
    bool m_readOnly = false;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
    QString m_operator;
    QString m_desk;
    std::optional<BulkTally> m_bulk;
};

} // namespace corvanta
