/*
 * Builds the configuration row a new database starts with, each setting stored as text under its
 * config column name.
 */
#include "core/store/tables/default_config.h"

#include "core/store/tables/config_table.h"

namespace corvanta {

Row defaultConfigRow() {
    using namespace config_columns;
    return Row{{kCommunityNo, QStringLiteral("1")},
               {kPort, QStringLiteral("COM1")},
               {kFirstSector, QStringLiteral("1")},
               {kLastSector, QStringLiteral("4")},
               {kKeyCode, QStringLiteral("FFFFFF")}};
}

} // namespace corvanta
