#include "store/tdm4.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvanta"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Elevator access card issuing desk"));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(
        QStringLiteral("database"), QStringLiteral("The card database file (default: CardDbase.db)."),
        QStringLiteral("PATH"), QDir::current().filePath(QStringLiteral("CardDbase.db")));
    parser.addOption(databaseOption);
    parser.process(app);

    corvanta::TDM4 db(parser.value(databaseOption));
    return db.isOpen() ? 0 : 1;
}
