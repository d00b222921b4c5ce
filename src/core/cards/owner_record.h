#pragma once

#include "core/store/tdm4.h"

#include <QString>
#include <array>

namespace corvanta {

inline constexpr int kBuildingSlots = 8;

// An owner's row as the owner card needs it; slot i of the row (kzqname i,
// lc i) is entry i-1 of Ucname and Ufloor.
struct Tuserinfo {
    QString CardNo;
    QString username;
    QString phone;
    QString address;
    QString sfflag;
    QString sftype; // limit type: "1" first = use count, "1" second = expiry date
    QString sfstd;
    QString cishu;  // number of uses, decimal
    QString sdflag; // "1" = weekday and time window on
    QString Edate;  // expiry date, year/month/day
    QString cweek;  // seven weekday flags, Sunday first
    QString Stime;
    QString Etime;
    std::array<QString, kBuildingSlots> Ucname; // building names
    std::array<QString, kBuildingSlots> Ufloor; // 80 floor flags each
};

// The owner whose 卡号 equals the trimmed card number. Throws CardRefusal when
// there is no such owner or the row cannot be read whole, so no card is ever
// built from an empty or partial record.
Tuserinfo LoadOwnerRecord(const TDM4& db, const QString& cardNo);

} // namespace corvanta
