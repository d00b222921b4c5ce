#include "core/records/card_against_record.h"

#include "core/cards/card_header.h"
#include "core/cards/card_integrity.h"
#include "core/cards/card_refusal.h"
#include "core/cards/owner_card.h"
#include "core/reader/codecs.h"
#include "core/records/card_log.h"
#include "core/records/card_lookups.h"
#include "core/records/owner_rules.h"
#include "core/store/tables/property_card_table.h"

namespace corvanta {

namespace {

namespace text = record_check_text;

// Digits of bytes [from, to] of a block.
QString Bytes(const QString& block, int from, int to) {
    return block.mid(2 * from, 2 * (to - from + 1));
}

// Blocks past the end of a short range are not on the card and differ in
// nothing.
QStringList DifferingParts(const CardImage& card, const CardImage& record, int slotsOnCard) {
    const auto differs = [&](int slot, int from, int to) {
        return slot < slotsOnCard && Bytes(card[slot], from, to) != Bytes(record[slot], from, to);
    };
    QStringList parts;
    if (differs(0, 0, 1))
        parts << text::kCommunity;
    if (differs(0, 5, 12))
        parts << text::kBuildings;
    bool floors = false;
    for (int slot = 4; slot < kEncodedSlots; ++slot)
        floors = floors || differs(slot, 0, 15);
    if (floors)
        parts << text::kFloors;
    if (differs(1, 0, 15) || differs(2, 0, 15) || differs(0, 15, 15))
        parts << text::kUses;
    if (differs(3, 0, 2) || differs(3, 14, 15))
        parts << text::kExpiry;
    if (differs(3, 3, 7))
        parts << text::kWindow;
    // Anything else (a filler byte) that differs is the damage the integrity
    // check reports; here it counts with the part whose block it is in.
    return parts;
}

// The image a write of the encoder's image leaves on the card: the first two
// bytes exchanged, every block sixteen bytes.
CardImage AsWritten(const CardImage& image) {
    CardImage card;
    for (int slot = 0; slot < kEncodedSlots; ++slot)
        card[slot] = image[slot].left(kBlockDigits).leftJustified(kBlockDigits, u'0');
    card[0] = card[0].mid(2, 2) + card[0].left(2) + card[0].mid(4);
    return card;
}

// The owner whose card this is, with the number as stored: an owner window or
// an import may have kept it with leading zeros. The plain number comes first.
std::optional<OwnerRecord> findOwnerOfCard(const CardStore& db, const QString& number) {
    for (QString cardNo = number; cardNo.size() <= kOwnerCardNoDigits; cardNo.prepend(u'0'))
        if (auto owner = findOwner(db, cardNo))
            return owner;
    return std::nullopt;
}

QStringList CompareOwnerCard(const CardStore& db, const CardSettings& config,
                             const CardImage& card) {
    const std::optional<OwnerRecord> owner = findOwnerOfCard(db, CardNumberText(card));
    if (!owner)
        return {text::kOwnerUnknown};
    QStringList lines;
    try {
        const CardImage record =
            AsWritten(BuildOwnerImage(config, LoadOwnerCardInputs(db, owner->cardNo)));
        const QStringList parts = DifferingParts(card, record, 3 * RangeSectorCount(config));
        lines << (parts.isEmpty() ? text::kOwnerMatches
                                  : text::kOwnerDiffers + parts.join(text::kPartSeparator));
    } catch (const ConversionError&) {
        lines << text::kOwnerUnusable;
    } catch (const CardRefusal&) {
        lines << text::kOwnerUnusable;
    }
    if (owner->inService == u"0")
        lines << text::kOwnerCancelled;
    return lines;
}

QStringList ComparePropertyCard(const CardStore& db, const CardImage& card) {
    const std::optional<PropertyCardRecord> row = findPropertyCard(db, CardNumberText(card));
    if (!row)
        return {text::kPropertyUnknown};
    return {row->cancelled == kPropertyCardCancelled ? text::kPropertyCancelled
                                                     : text::kPropertyInService};
}

} // namespace

QStringList CompareCardWithRecord(const CardStore& db, const CardSettings& config,
                                  const CardImage& readImage) {
    CardImage card;
    for (int slot = 0; slot < kImageSlots; ++slot)
        card[slot] = readImage[slot].toUpper();
    if (card[0].size() != kBlockDigits)
        return {};
    const QString code = TypeCode(card);
    try {
        if (code == u"02")
            return CompareOwnerCard(db, config, card);
        if (code == u"03")
            return ComparePropertyCard(db, card);
    } catch (const ConversionError&) {
        // A card number that is not one names no record; the integrity
        // check has said what is wrong with the card.
    }
    return {};
}

QStringList ReadCardCheckLines(const CardStore& db, const CardSettings& config,
                               const CardImage& readImage, const QString& serial) {
    QStringList lines;
    if (LastWriteUnfinished(db, serial))
        lines << kUnfinishedWriteWarning;
    return lines + CheckCardIntegrity(readImage, config, serial) +
           CompareCardWithRecord(db, config, readImage);
}

} // namespace corvanta
