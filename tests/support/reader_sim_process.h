#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>

// reader-sim started for one test, its link made in a port folder; stopped
// (and its link removed) when the object goes.
class ReaderSimProcess {
public:
    ReaderSimProcess(const QString& portFolder, int com, const QString& cardPath,
                     const QStringList& extraArguments = {}) {
        m_process.setProgram(QStringLiteral(READER_SIM_PATH));
        m_process.setArguments(
            QStringList{"--ports", portFolder, "--com", QString::number(com), "--card", cardPath} +
            extraArguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        m_ready = m_process.waitForStarted(10000) && nextLine().startsWith(QLatin1String("ready "));
    }
    ~ReaderSimProcess() {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }

    bool isReady() const { return m_ready; }

    // Puts the card of another dump file on the reader, as an operator would
    // between two card operations.
    bool placeCard(const QString& cardPath) {
        m_process.write(QStringLiteral("card %1\n").arg(cardPath).toLocal8Bit());
        return nextLine() == QStringLiteral("placed ") + cardPath;
    }

private:
    QString nextLine() {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    bool m_ready = false;
};
