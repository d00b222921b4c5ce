/*
 * Finds buildings whose elevator devices share a device number, both for a single building being
 * saved and as a start-up warning that lists every group of such buildings.
 */
#include "core/records/shared_device_numbers.h"

#include "core/store/tables/device_table.h"

#include <QStringList>

namespace corvanta {

std::optional<QString> otherBuildingOfNumber(const CardStore& db, const QString& number,
                                             const QString& buildingName) {
    for (const DeviceRecord& device : devicesWithNumber(db, number))
        if (device.name != buildingName)
            return device.name;
    return std::nullopt;
}

QString sharedDeviceNumbersWarning(const CardStore& db) {
    const QList<QList<DeviceRecord>> groups = devicesSharingNumbers(db);
    if (groups.isEmpty())
        return QString();
    // A heading line, then one line per group listing each building with its device number as
    // stored.
    QStringList lines{QStringLiteral("下列楼宇的设备编号是同一个号码：为其中一座楼宇制的卡也能打开"
                                     "另一座的楼层，读卡时也可能显示错的楼宇。请修改设备编号，"
                                     "让每座楼宇各用一个：")};
    for (const QList<DeviceRecord>& group : groups) {
        QStringList buildings;
        for (const DeviceRecord& device : group)
            buildings << QStringLiteral("%1（设备编号 %2）").arg(device.name, device.number);
        lines << buildings.join(QStringLiteral("、"));
    }
    return lines.join(u'\n');
}

} // namespace corvanta
