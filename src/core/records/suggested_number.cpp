#include "core/records/suggested_number.h"

#include "core/store/tdm4.h"

#include <QSet>

namespace corvanta {

QString suggestNumber(const TDM4& db, const QString& table, const QString& column, int limit) {
    const int rows = db.count(table);
    if (rows == 0)
        return QStringLiteral("1");
    if (rows >= limit)
        return QStringLiteral("0");

    // Table and column come from the callers' constants, never from input.
    QSqlQuery query =
        db.exec(QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\"").arg(column, table));
    QSet<QString> taken;
    for (; query.isValid(); query.next())
        taken.insert(query.value(0).toString());
    // N rows cannot hold all of 1..N+1, so the loop always finds one.
    for (int candidate = rows + 1; candidate > 1; --candidate)
        if (!taken.contains(QString::number(candidate)))
            return QString::number(candidate);
    return QStringLiteral("1");
}

} // namespace corvanta
