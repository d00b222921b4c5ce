#pragma once

#include "core/records/other_desk_edits.h"

#include <QString>
#include <optional>

namespace corvanta {

class Accounts;

// "0" shows as "操作员", "1" as "管理员", anything else as nothing.
QString rightInWords(const QString& right);

// Rights are read afresh from `login` each time; nothing caches them.
bool isAdministrator(const Accounts& accounts, const QString& userName);

enum class CreateOutcome { NoName, Duplicate, NoPassword, Created };
// A name that is empty or still the box's hint creates nothing. A password
// that is empty or still its hint is refused: the account would be locked out
// or get the hint as its password.
CreateOutcome createAccount(Accounts& accounts, const QString& userName, const QString& password,
                            const QString& right, const QString& nameHint,
                            const QString& passwordHint);

enum class PasswordOutcome { WrongPassword, Mismatch, EmptyPassword, Changed };
// Stores the new password before reporting Changed; an empty new password is
// refused, since the login refuses empty passwords.
PasswordOutcome changeOwnPassword(Accounts& accounts, const QString& userName,
                                  const QString& current, const QString& newPassword,
                                  const QString& confirmation);

// Changed: another desk changed the account's rights since a list showed
// them as shownRight; nothing is deleted, and changes names the change, the
// rights in words. Without shownRight no such look is made. The look and the
// delete are one transaction.
enum class DeleteOutcome { Self, Missing, Changed, Deleted };
DeleteOutcome deleteAccount(Accounts& accounts, const QString& loggedIn, const QString& userName,
                            const std::optional<QString>& shownRight = std::nullopt,
                            OtherDeskEdits* changes = nullptr);

} // namespace corvanta
