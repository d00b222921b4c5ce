/*
 * Applies the account page's rules to the Accounts table: inputs are checked in a fixed order and
 * each refusal is reported as an outcome value instead of thrown. Deleting reads the stored row
 * and compares its rights with what the list showed inside one transaction, so the account removed
 * is the one the check looked at.
 */
#include "core/desk/account_rules.h"

#include "core/desk/account_texts.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/change_log_table.h"

namespace corvanta {

QString rightInWords(const QString& right) {
    if (right == u"0")
        return account_text::kOperatorRight;
    if (right == u"1")
        return account_text::kAdministratorRight;
    return QString();
}

bool isAdministrator(const Accounts& accounts, const QString& userName) {
    return accounts.rightOf(userName) == u"1";
}

CreateOutcome createAccount(Accounts& accounts, const QString& userName, const QString& password,
                            const QString& right, const QString& nameHint,
                            const QString& passwordHint) {
    // Checks run name, then duplicate, then password, so an empty password on a name that already
    // exists reports Duplicate.
    if (userName.isEmpty() || userName == nameHint)
        return CreateOutcome::NoName;
    if (accounts.exists(userName))
        return CreateOutcome::Duplicate;
    if (password.isEmpty() || password == passwordHint)
        return CreateOutcome::NoPassword;
    try {
        accounts.create(userName, password, right);
    } catch (const DuplicateKeyError&) {
        // Another desk created the name after the check.
        return CreateOutcome::Duplicate;
    }
    return CreateOutcome::Created;
}

PasswordOutcome changeOwnPassword(Accounts& accounts, const QString& userName,
                                  const QString& current, const QString& newPassword,
                                  const QString& confirmation) {
    // The current password is verified before anything else, so a wrong current password is
    // reported even when the new ones also disagree; two empty new passwords pass the mismatch
    // test and stop at EmptyPassword.
    if (accounts.checkPassword(userName, current) != LoginAccepted)
        return PasswordOutcome::WrongPassword;
    if (newPassword != confirmation)
        return PasswordOutcome::Mismatch;
    if (newPassword.isEmpty())
        return PasswordOutcome::EmptyPassword;
    accounts.changePassword(userName, newPassword);
    return PasswordOutcome::Changed;
}

DeleteOutcome deleteAccount(Accounts& accounts, const QString& loggedIn, const QString& userName,
                            const std::optional<QString>& shownRight, OtherDeskEdits* changes) {
    // Deleting oneself is refused before any transaction is opened.
    if (userName == loggedIn)
        return DeleteOutcome::Self;
    // Stays Deleted unless the lambda leaves early after setting Missing or Changed.
    DeleteOutcome outcome = DeleteOutcome::Deleted;
    accounts.db().transaction([&] {
        const std::optional<Row> stored = accounts.account(userName);
        if (!stored) {
            outcome = DeleteOutcome::Missing;
            return;
        }
        if (shownRight) {
            OtherDeskEdits found =
                changedSinceShown(accounts.db(), audited_column::kAccountTable, userName,
                                  {{audited_column::kRight, *shownRight}}, stored);
            if (!found.conflicts.isEmpty()) {
                for (ConflictingChange& change : found.conflicts) {
                    // Both sides are turned into words; a right other than "0" or "1" becomes an
                    // empty text.
                    change.field.mine = rightInWords(change.field.mine);
                    change.field.theirs = rightInWords(change.field.theirs);
                }
                if (changes)
                    *changes = found;
                outcome = DeleteOutcome::Changed;
                return;
            }
        }
        accounts.remove(userName);
    });
    return outcome;
}

} // namespace corvanta
