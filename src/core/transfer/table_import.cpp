#include "core/base/clock.h"
#include "core/records/other_desk_edits.h"
#include "core/records/shared_card_numbers.h"
#include "core/store/tables/bulk_insert.h"
#include "core/store/tables/bulk_update.h"
#include "core/store/tables/change_log_table.h"
#include "core/store/tables/device_table.h"
#include "core/store/tables/owner_table.h"
#include "core/transfer/csv.h"
#include "core/transfer/table_shape.h"
#include "core/transfer/table_transfer.h"

#include <QSet>
#include <algorithm>

namespace corvanta {

namespace {

struct ImportCancelled {};

// Counts the rows checked and stored, and tells the caller now and then; an
// answer of false cancels the import.
class ImportProgress {
public:
    ImportProgress(const ImportOptions& options, int total) : m_options(options), m_total(total) {}
    void step() {
        ++m_done;
        if (m_options.progress && (m_done % 200 == 0 || m_done == m_total) &&
            !m_options.progress(m_done, m_total))
            throw ImportCancelled{};
    }

private:
    const ImportOptions& m_options;
    int m_total;
    int m_done = 0;
};

// The file's header and records, or the one problem that refuses it whole.
struct FileRecords {
    QStringList header;
    QList<CsvRecord> records;
    std::optional<ImportProblem> refusal;
};

// Names the required columns the header lacks and the columns it has that the
// table does not know (a misspelt name would otherwise drop its column).
QString headerProblem(const QStringList& header, const TableShape& shape) {
    QStringList missing;
    QStringList unknown;
    QStringList repeated;
    for (const QString& column : shape.required)
        if (!header.contains(column))
            missing << column;
    for (const QString& column : header) {
        if (!shape.columns.contains(column) && !unknown.contains(column))
            unknown << column;
        else if (header.count(column) > 1 && !repeated.contains(column))
            repeated << column;
    }
    QStringList parts;
    if (!missing.isEmpty())
        parts << QStringLiteral("缺少列 %1").arg(missing.join(QStringLiteral("、")));
    if (!unknown.isEmpty())
        parts << QStringLiteral("不认识的列 %1").arg(unknown.join(QStringLiteral("、")));
    if (!repeated.isEmpty())
        parts << QStringLiteral("重复的列 %1").arg(repeated.join(QStringLiteral("、")));
    if (parts.isEmpty())
        return QString();
    QString problem = QStringLiteral("标题行不对（%1）").arg(parts.join(QStringLiteral("；")));
    if (!unknown.isEmpty())
        problem += QStringLiteral("，可用的列：%1").arg(shape.columns.join(u','));
    return problem;
}

FileRecords readFile(const QByteArray& bytes, const TableShape& shape) {
    const auto refuse = [](int line, const QString& reason) {
        return FileRecords{{}, {}, ImportProblem{line, {reason}, false}};
    };
    const DecodedText decoded = decodeUtf8(bytes);
    if (decoded.badLine > 0)
        return refuse(decoded.badLine, QStringLiteral("文件不是UTF-8编码的文字"));
    const CsvParse parsed = parseCsv(decoded.text);
    if (!parsed.error.isEmpty())
        return refuse(parsed.errorLine, parsed.error);
    if (parsed.records.isEmpty())
        return refuse(1, QStringLiteral("文件是空的，没有标题行"));
    const QStringList header = parsed.records.first().fields;
    if (const QString problem = headerProblem(header, shape); !problem.isEmpty())
        return refuse(parsed.records.first().line, problem);

    QList<CsvRecord> records = parsed.records.mid(1);
    // An empty line, often the last of a file saved by hand, holds no row.
    records.removeIf([](const CsvRecord& record) {
        return record.fields.size() == 1 && record.fields.first().isEmpty();
    });
    return {header, records, std::nullopt};
}

CheckContext checkContext(const CardStore& db, TransferTable table) {
    CheckContext context;
    if (table != TransferTable::PropertyCards)
        for (const DeviceRecord& device : allDevices(db)) {
            context.buildings.insert(device.name);
            context.deviceNumbers.insert(cardNumberKey(device.number), device.name);
        }
    const QDateTime now = Clock::now();
    context.today = now.toString(QStringLiteral("yyyy/MM/dd"));
    context.now = now.toString(QStringLiteral("HH:mm:ss"));
    return context;
}

// An update changes the columns the file has; what it leaves out stays as
// stored. An owner's building slots are one list, though: a file with any of
// them gives all of them.
QStringList changedColumns(const TableShape& shape, const QList<qsizetype>& fromHeader) {
    const qsizetype firstSlot = shape.columns.indexOf(owner_columns::building(0));
    const bool fileHasSlots =
        firstSlot >= 0 && std::any_of(fromHeader.cbegin() + firstSlot, fromHeader.cend(),
                                      [](qsizetype at) { return at >= 0; });
    QStringList changed;
    for (qsizetype i = 0; i < shape.columns.size(); ++i)
        if (shape.columns[i] != shape.key &&
            (fromHeader[i] >= 0 || (fileHasSlots && i >= firstSlot)))
            changed << shape.columns[i];
    return changed;
}

// Where each of the table's columns stands in this file (-1 for one the file
// leaves out), what a left-out one holds in a new row, and which left-out
// ones an updated row keeps as stored.
struct FileLayout {
    QList<qsizetype> fromHeader;
    QStringList leftOut;
    QStringList changed;
    QList<bool> kept;
    bool keepsAny = false;
};

FileLayout layoutOf(const QStringList& header, const TableShape& shape) {
    FileLayout layout;
    const Row fresh = shape.fresh();
    for (const QString& column : shape.columns) {
        layout.fromHeader << header.indexOf(column);
        layout.leftOut << (layout.fromHeader.last() < 0 ? fresh.value(column, QStringLiteral(""))
                                                        : QString());
    }
    layout.changed = changedColumns(shape, layout.fromHeader);
    for (qsizetype i = 0; i < shape.columns.size(); ++i) {
        layout.kept << (layout.fromHeader[i] < 0 && !layout.changed.contains(shape.columns[i]));
        layout.keepsAny = layout.keepsAny || layout.kept.last();
    }
    return layout;
}

// Each key of the table under what makes keys one, with its stored text: an
// existing row is updated under the key it has. An update whose file leaves
// columns out also has the stored rows, as the file spells them, by key text.
struct ExistingKeys {
    QSet<QString> texts;
    QHash<QString, QString> byKey;
    QHash<QString, QStringList> rows;
};

ExistingKeys existingKeys(const CardStore& db, TransferTable table, const FileLayout& layout,
                          bool updateExisting) {
    const TableShape& shape = shapeOf(table);
    ExistingKeys existing;
    if (updateExisting && layout.keepsAny) {
        const qsizetype keyAt = shape.positions.value(shape.key);
        for (QStringList& row : fileRowsOf(db, table)) {
            existing.texts.insert(row[keyAt]);
            existing.rows.insert(row[keyAt], std::move(row));
        }
    } else {
        const QStringList keys = db.columnValues(shape.table, shape.key);
        existing.texts = QSet<QString>(keys.begin(), keys.end());
    }
    for (const QString& stored : std::as_const(existing.texts))
        existing.byKey.insert(sameKey(shape, stored), stored);
    return existing;
}

struct CheckedRows {
    QList<FileRow> added;
    QList<FileRow> updated;
    QList<int> updatedLines; // the file's line of each updated row
};

// Checks each record by the table's rules, against the rows the database
// holds and the records before it; the rows that may be stored are sorted
// into new and existing ones, and each refused line is a problem.
class RecordChecks {
public:
    RecordChecks(CardStore& db, TransferTable table, const FileRecords& file,
                 const ImportOptions& options)
        : m_shape(shapeOf(table)), m_header(file.header), m_layout(layoutOf(file.header, m_shape)),
          m_context(checkContext(db, table)),
          m_existing(existingKeys(db, table, m_layout, options.updateExisting)),
          m_updateExisting(options.updateExisting) {}

    const FileLayout& layout() const { return m_layout; }

    void check(const CsvRecord& record, CheckedRows& rows, QList<ImportProblem>& problems) {
        if (record.fields.size() != m_header.size()) {
            problems << ImportProblem{record.line,
                                      {QStringLiteral("有%1个字段，应有%2个")
                                           .arg(record.fields.size())
                                           .arg(m_header.size())},
                                      false};
            return;
        }
        // An updated row is checked as it will be stored: the stored values
        // with the file's over them.
        const QStringList* storedValues = storedRow(record);
        QStringList values;
        values.reserve(m_layout.fromHeader.size());
        for (qsizetype i = 0; i < m_layout.fromHeader.size(); ++i) {
            if (m_layout.fromHeader[i] >= 0)
                values << record.fields[m_layout.fromHeader[i]];
            else
                values << (storedValues && m_layout.kept[i] ? storedValues->at(i)
                                                            : m_layout.leftOut[i]);
        }
        const FileRow file(m_shape.positions, values);
        FileRow stored;
        QStringList reasons = m_shape.check(file, m_context, stored);
        const bool exists = checkKey(file.value(m_shape.key), record.line, stored, reasons);
        if (!reasons.isEmpty()) {
            problems << ImportProblem{record.line, reasons,
                                      exists && !m_updateExisting && reasons.size() == 1};
            return;
        }
        (exists ? rows.updated : rows.added) << stored;
        if (exists)
            rows.updatedLines << record.line;
    }

private:
    const QStringList* storedRow(const CsvRecord& record) const {
        if (m_existing.rows.isEmpty())
            return nullptr;
        const QString& key =
            record.fields[m_layout.fromHeader[m_shape.positions.value(m_shape.key)]];
        const auto row = m_existing.rows.constFind(m_existing.byKey.value(sameKey(m_shape, key)));
        return row == m_existing.rows.cend() ? nullptr : &*row;
    }

    // Refuses a key an earlier line has, or one the table has unless rows
    // are to be updated; an existing row keeps the key as it is stored.
    bool checkKey(const QString& key, int line, FileRow& stored, QStringList& reasons) {
        if (key.isEmpty())
            return false;
        const QString same = sameKey(m_shape, key);
        if (const auto first = m_firstLineOfKey.constFind(same); first != m_firstLineOfKey.cend())
            reasons << QStringLiteral("%1“%2”与第%3行重复").arg(keyLabel(m_shape), key).arg(*first);
        else
            m_firstLineOfKey.insert(same, line);
        const bool exists = m_existing.byKey.contains(same);
        if (exists && !m_existing.texts.contains(key))
            stored.insert(m_shape.key, m_existing.byKey.value(same));
        if (exists && !m_updateExisting)
            reasons << QStringLiteral("%1“%2”已存在").arg(keyLabel(m_shape), key);
        return exists;
    }

    const TableShape& m_shape;
    QStringList m_header;
    FileLayout m_layout;
    CheckContext m_context;
    ExistingKeys m_existing;
    bool m_updateExisting;
    QHash<QString, int> m_firstLineOfKey;
};

Row changesOf(const FileRow& row, const QStringList& changed) {
    Row changes;
    for (const QString& column : changed)
        changes.insert(column, row.value(column));
    return changes;
}

QString shownValue(const QString& value) {
    return value.isEmpty() ? QStringLiteral("（空）") : value;
}

QString conflictReason(const ConflictingChange& change) {
    const QString who = change.time.isEmpty()
                            ? QStringLiteral("已被其他工作站修改")
                            : QStringLiteral("已由 %1 在工作站 %2 于 %3 修改")
                                  .arg(change.operatorName, change.desk, change.time);
    return QStringLiteral("%1在文件保存之后%2，为“%3”，文件中为“%4”")
        .arg(change.field.field, who, shownValue(change.field.theirs),
             shownValue(change.field.mine));
}

// The file is another desk's edit of the rows as they stood when it was
// saved. The change log tells which records the desks changed since, and each
// change's value before: the row as the file's author saw it. Those rows are
// merged field by field as a modify window's save is; a field both changed
// refuses the row's line. The log since then and the rows it names are read
// once for the whole file.
void mergeDesksChanges(const CardStore& db, const TableShape& shape, const QStringList& changed,
                       CheckedRows& rows, const QDateTime& fileSaved,
                       QList<ImportProblem>& problems) {
    ChangeLogSelection since;
    since.table = shape.table;
    since.fromTime = fileSaved.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Every change since then, by record: a field both changed was last
    // changed by one of them.
    QHash<QString, QList<ChangeLogEntry>> loggedSince;
    bool modified = false;
    for (const ChangeLogEntry& entry : changeLogRecords(db, since)) {
        loggedSince[entry.key] << entry;
        modified = modified || entry.operation == change_operation::kModify;
    }
    if (!modified)
        return;
    QStringList keys;
    for (const FileRow& row : std::as_const(rows.updated))
        if (loggedSince.contains(row.value(shape.key)))
            keys << row.value(shape.key);
    const QHash<QString, QList<Row>> storedRows = rowsWithKeys(db, shape.table, shape.key, keys);
    for (qsizetype i = 0; i < rows.updated.size(); ++i) {
        FileRow& row = rows.updated[i];
        const QString key = row.value(shape.key);
        const auto entries = loggedSince.constFind(key);
        const auto stored = storedRows.constFind(key);
        if (entries == loggedSince.cend() || stored == storedRows.cend())
            continue;
        Row seen = stored->first();
        bool changedSince = false;
        // Newest first: the oldest change's value before is the one seen.
        for (const ChangeLogEntry& entry : *entries) {
            if (entry.operation != change_operation::kModify)
                continue;
            changedSince = true;
            for (const FieldChange& change : entry.changes)
                if (change.before)
                    seen.insert(change.field, *change.before);
        }
        if (!changedSince)
            continue;
        Row merged = changesOf(row, changed);
        const OtherDeskEdits edits = mergeWithLogged(*entries, seen, seen, stored->first(), merged);
        if (edits.conflicts.isEmpty()) {
            for (auto field = merged.cbegin(); field != merged.cend(); ++field)
                row.insert(field.key(), field.value());
            continue;
        }
        QStringList reasons;
        for (const ConflictingChange& conflict : edits.conflicts)
            reasons << conflictReason(conflict);
        problems << ImportProblem{rows.updatedLines[i], reasons, false};
    }
}

void storeRows(CardStore& db, const TableShape& shape, const QStringList& changed,
               const CheckedRows& rows, ImportProgress& progress) {
    QList<Row> changes;
    changes.reserve(rows.updated.size());
    for (const FileRow& row : rows.updated) {
        progress.step();
        Row change = changesOf(row, changed);
        change.insert(shape.key, row.value(shape.key));
        changes << change;
    }
    updateRows(db, shape.table, shape.key, changes);
    // The ids continue the table order, so the rows keep the file's order.
    const qint64 firstId = lastId(db, shape.table) + 1;
    insertRows(db, shape.table, QStringList{QStringLiteral("id")} + shape.columns,
               rows.added.size(), [&](qsizetype row, QVariantList& values) {
                   progress.step();
                   values[0] = firstId + row;
                   const QStringList& texts = rows.added[row].values();
                   for (qsizetype i = 0; i < texts.size(); ++i)
                       values[i + 1] = texts[i];
               });
}

} // namespace

ImportOutcome importTable(CardStore& db, TransferTable table, const QByteArray& bytes,
                          const ImportOptions& options) {
    const TableShape& shape = shapeOf(table);
    ImportOutcome outcome;
    const FileRecords file = readFile(bytes, shape);
    if (file.refusal) {
        outcome.problems << *file.refusal;
        return outcome;
    }
    ImportProgress progress(options, int(file.records.size()) * 2);
    try {
        db.bulkChange(BulkChange::Import, options.fileName, [&] {
            RecordChecks checks(db, table, file, options);
            CheckedRows rows;
            for (const CsvRecord& record : file.records) {
                progress.step();
                checks.check(record, rows, outcome.problems);
            }
            if (options.fileSaved.isValid() && !rows.updated.isEmpty())
                mergeDesksChanges(db, shape, checks.layout().changed, rows, options.fileSaved,
                                  outcome.problems);
            if (!outcome.problems.isEmpty())
                return;
            storeRows(db, shape, checks.layout().changed, rows, progress);
            outcome.added = int(rows.added.size());
            outcome.updated = int(rows.updated.size());
        });
    } catch (const ImportCancelled&) {
        outcome = ImportOutcome{};
        outcome.cancelled = true;
    }
    return outcome;
}

} // namespace corvanta
