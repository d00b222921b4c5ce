#pragma once

#include "core/store/engine/database_address.h"
#include "core/store/engine/row.h"
#include "core/store/engine/server_password.h"
#include "core/store/engine/server_result.h"
#include "core/store/engine/store_error.h"
#include "core/store/engine/table_schema.h"
#include "core/store/engine/write_observer.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace corvanta {

// What opening does when the file is not there yet: the desk starts a new
// card database, the card tool refuses to invent one.
enum class MissingFile { Create, Refuse };

// The engine: owns the one connection to a database, a file or a server's,
// for the whole run, and knows its tables only from the schema it is given.
// Every value crosses it as text; rows are found by equality of one column
// with a bound value, so any character is stored and found as typed. Every
// failure after construction throws StoreError; a write that would repeat a
// unique key throws DuplicateKeyError.
//
// Only a missing file is ever created, readable by its owner alone. Any other
// file that is not a database of the schema this program can use (empty,
// foreign, damaged, newer, holding duplicate keys) is refused without a byte
// written, and the refused object answers every call with StoreError.
class Database {
public:
    // filePath is what --database names: a file, or a database server's
    // address, whose empty database is set up as a missing file is. A
    // server's password, when the operator typed one, is kept in this object
    // alone: never in the address, on disk or in the change log.
    Database(const DatabaseSchema& schema, const QString& filePath, MissingFile missing,
             const QString& serverPassword);
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool isOpen() const { return m_openError.isEmpty(); }
    // The reason the file could not be opened or prepared; empty when open.
    QString openError() const { return m_openError; }
    // Whether the server turned the opening away for its password.
    PasswordTrouble passwordTrouble() const { return m_passwordTrouble; }
    // Whether opening failed because the database server could not be reached.
    bool serverUnreachable() const { return m_serverUnreachable; }
    QString filePath() const { return m_filePath; }
    // Where the rows are, as the operator reads it: a file's full path, or
    // the server this connection reached, which of several an address names.
    QString shownName() const;
    DatabaseEngine engine() const { return m_engine; }
    // Open for reading only: the file, or its folder, may not be changed by
    // this process. Every write then throws StoreError saying so.
    bool isReadOnly() const { return m_readOnly; }
    const DatabaseSchema& schema() const { return m_schema; }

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

    // The writes. A write to a table the observer watches is told to it in
    // the same transaction. A table with a write refusal takes none.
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
    // A write inside a transaction whose answer nothing waits for: on a
    // server it goes with the transaction's next statement, its commit at the
    // latest, in the same round trip, and its failure is that statement's.
    void execWithNext(const QString& sql, const QVariantList& values);

    // Tables and columns the schema holds that the database lacks; what it
    // already holds is left as it is. For the schema's upgrades.
    void addMissingSchema();
    // The table for a write, or StoreError with its write refusal. Every
    // write asks for its table here, so the tables a transaction wrote are
    // known at its commit.
    const TableSchema& writableTable(const QString& table) const;

    // How other connections' commits are learnt. On a server every commit
    // that wrote tables sends their names, joined by commas, on this channel
    // (lower case: Qt's driver quotes the name it listens to); a file's own
    // connection sees its data version change.
    static QString changeChannel();
    // The driver whose notifications carry the channel; its subscriptions go
    // with each new connection, see connectionSerial.
    QSqlDriver* driver() const { return connection().driver(); }
    // Counts the connections opened to a server, so that a listener knows to
    // listen again, and that what was sent meanwhile is lost.
    int connectionSerial() const { return m_connectionSerial; }
    // The file's data version: it changes whenever another connection commits.
    qint64 dataVersion() const;

    // The name this connection shows the server's other sessions, kept on
    // every new connection; a file's has none.
    void setSessionName(const QString& name);
    // The names the other sessions on the server's database gave, each once;
    // a file cannot tell who else has it open, and gives none.
    QStringList otherSessionNames() const;

protected:
    // For a second connection to the same database, opened by the floor above.
    QString serverPassword() const { return m_serverPassword; }
    // Set once the floor above is ready to be told; nothing is told before.
    void setWriteObserver(WriteObserver* observer) { m_observer = observer; }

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
    void nameSession() const;
    void open(MissingFile missing);
    void openFile(MissingFile missing);
    void openServer(const DatabaseAddress& address, MissingFile missing);
    void createPrivateFile();
    int schemaVersion();
    void migrate();
    void discardCreatedFile();
    void begin();
    void beginSnapshot();
    void start(const QStringList& statements);
    void commit();
    void announceWrittenTables();
    void rollback();
    void endTransaction(const QString& statement);
    bool startUnsent() const;
    std::optional<bool> lostCommitLanded();

    bool watched(const QString& table) const;

    QString insertRow(const QString& table, const Row& values);
    int updateRows(const QString& table, const QString& column, const QString& value,
                   const Row& values);
    int deleteRows(const QString& table, const std::optional<std::pair<QString, QString>>& match);
    const DatabaseSchema& m_schema;
    WriteObserver* m_observer = nullptr;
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
    // Set once the database is opened and read to its end.
    bool m_opened = false;
    bool m_created = false;
    bool m_readOnly = false;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
    // The first row the open transaction appended, as sent.
    std::optional<std::pair<QString, Row>> m_firstAppend;
    mutable int m_connectionSerial = 0;
    QString m_sessionName;
    // The name the server knows this connection by.
    mutable QString m_namedSession;
    // A server's statements that wait to go with the next one, in its round
    // trip: a transaction's start, a commit's notification.
    mutable QList<ServerStatement> m_sendWithNext;
    // The schema version read at the opening, for the upgrade to start from.
    int m_versionAtOpening = -1;
    // The tables the transaction under way wrote.
    mutable QSet<QString> m_writtenTables;
};

} // namespace corvanta
