#include "core/transfer/log_export.h"

#include "core/transfer/csv.h"

#include <QRegularExpression>

namespace corvanta {

QByteArray LogCsv(const QStringList& captions, const QList<QStringList>& rows) {
    QString text;
    appendCsvLine(text, captions);
    for (const QStringList& row : rows)
        appendCsvLine(text, row);
    return utf8ByteOrderMark() + text.toUtf8();
}

QString LogTabText(const QStringList& captions, const QList<QStringList>& rows) {
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]"));
    const auto line = [](QStringList fields) {
        for (QString& field : fields)
            field.replace(breaks, QStringLiteral(" "));
        return fields.join(u'\t') + u'\n';
    };
    QString text = line(captions);
    for (const QStringList& row : rows)
        text += line(row);
    return text;
}

} // namespace corvanta
