#pragma once

#include "core/base/record_limits.h"

#include <QString>
#include <array>

namespace corvanta {

// An owner with every stored field as text. Building slot i is the
// building's name and its 80 floor flags ("1" = floor allowed); a slot with
// no name is free.
struct OwnerRecord {
    QString id;
    QString cardNo;
    QString name;
    QString address;
    QString tel;
    QString inService;
    QString limitType; // "1" first = use count on, "1" second = expiry date on
    QString uses;
    QString expiry; // yyyy/MM/dd
    QString chargeStandard;
    QString chargeFlag;
    QString weekMask; // seven flags, Sunday first
    QString startTime;
    QString endTime;
    QString windowFlag; // "1" = weekday and time window on
    QString createdDate;
    QString createdTime;
    QString remark;
    std::array<QString, kBuildingSlots> buildings;
    std::array<QString, kBuildingSlots> floors;
};

} // namespace corvanta
