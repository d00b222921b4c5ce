#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace readersim {

// A 1 KB MIFARE Classic card as its standard dump: 16 sectors of 4 blocks of
// 16 bytes. Block 0 holds the 4-byte serial number and the maker's data;
// block 3 of each sector is its trailer, whose first six bytes are key A.
class MifareCard {
public:
    static constexpr int kSectors = 16;
    static constexpr int kBlocks = 64;
    static constexpr int kBlockSize = 16;
    static constexpr int kDumpSize = kBlocks * kBlockSize;

    // A blank card with the given 4-byte serial: data blocks zero, every key
    // A and B all FF, transport access bits.
    static MifareCard blank(const QByteArray& serial);
    // The card of a dump file; nothing when the file is missing or not a 1 KB dump.
    static std::optional<MifareCard> load(const QString& path);
    bool save(const QString& path) const;

    QByteArray serial() const { return m_dump.left(4); }
    QByteArray block(int block) const { return m_dump.mid(block * kBlockSize, kBlockSize); }
    void setBlock(int block, const QByteArray& data);
    QByteArray keyA(int sector) const { return block(trailerOf(sector)).left(6); }
    static int trailerOf(int sector) { return sector * 4 + 3; }

private:
    explicit MifareCard(QByteArray dump) : m_dump(std::move(dump)) {}
    QByteArray m_dump;
};

} // namespace readersim
