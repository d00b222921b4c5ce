#pragma once

#include "core/store/tables/card_store.h"
#include "support/server_database.h"
#include "support/table_rows.h"

#include <QTemporaryDir>
#include <memory>

namespace corvanta {

// A card database in a folder the fixture owns and removes with it.
class DatabaseFixture {
public:
    // A test that holds two fixtures at once names them, so that on the
    // server's run each has a database of its own.
    explicit DatabaseFixture(const QString& serverName = QString()) : m_serverName(serverName) {}

    // Closes the database before and opens the named file in the folder; the
    // desk's own file name unless told.
    CardStore& open(const QString& fileName = QStringLiteral("CardDbase.db")) {
        m_db.reset();
        m_db = std::make_unique<CardStore>(m_dir.filePath(fileName));
        return *m_db;
    }
    // A new file for each call, or on the server's run the server's database
    // emptied, so every test function starts on an empty database.
    CardStore& freshDatabase() {
        m_db.reset();
        m_db = std::make_unique<CardStore>(test::emptyDatabase(
            m_dir.filePath(QStringLiteral("card-%1.db").arg(++m_serial)), m_serverName));
        return *m_db;
    }
    CardStore& db() const { return *m_db; }
    void close() { m_db.reset(); }
    QString dir() const { return m_dir.path(); }

    void addDevice(const QString& number, const QString& name) {
        corvanta::addDevice(*m_db, number, name);
    }
    void addOwner(const QString& cardNo, const Row& columns = {}) {
        corvanta::addOwner(*m_db, cardNo, columns);
    }

private:
    QString m_serverName;
    QTemporaryDir m_dir;
    std::unique_ptr<CardStore> m_db;
    int m_serial = 0;
};

} // namespace corvanta
