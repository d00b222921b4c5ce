#include "cli/cli_command.h"
#include "core/store/load_config.h"
#include "core/store/tdm4.h"

namespace corvanta {

// A missing file is refused rather than created: an empty database with the
// factory configuration would send cards to a port nobody chose. On a
// server, the port is this desk's own.
Tiniinfo LoadCardConfig(const CliContext& context) {
    const std::unique_ptr<TDM4> db = OpenCardDatabase(context);
    Tiniinfo config;
    LoadConfig(*db, config);
    return config;
}

} // namespace corvanta
