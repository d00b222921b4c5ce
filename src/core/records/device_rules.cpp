/*
 * Checks and stores the building devices of `controlinfo`. A device number must be a whole number
 * in range that no other building holds, and a building name must be given and unused. addDevice
 * and modifyDevice each run their checks and their write inside one store transaction, so the look
 * and the write see the same rows. A modify first merges its edited columns with what other desks
 * stored since device.opened and refuses a field changed on both sides. Only then does it check
 * the merged number. deviceRecord and fieldsOf convert between the window's DeviceFields and the
 * stored DeviceRecord, whose times are text.
 */
#include "core/records/device_rules.h"

#include "core/records/shared_device_numbers.h"
#include "core/records/suggested_number.h"
#include "core/records/whole_numbers.h"
#include "core/store/tables/device_table.h"

namespace corvanta {

namespace {

// An empty number and a malformed one are told apart so each gets its own warning. Saved here
// means only that the number's form passed.
DeviceSave checkNumber(const QString& number) {
    if (number.isEmpty())
        return DeviceSave::NumberEmpty;
    if (!isDeviceNumber(number))
        return DeviceSave::NumberInvalid;
    return DeviceSave::Saved;
}

// Inside the save's transaction, whose write lock keeps another desk from
// taking the number between the look and the write.
DeviceSaveResult checkNumberFree(const CardStore& db, const DeviceFields& device) {
    // The building's own name goes with the number, so the look is for some other building holding
    // it. That holder's name goes into the result for the warning.
    if (const std::optional<QString> holder =
            otherBuildingOfNumber(db, device.ControlNo, device.ControlName))
        return {DeviceSave::NumberTaken, *holder};
    // A default result: Saved, with no holder.
    return {};
}

// Times stored as text are read back with toInt, so a stored text that is not a number reads as 0.
// The record itself goes in as opened, so these fields carry the row they came from into a later
// modify.
DeviceFields fieldsOf(const DeviceRecord& device) {
    return {device.number,
            device.name,
            device.manualResponse.toInt(),
            device.automaticResponse.toInt(),
            device.actionResponse.toInt(),
            device.visitorWait.toInt(),
            device};
}

// The columns a modify writes: all but the building's name, its key.
Row editedColumns(const DeviceRecord& device) {
    Row row = deviceRow(device);
    // The name is the row's key, so it is neither compared in a merge nor written by an update.
    row.remove(device_columns::kName);
    return row;
}

} // namespace

// The record's first member is left empty. Times are written as decimal text, so the defaults 5,
// 1, 5 and 120 store as "5", "1", "5" and "120".
DeviceRecord deviceRecord(const DeviceFields& device) {
    return {QString(),
            device.ControlNo,
            device.ControlName,
            QString::number(device.manualResponse),
            QString::number(device.automaticResponse),
            QString::number(device.actionResponse),
            QString::number(device.visitorWait)};
}

QString deviceSaveWarning(const DeviceSaveResult& result, const DeviceFields& device) {
    switch (result.outcome) {
    case DeviceSave::NameEmpty:
        return QStringLiteral("楼宇名称不能为空，请添加!");
    case DeviceSave::NumberEmpty:
        return QStringLiteral("设备编号不能为空值，请添加!");
    case DeviceSave::NumberInvalid:
        return QStringLiteral("设备编号只能是%1到%2之间的整数，请修改!")
            .arg(kFirstDeviceNo)
            .arg(kLastDeviceNo);
    case DeviceSave::NameTaken:
        return QStringLiteral("楼宇名称不能重名，请修改!");
    case DeviceSave::NumberTaken:
        // The holder comes from the result, set by checkNumberFree; the number is as typed in the
        // fields.
        return deviceNumberTakenWarning(device.ControlNo, result.numberHolder);
    // These outcomes have no warning and fall through to the empty text.
    case DeviceSave::Saved:
    case DeviceSave::NotFound:
    case DeviceSave::Conflict:
        break;
    }
    return QString();
}

QString deviceNumberTakenWarning(const QString& number, const QString& holder) {
    return QStringLiteral("设备编号 %1 已被楼宇 %2 使用").arg(number, holder);
}

// The stored numbers are passed only through the lambda, so they are read from db only if
// suggestNumber calls it.
QString suggestDeviceNo(const CardStore& db) {
    return suggestNumber(deviceCount(db), kDeviceSuggestionLimit,
                         [&] { return deviceNumbers(db); });
}

bool isDeviceNumber(QStringView text) {
    return isDigits(text, 1, kDeviceNoDigits) && text.toInt() >= kFirstDeviceNo &&
           text.toInt() <= kLastDeviceNo;
}

// The digit check allows at most three digits, so a last above 999 widens nothing.
bool isDeviceSeconds(QStringView text, int last) {
    return isDigits(text, 1, 3) && text.toInt() >= kFirstDeviceSeconds && text.toInt() <= last;
}

DeviceSaveResult addDevice(CardStore& db, const DeviceFields& device) {
    // An empty name is refused before any transaction is opened.
    if (device.ControlName.isEmpty())
        return {DeviceSave::NameEmpty, {}};
    // Starts as Saved; each later step runs only while the result is still Saved.
    DeviceSaveResult result;
    try {
        db.transaction([&] {
            // A repeated name is told before the number, whatever the number holds.
            if (deviceNameStored(db, device.ControlName)) {
                result.outcome = DeviceSave::NameTaken;
                return;
            }
            // The number's form is checked next, then whether another building holds it. The
            // append runs only if every check left Saved.
            result.outcome = checkNumber(device.ControlNo);
            if (result.outcome == DeviceSave::Saved)
                result = checkNumberFree(db, device);
            if (result.outcome == DeviceSave::Saved)
                appendDevice(db, deviceRecord(device));
        });
    } catch (const DuplicateKeyError&) {
        // The unique key caught a name that landed after the check.
        return {DeviceSave::NameTaken, {}};
    }
    return result;
}

DeviceSaveResult modifyDevice(CardStore& db, const DeviceFields& device) {
    // A modify checks only the number's form up front. The name is not checked, since it only
    // finds the row.
    if (const DeviceSave check = checkNumber(device.ControlNo); check != DeviceSave::Saved)
        return {check, {}};
    DeviceSaveResult result;
    db.transaction([&] {
        const std::optional<DeviceRecord> stored =
            findDevice(db, DeviceKey::Name, device.ControlName);
        if (!stored) {
            result.outcome = DeviceSave::NotFound;
            return;
        }
        // Without device.opened, the stored row stands in as the opened one, so every edited
        // column counts as this desk's change.
        const DeviceRecord& opened = device.opened ? *device.opened : *stored;
        Row row = editedColumns(deviceRecord(device));
        // The shown row is the opened row passed through fieldsOf and deviceRecord, so times are
        // compared as the window holds them: a stored "05" reads as 5 and shows as "5". The edited
        // row is rewritten in place with the merged values.
        result.otherDesks = mergeWithStored(
            db, device_columns::kTable, device.ControlName, editedColumns(opened),
            editedColumns(deviceRecord(fieldsOf(opened))), editedColumns(*stored), row);
        if (!result.otherDesks.conflicts.isEmpty()) {
            result.outcome = DeviceSave::Conflict;
            return;
        }
        // The merged row lacks the name column, so the name is put back before the number check
        // and the update.
        DeviceRecord merged = deviceFromRow(row);
        merged.name = device.ControlName;
        // checkNumberFree returns a fresh result, so the merge report is kept aside and restored
        // over it.
        const OtherDeskEdits otherDesks = result.otherDesks;
        // The number is checked as merged, which may be another desk's number rather than the one
        // typed.
        result = checkNumberFree(db, fieldsOf(merged));
        result.otherDesks = otherDesks;
        if (result.outcome == DeviceSave::Saved)
            updateDevice(db, merged);
    });
    return result;
}

std::optional<DeviceFields> loadDevice(const CardStore& db, const QString& buildingName) {
    const std::optional<DeviceRecord> device = findDevice(db, DeviceKey::Name, buildingName);
    if (!device)
        return std::nullopt;
    // The fields carry the stored record as opened, ready for modifyDevice.
    return fieldsOf(*device);
}

OtherDeskEdits deviceChangedSinceShown(const CardStore& db, qint64 mark,
                                       const QString& buildingName, const QString& deviceNo) {
    const std::optional<DeviceRecord> stored = findDevice(db, DeviceKey::Name, buildingName);
    // Only the number is compared as shown. A missing stored row reports the building as gone. The
    // log entries after mark supply other desks' changes to unshown columns.
    return changedSinceShown(db, device_columns::kTable, buildingName,
                             {{device_columns::kNumber, deviceNo}},
                             stored ? std::optional<Row>(deviceRow(*stored)) : std::nullopt,
                             unseenChanges(db, device_columns::kTable, mark));
}

bool deleteDevice(CardStore& db, const QString& buildingName) {
    // Any removed count above zero is true.
    return removeDevice(db, buildingName) > 0;
}

std::optional<QString> searchDevice(const CardStore& db, DeviceSearch condition,
                                    const QString& text) {
    // Either search returns the found device's building name.
    const std::optional<DeviceRecord> device = findDevice(
        db, condition == DeviceSearch::ByBuildingName ? DeviceKey::Name : DeviceKey::Number, text);
    if (!device)
        return std::nullopt;
    return device->name;
}

} // namespace corvanta
