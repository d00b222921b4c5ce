#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace corvanta::test {

// Stands between the client library and a database server reached on a
// socket folder, passing every byte on, on a thread of its own. It counts
// round trips: a client's turn, bytes the client sends after the server last
// spoke (or first), is one time the client waited for the server. It can
// hold each turn back by a delay, as a network that far away would; and it
// can cut a connection as when the server's process dies, at a chosen
// statement or at a commit, without a race against a clock.
//
// Needs nothing but Qt's core: the benchmarks use it too.
class ProtocolRelay {
public:
    // Where an armed commit cut falls: before the server, the first
    // statement that commits never reaches it (the work is lost); after it,
    // the server's word that it committed never reaches the client (the work
    // is stored, and the client cannot know it). Either way both ends of the
    // connection are closed.
    enum class CommitCut { BeforeServer, AfterServer };

    ProtocolRelay(const QString& serverAddress, const QString& serverFolder) {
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
    ~ProtocolRelay() {
        if (m_thread.joinable()) {
            const char stop = 0;
            [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &stop, 1);
            m_thread.join();
        }
        for (const int fd : {m_listener, m_wake[0], m_wake[1]})
            if (fd >= 0)
                ::close(fd);
    }
    ProtocolRelay(const ProtocolRelay&) = delete;
    ProtocolRelay& operator=(const ProtocolRelay&) = delete;

    // The server's address with the relay's folder for the server's.
    QString address() const { return m_address; }
    bool listening() const { return m_thread.joinable(); }

    // The statement-th statement any client sends from now on (a query, or
    // a statement prepared) is cut. Connections made after a cut pass
    // untouched.
    void cutAtStatement(int statement) {
        m_statements = 0;
        m_cutAt = statement;
    }
    // From now on the next commit is cut, on the side given.
    void armCommitCut(CommitCut side) {
        m_commitCut = side;
        m_armed = true;
    }
    // Whether the statement or the commit to cut came.
    bool cut() const { return m_cut; }

    // Each client turn from now on waits this long before it goes on.
    void delayEachTurn(std::chrono::milliseconds delay) { m_delay = delay.count(); }

    int roundTrips() const { return m_roundTrips; }
    void resetRoundTrips() { m_roundTrips = 0; }
    // The round trips an action took, on every connection through the relay.
    template <typename Action> int roundTripsOf(Action&& action) {
        const int before = m_roundTrips;
        action();
        return m_roundTrips - before;
    }

private:
    using Clock = std::chrono::steady_clock;

    // One client's connection: what it sent that is not yet a whole message
    // (the first messages, start-up or a request for encryption, have no
    // type byte), and whole messages held back until their turn is due.
    struct Link {
        int server = -1;
        bool started = false;
        bool serverSpoke = true;
        bool turnCounted = false;
        QByteArray pending;
        QByteArray held;
        Clock::time_point due;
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

    // Whether the whole message at the front of the client's bytes is the
    // one to cut.
    bool cutsStatement(const QByteArray& message) {
        if (m_cut || (message[0] != 'Q' && message[0] != 'P'))
            return false;
        const int cutAt = m_cutAt;
        const bool cut = (cutAt > 0 && ++m_statements == cutAt) ||
                         (m_armed && m_commitCut == CommitCut::BeforeServer &&
                          message.contains(QByteArrayLiteral("COMMIT")));
        m_cut = cut;
        return cut;
    }

    // Takes the client's bytes, whole message by whole message, into the
    // turn held back; false once the link is cut.
    bool takeIn(Link& link, const char* bytes, ssize_t size) {
        if (link.serverSpoke) {
            link.serverSpoke = false;
            link.turnCounted = false;
            link.due = Clock::now() + std::chrono::milliseconds(m_delay.load());
        }
        link.pending.append(bytes, size);
        for (;;) {
            const qsizetype header = link.started ? 5 : 4;
            if (link.pending.size() < header)
                return true;
            const qsizetype length =
                qsizetype(bigEndian(link.pending.constData() + header - 4)) + header - 4;
            if (link.pending.size() < length)
                return true;
            const QByteArray message = link.pending.left(length);
            link.pending.remove(0, length);
            if (!link.started) {
                // A request for encryption is answered, and the start-up follows.
                constexpr quint32 kSslRequest = 80877103;
                constexpr quint32 kGssRequest = 80877104;
                const quint32 code = bigEndian(message.constData() + 4);
                link.started = code != kSslRequest && code != kGssRequest;
            } else if (cutsStatement(message)) {
                // What came before the cut statement still reaches the server.
                sendAll(link.server, link.held.constData(), link.held.size());
                return false;
            }
            // A client saying goodbye waits for nothing.
            const bool terminates = link.started && message[0] == 'X';
            if (!link.turnCounted && !terminates) {
                link.turnCounted = true;
                ++m_roundTrips;
            }
            link.held.append(message);
        }
    }

    // Sends the turn held back once it is due; false if the server is gone.
    static bool release(Link& link, Clock::time_point now) {
        if (link.held.isEmpty() || now < link.due)
            return true;
        const bool sent = sendAll(link.server, link.held.constData(), link.held.size());
        link.held.clear();
        return sent;
    }

    // Whether the server's bytes hold its word that a commit is done, and
    // are to be cut: CommandComplete ('C', its length, "COMMIT").
    bool cutsCommitReply(const char* bytes, ssize_t size) {
        static const QByteArray committed("C\0\0\0\x0b"
                                          "COMMIT\0",
                                          12);
        if (m_commitCut != CommitCut::AfterServer || !m_armed || m_cut ||
            !QByteArray::fromRawData(bytes, size).contains(committed))
            return false;
        m_cut = true;
        return true;
    }

    // How long poll may sleep: until the first turn held back is due.
    static int pollTimeout(const std::map<int, Link>& links, Clock::time_point now) {
        int timeout = -1;
        for (const auto& [client, link] : links) {
            if (link.held.isEmpty())
                continue;
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(link.due - now).count();
            const int ms = wait > 0 ? int(wait) : 0;
            if (timeout < 0 || ms < timeout)
                timeout = ms;
        }
        return timeout;
    }

    void serve() {
        std::map<int, Link> links; // by the client's socket
        for (;;) {
            std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            for (const auto& [client, link] : links) {
                watched.push_back({client, POLLIN, 0});
                watched.push_back({link.server, POLLIN, 0});
            }
            if (::poll(watched.data(), watched.size(), pollTimeout(links, Clock::now())) < 0)
                return;
            if (watched[0].revents != 0)
                break;
            if (watched[1].revents & POLLIN) {
                const int client = ::accept(m_listener, nullptr, nullptr);
                const int server = connectToServer();
                if (client >= 0 && server >= 0)
                    links[client].server = server;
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
                    open = got > 0 && takeIn(link, buffer, got);
                }
                open = open && release(link, Clock::now());
                if (open && watched[i + 1].revents != 0) {
                    const ssize_t got = ::read(link.server, buffer, sizeof buffer);
                    link.serverSpoke = true;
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

    QTemporaryDir m_folder{QStringLiteral("/tmp/corvanta-relay-XXXXXX")};
    QString m_socketName;
    QString m_serverSocket;
    QString m_address;
    std::atomic<int> m_cutAt = 0;
    std::atomic<int> m_statements = 0;
    std::atomic<CommitCut> m_commitCut = CommitCut::BeforeServer;
    std::atomic<bool> m_armed = false;
    std::atomic<bool> m_cut = false;
    std::atomic<long long> m_delay = 0;
    std::atomic<int> m_roundTrips = 0;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace corvanta::test
