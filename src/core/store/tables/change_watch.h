#pragma once

#include "core/store/tables/card_log_table.h"
#include "core/store/tables/store_changes.h"

#include <QObject>
#include <QSqlDriver>
#include <QTimer>

namespace corvanta {

class CardStore;

// Tells the desk what other desks commit to its database, without a click:
// on a server, from the notifications each commit sends, listened for again
// on every new connection; on a file, from a look at its data version every
// second. The change log since the last look names the records and any
// restore; on a file, the card log's mark tells its rows added or finished. Many notifications
// arriving together are told as one.
class ChangeWatch : public QObject {
    Q_OBJECT

public:
    explicit ChangeWatch(CardStore& db, QObject* parent = nullptr);

    // Whatever is committed so far counts as told: the desk has just read
    // every row again itself, after its own restore.
    void seenAll();

signals:
    void changed(const corvanta::StoreChanges& changes);

private:
    void look();
    void notified(const QString& channel, QSqlDriver::NotificationSource source,
                  const QVariant& payload);
    void listen();
    // Adds what the change log holds past the last row seen, then tells it.
    void tell();
    qint64 lastLogId() const;

    CardStore& m_db;
    QTimer m_everySecond;
    StoreChanges m_pending;
    qint64 m_lastLogId = 0;
    qint64 m_dataVersion = 0;
    // On a file the card log, which the change log does not name, is followed
    // by its own mark.
    CardLogMark m_cardLog;
    int m_listeningOn = -1;
};

} // namespace corvanta
