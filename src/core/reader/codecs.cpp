/*
 * Converts between hex text, bytes, decimal text and bit strings for card fields. HexToValue,
 * HexPairValue, HexDigitsToInt and BitsToInt never throw, and each treats a non-hex character in
 * its own way. DecToHex, HexToDecText and HexToBits throw ConversionError instead.
 */
#include "core/reader/codecs.h"

namespace corvanta {

namespace {

// Indexed by a nibble 0 to 15, which is why output is always upper case.
const char kUpperHexDigits[] = "0123456789ABCDEF";

// 0..15 for a hex digit of either case, -1 for anything else.
int hexDigitValue(QChar c) {
    // Only ASCII digits and letters count, so full-width digits give -1.
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

ConversionError notHex(QStringView hex) {
    return ConversionError(QStringLiteral("“%1”不是有效的十六进制数").arg(hex));
}

} // namespace

QString ByteToHex(quint8 value) {
    // For example, 0x5A gives '5' from value >> 4 and 'A' from value & 0x0F.
    const char digits[] = {kUpperHexDigits[value >> 4], kUpperHexDigits[value & 0x0F]};
    return QString::fromLatin1(digits, 2);
}

QString BytesToHex(std::span<const quint8> bytes) {
    QString text;
    text.reserve(2 * qsizetype(bytes.size()));
    for (const quint8 byte : bytes)
        text += ByteToHex(byte);
    return text;
}

QString DecToHex(const QString& decimal, int width) {
    bool ok = false;
    const int n = decimal.toInt(&ok, 10);
    // Card fields are never negative; a negative one is a broken record, not a
    // number to wrap into something the controller would take at face value.
    if (!ok || n < 0)
        throw ConversionError(QStringLiteral("“%1”不是有效的整数").arg(decimal));
    if (width == 2)
        return ByteToHex(static_cast<quint8>(n & 0xFF));
    if (width == 4)
        return ByteToHex(static_cast<quint8>((n >> 8) & 0xFF)) +
               ByteToHex(static_cast<quint8>(n & 0xFF));
    return decimal;
}

qint32 HexToValue(QStringView hex) {
    quint32 value = 0;
    quint32 multiplier = 1;
    for (qsizetype i = hex.size() - 1; i >= 0; --i) {
        const int digit = hexDigitValue(hex[i]);
        // Zero adds nothing and an invalid digit (-1) is skipped, but the multiplier still
        // advances for both. Unsigned arithmetic makes the 32-bit wrap well defined.
        if (digit > 0)
            value += static_cast<quint32>(digit) * multiplier;
        multiplier *= 16;
    }
    return static_cast<qint32>(value);
}

int HexPairValue(QStringView hex) {
    const auto digitAt = [hex](qsizetype i) {
        // qMax turns an invalid digit into 0. For example, "A" alone is 10 * 16 + 0 = 160, not 10.
        return i < hex.size() ? qMax(hexDigitValue(hex[i]), 0) : 0;
    };
    return digitAt(0) * 16 + digitAt(1);
}

qint32 HexDigitsToInt(QStringView hex) {
    quint32 value = 0;
    for (QChar c : hex) {
        const int digit = hexDigitValue(c);
        if (digit >= 0)
            value = value * 16 + static_cast<quint32>(digit);
    }
    return static_cast<qint32>(value);
}

QString HexToDecText(QStringView hex) {
    if (hex.isEmpty())
        return QStringLiteral("0");
    quint64 value = 0;
    for (QChar c : hex) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            throw notHex(hex);
        value = value * 16 + static_cast<quint64>(digit);
        // The check after each digit stops the 64-bit accumulator long before it could wrap.
        // Leading zeros still pass: "000000001" is "1", while "100000000" throws.
        if (value > 0xFFFFFFFFu)
            throw ConversionError(QStringLiteral("“%1”超出了32位数的范围").arg(hex));
    }
    return QString::number(value);
}

QString HexToBits(QStringView hex) {
    QString bits;
    bits.reserve(hex.size() * 4);
    // Walking from the last digit puts the least significant nibble's bits first in the whole
    // string, not only within each digit.
    for (qsizetype i = hex.size() - 1; i >= 0; --i) {
        const int digit = hexDigitValue(hex[i]);
        if (digit < 0)
            throw notHex(hex);
        for (int bit = 0; bit < 4; ++bit)
            bits += QLatin1Char((digit >> bit) & 1 ? '1' : '0');
    }
    return bits;
}

qint32 BitsToInt(QStringView bits) {
    quint32 value = 0;
    // Iterating from the end makes the first character bit 0. This makes BitsToInt(HexToBits(h))
    // give back h's value for up to eight digits.
    for (qsizetype i = bits.size() - 1; i >= 0; --i)
        value = (value << 1) | (bits[i] == u'1' ? 1u : 0u);
    return static_cast<qint32>(value);
}

} // namespace corvanta
