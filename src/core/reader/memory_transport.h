#pragma once

#include "core/reader/reader_transport.h"

#include <QList>
#include <functional>

namespace corvanta {

// What the device at the far end of the in-memory line answers to one frame:
// bytes that wait when the command polls, and bytes that arrive only after
// the poll's last look (a late reply). A late reply lands at the worst time:
// after the next command's purge, unless the line is drained first. A reply
// later still (afterDrain) lands there even so: only a wait for a quiet line
// stops it.
struct MemoryReply {
    QByteArray onTime;
    QByteArray late;
    QByteArray afterDrain = {};
};
using MemoryDevice = std::function<MemoryReply(const QByteArray& frame)>;

// A reader line held in memory for tests: no time passes (waits are only
// recorded), and every frame sent is recorded for inspection.
class MemoryTransport : public ReaderTransport {
public:
    explicit MemoryTransport(MemoryDevice device);

    // What OpenPort answers from now on (PortOpened by default).
    void setOpenResult(PortOpening result) { m_openResult = result; }

    PortOpening OpenPort(int n) override;
    void ClosePort() override;
    bool IsOpen() const override { return m_open; }
    void WaitMs(int ms) override;
    void SendFrame(const QByteArray& frame) override;
    int PollReply(int min, int tries, PollKind kind) override;
    QByteArray ReadReply(int count) override;
    void PurgePort() override;
    void AwaitQuietLine(int quietMs) override;

    const QList<QByteArray>& sentFrames() const { return m_sent; }
    const QList<int>& waits() const { return m_waits; }
    // The tries of every poll, in order, and what each waited for.
    const QList<int>& polls() const { return m_polls; }
    const QList<PollKind>& pollKinds() const { return m_pollKinds; }
    // How many late replies were drained before a frame went out.
    int drains() const { return m_drains; }
    // The quiet every wait for a quiet line asked for, in order.
    const QList<int>& quietWaits() const { return m_quietWaits; }
    int openedPort() const { return m_openedPort; }
    int closeCount() const { return m_closeCount; }

private:
    MemoryDevice m_device;
    PortOpening m_openResult = PortOpened;
    bool m_open = false;
    int m_openedPort = 0;
    int m_closeCount = 0;
    QByteArray m_input;
    QByteArray m_lateInput;
    QByteArray m_afterDrainInput;
    QList<QByteArray> m_sent;
    QList<int> m_waits;
    QList<int> m_polls;
    QList<PollKind> m_pollKinds;
    bool m_replyOwed = false;
    int m_drains = 0;
    QList<int> m_quietWaits;
};

} // namespace corvanta
