#pragma once

#include "mifare_card.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace readersim {

// A card from its dump file, or a blank one with this serial saved there
// first; nullopt when the file is no 1 KB card dump or cannot be written.
std::optional<MifareCard> cardFromFile(const QString& path, const QByteArray& serial);

} // namespace readersim
