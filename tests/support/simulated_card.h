#pragma once

#include "core/desk/reader_port_folder.h"
#include "core/store/tables/card_store.h"
#include "mifare_card.h"

#include <QStringList>

namespace corvanta::test {

// Points the desk at reader-sim: the port folder it links its COM port in,
// and the config row's community, port and sectors.
inline void useSimulatedReader(CardStore& db, const QString& portFolder, int com, int firstSector,
                               int lastSector, const QString& community = QStringLiteral("258")) {
    ReaderPortFolder = portFolder;
    db.update(QStringLiteral("config"), QStringLiteral("id"), QStringLiteral("1"),
              {{"xqno", community},
               {"ComPort", QStringLiteral("COM%1").arg(com)},
               {"sSec", QString::number(firstSector)},
               {"eSec", QString::number(lastSector)}});
}

// The data blocks of the sectors as hexadecimal texts in slot order, three per
// sector; empty when the dump file holds no card.
inline QStringList cardSlots(const QString& dumpPath, int firstSector, int lastSector) {
    const std::optional<readersim::MifareCard> card = readersim::MifareCard::load(dumpPath);
    QStringList slotTexts;
    if (!card)
        return slotTexts;
    for (int sector = firstSector; sector <= lastSector; ++sector)
        for (int block = 0; block < 3; ++block)
            slotTexts << QString::fromLatin1(card->block(sector * 4 + block).toHex().toUpper());
    return slotTexts;
}

} // namespace corvanta::test
