#pragma once

#include "core/store/engine/server_password.h"

#include <QDialog>

class QLineEdit;

namespace corvanta {

// Asks for the password of a database server that wants one libpq could not
// find in its password or service file. The password stays in memory: the
// desk hands it to the store's connection and to nothing else.
class ServerPasswordDialog : public QDialog {
    Q_OBJECT

public:
    // database: the database as the desk names it; trouble: why the server
    // turned the desk away, so a password it refused is told as wrong.
    ServerPasswordDialog(const QString& database, PasswordTrouble trouble,
                         QWidget* parent = nullptr);

    QString password() const;

private:
    QLineEdit* m_password;
};

} // namespace corvanta
