/*
 * Copies the stored configuration row's fields into info; with no row, info keeps every value it
 * had.
 */
#include "core/store/load_config.h"

#include "core/store/config_table.h"

namespace corvanta {

void LoadConfig(const TDM4& db, Tiniinfo& info) {
    const std::optional<ConfigRecord> config = loadConfigRecord(db);
    if (!config)
        return;
    info.xiaoquno = config->communityNo;
    info.ComPort = config->port;
    info.sSec = config->firstSector;
    info.eSec = config->lastSector;
    info.pwss = config->keyCode;
    // Only the exact text "0" turns verifying off; empty or any other text leaves it on.
    info.verifyAfterWrite = config->verifyAfterWrite != u"0";
}

} // namespace corvanta
