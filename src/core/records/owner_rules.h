#pragma once

#include "core/base/building_slots.h"
#include "core/base/record_limits.h"
#include "core/records/other_desk_edits.h"
#include "core/store/tables/owner_table.h"

#include <QString>
#include <optional>

namespace corvanta {

class CardStore;

// An owner as the add and modify windows edit it. Limits that are off keep
// whatever the fields hold; saving writes the "off" values instead.
struct OwnerFields {
    QString cardNo;
    QString name;
    QString address;
    QString tel;
    bool useCountOn = false;
    QString useCount;
    bool expiryOn = false;
    QString expiryDate; // yyyy/MM/dd
    bool windowOn = false;
    QString weekMask;  // seven flags, Sunday first, Monday last
    QString startTime; // HH:mm:ss
    QString endTime;
    QString remark;
    BuildingSlots buildings;
    // The row as loadOwner read it: a modify stores only what was changed
    // since, beside what other desks changed. Without it a modify writes over
    // the stored row.
    std::optional<OwnerRecord> opened = {};
};

enum class CardNoCheck { Ok, Empty, Taken, Placeholder, TooLarge };
// NotFound: deleted since it was read; Conflict: a field changed here was
// changed by another desk too.
enum class OwnerSave { Saved, NoBuilding, CardTaken, NotFound, Conflict };

// The hint the add window's card-number field shows while it is empty.
inline QString cardNoPlaceholder() {
    return QStringLiteral("1-65000");
}

QString suggestOwnerCardNo(const CardStore& db);
// The tests of "下一步" in their order; the first that fails decides.
CardNoCheck checkNewCardNo(const CardStore& db, const QString& cardNo);
// The tests of the number alone, without the table: empty, not a whole
// number of at most kOwnerCardNoDigits digits (the hint included), above
// kLastOwnerCardNo. The import checks a file's numbers with it too.
CardNoCheck checkCardNoForm(const QString& cardNo);
QString cardNoWarning(CardNoCheck check);

// The owner's row as a save writes it: a limit that is off stores its "off"
// value, a free slot no floors, and the moment of the save is now. An owner of
// the add window with nothing typed and no limit on is ownerRecord(OwnerFields{}).
OwnerRecord ownerRecord(const OwnerFields& owner);

// A card number is taken when another owner's is the same number, whatever
// leading zeros either is written with.
// Appends the owner with the buildings of its used slots only; refuses an
// owner without buildings and a card number taken meanwhile. One transaction;
// throws StoreError on a database failure.
OwnerSave addOwner(CardStore& db, const OwnerFields& owner);
// Rewrites the owner's row, all eight slots included, and puts it back in
// service; refuses (CardTaken) while another owner's number is the same.
// Fields another desk changed since owner.opened keep that desk's values;
// one changed on both refuses the save. What was found goes to edits.
OwnerSave modifyOwner(CardStore& db, const OwnerFields& owner, OtherDeskEdits* edits = nullptr);
// The owner whose 卡号 equals the trimmed card number.
std::optional<OwnerFields> loadOwner(const CardStore& db, const QString& cardNo);
bool deleteOwner(CardStore& db, const QString& cardNo);
// What the desks changed of the owner since a list that took the mark showed
// it with this name and address, or that it is gone.
OtherDeskEdits ownerChangedSinceShown(const CardStore& db, qint64 mark, const QString& cardNo,
                                      const QString& name, const QString& address);

} // namespace corvanta
