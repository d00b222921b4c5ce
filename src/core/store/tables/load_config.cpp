/*
 * Copies the config record into the card settings; verifyAfterWrite is on for any stored text but
 * "0", an empty value included.
 */
#include "core/store/tables/load_config.h"

#include "core/store/tables/config_table.h"

namespace corvanta {

void LoadConfig(const CardStore& db, CardSettings& info) {
    const std::optional<ConfigRecord> config = loadConfigRecord(db);
    if (!config)
        return;
    info.communityNumber = config->communityNo;
    info.port = config->port;
    info.firstSector = config->firstSector;
    info.lastSector = config->lastSector;
    info.keyCode = config->keyCode;
    info.verifyAfterWrite = config->verifyAfterWrite != u"0";
}

} // namespace corvanta
