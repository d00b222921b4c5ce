#pragma once

#include "mifare_card.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace readersim {

// Status bytes of the simulated reader's replies.
inline constexpr quint8 kStatusOk = 0x00;
inline constexpr quint8 kStatusNoCard = 0x01;
inline constexpr quint8 kStatusAuthFailed = 0x02; // key does not open the block's sector
inline constexpr quint8 kStatusBlockFailed = 0x03;

// The reply-carrying commands a fault can be put on.
enum class ReplyCommand { CardSerial, ReadBlock, WriteBlock };
enum class ReplyFault { NoReply, ShortReply, LateReply };

struct ModelReply {
    QByteArray bytes;  // empty: the reader sends nothing
    bool late = false; // sent only after the command has stopped waiting
};

// The desktop card reader/writer with a card on it, as the card software
// expects it: it answers the card-serial, block-read and block-write frames
// (status 0 = success) and sends nothing back to the key and done frames.
// A block is read or written only with the six bytes of the last key frame
// equal to key A of its sector. Block 0 is read-only.
class ReaderModel {
public:
    // Puts a card on the reader; with a dump path every write is saved there.
    void placeCard(const MifareCard& card, const QString& dumpPath = {});
    void removeCard();
    const std::optional<MifareCard>& card() const { return m_card; }

    // Every command on this block fails.
    void failBlock(int block) { m_failingBlocks.insert(block); }
    // Writes to this block are stored with one bit flipped, yet reported as
    // done: a card that does not hold what it acknowledged.
    void flipOnWrite(int block) { m_flippedBlocks.insert(block); }
    // The card is taken away after k more block commands.
    void removeCardAfterBlocks(int k) { m_blocksUntilRemoval = k; }
    // The fault hits the command's next `times` replies, or all with times < 0.
    void addFault(ReplyFault fault, ReplyCommand command, int times = -1);

    // The reply to one whole frame.
    ModelReply answer(const QByteArray& frame);

    int doneSignals() const { return m_doneSignals; }
    const QList<QByteArray>& frames() const { return m_frames; }

private:
    struct Fault {
        ReplyFault fault;
        ReplyCommand command;
        int times;
    };
    quint8 blockAccess(int block);
    QByteArray cardSerialReply();
    QByteArray readBlockReply(const QByteArray& frame);
    QByteArray writeBlockReply(const QByteArray& frame);
    ModelReply withFaults(ReplyCommand command, QByteArray reply);

    std::optional<MifareCard> m_card;
    QString m_dumpPath;
    QByteArray m_key;
    QSet<int> m_failingBlocks;
    QSet<int> m_flippedBlocks;
    int m_blocksUntilRemoval = -1;
    QList<Fault> m_faults;
    int m_doneSignals = 0;
    QList<QByteArray> m_frames;
};

} // namespace readersim
