#pragma once

#include "core/reader/reader_transport.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QString>

namespace corvanta {

// The reader on a real serial port (or a pseudo-terminal standing in for one),
// 9600 baud, 8 data bits, no parity, one stop bit.
//
// Polls sleep on the port instead of spinning: a poll ends as soon as enough
// bytes wait. Its tries start only once the frame has left the wire, and a
// reply that has begun to arrive is awaited to its end, so the replies of a
// reader at 9600 baud are never cut short.
//
// A reply that came too late for its own command must not pass for the next
// one's. The purge before a command cannot see it when it arrives after the
// purge, so after a Reply poll that ended short the line is drained before
// the next frame: it goes out only once nothing has arrived for a second.
class SerialTransport : public ReaderTransport {
public:
    explicit SerialTransport(QString portFolder);

    PortOpening OpenPort(int n) override;
    void ClosePort() override;
    bool IsOpen() const override;
    void WaitMs(int ms) override;
    void SendFrame(const QByteArray& frame) override;
    int PollReply(int min, int tries, PollKind kind) override;
    QByteArray ReadReply(int count) override;
    void PurgePort() override;
    void AwaitQuietLine(int quietMs) override;

private:
    // Waits for more input until the deadline; false when none came.
    bool waitForInput(const QDeadlineTimer& deadline);
    // Discards input until the line has been quiet until m_quietUntil; each
    // arrival puts that quietMs off again, up to limitMs in all.
    void drainUntilQuiet(int quietMs, int limitMs);

    QString m_portFolder;
    QSerialPort m_port;
    QDeadlineTimer m_frameOnWire;
    int m_portNumber = 0;
    bool m_replyOwed = false;
    QDeadlineTimer m_quietUntil;
};

} // namespace corvanta
