/*
 * Turns the port and sector texts of the card settings into a checked TransferRange. It throws
 * ConversionError for a bad port name, a non-integer sector or an out-of-range span.
 */
#include "core/reader/transfer_range.h"

#include "core/reader/codecs.h"
#include "core/reader/port_naming.h"

namespace corvanta {

namespace {

int sectorNumber(const QString& text) {
    bool ok = false;
    // Surrounding blanks are ignored; empty or non-decimal text fails.
    const int sector = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError(QStringLiteral("“%1”不是有效的整数").arg(text));
    return sector;
}

} // namespace

TransferRange TransferRangeOf(const CardSettings& config) {
    // Braced initialisation runs left to right, so a bad port name throws before the sectors are
    // parsed.
    const TransferRange range{PortNumberFromName(config.port), sectorNumber(config.firstSector),
                              sectorNumber(config.lastSector)};
    // A difference below 5 allows at most five sectors. For example, 1..5 passes (difference 4)
    // while 1..6 fails (difference 5).
    const bool fits = range.firstSector >= 1 && range.lastSector <= kLastCardSector &&
                      range.firstSector <= range.lastSector &&
                      range.lastSector - range.firstSector < kMaxTransferSectors;
    if (!fits)
        throw ConversionError(
            QStringLiteral("卡扇区范围 %1 至 %2 无效：起始扇区不小于 1，结束扇区不大于 15，"
                           "且不少于起始扇区，最多五个扇区")
                .arg(range.firstSector)
                .arg(range.lastSector));
    return range;
}

} // namespace corvanta
