/*
 * Writes the image in one text file to the card on the reader and logs the attempt. Flags are
 * stripped from the arguments, the file is parsed, then the configuration is loaded from the
 * database and the transfer runs through the serial port in the port folder. When the write finds
 * its card, the serial is kept and a started row is logged. The final log row carries the result,
 * the read-back check, the serial and that row.
 */
#include "cli/cli_command.h"
#include "core/reader/card_messages.h"
#include "core/reader/card_transfer.h"
#include "core/reader/image_text.h"
#include "core/reader/serial_transport.h"
#include "core/records/card_log.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/load_config.h"

#include <QFile>

namespace corvanta {

int RunWriteCommand(const CliContext& context, const QStringList& arguments) {
    QStringList files = arguments;
    // Checked as the desk checks, unless asked not to; --verify, which once
    // asked for the check, is still taken.
    const bool verify = files.removeAll(QStringLiteral("--no-verify")) == 0;
    // Every --verify is dropped wherever it stands; it changes nothing.
    files.removeAll(QStringLiteral("--verify"));
    if (files.size() != 1)
        throw CliFailure{QStringLiteral("write takes one image file"), kExitUsage};
    QFile file(files.first());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw CliFailure{QStringLiteral("cannot read %1").arg(file.fileName()), kExitBadData};
    const CardImage image = ReadImageText(file);
    const std::unique_ptr<CardStore> db = OpenCardDatabase(context);
    CardSettings config;
    LoadConfig(*db, config);
    SerialTransport port(context.portFolder);
    const QString command = QStringLiteral("命令行写卡");
    WriteCheck check = WriteCheck::NotChecked;
    QString serial;
    QString startedRow;
    const TransferResult result = WriteCardImage(
        port, config, image, {}, verify ? &check : nullptr, [&](const QString& found) {
            serial = found;
            startedRow = LogWriteStarted(context, *db, command, image, serial);
        });
    const bool unlike = FailedItsCheck(result, check);
    context.out << (unlike ? kWriteCheckFailedMessage
                           : MessageFor(CardCommand::CopyCardWrite, result))
                << Qt::endl;
    LogCardCommand(context, *db, command, image, result, WriteCheckText(check), serial, startedRow);
    // A failed read-back wins over the transfer result with kExitCheckFailed; otherwise the
    // transfer result itself is the status, 0 on success.
    return unlike ? kExitCheckFailed : result;
}

} // namespace corvanta
