#pragma once

#include <QString>

namespace corvanta {

// Why a database server turned a desk away at its door, when it was for the
// password: none was given (libpq found none in its password or service
// file) or the server did not take the one given.
enum class PasswordTrouble { None, Missing, Refused };

// Read from the text of a failed connection: libpq's own "no password
// supplied", the server's "password authentication failed" (in English, or in
// the server's Chinese messages).
PasswordTrouble passwordTroubleOf(const QString& connectionError);

// What the operator is told when the server wants a password the program
// was not given or does not take; it names where libpq looks for one.
QString passwordTroubleText(PasswordTrouble trouble);

} // namespace corvanta
