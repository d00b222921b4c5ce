#pragma once

#include "core/store/tables/card_store.h"

namespace corvanta {

// Makes a second desk's save land between this desk's check and its write:
// before the next row goes into table, a row with the same value in column
// goes in first. Lasts as long as db's connection.
inline void secondDeskSavesFirst(CardStore& db, const QString& table, const QString& column) {
    db.exec(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS \"second_desk_%1\" BEFORE INSERT ON "
                           "\"%1\" BEGIN INSERT INTO \"%1\" (\"id\", \"%2\") VALUES "
                           "(NEW.\"id\" + 1000000, NEW.\"%2\"); END")
                .arg(table, column));
}

} // namespace corvanta
