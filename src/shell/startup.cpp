#include "shell/startup.h"

#include "reader/port_naming.h"
#include "shell/login_form.h"
#include "shell/main_form.h"
#include "shell/message_box.h"
#include "shell/reader_port_folder.h"
#include "shell/record_windows.h"
#include "store/tdm4.h"

#include <QApplication>

namespace corvanta {

int runDesk(const QString& databasePath, const QString& portFolder) {
    ReaderPortFolder = portFolder.isEmpty() ? DefaultPortFolder(databasePath) : portFolder;
    TDM4 db(databasePath);
    // An unreachable database is reported, then the login window still comes
    // up: it reports every attempt, and cancelling ends the program.
    if (!db.isOpen())
        MessageBox::error(nullptr, db.openError());

    {
        TLoginForm login(db);
        login.exec();
        if (login.frm_show != 1)
            return 0;
    }

    TMainForm mainForm(db);
    RecordWindows windows(db, &mainForm);
    mainForm.show();
    return QApplication::exec();
}

} // namespace corvanta
