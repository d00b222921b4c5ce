#include "core/reader/image_text.h"

#include "core/reader/codecs.h"

#include <QRegularExpression>
#include <QStringList>

namespace corvanta {

QString ImageToText(const TCinfo& image) {
    QStringList lines(image.cinfo.begin(), image.cinfo.end());
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

TCinfo ImageFromText(const QString& text) {
    static const QRegularExpression blockText(QStringLiteral("^[0-9A-Fa-f]{0,32}$"));
    QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    TCinfo image;
    if (lines.size() > int(image.cinfo.size()))
        throw ConversionError(
            QStringLiteral("卡映像有 %1 行，最多 %2 行").arg(lines.size()).arg(image.cinfo.size()));
    for (int slot = 0; slot < lines.size(); ++slot) {
        if (!blockText.match(lines[slot]).hasMatch())
            throw ConversionError(QStringLiteral("卡映像第 %1 行“%2”不是最多 32 位的十六进制数")
                                      .arg(slot + 1)
                                      .arg(lines[slot]));
        image.cinfo[slot] = lines[slot];
    }
    return image;
}

} // namespace corvanta
