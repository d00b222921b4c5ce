#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

namespace readersim {

// The master side of a pseudo-terminal whose slave the card software opens as
// its serial port. The slave is held open here as well, so the line never
// hangs up between the software's card operations.
class PtyLine {
public:
    PtyLine();
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    bool isOpen() const { return m_master >= 0; }
    QString error() const { return m_error; }
    QString slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master; }

    // Everything that waits on the line now.
    QByteArray readAvailable();
    // Writes at once, or one byte per character time when byteTime is not zero.
    void write(const QByteArray& bytes, std::chrono::microseconds byteTime);

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_error;
};

} // namespace readersim
