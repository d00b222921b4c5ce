#pragma once

#include <QString>

namespace corvanta {

// Passwords are kept only as salted, deliberately slow hashes.
QString hashPassword(const QString& password);
// False for an empty or malformed stored hash, so such an account never logs in.
bool verifyPassword(const QString& storedHash, const QString& password);

// A remembered login carries a random token instead of the password; the
// account keeps only the token's hash. Tokens are long random strings, so a
// fast hash is enough to keep them unguessable from the database file.
QString newLoginToken();
QString hashLoginToken(const QString& token);
bool tokenMatches(const QString& storedHash, const QString& token);

} // namespace corvanta
