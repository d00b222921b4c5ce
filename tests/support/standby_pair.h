#pragma once

#include "core/store/tables/card_store.h"
#include "support/own_test_server.h"

#include <QString>
#include <QUrl>

namespace corvanta::test {

// An estate's server with a streaming standby of its own, both named in one
// address, as an estate names them so that its desks follow a failover.
class StandbyPair {
public:
    // Starts the primary with the card tables, then the standby copying it;
    // false when either did not start.
    bool start() {
        if (m_primary.start().isEmpty())
            return false;
        // The standby copies the primary's database, so the tables come first.
        if (!CardStore(m_primary.address()).isOpen())
            return false;
        return !m_standby.startStandbyOf(m_primary).isEmpty();
    }

    // Both servers, the one that takes writes chosen at each connection.
    QString address() const {
        return QStringLiteral("postgresql://corvanta@%1,%2/cards"
                              "?target_session_attrs=read-write&connect_timeout=5")
            .arg(encoded(m_primary), encoded(m_standby));
    }

    OwnTestServer& primary() { return m_primary; }
    OwnTestServer& standby() { return m_standby; }

private:
    static QString encoded(const OwnTestServer& server) {
        return QString::fromUtf8(QUrl::toPercentEncoding(server.folder()));
    }

    OwnTestServer m_primary;
    OwnTestServer m_standby;
};

} // namespace corvanta::test
