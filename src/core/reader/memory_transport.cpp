/*
 * Simulates the reader line in memory for tests. SendFrame records the frame and, while the port
 * is open, asks the device callback for its reply: on-time bytes are queued at once, while late
 * and after-drain bytes are held back for the next frame. When a Reply poll finds fewer than min
 * bytes, PollReply marks a reply owed, and the next SendFrame then drops the late bytes but still
 * lets after-drain bytes in. Only AwaitQuietLine clears all three queues.
 */
#include "core/reader/memory_transport.h"

#include <algorithm>
#include <utility>

namespace corvanta {

MemoryTransport::MemoryTransport(MemoryDevice device) : m_device(std::move(device)) {}

PortOpening MemoryTransport::OpenPort(int n) {
    m_openedPort = n;
    // A refused open leaves the line closed, so later frames are recorded but draw no reply.
    m_open = m_openResult == PortOpened;
    return m_openResult;
}

void MemoryTransport::ClosePort() {
    m_open = false;
    ++m_closeCount;
}

void MemoryTransport::WaitMs(int ms) {
    m_waits.append(ms);
}

void MemoryTransport::SendFrame(const QByteArray& frame) {
    // What a failed command's reply still brings is drained; anything else
    // that came late arrives after this command's purge.
    if (std::exchange(m_replyOwed, false) && !m_lateInput.isEmpty()) {
        m_lateInput.clear();
        ++m_drains;
    }
    // Held-back bytes join the input after the purge that came before this send, so the next
    // ReadReply takes them as this command's reply.
    m_input += std::exchange(m_lateInput, {});
    m_input += std::exchange(m_afterDrainInput, {});
    m_sent.append(frame);
    if (!m_open)
        return;
    const MemoryReply reply = m_device(frame);
    m_input += reply.onTime;
    m_lateInput += reply.late;
    m_afterDrainInput += reply.afterDrain;
}

int MemoryTransport::PollReply(int min, int tries, PollKind kind) {
    m_polls.append(tries);
    m_pollKinds.append(kind);
    const int waiting = static_cast<int>(m_input.size());
    if (kind == PollKind::Reply && waiting < min)
        m_replyOwed = true;
    return waiting;
}

QByteArray MemoryTransport::ReadReply(int count) {
    // A negative count takes nothing, and 100 takes at most 64 bytes.
    const qsizetype taken = std::clamp<qsizetype>(count, 0, kReceiveBufferSize);
    const QByteArray bytes = m_input.left(taken);
    m_input.remove(0, bytes.size());
    return bytes;
}

void MemoryTransport::PurgePort() {
    m_input.clear();
}

void MemoryTransport::AwaitQuietLine(int quietMs) {
    m_quietWaits.append(quietMs);
    m_replyOwed = false;
    m_input.clear();
    m_lateInput.clear();
    m_afterDrainInput.clear();
}

} // namespace corvanta
