#pragma once

#include "core/store/tables/card_store.h"

#include <QString>

namespace corvanta {

// What belongs to one desk rather than to the estate when the card database
// is on a server that several desks share: the reader's port and the
// remembered login. They are kept in a file of the operator's configuration
// folder (corvanta/desk-settings.json), readable and writable by its owner
// alone since it holds a login token, one entry per database server address,
// so one file serves desks of several estates. On a file database they stay
// in the database. A file that cannot be read or written throws StoreError.
namespace desk_settings {
inline const QString kPort = QStringLiteral("ComPort");
inline const QString kUserName = QStringLiteral("用户名");
inline const QString kUserRight = QStringLiteral("用户权限");
inline const QString kLoginToken = QStringLiteral("loginToken");
} // namespace desk_settings

// Whether db keeps this desk's own settings in the settings file.
bool keepsDeskSettingsApart(const CardStore& db);

QString deskSettingsPath();

// This desk's values for db's database, by the names above; empty without.
Row loadDeskSettings(const CardStore& db);
// Sets the given values for db's database, in one replacement of the whole
// file; an empty value removes its name.
void changeDeskSettings(const CardStore& db, const Row& values);

} // namespace corvanta
