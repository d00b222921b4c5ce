#include "cli/cli_command.h"
#include "core/store/load_config.h"
#include "core/store/tdm4.h"

namespace corvanta {

Tiniinfo LoadCardConfig(const CliContext& context) {
    const std::unique_ptr<TDM4> db = OpenCardDatabase(context);
    Tiniinfo config;
    LoadConfig(*db, config);
    return config;
}

} // namespace corvanta
