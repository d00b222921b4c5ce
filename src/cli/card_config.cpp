#include "cli/cli_command.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/load_config.h"

namespace corvanta {

// A missing file is refused rather than created: an empty database with the
// factory configuration would send cards to a port nobody chose. On a
// server, the port is this desk's own.
CardSettings LoadCardConfig(const CliContext& context) {
    const std::unique_ptr<CardStore> db = OpenCardDatabase(context);
    CardSettings config;
    LoadConfig(*db, config);
    return config;
}

} // namespace corvanta
