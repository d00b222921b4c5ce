/*
 * Converts a card serial to hex text, and derives from that text the check block a write leaves on
 * the card, built from bit fields of the four serial bytes.
 */
#include "core/reader/serial_check.h"

#include "core/reader/codecs.h"

#include <QByteArray>

namespace corvanta {

namespace {

constexpr int kSerialDigits = 8;

} // namespace

QString SerialText(const CardSerial& serial) {
    return BytesToHex(serial);
}

QString SerialCheckBlock(const QString& serialText) {
    const QByteArray bytes = QByteArray::fromHex(serialText.toLatin1());
    // Both lengths are checked because fromHex skips invalid characters. For example, "12G45678"
    // has 8 characters but decodes to only 3 bytes.
    if (serialText.size() != kSerialDigits || bytes.size() != int(CardSerial().size()))
        return QString();
    CardSerial s{};
    for (int i = 0; i < bytes.size(); ++i)
        s[i] = static_cast<quint8>(bytes[i]);
    // A is at most 4*7=28 and B at most 4*0x18=96, so each fits in one byte.
    const int a = (s[0] & 0x07) + (s[1] & 0x07) + (s[2] & 0x07) + (s[3] & 0x07);
    const int b = (s[0] & 0x18) + (s[1] & 0x18) + (s[2] & 0x18) + (s[3] & 0x18);
    const int c = (s[0] & 0xC0) | (s[1] & 0x30) | (s[2] & 0x0C) | (s[3] & 0x03);
    return ByteToHex(quint8(a)) + ByteToHex(quint8(b)) + ByteToHex(quint8(c)) +
           QString(26, QLatin1Char('F'));
}

} // namespace corvanta
