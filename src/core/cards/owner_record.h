#pragma once

#include "core/store/owner_table.h"

#include <QString>
#include <array>

namespace corvanta {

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
// there is no such owner, so no card is ever built from an empty record, and
// StoreError when the database fails.
Tuserinfo LoadOwnerRecord(const TDM4& db, const QString& cardNo);

// The device number of each building slot: the number of the device the
// slot's building names, empty for a free slot or a building no device has.
using BuildingDevices = std::array<QString, kBuildingSlots>;

// Everything the owner card is made of, looked up before it is encoded.
struct OwnerCardInputs {
    Tuserinfo owner;
    BuildingDevices devices;
};

// The owner's record and the devices of its buildings. Throws as
// LoadOwnerRecord does.
OwnerCardInputs LoadOwnerCardInputs(const TDM4& db, const QString& cardNo);

} // namespace corvanta
