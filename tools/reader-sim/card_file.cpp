/*
 * Loads a card dump, first saving a blank card with the given serial there when no file exists at
 * the path.
 */
#include "card_file.h"

#include <QFile>

namespace readersim {

std::optional<MifareCard> cardFromFile(const QString& path, const QByteArray& serial) {
    if (!QFile::exists(path)) {
        const MifareCard blank = MifareCard::blank(serial);
        if (!blank.save(path))
            return std::nullopt;
    }
    return MifareCard::load(path);
}

} // namespace readersim
