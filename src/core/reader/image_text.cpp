#include "core/reader/image_text.h"

#include "core/reader/codecs.h"

#include <QRegularExpression>
#include <QStringList>

namespace corvanta {

namespace {

// A refused line as the message quotes it: short lines of plain characters
// only, so that a stray binary file makes no unreadable message.
QString quotable(const QString& line) {
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[ -~]{1,40}")));
    return plain.match(line).hasMatch() ? QStringLiteral("“%1”").arg(line) : QString();
}

} // namespace

QString ImageToText(const CardImage& image) {
    QStringList lines(image.begin(), image.end());
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

CardImage ImageFromText(const QString& text) {
    static const QRegularExpression blockText(QStringLiteral("^[0-9A-Fa-f]{0,32}$"));
    QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    CardImage image;
    if (lines.size() > kImageSlots)
        throw ConversionError(
            QStringLiteral("卡映像有 %1 行，最多 %2 行").arg(lines.size()).arg(kImageSlots));
    for (int slot = 0; slot < lines.size(); ++slot) {
        if (!blockText.match(lines[slot]).hasMatch())
            throw ConversionError(QStringLiteral("卡映像第 %1 行%2不是最多 32 位的十六进制数")
                                      .arg(slot + 1)
                                      .arg(quotable(lines[slot])));
        image[slot] = lines[slot];
    }
    return image;
}

CardImage ReadImageText(QIODevice& device) {
    QByteArray bytes;
    // A pipe hands its bytes over in pieces: read on to the end or the bound.
    while (bytes.size() <= kMaxImageTextBytes) {
        const QByteArray piece = device.read(kMaxImageTextBytes + 1 - bytes.size());
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > kMaxImageTextBytes)
        throw ConversionError(
            QStringLiteral("卡映像超过 %1 字节：最多 %2 行，每行最多 32 位十六进制数")
                .arg(kMaxImageTextBytes)
                .arg(kImageSlots));
    return ImageFromText(QString::fromUtf8(bytes));
}

} // namespace corvanta
