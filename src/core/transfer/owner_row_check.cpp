/*
 * Checks one imported row of the owner table. It covers the card number's form, text lengths, the
 * two flags, use limits, stored date and time forms, the week mask, and each building slot with
 * its floor list. Every check appends to one reasons list, so a refused line names all its faults.
 * stored starts as a copy of the file row. A missing save moment is filled in, and each slot's
 * floor list is rewritten as the table's flag string. The context supplies the known buildings and
 * the import's date and time; this check adds nothing to it.
 */
#include "core/base/floor_list.h"
#include "core/base/record_limits.h"
#include "core/records/owner_rules.h"
#include "core/records/whole_numbers.h"
#include "core/store/tables/owner_table.h"
#include "core/transfer/field_checks.h"
#include "core/transfer/row_checks.h"

namespace corvanta {

namespace {

namespace columns = owner_columns;

void checkCardNo(QStringList& reasons, const QString& cardNo) {
    // Each outcome of checkCardNoForm has its own case; Ok adds no reason.
    switch (checkCardNoForm(cardNo)) {
    case CardNoCheck::Empty:
        reasons << QStringLiteral("卡号不能为空");
        break;
    case CardNoCheck::Placeholder:
    case CardNoCheck::Taken:
        reasons << QStringLiteral("卡号“%1”不是有效卡号").arg(cardNo);
        break;
    case CardNoCheck::TooLarge:
        reasons << QStringLiteral("卡号“%1”超出最大值%2").arg(cardNo).arg(kLastOwnerCardNo);
        break;
    case CardNoCheck::Ok:
        break;
    }
}

void checkUseLimits(QStringList& reasons, const FileRow& file) {
    const QString limitType = file.value(columns::kLimitType);
    if (!isFlags(limitType, 2))
        reasons << QStringLiteral("限制类型“%1”应为00、01、10或11").arg(limitType);
    const QString uses = file.value(columns::kUses);
    // At least one digit is required, so an empty count is refused, as is one longer than
    // kUseCountDigits.
    if (!isDigits(uses, 1, kUseCountDigits))
        reasons << QStringLiteral("有效次数“%1”应为最多%2位的数字").arg(uses).arg(kUseCountDigits);
}

// Checks the columns of one stored form of a moment, the last of them the
// moment of the save: a row typed in a spreadsheet may leave that one out, and
// it is saved now, as the add window would.
void checkMoments(QStringList& reasons, const FileRow& file, FileRow& stored,
                  const QStringList& columns, const QString& now, bool (*fits)(const QString&),
                  const QString& form) {
    for (const QString& column : columns) {
        const QString moment = file.value(column);
        // Only the last column may be empty. If both expiry and created date are empty, the expiry
        // is refused and the created date becomes context.today.
        if (column == columns.last() && moment.isEmpty())
            stored.insert(column, now);
        else if (!fits(moment))
            reasons << QStringLiteral("%1“%2”不是%3").arg(column, moment, form);
    }
}

// Each used slot names a building of the database once, with a floor list
// the file spells as the export does; the row to store holds the floors as
// the table does.
void checkBuildings(QStringList& reasons, const FileRow& file, const CheckContext& context,
                    FileRow& stored) {
    QSet<QString> seen;
    for (int slot = 1; slot <= kBuildingSlots; ++slot) {
        const QString nameColumn = columns::building(slot - 1);
        const QString floorColumn = columns::floors(slot - 1);
        const QString name = file.value(nameColumn);
        const QString floors = file.value(floorColumn);
        // An empty name marks an unused slot. Its floor column is cleared in stored whatever the
        // file held, and a non-blank floor list there is refused.
        if (name.isEmpty()) {
            if (!floors.trimmed().isEmpty())
                reasons << QStringLiteral("%1有楼层，%2却没有楼宇").arg(floorColumn, nameColumn);
            stored.insert(floorColumn, QStringLiteral(""));
            continue;
        }
        // An unknown name is not also reported as repeated. It still goes into seen, so the row
        // does not also get the no-building reason.
        if (!context.buildings.contains(name))
            reasons << QStringLiteral("楼宇“%1”不存在").arg(name);
        else if (seen.contains(name))
            reasons << QStringLiteral("楼宇“%1”出现了两次").arg(name);
        seen.insert(name);
        // Floors are parsed even for an unknown or repeated building, so one line reports its
        // floor errors too.
        const FloorListParse parsed = flagsFromFloorList(floors);
        if (!parsed.flags)
            reasons << QStringLiteral("%1：%2").arg(floorColumn, parsed.error);
        else
            stored.insert(floorColumn, *parsed.flags);
    }
    // A row must name at least one building, in any slot.
    if (seen.isEmpty())
        reasons << QStringLiteral("没有可用楼宇");
}

} // namespace

QStringList checkOwnerRow(const FileRow& file, CheckContext& context, FileRow& stored) {
    QStringList reasons;
    stored = file;
    checkCardNo(reasons, file.value(columns::kCardNo));
    checkLength(reasons, file, columns::kName, kPersonNameLength);
    checkLength(reasons, file, columns::kAddress, kAddressLength);
    checkLength(reasons, file, columns::kTel, kTelLength);
    checkFlag(reasons, file, columns::kInService, QStringLiteral("1（使用中）或0（已注销）"));
    checkUseLimits(reasons, file);
    // Dates default to context.today and times to context.now. Both are fixed when the context is
    // built for the import, so every row left blank gets the same moment.
    checkMoments(reasons, file, stored, {columns::kExpiry, columns::kCreatedDate}, context.today,
                 isStoredDate, QStringLiteral("“2099/01/01”形式的日期"));
    const QString week = file.value(columns::kWeekMask);
    if (!isFlags(week, 7))
        reasons << QStringLiteral("星期限制“%1”应为7个0或1").arg(week);
    checkMoments(reasons, file, stored,
                 {columns::kStartTime, columns::kEndTime, columns::kCreatedTime}, context.now,
                 isStoredTime, QStringLiteral("“01:00:00”形式的时间"));
    checkFlag(reasons, file, columns::kWindowFlag, QStringLiteral("0或1"));
    checkBuildings(reasons, file, context, stored);
    return reasons;
}

} // namespace corvanta
