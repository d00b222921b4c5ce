#pragma once

#include "core/store/tdm4.h"

#include <QString>

namespace corvanta {

// A device's row as the setting card needs it.
struct TDeviceinfo {
    QString ConNo;
    QString ConName;
    QString Con_sxtime;   // manual floor-selection response, seconds
    QString Con_dxtime;   // automatic floor-selection response, seconds
    QString Con_kzqtime;  // device action response, seconds
    QString Con_fkldtime; // visitor linkage wait, seconds
};

// The device whose ControlName is buildingName. Throws CardRefusal when there
// is none, so no setting card is built from an empty record.
TDeviceinfo LoadDeviceRecord(const TDM4& db, const QString& buildingName);

} // namespace corvanta
