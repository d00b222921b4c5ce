/*
 * Builds the owner card from an owner record and the chosen building devices, and turns a read
 * owner card back into lines. Slot 0 holds the header, one device byte per building and a
 * use-count check byte, and slots 1 and 2 both hold the use count. Slot 3 holds the expiry date,
 * the weekday and time window, and two date check bytes. Slots 4 onward hold each building's floor
 * bitmap. The builder and the describer use the same byte positions, so a layout change must be
 * made on both sides.
 */
#include "core/cards/owner_card.h"

#include "core/cards/card_header.h"
#include "core/cards/shared_encodings.h"
#include "core/reader/codecs.h"

#include <QDate>

namespace corvanta {

namespace {

// FB in every byte of a field means no limit, for both the use count and the expiry date.
const QString kNoLimit = QStringLiteral("FB");

// An empty device number becomes FF, which OwnerCardDevices treats as no device for that building.
QString DeviceByte(const QString& controlNo) {
    return controlNo.isEmpty() ? QStringLiteral("FF") : DecToHex(controlNo, 2);
}

// C: twice the sum of the high nibbles of the two count bytes, plus 7.
QString UseCountCheck(const QString& countField) {
    // For count 0x0123 the high nibbles are 0 and 2, so the check is 2*(0+2+7)=18, written 12. The
    // no-limit count FBFB gives 2*(15+15+7)=74, written 4A.
    const int high = HexPairValue(countField.mid(0, 2));
    const int low = HexPairValue(countField.mid(2, 2));
    return ByteToHex(static_cast<quint8>(2 * ((high >> 4) + (low >> 4) + 7)));
}

QString ExpiryDate(const OwnerRecord& owner) {
    // Only the second character of limitType turns the expiry date on; otherwise all three bytes
    // are FB.
    if (owner.limitType.mid(1, 1) != u"1")
        return kNoLimit + kNoLimit + kNoLimit;
    const QDate date = QDate::fromString(owner.expiry, QStringLiteral("yyyy/M/d"));
    if (!date.isValid())
        throw ConversionError(QStringLiteral("“%1”不是有效的日期").arg(owner.expiry));
    // The year is kept as two digits, so 2031/5/9 is written as day, month, year: 09 05 1F.
    return ByteToHex(static_cast<quint8>(date.day())) +
           ByteToHex(static_cast<quint8>(date.month())) +
           ByteToHex(static_cast<quint8>(date.year() % 100));
}

// K1 and K2 over day, month and year bytes.
QString DateCheck(const QString& date) {
    const int d = HexPairValue(date.mid(0, 2));
    const int m = HexPairValue(date.mid(2, 2));
    const int y = HexPairValue(date.mid(4, 2));
    // The cast keeps only the low byte of each sum. For the no-limit date FB FB FB, K1 is
    // 4*(753+16)=3076, kept as 04. K2 is 3*(27*3)=243, written F3.
    return ByteToHex(static_cast<quint8>(4 * (d + m + y + 16))) +
           ByteToHex(static_cast<quint8>(3 * (d % 32 + m % 32 + y % 32)));
}

QString Window(const OwnerRecord& owner) {
    // Without a window, ten zero digits fill the weekday byte and both times. The describer then
    // shows empty time lines.
    if (owner.windowFlag != u"1")
        return QString(10, u'0');
    return WeekdayByte(owner.weekMask) + TimeOfDayBytes(owner.startTime) +
           TimeOfDayBytes(owner.endTime);
}

QString ExpiryLine(const QString& slot3) {
    const QString day = BytePair(slot3, 0);
    const QString month = BytePair(slot3, 1);
    const QString year = BytePair(slot3, 2);
    // Any FB byte counts as no expiry and leaves the date empty, and a stored year of 99 is shown
    // as unlimited.
    if (day == kNoLimit || month == kNoLimit || year == kNoLimit)
        return QStringLiteral("有效日期：");
    const int fullYear = 2000 + HexToDecText(year).toInt();
    if (fullYear == 2099)
        return QStringLiteral("有效日期：无限制");
    return QStringLiteral("有效日期：%1年%2月%3日")
        .arg(QString::number(fullYear), HexToDecText(month), HexToDecText(day));
}

QString WeekdayLine(const QString& slot3) {
    static const char16_t* const kMondayFirst[] = {u"星期一 ", u"星期二 ", u"星期三 ", u"星期四 ",
                                                   u"星期五 ", u"星期六 ", u"星期日 "};
    QString line = QStringLiteral("星期控制：");
    for (int bit = 0; bit < 7; ++bit) {
        // Bit 0 is Monday and bit 6 is Sunday, matching the order of kMondayFirst.
        if (BitSet(BytePair(slot3, 3), bit))
            line += u' ' + QString::fromUtf16(kMondayFirst[bit]);
    }
    return line;
}

QStringList TimeLines(const QString& slot3) {
    const auto dec = [&](int byte) { return HexToDecText(BytePair(slot3, byte)); };
    if (slot3.mid(8, 8) == QLatin1String("00000000"))
        return {QStringLiteral("起始时间："), QStringLiteral("截止时间：")};
    // Times are stored minute first and hour second: byte 4 is the start minute and byte 5 the
    // start hour, and bytes 6 and 7 hold the end time the same way.
    return {QStringLiteral("起始时间：%1时%2分").arg(dec(5), dec(4)),
            QStringLiteral("截止时间：%1时%2分").arg(dec(7), dec(6))};
}

QStringList HolderLines(const std::optional<OwnerRecord>& owner) {
    if (!owner)
        return {};
    return {QStringLiteral("业主姓名：") + owner->name, QStringLiteral("业主电话：") + owner->tel,
            QStringLiteral("业主住址：") + owner->address,
            QStringLiteral("创建日期：") + owner->createdDate,
            QStringLiteral("创建时间：") + owner->createdTime};
}

// Floors 65 to 80 are on the card but not listed: only bytes 0 to 7 are shown.
QStringList BuildingLines(const CardImage& image, const QString& deviceNo,
                          const std::optional<DeviceRecord>& device, int buildingSlot) {
    if (deviceNo.isEmpty() || !device)
        return {};
    QString floors = QStringLiteral("可用楼层：");
    // Building n's floors sit in image slot 4+n, one bit per floor. For example, bit 3 of byte 2
    // is floor 8*2+3+1 = 20.
    const QString& block = image[4 + buildingSlot];
    for (int byte = 0; byte < 8; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            if (BitSet(BytePair(block, byte), bit))
                floors += QStringLiteral(" %1层").arg(8 * byte + bit + 1);
        }
    }
    return {QStringLiteral("设备名称：") + device->name, QStringLiteral("设备编号：") + deviceNo,
            floors};
}

} // namespace

BuildingDevices OwnerCardDevices(const CardImage& image) {
    BuildingDevices devices;
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        // Device bytes start at byte 5 of slot 0, one per building, right after the header.
        // Upper-casing lets a lower-case ff also count as no device.
        const QString deviceByte = BytePair(image[0], 5 + slot).toUpper();
        if (deviceByte != u"FF")
            devices[slot] = HexToDecText(deviceByte);
    }
    return devices;
}

CardImage BuildOwnerImage(const CardSettings& info, const OwnerCardInputs& inputs) {
    const OwnerRecord& owner = inputs.owner;
    QString slot0 = CardHeader(info, owner.cardNo, QStringLiteral("02"));
    for (const QString& controlNo : inputs.devices)
        slot0 += DeviceByte(controlNo);
    // A real use count is written only when limitType starts with 1; otherwise the count is FBFB,
    // which the describer shows as an empty count.
    const QString count =
        owner.limitType.startsWith(u'1') ? DecToHex(owner.uses, 4) : kNoLimit + kNoLimit;
    // The device bytes are padded with F through byte 14, and the check byte fills byte 15, so
    // slot 0 is a whole block.
    slot0 = PadWithF(slot0, 30) + UseCountCheck(count);

    const QString date = ExpiryDate(owner);
    CardImage image;
    image[0] = slot0;
    image[1] = PadWithF(count, kBlockDigits);
    image[2] = image[1];
    // Slot 3 holds the date in bytes 0 to 2, the window in bytes 3 to 7, F filler in bytes 8 to
    // 13, and K1 and K2 in bytes 14 and 15.
    image[3] = date + Window(owner) + QString(12, u'F') + DateCheck(date);
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        image[4 + slot] = PadWithF(FloorBitmap(owner.floors[slot]), kBlockDigits);
    return image;
}

QStringList DescribeOwnerCard(const CardImage& image, const OwnerCardRecords& records) {
    const QString cardNo = CardNumberText(image);
    QStringList lines{QStringLiteral("读取的IC卡为：业主卡"),
                      QStringLiteral("IC卡编号为：") + cardNo,
                      QStringLiteral("小区编号为：") + QString::number(CommunityNumber(image))};
    lines << HolderLines(records.holder);
    // Only slot 1 is read for the count, since slot 2 is written as its copy.
    const QString count = image[1].left(4);
    lines << QStringLiteral("卡中次数：") + (count == u"FBFB" ? QString() : HexToDecText(count));
    lines << ExpiryLine(image[3]) << WeekdayLine(image[3]) << TimeLines(image[3]);
    const BuildingDevices devices = OwnerCardDevices(image);
    // Each building is described with its own device record. A building with no device byte or no
    // record adds no lines.
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        lines << BuildingLines(image, devices[slot], records.devices[slot], slot);
    return lines;
}

} // namespace corvanta
