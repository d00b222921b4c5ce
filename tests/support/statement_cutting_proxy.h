#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <cstring>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace corvanta::test {

// Stands between the client library and a test server reached on a socket
// folder, passing every byte on, until the cutAt-th statement any client
// sends (a query, or a statement prepared): that one never reaches the
// server, and both ends of its connection are closed, as when the server's
// process dies. A fault at a chosen statement, without a race against a
// clock. Connections made after the cut pass untouched.
//
// Or, once armed, a commit is cut: before the server, the first statement
// that commits (the work is lost); or after it, the server's answer that it
// committed never reaches the client, whose connection is closed (the work
// is stored, and the client cannot know it).
class StatementCuttingProxy {
public:
    enum class Side { BeforeServer, BeforeCommit, AfterCommit };

    StatementCuttingProxy(const QString& serverAddress, const QString& serverFolder, int cutAt,
                          Side side = Side::BeforeServer)
        : m_cutAt(side == Side::BeforeServer ? cutAt : 0), m_side(side) {
        const QStringList sockets =
            QDir(serverFolder)
                .entryList({QStringLiteral(".s.PGSQL.*")}, QDir::System | QDir::Hidden);
        for (const QString& name : sockets)
            if (!name.endsWith(QLatin1String(".lock")))
                m_socketName = name;
        m_serverSocket = serverFolder + u'/' + m_socketName;
        const QString encodedServerFolder =
            QString::fromUtf8(QUrl::toPercentEncoding(serverFolder));
        m_address = serverAddress;
        m_address.replace(encodedServerFolder,
                          QString::fromUtf8(QUrl::toPercentEncoding(m_folder.path())));
        m_listener = listenOn(m_folder.filePath(m_socketName));
        if (m_listener < 0 || ::pipe(m_wake) != 0)
            return;
        m_thread = std::thread([this] { serve(); });
    }
    ~StatementCuttingProxy() {
        if (m_thread.joinable()) {
            const char stop = 0;
            [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &stop, 1);
            m_thread.join();
        }
        for (const int fd : {m_listener, m_wake[0], m_wake[1]})
            if (fd >= 0)
                ::close(fd);
    }
    StatementCuttingProxy(const StatementCuttingProxy&) = delete;
    StatementCuttingProxy& operator=(const StatementCuttingProxy&) = delete;

    // The server's address with the proxy's folder for the server's.
    QString address() const { return m_address; }
    bool listening() const { return m_thread.joinable(); }
    // Whether the statement to cut came.
    bool cut() const { return m_cut; }
    // From now on the next commit is cut, on the side given.
    void armCommitCut() { m_armed = true; }

private:
    // What one client sent that is not yet a whole message: the first
    // messages (start-up, or a request for encryption) have no type byte.
    struct Link {
        int server = -1;
        bool started = false;
        QByteArray pending;
    };

    static int listenOn(const QString& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::strncpy(where.sun_path, name.constData(), sizeof where.sun_path - 1);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
            ::listen(fd, 8) != 0)
            return -1;
        return fd;
    }

    int connectToServer() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(m_serverSocket);
        std::strncpy(where.sun_path, name.constData(), sizeof where.sun_path - 1);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    static bool sendAll(int fd, const char* data, qsizetype size) {
        while (size > 0) {
            const ssize_t sent = ::write(fd, data, size_t(size));
            if (sent <= 0)
                return false;
            data += sent;
            size -= sent;
        }
        return true;
    }

    static quint32 bigEndian(const char* bytes) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes);
        return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
    }

    // Passes on the client's whole messages; false once the link is cut.
    bool passOn(Link& link) {
        for (;;) {
            const qsizetype header = link.started ? 5 : 4;
            if (link.pending.size() < header)
                return true;
            const qsizetype size =
                qsizetype(bigEndian(link.pending.constData() + header - 4)) + header - 4;
            if (link.pending.size() < size)
                return true;
            if (!link.started) {
                // A request for encryption is answered, and the start-up follows.
                constexpr quint32 kSslRequest = 80877103;
                constexpr quint32 kGssRequest = 80877104;
                const quint32 code = bigEndian(link.pending.constData() + 4);
                link.started = code != kSslRequest && code != kGssRequest;
            } else if (!m_cut && (link.pending[0] == 'Q' || link.pending[0] == 'P') &&
                       (++m_statements == m_cutAt ||
                        (m_side == Side::BeforeCommit && m_armed &&
                         link.pending.left(size).contains(QByteArrayLiteral("COMMIT"))))) {
                m_cut = true;
                return false;
            }
            if (!sendAll(link.server, link.pending.constData(), size))
                return false;
            link.pending.remove(0, size);
        }
    }

    // Whether the server's bytes hold its word that a commit is done, and
    // are to be cut: CommandComplete ('C', its length, "COMMIT").
    bool cutsCommitReply(const char* bytes, ssize_t size) {
        static const QByteArray committed("C\0\0\0\x0b"
                                          "COMMIT\0",
                                          12);
        if (m_side != Side::AfterCommit || !m_armed || m_cut ||
            !QByteArray::fromRawData(bytes, size).contains(committed))
            return false;
        m_cut = true;
        return true;
    }

    void serve() {
        std::map<int, Link> links; // by the client's socket
        for (;;) {
            std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            for (const auto& [client, link] : links) {
                watched.push_back({client, POLLIN, 0});
                watched.push_back({link.server, POLLIN, 0});
            }
            if (::poll(watched.data(), watched.size(), -1) < 0)
                return;
            if (watched[0].revents != 0)
                break;
            if (watched[1].revents & POLLIN) {
                const int client = ::accept(m_listener, nullptr, nullptr);
                const int server = connectToServer();
                if (client >= 0 && server >= 0)
                    links[client] = Link{server, false, {}};
                else
                    for (const int fd : {client, server})
                        if (fd >= 0)
                            ::close(fd);
            }
            std::vector<int> ended;
            for (std::size_t i = 2; i < watched.size(); i += 2) {
                const int client = watched[i].fd;
                Link& link = links[client];
                char buffer[8192];
                bool open = true;
                if (watched[i].revents != 0) {
                    const ssize_t got = ::read(client, buffer, sizeof buffer);
                    open = got > 0;
                    if (open) {
                        link.pending.append(buffer, got);
                        open = passOn(link);
                    }
                }
                if (open && watched[i + 1].revents != 0) {
                    const ssize_t got = ::read(link.server, buffer, sizeof buffer);
                    open = got > 0 && !cutsCommitReply(buffer, got) && sendAll(client, buffer, got);
                }
                if (!open)
                    ended.push_back(client);
            }
            for (const int client : ended) {
                ::close(links[client].server);
                ::close(client);
                links.erase(client);
            }
        }
        for (const auto& [client, link] : links) {
            ::close(link.server);
            ::close(client);
        }
    }

    QTemporaryDir m_folder{QStringLiteral("/tmp/corvanta-proxy-XXXXXX")};
    QString m_socketName;
    QString m_serverSocket;
    QString m_address;
    const int m_cutAt;
    const Side m_side;
    int m_statements = 0;
    std::atomic<bool> m_cut = false;
    std::atomic<bool> m_armed = false;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace corvanta::test
