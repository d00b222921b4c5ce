/*
 * Builds the two blacklist card images and reads the owner one back. Both builders make a slot 0
 * header and pass the list to BlacklistImage. BlacklistImage turns each decimal card number into
 * four hex digits, pads the run with F up to the 88-entry capacity, and cuts it into blocks for
 * slots 1 onward. The describer walks the same slots, eight four-digit entries at a time.
 */
#include "core/cards/blacklist_cards.h"

#include "core/cards/card_header.h"
#include "core/cards/card_refusal.h"
#include "core/reader/codecs.h"

namespace corvanta {

namespace {

CardImage BlacklistImage(const QString& slot0, const QStringList& cardNos) {
    // The capacity check runs before any number is converted, so a list of 89 numbers throws
    // CardRefusal here and never reaches a ConversionError.
    if (cardNos.size() > kBlacklistCapacity)
        throw CardRefusal(QStringLiteral("黑名单卡最多只能写入%1个卡号，当前有%2个，未制卡！")
                              .arg(kBlacklistCapacity)
                              .arg(cardNos.size()));
    QString entries;
    for (const QString& cardNo : cardNos)
        entries += DecToHex(cardNo, 4);
    // With three numbers, entries holds 12 digits and is filled out to 352. Every entry after the
    // last number then reads FFFF, and an empty list gives all F.
    entries = PadWithF(entries, kBlacklistCapacity * 4);

    CardImage image;
    image[0] = PadWithF(slot0, kBlockDigits);
    for (int slot = 1; slot < kEncodedSlots; ++slot)
        image[slot] = entries.mid((slot - 1) * kBlockDigits, kBlockDigits);
    return image;
}

} // namespace

CardImage BuildOwnerBlacklistImage(const CardSettings& info, const QString& deviceNo,
                                   const QStringList& cardNos) {
    // The owner card adds the device number as one byte after the ten-digit header, because it
    // serves a single device.
    return BlacklistImage(CardHeader(info, kOwnerBlacklistCardNo, QStringLiteral("06")) +
                              DecToHex(deviceNo, 2),
                          cardNos);
}

CardImage BuildPropertyBlacklistImage(const CardSettings& info, const QStringList& cardNos) {
    return BlacklistImage(CardHeader(info, kPropertyBlacklistCardNo, QStringLiteral("07")),
                          cardNos);
}

QStringList DescribeOwnerBlacklistCard(const CardImage& image) {
    QStringList lines{QStringLiteral("读取的IC卡为：黑名单卡")};
    for (int slot = 1; slot < kEncodedSlots; ++slot) {
        QString line = QStringLiteral("注销卡号: ");
        // An entry of FFFF is skipped, so a slot holding no numbers still adds its bare label
        // line.
        for (int entry = 0; entry < 8; ++entry) {
            const QString digits = image[slot].mid(4 * entry, 4);
            // A block that was not read holds no numbers, not card number 0.
            if (!digits.isEmpty() && digits != u"FFFF")
                line += u' ' + HexToDecText(digits);
        }
        lines << line;
    }
    return lines;
}

} // namespace corvanta
