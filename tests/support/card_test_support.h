#pragma once

#include "core/reader/card_image.h"
#include "support/database_fixture.h"

#include <QString>

namespace corvanta::test {

// A fresh card database with the given community number in its config row.
class CardDatabase : public DatabaseFixture {
public:
    // The desk's own file name, or on the server's run the server's database.
    explicit CardDatabase(const QString& community = QStringLiteral("258")) {
        (test::testServer().isEmpty() ? open() : freshDatabase())
            .update(QStringLiteral("config"), QStringLiteral("id"), QStringLiteral("1"),
                    {{"xqno", community}});
    }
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
