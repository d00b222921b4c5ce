#include "core/cards/owner_record.h"

#include "core/cards/card_refusal.h"

namespace corvanta {

Tuserinfo LoadOwnerRecord(const TDM4& db, const QString& cardNo) {
    const std::optional<Row> row =
        db.findFirst(QStringLiteral("UserIcinfo"), QStringLiteral("卡号"), cardNo.trimmed());
    if (!row || row->value(QStringLiteral("卡号")).isEmpty())
        throw CardRefusal(QStringLiteral("业主信息出现异常！错误:卡号为空值"));

    Tuserinfo owner;
    owner.CardNo = row->value(QStringLiteral("卡号"));
    owner.username = row->value(QStringLiteral("姓名"));
    owner.phone = row->value(QStringLiteral("电话"));
    owner.address = row->value(QStringLiteral("住址"));
    owner.sfflag = row->value(QStringLiteral("收费标志"));
    owner.sftype = row->value(QStringLiteral("限制类型"));
    owner.sfstd = row->value(QStringLiteral("收费标准"));
    owner.cishu = row->value(QStringLiteral("有效次数"));
    owner.sdflag = row->value(QStringLiteral("时段标志"));
    owner.Edate = row->value(QStringLiteral("有效日期"));
    owner.cweek = row->value(QStringLiteral("星期限制"));
    owner.Stime = row->value(QStringLiteral("起始时间"));
    owner.Etime = row->value(QStringLiteral("截止时间"));
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        const QString name = row->value(QStringLiteral("kzqname%1").arg(slot + 1));
        // A free slot has no floors, whatever its floor column still holds.
        if (name.isEmpty())
            continue;
        owner.Ucname[slot] = name;
        owner.Ufloor[slot] = row->value(QStringLiteral("lc%1").arg(slot + 1));
    }
    return owner;
}

OwnerCardInputs LoadOwnerCardInputs(const TDM4& db, const QString& cardNo) {
    OwnerCardInputs inputs{LoadOwnerRecord(db, cardNo), {}};
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        const QString& building = inputs.owner.Ucname[slot];
        if (building.isEmpty())
            continue;
        const auto device =
            db.findFirst(QStringLiteral("controlinfo"), QStringLiteral("ControlName"), building);
        if (device)
            inputs.devices[slot] = device->value(QStringLiteral("ControlNo"));
    }
    return inputs;
}

} // namespace corvanta
