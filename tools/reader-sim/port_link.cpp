/*
 * Publishes the pseudo-terminal under a COM-style name by a symbolic link, and removes that link
 * when a signal ends the process. linkPort records the link's path in a fixed buffer that the
 * handler reads.
 */
#include "port_link.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <unistd.h>

namespace readersim {

namespace {

// Kept as plain bytes: the signal handler may call nothing that allocates.
char g_linkPath[4096];

// Calls only unlink and _exit, both usable inside a signal handler; _exit skips Qt's own cleanup.
void unlinkAndExit(int) {
    if (g_linkPath[0] != '\0')
        ::unlink(g_linkPath);
    ::_exit(0);
}

} // namespace

bool linkPort(const QString& portsDir, int com, const QString& terminal, QString& error) {
    const QDir ports(portsDir);
    if (!ports.mkpath(QStringLiteral("."))) {
        error = QStringLiteral("cannot create %1").arg(ports.path());
        return false;
    }
    const QString link = ports.absoluteFilePath(QStringLiteral("com%1").arg(com));
    // An older link of the same name is removed first, since QFile::link does not replace an
    // existing file.
    QFile::remove(link);
    if (!QFile::link(terminal, link)) {
        error = QStringLiteral("cannot create the link %1").arg(link);
        return false;
    }
    // Stored as an encoded C string, cut to the buffer's size.
    qstrncpy(g_linkPath, QFile::encodeName(link).constData(), sizeof g_linkPath);
    return true;
}

void exitCleanlyOnSignals() {
    std::signal(SIGTERM, unlinkAndExit);
    std::signal(SIGINT, unlinkAndExit);
    std::signal(SIGHUP, unlinkAndExit);
}

} // namespace readersim
