#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace corvanta::test {

// What one run of the card tool gave back.
struct CardToolRun {
    int exitCode = -1; // stays -1 when the tool did not end in time
    QByteArray out;
    QString err;

    // Standard output a line each, without the last line break.
    QStringList lines() const {
        QString text = QString::fromUtf8(out);
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text.isEmpty() ? QStringList{} : text.split(u'\n');
    }
};

// Runs corvanta-card on a database, with the input given on its standard input.
inline CardToolRun
runCardTool(const QString& database, const QStringList& arguments, const QByteArray& input = {},
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(CORVANTA_CARD_PATH),
               QStringList{QStringLiteral("--database"), database} + arguments);
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000))
        return {};
    return {tool.exitCode(), tool.readAllStandardOutput(),
            QString::fromUtf8(tool.readAllStandardError())};
}

} // namespace corvanta::test
