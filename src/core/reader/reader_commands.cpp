/*
 * Runs the reader's commands over a ReaderTransport. Every reply-reading command goes through
 * exchange, which purges the line, sends the frame, polls for the command's reply length and reads
 * what waits, then turns the outcome into a status. On status 0, ReadBlock and GetCardSerial copy
 * fixed slices of the reply out. LoadKey and SignalDone never read, and ProbeReader opens and
 * closes the port around one card-serial exchange.
 */
#include "core/reader/reader_commands.h"

#include <algorithm>

namespace corvanta {

namespace {

constexpr int kShortTries = 36;
constexpr int kBlockTries = 46;
constexpr int kSerialReplyLength = 9;
constexpr int kWriteReplyLength = 6;
constexpr int kBlockReplyLength = 22;
constexpr int kStatusOffset = 2;
constexpr int kSerialOffset = 3;
constexpr int kBlockDataOffset = 4;

// Purge, send, poll, read; the reply when it is complete, else the failure status.
struct Reply {
    int status = NoReply;
    QByteArray bytes;
};

Reply exchange(ReaderTransport& port, const QByteArray& frame, int minLength, int tries) {
    port.PurgePort();
    port.SendFrame(frame);
    const int waiting = port.PollReply(minLength, tries, PollKind::Reply);
    // Nothing waiting keeps the default status NoReply.
    if (waiting == 0)
        return {};
    Reply reply{ShortReply, port.ReadReply(waiting)};
    // The status byte is taken only from a reply of full length. For example, when 9 bytes are
    // expected and only 5 arrive, the status stays ShortReply (102) even though byte 2 exists.
    if (reply.bytes.size() >= minLength)
        reply.status = static_cast<quint8>(reply.bytes.at(kStatusOffset));
    return reply;
}

template <std::size_t N>
void copyOut(const QByteArray& bytes, int offset, std::array<quint8, N>& out) {
    // The caller must make sure bytes holds offset+N bytes. This holds because status 0 requires
    // the full length: a block needs 4+16=20 of 22 bytes, and a serial 3+4=7 of 9.
    std::copy_n(bytes.constData() + offset, N, reinterpret_cast<char*>(out.data()));
}

} // namespace

int ReadBlock(ReaderTransport& port, quint8 block, BlockBytes& data) {
    const Reply reply = exchange(port, ReadBlockFrame(block), kBlockReplyLength, kBlockTries);
    if (reply.status == 0)
        copyOut(reply.bytes, kBlockDataOffset, data);
    return reply.status;
}

int GetCardSerial(ReaderTransport& port, CardSerial& serial) {
    const Reply reply = exchange(port, CardSerialFrame(), kSerialReplyLength, kShortTries);
    if (reply.status == 0)
        copyOut(reply.bytes, kSerialOffset, serial);
    return reply.status;
}

int WriteBlock(ReaderTransport& port, quint8 block, const BlockBytes& data) {
    return exchange(port, WriteBlockFrame(block, data), kWriteReplyLength, kShortTries).status;
}

void SignalDone(ReaderTransport& port) {
    port.SendFrame(SignalDoneFrame());
}

void LoadKey(ReaderTransport& port, const QString& keyCode) {
    port.PurgePort();
    port.SendFrame(LoadKeyFrame(keyCode));
    // The count is ignored, since the reader sends no reply. Any bytes left waiting are purged by
    // the next command.
    port.PollReply(kSerialReplyLength, kShortTries, PollKind::Pause);
}

int ProbeReader(ReaderTransport& port, int n) {
    // A failed open is closed again before reporting -1.
    if (port.OpenPort(n) != PortOpened) {
        port.ClosePort();
        return -1;
    }
    port.PurgePort();
    port.SendFrame(CardSerialFrame());
    const int waiting = port.PollReply(kSerialReplyLength, kShortTries, PollKind::Reply);
    const int read = waiting > 0 ? static_cast<int>(port.ReadReply(waiting).size()) : 0;
    port.ClosePort();
    return read;
}

} // namespace corvanta
