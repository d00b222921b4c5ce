#pragma once

#include <QList>
#include <QStringList>
#include <optional>
#include <utility>

namespace corvanta {

class CardStore;

// What the owner tab's details panel shows for one owner.
struct OwnerDetails {
    QStringList lines; // `yzbasicinfo`, in order
    // `yzkzqinfo`: the named slots in slot order, each with its floor string.
    QList<std::pair<QString, QString>> buildings;
};

// The details of the owner whose 卡号 equals the trimmed card number; nothing
// when there is no such owner.
std::optional<OwnerDetails> ownerDetails(const CardStore& db, const QString& cardNo);

// `lclb`: "n层" for every allowed floor n, ascending.
QStringList floorItems(const QString& floors);

} // namespace corvanta
