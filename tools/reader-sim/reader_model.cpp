/*
 * Plays the reader's side of the protocol. answer checks a frame's form and checksum, then
 * dispatches on its command byte. Load-key and done-signal frames only change state and get no
 * reply. Block commands go through blockAccess, which applies the removal countdown, the failing
 * blocks and the loaded key. withFaults then lets the configured faults drop, shorten or delay the
 * reply.
 */
#include "reader_model.h"

namespace readersim {

namespace {

constexpr quint8 kLoadKey = 0x11;
constexpr quint8 kReadBlock = 0x12;
constexpr quint8 kCardSerial = 0x14;
constexpr quint8 kWriteBlock = 0x15;
constexpr quint8 kSignalDone = 0x18;

// Sums modulo 256, e.g. EE 01 00 sums to EF.
quint8 sumOf(const QByteArray& bytes) {
    quint8 sum = 0;
    for (const char byte : bytes)
        sum = quint8(sum + quint8(byte));
    return sum;
}

// Replies take the frame's own form: EE len status payload checksum DD.
QByteArray replyFrame(quint8 status, const QByteArray& payload) {
    QByteArray reply;
    reply += char(0xEE);
    // The length counts the status and payload, so the reply is len + 4 bytes long.
    reply += char(1 + payload.size());
    reply += char(status);
    reply += payload;
    // The checksum covers every byte before it, lead and length included.
    reply += char(sumOf(reply));
    reply += char(0xDD);
    return reply;
}

// The key frame carries 00 where the checksum would be.
bool checksumFits(const QByteArray& frame) {
    // The byte before the tail; answer has already checked the frame is at least five bytes long.
    const quint8 carried = quint8(frame.at(frame.size() - 2));
    if (quint8(frame.at(2)) == kLoadKey)
        return carried == 0x00;
    return carried == sumOf(frame.left(frame.size() - 2));
}

} // namespace

void ReaderModel::placeCard(const MifareCard& card, const QString& dumpPath) {
    m_card = card;
    m_dumpPath = dumpPath;
}

void ReaderModel::removeCard() {
    m_card.reset();
    m_dumpPath.clear();
}

void ReaderModel::addFault(ReplyFault fault, ReplyCommand command, int times) {
    m_faults.append({fault, command, times});
}

ModelReply ReaderModel::answer(const QByteArray& frame) {
    // Every frame is recorded, malformed ones too.
    m_frames.append(frame);
    // The length byte must match the size exactly, e.g. len 2 means a 6-byte frame.
    const bool wellFormed = frame.size() >= 5 && quint8(frame.at(0)) == 0xEE &&
                            quint8(frame.at(1)) + 4 == frame.size() &&
                            quint8(frame.back()) == 0xDD && checksumFits(frame);
    if (!wellFormed)
        return {};
    // The parameters lie between the command byte and the checksum.
    const QByteArray parameters = frame.mid(3, frame.size() - 5);
    switch (quint8(frame.at(2))) {
    case kLoadKey:
        // Only an 8-byte key frame sets the key, from its last six bytes; any other size keeps the
        // previous key.
        if (parameters.size() == 8)
            m_key = parameters.mid(2);
        return {};
    case kSignalDone:
        ++m_doneSignals;
        return {};
    case kCardSerial:
        return withFaults(ReplyCommand::CardSerial, cardSerialReply());
    case kReadBlock:
        if (parameters.size() != 2)
            return {};
        return withFaults(ReplyCommand::ReadBlock, readBlockReply(frame));
    case kWriteBlock:
        if (parameters.size() != 17)
            return {};
        return withFaults(ReplyCommand::WriteBlock, writeBlockReply(frame));
    default:
        return {};
    }
}

QByteArray ReaderModel::cardSerialReply() {
    if (!m_card)
        return replyFrame(kStatusNoCard, QByteArray(4, '\0'));
    return replyFrame(kStatusOk, m_card->serial());
}

// Counts the block command against a card about to be taken away, then
// checks card, block and key.
quint8 ReaderModel::blockAccess(int block) {
    // With a count of 2, two block commands reach the card and the third finds it removed; -1 then
    // stops the countdown.
    if (m_blocksUntilRemoval == 0) {
        removeCard();
        m_blocksUntilRemoval = -1;
    }
    if (m_blocksUntilRemoval > 0)
        --m_blocksUntilRemoval;
    if (!m_card)
        return kStatusNoCard;
    // A block past the last one, or one set to fail, gets block-failed before any key check.
    if (block >= MifareCard::kBlocks || m_failingBlocks.contains(block))
        return kStatusBlockFailed;
    // The last loaded key must match key A of the block's sector, e.g. block 9 is checked against
    // sector 2's trailer.
    if (m_key.size() != 6 || m_key != m_card->keyA(block / 4))
        return kStatusAuthFailed;
    return kStatusOk;
}

QByteArray ReaderModel::readBlockReply(const QByteArray& frame) {
    const int block = quint8(frame.at(3));
    const quint8 status = blockAccess(block);
    // Sixteen zero bytes stand in for the data on any failure, so the reply keeps its length.
    const QByteArray data = status == kStatusOk ? m_card->block(block) : QByteArray(16, '\0');
    return replyFrame(status, char(block) + data);
}

QByteArray ReaderModel::writeBlockReply(const QByteArray& frame) {
    const int block = quint8(frame.at(3));
    quint8 status = blockAccess(block);
    // Block 0 holds the serial and is never written; it answers block-failed.
    if (status == kStatusOk && block == 0)
        status = kStatusBlockFailed;
    if (status == kStatusOk) {
        QByteArray data = frame.mid(4, 16);
        if (m_flippedBlocks.contains(block))
            data[15] = char(data[15] ^ 0x01);
        m_card->setBlock(block, data);
        // A card from a file is saved after each write; a failed save answers block-failed though
        // the block in memory has already changed.
        if (!m_dumpPath.isEmpty() && !m_card->save(m_dumpPath))
            status = kStatusBlockFailed;
    }
    return replyFrame(status, QByteArray(1, char(block)));
}

ModelReply ReaderModel::withFaults(ReplyCommand command, QByteArray reply) {
    for (Fault& fault : m_faults) {
        // Only the first active fault for the command applies; times 0 is used up and skipped,
        // while -1 never runs out.
        if (fault.command != command || fault.times == 0)
            continue;
        if (fault.times > 0)
            --fault.times;
        switch (fault.fault) {
        case ReplyFault::NoReply:
            return {};
        case ReplyFault::ShortReply:
            // Dropping the last byte takes off the tail DD.
            reply.chop(1);
            return {reply};
        case ReplyFault::LateReply:
            // The flag tells the caller to send this reply after a delay.
            return {reply, true};
        }
    }
    return {reply};
}

} // namespace readersim
