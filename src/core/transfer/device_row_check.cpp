/*
 * Checks one imported row of the device table. It checks that the building name is present and
 * within its length, that the device number is in range and held by no other building, and that
 * four timing fields are whole seconds. Reasons accumulate instead of stopping at the first, so a
 * refused line reports every problem. stored starts as a copy of the file row and gets the seconds
 * rewritten as plain decimal text. context.deviceNumbers carries number ownership from row to row
 * across the file.
 */
#include "core/base/record_limits.h"
#include "core/records/device_rules.h"
#include "core/records/shared_card_numbers.h"
#include "core/store/tables/device_table.h"
#include "core/transfer/field_checks.h"
#include "core/transfer/row_checks.h"

namespace corvanta {

namespace {

// The four response times: whole seconds, stored as plain decimal text.
void checkSeconds(QStringList& reasons, const FileRow& file, FileRow& stored, const QString& column,
                  const QString& label, int most) {
    const QString value = file.value(column);
    if (!isDeviceSeconds(value, most)) {
        reasons << QStringLiteral("%1（%2）“%3”不是%4到%5之间的整数")
                       .arg(label, column, value)
                       .arg(kFirstDeviceSeconds)
                       .arg(most);
        // A refused value stays in stored as the file spelled it; the row is refused anyway.
        return;
    }
    // Converting and printing back stores the plain decimal form of whatever spelling
    // isDeviceSeconds accepted.
    stored.insert(column, QString::number(value.toInt()));
}

// A number another building holds, in the database or on an earlier line, is
// refused; this row's building then holds its number and no longer the one
// it had, so a later line may take that.
void checkNumberFree(QStringList& reasons, const QString& number, const QString& name,
                     CheckContext& context) {
    const QString key = cardNumberKey(number);
    // Only the first holder other than this building is named, so a number shared by several
    // buildings gives one reason.
    for (const QString& holder : context.deviceNumbers.values(key))
        if (holder != name) {
            reasons << deviceNumberTakenWarning(number, holder);
            break;
        }
    // Every entry naming this building is dropped, under any number, before it is recorded under
    // its new key. For example, if building A held 7 in the database and the file gives it 8, a
    // later line may give 7 to B.
    context.deviceNumbers.removeIf(
        [&](const QMultiHash<QString, QString>::iterator& entry) { return *entry == name; });
    // The insert happens even when the number was refused, so a later line claiming the same
    // number is refused as well.
    context.deviceNumbers.insert(key, name);
}

} // namespace

QStringList checkDeviceRow(const FileRow& file, CheckContext& context, FileRow& stored) {
    QStringList reasons;
    stored = file;
    const QString name = file.value(device_columns::kName);
    if (name.isEmpty())
        reasons << QStringLiteral("楼宇名称不能为空");
    checkLength(reasons, file, device_columns::kName, kBuildingNameLength);
    const QString number = file.value(device_columns::kNumber);
    if (number.isEmpty())
        reasons << QStringLiteral("设备编号不能为空");
    else if (!isDeviceNumber(number))
        reasons << QStringLiteral("设备编号“%1”不是%2到%3之间的整数")
                       .arg(number)
                       .arg(kFirstDeviceNo)
                       .arg(kLastDeviceNo);
    else
        checkNumberFree(reasons, number, name, context);
    // The three response times share one upper bound; the visitor wait has its own.
    checkSeconds(reasons, file, stored, device_columns::kManualResponse,
                 QStringLiteral("手动选层响应时间"), kLastResponseSeconds);
    checkSeconds(reasons, file, stored, device_columns::kAutomaticResponse,
                 QStringLiteral("自动选层响应时间"), kLastResponseSeconds);
    checkSeconds(reasons, file, stored, device_columns::kActionResponse,
                 QStringLiteral("设备动作响应时间"), kLastResponseSeconds);
    checkSeconds(reasons, file, stored, device_columns::kVisitorWait,
                 QStringLiteral("访客联动等待时间"), kLastVisitorWaitSeconds);
    return reasons;
}

} // namespace corvanta
