#pragma once

#include "core/records/other_desk_edits.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

class CardStore;

// An owner in one of the blacklist tab's two lists.
struct BlacklistEntry {
    QString cardNo;
    QString name;
};

// One building's owners: `注销` "1" in service, "0" blacklisted; an owner with
// any other value is in neither list.
struct BuildingOwners {
    QList<BlacklistEntry> inService;
    QList<BlacklistEntry> blacklisted;
};

// The owners naming the building in any of their eight slots, each once, in
// table order.
BuildingOwners ownersOfBuilding(const CardStore& db, const QString& buildingName);

// The owners in service of the building whose column, chosen by the
// condition's caption ("卡号", "姓名", "住址"), equals text exactly. Any other
// condition ("设备" among them) finds nobody: the building already restricts
// the search.
QList<BlacklistEntry> searchOwnersInService(const CardStore& db, const QString& condition,
                                            const QString& text, const QString& buildingName);

// The caption of an entry of a building's split: the card number padded to six
// characters, then the name.
QString splitCaption(const BlacklistEntry& owner);
// The caption of an entry found or moved: card number, two blanks, name.
QString movedCaption(const BlacklistEntry& owner);

// Stores what the two lists show, all or none: `注销` "1" for the owners in
// service, "0" for the blacklisted ones. Card numbers without a row are passed
// over. Throws StoreError on a database failure, having stored nothing.
void storeBlacklistStates(CardStore& db, const QStringList& inService,
                          const QStringList& blacklisted);

// The owners the two lists show, by card number, with the `注销` state each
// was shown with.
using ShownStates = QHash<QString, QString>;
// Each shown owner another desk deleted, moved in or out of service, or
// changed otherwise, since the lists, having taken the mark, showed it, by
// card number in card-number order.
QList<std::pair<QString, OtherDeskEdits>>
blacklistChangesSinceShown(const CardStore& db, qint64 mark, const ShownStates& shown);

} // namespace corvanta
