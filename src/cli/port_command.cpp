#include "cli/cli_command.h"
#include "core/reader/port_naming.h"

namespace corvanta {

// The configured reader port and the device it opens here, so that scripts
// can tell whether a reader is attached before they start the desk.
int RunPortCommand(const CliContext& context, const QStringList& arguments) {
    if (!arguments.isEmpty())
        throw CliFailure{QStringLiteral("port takes no arguments"), kExitUsage};
    const CardSettings config = LoadCardConfig(context);
    const int number = PortNumberFromName(config.port);
    context.out << config.port << '\t' << SerialDevicePath(number, context.portFolder) << Qt::endl;
    return 0;
}

} // namespace corvanta
