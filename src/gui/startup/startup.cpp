#include "gui/startup/startup.h"

#include "core/desk/reader_port_folder.h"
#include "core/reader/port_naming.h"
#include "core/store/tdm4.h"
#include "gui/login/login_form.h"
#include "gui/main_window/main_form.h"
#include "gui/main_window/record_windows.h"
#include "gui/widgets/message_box.h"

#include <QApplication>

namespace corvanta {

int runDesk(const QString& databasePath, const QString& portFolder) {
    ReaderPortFolder = portFolder.isEmpty() ? DefaultPortFolder(databasePath) : portFolder;
    TDM4 db(databasePath, MissingFile::Create);
    // A file that cannot be opened, or is refused, ends the program after its
    // message: a login would write the remembered login into it.
    if (!db.isOpen()) {
        MessageBox::error(nullptr, db.openError());
        return kDeskDatabaseRefused;
    }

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
