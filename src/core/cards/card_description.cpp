/*
 * Picks a describer for a read image by the type code in byte 4 of slot 0 and returns that
 * describer's lines. IsKnownCardType accepts the same codes plus 07. Code 07 has no describer
 * here, so a property blacklist card counts as known but describes as an empty list.
 */
#include "core/cards/card_description.h"

#include "core/cards/blacklist_cards.h"
#include "core/cards/card_header.h"
#include "core/cards/clear_card.h"
#include "core/cards/immediate_control_card.h"
#include "core/cards/owner_card.h"
#include "core/cards/property_card.h"
#include "core/cards/setting_card.h"
#include "core/cards/timed_control_card.h"

namespace corvanta {

QStringList DescribeCard(const CardImage& readImage, const OwnerCardRecords& ownerRecords) {
    // The describers compare digit pairs with upper-case texts such as "FB";
    // an image typed or saved in lower case must read the same.
    CardImage image;
    for (int slot = 0; slot < kImageSlots; ++slot)
        image[slot] = readImage[slot].toUpper();
    // Code 07 falls through to the empty list at the end. So does any other text, including the
    // empty code of an empty slot 0.
    const QString code = TypeCode(image);
    if (code == u"01")
        return DescribeSettingCard(image);
    if (code == u"02")
        return DescribeOwnerCard(image, ownerRecords);
    if (code == u"03")
        return DescribePropertyCard(image);
    if (code == u"04")
        return DescribeImmediateControlCard(image);
    if (code == u"05")
        return DescribeTimedControlCard(image);
    if (code == u"06")
        return DescribeOwnerBlacklistCard(image);
    if (code == u"08")
        return DescribeClearCard(image);
    return {};
}

bool IsKnownCardType(const CardImage& image) {
    static const QStringList known{"01", "02", "03", "04", "05", "06", "07", "08"};
    return known.contains(TypeCode(image));
}

} // namespace corvanta
