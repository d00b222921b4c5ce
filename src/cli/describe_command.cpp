#include "cli/cli_command.h"
#include "core/cards/card_header.h"
#include "core/reader/image_text.h"
#include "core/records/card_against_record.h"
#include "core/records/card_lookups.h"

#include <QFile>

namespace corvanta {

// Prints the lines the card-reading tab appends for an image as a read gives
// it (first two bytes in card order), from a file or standard input, with the
// lines on whether the card is whole and how it stands against the database.
int RunDescribeCommand(const CliContext& context, const QStringList& arguments) {
    if (arguments.size() > 1)
        throw CliFailure{QStringLiteral("describe takes at most one image file"), kExitUsage};
    QFile file;
    bool opened = false;
    if (arguments.isEmpty()) {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(arguments.first());
        opened = file.open(QIODevice::ReadOnly | QIODevice::Text);
    }
    if (!opened)
        throw CliFailure{QStringLiteral("cannot read %1").arg(file.fileName()), kExitBadData};
    const CardImage image = ReadImageText(file);
    // Refuses a missing database file instead of creating one.
    const CardSettings config = LoadCardConfig(context);
    if (!IsKnownCardType(image))
        throw CliFailure{
            TypeCode(image).isEmpty()
                ? QStringLiteral("卡映像没有类型码，不是本系统的卡")
                : QStringLiteral("卡映像的类型码 %1 不是本系统的卡类型").arg(TypeCode(image)),
            kExitBadData};
    const CardStore db(context.databasePath, MissingFile::Refuse);
    for (const QString& line : DescribeCard(db, image))
        context.out << line << Qt::endl;
    // An image from a file names no card on a reader: no serial number.
    for (const QString& line : ReadCardCheckLines(db, config, image, QString()))
        context.out << line << Qt::endl;
    return 0;
}

} // namespace corvanta
