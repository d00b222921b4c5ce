/*
 * Turns stored change log rows into words: table names, field captions, value words and an entry's
 * action. fieldCaptions maps each audited table's columns to captions; an owner column not listed
 * falls back to a numbered building or floor caption, and anything else to bulkFieldWords.
 * shownChanges walks an entry's changes, splits the owner's limit type into one line per flag, and
 * renders each side through changeValueWords, with a change's note in place of an after value that
 * was never logged. changeActionWords picks a more specific action word from the operation and the
 * state change the entry carries.
 */
#include "core/records/change_log_words.h"

#include "core/base/floor_list.h"
#include "core/base/record_limits.h"
#include "core/records/change_log_texts.h"
#include "core/store/tables/config_table.h"
#include "core/store/tables/device_table.h"
#include "core/store/tables/owner_table.h"
#include "core/store/tables/property_card_table.h"

#include <QHash>
#include <QStringList>

namespace corvanta {

namespace {

using ColumnWords = QHash<QString, QString>;

const QHash<QString, ColumnWords>& fieldCaptions() {
    namespace text = change_log_text;
    // Built on the first call as a function-local static and shared by every later call.
    static const QHash<QString, ColumnWords> captions{
        {device_columns::kTable,
         {{device_columns::kNumber, text::kDeviceNumber},
          {device_columns::kName, text::kBuildingName},
          {device_columns::kManualResponse, text::kManualResponse},
          {device_columns::kAutomaticResponse, text::kAutomaticResponse},
          {device_columns::kActionResponse, text::kActionResponse},
          {device_columns::kVisitorWait, text::kVisitorWait}}},
        {owner_columns::kTable,
         {{owner_columns::kCardNo, text::kCardNo},
          {owner_columns::kName, text::kOwnerName},
          {owner_columns::kAddress, text::kOwnerAddress},
          {owner_columns::kTel, text::kOwnerTel},
          {owner_columns::kInService, text::kState},
          {owner_columns::kUses, text::kUses},
          {owner_columns::kExpiry, text::kExpiry},
          {owner_columns::kChargeStandard, text::kChargeStandard},
          {owner_columns::kChargeFlag, text::kChargeFlag},
          {owner_columns::kWeekMask, text::kWeekMask},
          {owner_columns::kStartTime, text::kStartTime},
          {owner_columns::kEndTime, text::kEndTime},
          {owner_columns::kWindowFlag, text::kWindow},
          {owner_columns::kCreatedDate, text::kCreatedDate},
          {owner_columns::kCreatedTime, text::kCreatedTime},
          {owner_columns::kRemark, text::kOwnerRemark}}},
        {property_card_columns::kTable,
         {{property_card_columns::kCardNo, text::kCardNo},
          {property_card_columns::kHolderName, text::kHolderName},
          {property_card_columns::kHolderTel, text::kHolderTel},
          {property_card_columns::kDepartment, text::kDepartment},
          {property_card_columns::kCancelled, text::kState},
          {property_card_columns::kRemark, text::kRemark}}},
        {audited_column::kBlacklistTable,
         {{audited_column::kBlacklistCardNo, text::kCardNo},
          {audited_column::kBlacklistRemark, text::kRemark}}},
        {audited_column::kAccountTable,
         {{audited_column::kUserName, text::kUserName},
          {audited_column::kPassword, text::kPassword},
          {audited_column::kRight, text::kRight}}},
        {config_columns::kTable,
         {{config_columns::kCommunityNo, text::kCommunityNo},
          {config_columns::kPort, text::kPort},
          {config_columns::kFirstSector, text::kFirstSector},
          {config_columns::kLastSector, text::kLastSector},
          {config_columns::kKeyCode, text::kKeyCode},
          {config_columns::kVerifyAfterWrite, text::kVerifyAfterWrite}}},
    };
    return captions;
}

// The building slot a column of the owner table with this prefix names, from
// 1; 0 for any other column.
int slotOf(const QString& field, const QString& prefix) {
    if (!field.startsWith(prefix))
        return 0;
    bool ok = false;
    const int slot = field.mid(prefix.size()).toInt(&ok);
    // A suffix that is not a whole number from 1 to kBuildingSlots gives 0, which changeFieldWords
    // and ownerValueWords read as no slot.
    return ok && slot >= 1 && slot <= kBuildingSlots ? slot : 0;
}

QString onOff(const QString& flag) {
    return flag == u"1" ? change_log_text::kOn : change_log_text::kOff;
}

// Mask position 7 is Monday, position 1 Sunday; the days are named Monday first.
QString weekdayWords(const QString& mask) {
    static const QStringList names{QStringLiteral("星期一"), QStringLiteral("星期二"),
                                   QStringLiteral("星期三"), QStringLiteral("星期四"),
                                   QStringLiteral("星期五"), QStringLiteral("星期六"),
                                   QStringLiteral("星期日")};
    QStringList days;
    for (int day = 0; day < names.size(); ++day)
        if (mask.mid(6 - day, 1) == u"1")
            days << names[day];
    return days.isEmpty() ? change_log_text::kNone : days.join(u'、');
}

QString ownerValueWords(const QString& field, const QString& value) {
    // Owner state values other than "1" and "0" fall through and show as stored.
    if (field == owner_columns::kInService) {
        if (value == u"1")
            return change_log_text::kInService;
        if (value == u"0")
            return change_log_text::kBlacklisted;
    }
    if (field == owner_columns::kWindowFlag)
        return onOff(value);
    if (field == owner_columns::kWeekMask)
        return weekdayWords(value);
    if (slotOf(field, owner_columns::kFloorsPrefix) > 0) {
        // Floor flags show as the list floorListFromFlags makes, or as the none word when that
        // list is empty.
        const QString floors = floorListFromFlags(value);
        return floors.isEmpty() ? change_log_text::kNone : floors;
    }
    return value;
}

// Where a bulk row names several tables, each count's field begins with its
// table's name.
QString bulkFieldWords(const QString& field) {
    // The separator is the full-width colon; a field "T：n" becomes the words for table T followed
    // by "：n", and a field without one shows unchanged.
    const qsizetype colon = field.indexOf(u'：');
    if (colon < 0)
        return field;
    return changeTableWords(field.left(colon)) + field.mid(colon);
}

std::optional<FieldChange> changeOf(const ChangeLogEntry& entry, const QString& field) {
    for (const FieldChange& change : entry.changes)
        if (change.field == field)
            return change;
    return std::nullopt;
}

// The two flags of the limit type, use count first, each on its own line.
QList<ShownChange> limitChanges(const FieldChange& change) {
    QList<ShownChange> shown;
    const QStringList fields{change_log_text::kUseLimit, change_log_text::kExpiryLimit};
    for (int flag = 0; flag < fields.size(); ++flag) {
        // Flag 0 reads the first digit, the use limit, and flag 1 the second, the expiry limit; a
        // side with no logged value shows empty. Before "10" and after "11" give only the
        // expiry-limit line, 关→开.
        const auto side = [flag](const std::optional<QString>& value) {
            return value ? onOff(value->mid(flag, 1)) : QString();
        };
        const QString before = side(change.before);
        const QString after = side(change.after);
        // A flag that did not change shows no line, so a limit-type change can show none at all.
        if (before != after)
            shown << ShownChange{fields[flag], before, after};
    }
    return shown;
}

} // namespace

QString changeTableWords(const QString& table) {
    return auditedTableWords(table);
}

QString changeFieldWords(const QString& table, const QString& field) {
    const auto columns = fieldCaptions().find(table);
    // A table with no captions at all sends each of its fields to bulkFieldWords.
    if (columns == fieldCaptions().end())
        return bulkFieldWords(field);
    if (const auto caption = columns->find(field); caption != columns->end())
        return *caption;
    if (table == owner_columns::kTable) {
        if (const int slot = slotOf(field, owner_columns::kBuildingPrefix))
            return change_log_text::kBuilding.arg(slot);
        if (const int slot = slotOf(field, owner_columns::kFloorsPrefix))
            return change_log_text::kFloors.arg(slot);
    }
    return bulkFieldWords(field);
}

QString changeValueWords(const QString& table, const QString& field, const QString& value) {
    // Every owner-table value goes through ownerValueWords, whatever its column.
    if (table == owner_columns::kTable)
        return ownerValueWords(field, value);
    if (table == property_card_columns::kTable && field == property_card_columns::kCancelled) {
        if (value == kPropertyCardInService)
            return change_log_text::kInService;
        if (value == kPropertyCardCancelled)
            return change_log_text::kCancelled;
    }
    if (table == audited_column::kAccountTable && field == audited_column::kRight) {
        if (value == u"1")
            return change_log_text::kAdministratorRight;
        if (value == u"0")
            return change_log_text::kOperatorRight;
    }
    if (table == config_columns::kTable && field == config_columns::kVerifyAfterWrite)
        return onOff(value);
    return value;
}

QString changeActionWords(const ChangeLogEntry& entry) {
    using namespace change_operation;
    const QString& table = entry.table;
    // The blacklist table's add and remove get their own words before the generic test; any other
    // operation that is not a modify shows as stored.
    if (table == audited_column::kBlacklistTable && entry.operation == kAdd)
        return change_log_text::kBlacklist;
    if (table == audited_column::kBlacklistTable && entry.operation == kRemove)
        return change_log_text::kUnblacklist;
    if (entry.operation != kModify)
        return entry.operation;
    if (table == owner_columns::kTable) {
        // An owner modify whose state became "0" reads as a blacklisting and one whose state
        // became "1" as an unblacklisting, whatever else the same entry changed.
        const auto state = changeOf(entry, owner_columns::kInService);
        if (state && state->after == u"0")
            return change_log_text::kBlacklist;
        if (state && state->after == u"1")
            return change_log_text::kUnblacklist;
    }
    if (table == property_card_columns::kTable) {
        const auto state = changeOf(entry, property_card_columns::kCancelled);
        if (state && state->after == kPropertyCardCancelled)
            return change_log_text::kCancel;
        if (state && state->after == kPropertyCardInService)
            return change_log_text::kUncancel;
    }
    // Any logged password change names the whole entry, even when the right changed too.
    if (table == audited_column::kAccountTable && changeOf(entry, audited_column::kPassword))
        return kPasswordChanged;
    return entry.operation;
}

QList<ShownChange> shownChanges(const ChangeLogEntry& entry) {
    QList<ShownChange> shown;
    for (const FieldChange& change : entry.changes) {
        // The limit type skips the general path: its two flags are shown as separate lines by
        // limitChanges.
        if (entry.table == owner_columns::kTable && change.field == owner_columns::kLimitType) {
            shown << limitChanges(change);
            continue;
        }
        const auto words = [&](const std::optional<QString>& value) {
            return value ? changeValueWords(entry.table, change.field, *value) : QString();
        };
        // A value never logged shows what became of it instead.
        shown << ShownChange{changeFieldWords(entry.table, change.field), words(change.before),
                             change.note.isEmpty() ? words(change.after) : change.note};
    }
    return shown;
}

} // namespace corvanta
