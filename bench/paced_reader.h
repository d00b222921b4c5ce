#pragma once

#include <QProcess>
#include <QStringList>

namespace corvanta::bench {

// reader-sim at the real 9600-baud pace on port `com` of a port folder, for
// as long as this object lives.
class PacedReader {
public:
    PacedReader(const QString& program, const QString& ports, int com, const QString& card,
                const QStringList& faults = {}) {
        m_process.start(program, QStringList{"--ports", ports, "--com", QString::number(com),
                                             "--card", card, "--paced"} +
                                     faults);
        m_process.waitForStarted(10000);
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        m_ready = m_process.readLine().startsWith("ready ");
    }
    ~PacedReader() {
        m_process.terminate();
        m_process.waitForFinished(10000);
    }
    bool ready() const { return m_ready; }

private:
    QProcess m_process;
    bool m_ready = false;
};

} // namespace corvanta::bench
