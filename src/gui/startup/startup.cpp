#include "gui/startup/startup.h"

#include "core/desk/login_session.h"
#include "core/desk/reader_port_folder.h"
#include "core/reader/port_naming.h"
#include "core/store/engine/database_address.h"
#include "core/store/tables/card_store.h"
#include "gui/login/login_window.h"
#include "gui/main_window/daily_backup.h"
#include "gui/main_window/main_window.h"
#include "gui/main_window/record_windows.h"
#include "gui/startup/server_password_dialog.h"
#include "gui/startup/startup_notices.h"
#include "gui/widgets/chinese_texts.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/store_error_box.h"

#include <QApplication>
#include <optional>

namespace corvanta {

int runDesk(const QString& databasePath, const QString& portFolder, const QString& desk) {
    useChineseTexts();
    ReaderPortFolder = portFolder.isEmpty() ? DefaultPortFolder(databasePath) : portFolder;
    std::optional<CardStore> db;
    // A server that wants a password libpq found nowhere asks the operator,
    // again after a wrong one; "取消" ends the desk as a refused database
    // does. False when the operator cancelled.
    const auto openDatabase = [&](QWidget* boxParent) {
        db.emplace(databasePath, MissingFile::Create);
        while (db->passwordTrouble() != PasswordTrouble::None) {
            ServerPasswordDialog ask(shownDatabaseName(databasePath), db->passwordTrouble(),
                                     boxParent);
            if (ask.exec() != QDialog::Accepted)
                return false;
            db.reset();
            db.emplace(databasePath, MissingFile::Create, ask.password());
        }
        if (!desk.isEmpty())
            db->setDesk(desk);
        return true;
    };
    // A server's password is asked before anything else, in a window of its
    // own in the middle of the screen: two password prompts at once would
    // leave the operator guessing which is which.
    if (readDatabaseAddress(databasePath).address.engine == DatabaseEngine::Server) {
        if (!openDatabase(nullptr))
            return kDeskDatabaseRefused;
        if (!db->isOpen()) {
            showStoreError(nullptr, StoreError(db->openError()));
            return kDeskDatabaseRefused;
        }
    }
    {
        // The login window needs nothing from a file to be drawn, so it
        // comes first and the file is opened and checked the moment it is on
        // screen; "登录" waits for that. A file that cannot be opened, or is
        // refused, ends the program after its message: a login would write
        // the remembered login into it.
        LoginWindow login;
        QObject::connect(&login, &LoginWindow::firstPainted, &login, [&] {
            if (!db && !openDatabase(&login)) {
                login.reject();
                return;
            }
            if (db->isOpen()) {
                login.useDatabase(*db);
                return;
            }
            showStoreError(&login, StoreError(db->openError()));
            login.reject();
        });
        login.exec();
        if (db && !db->isOpen())
            return kDeskDatabaseRefused;
        if (login.loginState != 1)
            return 0;
    }

    // Every change from here on is the logged-in operator's.
    db->setOperator(LoginUserName);
    MainWindow mainWindow(*db);
    createRecordWindows(*db, &mainWindow);
    mainWindow.show();
    // Over the window, once it is on screen; the day's backup meanwhile.
    QMetaObject::invokeMethod(
        &mainWindow,
        [&] {
            mainWindow.dailyBackup().startIfDue();
            showStartupNotices(&mainWindow, *db);
        },
        Qt::QueuedConnection);
    return QApplication::exec();
}

} // namespace corvanta
