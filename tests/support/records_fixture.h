#pragma once

#include "core/store/tdm4.h"

#include <QTemporaryDir>
#include <memory>

namespace corvanta {

// A fresh card database per test function, in a directory the test owns.
class RecordsFixture {
public:
    TDM4& freshDatabase() {
        m_db.reset();
        m_db = std::make_unique<TDM4>(m_dir.filePath(QStringLiteral("card-%1.db").arg(++m_serial)));
        return *m_db;
    }
    TDM4& db() { return *m_db; }
    void close() { m_db.reset(); }

    void addDevice(const QString& number, const QString& name) {
        m_db->append(QStringLiteral("controlinfo"), {{"ControlNo", number}, {"ControlName", name}});
    }
    void addOwner(const QString& cardNo, const Row& columns = {}) {
        Row row = columns;
        row.insert(QStringLiteral("卡号"), cardNo);
        m_db->append(QStringLiteral("UserIcinfo"), row);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDM4> m_db;
    int m_serial = 0;
};

} // namespace corvanta
