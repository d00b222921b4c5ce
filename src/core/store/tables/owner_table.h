#pragma once

#include "core/base/owner_record.h"
#include "core/store/tables/card_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>

namespace corvanta {

// The stored names of the owner table; nothing outside the store spells them.
namespace owner_columns {
inline const QString kTable = QStringLiteral("UserIcinfo");
inline const QString kCardNo = QStringLiteral("卡号");
inline const QString kName = QStringLiteral("姓名");
inline const QString kAddress = QStringLiteral("住址");
inline const QString kTel = QStringLiteral("电话");
inline const QString kInService = QStringLiteral("注销"); // "1" in service, "0" blacklisted
inline const QString kLimitType = QStringLiteral("限制类型");
inline const QString kUses = QStringLiteral("有效次数");
inline const QString kExpiry = QStringLiteral("有效日期");
inline const QString kChargeStandard = QStringLiteral("收费标准");
inline const QString kChargeFlag = QStringLiteral("收费标志");
inline const QString kWeekMask = QStringLiteral("星期限制");
inline const QString kStartTime = QStringLiteral("起始时间");
inline const QString kEndTime = QStringLiteral("截止时间");
inline const QString kWindowFlag = QStringLiteral("时段标志");
inline const QString kCreatedDate = QStringLiteral("创建日期");
inline const QString kCreatedTime = QStringLiteral("创建时间");
inline const QString kRemark = QStringLiteral("备注信息");
// Slot 0..kBuildingSlots-1: the building's name and its 80 floor flags, in
// columns named by these prefixes and the slot's number from 1.
inline const QString kBuildingPrefix = QStringLiteral("kzqname");
inline const QString kFloorsPrefix = QStringLiteral("lc");
QString building(int slot);
QString floors(int slot);
// Every column in stored order: the fields above, then the eight names, then
// the eight floor columns.
QStringList all();
} // namespace owner_columns

// What the blacklist shows of an owner.
struct OwnerSummary {
    QString cardNo;
    QString name;
    QString address;
    QString inService;
};

// The field a search compares with its text.
enum class OwnerKey { CardNo, Name, Address };
// The field a search condition names: the windows caption their conditions
// with the columns' own names; any other caption names none.
std::optional<OwnerKey> ownerKeyNamed(const QString& caption);

// The first owner whose card number equals cardNo exactly.
std::optional<OwnerRecord> findOwner(const CardStore& db, const QString& cardNo);
// The owners whose card number is the whole number `number` stands for, with
// whatever leading zeros (CardStore::findNumber).
QList<OwnerRecord> ownersWithNumber(const CardStore& db, const QString& number);
// Every group of owners whose card numbers are one number written apart.
QList<QList<OwnerRecord>> ownersSharingNumbers(const CardStore& db);
bool ownerCardNoStored(const CardStore& db, const QString& cardNo);
int ownerCount(const CardStore& db);
// The card numbers as stored, for a suggestion of a free one.
QStringList ownerCardNumbers(const CardStore& db);

// Card number and in-service state of every owner in table order: a look
// at many owners' states in one read.
QList<QStringList> ownerServiceStates(const CardStore& db);

// Card number, name and address of every owner in table order: what the
// owner list shows, read without a record per row for the sake of a large
// estate.
QList<QStringList> ownerListRows(const CardStore& db);
// The owner list's columns of the owners whose field equals text exactly, in
// table order.
QList<QStringList> ownerListRowsWhere(const CardStore& db, OwnerKey key, const QString& text);
// The owners one of whose slots names the building, in table order; with a
// key, only those in service whose field equals text too. The database picks
// them out, so a click on a building of a large estate reads only its rows.
QList<OwnerSummary> ownersNamingBuilding(const CardStore& db, const QString& buildingName);
QList<OwnerSummary> ownersNamingBuildingInService(const CardStore& db, const QString& buildingName,
                                                  OwnerKey key, const QString& text);

// What the expiry warnings need of an owner whose expiry limit is on.
struct OwnerExpiry {
    QString cardNo;
    QString name;
    QString tel;
    QString address;
    QString expiry; // yyyy/MM/dd as stored
};
// The owners whose expiry limit is on, in table order; the others never expire.
QList<OwnerExpiry> ownersWithExpiryLimit(const CardStore& db);
// How many owners name each building in any of their slots, counted once per
// owner and building; buildings no owner names are left out.
QList<std::pair<QString, int>> ownerCountsByBuilding(const CardStore& db);

// Appends the owner (its id is ignored) and returns the new row's id.
QString appendOwner(CardStore& db, const OwnerRecord& owner);
// Rewrites every column but the card number of the owners whose card number
// equals owner.cardNo; returns how many.
int updateOwner(CardStore& db, const OwnerRecord& owner);
int removeOwner(CardStore& db, const QString& cardNo);
// Sets the in-service state of the owners of these card numbers.
void setOwnersInService(CardStore& db, const QStringList& cardNos, const QString& state);

// The owner as a row by column name, and back: for the import and export,
// whose files hold the stored columns.
Row ownerRow(const OwnerRecord& owner);
OwnerRecord ownerFromRow(const Row& row);

} // namespace corvanta
