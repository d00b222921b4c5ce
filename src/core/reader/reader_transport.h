#pragma once

#include <QByteArray>

namespace corvanta {

// Results of ReaderTransport::OpenPort. A port that did not open fails the
// transfer with PortNotOpened, whichever of the two reasons it gave.
enum PortOpening : int {
    PortOpened = 0,
    PortMissing = 2,         // absent, busy or not a port
    PortSettingsRefused = 3, // opened, but 9600 8N1 could not be applied
};

// The longest reply any command reads is 22 bytes; a read never takes more than this.
inline constexpr int kReceiveBufferSize = 64;

// What a poll waits for. A Pause looks in 1 ms tries: it follows the key
// frame, which the reader never answers, and its length is paid on every card.
// A Reply looks in tries of about 17 ms, so 36 tries wait about 0.6 s and 46
// about 0.75 s for a slow reader, and the poll still ends the moment the reply
// is complete. A Reply that ends short may yet arrive: the transport discards
// whatever comes late before it sends the next frame.
enum class PollKind { Pause, Reply };

// The one serial line to the card reader, opened and closed around each card
// operation. The reader commands see only these operations, so they run the
// same against a real port and against the in-memory reader of the tests.
class ReaderTransport {
public:
    virtual ~ReaderTransport() = default;

    // Opens port number n (the n of "COMn"): PortOpened, PortMissing or PortSettingsRefused.
    // A failed open leaves the port closed.
    virtual PortOpening OpenPort(int n) = 0;
    // Harmless when nothing is open.
    virtual void ClosePort() = 0;
    virtual bool IsOpen() const = 0;
    // Returns after at least ms milliseconds.
    virtual void WaitMs(int ms) = 0;
    // Hands the whole frame to the line in one write, after discarding what a
    // Reply poll that ended short may still have coming.
    virtual void SendFrame(const QByteArray& frame) = 0;
    // Waits for at least min bytes in the input queue, giving up after `tries`
    // looks; returns how many bytes wait.
    virtual int PollReply(int min, int tries, PollKind kind) = 0;
    // Takes up to count waiting bytes (bounded by kReceiveBufferSize); the
    // rest stays queued.
    virtual QByteArray ReadReply(int count) = 0;
    // Discards what waits in the input queue, then what waits in the output queue.
    virtual void PurgePort() = 0;
    // Discards input until nothing has arrived for quietMs: what any earlier
    // command's reply still brought is gone before the next frame.
    virtual void AwaitQuietLine(int quietMs) = 0;
};

} // namespace corvanta
