/*
 * Implements CardStore's side of the change log. The store registers itself as the engine's write
 * observer, and each write to an audited table arrives in added, changed or removed. Outside a
 * bulk change, each record gets its own log row through writeChange. Inside one, opened by
 * startBulk, the callbacks only tally per-table counts, and finishBulk writes a single summary
 * row. Rows from the store's bulk insert and update join the tally through countBulkInsert and
 * countBulkUpdate. Every log row is inserted with the next id inside the caller's transaction.
 */
#include "core/base/clock.h"
#include "core/store/engine/statement_names.h"
#include "core/store/tables/card_database_schema.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/change_recording.h"

#include <QSysInfo>

namespace corvanta {

namespace {

// These values index each table's three counts and finishBulk's list of words, so both orders must
// match.
enum Count { Added = 0, Changed = 1, Removed = 2 };

// A table without an audit key column logs its rows with an empty key.
QString recordKey(const QString& table, const Row& row) {
    const QString column = auditKeyColumn(table);
    return column.isEmpty() ? QString() : row.value(column);
}

} // namespace

// The desk is set to the host name directly, so the session name is set only when setDesk is
// called.
CardStore::CardStore(const QString& filePath, MissingFile missing, const QString& serverPassword)
    : Database(cardDatabaseSchema(), filePath, missing, serverPassword),
      m_desk(QSysInfo::machineHostName()) {
    // The engine now reports writes here; watches limits them to audited tables.
    setWriteObserver(this);
}

// Path, password, desk and operator are copied when connector is called, so later changes to this
// store do not reach connections opened with it; each one opens with MissingFile::Refuse instead
// of the default Create.
std::function<std::unique_ptr<CardStore>()> CardStore::connector() const {
    return
        [path = filePath(), password = serverPassword(), desk = m_desk, operatorName = m_operator] {
            auto db = std::make_unique<CardStore>(path, MissingFile::Refuse, password);
            db->setDesk(desk);
            db->setOperator(operatorName);
            return db;
        };
}

void CardStore::setDesk(const QString& desk) {
    m_desk = desk;
    setSessionName(desk);
}

bool CardStore::watches(const QString& table) const {
    return isAudited(table);
}

void CardStore::added(const TableSchema& schema, const Row& values) {
    const QString& table = schema.name;
    // Inside a bulk change an addition is only counted.
    if (m_bulk) {
        ++m_bulk->counts[table][Added];
        return;
    }
    writeChange(table, recordKey(table, values), auditOperation(table, change_operation::kAdd),
                ChangesToJson(addedFields(schema, values)));
}

void CardStore::changed(const TableSchema& schema, const QList<Row>& before, const Row& values) {
    const QString& table = schema.name;
    // Each matched row is compared with the new values on its own; a row where nothing differs
    // adds neither a log row nor a count.
    for (const Row& row : before) {
        const QList<FieldChange> changes = changedFields(schema, row, values);
        if (changes.isEmpty())
            continue;
        if (m_bulk) {
            ++m_bulk->counts[table][Changed];
            continue;
        }
        // A record whose key changes is named by its new key.
        Row after = row;
        for (auto it = values.begin(); it != values.end(); ++it)
            after.insert(it.key(), it.value());
        writeChange(table, recordKey(table, after),
                    auditOperation(table, change_operation::kModify), ChangesToJson(changes));
    }
}

void CardStore::removed(const TableSchema& schema, const QList<Row>& before, int count) {
    const QString& table = schema.name;
    // In a bulk change wantsRemovedRows is false, so before may be empty; the engine's count is
    // added instead.
    if (m_bulk) {
        m_bulk->counts[table][Removed] += count;
        return;
    }
    for (const Row& row : before)
        writeChange(table, recordKey(table, row), auditOperation(table, change_operation::kRemove),
                    ChangesToJson(removedFields(schema, row)));
}

void CardStore::countBulkInsert(const QString& table, qsizetype rows) {
    countBulk(table, Added, rows);
}

void CardStore::countBulkUpdate(const QString& table, qsizetype rows) {
    countBulk(table, Changed, rows);
}

void CardStore::countBulk(const QString& table, int kind, qsizetype rows) {
    // Unaudited tables and zero rows return before the bulk check, so they never throw outside a
    // bulk change.
    if (!isAudited(table) || rows == 0)
        return;
    if (!m_bulk)
        throw StoreError(
            QStringLiteral("数据表 %1 的成批写入不在一次导入或恢复之中，未写入。").arg(table));
    m_bulk->counts[table][kind] += rows;
}

void CardStore::startBulk(BulkChange kind, const QString& sourceFile) {
    // A second start throws and leaves the running tally as it is.
    if (m_bulk)
        throw StoreError(QStringLiteral("一次导入或恢复之中不能再开始另一次。"));
    m_bulk = BulkTally{kind == BulkChange::Import ? change_operation::kImport
                                                  : change_operation::kRestore,
                       sourceFile,
                       {}};
}

// One row for the whole: the file, then each table's counts that are not
// zero, named by the count alone when the row names its one table.
void CardStore::finishBulk() {
    // The tally is copied and cleared first, so the store is out of bulk mode even if writing the
    // summary throws.
    const BulkTally tally = *m_bulk;
    m_bulk.reset();
    QList<FieldChange> changes{{QStringLiteral("文件"), std::nullopt, tally.sourceFile}};
    QStringList tables;
    // Tables are taken in schema order, so the summary lists them in a fixed order; a table whose
    // three counts are all zero is left out.
    for (const TableSchema& schema : cardDatabaseSchema().tables) {
        const auto counts = tally.counts.find(schema.name);
        if (counts != tally.counts.end() && *counts != std::array<qsizetype, 3>{})
            tables << schema.name;
    }
    // A bulk change that touched nothing writes no row, not even its file.
    if (tables.isEmpty())
        return;
    const QStringList words{change_operation::kAdd, change_operation::kModify,
                            change_operation::kRemove};
    // With one table, each non-zero count is named by its word alone and the row names that table.
    // With several, each name is the table, a full-width colon and the word, and the row's table
    // stays empty. The file is always the first field.
    for (const QString& table : tables)
        for (int count = Added; count <= Removed; ++count)
            if (const qsizetype n = tally.counts[table][count]; n > 0)
                changes << FieldChange{tables.size() == 1 ? words[count]
                                                          : table + u'：' + words[count],
                                       std::nullopt, QString::number(n)};
    writeChange(tables.size() == 1 ? tables.first() : QString(), QString(), tally.operation,
                ChangesToJson(changes));
}

// The id is MAX(id)+1 worked out in the same INSERT, so an empty log starts at 1; the time comes
// from Clock in a form whose text order is time order.
void CardStore::writeChange(const QString& table, const QString& key, const QString& operation,
                            const QString& changes) {
    using namespace change_log_column;
    // A null QString becomes empty text, so these columns get '' and never NULL.
    const auto text = [](const QString& value) {
        return value.isNull() ? QStringLiteral("") : value;
    };
    // Written inside the change's transaction: it goes with the commit.
    execWithNext(
        QStringLiteral("INSERT INTO \"changelog\" (\"id\", %1, %2, %3, %4, %5, %6, %7) SELECT "
                       "COALESCE(MAX(\"id\"), 0) + 1, ?, ?, ?, ?, ?, ?, ? FROM \"changelog\"")
            .arg(quoted(kTime), quoted(kOperator), quoted(kDesk), quoted(kTable), quoted(kKey),
                 quoted(kOperation), quoted(kChanges)),
        {Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), text(m_operator),
         text(m_desk), text(table), text(key), operation, changes});
}

} // namespace corvanta
