/*
 * Reads and writes operator accounts in the login table and the remembered login, which lives in
 * the SaveUser table or, where keepsDeskSettingsApart holds, in the desk's settings. Passwords are
 * stored through hashPassword and checked with verifyPassword. remember() makes a fresh token,
 * keeps it where the remembered login lives and stores only its hash on the account, which is what
 * checkToken compares against. Writes that touch more than one place run inside one
 * m_db.transaction, so they land together.
 */
#include "core/store/tables/accounts.h"

#include "core/store/tables/desk_settings.h"
#include "core/store/tables/password_hash.h"

namespace corvanta {

namespace {
const QString kLogin = QStringLiteral("login");
const QString kSaveUser = QStringLiteral("SaveUser");
const QString kName = QStringLiteral("用户名");
const QString kPassword = QStringLiteral("用户密码");
const QString kRight = QStringLiteral("用户权限");
const QString kTokenHash = QStringLiteral("tokenHash");
} // namespace

std::optional<Row> Accounts::account(const QString& userName) const {
    return m_db.findFirst(kLogin, kName, userName);
}

bool Accounts::isEmpty() const {
    return m_db.count(kLogin) == 0;
}

bool Accounts::exists(const QString& userName) const {
    return m_db.count(kLogin, kName, userName) > 0;
}

QString Accounts::rightOf(const QString& userName) const {
    const std::optional<Row> row = account(userName);
    return row ? row->value(kRight) : QString();
}

QList<AccountEntry> Accounts::all() const {
    QList<AccountEntry> entries;
    for (const Row& row : m_db.rows(kLogin))
        entries << AccountEntry{row.value(kName), row.value(kRight)};
    return entries;
}

LoginOutcome Accounts::checkPassword(const QString& userName, const QString& password,
                                     QString* right) const {
    if (userName.isEmpty())
        return LoginNoName;
    const std::optional<Row> row = account(userName);
    // The rights are handed out before the password is looked at, so the caller gets them even for
    // an empty or wrong password.
    if (row && right)
        *right = row->value(kRight);
    // An empty password is answered before the account's existence matters, so this outcome does
    // not tell names apart either.
    if (password.isEmpty())
        return LoginEmptyPassword;
    // A missing account and a wrong password end in the same outcome.
    if (!row || !verifyPassword(row->value(kPassword), password))
        return LoginWrongPassword;
    return LoginAccepted;
}

LoginOutcome Accounts::checkToken(const QString& userName, const QString& token,
                                  QString* right) const {
    if (userName.isEmpty())
        return LoginNoName;
    const std::optional<Row> row = account(userName);
    if (row && right)
        *right = row->value(kRight);
    // The token is checked against the hash on the account, not against the copy kept with the
    // remembered login.
    if (!row || !tokenMatches(row->value(kTokenHash), token))
        return LoginWrongPassword;
    return LoginAccepted;
}

// On a server the remembered login is this desk's, in its settings file; only
// the token's hash is the account's, in the database.
std::optional<RememberedLogin> Accounts::remembered() const {
    if (keepsDeskSettingsApart(m_db)) {
        const Row desk = loadDeskSettings(m_db);
        // forget() leaves the user name empty, which is read here as no remembered login.
        if (desk.value(desk_settings::kUserName).isEmpty())
            return std::nullopt;
        return RememberedLogin{desk.value(desk_settings::kUserName),
                               desk.value(desk_settings::kUserRight),
                               desk.value(desk_settings::kLoginToken)};
    }
    // Only the first SaveUser row is read; remember() clears the table before appending, so it
    // holds at most one.
    const std::optional<Row> row = m_db.firstRow(kSaveUser);
    if (!row)
        return std::nullopt;
    // In SaveUser the token itself sits in the 密码 column.
    return RememberedLogin{row->value(kName), row->value(kRight),
                           row->value(QStringLiteral("密码"))};
}

// A settings file that cannot be written ends the transaction before the
// account's token hash changes.
void Accounts::remember(const QString& userName, const QString& right) {
    // Made once, outside the transaction, so the same token goes to the remembered login and,
    // hashed, to the account.
    const QString token = newLoginToken();
    m_db.transaction([&] {
        if (keepsDeskSettingsApart(m_db)) {
            changeDeskSettings(m_db, {{desk_settings::kUserName, userName},
                                      {desk_settings::kUserRight, right},
                                      {desk_settings::kLoginToken, token}});
        } else {
            m_db.removeAll(kSaveUser);
            m_db.append(kSaveUser, {{kName, userName},
                                    {QStringLiteral("密码"), token},
                                    {kRight, right},
                                    {QStringLiteral("记住标志"), QStringLiteral("1")}});
        }
        // Only the token's hash is written to the login table, after the remembered login has been
        // stored.
        m_db.update(kLogin, kName, userName, {{kTokenHash, hashLoginToken(token)}});
    });
}

void Accounts::forget() {
    // Only the remembered login is cleared; the account's token hash stays as it is.
    if (keepsDeskSettingsApart(m_db))
        changeDeskSettings(m_db, {{desk_settings::kUserName, QString()},
                                  {desk_settings::kUserRight, QString()},
                                  {desk_settings::kLoginToken, QString()}});
    else
        m_db.removeAll(kSaveUser);
}

void Accounts::create(const QString& userName, const QString& password, const QString& right) {
    m_db.append(kLogin, {{kName, userName}, {kPassword, hashPassword(password)}, {kRight, right}});
}

bool Accounts::createFirstAdministrator(const QString& userName, const QString& password) {
    bool created = false;
    m_db.transaction([&] {
        // The emptiness check runs inside the transaction, so it and the create happen under the
        // same write lock; returning here leaves created false and stores nothing.
        if (!isEmpty())
            return;
        // "1" is the administrator right.
        create(userName, password, QStringLiteral("1"));
        created = true;
    });
    return created;
}

void Accounts::changePassword(const QString& userName, const QString& newPassword) {
    // Clearing tokenHash makes any earlier remembered token fail checkToken.
    m_db.update(kLogin, kName, userName,
                {{kPassword, hashPassword(newPassword)}, {kTokenHash, QString()}});
}

void Accounts::remove(const QString& userName) {
    m_db.remove(kLogin, kName, userName);
}

} // namespace corvanta
