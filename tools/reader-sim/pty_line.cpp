/*
 * Opens a pseudo-terminal pair, puts the slave in raw mode and the master in non-blocking mode,
 * and moves bytes through the master. readAvailable drains what is pending without waiting; write
 * sends at once or paces bytes by a fixed byte time. writeAll retries on EAGAIN and EINTR by
 * polling until the master has room.
 */
#include "pty_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace readersim {

namespace {

// The master is non-blocking; a full line buffer is waited out until the
// other end has read enough to make room.
void writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n > 0) {
            data += n;
            size -= n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // Any other write error stops writing and the rest of the data is dropped.
            return;
        } else {
            // Waits with no timeout until the master can take more bytes.
            pollfd room{fd, POLLOUT, 0};
            ::poll(&room, 1, -1);
        }
    }
}

} // namespace

PtyLine::PtyLine() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    // Without grantpt and unlockpt the slave cannot be opened; on failure the error text is kept
    // and isOpen reports false.
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    // Raw bytes both ways: no echo, no line editing, no signal characters.
    termios settings{};
    // If the slave could not be opened, the line still runs, but without the raw settings.
    if (m_slave >= 0 && tcgetattr(m_slave, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(m_slave, TCSANOW, &settings);
    }
    // Non-blocking, so a read with nothing waiting returns at once instead of stalling the event
    // loop.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyLine::~PtyLine() {
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

QByteArray PtyLine::readAvailable() {
    QByteArray bytes;
    char chunk[256];
    for (;;) {
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        // Stops at the first read that would block, at end of file or on error, returning whatever
        // was collected by then.
        if (n <= 0)
            break;
        bytes.append(chunk, n);
    }
    return bytes;
}

void PtyLine::write(const QByteArray& bytes, std::chrono::microseconds byteTime) {
    if (byteTime.count() == 0) {
        writeAll(m_master, bytes.constData(), bytes.size());
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Deadlines count from the start rather than the previous byte, so slow writes do not add
        // up; with 1042 µs per byte the third byte goes out at 3126 µs.
        std::this_thread::sleep_until(start + byteTime * (i + 1));
        writeAll(m_master, bytes.constData() + i, 1);
    }
}

} // namespace readersim
