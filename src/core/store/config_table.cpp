/*
 * Reads and writes the single settings record, which is the config table's first row by id, by
 * mapping between Row and ConfigRecord. changeConfigRecord loads the record, lets the caller edit
 * it, and then updates that row by id. When the table is empty, it starts from the schema's column
 * defaults and appends a row.
 */
#include "core/store/config_table.h"

#include "core/store/schema.h"

namespace corvanta {

using namespace config_columns;

namespace {

ConfigRecord configOf(const Row& row) {
    return {row.value(QStringLiteral("id")), row.value(kCommunityNo), row.value(kPort),
            row.value(kFirstSector),         row.value(kLastSector),  row.value(kKeyCode),
            row.value(kVerifyAfterWrite)};
}

Row configRow(const ConfigRecord& config) {
    // The id is left out here: an update matches on it, and an append gets a fresh one.
    return {{kCommunityNo, config.communityNo}, {kPort, config.port},
            {kFirstSector, config.firstSector}, {kLastSector, config.lastSector},
            {kKeyCode, config.keyCode},         {kVerifyAfterWrite, config.verifyAfterWrite}};
}

// What the row reads back as when nothing set its columns.
ConfigRecord newConfig() {
    const TableSchema* schema = findTable(kTable);
    Row defaults;
    for (const QString& column : schema->columns)
        defaults.insert(column, schema->defaultFor(column));
    return configOf(defaults);
}

} // namespace

std::optional<ConfigRecord> loadConfigRecord(const TDM4& db) {
    const std::optional<Row> row = db.firstRow(kTable);
    if (!row)
        return std::nullopt;
    return configOf(*row);
}

void changeConfigRecord(TDM4& db, const std::function<void(ConfigRecord&)>& change) {
    // Loading and writing share one transaction, so whether a row exists is decided and acted on
    // together.
    db.transaction([&] {
        const std::optional<ConfigRecord> stored = loadConfigRecord(db);
        ConfigRecord config = stored.value_or(newConfig());
        change(config);
        if (stored)
            db.update(kTable, QStringLiteral("id"), config.id, configRow(config));
        else
            db.append(kTable, configRow(config));
    });
}

} // namespace corvanta
