#pragma once

#include "core/base/desk_error.h"

#include <QString>
#include <QStringView>
#include <span>

namespace corvanta {

// A text that should have been a number was not. Card commands catch it and
// show the standard error box before any port is opened, so a card is never
// written from a guessed value.
class ConversionError : public DeskError {
public:
    using DeskError::DeskError;
};

// Two upper-case hex digits, high nibble first.
QString ByteToHex(quint8 value);
// Every byte as two upper-case hex digits, in order.
QString BytesToHex(std::span<const quint8> bytes);

// A decimal text as `width` upper-case hex digits (2 or 4), cut to the low 8 or
// 16 bits; any other width gives the text back unchanged. Throws
// ConversionError when the text is not a non-negative 32-bit decimal number.
QString DecToHex(const QString& decimal, int width);

// Every character holds a digit position; one that is not a hex digit counts
// as 0 there ("1G" is 16). Wraps at 32 bits.
qint32 HexToValue(QStringView hex);

// The first two characters as one byte, each valued as by HexToValue; a
// missing character counts as 0.
int HexPairValue(QStringView hex);

// Characters that are not hex digits are skipped and take no position ("1G2"
// is 18, "-12" is 18). Wraps at 32 bits.
qint32 HexDigitsToInt(QStringView hex);

// The hex number as decimal text; an empty text is "0". Throws ConversionError
// on a character that is not a hex digit or a value beyond 32 bits.
QString HexToDecText(QStringView hex);

// Four bits per hex digit, least significant bit first: "A5" gives "10100101".
// Throws ConversionError on a character that is not a hex digit.
QString HexToBits(QStringView hex);

// The first character is bit 0; a character other than '1' is a 0 bit. Bits
// past the 32nd are lost.
qint32 BitsToInt(QStringView bits);

} // namespace corvanta
