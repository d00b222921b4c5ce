#pragma once

#include <QString>

namespace corvanta {

// The captions of the list of cards about to expire, the stored names among
// them, and the mark of an expired one.
namespace expiring_text {
inline const QString kCardNo = QStringLiteral("卡号");
inline const QString kName = QStringLiteral("姓名");
inline const QString kTel = QStringLiteral("电话");
inline const QString kAddress = QStringLiteral("住址");
inline const QString kExpiry = QStringLiteral("有效日期");
inline const QString kDaysLeft = QStringLiteral("剩余天数");
inline const QString kExpired = QStringLiteral("已过期");
} // namespace expiring_text

} // namespace corvanta
