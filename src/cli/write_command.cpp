#include "cli/cli_command.h"
#include "core/reader/card_messages.h"
#include "core/reader/card_transfer.h"
#include "core/reader/image_text.h"
#include "core/reader/serial_transport.h"
#include "core/records/card_log.h"
#include "core/store/load_config.h"
#include "core/store/tdm4.h"

#include <QFile>

namespace corvanta {

int RunWriteCommand(const CliContext& context, const QStringList& arguments) {
    QStringList files = arguments;
    const bool verify = files.removeAll(QStringLiteral("--verify")) > 0;
    if (files.size() != 1)
        throw CliFailure{QStringLiteral("write takes one image file"), kExitUsage};
    QFile file(files.first());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw CliFailure{QStringLiteral("cannot read %1").arg(file.fileName()), kExitBadData};
    const TCinfo image = ReadImageText(file);
    const std::unique_ptr<TDM4> db = OpenCardDatabase(context);
    Tiniinfo config;
    LoadConfig(*db, config);
    SerialTransport port(context.portFolder);
    // A plain write keeps the pace scripts were made for: no read-back.
    WriteCheck check = WriteCheck::NotChecked;
    const int result = WriteCardImage(port, config, image, {}, verify ? &check : nullptr);
    const bool unlike = FailedItsCheck(result, check);
    context.out << (unlike ? kWriteCheckFailedMessage
                           : MessageFor(CardCommand::CopyCardWrite, result))
                << Qt::endl;
    LogCardCommand(context, *db, QStringLiteral("命令行写卡"), image, result,
                   WriteCheckText(check));
    return unlike ? kExitCheckFailed : result;
}

} // namespace corvanta
