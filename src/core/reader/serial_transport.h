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
// bytes wait. Its 1 ms tries start only once the frame has left the wire,
// and a reply that has begun to arrive is awaited to its end, so the replies of
// a reader at 9600 baud are never cut short.
class SerialTransport : public ReaderTransport {
public:
    explicit SerialTransport(QString portFolder);

    int OpenPort(int n) override;
    void ClosePort() override;
    bool IsOpen() const override;
    void WaitMs(int ms) override;
    void SendFrame(const QByteArray& frame) override;
    int PollReply(int min, int tries) override;
    QByteArray ReadReply(int count) override;
    void PurgePort() override;

private:
    // Waits for more input until the deadline; false when none came.
    bool waitForInput(const QDeadlineTimer& deadline);

    QString m_portFolder;
    QSerialPort m_port;
    QDeadlineTimer m_frameOnWire;
};

} // namespace corvanta
