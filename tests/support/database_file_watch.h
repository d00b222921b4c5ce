#pragma once

#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <QDir>
#include <QFile>
#include <QHash>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvanta {

// What this process holds on a database's files (the file, its -wal and its
// -shm), and every opening of them while it watches. The engine opens each of
// them once, when its connection first needs it, and keeps it open; record
// locks belong to the process, so a descriptor anyone else in the process
// opens and closes ends the engine's locks on that file. Linux only: `works()`
// is false elsewhere.
class DatabaseFileWatch {
public:
    explicit DatabaseFileWatch(const QString& databasePath) {
#ifdef Q_OS_LINUX
        m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            const QString path = databasePath + suffix;
            struct stat file {};
            if (::stat(QFile::encodeName(path).constData(), &file) != 0)
                continue;
            const QString name = QFileInfo(path).fileName();
            m_names.insert(file.st_ino, name);
            m_paths.insert(path, file.st_ino);
            const int watch =
                inotify_add_watch(m_inotify, QFile::encodeName(path).constData(), IN_OPEN);
            m_watches.insert(watch, name);
        }
#else
        Q_UNUSED(databasePath);
#endif
    }
    ~DatabaseFileWatch() {
#ifdef Q_OS_LINUX
        if (m_inotify >= 0)
            ::close(m_inotify);
#endif
    }
    DatabaseFileWatch(const DatabaseFileWatch&) = delete;
    DatabaseFileWatch& operator=(const DatabaseFileWatch&) = delete;

    // The three files existed when the watch began, and the watch runs.
    bool works() const {
#ifdef Q_OS_LINUX
        return m_inotify >= 0 && m_watches.size() == 3 && !m_watches.contains(-1);
#else
        return false;
#endif
    }

    // This process's descriptors of the files and its record locks on them, a
    // line each ("CardDbase.db fd 7", "CardDbase.db-shm READ 128 128"), and
    // any of the files another one has taken the name of.
    QStringList held() const {
        QStringList lines;
#ifdef Q_OS_LINUX
        for (auto named = m_paths.cbegin(); named != m_paths.cend(); ++named) {
            struct stat file {};
            if (::stat(QFile::encodeName(named.key()).constData(), &file) != 0 ||
                file.st_ino != named.value())
                lines << QStringLiteral("%1 replaced").arg(QFileInfo(named.key()).fileName());
        }
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QString& fd : descriptors.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            struct stat file {};
            if (::stat(QFile::encodeName(descriptors.filePath(fd)).constData(), &file) == 0 &&
                m_names.contains(file.st_ino))
                lines << QStringLiteral("%1 fd %2").arg(m_names.value(file.st_ino), fd);
        }
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
            return lines << QStringLiteral("/proc/locks unreadable");
        const QString self = QString::number(::getpid());
        // "1: POSIX  ADVISORY  READ 1234 fe:00:5678 128 128"; a waiter's line
        // has "->" after the number.
        for (const QByteArray& line : locks.readAll().split('\n')) {
            const QStringList fields = QString::fromLatin1(line).simplified().split(u' ');
            if (fields.size() != 8 || fields[1] != u"POSIX" || fields[4] != self)
                continue;
            const ino_t inode = fields[5].section(u':', 2).toULongLong();
            if (m_names.contains(inode))
                lines << QStringLiteral("%1 %2 %3 %4")
                             .arg(m_names.value(inode), fields[3], fields[6], fields[7]);
        }
        lines.sort();
#endif
        return lines;
    }

    // Only the record locks of `held()`.
    QStringList locks() const {
        QStringList lines = held();
        lines.removeIf([](const QString& line) {
            return line.contains(QStringLiteral(" fd ")) ||
                   line.endsWith(QStringLiteral(" replaced"));
        });
        return lines;
    }

    // The names of the files opened since the watch began or was last asked,
    // once per opening.
    QStringList takeOpened() {
        QStringList opened;
#ifdef Q_OS_LINUX
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(m_inotify, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN)
                    opened << m_watches.value(event->wd);
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
#endif
        return opened;
    }

private:
#ifdef Q_OS_LINUX
    int m_inotify = -1;
    QHash<ino_t, QString> m_names;
    QHash<QString, ino_t> m_paths;
    QHash<int, QString> m_watches;
#endif
};

} // namespace corvanta
