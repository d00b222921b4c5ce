/*
 * Builds, loads and saves 1 KB card dumps held as one byte array; every block is read or written
 * at offset block * 16 in it.
 */
#include "mifare_card.h"

#include <QFile>
#include <QSaveFile>

namespace readersim {

MifareCard MifareCard::blank(const QByteArray& serial) {
    QByteArray dump(kDumpSize, '\0');
    QByteArray maker = serial.left(4);
    // The fifth byte of block 0 is the XOR of the four serial bytes.
    char bcc = 0;
    for (const char byte : maker)
        bcc = char(bcc ^ byte);
    maker += bcc;
    maker += QByteArray::fromHex("0804006263646566676869");
    dump.replace(0, kBlockSize, maker);
    const QByteArray trailer = QByteArray::fromHex("FFFFFFFFFFFFFF078069FFFFFFFFFFFF");
    // Sector s has its trailer in block 4s + 3, e.g. sector 2 at byte 176.
    for (int sector = 0; sector < kSectors; ++sector)
        dump.replace(trailerOf(sector) * kBlockSize, kBlockSize, trailer);
    return MifareCard(dump);
}

std::optional<MifareCard> MifareCard::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading one byte past the dump size tells a longer file from a 1 KB one; longer and shorter
    // files are both refused.
    const QByteArray dump = file.read(kDumpSize + 1);
    if (dump.size() != kDumpSize)
        return std::nullopt;
    return MifareCard(dump);
}

bool MifareCard::save(const QString& path) const {
    QSaveFile file(path);
    // QSaveFile replaces the file only on commit, so a failed write leaves the old dump in place.
    return file.open(QIODevice::WriteOnly) && file.write(m_dump) == kDumpSize && file.commit();
}

void MifareCard::setBlock(int block, const QByteArray& data) {
    // Data longer than a block is cut to 16 bytes.
    m_dump.replace(block * kBlockSize, kBlockSize, data.left(kBlockSize));
}

} // namespace readersim
