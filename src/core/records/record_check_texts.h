/*
 * Holds every fixed text the record check shows, in Chinese: verdicts on whether an owner's card
 * matches the owner's stored record, the labels of the parts that can differ, and verdicts for a
 * cancelled, unknown or unusable owner and for a property card that is in service, cancelled or
 * unknown.
 */
#pragma once

#include <QString>

namespace corvanta {

// Every text the comparison shows, in one place.
namespace record_check_text {
inline const QString kOwnerMatches = QStringLiteral("档案核对：卡片内容与业主当前档案一致");
// Ends in a colon, so it reads as the head of a list, such as the labels below joined with
// kPartSeparator.
inline const QString kOwnerDiffers =
    QStringLiteral("档案核对：卡片内容与业主当前档案不一致，不同之处：");
inline const QString kPartSeparator = QStringLiteral("、");
inline const QString kCommunity = QStringLiteral("小区编号");
inline const QString kBuildings = QStringLiteral("楼宇");
inline const QString kFloors = QStringLiteral("楼层");
inline const QString kUses = QStringLiteral("有效次数");
inline const QString kExpiry = QStringLiteral("有效日期");
inline const QString kWindow = QStringLiteral("星期时段");
inline const QString kOwnerCancelled =
    QStringLiteral("档案核对：该业主已注销（已列入黑名单），此卡不应再使用");
inline const QString kOwnerUnknown = QStringLiteral("档案核对：数据库中已没有该卡号的业主");
inline const QString kOwnerUnusable =
    QStringLiteral("档案核对：该业主的档案有误，无法按档案生成卡片内容进行核对");
inline const QString kPropertyInService = QStringLiteral("档案核对：该物业卡在册，未注销");
inline const QString kPropertyCancelled =
    QStringLiteral("档案核对：该物业卡已注销，此卡不应再使用");
inline const QString kPropertyUnknown = QStringLiteral("档案核对：数据库中没有该卡号的物业卡");
} // namespace record_check_text

} // namespace corvanta
