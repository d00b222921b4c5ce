#include "core/transfer/card_log_export.h"

#include "core/transfer/csv.h"

#include <QRegularExpression>

namespace corvanta {

QByteArray CardLogCsv(const QList<CardLogEntry>& entries) {
    QString text;
    appendCsvLine(text, CardLogCaptions());
    for (const CardLogEntry& entry : entries)
        appendCsvLine(text, CardLogFields(entry));
    return utf8ByteOrderMark() + text.toUtf8();
}

QString CardLogTabText(const QList<CardLogEntry>& entries) {
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]"));
    const auto line = [](QStringList fields) {
        for (QString& field : fields)
            field.replace(breaks, QStringLiteral(" "));
        return fields.join(u'\t') + u'\n';
    };
    QString text = line(CardLogCaptions());
    for (const CardLogEntry& entry : entries)
        text += line(CardLogFields(entry));
    return text;
}

} // namespace corvanta
