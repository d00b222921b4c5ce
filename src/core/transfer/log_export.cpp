/*
 * Formats a log's captions and rows as tab-separated lines, turning tabs and line breaks inside
 * fields into blanks so that one line is always one row.
 */
#include "core/transfer/log_export.h"

#include <QRegularExpression>

namespace corvanta {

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
