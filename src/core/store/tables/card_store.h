#pragma once

#include "core/store/engine/database.h"
#include "core/store/tables/change_log_table.h"

#include <QMap>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

// The changes of many rows at once that the change log holds as one row each.
enum class BulkChange { Import, Restore };

// The card database: the engine on the card tables, with the change log of
// their records. A write to an audited record (devices, owners, property
// cards, the blacklist table, accounts, the settings) adds its row to the log
// in the same transaction: one per record added, changed (only when a value
// differs) or removed, naming the operator and desk set here. The log itself
// takes no write.
class CardStore : public Database, private WriteObserver {
public:
    explicit CardStore(const QString& filePath, MissingFile missing = MissingFile::Create,
                       const QString& serverPassword = QString());

    // Who changes the records from here on and at which desk, as the change
    // log names them. The desk starts as the machine's host name.
    void setOperator(const QString& name) { m_operator = name; }
    // The desk's name is also what the server's other sessions see of it.
    void setDesk(const QString& desk);
    QString operatorName() const { return m_operator; }
    QString desk() const { return m_desk; }

    // Opens a connection of its own to the same database, with this one's
    // password and desk, when called: a thread that may not share this
    // connection calls it and keeps what it opened to itself.
    std::function<std::unique_ptr<CardStore>()> connector() const;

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
    // A row of the change log for what happened to a record without a write
    // of the record itself (a login name locked), in the caller's transaction.
    void recordEvent(const QString& table, const QString& key, const QString& operation,
                     const QList<FieldChange>& changes) {
        writeChange(table, key, operation, ChangesToJson(changes));
    }
    // Rows the store's bulk insert added, for the bulk change it belongs to;
    // StoreError for an audited table outside one.
    void countBulkInsert(const QString& table, qsizetype rows);
    // Rows the store's bulk update changed, likewise.
    void countBulkUpdate(const QString& table, qsizetype rows);

private:
    // The change log's side of the writes (card_store_change_log).
    bool watches(const QString& table) const override;
    bool wantsRemovedRows() const override { return !m_bulk; }
    void added(const TableSchema& table, const Row& values) override;
    void changed(const TableSchema& table, const QList<Row>& before, const Row& values) override;
    void removed(const TableSchema& table, const QList<Row>& before, int count) override;
    void writeChange(const QString& table, const QString& key, const QString& operation,
                     const QString& changes);
    void countBulk(const QString& table, int kind, qsizetype rows);
    void startBulk(BulkChange kind, const QString& sourceFile);
    void finishBulk();

    // What a bulk change did so far: per table, rows added, changed, removed.
    struct BulkTally {
        QString operation;
        QString sourceFile;
        QMap<QString, std::array<qsizetype, 3>> counts;
    };

    QString m_operator;
    QString m_desk;
    std::optional<BulkTally> m_bulk;
};

} // namespace corvanta
