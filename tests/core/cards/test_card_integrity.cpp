/*
 * Checks CheckCardIntegrity, which judges a read-back image and returns either no lines or the
 * single kWarning line. The encoders of every card module build images from representative inputs,
 * including two layouts older desks wrote. ReadOf then turns each image into what a read over 1,
 * 3, 4 or 5 sectors returns, adding the fifth sector's serial-derived check bytes. Whole cards
 * must give no lines. Torn writes, single-byte corruptions and wrong check bytes must give the
 * warning, and foreign cards and missing reads are not judged. Owner images come from rows stored
 * in one database created in initTestCase, and each row replaces the owner last stored under the
 * same card number.
 */
#include "core/cards/blacklist_cards.h"
#include "core/cards/card_integrity.h"
#include "core/cards/clear_card.h"
#include "core/cards/immediate_control_card.h"
#include "core/cards/owner_card.h"
#include "core/cards/property_card.h"
#include "core/cards/setting_card.h"
#include "core/cards/timed_control_card.h"
#include "core/records/card_lookups.h"
#include "core/store/tables/load_config.h"
#include "support/card_test_support.h"
#include "support/floor_flags.h"

#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

// Lets CardImage be used as a QTest data column type.
Q_DECLARE_METATYPE(CardImage)

namespace {

// Settings holding only a community number, 258 unless another is given.
CardSettings Community(const QString& number = QStringLiteral("258")) {
    CardSettings info;
    info.communityNumber = number;
    return info;
}

// count consecutive decimal numbers from first; Numbers(64996, 3) gives 64996, 64997 and 64998.
QStringList Numbers(int first, int count) {
    QStringList numbers;
    for (int n = first; n < first + count; ++n)
        numbers << QString::number(n);
    return numbers;
}

// Same 1-based mapping as the floor flags: floor 1 is index 0, floor 80 is index 79.
FloorTicks Ticked(std::initializer_list<int> floors) {
    FloorTicks ticks{};
    for (int floor : floors)
        ticks[floor - 1] = true;
    return ticks;
}

// Every one of the floor ticks set.
FloorTicks AllFloors() {
    FloorTicks ticks;
    ticks.fill(true);
    return ticks;
}

// These follow the same order as the weekday strings, so Monday to Friday matches "0011111" with
// its first two entries unset.
const WeekdayTicks kMondayToFriday{false, false, true, true, true, true, true};
const WeekdayTicks kEveryDay{true, true, true, true, true, true, true};

// The owner rows the encoder is run over: every limit, window and building
// layout a row can hold.
struct OwnerCase {
    // Used as the data-row label in every row made from this case.
    const char* name;
    Row row;
};

// The base row puts A栋 in building slot 2 with floors 1, 8, 9 and 80, and B栋 in slot 5 with floor
// 70, the same floors the bitmap tests pin.
QList<OwnerCase> OwnerCases() {
    const Row buildings{{"kzqname2", "A栋"},
                        {"lc2", floorFlags({1, 8, 9, 80})},
                        {"kzqname5", "B栋"},
                        {"lc5", floorFlags({70})}};
    // Eight building slots, odd ones A栋 and even ones C栋, each with all 80 floors flagged.
    Row all;
    for (int slot = 1; slot <= 8; ++slot)
        setSlot(all, slot, slot % 2 ? QStringLiteral("A栋") : QStringLiteral("C栋"),
                QString(80, u'1'));
    // The cases cover each 限制类型 value (00, 10, 01, 11) and use counts 0, 1, 100, 9999, 65535 and
    // 64507 (0xFBFB, both bytes FB). They also include a leap-day and a year-2100 expiry, weekday
    // windows including an empty one, no building, all eight buildings, a building Z栋 with no
    // stored device, and card numbers 0, 1 and 64999.
    return {
        {"owner, no limits", withChanges(buildings, {{"限制类型", "00"}})},
        {"owner, 100 uses until 2024/03/15",
         withChanges(buildings,
                     {{"限制类型", "11"}, {"有效次数", "100"}, {"有效日期", "2024/03/15"}})},
        {"owner, 9999 uses, no date",
         withChanges(buildings, {{"限制类型", "10"}, {"有效次数", "9999"}})},
        {"owner, 0 uses", withChanges(buildings, {{"限制类型", "10"}, {"有效次数", "0"}})},
        {"owner, 65535 uses", withChanges(buildings, {{"限制类型", "10"}, {"有效次数", "65535"}})},
        {"owner, uses that read FB FB",
         withChanges(buildings, {{"限制类型", "10"}, {"有效次数", "64507"}})},
        {"owner, until 2099/12/31",
         withChanges(buildings, {{"限制类型", "01"}, {"有效日期", "2099/12/31"}})},
        {"owner, until leap day 2024/02/29",
         withChanges(buildings, {{"限制类型", "01"}, {"有效日期", "2024/02/29"}})},
        {"owner, until 2100/02/28",
         withChanges(buildings, {{"限制类型", "01"}, {"有效日期", "2100/02/28"}})},
        {"owner, Monday to Friday 08:30-17:00", withChanges(buildings, {{"时段标志", "1"},
                                                                        {"星期限制", "0011111"},
                                                                        {"起始时间", "08:30:00"},
                                                                        {"截止时间", "17:00:00"}})},
        {"owner, window on with no day and 00:00",
         withChanges(buildings, {{"时段标志", "1"},
                                 {"星期限制", ""},
                                 {"起始时间", "00:00:00"},
                                 {"截止时间", "00:00:00"}})},
        {"owner, every day to 23:59", withChanges(buildings, {{"限制类型", "11"},
                                                              {"有效次数", "1"},
                                                              {"有效日期", "2030/1/1"},
                                                              {"时段标志", "1"},
                                                              {"星期限制", "1111111"},
                                                              {"起始时间", "0:00:00"},
                                                              {"截止时间", "23:59:59"}})},
        {"owner, no building", Row{{"限制类型", "00"}}},
        {"owner, eight buildings with every floor", withChanges(all, {{"限制类型", "00"}})},
        {"owner, unknown building and device 300",
         Row{{"kzqname1", "Z栋"}, {"lc1", floorFlags({3})}, {"kzqname8", "C栋"}}},
        {"owner, card number 0", Row{{"卡号", "0"}}},
        {"owner, card number 1", Row{{"卡号", "1"}}},
        {"owner, card number 64999", Row{{"卡号", "64999"}}},
    };
}

// The image a write leaves on the card and a read of the whole range gives
// back: slots 12 to 14 carry the write's own fifth sector when there is one.
CardImage ReadOf(const CardImage& encoded, int sectors, quint32 serial) {
    // Starts from what a read of the written blocks returns; slots beyond the range are added or
    // cleared below.
    CardImage card = AsReadBack(encoded);
    // Only a five-sector read reaches slots 12 to 14, and they hold content derived from the
    // card's serial.
    if (sectors == 5) {
        // The serial's four bytes, most significant first.
        const int s[4] = {int(serial >> 24) & 0xFF, int(serial >> 16) & 0xFF,
                          int(serial >> 8) & 0xFF, int(serial) & 0xFF};
        // a sums the low three bits of each byte (0 to 28), and b sums bits 3 and 4 (a multiple of
        // 8 from 0 to 96). c packs bits 7–6 of s[0], 5–4 of s[1], 3–2 of s[2] and 1–0 of s[3]. For
        // 9C3A51E7: a = 4+2+1+7 = 0x0E, b = 24+24+16+0 = 0x40, c = 0x80|0x30|0x00|0x03 = 0xB3.
        const int a = (s[0] & 0x07) + (s[1] & 0x07) + (s[2] & 0x07) + (s[3] & 0x07);
        const int b = (s[0] & 0x18) + (s[1] & 0x18) + (s[2] & 0x18) + (s[3] & 0x18);
        const int c = (s[0] & 0xC0) | (s[1] & 0x30) | (s[2] & 0x0C) | (s[3] & 0x03);
        // Slots 12 and 13 are all F; slot 14 is the three check bytes as six hex digits followed
        // by 13 bytes of F, so 9C3A51E7 gives 0E40B3 then F.
        card[12] = Fs(32);
        card[13] = Fs(32);
        card[14] = QStringLiteral("%1%2%3")
                       .arg(a, 2, 16, QChar('0'))
                       .arg(b, 2, 16, QChar('0'))
                       .arg(c, 2, 16, QChar('0'))
                       .toUpper() +
                   Fs(26);
    }
    // Each sector gives three slots, and slots past the range read as empty: for 4 sectors, slot
    // 12 onward is cleared.
    for (int slot = 3 * sectors; slot < kImageSlots; ++slot)
        card[slot].clear();
    return card;
}

// Byte `byte` of a slot set to value.
CardImage WithByte(CardImage card, int slot, int byte, int value) {
    // Byte n of a slot is hex characters 2n and 2n+1. The value is written as two upper-case
    // digits, so it must lie between 0 and 255.
    card[slot].replace(2 * byte, 2, QStringLiteral("%1").arg(value, 2, 16, QChar('0')).toUpper());
    return card;
}

int ByteOf(const CardImage& card, int slot, int byte) {
    // Reads those two characters as hex; a pair that is not hex gives 0.
    return card[slot].mid(2 * byte, 2).toInt(nullptr, 16);
}

// The one line CheckCardIntegrity returns for a card it judges damaged.
const QStringList kWarning{QStringLiteral("注意：卡片数据不完整或已损坏，请重新制卡")};

} // namespace

class TestCardIntegrity : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDatabase> m_store;

    // Stores the row as an owner, under card number 1234 unless the row gives one, after removing
    // any owner with that number. It then builds the image with community 258 from the inputs read
    // back out of the store.
    CardImage Owner(const Row& row) {
        CardStore& db = m_store->db();
        Row full = row;
        if (!full.contains("卡号"))
            full.insert("卡号", "1234");
        db.remove("UserIcinfo", "卡号", full.value("卡号"));
        addOwner(db, full);
        return BuildOwnerImage(Community(), LoadOwnerCardInputs(db, full.value("卡号")));
    }

    // Every card the encoders write, over representative inputs, and the two
    // layouts older desks wrote.
    QList<std::pair<QString, CardImage>> EncodedCards() {
        QList<std::pair<QString, CardImage>> cards;
        for (const OwnerCase& owner : OwnerCases())
            cards.append({owner.name, Owner(owner.row)});
        // This reads whichever row was last stored under 1234, which is the last owner case
        // without its own card number ("unknown building and device 300"). It is built with
        // community 65535, header bytes FFFF.
        cards.append(
            {"owner, community 65535",
             BuildOwnerImage(Community("65535"), LoadOwnerCardInputs(m_store->db(), "1234"))});
        // Three property numbers accepted as whole; the corruption rows show 65000 and 65513
        // refused.
        for (const char* number : {"65001", "65150", "65300"})
            cards.append({QStringLiteral("property %1").arg(number),
                          BuildPropertyImage(Community(), number)});
        DeviceRecord device;
        device.number = "12";
        device.manualResponse = "5";
        device.automaticResponse = "1";
        device.actionResponse = "5";
        device.visitorWait = "120";
        // An empty QDateTime builds the setting card without its clock; the dated cases cover a
        // year end and a leap day at midnight.
        cards.append({"setting without clock", BuildSettingImage(Community(), device, {})});
        cards.append(
            {"setting 2014/07/30 08:05",
             BuildSettingImage(Community(), device, QDateTime(QDate(2014, 7, 30), QTime(8, 5)))});
        cards.append({"setting 1999/12/31 23:59",
                      BuildSettingImage(Community(), device,
                                        QDateTime(QDate(1999, 12, 31), QTime(23, 59)))});
        cards.append({"setting 2000/02/29 00:00",
                      BuildSettingImage(Community(), device, QDateTime(QDate(2000, 2, 29), {}))});
        // 300 does not fit in one byte, and 255 is the largest wait that does.
        device.number = "300";
        device.visitorWait = "255";
        cards.append({"setting device 300", BuildSettingImage(Community(), device, {})});
        cards.append({"immediate, nothing open",
                      BuildImmediateControlImage(Community(), {FloorTicks{}, false})});
        cards.append({"immediate, all open with relay",
                      BuildImmediateControlImage(Community(), {AllFloors(), true})});
        cards.append({"immediate, floor 1 controlled",
                      BuildImmediateControlImage(Community(), {Ticked({2, 3, 80}), false})});
        TimedControlState timed;
        timed.mode = TimedControlState::Mode::Set;
        timed.weekdays = kMondayToFriday;
        timed.startTime = "08:30:00";
        timed.endTime = "17:00:00";
        timed.floors = Ticked({2, 80});
        cards.append({"timed, set", BuildTimedControlImage(Community(), timed)});
        timed.mode = TimedControlState::Mode::Release;
        timed.weekdays = kEveryDay;
        timed.floors = AllFloors();
        timed.startTime = "0:00:00";
        timed.endTime = "23:59:59";
        cards.append({"timed, release every day", BuildTimedControlImage(Community(), timed)});
        timed.weekdays = {};
        timed.floors = {};
        cards.append({"timed, no day, no floor", BuildTimedControlImage(Community(), timed)});
        // Older desks wrote the timed card with no mode: slot 0 two digits short.
        CardImage noMode = BuildTimedControlImage(Community(), timed);
        // Keeps the 10-character header and pads with 20 F, so slot 0 ends up 30 characters long.
        noMode[0] = noMode[0].left(10) + Fs(20);
        cards.append({"timed without a mode (older desks)", noMode});
        // Blacklists from empty through 88 numbers, counting down from 64998.
        for (int count : {0, 1, 3, 8, 9, 87, 88})
            cards.append(
                {QStringLiteral("owner blacklist of %1").arg(count),
                 BuildOwnerBlacklistImage(Community(), "12", Numbers(64999 - count, count))});
        cards.append({"owner blacklist 5 300 64999",
                      BuildOwnerBlacklistImage(Community(), "255", {"5", "300", "64999"})});
        cards.append({"owner blacklist 5 0 7",
                      BuildOwnerBlacklistImage(Community(), "12", {"5", "0", "7"})});
        cards.append({"owner blacklist of owner 0 alone",
                      BuildOwnerBlacklistImage(Community(), "12", {"0"})});
        for (int count : {0, 2, 88})
            cards.append({QStringLiteral("property blacklist of %1").arg(count),
                          BuildPropertyBlacklistImage(Community(), Numbers(65001, count))});
        // Older desks left the list slots of an empty blacklist empty, which
        // the write puts on the card as zero bytes.
        CardImage emptyOld = BuildOwnerBlacklistImage(Community(), "12", {});
        CardImage emptyOldProperty = BuildPropertyBlacklistImage(Community(), {});
        // Every slot after slot 0 is emptied, and slot 0 keeps the header as built.
        for (int slot = 1; slot < kEncodedSlots; ++slot) {
            emptyOld[slot].clear();
            emptyOldProperty[slot].clear();
        }
        cards.append({"owner blacklist empty as zero bytes (older desks)", emptyOld});
        cards.append({"property blacklist empty as zero bytes (older desks)", emptyOldProperty});
        cards.append({"clear, nothing ticked", BuildClearImage(Community(), {})});
        cards.append({"clear, everything ticked",
                      BuildClearImage(Community(), {true, true, true, true, true})});
        cards.append({"clear, all floors only",
                      BuildClearImage(Community(), {false, false, false, false, true})});
        return cards;
    }

    // One representative card of each type, as read from four sectors.
    QList<std::pair<QString, CardImage>> OneOfEachType() {
        DeviceRecord device;
        device.number = "12";
        device.manualResponse = device.automaticResponse = device.actionResponse =
            device.visitorWait = "5";
        TimedControlState timed;
        timed.mode = TimedControlState::Mode::Set;
        timed.weekdays = kMondayToFriday;
        timed.floors = Ticked({2, 80});
        // Cards are later looked up by these names; the owner is OwnerCases()[11], the
        // every-day-to-23:59 case.
        return {
            {"setting",
             BuildSettingImage(Community(), device, QDateTime(QDate(2014, 7, 30), QTime(8, 5)))},
            {"owner", Owner(OwnerCases()[11].row)},
            {"property", BuildPropertyImage(Community(), "65001")},
            {"immediate", BuildImmediateControlImage(Community(), {Ticked({1}), false})},
            {"timed", BuildTimedControlImage(Community(), timed)},
            // Owner card 0 may be listed too.
            {"owner blacklist", BuildOwnerBlacklistImage(Community(), "12", Numbers(0, 88))},
            {"property blacklist", BuildPropertyBlacklistImage(Community(), {"65001", "65002"})},
            {"clear", BuildClearImage(Community(), {true, false, true, false, true})},
        };
    }

private slots:
    // Devices 10, 12 and 300 stand in buildings A栋, B栋 and C栋; the owner rows name these, while Z栋
    // has no device.
    void initTestCase() {
        m_store = std::make_unique<CardDatabase>();
        CardStore& db = m_store->db();
        addDevice(db, "10", "A栋");
        addDevice(db, "12", "B栋");
        addDevice(db, "300", "C栋");
    }

    // Each encoded card gives six rows: reads over 4, 3 and 1 sectors, and three reads over 5
    // sectors. The 5-sector reads put check bytes 000000 and 1C60FF (the extremes) and 0E40B3 in
    // slot 14.
    void everyWrittenCardIsWhole_data() {
        QTest::addColumn<CardImage>("card");
        QTest::addColumn<int>("sectors");
        for (const auto& [name, image] : EncodedCards()) {
            QTest::addRow("%s, 4 sectors", qPrintable(name)) << ReadOf(image, 4, 0) << 4;
            QTest::addRow("%s, 5 sectors, serial 00000000", qPrintable(name))
                << ReadOf(image, 5, 0) << 5;
            QTest::addRow("%s, 5 sectors, serial FFFFFFFF", qPrintable(name))
                << ReadOf(image, 5, 0xFFFFFFFF) << 5;
            QTest::addRow("%s, 5 sectors, serial 9C3A51E7", qPrintable(name))
                << ReadOf(image, 5, 0x9C3A51E7) << 5;
            QTest::addRow("%s, 3 sectors", qPrintable(name)) << ReadOf(image, 3, 0) << 3;
            QTest::addRow("%s, 1 sector", qPrintable(name)) << ReadOf(image, 1, 0) << 1;
        }
    }
    void everyWrittenCardIsWhole() {
        QFETCH(CardImage, card);
        QFETCH(int, sectors);
        QCOMPARE(CheckCardIntegrity(card, sectors), QStringList{});
        // An image saved or typed in lower case is the same card.
        for (QString& slot : card)
            slot = slot.toLower();
        QCOMPARE(CheckCardIntegrity(card, sectors), QStringList{});
    }

    // A write cut after k blocks leaves the rest of the range unread, or as a
    // blank card holds it (zero bytes).
    void tornCardIsDamaged_data() {
        QTest::addColumn<CardImage>("card");
        QTest::addColumn<int>("sectors");
        for (const auto& [name, image] : OneOfEachType()) {
            // Serial 12345678 gives a full five-sector image to cut.
            const CardImage whole = ReadOf(image, 5, 0x12345678);
            // k is the number of blocks written, 1 through 14. Slots k onward are replaced by
            // nothing (unread) or by 32 zero digits (a blank card's bytes).
            for (int k = 1; k < kImageSlots; ++k) {
                CardImage unread = whole;
                CardImage blank = whole;
                for (int slot = k; slot < kImageSlots; ++slot) {
                    unread[slot].clear();
                    blank[slot] = QString(32, u'0');
                }
                // Cuts that fall within the first four sectors are also judged as a four-sector
                // read.
                if (k < kEncodedSlots)
                    QTest::addRow("%s cut after %d blocks, rest unread", qPrintable(name), k)
                        << unread << 4;
                QTest::addRow("%s cut after %d of 15 blocks, rest unread", qPrintable(name), k)
                    << unread << 5;
                // A blacklist of zero bytes is the older desks' empty list.
                const bool looksLikeOldEmptyList = name.contains("blacklist") && k == 1;
                if (!looksLikeOldEmptyList)
                    QTest::addRow("%s cut after %d of 15 blocks over a blank card",
                                  qPrintable(name), k)
                        << blank << 5;
            }
            // Four more damages per card: slot 0 missing, slot 2 two characters short, a G in slot
            // 1 and a space in slot 3.
            CardImage firstUnread = whole;
            firstUnread[0].clear();
            QTest::addRow("%s with its first block unread", qPrintable(name)) << firstUnread << 4;
            CardImage shortBlock = whole;
            shortBlock[2].chop(2);
            QTest::addRow("%s with a short block", qPrintable(name)) << shortBlock << 4;
            CardImage notHex = whole;
            notHex[1].replace(4, 1, "G");
            QTest::addRow("%s with a block that is not hex", qPrintable(name)) << notHex << 4;
            CardImage blank = whole;
            blank[3].replace(6, 1, " ");
            QTest::addRow("%s with a blank in a block", qPrintable(name)) << blank << 4;
        }
    }
    void tornCardIsDamaged() {
        QFETCH(CardImage, card);
        QFETCH(int, sectors);
        QCOMPARE(CheckCardIntegrity(card, sectors), kWarning);
    }

    void corruptedCardIsDamaged_data() {
        QTest::addColumn<CardImage>("card");
        QTest::addColumn<int>("sectors");
        const auto cards = OneOfEachType();
        // Finds a card from OneOfEachType by name and reads it over five sectors with serial
        // 9C3A51E7; an unknown name gives an empty image, which the QVERIFY2 on slot 0 catches.
        const auto of = [&](const char* name) {
            for (const auto& [cardName, image] : cards)
                if (cardName == QLatin1String(name))
                    return ReadOf(image, 5, 0x9C3A51E7);
            return CardImage{};
        };
        // One corruption: the row name, the card it starts from, and the slot, byte and new value
        // to write there.
        struct Change {
            const char* name;
            const char* card;
            int slot;
            int byte;
            int value; // -1: the byte plus one
        };
        // The rows fall into three groups: check bytes, fillers and out-of-range fields, and card
        // numbers each type must refuse. In the fifth-sector rows, A never exceeds 0x1C and B is
        // always a multiple of 8 no higher than 0x60, so 0x1D, 0x09 and 0x68 cannot come from any
        // serial.
        const Change changes[] = {
            // check bytes
            {"owner check byte C", "owner", 0, 15, -1},
            {"owner check byte K1", "owner", 3, 14, -1},
            {"owner check byte K2", "owner", 3, 15, -1},
            {"owner use count without its C", "owner", 1, 0, 0x35},
            {"owner use count in one copy only", "owner", 2, 1, 0x07},
            {"owner expiry day without its K1 K2", "owner", 3, 0, 0x02},
            {"owner expiry 0 day", "owner", 3, 0, 0x00},
            {"fifth sector check byte A too large", "setting", 14, 0, 0x1D},
            {"fifth sector check byte B not of bits 3 and 4", "clear", 14, 1, 0x09},
            {"fifth sector check byte B too large", "owner", 14, 1, 0x68},
            // fillers
            {"owner filler of slot 0", "owner", 0, 13, 0x00},
            {"owner filler of the use count", "owner", 1, 5, 0xFE},
            {"owner filler of the expiry block", "owner", 3, 10, 0x00},
            {"owner filler of a floor block", "owner", 7, 12, 0x7F},
            {"owner weekday bit 7", "owner", 3, 3, 0x80},
            {"owner start minute 60", "owner", 3, 4, 60},
            {"owner end hour 24", "owner", 3, 7, 24},
            {"property filler of slot 0", "property", 0, 9, 0xFE},
            {"property filler slot", "property", 6, 0, 0x00},
            {"property byte 5", "property", 0, 5, 0x01},
            {"setting filler slot", "setting", 4, 3, 0xEF},
            {"setting clock month 13", "setting", 0, 11, 13},
            {"setting clock weekday 7", "setting", 0, 13, 7},
            {"setting clock hour 24", "setting", 0, 14, 24},
            {"immediate filler slot", "immediate", 11, 15, 0x00},
            {"immediate relay flag 02", "immediate", 0, 5, 0x02},
            {"timed filler of slot 0", "timed", 0, 10, 0x00},
            {"timed mode 03", "timed", 0, 5, 0x03},
            {"timed filler of slot 1", "timed", 1, 15, 0x00},
            {"timed filler slot", "timed", 5, 0, 0xFE},
            {"timed start hour 25", "timed", 1, 2, 25},
            {"owner blacklist filler of slot 0", "owner blacklist", 0, 8, 0x00},
            {"owner blacklist a second number 0", "owner blacklist", 1, 3, 0x00},
            {"property blacklist byte 5", "property blacklist", 0, 5, 0x0C},
            {"property blacklist number after the end", "property blacklist", 3, 4, 0x12},
            {"clear filler of slot 0", "clear", 0, 6, 0x00},
            {"clear item neither 11 nor FF", "clear", 0, 10, 0x12},
            {"clear filler slot", "clear", 9, 9, 0x00},
            {"fifth sector filler", "owner", 12, 7, 0x00},
            {"fifth sector filler after the check bytes", "property", 14, 3, 0x00},
            // card numbers
            {"property card number 65000", "property", 0, 3, 0xE8},
            {"property card number 65513", "property", 0, 2, 0xFF},
            {"setting card number 65533", "setting", 0, 3, 0xFD},
            {"immediate card number 65447", "immediate", 0, 3, 0xA7},
            {"timed card number 65446", "timed", 0, 3, 0xA6},
            {"owner blacklist card number 65445", "owner blacklist", 0, 3, 0xA5},
            {"property blacklist card number 65444", "property blacklist", 0, 3, 0xA4},
            {"clear card number 65501", "clear", 0, 3, 0xDD},
        };
        for (const Change& change : changes) {
            const CardImage card = of(change.card);
            QVERIFY2(!card[0].isEmpty(), change.card);
            // A value of -1 means the byte plus one, wrapping 0xFF to 0x00, so the new value
            // always differs from the old.
            const int value = change.value < 0 ? (ByteOf(card, change.slot, change.byte) + 1) & 0xFF
                                               : change.value;
            // Guards the table: a change that rewrote the byte's existing value would test
            // nothing.
            QVERIFY2(value != ByteOf(card, change.slot, change.byte), change.name);
            const CardImage changed = WithByte(card, change.slot, change.byte, value);
            // Changes in the encoded slots are judged as both a four- and a five-sector read;
            // fifth-sector changes only as five.
            if (change.slot < kEncodedSlots)
                QTest::addRow("%s, 4 sectors", change.name) << changed << 4;
            QTest::addRow("%s, 5 sectors", change.name) << changed << 5;
        }
        // Writes the owner card number into bytes 2 and 3 of slot 0, high byte first; 65000 gives
        // FD E8.
        for (const int number : {65000, 65001, 65535}) {
            const CardImage changed =
                WithByte(WithByte(of("owner"), 0, 2, number >> 8), 0, 3, number & 0xFF);
            QTest::addRow("owner card number %d", number) << changed << 4;
        }
        // A date with the check bytes it would have, that no calendar has.
        CardImage feb30 = WithByte(WithByte(of("owner"), 3, 0, 30), 3, 1, 2);
        // Day 30 and month 2 go in bytes 0 and 1. Then K1 = 4 × (day + month + byte 2 + 16) and K2
        // = 3 × (day + month + byte 2 mod 32), each cut to a byte, are recomputed so that only the
        // calendar can reject the card.
        feb30 = WithByte(WithByte(feb30, 3, 14, (4 * (30 + 2 + ByteOf(feb30, 3, 2) + 16)) & 0xFF),
                         3, 15, (3 * (30 + 2 + ByteOf(feb30, 3, 2) % 32)) & 0xFF);
        QTest::newRow("owner expiry 30 February with matching check bytes") << feb30 << 4;
    }
    void corruptedCardIsDamaged() {
        QFETCH(CardImage, card);
        QFETCH(int, sectors);
        QCOMPARE(CheckCardIntegrity(card, sectors), kWarning);
    }

    // A card that is not one of the system's, and a read that found no card,
    // are not judged.
    void foreignOrMissingCardIsNotJudged() {
        // An image with every slot empty, as when no card was found, gives no lines. So do 32 zero
        // digits per slot and a slot 0 with type code 09.
        CardImage none;
        QCOMPARE(CheckCardIntegrity(none, 4), QStringList{});
        CardImage foreign;
        foreign.fill(QString(32, u'0'));
        QCOMPARE(CheckCardIntegrity(foreign, 5), QStringList{});
        foreign[0] = "0102FFFF09" + Fs(22);
        QCOMPARE(CheckCardIntegrity(foreign, 4), QStringList{});
    }

    // With the serial number the read got, the fifth sector's check bytes must
    // be that card's own: a byte that any card could carry, or another card's
    // bytes, make the card damaged; a range of four sectors has none to judge.
    void fifthSectorBelongsToItsCard_data() {
        QTest::addColumn<CardImage>("card");
        QTest::addColumn<int>("sectors");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("whole");
        // The first encoded card: the owner with no limits.
        const CardImage owner = EncodedCards().first().second;
        const CardImage property = BuildPropertyImage(Community(), "65001");
        // Each serial is read back with its own check bytes; the property rows pass the serial in
        // lower case and must still be judged whole.
        for (const quint32 serial : {0x00000000u, 0xFFFFFFFFu, 0x9C3A51E7u, 0x1A2B3C4Du}) {
            const QString text = QStringLiteral("%1").arg(serial, 8, 16, QChar('0')).toUpper();
            QTest::addRow("owner, its own card %s", qPrintable(text))
                << ReadOf(owner, 5, serial) << 5 << text << true;
            QTest::addRow("property, its own card %s", qPrintable(text))
                << ReadOf(property, 5, serial) << 5 << text.toLower() << true;
        }
        // Check bytes computed for 9C3A51E7 but judged against serial 1A2B3C4D.
        QTest::newRow("another card's bytes")
            << ReadOf(owner, 5, 0x9C3A51E7) << 5 << "1A2B3C4D" << false;
        const CardImage ofCard = ReadOf(owner, 5, 0x1A2B3C4D);
        // Each of A, B and C is raised by one in turn on a card with the right serial.
        for (const int byte : {0, 1, 2})
            QTest::addRow("check byte %c one off", char('A' + byte))
                << WithByte(ofCard, 14, byte, (ByteOf(ofCard, 14, byte) + 1) & 0xFF) << 5
                << "1A2B3C4D" << false;
        QTest::newRow("four sectors, no fifth to judge")
            << ReadOf(owner, 4, 0x9C3A51E7) << 4 << "1A2B3C4D" << true;
    }
    void fifthSectorBelongsToItsCard() {
        QFETCH(CardImage, card);
        QFETCH(int, sectors);
        QFETCH(QString, serial);
        QFETCH(bool, whole);
        QCOMPARE(CheckCardIntegrity(card, sectors, serial), whole ? QStringList{} : kWarning);
    }

    // The range comes from the configuration; one it cannot mean is judged as
    // the four sectors the formats are laid out for.
    void rangeOfTheConfiguration_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("fifthSectorJudged");
        // Sectors 2 to 6 are five, so slot 13 is judged. Sectors 1 to 4 and 3 to 3 never reach it,
        // and text that is not a number or a seven-sector range is judged as four sectors.
        QTest::newRow("sectors 1 to 4") << "1"
                                        << "4" << false;
        QTest::newRow("sectors 2 to 6") << "2"
                                        << "6" << true;
        QTest::newRow("sectors 3 to 3") << "3"
                                        << "3" << false;
        QTest::newRow("not a number") << "x"
                                      << "6" << false;
        QTest::newRow("seven sectors") << "1"
                                       << "7" << false;
    }
    void rangeOfTheConfiguration() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, fifthSectorJudged);
        CardSettings config = Community();
        config.firstSector = first;
        config.lastSector = last;
        // A whole five-sector property card must pass under every configuration before slot 13 is
        // zeroed.
        CardImage card = ReadOf(BuildPropertyImage(Community(), "65001"), 5, 0);
        QCOMPARE(CheckCardIntegrity(card, config), QStringList{});
        card[13] = QString(32, u'0');
        // Only a configuration read as five sectors reports the zeroed slot 13.
        QCOMPARE(CheckCardIntegrity(card, config), fifthSectorJudged ? kWarning : QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestCardIntegrity)
#include "test_card_integrity.moc"
