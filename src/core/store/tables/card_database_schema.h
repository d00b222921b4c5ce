#pragma once

#include "core/store/engine/table_schema.h"

namespace corvanta {

// Bumped whenever a table, column or index is added, with a step of the
// upgrade.
// 1: the eight tables; 2: unique keys, and no NULL where the windows store text;
// 3: the card log, and the write-verify switch of the configuration;
// 4: the serial number of the card in the card log, and its index;
// 5: the change log of the records, and its index by record;
// 6: the login guard, the days of the daily backup, and its folder and count
//    in the settings; the desk that wrote each card, in the card log.
inline constexpr int kSchemaVersion = 6;

// Every table the system keeps, and how an older card database is brought up
// to date; windows and rules name nothing else.
const DatabaseSchema& cardDatabaseSchema();

} // namespace corvanta
