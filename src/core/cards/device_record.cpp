#include "core/cards/device_record.h"

#include "core/cards/card_refusal.h"

namespace corvanta {

TDeviceinfo LoadDeviceRecord(const TDM4& db, const QString& buildingName) {
    const auto row =
        db.findFirst(QStringLiteral("controlinfo"), QStringLiteral("ControlName"), buildingName);
    if (!row)
        throw CardRefusal(QStringLiteral("未找到楼宇“%1”的设备信息，未制卡！").arg(buildingName));
    return {row->value(QStringLiteral("ControlNo")), row->value(QStringLiteral("ControlName")),
            row->value(QStringLiteral("sxtime")),    row->value(QStringLiteral("dxtime")),
            row->value(QStringLiteral("kzqtime")),   row->value(QStringLiteral("fkldtime"))};
}

} // namespace corvanta
