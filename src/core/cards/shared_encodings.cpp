/*
 * Converts check-list ticks and typed times into the flag texts and hex bytes that card slots
 * carry, and turns floor bytes read from a card back into lines. FloorFlags and WeekdayFlags
 * produce the flag texts that FloorBitmap and WeekdayByte pack into bytes.
 */
#include "core/cards/shared_encodings.h"

#include "core/cards/card_header.h"
#include "core/reader/codecs.h"

#include <QTime>
#include <algorithm>

namespace corvanta {

QString FloorFlags(const FloorTicks& ticks, QChar set) {
    // Any set character other than '1' makes unticked boxes '1'.
    const QChar unset = set == u'1' ? u'0' : u'1';
    QString flags;
    flags.reserve(kFloorCount);
    for (bool ticked : ticks)
        flags += ticked ? set : unset;
    return flags;
}

QString FloorBitmap(const QString& flags) {
    QString bitmap;
    // Byte j takes flags 8j to 8j+7; the start is clamped to the text's length so a short text
    // yields an empty slice instead of an out-of-range position.
    for (int byte = 0; byte < kFloorCount / 8; ++byte)
        bitmap += ByteToHex(static_cast<quint8>(
            BitsToInt(QStringView(flags).mid(qMin<qsizetype>(8 * byte, flags.size()), 8))));
    return bitmap;
}

QString WeekdayByte(const QString& sundayFirstFlags) {
    // Read backwards, the Monday flag comes first and so becomes bit 0.
    QString mondayFirst = sundayFirstFlags.left(7).leftJustified(7, u'0');
    std::reverse(mondayFirst.begin(), mondayFirst.end());
    return ByteToHex(static_cast<quint8>(BitsToInt(mondayFirst)));
}

QString WeekdayFlags(const WeekdayTicks& ticks) {
    QString flags;
    for (bool ticked : ticks)
        flags += ticked ? u'1' : u'0';
    return flags;
}

QString TimeOfDayBytes(const QString& text) {
    QTime time = QTime::fromString(text, QStringLiteral("H:m:s"));
    if (!time.isValid())
        time = QTime::fromString(text, QStringLiteral("H:m"));
    if (!time.isValid())
        throw ConversionError(QStringLiteral("“%1”不是有效的时间").arg(text));
    return ByteToHex(static_cast<quint8>(time.minute())) +
           ByteToHex(static_cast<quint8>(time.hour()));
}

bool BitSet(const QString& pair, int bit) {
    const QString bits = HexToBits(pair);
    return bit < bits.size() && bits[bit] == u'1';
}

QStringList ControlledFloorLines(const QString& block, int firstByte) {
    QStringList lines;
    for (int byte = 0; byte < kFloorCount / 8; ++byte) {
        const QString pair = BytePair(block, firstByte + byte);
        QString line;
        for (int bit = 0; bit < 8; ++bit) {
            // Bit b of byte j is floor 8j+b+1: bit 2 of the second byte is floor 11.
            if (BitSet(pair, bit))
                line += QString::number(8 * byte + bit + 1) + QStringLiteral("层 ");
        }
        if (!line.isEmpty())
            lines << QStringLiteral("控制楼层：") + line;
    }
    return lines;
}

} // namespace corvanta
