#include "core/reader/serial_transport.h"

#include "core/reader/port_naming.h"

#include <QThread>
#include <algorithm>
#include <chrono>
#include <utility>

namespace corvanta {

namespace {

constexpr int kBaudRate = 9600;
constexpr int kBitsPerByte = 10; // start bit, 8 data bits, stop bit
// A reply that has started is awaited while its bytes keep coming at least
// this often; the same gap the reader link has always allowed between bytes.
constexpr int kByteGapMs = 100;
constexpr int kWriteTimeoutMs = 1000;
constexpr int kPauseTryMs = 1;
constexpr qint64 kNsPerMs = 1000 * 1000;
constexpr qint64 kPauseTryNs = kPauseTryMs * kNsPerMs;
// A reader finds and selects the card before it answers. The readers in use
// answer within about 0.6 s to the 36-try polls and 0.75 s to the 46-try
// poll of a block read, so a reply try lasts 1/60 s.
constexpr std::chrono::microseconds kReplyTry{16667};
// A reply still missing after this much quiet is taken as never coming.
constexpr int kDrainQuietMs = 1000;
// A line that keeps chattering is drained no longer than this.
constexpr int kDrainLimitMs = 3000;

qint64 wireTimeMs(qint64 bytes) {
    return (bytes * kBitsPerByte * 1000 + kBaudRate - 1) / kBaudRate;
}

} // namespace

SerialTransport::SerialTransport(QString portFolder) : m_portFolder(std::move(portFolder)) {}

PortOpening SerialTransport::OpenPort(int n) {
    // A reply owed on another port cannot arrive on this one.
    if (n != m_portNumber)
        m_replyOwed = false;
    m_portNumber = n;
    m_port.setPortName(SerialDevicePath(n, m_portFolder));
    if (!m_port.open(QIODevice::ReadWrite))
        return PortMissing;
    const bool applied = m_port.setBaudRate(kBaudRate) && m_port.setDataBits(QSerialPort::Data8) &&
                         m_port.setParity(QSerialPort::NoParity) &&
                         m_port.setStopBits(QSerialPort::OneStop);
    if (!applied) {
        m_port.close();
        return PortSettingsRefused;
    }
    return PortOpened;
}

void SerialTransport::ClosePort() {
    if (m_port.isOpen())
        m_port.close();
}

bool SerialTransport::IsOpen() const {
    return m_port.isOpen();
}

void SerialTransport::WaitMs(int ms) {
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void SerialTransport::SendFrame(const QByteArray& frame) {
    if (std::exchange(m_replyOwed, false))
        drainUntilQuiet(kDrainQuietMs, kDrainLimitMs);
    m_port.write(frame);
    m_port.waitForBytesWritten(kWriteTimeoutMs);
    // The driver has the frame; the reader has it only when its last bit is out.
    m_frameOnWire = QDeadlineTimer(wireTimeMs(frame.size()));
}

bool SerialTransport::waitForInput(const QDeadlineTimer& deadline) {
    if (!m_port.isOpen())
        return false;
    const qint64 before = m_port.bytesAvailable();
    // At least one look, also when the deadline has passed while this process
    // was not running: what arrived meanwhile counts.
    do {
        // The port waits in whole milliseconds: it is given those left, rounded
        // down, and the last fraction is slept, so that no wait ends up to a
        // millisecond after its deadline; the key's pause would pay that on
        // each of its tries.
        const qint64 left = deadline.remainingTimeNSecs();
        const qint64 wholeMs = left / kNsPerMs;
        if (wholeMs == 0 && left > 0)
            QThread::usleep(static_cast<unsigned long>((left + 999) / 1000));
        m_port.waitForReadyRead(static_cast<int>(wholeMs));
        if (m_port.bytesAvailable() > before)
            return true;
    } while (!deadline.hasExpired());
    return false;
}

int SerialTransport::PollReply(int min, int tries, PollKind kind) {
    auto waiting = [this] { return static_cast<int>(m_port.bytesAvailable()); };
    while (waiting() < min && waitForInput(m_frameOnWire)) {
    }
    if (kind == PollKind::Reply) {
        // The whole poll on the clock, so that its length does not grow with
        // the cost of every look.
        const QDeadlineTimer pollOver = QDeadlineTimer::addNSecs(
            m_frameOnWire, std::chrono::nanoseconds(kReplyTry * tries).count());
        while (waiting() < min && waitForInput(pollOver)) {
        }
    } else {
        // Each try ends a millisecond after the one before, not a millisecond
        // after the late wake-up that ended it: the pause is paid on every
        // card and must cost its tries, not the lateness of every look too.
        // A try the machine held up for longer than a whole try still counts
        // once, and the next starts afresh: a held-up machine holds up the
        // reader simulator too, and must not eat the tries its reply needs.
        QDeadlineTimer tryOver = m_frameOnWire;
        for (int tried = 0; waiting() < min && tried < tries; ++tried) {
            const bool heldUp =
                QDeadlineTimer::current().deadlineNSecs() - tryOver.deadlineNSecs() > kPauseTryNs;
            tryOver = heldUp ? QDeadlineTimer(kPauseTryMs)
                             : QDeadlineTimer::addNSecs(tryOver, kPauseTryNs);
            while (waiting() < min && waitForInput(tryOver)) {
            }
        }
    }
    while (waiting() > 0 && waiting() < min && waitForInput(QDeadlineTimer(kByteGapMs))) {
    }
    if (kind == PollKind::Reply && waiting() < min) {
        m_replyOwed = true;
        m_quietUntil = QDeadlineTimer(kDrainQuietMs);
    }
    return waiting();
}

void SerialTransport::drainUntilQuiet(int quietMs, int limitMs) {
    if (!m_port.isOpen())
        return;
    const QDeadlineTimer giveUp(limitMs);
    m_port.clear(QSerialPort::Input);
    while (!m_quietUntil.hasExpired() && !giveUp.hasExpired()) {
        if (waitForInput(m_quietUntil)) {
            m_port.clear(QSerialPort::Input);
            m_quietUntil = QDeadlineTimer(quietMs);
        }
    }
    m_port.clear(QSerialPort::Input);
}

void SerialTransport::AwaitQuietLine(int quietMs) {
    m_replyOwed = false;
    m_quietUntil = QDeadlineTimer(quietMs);
    drainUntilQuiet(quietMs, quietMs + kDrainLimitMs);
}

QByteArray SerialTransport::ReadReply(int count) {
    if (count <= 0)
        return {};
    return m_port.read(std::min(count, kReceiveBufferSize));
}

void SerialTransport::PurgePort() {
    m_port.clear(QSerialPort::Input);
    m_port.clear(QSerialPort::Output);
}

} // namespace corvanta
