#include "cli/cli_command.h"
#include "core/reader/card_messages.h"
#include "core/reader/card_transfer.h"
#include "core/reader/image_text.h"
#include "core/reader/serial_transport.h"

#include <QFile>

namespace corvanta {

int RunWriteCommand(const CliContext& context, const QStringList& arguments) {
    if (arguments.size() != 1)
        throw CliFailure{QStringLiteral("write takes one image file"), kExitUsage};
    QFile file(arguments.first());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw CliFailure{QStringLiteral("cannot read %1").arg(file.fileName()), kExitBadData};
    const TCinfo image = ReadImageText(file);
    const Tiniinfo config = LoadCardConfig(context);
    SerialTransport port(context.portFolder);
    const int result = WriteCardImage(port, config, image);
    context.out << MessageFor(CardCommand::CopyCardWrite, result) << Qt::endl;
    return result;
}

} // namespace corvanta
