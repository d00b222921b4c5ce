#include "cli/cli_command.h"
#include "core/reader/card_messages.h"
#include "core/reader/card_transfer.h"
#include "core/reader/image_text.h"
#include "core/reader/serial_transport.h"
#include "core/records/card_against_record.h"
#include "core/records/card_lookups.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/load_config.h"

namespace corvanta {

// The lines the card-reading tab shows (the port line, the result line, the
// description of the card, whether the card is whole and how it stands against
// the database), then the image as read, first two bytes in card order.
int RunReadCommand(const CliContext& context, const QStringList& arguments) {
    if (!arguments.isEmpty())
        throw CliFailure{QStringLiteral("read takes no arguments"), kExitUsage};
    // One opening serves the configuration, the description and the log:
    // each opening checks the whole file.
    const std::unique_ptr<CardStore> db = OpenCardDatabase(context);
    CardSettings config;
    LoadConfig(*db, config);
    SerialTransport port(context.portFolder);
    CardReading image;
    ReadCardImage(port, config, image,
                  [&context](const QString& line) { context.out << line << Qt::endl; });
    // On record before anything else reads the database: the read happened
    // whatever the description then makes of it.
    LogCardCommand(context, *db, QStringLiteral("命令行读卡"), image.image, image.result, QString(),
                   image.serial);
    context.out << MessageFor(CardCommand::ReadCard, image.result) << Qt::endl;
    for (const QString& line : DescribeCard(*db, image.image))
        context.out << line << Qt::endl;
    for (const QString& line : ReadCardCheckLines(*db, config, image.image, image.serial))
        context.out << line << Qt::endl;
    context.out << ImageToText(image.image);
    context.out.flush();
    return image.result;
}

} // namespace corvanta
