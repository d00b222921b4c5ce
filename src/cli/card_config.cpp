#include "cli/cli_command.h"
#include "core/store/load_config.h"
#include "core/store/tdm4.h"

#include <QFileInfo>

namespace corvanta {

Tiniinfo LoadCardConfig(const CliContext& context) {
    // Opening a missing file would create an empty database with the factory
    // configuration and send cards to a port nobody chose.
    if (!QFileInfo(context.databasePath).isFile())
        throw CliFailure{QStringLiteral("no database file %1").arg(context.databasePath),
                         kExitNoDatabase};
    const TDM4 db(context.databasePath, MissingFile::Refuse);
    if (!db.isOpen())
        throw CliFailure{db.openError(), kExitNoDatabase};
    Tiniinfo config;
    LoadConfig(db, config);
    return config;
}

} // namespace corvanta
