/*
 * Encodes the timed floor control card from the timed sub-tab's state and reads it back into
 * lines. Slot 1 holds the weekday byte at byte 0, start minute and hour at bytes 1 and 2, end
 * minute and hour at 3 and 4, the floor bitmap at bytes 5 to 14 and an FF byte last; the reading
 * side relies on those same positions.
 */
#include "core/cards/timed_control_card.h"

#include "core/cards/card_header.h"
#include "core/cards/card_refusal.h"
#include "core/reader/codecs.h"

namespace corvanta {

CardImage BuildTimedControlImage(const CardSettings& info, const TimedControlState& state) {
    if (state.mode == TimedControlState::Mode::NotChosen)
        throw CardRefusal(QStringLiteral("请选择“设置”或“解除设置”！"));
    const QString mode =
        state.mode == TimedControlState::Mode::Set ? QStringLiteral("01") : QStringLiteral("02");
    CardImage image = ImageWithFillerSlots(
        PadWithF(CardHeader(info, kTimedControlCardNo, QStringLiteral("05")) + mode, kBlockDigits));
    image[1] = WeekdayByte(WeekdayFlags(state.weekdays)) + TimeOfDayBytes(state.startTime) +
               TimeOfDayBytes(state.endTime) + FloorBitmap(FloorFlags(state.floors, u'1')) +
               QStringLiteral("FF");
    return image;
}

QStringList DescribeTimedControlCard(const CardImage& image) {
    static const char16_t* const kSundayFirst[] = {u"星期日 ", u"星期六 ", u"星期五 ", u"星期四 ",
                                                   u"星期三 ", u"星期二 ", u"星期一 "};
    const QString& block = image[1];
    QString weekdays = QStringLiteral("星期限制: ");
    for (int day = 0; day < 7; ++day) {
        // Day 0 (Sunday) tests bit 6 and day 6 (Monday) bit 0, matching the order WeekdayByte
        // writes.
        if (BitSet(BytePair(block, 0), 6 - day))
            weekdays += u' ' + QString::fromUtf16(kSundayFirst[day]);
    }
    const auto dec = [&](int byte) { return HexToDecText(BytePair(block, byte)); };
    // Hour is passed before minute because the bytes are stored minute first.
    return QStringList{QStringLiteral("读取的IC卡为：定时管控卡"), weekdays,
                       QStringLiteral("起始时间: %1时%2分").arg(dec(2), dec(1)),
                       QStringLiteral("截止时间: %1时%2分").arg(dec(4), dec(3))} +
           ControlledFloorLines(block, 5);
}

} // namespace corvanta
