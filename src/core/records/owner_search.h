#pragma once

#include <QList>
#include <QStringList>

namespace corvanta {

class CardStore;

// The owner-list entries (卡号, 姓名, 住址) of every owner, in table order,
// whose column chosen by condition ("卡号", "姓名", "住址") equals text exactly.
// The condition "设备" matches no owner. One query however many owners.
QList<QStringList> searchOwners(const CardStore& db, const QString& condition, const QString& text);

} // namespace corvanta
