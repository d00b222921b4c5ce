#pragma once

#include "core/store/tables/card_store.h"

#include <optional>

namespace corvanta {

// The outcomes of checking a typed login, as the login window acts on them.
enum LoginOutcome {
    LoginNoName = 0,
    LoginAccepted = 1,
    LoginWrongPassword = -1,
    LoginEmptyPassword = -2
};

struct AccountEntry {
    QString userName;
    QString right;
};

struct RememberedLogin {
    QString userName;
    QString right;
    QString token;
};

// Operator accounts (`login`) and the remembered login (`SaveUser`). Every
// method throws StoreError when the database fails.
class Accounts {
public:
    explicit Accounts(CardStore& db) : m_db(db) {}

    CardStore& db() const { return m_db; }
    // The account's stored row; none without an account.
    std::optional<Row> account(const QString& userName) const;

    bool isEmpty() const;
    bool exists(const QString& userName) const;
    // The account's rights, "0" operator or "1" administrator; empty without an account.
    QString rightOf(const QString& userName) const;
    // Every account in table order.
    QList<AccountEntry> all() const;

    // An unknown name gives LoginWrongPassword for a non-empty password, the
    // same as a wrong password, so a login attempt never tells names apart.
    // *right receives the account's rights when the account exists.
    LoginOutcome checkPassword(const QString& userName, const QString& password,
                               QString* right = nullptr) const;
    LoginOutcome checkToken(const QString& userName, const QString& token,
                            QString* right = nullptr) const;

    std::optional<RememberedLogin> remembered() const;
    // Replaces the remembered login by one for userName with a fresh token.
    void remember(const QString& userName, const QString& right);
    void forget();

    void create(const QString& userName, const QString& password, const QString& right);
    // Makes userName the first administrator while there is no account yet,
    // asked under the write lock: of two desks starting at once, one gets it
    // and the other is told false with nothing stored. Inside a caller's
    // transaction the caller's further writes land with it or not at all.
    bool createFirstAdministrator(const QString& userName, const QString& password);
    // Drops the remembered-login token too, so a stale remembered login fails.
    void changePassword(const QString& userName, const QString& newPassword);
    void remove(const QString& userName);

private:
    CardStore& m_db;
};

} // namespace corvanta
