#include "core/store/tables/config_table.h"

#include "core/store/tables/desk_settings.h"

namespace corvanta {

using namespace config_columns;

ConfigRecord configOf(const Row& row) {
    return {row.value(QStringLiteral("id")), row.value(kCommunityNo),  row.value(kPort),
            row.value(kFirstSector),         row.value(kLastSector),   row.value(kKeyCode),
            row.value(kVerifyAfterWrite),    row.value(kBackupFolder), row.value(kBackupsKept)};
}

Row configRow(const ConfigRecord& config) {
    return {{kCommunityNo, config.communityNo},   {kPort, config.port},
            {kFirstSector, config.firstSector},   {kLastSector, config.lastSector},
            {kKeyCode, config.keyCode},           {kVerifyAfterWrite, config.verifyAfterWrite},
            {kBackupFolder, config.backupFolder}, {kBackupsKept, config.backupsKept}};
}

namespace {

// What the row reads back as when nothing set its columns.
ConfigRecord newConfig(const CardStore& db) {
    const TableSchema* schema = db.schema().find(kTable);
    Row defaults;
    for (const QString& column : schema->columns)
        defaults.insert(column, schema->defaultFor(column));
    return configOf(defaults);
}

// On a server the reader's port is this desk's, from its settings file; a desk
// that has set none starts from a new database's port, never another desk's.
QString deskPort(const CardStore& db) {
    const QString port = loadDeskSettings(db).value(kPort);
    return port.isEmpty() ? defaultConfigRow().value(kPort) : port;
}

std::optional<ConfigRecord> storedConfigRecord(const CardStore& db) {
    const std::optional<Row> row = db.firstRow(kTable);
    if (!row)
        return std::nullopt;
    return configOf(*row);
}

} // namespace

Row defaultConfigRow() {
    return Row{{kCommunityNo, QStringLiteral("1")},
               {kPort, QStringLiteral("COM1")},
               {kFirstSector, QStringLiteral("1")},
               {kLastSector, QStringLiteral("4")},
               {kKeyCode, QStringLiteral("FFFFFF")}};
}

std::optional<ConfigRecord> loadConfigRecord(const CardStore& db) {
    std::optional<ConfigRecord> config = storedConfigRecord(db);
    if (config && keepsDeskSettingsApart(db))
        config->port = deskPort(db);
    return config;
}

// The settings file is written inside the transaction, so a file that cannot
// be written leaves the estate's settings as they were too.
void changeConfigRecord(CardStore& db, const std::function<void(ConfigRecord&)>& change) {
    db.transaction([&] {
        const std::optional<ConfigRecord> stored = storedConfigRecord(db);
        ConfigRecord config = stored.value_or(newConfig(db));
        const bool apart = keepsDeskSettingsApart(db);
        const QString storedPort = config.port;
        const QString portBefore = apart ? deskPort(db) : storedPort;
        config.port = portBefore;
        change(config);
        if (apart) {
            if (config.port != portBefore)
                changeDeskSettings(db, {{kPort, config.port}});
            config.port = storedPort;
        }
        if (stored)
            db.update(kTable, QStringLiteral("id"), config.id, configRow(config));
        else
            db.append(kTable, configRow(config));
    });
}

} // namespace corvanta
