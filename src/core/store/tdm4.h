#pragma once

#include "core/store/database_address.h"
#include "core/store/store_error.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace corvanta {

// One row as text by column name. Rows read from a table also carry "id", the
// insertion-order key, so a caller can come back to exactly that row.
using Row = QMap<QString, QString>;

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
class TDM4 {
public:
    // filePath is what --database names: a file, or a database server's
    // address, whose empty database is set up as a missing file is.
    explicit TDM4(const QString& filePath, MissingFile missing = MissingFile::Create);
    ~TDM4();
    TDM4(const TDM4&) = delete;
    TDM4& operator=(const TDM4&) = delete;

    bool isOpen() const { return m_openError.isEmpty(); }
    // The reason the file could not be opened or prepared; empty when open.
    QString openError() const { return m_openError; }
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

    // Appends at the end of table order; columns left out take their defaults.
    // Returns the new row's id.
    QString append(const QString& table, const Row& values);
    // Changes the given columns of every row whose column equals value.
    int update(const QString& table, const QString& column, const QString& value,
               const Row& values);
    int remove(const QString& table, const QString& column, const QString& value);
    int removeAll(const QString& table);

    // Runs work as one transaction: all of it is stored, or nothing when it
    // throws. Nested calls join the outermost transaction.
    template <typename Work> void transaction(Work&& work) {
        begin();
        try {
            work();
        } catch (...) {
            rollback();
            throw;
        }
        commit();
    }

    // For rules that need more than equality lookups (suggested numbers,
    // searches); the statement must use bound values, never pasted text.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {}) const;

private:
    QSqlDatabase connection() const;
    void open(MissingFile missing);
    void openFile(MissingFile missing);
    void openServer(const DatabaseAddress& address, MissingFile missing);
    void createPrivateFile();
    int schemaVersion();
    void migrate();
    void addMissingSchema();
    void discardCreatedFile();
    void begin();
    void commit();
    void rollback();
    void endTransaction(const QString& statement);

    QString m_filePath;
    QString m_connectionName;
    QString m_openError;
    DatabaseEngine m_engine = DatabaseEngine::File;
    bool m_created = false;
    bool m_readOnly = false;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
};

} // namespace corvanta
