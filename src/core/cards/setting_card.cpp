#include "core/cards/setting_card.h"

#include "core/cards/card_header.h"
#include "core/reader/codecs.h"

namespace corvanta {

namespace {

QString ClockBytes(const std::optional<QDateTime>& clock) {
    if (!clock)
        return QString(12, u'F');
    // An unparsed date or time would set the controller's clock to month 0,
    // day 0, hour 255; the card must not be made from it.
    if (!clock->isValid())
        throw ConversionError(QStringLiteral("要写入的时钟不是有效的日期和时间"));
    const QDate date = clock->date();
    const QTime time = clock->time();
    const auto byte = [](int value) { return ByteToHex(static_cast<quint8>(value)); };
    // dayOfWeek counts Monday 1 .. Sunday 7; the controller counts Sunday 0.
    return byte(date.year() % 100) + byte(date.month()) + byte(date.day()) +
           byte(date.dayOfWeek() % 7) + byte(time.hour()) + byte(time.minute());
}

} // namespace

CardImage BuildSettingImage(const CardSettings& info, const DeviceRecord& device,
                            const std::optional<QDateTime>& clock) {
    return ImageWithFillerSlots(
        CardHeader(info, kSettingCardNo, QStringLiteral("01")) + DecToHex(device.number, 2) +
        DecToHex(device.manualResponse, 2) + DecToHex(device.automaticResponse, 2) +
        DecToHex(device.actionResponse, 2) + DecToHex(device.visitorWait, 2) + ClockBytes(clock));
}

QStringList DescribeSettingCard(const CardImage& image) {
    const auto dec = [&](int byte) { return HexToDecText(BytePair(image[0], byte)); };
    return {QStringLiteral("读取的IC卡为：设置卡"),
            QStringLiteral("设备编号：") + dec(5),
            QStringLiteral("手动响应时间：%1秒").arg(dec(6)),
            QStringLiteral("单选响应时间：%1秒").arg(dec(7)),
            QStringLiteral("设备响应时间：%1秒").arg(dec(8)),
            QStringLiteral("访客联动等待时间：%1秒").arg(dec(9))};
}

} // namespace corvanta
