#include "core/desk/reader_port_folder.h"

#include "core/store/engine/database_address.h"

#include <QDir>
#include <QFileInfo>

namespace corvanta {

QString DefaultPortFolder(const QString& databasePath) {
    // A server database has no folder on this machine to stand beside.
    if (readDatabaseAddress(databasePath).address.engine == DatabaseEngine::Server)
        return QDir::current().filePath(QStringLiteral("ports"));
    return QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("ports"));
}

} // namespace corvanta
