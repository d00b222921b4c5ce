#pragma once

#include "core/base/card_settings.h"
#include "core/reader/card_image.h"

#include <QString>

namespace corvanta {

// Fixed card numbers of the service cards.
inline const QString kSettingCardNo = QStringLiteral("65534");
inline const QString kOwnerBlacklistCardNo = QStringLiteral("65444");
inline const QString kPropertyBlacklistCardNo = QStringLiteral("65445");
inline const QString kImmediateControlCardNo = QStringLiteral("65446");
inline const QString kTimedControlCardNo = QStringLiteral("65447");
inline const QString kClearCardNo = QStringLiteral("65500");

// Community number, card number (both most significant byte first) and type
// code: the first ten digits of slot 0 of every card. Throws ConversionError
// when a number is not decimal, an empty community number included.
QString CardHeader(const CardSettings& info, const QString& cardNo, const QString& typeCode);

// Two digits of byte `byte` of a block text; empty past the end of the text.
QString BytePair(const QString& block, int byte);

// The type code (byte 4 of slot 0) of a read image.
QString TypeCode(const CardImage& image);

// The card number of a read image in decimal ("0" when slot 0 is empty).
QString CardNumberText(const CardImage& image);

// The community number of a read image, whose first two bytes are in card
// order (low byte first).
int CommunityNumber(const CardImage& image);

} // namespace corvanta
