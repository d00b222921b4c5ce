#pragma once

#include "core/reader/card_image.h"
#include "core/store/tdm4.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace corvanta::test {

// A fresh card database with the given community number in its config row.
class CardDatabase {
public:
    explicit CardDatabase(const QString& community = QStringLiteral("258"))
        : m_db(std::make_unique<TDM4>(m_dir.filePath(QStringLiteral("CardDbase.db")))) {
        m_db->update(QStringLiteral("config"), QStringLiteral("id"), QStringLiteral("1"),
                     {{"xqno", community}});
    }
    TDM4& db() { return *m_db; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDM4> m_db;
};

// What a read of four sectors gives back for an encoder's image: each slot
// written as 16 bytes (short texts end in zero bytes), the first two bytes of
// slot 0 exchanged by the write, the last three slots not read.
inline CardImage AsReadBack(const CardImage& image) {
    CardImage card;
    for (int slot = 0; slot < kEncodedSlots; ++slot)
        card[slot] = image[slot].left(kBlockDigits).leftJustified(kBlockDigits, u'0');
    card[0] = card[0].mid(2, 2) + card[0].left(2) + card[0].mid(4);
    return card;
}

inline QString Fs(int digits) {
    return QString(digits, u'F');
}

} // namespace corvanta::test
