// One desk's first start for the race tests: opens the card database, says
// "ready" on standard output, waits until its standard input is closed (the
// gate, which the race test opens for every desk at once), then asks for the
// first administrator NAME as the login window does. Exit 0 when it was made,
// 1 when an account was there already, 2 with the store's message on standard
// error.
#include "core/store/engine/store_error.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/card_store.h"

#include <QCoreApplication>
#include <QTextStream>
#include <iostream>
#include <limits>

using namespace corvanta;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    if (arguments.size() != 3) {
        err << "usage: first-administrator-desk DATABASE NAME" << Qt::endl;
        return 64;
    }
    CardStore db(arguments[1], MissingFile::Refuse);
    if (!db.isOpen()) {
        err << db.openError() << Qt::endl;
        return 2;
    }
    db.setOperator(arguments[2]);
    QTextStream(stdout) << "ready" << Qt::endl;
    std::cin.ignore(std::numeric_limits<std::streamsize>::max());
    try {
        return Accounts(db).createFirstAdministrator(arguments[2], QStringLiteral("pw")) ? 0 : 1;
    } catch (const StoreError& error) {
        err << error.message() << Qt::endl;
        return 2;
    }
}
