/*
 * Checks one imported property-card row. It checks that the card number is present and in range,
 * that the holder's name, telephone and department are within their lengths, and that the
 * cancelled flag is 0 or 1. It reads nothing from the context, so each row is judged on its own
 * here. stored is the file row unchanged.
 */
#include "core/base/record_limits.h"
#include "core/records/property_rules.h"
#include "core/store/tables/property_card_table.h"
#include "core/transfer/field_checks.h"
#include "core/transfer/row_checks.h"

namespace corvanta {

using namespace property_card_columns;

QStringList checkPropertyRow(const FileRow& file, CheckContext&, FileRow& stored) {
    QStringList reasons;
    stored = file;
    const QString cardNo = file.value(kCardNo);
    if (cardNo.isEmpty())
        reasons << QStringLiteral("卡号不能为空");
    else if (!isPropertyCardNo(cardNo))
        reasons << QStringLiteral("卡号“%1”不在%2到%3之间")
                       .arg(cardNo)
                       .arg(kFirstPropertyCardNo)
                       .arg(kLastPropertyCardNo);
    checkLength(reasons, file, kHolderName, kPersonNameLength);
    checkLength(reasons, file, kHolderTel, kTelLength);
    checkLength(reasons, file, kDepartment, kDepartmentLength);
    checkFlag(reasons, file, kCancelled, QStringLiteral("0（否）或1（是）"));
    return reasons;
}

} // namespace corvanta
