/*
 * Holds the Chinese captions, value words and action words that change_log_words shows logged
 * changes with, in place of the stored column names and raw values.
 */
#pragma once

#include <QString>

namespace corvanta {

// The words the change log names fields and values by, as the windows name
// them; some are the stored names themselves.
namespace change_log_text {
inline const QString kDeviceNumber = QStringLiteral("设备编号");
inline const QString kBuildingName = QStringLiteral("楼宇名称");
inline const QString kManualResponse = QStringLiteral("手动选层响应时间");
inline const QString kAutomaticResponse = QStringLiteral("自动选层响应时间");
inline const QString kActionResponse = QStringLiteral("设备动作响应时间");
inline const QString kVisitorWait = QStringLiteral("访客联动等待时间");

inline const QString kCardNo = QStringLiteral("卡号");
inline const QString kOwnerName = QStringLiteral("业主姓名");
inline const QString kOwnerAddress = QStringLiteral("业主地址");
inline const QString kOwnerTel = QStringLiteral("业主电话");
// One caption serves both the owner's in-service column and the property card's cancelled column.
inline const QString kState = QStringLiteral("状态");
// These two name the two flags that limitChanges splits the owner's limit type into, one line per
// flag.
inline const QString kUseLimit = QStringLiteral("次数限制");
inline const QString kExpiryLimit = QStringLiteral("有效期限制");
inline const QString kUses = QStringLiteral("有效次数");
inline const QString kExpiry = QStringLiteral("有效期至");
inline const QString kChargeStandard = QStringLiteral("收费标准");
inline const QString kChargeFlag = QStringLiteral("收费标志");
inline const QString kWeekMask = QStringLiteral("星期限制");
inline const QString kStartTime = QStringLiteral("起始时间");
inline const QString kEndTime = QStringLiteral("截止时间");
inline const QString kWindow = QStringLiteral("星期和时段设置");
inline const QString kCreatedDate = QStringLiteral("创建日期");
inline const QString kCreatedTime = QStringLiteral("创建时间");
inline const QString kOwnerRemark = QStringLiteral("备注信息");
// The %1 is filled by QString::arg with the building slot number, counted from 1.
inline const QString kBuilding = QStringLiteral("楼宇%1");
inline const QString kFloors = QStringLiteral("可用楼层%1");

inline const QString kHolderName = QStringLiteral("持卡人姓名");
inline const QString kHolderTel = QStringLiteral("持卡人电话");
inline const QString kDepartment = QStringLiteral("所属部门");
inline const QString kRemark = QStringLiteral("备注");

inline const QString kUserName = QStringLiteral("用户名");
inline const QString kPassword = QStringLiteral("密码");
inline const QString kRight = QStringLiteral("权限");

inline const QString kCommunityNo = QStringLiteral("小区编号");
inline const QString kPort = QStringLiteral("串口编号");
inline const QString kFirstSector = QStringLiteral("开始扇区");
inline const QString kLastSector = QStringLiteral("截止扇区");
inline const QString kKeyCode = QStringLiteral("密码标识");
inline const QString kVerifyAfterWrite = QStringLiteral("写卡后校验");

inline const QString kInService = QStringLiteral("使用中");
// What an owner state of "0" shows as; changeActionWords also reads a change to "0" as a
// blacklisting.
inline const QString kBlacklisted = QStringLiteral("已列入黑名单");
inline const QString kCancelled = QStringLiteral("已注销");
// onOff shows only "1" as on; any other value, an empty one included, shows as off.
inline const QString kOn = QStringLiteral("开");
inline const QString kOff = QStringLiteral("关");
// Shown for a weekday mask with no day set and for a floor list that comes out empty.
inline const QString kNone = QStringLiteral("无");
// Account rights "1" and "0" show as these; any other value shows as stored.
inline const QString kAdministratorRight = QStringLiteral("管理员");
inline const QString kOperatorRight = QStringLiteral("操作员");

// Action words that changeActionWords puts in place of the stored operation for blacklist and
// cancellation changes.
inline const QString kBlacklist = QStringLiteral("加入黑名单");
inline const QString kUnblacklist = QStringLiteral("移出黑名单");
inline const QString kCancel = QStringLiteral("注销");
inline const QString kUncancel = QStringLiteral("撤销注销");
} // namespace change_log_text

} // namespace corvanta
