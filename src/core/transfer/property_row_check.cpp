#include "core/records/property_rules.h"
#include "core/store/record_limits.h"
#include "core/transfer/field_checks.h"
#include "core/transfer/row_checks.h"

namespace corvanta {

QStringList checkPropertyRow(const FileRow& file, const CheckContext&, FileRow& stored) {
    QStringList reasons;
    stored = file;
    const QString cardNo = file.value(QStringLiteral("卡号"));
    if (cardNo.isEmpty())
        reasons << QStringLiteral("卡号不能为空");
    else if (!isPropertyCardNo(cardNo))
        reasons << QStringLiteral("卡号“%1”不在%2到%3之间")
                       .arg(cardNo)
                       .arg(kFirstPropertyCardNo)
                       .arg(kLastPropertyCardNo);
    checkLength(reasons, file, QStringLiteral("持卡人姓名"), kPersonNameLength);
    checkLength(reasons, file, QStringLiteral("持卡人电话"), kTelLength);
    checkLength(reasons, file, QStringLiteral("所属部门"), kDepartmentLength);
    checkFlag(reasons, file, QStringLiteral("注销状态"), QStringLiteral("0（否）或1（是）"));
    return reasons;
}

} // namespace corvanta
