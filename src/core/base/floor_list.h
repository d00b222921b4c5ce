#pragma once

#include <QString>
#include <optional>

namespace corvanta {

// The floors of a building slot as people write them: "1-5,8,80", ascending,
// runs as ranges; empty when no floor is allowed.
QString floorListFromFlags(const QString& flags);

// The 80 floor flags ("1" = allowed) of a floor list; the separator may be a
// comma or a full-width comma, blanks around the parts are ignored. On a bad
// list, `error` says why and the result is empty.
struct FloorListParse {
    std::optional<QString> flags;
    QString error;
};
FloorListParse flagsFromFloorList(const QString& list);

} // namespace corvanta
