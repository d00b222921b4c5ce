#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

namespace corvanta::test {

// A database server of the test's own, which it may stop and start again
// (the shared one serves other tests): scripts/test-server.sh on a folder
// under /tmp, where the server's own user may reach it. Removed with this
// object.
class OwnTestServer {
public:
    ~OwnTestServer() {
        if (!m_address.isEmpty())
            script(QStringLiteral("stop"));
    }

    // The address, as --database takes it; empty when it did not start.
    QString start() {
        if (m_folder.isValid())
            m_address = script(QStringLiteral("start")).value_or(QString());
        return m_address;
    }
    // A streaming standby of primary, started; its address, or empty.
    QString startStandbyOf(const OwnTestServer& primary) {
        if (m_folder.isValid())
            m_address = script(QStringLiteral("standby"), {primary.folder()}).value_or(QString());
        return m_address;
    }
    QString address() const { return m_address; }
    QString folder() const { return m_folder.path(); }

    // Stops the server as its administrator would, keeping its data, and
    // starts it again on that data.
    bool halt() { return script(QStringLiteral("halt")).has_value(); }
    bool restart() { return script(QStringLiteral("restart")).has_value(); }
    // A standby becomes a primary, as an administrator fails over to it.
    bool promote() { return script(QStringLiteral("promote")).has_value(); }

    // Whether the server takes connections (not starting, not recovering).
    bool accepting() const {
        QProcess ready;
        ready.start(serverProgram(QStringLiteral("pg_isready")),
                    {QStringLiteral("-q"), QStringLiteral("-h"), m_folder.path(),
                     QStringLiteral("-U"), QStringLiteral("corvanta"), QStringLiteral("-d"),
                     QStringLiteral("cards")});
        return ready.waitForFinished() && ready.exitStatus() == QProcess::NormalExit &&
               ready.exitCode() == 0;
    }

private:
    // The script's output, trimmed; nothing when it failed.
    std::optional<QString> script(const QString& command, const QStringList& more = {}) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QStringLiteral(TEST_SERVER_SCRIPT), QStringList{command, m_folder.path()} + more);
        if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit ||
            run.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    }

    static QString serverProgram(const QString& name) {
        QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql"))
                                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return versions.isEmpty()
                   ? name
                   : QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(versions.last(), name);
    }

    QTemporaryDir m_folder{QStringLiteral("/tmp/corvanta-own-server-XXXXXX")};
    QString m_address;
};

} // namespace corvanta::test
